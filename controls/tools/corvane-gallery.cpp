// corvane gallery: one of each input control of the module in its states, for a person to look at.
// The host program runs this tool for its "gallery" command; the controls are the module's, so it
// lives beside them.
#include "controls/BtChkBox.h"
#include "controls/ControlClasses.h"
#include "controls/ExtPage.h"
#include "controls/KTCheckBox.h"
#include "controls/KtRadioGroup.h"
#include "controls/KtSpin.h"
#include "controls/SelectPnl.h"

#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/Label.h"
#include "platform/components/TabSheet.h"
#include "platform/system/Console.h"

#include <QApplication>
#include <QWidget>

namespace {

using namespace controls;
using namespace platform;

const QString Usage = QStringLiteral("usage: corvane gallery [--screenshot FILE]");

// Creates a control and puts it at left, top. A negative width or height keeps the size the
// control gave itself. The form is the constructor argument even when the visual parent is another
// control, and nothing here deletes the new control.
template <class T> T* place(Form* form, Control* parent, int left, int top, int width = -1, int height = -1) {
    auto* c = new T(form);
    c->setParentControl(parent);
    c->setBounds(left, top, width < 0 ? c->width() : width, height < 0 ? c->height() : height);
    return c;
}

void caption(Form* form, Control* parent, int left, int top, const QString& text) {
    place<Label>(form, parent, left, top)->setCaption(text);
}

// Positions are fixed pixels inside the 820 by 560 form, so a larger control means moving its
// neighbours by hand.
void buildGallery(Form* form) {
    form->setCaption(QStringLiteral("Corvane controls"));
    form->setBounds(0, 0, 820, 560);

    auto* range = place<TSelectPanel>(form, form, 16, 16);
    range->setCaption(QStringLiteral("選擇訂單單號"));
    range->edBegin->setText(QStringLiteral("A001"));
    range->edFinal->setText(QStringLiteral("A099"));

    auto* discrete = place<TSelectPanel>(form, form, 16, 72);
    discrete->setCaption(QStringLiteral("選擇訂單日期"));
    discrete->setGlyphIndex(9);
    discrete->setStyle(sp_Discrete);
    discrete->ListBox->AddRow({QStringLiteral("2004/02/15"), QStringLiteral("second")});
    discrete->ListBox->AddRow({QStringLiteral("2004/03/01"), QStringLiteral("third")});

    auto* choice = place<TSelectPanel>(form, form, 230, 72, 200, 105);
    choice->setCaption(QStringLiteral("選擇單據日期"));
    choice->setStyle(sp_UserChoice);

    auto* vertical = place<TSelectPanel>(form, form, 440, 72, 200, 105);
    vertical->setCaption(QStringLiteral("vertical range"));
    vertical->setUseVertical(true);
    // TSelectPanel::setBounds ends in layoutPanel, so giving the same bounds again arranges the
    // panel with the vertical flag set.
    vertical->setBounds(440, 72, 200, 105);

    caption(form, form, 16, 196, QStringLiteral("Lookup edit:"));
    auto* edit = place<Edit>(form, form, 115, 190, 65, 24);
    auto* f2 = place<TF2Button>(form, form, 0, 0);
    f2->setF2Control(edit);

    int x = 230;
    // The first six numbers have a built-in picture; 99 equals kMaxId but has no painter, so the
    // built-in LoadBmp returns false for it.
    for (int n : {4, 8, 9, 47, 81, 85, 99}) {
        auto* b = place<TGSpeedButton>(form, form, x, 190, 23, 23);
        b->setGlyphIndex(n);
        b->setHint(QString::number(n));
        b->setShowHint(true);
        x += 28;
    }
    // x is now 230 + 7 * 28 = 426, one step right of the last button. Picture 85 is repeated so
    // that its disabled look can be compared with the normal one.
    auto* disabled = place<TGSpeedButton>(form, form, x, 190, 23, 23);
    disabled->setGlyphIndex(85);
    disabled->setEnabled(false);

    const CheckBoxState states[3] = {cbUnchecked, cbChecked, cbGrayed};
    const QString names[3] = {QStringLiteral("Unchecked"), QStringLiteral("&Checked"),
                              QStringLiteral("Grayed")};
    // states and names are read with the same index, so their orders must match. The rows fall at
    // 232, 254 and 276, and the disabled box below takes 298.
    for (int i = 0; i < 3; ++i) {
        auto* b = place<TBitCheckBox>(form, form, 16, 232 + i * 22, 120, 17);
        b->setAllowGrayed(true);
        b->setCaption(names[i]);
        b->setState(states[i]);
    }
    auto* off = place<TBitCheckBox>(form, form, 16, 298, 120, 17);
    off->setCaption(QStringLiteral("Disabled"));
    off->setChecked(true);
    off->setEnabled(false);

    auto* kt = place<TKTCheckBox>(form, form, 150, 232, 130, 17);
    kt->setCaption(QStringLiteral("列印備註"));
    kt->setChecked(true);
    auto* radio = place<TKtRadioButton>(form, form, 150, 256);
    radio->setCaption(QStringLiteral("列印"));
    radio->setChecked(true);
    auto* spin = place<TKtSpinEdit>(form, form, 150, 282, 60, 22);
    spin->setMinValue(10);
    spin->setMaxValue(99);
    spin->setValue(12);

    auto* rg = place<TKtRadioGroup>(form, form, 300, 232, 240, 105);
    rg->setCaption(QStringLiteral("rgSendType"));
    rg->setItems({QStringLiteral("列印"), QStringLiteral("傳真"), QStringLiteral("E-Mail"),
                  QStringLiteral("Both"), QStringLiteral("None")});
    rg->setColumns(2);
    rg->setItemIndex(0);

    auto* pc = place<TExtPageControl>(form, form, 16, 350, 620, 190);
    for (const QString& name :
         {QStringLiteral("Conditions"), QStringLiteral("Hidden page"), QStringLiteral("System")}) {
        auto* ts = new TabSheet(form);
        ts->setCaption(name);
        ts->setPageControl(pc);
        caption(form, ts, 12, 12, name + QStringLiteral(" page"));
    }
    // Pages count from 0 in the order created, so this hides the tab of "Hidden page".
    pc->page(1)->setTabVisible(false);
    pc->setActivePageIndex(0);
}

// Returns the exit code: 0 for success or help, 1 when the window cannot be shown or written, 2
// for wrong arguments. Arguments are read left to right, and the first help request or error ends
// the run.
int runGallery(const QStringList& args) {
    QString screenshot;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            printOut(Usage);
            printOut(
                QStringLiteral("  shows one of each input control; with --screenshot writes the window to a "
                               "PNG and exits"));
            return 0;
        }
        if (args[i] == QLatin1String("--screenshot")) {
            // A following option is not taken as the file name, so "--screenshot --help" is an
            // error.
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                printErr(QStringLiteral("corvane gallery: --screenshot needs a file name"));
                return 2;
            }
            screenshot = args[++i];
        } else {
            printErr(QStringLiteral("corvane gallery: unknown option %1").arg(args[i]));
            printErr(Usage);
            return 2;
        }
    }
    // These two Qt platforms draw without a screen, so the event loop would wait for a window
    // nobody can see or close. A screenshot still works there.
    const QString platformName = QGuiApplication::platformName();
    if (screenshot.isEmpty() &&
        (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))) {
        printErr(QStringLiteral("corvane gallery: no display to show the window on; write it to a file with "
                                "--screenshot FILE"));
        return 1;
    }
    registerControlClasses();
    Form form;
    buildGallery(&form);
    form.show();
    if (!screenshot.isEmpty()) {
        // Lets the pending show and layout events run, so the grab sees the finished window.
        QApplication::processEvents();
        if (!form.widget()->grab().save(screenshot, "PNG")) {
            printErr(QStringLiteral("corvane gallery: cannot write %1").arg(screenshot));
            return 1;
        }
        printOut(QStringLiteral("wrote %1").arg(screenshot));
        return 0;
    }
    // Hiding the form quits the event loop, and exec() then returns 0.
    form.OnHide = NotifyEvent([](Component*) { QApplication::quit(); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication has taken its own options, such as -platform, out of the list, and mid(1) drops
    // the program name. The form lives inside runGallery, so its widgets are gone before app is.
    return runGallery(app.arguments().mid(1));
}
