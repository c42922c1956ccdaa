// Sending vouchers by e-mail through the installation's mail client to an SMTP server on loopback:
// what each customer receives, the send log and the send counts in the database, and each way a
// receiver or the whole run can fail.
#include "SendFixture.h"
#include "tests/support/SmtpTestServer.h"

#include "report/VREmailSubjectF.h"
#include "report/VRPreviewF.h"

#include "platform/components/Button.h"
#include "platform/components/Edit.h"
#include "platform/components/Memo.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/SpeedButton.h"

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Compared as a whole with the text of a row flagged Y, including the blank before the exclamation
// mark. The alert line for a mail that was accepted starts with it too.
const QString Complete = QStringLiteral("Send e-Mail Complete !");

struct Attachment {
    QString name;
    // Stays at -1 when the picture cannot be decoded, a number that does not occur among the pages
    // of a report.
    int page = -1; // the page code the decoded picture shows
};

struct ReceivedMail {
    // The receivers named to the server in the SMTP envelope, not those in the message header. An
    // extra receiver slipped in by any means would show up here.
    QStringList to;
    QString subject;
    QString body;
    QList<Attachment> attachments;
};

// Decoding works on a file, so the bytes are first written to a temporary folder that is deleted
// on return. Gives -1 if writing or decoding fails.
int pageOfJpeg(const QByteArray& data) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.jpg"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return -1;
    // Closing flushes what is still buffered; decodeJpeg() opens the file by name and could
    // otherwise find it incomplete.
    f.close();
    const DecodedJpeg jpeg = decodeJpeg(file);
    // Mail pictures are read at 96 dpi, the layout's usual resolution, whereas the fax test reads
    // its pages at 200.
    return jpeg.ok ? PageCode::read(jpeg.image, 96) : -1;
}

// Turns the server's JSON records into mails, in the order they were received. Messages the server
// refused are not among them, which the tests on refusal rely on.
QList<ReceivedMail> receivedMails(const SmtpTestServer& smtp) {
    QList<ReceivedMail> mails;
    for (const QJsonObject& record : smtp.received()) {
        ReceivedMail m;
        for (const QJsonValue& r : record[QStringLiteral("rcpt_tos")].toArray())
            m.to << r.toString();
        const QJsonObject message = record[QStringLiteral("message")].toObject();
        m.subject = message[QStringLiteral("subject")].toString();
        // Mail lines end with CR LF on the wire. Reducing that to a plain line feed lets the tests
        // write their expected bodies with \n alone.
        m.body =
            message[QStringLiteral("body")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QJsonValue& a : message[QStringLiteral("attachments")].toArray()) {
            const QJsonObject o = a.toObject();
            // The attachment's bytes come base64-encoded, since JSON cannot hold binary data. They
            // are decoded to the page number at once; the picture itself is not kept.
            m.attachments << Attachment{
                o[QStringLiteral("name")].toString(),
                pageOfJpeg(QByteArray::fromBase64(o[QStringLiteral("data")].toString().toLatin1()))};
        }
        mails << m;
    }
    return mails;
}

QStringList names(const ReceivedMail& m) {
    QStringList out;
    for (const Attachment& a : m.attachments)
        out << a.name;
    return out;
}

// Types text as an input method hands it over: key events that carry the characters.
void typeText(QWidget* widget, const QString& text) {
    // The text of the event carries the character and the key stays unknown, as there is no key
    // code for a character such as 季. sendEvent() returns after the widget has handled the event,
    // so the characters arrive in order.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The form in which the send log stores its dates, for example 20240305 for 5 March 2024.
QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// init() gives every test its own SMTP server and an installation that points to it. A test sends
// through a layout of that installation, with an observer standing in for the user, and then
// compares the mails received, the send log, the send counts and the alert log.
class tst_SendByMail : public QObject {
    Q_OBJECT
    std::unique_ptr<SmtpTestServer> m_smtp;
    // Declared after the server, so that it is also destroyed before it should cleanup() not have
    // run.
    std::unique_ptr<SendInstallation> m_inst;

    void threeVouchersOfTwoCustomers(const QString& firstAddress = QStringLiteral("buyer@k001.tw")) {
        m_inst->threeVouchersOfTwoCustomers(QStringLiteral("02-2345-6789"), firstAddress,
                                            QStringLiteral("03-1234-5678"));
    }
    QList<qint64> sendCounts() const { return m_inst->sendCounts(); }

private slots:
    void init() {
        m_smtp = std::make_unique<SmtpTestServer>();
        // The server has to run before the installation is set up, because useSmtp() takes its
        // port. If this check fails, m_inst stays empty, which cleanup() can handle.
        QVERIFY(m_smtp->isRunning());
        m_inst = std::make_unique<SendInstallation>();
        m_inst->useSmtp(m_smtp->port());
    }
    void cleanup() {
        // The installation goes first, while the server it is set to use still runs.
        m_inst.reset();
        m_smtp.reset();
    }

    void eachCustomerReceivesOnlyItsOwnPages() {
        threeVouchersOfTwoCustomers();
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        // The observer answers in place of the subject dialog. Its texts replace the proposed
        // subject, which is checked separately through observer.proposed.
        observer.subject = QStringLiteral("模具訂單");
        observer.body = QStringLiteral("第一行\r\n第二行");
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        QCOMPARE(observer.proposed, QStringLiteral("示範公司-模具訂單列印"));
        // Receivers are announced one by one with their position and the total, so O'K2 is 2/2
        // although it has just one page.
        QCOMPARE(observer.receivers, (QStringList{QStringLiteral("K001 1/2"), QStringLiteral("O'K2 2/2")}));

        const QList<ReceivedMail> mails = receivedMails(*m_smtp);
        QCOMPARE(mails.size(), 2);
        QCOMPARE(mails[0].to, QStringList{QStringLiteral("buyer@k001.tw")});
        // A picture's name ends with the voucher number and the page within that voucher: 0001 has
        // two pages, so the page number reaches 2 and starts again at 1 for 0002.
        QCOMPARE(names(mails[0]),
                 (QStringList{QStringLiteral("ZEZE02_A1_0001_1.jpg"), QStringLiteral("ZEZE02_A1_0001_2.jpg"),
                              QStringLiteral("ZEZE02_A1_0002_1.jpg")}));
        QCOMPARE(mails[1].to, QStringList{QStringLiteral("mary@ok2.tw")});
        QCOMPARE(names(mails[1]), QStringList{QStringLiteral("ZEZE02_A1_0003_1.jpg")});
        // Every picture is a page of a voucher of that customer: the one its name says.
        const QStringList customers = {QStringLiteral("K001"), QStringLiteral("O'K2")};
        QList<int> pages;
        for (int i = 0; i < mails.size(); ++i) {
            QCOMPARE(mails[i].subject, observer.subject);
            QCOMPARE(mails[i].body, QStringLiteral("第一行\n第二行"));
            for (const Attachment& a : mails[i].attachments) {
                // Checked before the lookup, because value() would return a default entry for a
                // page that is not there and the failure would then not tell which picture caused
                // it.
                QVERIFY2(layout->PageVouchers.contains(a.page), qPrintable(a.name));
                const VoucherOfPage v = layout->PageVouchers.value(a.page);
                QCOMPARE(v.customer, customers[i]);
                // The name and the picture are checked against each other: the page code read from
                // the image leads to a voucher, and the file name has to carry that voucher's
                // number.
                QVERIFY2(a.name.startsWith(QStringLiteral("ZEZE02_A1_") + v.number + QLatin1Char('_')),
                         qPrintable(a.name));
                pages << a.page;
            }
        }
        // Over both mails every page is sent exactly once and in report order.
        QCOMPARE(pages, (QList<int>{1, 2, 3, 4}));

        const QList<SendLogRow> rows = m_inst->sendLog();
        QCOMPARE(SendInstallation::summaries(rows),
                 (QStringList{QStringLiteral("K001 Y ") + Complete, QStringLiteral("O'K2 Y ") + Complete}));
        const SendLogRow& row = rows.first();
        // The group DS'1 and the customer O'K2 both contain an apostrophe, so the row comes out
        // right only if such values are passed to the database properly quoted or bound.
        QCOMPARE((QStringList{row.company, row.creator, row.group, row.flag, row.program}),
                 (QStringList{"SDTest", "KT", "DS'1", "1", "ZEZE02"}));
        QCOMPARE(row.createDate, today());
        QCOMPARE(row.date, today());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(row.time).hasMatch(),
                 qPrintable(row.time));
        // The observer is told the same rows, in the same order, as the database holds afterwards.
        QCOMPARE(observer.logged, SendInstallation::summaries(rows));

        // One count per page sent; printing was not counted.
        QCOMPARE(sendCounts(), (QList<qint64>{2, 1, 1}));
        QCOMPARE(m_inst->printCount(QStringLiteral("0001")), 0);
        QVERIFY2(m_inst->leftPictures().isEmpty(), qPrintable(m_inst->leftPictures().join(' ')));
        const QStringList mailLog = SendInstallation::alertLines(QStringLiteral("SendToMail"));
        QCOMPARE(mailLog.size(), 2);
        // The alert line keeps the server's answer; 250 is the SMTP reply that the message was
        // accepted.
        QVERIFY2(mailLog[0].startsWith(QStringLiteral("Send e-Mail Complete ! K001 <buyer@k001.tw>: ")) &&
                     mailLog[0].contains(QStringLiteral("250")),
                 qPrintable(mailLog[0]));
    }

    // The pictures of a run lie in a folder of its own, the owner's alone, under the Part's names;
    // the folder goes with the run, and one a killed run left behind goes with the next run.
    void picturesStayInAPrivateFolderOfTheRun() {
        threeVouchersOfTwoCustomers();
        // A short process is run to its end to obtain a process id that belongs to nobody. A
        // folder named after it looks like one whose run was killed.
        QProcess gone;
        gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(gone.waitForStarted());
        // Read while the process is running, because processId() returns 0 after it has ended.
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QDir temp(m_inst->tempDir.path());
        const QString abandoned = QStringLiteral("corvane-send-%1-AbCdEf").arg(pid);
        QVERIFY(temp.mkpath(abandoned));
        // A picture inside makes sure that the clean-up can also remove a folder that is not
        // empty.
        QFile left(temp.filePath(abandoned + QStringLiteral("/ZEZE02_A1_0009_1.jpg")));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();

        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        QStringList seen;
        // Records what is on disk each time a page has been made. A failed check in here would not
        // end the test, so the findings are collected and compared after the run.
        observer.onPage = [&](int, int) {
            // The pattern also matches the abandoned folder. Had it not been removed before the
            // first page, an entry with 0009 would turn up in the list.
            for (const QFileInfo& run : temp.entryInfoList({QStringLiteral("corvane-send-*")}, QDir::Dirs)) {
                // Qt keeps owner, user, group and others in one hexadecimal digit each. 7700 thus
                // means full rights for the owner and the current user and none for group and
                // others.
                const QString mode = QString::number(int(run.permissions() & 0x7777), 16);
                // Keeps the first two parts of the name and drops the process id and the random
                // ending, which differ from run to run.
                seen << run.fileName().section(QLatin1Char('-'), 0, 1) + QLatin1Char(' ') + mode +
                            QLatin1Char(' ') +
                            QDir(run.filePath()).entryList(QDir::Files).join(QLatin1Char(','));
            }
            // Adds files lying directly in the temporary folder. The expected list has none, so no
            // picture may be made outside the run's own folder.
            seen << temp.entryList(QDir::Files);
        };
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        // Four entries for four pages. The folder fills up with K001's three pictures and holds
        // just 0003 at the fourth, so a receiver's pictures are gone before the next one's are
        // made.
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("corvane-send 7700 ZEZE02_A1_0001_1.jpg"),
                              QStringLiteral("corvane-send 7700 ZEZE02_A1_0001_1.jpg,ZEZE02_A1_0001_2.jpg"),
                              QStringLiteral("corvane-send 7700 ZEZE02_A1_0001_1.jpg,ZEZE02_A1_0001_2.jpg,"
                                             "ZEZE02_A1_0002_1.jpg"),
                              QStringLiteral("corvane-send 7700 ZEZE02_A1_0003_1.jpg")}));
        QCOMPARE(receivedMails(*m_smtp).size(), 2);
        QVERIFY2(m_inst->leftPictures().isEmpty(), qPrintable(m_inst->leftPictures().join(QLatin1Char(' '))));
    }

    // Without a server the mails the settings send to the outbox wait there: kept, not sent, and
    // not counted; each carries what completes its row when it is handed over.
    void anOutboxKeepsTheMailsUnsent() {
        threeVouchersOfTwoCustomers();
        // The server entry is emptied and the outbox folder named. The relative path is resolved
        // below C:\ERP, where the test looks for the mails further down.
        m_inst->setIni(QStringLiteral("Mail"), QStringLiteral("Server"), QString());
        m_inst->setIni(QStringLiteral("Mail"), QStringLiteral("Outbox"), QStringLiteral("C_DATA\\OUTBOX"));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        // The test server still runs, so an empty list shows that the mails really stayed in the
        // outbox.
        QVERIFY(m_smtp->received().isEmpty());
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 O Send e-Mail written to the outbox !"),
                              QStringLiteral("O'K2 O Send e-Mail written to the outbox !")}));
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
        QCOMPARE(observer.logged, QStringList());
        const QDir outbox(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA\\OUTBOX\\")));
        // Sorted by name, the first file has to be that of the first receiver, K001.
        const QStringList kept = outbox.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
        QCOMPARE(kept.size(), 2);
        const platform::IniFile first(outbox.filePath(kept[0]));
        // The reference is written like a URL query, so special characters in it are
        // percent-encoded and have to be decoded before comparing.
        const QUrlQuery reference(
            first.ReadString(QStringLiteral("Mail"), QStringLiteral("Reference"), QString()));
        QCOMPARE(reference.queryItemValue(QStringLiteral("receiver"), QUrl::FullyDecoded),
                 QStringLiteral("K001"));
        // The key count occurs once for each page, not for each voucher: K001 has two vouchers but
        // 2 + 1 = 3 pages.
        QCOMPARE(reference.allQueryItemValues(QStringLiteral("count"), QUrl::FullyDecoded).size(), 3);
        const QStringList alerts = SendInstallation::alertLines(QStringLiteral("SendToMail"));
        QVERIFY2(alerts.value(0).startsWith(
                     QStringLiteral("Send e-Mail written to the outbox ! K001 <buyer@k001.tw>: ")),
                 qPrintable(alerts.join(QLatin1Char('\n'))));
    }

    void aReceiverWithoutAddressIsSkippedAndTheNextSent() {
        // An empty address fails K001 before any mail is made, and the run goes on to O'K2.
        threeVouchersOfTwoCustomers(QString());
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N Not assign e-Mail address!"),
                              QStringLiteral("O'K2 Y ") + Complete}));
        const QList<ReceivedMail> mails = receivedMails(*m_smtp);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails[0].to, QStringList{QStringLiteral("mary@ok2.tw")});
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 1}));
    }

    void theSubjectDialogOfThePreviewsEmailButton_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        // The typed text has no line break at its end, but the expected body has one: the memo's
        // text ends each of its lines with a break, the last one included.
        QTest::newRow("OK takes the texts")
            << true << QStringLiteral("季報 Q1") << QStringLiteral("敬啟\n附件\n");
        // Closing the dialog does not cancel the sending. Both mails still go out, with subject
        // and body empty.
        QTest::newRow("closed without OK: mails go out without them") << false << QString() << QString();
    }
    void theSubjectDialogOfThePreviewsEmailButton() {
        QFETCH(bool, ok);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        threeVouchersOfTwoCustomers();
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        layout->SetSendModes(1);
        QString proposed;
        bool previewSeen = false;
        QTimer forDialog;
        forDialog.setInterval(5);
        // Two modal windows are nested here: the preview's button opens the subject dialog. Each
        // has its own timer, and both have to run before ShowPreview(), which does not return
        // until the preview is closed.
        QObject::connect(&forDialog, &QTimer::timeout, [&] {
            auto* dialog =
                qobject_cast<TfrmEmailSubject*>(layout->findComponent(QStringLiteral("frmEmailSubject")));
            if (!dialog || !dialog->isModal())
                return;
            forDialog.stop();
            // Read before the typing below replaces it.
            proposed = dialog->edtSubject->text();
            QLineEdit* edit = qobject_cast<QLineEdit*>(dialog->edtSubject->widget());
            // With the whole text selected, the first typed character replaces the proposed
            // subject instead of being added to it.
            edit->selectAll();
            // Typed in both cases, so that the case without OK shows that texts entered and then
            // abandoned do not reach the mails.
            typeText(edit, QStringLiteral("季報 Q1"));
            auto* memo = qobject_cast<QPlainTextEdit*>(dialog->mmBody->widget());
            typeText(memo, QStringLiteral("敬啟"));
            QTest::keyClick(memo, Qt::Key_Return);
            typeText(memo, QStringLiteral("附件"));
            if (ok)
                QTest::mouseClick(dialog->BitBtn1->widget(), Qt::LeftButton);
            else
                dialog->close();
        });
        forDialog.start();
        QTimer forPreview;
        forPreview.setInterval(5);
        QObject::connect(&forPreview, &QTimer::timeout, [&] {
            auto* preview =
                qobject_cast<TfrmVRPreview*>(layout->findComponent(QStringLiteral("frmVRPreview")));
            if (!preview || !preview->isModal())
                return;
            // Stopped before the click: the sending runs inside it, with event loops in which this
            // timer would fire again.
            forPreview.stop();
            previewSeen = true;
            preview->btnEmail->click(); // returns once the run is over
            preview->close();
        });
        forPreview.start();
        layout->ShowPreview();
        // Proves that the timer's part really ran; otherwise a preview that did not open would
        // show up merely as missing mails.
        QVERIFY(previewSeen);
        QCOMPARE(proposed, QStringLiteral("示範公司-模具訂單列印"));
        QCOMPARE(layout->OutputMode, 2);

        const QList<ReceivedMail> mails = receivedMails(*m_smtp);
        QCOMPARE(mails.size(), 2);
        for (const ReceivedMail& m : mails) {
            QCOMPARE(m.subject, subject);
            QCOMPARE(m.body, body);
        }
        QCOMPARE(sendCounts(), (QList<qint64>{2, 1, 1}));
    }

    void aMailTheServerRefusesFailsThatReceiverOnly_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason"); // in the mail alert log
        // The refusal comes after the message has been transferred, so a mail may count as sent no
        // sooner than the server's final reply.
        QTest::newRow("452 after the message") << "full452@k001.tw"
                                               << "452 4.3.1 Insufficient system storage";
        QTest::newRow("550 for the receiver") << "reject550@k001.tw"
                                              << "550 5.1.1";
        // Here the server gives no reply at all, so the reason in the log has to come from the
        // mail client.
        QTest::newRow("connection reset during DATA")
            << "reset@k001.tw"
            << "was lost while the mail to reset@k001.tw was being sent";
        // The line break would add a header line of its own if it reached the message. The log
        // shows it as the characters \r\n, so the entry stays on one line.
        QTest::newRow("a line break in the address")
            << "buyer@k001.tw\r\nBcc: spy@evil.tw"
            << "buyer@k001.tw\\r\\nBcc: spy@evil.tw>: The address list "
               "contains a line break";
        // The send list's own separator: refused before anything is made, the next one still sent.
        QTest::newRow("a | in the address") << "buyer@k001.tw|03-1234"
                                            << "<buyer@k001.tw|03-1234>: the e-mail address contains \"|\"";
    }
    void aMailTheServerRefusesFailsThatReceiverOnly() {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        threeVouchersOfTwoCustomers(address);
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        QCOMPARE(
            SendInstallation::summaries(m_inst->sendLog()),
            (QStringList{QStringLiteral("K001 N Send e-Mail error!"), QStringLiteral("O'K2 Y ") + Complete}));
        const QList<ReceivedMail> mails = receivedMails(*m_smtp);
        // A single mail, for O'K2: the message for K001 must not be recorded in any of the cases,
        // and its failure must not end the run.
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails[0].to, QStringList{QStringLiteral("mary@ok2.tw")});
        // The failed receiver's vouchers do not count as sent.
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 1}));
        QVERIFY(m_inst->leftPictures().isEmpty());
        const QStringList mailLog = SendInstallation::alertLines(QStringLiteral("SendToMail"));
        QVERIFY2(mailLog.value(0).startsWith(QStringLiteral("Send e-Mail error! K001 <")) &&
                     mailLog.value(0).contains(reason),
                 qPrintable(mailLog.join('\n')));
    }

    void aSubjectWithALineBreakIsRefusedBeforeAnythingIsSent() {
        threeVouchersOfTwoCustomers();
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        // The subject is the same for all receivers, so both fail, unlike a bad address, which
        // concerns one of them.
        observer.subject = QStringLiteral("Q1\r\nBcc: spy@evil.tw");
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N Send e-Mail error!"),
                              QStringLiteral("O'K2 N Send e-Mail error!")}));
        QVERIFY(m_smtp->received().isEmpty());
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
    }

    void cancelDuringConversionSendsNothingAndLeavesNoPictures() {
        threeVouchersOfTwoCustomers();
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        bool clicked = false;
        observer.onPage = [&](int index, int) {
            auto* window = layout->findComponent(QStringLiteral("frmVRConvPic"));
            auto* cancel =
                window ? qobject_cast<platform::Button*>(window->findComponent(QStringLiteral("btnCancel")))
                       : nullptr;
            // The click is made on the first page, while the conversion window shows its button.
            // The flag is checked after the run, so a window that did not appear is noticed.
            if (index == 1 && cancel && cancel->showing()) {
                QTest::mouseClick(cancel->widget(), Qt::LeftButton);
                clicked = true;
            }
        };
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        QVERIFY(clicked);
        // The run ends with the receiver whose pictures were cancelled.
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 QStringList{QStringLiteral("K001 N Generate attach file error!")});
        QVERIFY(m_smtp->received().isEmpty());
        QVERIFY2(m_inst->leftPictures().isEmpty(), qPrintable(m_inst->leftPictures().join(' ')));
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
        QVERIFY(layout->enabled());
    }

    void withoutTheMailClientOneRowSaysSo() {
        threeVouchersOfTwoCustomers();
        platform::ProgIdRegistry::instance().remove(QStringLiteral("Outlook.Application"));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        // The row is keyed Email instead of a customer, because the client is needed before the
        // first receiver is reached; the observer is accordingly told of none.
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 QStringList{QStringLiteral("Email N Create Outlook error!")});
        QVERIFY(observer.receivers.isEmpty());
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
    }

    // Rows that cannot be completed after the hand-over: the user hears that the refused mail was
    // not sent and that the other one was.
    void rowsThatCannotBeCompletedSayWhatHappened() {
        threeVouchersOfTwoCustomers(QStringLiteral("reject550@k001.tw"));
        // The trigger refuses updates of ADMTA but still allows inserts. The rows can thus be
        // written before the hand-over, and just their completion afterwards fails.
        m_inst->data.run(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ADMTA "
                                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QStringList shown;
        // Answers the message box with OK and keeps its text, so that the run does not wait for a
        // user.
        platform::setMessageDialogResponder([&shown](const platform::MessageDialogRequest& r) {
            shown << r.text;
            return int(platform::mrOk);
        });
        QVERIFY(layout->SendReport(1, 1, QString()));
        // Removed right after the run, because it refers to the local list and would otherwise
        // still be called after this test has returned.
        platform::setMessageDialogResponder({});
        QCOMPARE(receivedMails(*m_smtp).size(), 1);
        QCOMPARE(shown.size(), 1);
        // One message reports both receivers. The refused K001 has to stand under 000066 and the
        // delivered O'K2 under 000064; the last condition makes sure that K001 is not listed as
        // sent as well.
        QVERIFY2(shown[0].contains(QStringLiteral("E;000066\nK001;")) &&
                     shown[0].contains(QStringLiteral("E;000064\nO'K2;")) &&
                     !shown[0].contains(QStringLiteral("E;000064\nK001;")),
                 qPrintable(shown[0]));
    }

    // Nothing is handed over that the send log could not hold: the run stops at the first
    // receiver, the alert log says why, and the user is told.
    void aSendLogThatCannotBeWrittenStopsTheRun() {
        threeVouchersOfTwoCustomers();
        m_inst->dropSendLog();
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QStringList shown;
        platform::setMessageDialogResponder([&shown](const platform::MessageDialogRequest& r) {
            shown << r.text;
            return int(platform::mrOk);
        });
        // The result is kept and checked after the responder is removed. A failed QVERIFY returns
        // at once and would leave it installed with a reference to a list that is gone.
        const bool sent = layout->SendReport(1, 1, QString());
        platform::setMessageDialogResponder({});
        QVERIFY(sent);
        // Stopping at the first receiver also keeps O'K2 from being sent to, though its address is
        // good.
        QCOMPARE(receivedMails(*m_smtp).size(), 0);
        const QStringList lines = SendInstallation::alertLines(QStringLiteral("SendLog"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("The send log could not be read (")) &&
                     lines[0].endsWith(QStringLiteral("): K001; nothing was sent")),
                 qPrintable(lines[0]));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(QStringLiteral("E;000063\nK001;")) &&
                     shown[0].contains(QStringLiteral("ADMTA")),
                 qPrintable(shown[0]));
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
    }

    void nothingToSendIsNoRun() {
        threeVouchersOfTwoCustomers();
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        // No rows and printing of empty reports switched off: together they leave a report without
        // pages.
        layout->ClientDataSet1->setData({{QStringLiteral("TA001")}}, {}); // no vouchers left
        layout->QuickRep1->setPrintIfEmpty(false);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        // False stands for no run at all. When receivers fail, as in the tests above, the result
        // is still true and the failure is found in the send log.
        QVERIFY(!layout->SendReport(1, 1, QString()));
        QVERIFY(m_inst->sendLog().isEmpty());
    }

    void subjectAndBodyGoOutInTheSystemsCodePage_data() {
        QTest::addColumn<QString>("uiCodePage");
        QTest::addColumn<QString>("systemCodePage");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("call"); // the conversion service's call, made once for each text
        // 936 is the Windows code page for simplified Chinese and 950 the one for Big5. Text is
        // converted from the interface's code page to the system's when the two differ; in the
        // last case they are equal and no call is expected.
        QTest::newRow("GB interface on a Big5 system")
            << "936"
            << "950" << QStringLiteral("简体主旨") << QStringLiteral("簡體主旨") << "GBToBig5";
        QTest::newRow("Big5 interface on a GB system")
            << "950"
            << "936" << QStringLiteral("繁體主旨") << QStringLiteral("繁体主旨") << "Big5ToGB";
        QTest::newRow("Big5 interface on a Big5 system")
            << "950"
            << "950" << QStringLiteral("繁體主旨") << QStringLiteral("繁體主旨") << "";
    }
    void subjectAndBodyGoOutInTheSystemsCodePage() {
        QFETCH(QString, uiCodePage);
        QFETCH(QString, systemCodePage);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, call);
        // Destroyed first on purpose: assigning the new one directly would build it while the old
        // one still exists.
        m_inst.reset();
        m_inst = std::make_unique<SendInstallation>(uiCodePage, systemCodePage);
        // init() had set the mail server for the installation just replaced, so the new one needs
        // it again.
        m_inst->useSmtp(m_smtp->port());
        threeVouchersOfTwoCustomers();
        auto service = std::make_shared<RecordingConversionService>();
        m_inst->owner.SetConverterService(
            platform::Variant(std::static_pointer_cast<platform::AutomationObject>(service)));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        // Subject and body get the same text, so one expected value covers both and the two calls
        // are easy to count.
        observer.subject = typed;
        observer.body = typed;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(1, 1, QString()));
        const QList<ReceivedMail> mails = receivedMails(*m_smtp);
        QCOMPARE(mails.size(), 2);
        for (const ReceivedMail& m : mails) {
            QCOMPARE(m.subject, sent);
            QCOMPARE(m.body, sent);
        }
        // Two calls for the whole run, one for the subject and one for the body. Converting anew
        // for each of the two mails would give 4.
        QCOMPARE(service->calls.count(QStringLiteral("GBToBig5")) +
                     service->calls.count(QStringLiteral("Big5ToGB")),
                 call.isEmpty() ? 0 : 2);
        // With the sum above at 2, two calls of this kind also show that the opposite conversion
        // was not used.
        if (!call.isEmpty())
            QCOMPARE(service->calls.count(call), 2);
    }
};

QTEST_MAIN(tst_SendByMail)
#include "tst_sendbymail.moc"
