// Design mode of a layout: a design session in the run-time designer through real mouse and key
// events, the style it loads and saves, the designer's keys and menu, the end of design, and the
// document-to-picture tool.
#include "LayoutFixture.h"
#include "tests/platform/designer/DesignerInput.h"
#include "tests/platform/report/EmfBuilder.h"
#include "tests/platform/report/PageRecorder.h"

#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PopupMenu.h"
#include "platform/designer/DesignPainter.h"
#include "platform/designer/DesignedProperties.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/designer/StyleStorage.h"
#include "platform/report/ReportPrinter.h"

#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QToolTip>

#include <memory>

namespace {

// A layout with a page header of three labels over a detail band of one row.
class TfrmDesignFmt : public TfrmVRBaseFmt {
public:
    explicit TfrmDesignFmt(platform::Component* owner) : TfrmVRBaseFmt(owner) {
        setName(QStringLiteral("frmDesignFmt"));
        // The bands come before the labels because label() puts each label on Header.
        Header = new platform::ReportBand(this, platform::BandType::PageHeader, QuickRep1);
        Header->setName(QStringLiteral("PageHeader1"));
        Header->setHeight(80);
        // The order of creation is the back-to-front order that the menu tests start from: title,
        // date, note. Positions are multiples of 8, the grid step, so a label that was not moved
        // is already on the grid.
        lblTitle = label(QStringLiteral("lblTitle"), QStringLiteral("TITLE"), QRect(16, 8, 200, 24));
        lblDate = label(QStringLiteral("lblDate"), QStringLiteral("DATE"), QRect(400, 8, 120, 20));
        lblNote = label(QStringLiteral("lblNote"), QStringLiteral("NOTE"), QRect(16, 48, 120, 20));
        Detail = new platform::ReportBand(this, platform::BandType::Detail, QuickRep1);
        Detail->setName(QStringLiteral("Detail"));
        Detail->setHeight(40);
        // One record makes the detail band print once, which is enough to get a page out of the
        // report.
        ClientDataSet1->setData({{QStringLiteral("NAME")}}, {{QStringLiteral("R1")}});
    }

    // These are created with the layout as owner, so the class deletes none of them itself.
    platform::ReportBand* Header;
    platform::ReportBand* Detail;
    platform::ReportLabel* lblTitle;
    platform::ReportLabel* lblDate;
    platform::ReportLabel* lblNote;

    static const platform::PropertyTable& staticProperties() {
        // The class name given here is also the first part of the style file names expected below,
        // as in TfrmDesignFmt_Big.dat.
        static const platform::PropertyTable table(QStringLiteral("TfrmDesignFmt"),
                                                   &TfrmVRBaseFmt::staticProperties());
        return table;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    platform::ReportLabel* label(const QString& name, const QString& caption, const QRect& r) {
        auto* l = new platform::ReportLabel(this);
        l->setName(name);
        l->setBand(Header);
        l->setCaption(caption);
        l->setTransparent(true);
        l->setBounds(r.x(), r.y(), r.width(), r.height());
        return l;
    }
};

// Gathers the four numbers into one rectangle, so that a test compares place and size in one step
// and a failure shows both.
QRect bounds(const platform::ReportControl* c) {
    return QRect(c->left(), c->top(), c->width(), c->height());
}

// Every stored property of every designed object, and each band's order, as style text.
QByteArray designState(platform::Component* layout) {
    // Two windows with equal text have the same design, which spares the tests a comparison
    // property by property.
    return platform::styleText(layout, platform::designableObjects(layout), false);
}

// A layout window of an option form, as the option form makes it for design, worked on through
// real mouse and key events.
struct Designing : DesignerInput {
    explicit Designing(const QString& styleName = QStringLiteral("Big")) : layout(new TfrmDesignFmt(&owner)) {
        // The name has to be set before messages run, because the stored design is looked up when
        // the pending request is handled and not in the constructor.
        layout->StyleName = styleName;
        // The inherited mouse and key helpers work on this designer.
        designer = layout->DreamDesigner1;
    }

    // The option form lets pending messages run: the designer asks for the stored design then.
    void load() { QCoreApplication::processEvents(); }
    bool start() {
        // Loading comes first because it hides the window; shown earlier, the window would be gone
        // again before design starts. The canvas exists only once design is on, so the result is
        // false if the window never appears, the designer stays off or there is no canvas.
        load();
        layout->show();
        if (!QTest::qWaitForWindowExposed(layout->widget()))
            return false;
        layout->SetDesignMode(true);
        return designer->active() && canvas();
    }

    // A right click on the object through the window, as the window system delivers it.
    bool openMenuAt(const platform::Component* o) {
        QWidget* window = layout->widget();
        // The object's centre is a point on the canvas and is mapped to the window. The click goes
        // to the native window and not to a widget, so Qt itself finds the widget that gets the
        // menu request.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, canvas()->mapTo(window, centre(o)));
        // The menu may open after the click returns, so its state is polled.
        return QTest::qWaitFor([this] { return layout->PopupMenu1->isPoppedUp(); });
    }
    // Needs the menu to be open, as after openMenuAt. The item is hit at the centre of its
    // rectangle within the menu, which takes the same path as a user's click.
    void chooseFromMenu(platform::MenuItem* item) {
        QMenu* menu = layout->PopupMenu1->menu();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item->action()).center());
    }

    // Has to stay above layout: members are built in the order of their declaration, and the
    // layout is given this form as its owner.
    TestOwnerForm owner;
    // A guarded pointer, because a layout can free itself when it is closed; it then reads as null
    // instead of dangling.
    QPointer<TfrmDesignFmt> layout;
};

// A Windows path, as the program itself uses it. It has to go through LayoutInstallation::native
// before a file is opened with it.
QString styleFile(const QString& name) {
    return QStringLiteral("C:\\ERP\\C_DATA\\") + name;
}

QStringList styleFilesOnDriveC() {
    QStringList out;
    // The whole drive is searched and not just the style folder, so a style written to a wrong
    // place is noticed too. The paths returned are native ones.
    QDirIterator it(LayoutInstallation::native(QStringLiteral("C:\\")), {QStringLiteral("*.dat")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

// The responder keeps every request and returns m_answer as it stands at that moment, so a test
// can change the answer between two questions. A test that expects no question checks that
// m_dialogs is empty.
class tst_LayoutDesign : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutInstallation> m_install;
    // In the order in which the boxes came up, with type and buttons as well as text.
    QList<platform::MessageDialogRequest> m_dialogs;
    // Reset to OK before each test. The question about saving needs Yes or No, so a test sets this
    // before it ends a changed design.
    int m_answer = platform::mrOk;

private slots:
    void init() {
        m_install = std::make_unique<LayoutInstallation>();
        m_dialogs.clear();
        m_answer = platform::mrOk;
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            m_dialogs << r;
            return m_answer;
        });
    }
    void cleanup() {
        // Taken away first, since it writes to members of this object.
        platform::setMessageDialogResponder({});
        m_install.reset();
    }

    void theDesignerWorksOnTheLayoutsReportAndMenu() {
        TfrmDesignFmt layout(nullptr);
        platform::RuntimeDesigner* d = layout.DreamDesigner1;
        QVERIFY(d);
        // The designer is a component of the layout like any other: it can be found by name, and
        // the layout is its owner.
        QCOMPARE(layout.findComponent(QStringLiteral("DreamDesigner1")), d);
        QCOMPARE(d->owner(), &layout);
        QCOMPARE(d->report(), layout.QuickRep1);
        QCOMPARE(d->popupMenu(), layout.PopupMenu1);
    }

    void aDesignSessionIsSavedAndReloadedIntoANewWindow() {
        QVERIFY(QDir().mkpath(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA"))));
        Designing s;
        QVERIFY(s.start());
        QCOMPARE(s.layout->windowState(), platform::WindowState::Maximized);
        platform::RuntimeDesigner* d = s.designer;

        // Moved 45 and 21 pixels, snapped to the grid.
        s.click(s.layout->lblTitle);
        QCOMPARE(d->selection(), QList<platform::Component*>{s.layout->lblTitle});
        // The left edge goes from 16 to 61 and the top from 8 to 29; the nearest multiples of 8
        // are 64 and 32.
        s.drag(s.centre(s.layout->lblTitle), s.centre(s.layout->lblTitle) + QPoint(45, 21));
        QCOMPARE(bounds(s.layout->lblTitle), QRect(64, 32, 200, 24));
        // Resized through the bottom right handle.
        const QPoint handle = platform::selectionHandles(d->designRect(s.layout->lblTitle))[4].center();
        s.drag(handle, handle + QPoint(30, 10));
        QCOMPARE(bounds(s.layout->lblTitle), QRect(64, 32, 232, 32));
        // Hidden with Delete.
        s.click(s.layout->lblDate);
        s.key(Qt::Key_Delete);
        // The label is switched off and not removed, so it still has an entry in the style and the
        // new window can be told to leave it out.
        QVERIFY(!s.layout->lblDate->enabled());
        // Recaptioned in place.
        s.doubleClick(s.layout->lblNote);
        // The double click opens an edit field on the canvas; Return takes the text over as the
        // caption.
        auto* editor = s.canvas()->findChild<QLineEdit*>(QStringLiteral("CaptionEditor"));
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Remarks"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(s.layout->lblNote->caption(), QStringLiteral("Remarks"));
        QVERIFY(m_dialogs.isEmpty());

        // Ctrl+F12 ends design; the question is answered Yes.
        m_answer = platform::mrYes;
        s.key(Qt::Key_F12, Qt::ControlModifier);
        QVERIFY(!d->active());
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs.first().text, QStringLiteral("你是否想要存檔呢?"));
        QCOMPARE(m_dialogs.first().type, platform::mtWarning);
        QCOMPARE(m_dialogs.first().buttons, int(platform::mbYes | platform::mbNo));
        QCOMPARE(s.layout->GetStyleFileName(s.layout->StyleName), styleFile("TfrmDesignFmt_Big.dat"));
        QVERIFY(QFile::exists(LayoutInstallation::native(styleFile("TfrmDesignFmt_Big.dat"))));
        // Exactly one style file on the whole drive, so no second copy was left anywhere.
        QCOMPARE(styleFilesOnDriveC().size(), 1);
        QVERIFY(!s.layout->isVisible());
        QCOMPARE(s.owner.endDesignCalls, 1);

        // A new window of the class with the same style takes the design.
        Designing again;
        // The new window still has the built-in design here. Without this check, the equality
        // after loading would prove nothing.
        QVERIFY(designState(again.layout) != designState(s.layout));
        again.load();
        QCOMPARE(designState(again.layout), designState(s.layout));
        QCOMPARE(bounds(again.layout->lblTitle), QRect(64, 32, 232, 32));
        QVERIFY(!again.layout->lblDate->enabled());
        QCOMPARE(again.layout->lblNote->caption(), QStringLiteral("Remarks"));
        // Still the one question from saving: loading a good style is silent.
        QCOMPARE(m_dialogs.size(), 1);

        // Printed: the title at its new place, the date left out, the note with its new caption.
        QVERIFY(again.layout->GenerateReport());
        const SheetRecord sheet = recordSheet(*again.layout->QuickRep1->printer(), 1);
        QVERIFY2(!sheet.find(QStringLiteral("DATE")), qPrintable(sheet.textList().join(u',')));
        QVERIFY(sheet.find(QStringLiteral("Remarks")));
        const TextHit* title = sheet.find(QStringLiteral("TITLE"));
        QVERIFY(title);
        const QRectF printable = again.layout->QuickRep1->page().printablePixels();
        // The label's left edge of 64 counts from the printable area and not from the paper's
        // edge. The tolerance of 1.5 pixels leaves room for rounding.
        QVERIFY2(qAbs(title->pos.x() - (printable.left() + 64)) < 1.5,
                 qPrintable(QString::number(title->pos.x())));
        // The label reaches from 32 to 64 below the printable top, as its height is 32; the text
        // has to lie within that.
        QVERIFY(title->pos.y() > printable.top() + 32 && title->pos.y() < printable.top() + 64);
    }

    void savingAsksFirst_data() {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        // The last row prepares a Yes that is never used, because an unchanged design ends without
        // the question.
        QTest::newRow("yes") << true << int(platform::mrYes) << true << true;
        QTest::newRow("no") << true << int(platform::mrNo) << true << false;
        QTest::newRow("nothing changed") << false << int(platform::mrYes) << false << false;
    }
    void savingAsksFirst() {
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        QVERIFY(QDir().mkpath(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA"))));
        m_answer = answer;
        Designing s;
        QVERIFY(s.start());
        if (change) {
            s.click(s.layout->lblTitle);
            // An arrow key moves the label by one pixel, which is enough to mark the design as
            // modified.
            s.key(Qt::Key_Right);
        }
        s.key(Qt::Key_F12, Qt::ControlModifier);
        QVERIFY(!s.designer->active());
        QCOMPARE(s.owner.endDesignCalls, 1);
        // The list is tested before its first entry is read, so the row without a question does
        // not touch an empty list.
        QCOMPARE(!m_dialogs.isEmpty() && m_dialogs.first().text == QStringLiteral("你是否想要存檔呢?"),
                 asked);
        QCOMPARE(m_dialogs.size(), asked ? 1 : 0);
        QCOMPARE(styleFilesOnDriveC(),
                 saved ? QStringList{LayoutInstallation::native(styleFile("TfrmDesignFmt_Big.dat"))}
                       : QStringList());
        // Only a saved design hides the window; after No, or with nothing changed, it stays open.
        QCOMPARE(s.layout->isVisible(), !saved);
    }

    // A file where the style folder should be: the style cannot be written, even by root. Design
    // goes on with the changes; the user tries again or leaves without saving.
    void aStyleThatCannotBeWrittenKeepsDesigning_data() {
        QTest::addColumn<int>("secondAnswer");
        QTest::addColumn<bool>("folderMade"); // before the second try
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        // The first try is answered Yes and fails in each row. The rows differ in the second try:
        // what is answered, and whether the folder exists by then.
        QTest::newRow("saved once the folder is there") << int(platform::mrYes) << true << true << true;
        QTest::newRow("left without saving") << int(platform::mrNo) << false << true << false;
        QTest::newRow("failing again") << int(platform::mrYes) << false << false << false;
    }
    void aStyleThatCannotBeWrittenKeepsDesigning() {
        QFETCH(int, secondAnswer);
        QFETCH(bool, folderMade);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        const QString folder = LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA"));
        m_install->writeFile(QStringLiteral("C:\\ERP\\C_DATA"), "");
        const QString file = styleFile("TfrmDesignFmt_Big.dat");
        const QString error =
            QStringLiteral("The layout style could not be saved to ") + file + QStringLiteral(": ");
        m_answer = platform::mrYes;
        Designing s;
        QVERIFY(s.start());
        s.click(s.layout->lblTitle);
        s.key(Qt::Key_Right);

        s.key(Qt::Key_F12, Qt::ControlModifier);
        // The question and then the error. A failed save must not end design: the designer stays
        // active and modified, the window stays open and the owner hears nothing.
        QCOMPARE(m_dialogs.size(), 2);
        QCOMPARE(m_dialogs.first().text, QStringLiteral("你是否想要存檔呢?"));
        QCOMPARE(m_dialogs.last().type, platform::mtError);
        QVERIFY2(m_dialogs.last().text.startsWith(error), qPrintable(m_dialogs.last().text));
        QVERIFY(s.designer->active());
        QVERIFY(s.designer->modified());
        QVERIFY(s.layout->isVisible());
        QCOMPARE(s.owner.endDesignCalls, 0);
        // One step to the right of 16.
        QCOMPARE(s.layout->lblTitle->left(), 17);

        // The design goes on from where it was.
        s.key(Qt::Key_Right);
        QCOMPARE(s.layout->lblTitle->left(), 18);
        if (folderMade) {
            // A folder cannot be made while a file has its name.
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().mkpath(folder));
        }
        m_answer = secondAnswer;
        s.key(Qt::Key_F12, Qt::ControlModifier);
        // Entries 0 and 1 belong to the first try, so the second question is entry 2.
        QCOMPARE(m_dialogs.at(2).text, QStringLiteral("你是否想要存檔呢?"));
        // Two questions and the first error make 3; a second Yes with the folder still blocked
        // adds another error and makes 4.
        QCOMPARE(m_dialogs.size(), secondAnswer == platform::mrYes && !folderMade ? 4 : 3);
        QCOMPARE(s.designer->active(), !ends);
        QCOMPARE(s.owner.endDesignCalls, ends ? 1 : 0);
        // Leaving without saving ends design too, but the window stays.
        QCOMPARE(s.layout->isVisible(), !saved);
        QCOMPARE(styleFilesOnDriveC(), saved ? QStringList{LayoutInstallation::native(file)} : QStringList());
        if (saved) {
            Designing again;
            again.load();
            // 18 and not 17: the stored design includes the step made after the failed save.
            QCOMPARE(again.layout->lblTitle->left(), 18);
        }
    }

    // Real keys on the design surface, with a style description on the clipboard.
    void copyAndPasteKeysDoNothingInTheLayout_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("clipboard"); // afterwards; "paste" is the description put there
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "paste";
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "paste";
        // With Shift the key combination is a different command: it copies the names of the
        // selected objects, one per line, in the order of their selection.
        QTest::newRow("Ctrl+Shift+C copies the names")
            << int(Qt::Key_C) << (ctrl | Qt::ShiftModifier) << "lblTitle\nlblNote";
    }
    void copyAndPasteKeysDoNothingInTheLayout() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, clipboard);
        Designing s;
        QVERIFY(s.start());
        // Pasted as a design, this would move the title to 300. A left edge that is still 16
        // therefore shows that Ctrl+V had no effect.
        const QString paste = QStringLiteral("[Layout Style]\nFormat=1\n[lblTitle]\nLeft=300\n");
        QGuiApplication::clipboard()->setText(paste);
        s.click(s.layout->lblTitle);
        // Shift adds the note to the selection instead of replacing the title.
        s.click(s.layout->lblNote, Qt::ShiftModifier);
        s.key(Qt::Key(key), modifiers);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 clipboard == QLatin1String("paste") ? paste : clipboard);
        QCOMPARE(s.layout->lblTitle->left(), 16);
        // The keys must not mark the design as changed either, or its end would ask about saving.
        QVERIFY(!s.designer->modified());
    }

    // The key-down rule on virtual-key codes and shift states.
    void copyAndPasteKeysBecomeKey7_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("passed");
        const int ctrl = int(platform::ShiftFlag::Ctrl);
        // Codes 67 and 86 are the capital letters C and V, 99 and 118 the small ones. The key is
        // replaced by 7 only if Ctrl is held alone; with Shift or Alt added, without Ctrl, or for
        // another letter, it passes unchanged.
        QTest::newRow("Ctrl+C") << 67 << ctrl << 7;
        QTest::newRow("Ctrl+c") << 99 << ctrl << 7;
        QTest::newRow("Ctrl+V") << 86 << ctrl << 7;
        QTest::newRow("Ctrl+v") << 118 << ctrl << 7;
        QTest::newRow("Ctrl+Shift+C") << 67 << (ctrl | int(platform::ShiftFlag::Shift)) << 67;
        QTest::newRow("Ctrl+Alt+V") << 86 << (ctrl | int(platform::ShiftFlag::Alt)) << 86;
        QTest::newRow("C alone") << 67 << 0 << 67;
        QTest::newRow("Ctrl+A") << 65 << ctrl << 65;
    }
    void copyAndPasteKeysBecomeKey7() {
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(int, passed);
        TfrmDesignFmt layout(nullptr);
        // The handler is called directly and takes the key by reference, so the variable holds
        // what is passed on afterwards.
        layout.DreamDesigner1->OnKeyDown(layout.DreamDesigner1, key, shift);
        QCOMPARE(key, passed);
    }

    void theEndOfDesignReachesTheOwner_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop hot key") << "hot key";
        QTest::newRow("design mode off") << "SetDesignMode";
        QTest::newRow("window closed") << "close";
    }
    void theEndOfDesignReachesTheOwner() {
        QFETCH(QString, how);
        Designing s;
        // The option form closes the layout, which frees itself.
        s.owner.onEndDesign = [&s] { s.layout->close(); };
        s.load();
        s.layout->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.layout->widget()));
        // The same keys start design when it is off. They go to the layout's window because there
        // is no canvas yet.
        QTest::keyClick(s.layout->widget(), Qt::Key_F12, Qt::ControlModifier);
        QVERIFY(s.designer->active());
        QVERIFY(s.canvas());
        QCOMPARE(s.owner.endDesignCalls, 0);
        if (how == QLatin1String("hot key"))
            s.key(Qt::Key_F12, Qt::ControlModifier);
        else if (how == QLatin1String("SetDesignMode"))
            s.layout->SetDesignMode(false);
        else
            s.layout->widget()->close();
        QCOMPARE(s.owner.endDesignCalls, 1);
        // The layout is freed later by the event loop, so the guarded pointer is polled until it
        // is null.
        QTRY_VERIFY(s.layout.isNull());
        // Checked again after the layout is gone: closing and freeing it must not report the end
        // of design a second time.
        QCOMPARE(s.owner.endDesignCalls, 1);
        // Nothing was changed, so none of the three ways asks about saving.
        QVERIFY(m_dialogs.isEmpty());
    }

    void menuItemsActOnTheSelection_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("dialog"); // buttons pressed in the item's dialog
        QTest::addColumn<bool>("ok");            // then OK, or Cancel
        QTest::addColumn<QRect>("title");
        QTest::addColumn<QRect>("note");
        QTest::addColumn<QStringList>("order"); // of the header band, back to front
        // Both labels start off the grid, so aligning to it has a visible effect on each.
        const QRect title(17, 9, 200, 24), note(21, 50, 120, 20);
        const QStringList order{"lblTitle", "lblDate", "lblNote"};
        // 17 and 9 go to 16 and 8, while 21 and 50 go to 24 and 48: each value takes the nearest
        // multiple of 8, upwards or downwards, and the sizes stay.
        QTest::newRow("align to grid") << "nuAlignToGrid" << QStringList() << false << QRect(16, 8, 200, 24)
                                       << QRect(24, 48, 120, 20) << order;
        // The two selected labels keep their order among themselves and only the date changes
        // sides: it ends up behind both here and in front of both in the next row.
        QTest::newRow("bring to front") << "nuBringToFront" << QStringList() << false << title << note
                                        << QStringList{"lblDate", "lblTitle", "lblNote"};
        QTest::newRow("send to back") << "nuSendToBack" << QStringList() << false << title << note
                                      << QStringList{"lblTitle", "lblNote", "lblDate"};
        // The note takes the title's left edge of 17 and keeps its own top of 50.
        QTest::newRow("align left sides") << "nuAlignSelected" << QStringList{"Horizontal1"} << true << title
                                          << QRect(17, 50, 120, 20) << order;
        QTest::newRow("alignment cancelled")
            << "nuAlignSelected" << QStringList{"Horizontal1"} << false << title << note << order;
        // OK with no button pressed in the dialog leaves everything as it was, just like Cancel.
        QTest::newRow("no alignment chosen")
            << "nuAlignSelected" << QStringList() << true << title << note << order;
        // The larger of the widths 200 and 120 is given to both, so only the note changes; heights
        // are left alone.
        QTest::newRow("grow to the largest width")
            << "nuSize" << QStringList{"Width2"} << true << title << QRect(21, 50, 200, 20) << order;
        QTest::newRow("size cancelled")
            << "nuSize" << QStringList{"Width2"} << false << title << note << order;
    }
    void menuItemsActOnTheSelection() {
        QFETCH(QString, item);
        QFETCH(QStringList, dialog);
        QFETCH(bool, ok);
        QFETCH(QRect, title);
        QFETCH(QRect, note);
        QFETCH(QStringList, order);
        Designing s;
        // Moved before design starts, so these moves do not count as changes. There is no stored
        // style in this test that could put the labels back.
        s.layout->lblTitle->setBounds(17, 9, 200, 24);
        s.layout->lblNote->setBounds(21, 50, 120, 20);
        QVERIFY(s.start());
        s.click(s.layout->lblTitle);
        s.click(s.layout->lblNote, Qt::ShiftModifier);
        QVERIFY(s.openMenuAt(s.layout->lblNote));
        // A right click on an object that is already selected has to keep the whole selection, or
        // the item would act on the note alone.
        QCOMPARE(s.designer->selection(),
                 (QList<platform::Component*>{s.layout->lblTitle, s.layout->lblNote}));
        if (item == QLatin1String("nuAlignSelected") || item == QLatin1String("nuSize")) {
            // Set up before the item is chosen, so that the handler is ready when the dialog
            // opens. The buttons and the answer are captured by copy.
            whenModal([dialog, ok](QWidget* w) {
                for (const QString& name : dialog)
                    press(w, name);
                pressOkOrCancel(w, ok);
            });
        }
        auto* menuItem = qobject_cast<platform::MenuItem*>(s.layout->findComponent(item));
        QVERIFY(menuItem);
        s.chooseFromMenu(menuItem);
        // The checks have to wait until the dialog, if there is one, has closed and its choice has
        // been applied.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(bounds(s.layout->lblTitle), title);
        QCOMPARE(bounds(s.layout->lblNote), note);
        QCOMPARE(platform::controlOrder(s.layout->Header), order);
        // Worked out from the row's expected values, so a cancelled or empty choice must also
        // leave the design unmodified.
        const bool changed = title != QRect(17, 9, 200, 24) || note != QRect(21, 50, 120, 20) ||
                             order != QStringList{"lblTitle", "lblDate", "lblNote"};
        QCOMPARE(s.designer->modified(), changed);
    }

    void designShowsTheInspectorWithoutEventsAndHints() {
        Designing s;
        QVERIFY(s.start());
        QWidget* inspector = s.designer->inspector();
        QVERIFY(inspector && inspector->isVisible());
        s.click(s.layout->lblTitle);
        auto* table = inspector->findChild<QTableWidget*>(QStringLiteral("InspectorTable"));
        QVERIFY(table);
        QStringList keys;
        // The first column holds the property names. An ordinary property has to be listed while
        // the event OnPrint is not.
        for (int r = 0; r < table->rowCount(); ++r)
            keys << table->item(r, 0)->text();
        QVERIFY2(keys.contains(QStringLiteral("Caption")), qPrintable(keys.join(u',')));
        QVERIFY2(!keys.contains(QStringLiteral("OnPrint")), qPrintable(keys.join(u',')));

        // Closed, it comes back through the menu.
        inspector->close();
        QVERIFY(!inspector->isVisible());
        QVERIFY(s.openMenuAt(s.layout->lblTitle));
        s.chooseFromMenu(s.layout->ShowObjectInsp1);
        // The designer is asked for its inspector again, since the one that comes back need not be
        // the widget that was closed.
        QTRY_VERIFY(s.designer->inspector() && s.designer->inspector()->isVisible());

        const QPoint at = s.centre(s.layout->lblNote);
        // The event is sent directly, which avoids the wait that a resting mouse would need. It
        // carries the point twice, on the canvas and on the screen.
        QHelpEvent help(QEvent::ToolTip, at, s.canvas()->mapToGlobal(at));
        QApplication::sendEvent(s.canvas(), &help);
        // The hint gives name and class, then the position and size within the band.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("lblNote: TReportLabel\n16, 48  120 x 20"));
    }

    void loadingTakesTheStyleAndTheSimplifiedBackground_data() {
        QTest::addColumn<QString>("uiCodePage");
        QTest::addColumn<int>("titleLeft");
        QTest::addColumn<QString>("picture");
        QTest::newRow("Traditional") << "950" << 100 << "";
        // This interface reads the files that start with CHS_ and is the one that gets a
        // background picture.
        QTest::newRow("Simplified") << "936" << 200 << "C:\\ERP\\C_DATA\\CHS_DESIGN.emf";
    }
    void loadingTakesTheStyleAndTheSimplifiedBackground() {
        QFETCH(QString, uiCodePage);
        QFETCH(int, titleLeft);
        QFETCH(QString, picture);
        // The old installation has to be gone before the new one is made. Assigning alone would
        // build the new one first, and destroying the old one would then take the settings away
        // from it.
        m_install.reset(); // its settings go away with it
        m_install = std::make_unique<LayoutInstallation>(uiCodePage);
        // The two styles differ only in the title's left edge, 100 or 200, which tells which of
        // them was loaded.
        m_install->writeFile(styleFile("TfrmDesignFmt_Big.dat"),
                             "[Layout Style]\nFormat=1\n[lblTitle]\nLeft=100\n");
        m_install->writeFile(styleFile("CHS_TfrmDesignFmt_Big.dat"),
                             "[Layout Style]\nFormat=1\n[lblTitle]\nLeft=200\n");
        m_install->writeFile(styleFile("CHS_DESIGN.emf"),
                             EmfBuilder().brush(1, qRgb(0, 0, 255)).rectangle(QRect(0, 0, 40, 20)).bytes());

        // The blanks around the name are dropped: the style found is still TfrmDesignFmt_Big.dat.
        Designing s(QStringLiteral(" Big "));
        s.layout->show();
        s.load();
        QCOMPARE(s.layout->lblTitle->left(), titleLeft);
        QCOMPARE(s.layout->ChsPictureFile(), picture);
        // The metafile stays a vector picture.
        QCOMPARE(s.layout->QuickRep1->backgroundPicture().isNull(), picture.isEmpty());
        // The window was shown before loading, so it is the load that hid it.
        QVERIFY(!s.layout->isVisible());
        QVERIFY(m_dialogs.isEmpty());
        // Design starts on the loaded style and shows the window again.
        s.layout->SetDesignMode(true);
        QVERIFY(s.layout->isVisible());
        QCOMPARE(s.layout->lblTitle->left(), titleLeft);
        // What the style changed counts as the starting point and not as an edit, so ending now
        // would ask nothing.
        QVERIFY(!s.designer->modified());
    }

    // Design switched on before the posted load request ran: the style is loaded first, and the
    // window its load hid is shown for designing.
    void designStartedBeforeTheLoadRequestWorksOnTheStyle() {
        m_install->writeFile(styleFile("TfrmDesignFmt_Big.dat"),
                             "[Layout Style]\nFormat=1\n[lblTitle]\nLeft=100\n");
        Designing s;
        s.layout->show();
        // No messages are processed between the two calls, so the load request is still waiting
        // when design is switched on.
        s.layout->SetDesignMode(true);
        QVERIFY(s.designer->active());
        QVERIFY(QTest::qWaitForWindowExposed(s.layout->widget()));
        QCOMPARE(s.layout->lblTitle->left(), 100);
        // The designer counts from the paper's edge, so the printable area's left margin is added
        // to the label's own 100.
        QCOMPARE(s.designer->designRect(s.layout->lblTitle).left(),
                 int(s.layout->QuickRep1->page().printablePixels().left()) + 100);
        QVERIFY(!s.designer->modified());
        // Running the remaining messages must neither move the title nor hide the window that is
        // now being designed.
        s.load();
        QCOMPARE(s.layout->lblTitle->left(), 100);
        QVERIFY(s.layout->isVisible());
    }

    void aStyleThatFailsToLoadLeavesTheDesignedLayout_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::newRow("no file") << QByteArray();
        // The line without an equals sign comes after a good one. The title still stays at 16, so
        // nothing of a faulty style is applied, not even the lines before the fault.
        QTest::newRow("malformed line")
            << QByteArray("[Layout Style]\nFormat=1\n[lblTitle]\nLeft=100\nTop\n");
        // The text is well formed and only the format number differs, so it is the number that
        // gets it refused.
        QTest::newRow("newer format") << QByteArray("[Layout Style]\nFormat=2\n[lblTitle]\nLeft=100\n");
        QTest::newRow("not a style") << QByteArray("\x89PNG\r\n\x1a\n");
    }
    void aStyleThatFailsToLoadLeavesTheDesignedLayout() {
        QFETCH(QByteArray, content);
        // An empty content stands for no file at all and not for an empty one.
        if (!content.isEmpty())
            m_install->writeFile(styleFile("TfrmDesignFmt_Big.dat"), content);
        Designing s;
        s.layout->show();
        s.load();
        QCOMPARE(bounds(s.layout->lblTitle), QRect(16, 8, 200, 24));
        // A failed load hides the window just as a good one does, and no message comes up.
        QVERIFY(!s.layout->isVisible());
        QVERIFY(m_dialogs.isEmpty());
    }

    void aRefusedStyleNameIsSaidAndNothingIsTouched_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("load") << false;
        QTest::newRow("save") << true;
    }
    void aRefusedStyleNameIsSaidAndNothingIsTouched() {
        QFETCH(bool, saving);
        QVERIFY(QDir().mkpath(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA"))));
        const QString refused = QStringLiteral("../../etc/x");
        // For saving, the layout starts with a good name and gets the refused one later, since a
        // refused name would already raise the error while loading.
        Designing s(saving ? QStringLiteral("Big") : refused);
        if (saving) {
            QVERIFY(s.start());
            // Loading went well, so what is recorded from here on comes from saving.
            QVERIFY(m_dialogs.isEmpty());
            s.layout->StyleName = refused;
            s.click(s.layout->lblTitle);
            // Without a change there would be no question and no attempt to save.
            s.key(Qt::Key_Right);
            m_answer = platform::mrYes;
            s.key(Qt::Key_F12, Qt::ControlModifier);
        } else {
            s.load();
        }
        QVERIFY(!m_dialogs.isEmpty());
        // The last box is looked at because saving asks its question first, while loading shows
        // the error straight away.
        QVERIFY2(m_dialogs.last().text.contains(QStringLiteral("path separator")),
                 qPrintable(m_dialogs.last().text));
        QCOMPARE(m_dialogs.last().type, platform::mtError);
        // The name tries to leave the style folder, so the whole drive is checked for a stray
        // file.
        QCOMPARE(styleFilesOnDriveC(), QStringList());
    }

    void theDocumentToolStartsInTheBinFolder() {
        TfrmDesignFmt layout(nullptr);
        // The tool is not there yet, so the click has to name it and its folder in a message
        // instead of starting anything.
        layout.mnuDOCtoEMF->click();
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs.first().text,
                 QStringLiteral(
                     "The document-to-picture tool doc2emf.exe is not installed in C:\\ERP\\C_KTBIN\\."));

        const QString bin = LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_KTBIN"));
        QVERIFY(QDir().mkpath(bin));
        // The tool is found here without the .exe of the message. This stand-alone script writes
        // its working folder to a file, which shows both that it ran and where.
        QFile tool(bin + QStringLiteral("/doc2emf"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\npwd > started.txt\n");
        // The file has to be closed before it is started: the text may still be in the buffer, and
        // Linux refuses to run a file that is open for writing.
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        layout.mnuDOCtoEMF->click();
        // Still the message of the first click: starting the tool says nothing.
        QCOMPARE(m_dialogs.size(), 1);
        // Reads the file afresh on each call and gives an empty text as long as the script has not
        // written it.
        const auto started = [&bin] {
            QFile f(bin + QStringLiteral("/started.txt"));
            return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
        };
        // The tool runs as a separate process, so the result is polled. The expected path has its
        // links resolved, because the temporary folder may be reached through one.
        QTRY_COMPARE(started(), QFileInfo(bin).canonicalFilePath());
    }
};

// Both this and the moc file below are needed for the slots to run: the first supplies the main
// function, the second the slot table of a class declared in a source file.
QTEST_MAIN(tst_LayoutDesign)
#include "tst_layoutdesign.moc"
