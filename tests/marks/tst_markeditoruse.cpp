// The editor's tool bar as a user meets it: new entities start without a caption, and buttons
// that would do nothing cannot be pressed.
#include "MarkTestSupport.h"

#include "marks/KtEpsX_01.h"
#include "marks/MyLabel.h"

#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/SpeedButton.h"

using namespace marks;
using namespace marktest;

// Qt Test runs each test slot once per row of the slot with the same name plus _data. The editor
// is built inside the test body, so no tool, caption or entity carries over from one row to the
// next.
class tst_MarkEditorUse : public QObject {
    Q_OBJECT
private slots:
    void newEntitiesStartWithoutACaption_data();
    void newEntitiesStartWithoutACaption();
    void onlyButtonsThatActCanBePressed_data();
    void onlyButtonsThatActCanBePressed();
    void aTextTooLongToStoreIsAskedAgain_data();
    void aTextTooLongToStoreIsAskedAgain();
};

void tst_MarkEditorUse::newEntitiesStartWithoutACaption_data() {
    QTest::addColumn<QString>("before"); // what the user did first: nothing, or a text label shown
    QTest::addColumn<QString>("how");    // the tool button, or drawn on an armed page
    QTest::newRow("first shape from the button") << ""
                                                 << "button";
    QTest::newRow("shape from the button after a text label") << "label"
                                                              << "button";
    QTest::newRow("first shape drawn on the page") << ""
                                                   << "drawn";
    QTest::newRow("shape drawn after a text label") << "label"
                                                    << "drawn";
}

void tst_MarkEditorUse::newEntitiesStartWithoutACaption() {
    QFETCH(QString, before);
    QFETCH(QString, how);
    Editor ed;
    QVERIFY(ed.ready());
    if (before == QLatin1String("label")) {
        // The answer has to be waiting before the click below: the text dialog is modal, so
        // click() comes back only once the dialog is closed.
        onNextDialog([](platform::Form* f) {
            auto* d = qobject_cast<TfrmKTEpsX_01*>(f);
            d->cboInputCaption->setText(QStringLiteral("MADE IN TAIWAN"));
            d->btnOk->click();
        });
        ed.form->sbText->click();
        QCOMPARE(ed.page()->Entities().last()->caption(), QStringLiteral("MADE IN TAIWAN"));
        QCOMPARE(ed.form->Caption(), QStringLiteral("MADE IN TAIWAN")); // the bar shows it
    }
    // Counted after the optional label, so the check for one more entity holds whether the page
    // started with none (0 + 1) or with the label (1 + 1).
    const qsizetype count = ed.page()->Entities().size();
    if (how == QLatin1String("button")) {
        ed.form->sbShape->click();
    } else {
        // On a fresh page this call sends event 3 and PageEvent(3) sends it again: the first takes
        // the page from idle to active, the second arms it for drawing. Neither adds an entity;
        // the drag does.
        ed.form->CreateEntity(osShape, false);
        ed.form->sbShape->setDown(true); // the drawing tool, not the select tool
        ed.page()->PageEvent(3);
        drag(ed.pageWidget(), QPoint(200, 200), QPoint(60, 50));
    }
    QCOMPARE(ed.page()->Entities().size(), count + 1);
    TMyEntity* shape = ed.page()->Entities().last();
    QCOMPARE(shape->ObjStyle(), osShape);
    // A leftover from the label would show here: the earlier text must be neither in the new shape
    // nor in the bar's caption box.
    QCOMPARE(shape->caption(), QString());
    QCOMPARE(ed.form->edShapeCaption->text(), QString());
}

// The page set-up, preview and print buttons have nothing to do in this editor.
void tst_MarkEditorUse::onlyButtonsThatActCanBePressed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("設定圖檔大小") << "sbPageSetup" << false;
    QTest::newRow("預覽") << "btnPreview" << false;
    QTest::newRow("設定印表紙張") << "sbSetPrinter" << false;
    QTest::newRow("列印...") << "sbPrint" << false;
    QTest::newRow("開啟新檔") << "sbNewFile" << true;
    QTest::newRow("開啟舊檔") << "sbOpenFile" << true;
    QTest::newRow("儲存檔案") << "sbSaveFile" << true;
    QTest::newRow("另存新檔") << "sbSaveAs" << true;
    QTest::newRow("建立圖形") << "sbShape" << true;
    QTest::newRow("刪除物件") << "sbDelete" << true;
    QTest::newRow("確定") << "btnOK" << true;
}

void tst_MarkEditorUse::onlyButtonsThatActCanBePressed() {
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    Editor ed;
    QVERIFY(ed.ready());
    auto* control = qobject_cast<platform::Control*>(ed.form->findComponent(name));
    QVERIFY(control);
    auto* speed = qobject_cast<platform::SpeedButton*>(control);
    auto* button = qobject_cast<platform::Button*>(control);
    QVERIFY(speed || button);
    // The row's name doubles as the expected caption, so a row renamed for readability would fail
    // here.
    QCOMPARE(speed ? speed->caption() : button->caption(), QString::fromUtf8(QTest::currentDataTag()));
    QCOMPARE(control->enabled(), enabled);
    // The component's flag and the Qt widget's state are compared separately, since it is the
    // widget that stops a click.
    QCOMPARE(control->widget()->isEnabled(), enabled);
}

// The text dialog takes no text longer than a drawing stores: it says so and shows the text
// again, whole, to be shortened or cancelled.
void tst_MarkEditorUse::aTextTooLongToStoreIsAskedAgain_data() {
    QTest::addColumn<int>("chars");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("thenCancel");
    QTest::newRow("21,845 three-byte characters are stored") << 21845 << "測" << false;
    QTest::newRow("21,846 three-byte characters, shortened") << 21846 << "測" << false;
    QTest::newRow("30,000 three-byte characters, shortened") << 30000 << "測" << false;
    QTest::newRow("too long, then cancelled") << 30000 << "測" << true;
    QTest::newRow("30,000 one-byte characters are stored") << 30000 << "W" << false;
}

void tst_MarkEditorUse::aTextTooLongToStoreIsAskedAgain() {
    QFETCH(int, chars);
    QFETCH(QString, letter);
    QFETCH(bool, thenCancel);
    Editor ed;
    QVERIFY(ed.ready());
    const QString typed = letter.repeated(chars);
    // The limit counts UTF-8 bytes, not characters: 21,845 x 3 = 65,535 fits in 65,536, while
    // 21,846 x 3 = 65,538 does not. 30,000 one-byte letters take 30,000 bytes and fit.
    const bool tooLong = typed.toUtf8().size() > 65536;
    QString shownAgain;
    onNextDialog([&](platform::Form* f) {
        auto* d = qobject_cast<TfrmKTEpsX_01*>(f);
        d->cboInputCaption->setText(typed);
        // Armed before OK is clicked, so it is waiting when the dialog returns. For a text that
        // fits no second dialog comes, and a watcher armed anyway would go on polling and answer
        // some later dialog.
        if (tooLong)
            onNextDialog([&](platform::Form* again) {
                auto* d2 = qobject_cast<TfrmKTEpsX_01*>(again);
                shownAgain = d2->cboInputCaption->text();
                if (thenCancel) {
                    d2->btnCancel->click();
                    return;
                }
                d2->cboInputCaption->setText(QStringLiteral("C/NO. 1"));
                d2->btnOk->click();
            });
        d->btnOk->click();
    });
    ed.form->sbText->click();
    TMyEntity* label = ed.page()->Entities().last();
    QCOMPARE(label->ObjStyle(), osLabel);
    if (!tooLong) {
        QVERIFY(ed.messages.shown.isEmpty());
        QCOMPARE(label->caption(), typed);
        return;
    }
    // One warning for one refused OK; the responder in Messages answers it, so no message window
    // holds up the test.
    QCOMPARE(ed.messages.shown.size(), qsizetype(1));
    QCOMPARE(ed.messages.shown[0].type, platform::mtWarning);
    QVERIFY2(ed.messages.shown[0].text.startsWith(QStringLiteral("文字過長")),
             qPrintable(ed.messages.shown[0].text));
    QCOMPARE(shownAgain, typed); // nothing of it lost
    // Cancelling the second dialog does not remove the new label: it stays on the page with the
    // caption "text".
    QCOMPARE(label->caption(), thenCancel ? QStringLiteral("text") : QStringLiteral("C/NO. 1"));
}

QTEST_MAIN(tst_MarkEditorUse)
#include "tst_markeditoruse.moc"
