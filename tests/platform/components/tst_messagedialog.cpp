/*
 * Checks the answers of message dialogs and the replacement of font faces. With a responder
 * installed, messageDialog() hands it the request and returns its answer without showing a window.
 * Without one, a modal dialog opens and the call blocks, so those tests queue a timer beforehand
 * that presses a button or key from inside the dialog's event loop. The font tests install the
 * substitutes and look them up through Qt.
 */
#include "platform/components/FontSubstitutes.h"
#include "platform/components/MessageDialog.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace platform;

class tst_MessageDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and each data row. A responder left behind would refer to a local list
    // of a finished test and would keep the real dialog from opening.
    void cleanup() { setMessageDialogResponder({}); }
    void responderAnswersInstead();
    void realDialogAnswersPressedButton_data();
    void realDialogAnswersPressedButton();
    void escapeAnswersCancelButton();
    void fontSubstitutes_data();
    void fontSubstitutes();
};

void tst_MessageDialog::responderAnswersInstead() {
    QList<MessageDialogRequest> seen;
    setMessageDialogResponder([&seen](const MessageDialogRequest& r) {
        seen.append(r);
        return int(6);
    });
    MessageDialogOptions o;
    o.caption = QStringLiteral("條件");
    o.font = Font(QStringLiteral("細明體"), 9, CHINESEBIG5_CHARSET);
    o.stayOnTop = true;
    // The responder's number comes back unchanged; 6 is also what the real dialog returns for Yes.
    QCOMPARE(messageDialog(QStringLiteral("確定刪除?"), mtConfirmation, mbYes | mbNo, o), 6);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("確定刪除?"));
    QCOMPARE(seen[0].type, mtConfirmation);
    QCOMPARE(seen[0].buttons, int(mbYes | mbNo));
    QCOMPARE(seen[0].options.caption, QStringLiteral("條件"));
    QCOMPARE(seen[0].options.font->name(), QStringLiteral("細明體"));
    QVERIFY(seen[0].options.stayOnTop);
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                         [](QWidget* w) { return w->isVisible(); }));
}

// buttons is a bit mask and press is one bit of it, while expected is the result code, which is
// numbered separately from the bits.
void tst_MessageDialog::realDialogAnswersPressedButton_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("expected");
    QTest::newRow("error, OK") << int(mtError) << int(mbOK) << int(mbOK) << 1;
    QTest::newRow("confirmation, Yes") << int(mtConfirmation) << int(mbYes | mbNo) << int(mbYes) << 6;
    QTest::newRow("confirmation, No") << int(mtConfirmation) << int(mbYes | mbNo) << int(mbNo) << 7;
    QTest::newRow("retry") << int(mtWarning) << int(mbAbort | mbRetry | mbIgnore) << int(mbRetry) << 4;
    QTest::newRow("no to all") << int(mtCustom) << int(mbYes | mbNoToAll | mbYesToAll) << int(mbNoToAll) << 9;
}

void tst_MessageDialog::realDialogAnswersPressedButton() {
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, expected);
    QString shownText, shownTitle;
    QStringList shownButtons;
    bool onTop = false;
    // Has to be queued before messageDialog(), which returns only when the dialog closes. The
    // captured locals stay alive meanwhile, because this function is waiting in that call, and
    // they carry the values out for the comparisons below.
    QTimer::singleShot(0, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        shownTitle = dialog->windowTitle();
        onTop = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
        shownText = dialog->findChild<QLabel*>(QStringLiteral("Message"))->text();
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            shownButtons << b->objectName();
        // Help never closes; press it first to show that.
        auto* help = dialog->findChild<QPushButton*>(messageDialogButtonName(mbHelp));
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        auto* target = dialog->findChild<QPushButton*>(messageDialogButtonName(DialogButton(press)));
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
    });
    MessageDialogOptions o;
    o.caption = QStringLiteral("報表");
    o.stayOnTop = true;
    o.font = Font(QStringLiteral("細明體"), 12);
    // Help is added to each row so that the click on it above finds its button.
    const int result = messageDialog(QStringLiteral("第一行\n第二行"), DialogType(type), buttons | mbHelp, o);
    QCOMPARE(result, expected);
    QCOMPARE(shownTitle, QStringLiteral("報表"));
    QCOMPARE(shownText, QStringLiteral("第一行\n第二行"));
    QVERIFY(onTop);
    QVERIFY(shownButtons.contains(messageDialogButtonName(DialogButton(press))));
    // One button for each bit that is set: Yes, No and Help give three ones in the binary text, so
    // three buttons.
    QCOMPARE(shownButtons.size(), QString::number(buttons | mbHelp, 2).count(u'1'));
}

void tst_MessageDialog::escapeAnswersCancelButton() {
    QString title;
    QTimer::singleShot(0, this, [&title] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // The key alone has to close the dialog, or the call below would not return.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape answers No when there is no Cancel button; the caption defaults to the type's.
    QCOMPARE(messageDialog(QStringLiteral("?"), mtConfirmation, mbYes | mbNo), 7);
    QCOMPARE(title, QStringLiteral("Confirm"));
}

// Native and Latin names of a face get rows of their own, since a substitute is looked up by the
// name asked for.
void tst_MessageDialog::fontSubstitutes_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("family");
    QTest::newRow("細明體") << "細明體" << kMingFace;
    QTest::newRow("新細明體") << "新細明體" << kMingFace;
    QTest::newRow("MingLiU") << "MingLiU" << kMingFace;
    QTest::newRow("PMingLiU") << "PMingLiU" << kMingFace;
    QTest::newRow("SimSun") << "SimSun" << kSongFace;
    QTest::newRow("宋体") << "宋体" << kSongFace;
    QTest::newRow("新宋体") << "新宋体" << kSongFace;
    QTest::newRow("NSimSun") << "NSimSun" << kSongFace;
}

// The last check needs both replacement fonts on the machine and the original faces absent,
// because Qt prefers a family that exists to its substitute.
void tst_MessageDialog::fontSubstitutes() {
    QFETCH(QString, face);
    QFETCH(QString, family);
    // Qt keeps the substitutes in one table for the whole process, so from the second row on they
    // are already there before this call.
    installFontSubstitutes();
    installFontSubstitutes(); // repeated calls add nothing
    const QStringList subs = QFont::substitutes(face);
    QCOMPARE(subs.size(), 1); // Qt keeps the names in lower case
    QCOMPARE(subs.first(), family.toLower());
    // The face really resolves to the installed font.
    QCOMPARE(QFontInfo(QFont(face, 12)).family(), family);
}

QTEST_MAIN(tst_MessageDialog)
#include "tst_messagedialog.moc"
