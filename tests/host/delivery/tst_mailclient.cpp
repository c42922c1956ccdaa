// The mail client object as the delivery drives it, against a real SMTP server on loopback.
#include "DeliveryTestInstallation.h"
#include "tests/support/SmtpTestServer.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/DeliveryObjects.h"
#include "host/delivery/Outbox.h"
#include "platform/automation/ProgIdRegistry.h"

#include <QTest>

using platform::Variant;

namespace {

// Application -> namespace "MAPI" -> default folder 6 -> Items -> Add, as the delivery calls them.
Variant newMailItem() {
    // Each step needs the object returned by the one before, so the calls can't be reordered. The
    // application object comes from the registry by its program id, which therefore has to be
    // registered before this runs; init() does that.
    const Variant app(platform::CreateAutomationObject(QStringLiteral("Outlook.Application")));
    const Variant ns = platform::invoke(app, QStringLiteral("GetNamespace"), {QStringLiteral("MAPI")});
    const Variant folder = platform::invoke(ns, QStringLiteral("GetDefaultFolder"), {6});
    // Items is read as a property while Add is invoked as a method. The result is a new item with
    // no receiver, subject or attachment set here.
    return platform::invoke(folder.toObject()->property(QStringLiteral("Items")), QStringLiteral("Add"));
}

// The tests fill this by position, as in {to, subject, body, {files}}. All three text fields are
// QString, so swapping two of them would still compile and quietly send the wrong texts.
struct Mail {
    // Taken as typed: it may hold a bare address, a name with the address in angle brackets, or
    // several addresses separated by semicolons.
    QString to;
    QString subject;
    QString body;
    // Full paths of files to attach, in the order the receiver should see them.
    QStringList attachments;
};

// Builds the item but leaves it unsent. Tests that need the item after Send, for instance to read
// its Queued property, call this directly; the others go through send().
Variant newItem(const Mail& mail) {
    const Variant item = newMailItem();
    item.toObject()->setProperty(QStringLiteral("To"), mail.to);
    item.toObject()->setProperty(QStringLiteral("Subject"), mail.subject);
    item.toObject()->setProperty(QStringLiteral("Body"), mail.body);
    // The collection is fetched once and the files are added through it one by one, so an
    // exception at one file leaves the rest unadded and the item unsent.
    const Variant attachments = item.toObject()->property(QStringLiteral("Attachments"));
    for (const QString& file : mail.attachments)
        platform::invoke(attachments, QStringLiteral("Add"), {file});
    return item;
}

// Returns the report of Send. A failure while the item is being built leaves this function just as
// a failure of Send does, so a test that catches around send() can't tell the two apart and
// doesn't need to.
Variant send(const Mail& mail) {
    return platform::invoke(newItem(mail), QStringLiteral("Send"));
}

// Makes binary data that is hard to carry. Since 7 is odd, the low bytes run through all 256
// values before repeating: with seed 1 they begin 1, 8, 15, and at i = 37 the sum 260 wraps to 4.
// Different seeds give different contents, so mixed-up attachments show.
QByteArray pictureBytes(int seed) {
    QByteArray b;
    for (int i = 0; i < 3000; ++i)
        b.append(char((i * 7 + seed) & 0xff));
    // A line holding only a dot is what ends the DATA phase of SMTP, so it is put into the data on
    // purpose. The closing zero bytes would be lost by code that treats the content as a C string.
    return b + "\r\n.\r\n" + QByteArray(5, '\0');
}

// Keeps the order in which the server's reader found the attachments, so a comparison with a list
// checks order as well as names.
QStringList attachmentNames(const QJsonObject& record) {
    QStringList names;
    for (const QJsonValue& a :
         record[QStringLiteral("message")].toObject()[QStringLiteral("attachments")].toArray())
        names.append(a.toObject()[QStringLiteral("name")].toString());
    return names;
}

// The record is JSON and can't hold raw bytes, hence the Base64. An index past the end yields an
// undefined value and so an empty array, which makes the comparison fail instead of crashing the
// test.
QByteArray attachmentData(const QJsonObject& record, int index) {
    const QJsonArray list =
        record[QStringLiteral("message")].toObject()[QStringLiteral("attachments")].toArray();
    return QByteArray::fromBase64(list.at(index).toObject()[QStringLiteral("data")].toString().toLatin1());
}

// Joins all files of the folder into one text, so a search doesn't depend on how the log files are
// named or how many there are. A file that can't be opened adds nothing.
QString readAll(const QString& folder) {
    QString text;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// Mixes Chinese, full-width punctuation, a dash and an umlaut, so the subject can't go into a
// header as plain ASCII and has to survive encoding and decoding.
const QString Subject = QStringLiteral("模具訂單 A1-0001 交期確認：請於本週內回覆，謝謝 — Überprüfung");
// The third line is a lone dot, which must arrive as text and not end the message early. The line
// ends are bare LF here, while the receiver is expected to see CR LF.
const QString Body = QStringLiteral("親愛的客戶您好：\n附件為模具訂單。\n.\n最後一行");

} // namespace

// Qt Test runs the private slots as tests and calls init() before each of them, and before each
// row of a _data function. Because Q_OBJECT stands in a .cpp file, the generated .moc has to be
// included at the end.
class tst_MailClient : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sendsOneMimeMessagePerItem();
    void textsThatLookEncodedReadAsTyped();
    void headerLinesStayWithinTheirLength_data();
    void headerLinesStayWithinTheirLength();
    void aDisplayNameWithACommaIsOneAddress();
    void serverRefusalFailsThatMailOnly_data();
    void serverRefusalFailsThatMailOnly();
    void refusesLineBreaksBeforeAnythingIsSent_data();
    void refusesLineBreaksBeforeAnythingIsSent();
    void refusesWhatIsNoAddress_data();
    void refusesWhatIsNoAddress();
    void writesTheOutboxWhenNoServerIsSet();
    void handsTheMailToTheTransferAgent_data();
    void handsTheMailToTheTransferAgent();
    void logsInWithoutRevealingTheSecret();
    void securityModes_data();
    void securityModes();
    void unusableSettingsAreReported_data();
    void unusableSettingsAreReported();
    void refusesWhatTheObjectModelDoesNotHave();

private:
    // Replaced before every test, so settings, logs and outbox files of one test or row are not
    // carried into the next.
    std::unique_ptr<DeliveryTestInstallation> m_inst;

    // Points the current installation at the given server, so it needs init() to have run and the
    // server object to stay alive while mails are sent. It writes Port itself; a test that wants
    // another value has to set it afterwards.
    void useServer(const SmtpTestServer& server) {
        QVERIFY2(server.isRunning(), "the SMTP server of the tests did not start (python3-aiosmtpd)");
        m_inst->set(QStringLiteral("Mail"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        m_inst->set(QStringLiteral("Mail"), QStringLiteral("Port"), QString::number(server.port()));
        m_inst->set(QStringLiteral("Mail"), QStringLiteral("Sender"), QStringLiteral("orders@corvane.test"));
        m_inst->set(QStringLiteral("Mail"), QStringLiteral("Timeout"), QStringLiteral("20"));
    }
};

void tst_MailClient::init() {
    // The new installation is built first and then takes the place of the old one, which is
    // destroyed here. The objects are registered again because they have to work with the new
    // installation.
    m_inst = std::make_unique<DeliveryTestInstallation>();
    delivery::registerDeliveryObjects(m_inst->installation());
}

void tst_MailClient::sendsOneMimeMessagePerItem() {
    SmtpTestServer server;
    useServer(server);
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("SenderName"), QStringLiteral("業務部 Sales"));
    const QString first = m_inst->writeFile(QStringLiteral("ZEZE02_A1_0001_1.jpg"), pictureBytes(1));
    // A name with non-ASCII characters next to a plain one covers both ways of writing an
    // attachment name.
    const QString second = m_inst->writeFile(QStringLiteral("模具_A1_0001_2.png"), pictureBytes(2));
    const QString other = m_inst->writeFile(QStringLiteral("ZEZE02_A1_0002_1.jpg"), pictureBytes(3));

    // The server's own answer has to be part of the report, so that the caller can see under which
    // number the mail was queued.
    const Variant report = send({QStringLiteral("buyer@customer.test"), Subject, Body, {first, second}});
    QVERIFY2(report.toText().contains(QStringLiteral("250 2.0.0 Ok: queued as 1")),
             qPrintable(report.toText()));
    // The caller deletes the pictures right after Send; the second mail must not need them.
    QFile::remove(first);
    send({QStringLiteral("Other Buyer <other@customer.test>"), Subject, Body, {other}});

    const QList<QJsonObject> mails = server.received();
    QCOMPARE(mails.size(), 2);
    const QJsonObject message = mails[0][QStringLiteral("message")].toObject();
    // This is the sender of the SMTP envelope and holds the bare address. The display name belongs
    // in the From header alone, which is checked further down.
    QCOMPARE(mails[0][QStringLiteral("mail_from")].toString(), QStringLiteral("orders@corvane.test"));
    QCOMPARE(mails[0][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
             QVariantList{"buyer@customer.test"});
    QCOMPARE(message[QStringLiteral("subject")].toString(), Subject);
    QCOMPARE(message[QStringLiteral("body")].toString(),
             QString(Body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    QCOMPARE(message[QStringLiteral("from")].toString(),
             QStringLiteral("業務部 Sales <orders@corvane.test>"));
    QCOMPARE(attachmentNames(mails[0]),
             (QStringList{QStringLiteral("ZEZE02_A1_0001_1.jpg"), QStringLiteral("模具_A1_0001_2.png")}));
    QCOMPARE(attachmentData(mails[0], 0), pictureBytes(1));
    QCOMPARE(attachmentData(mails[0], 1), pictureBytes(2));
    const QJsonArray types = message[QStringLiteral("attachments")].toArray();
    // The generated bytes are not real pictures, so these types can only follow from the file name
    // extensions.
    QCOMPARE(types[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("image/jpeg"));
    QCOMPARE(types[1].toObject()[QStringLiteral("type")].toString(), QStringLiteral("image/png"));

    // The receiver was given as a name with an address in angle brackets; the envelope must carry
    // only the address.
    QCOMPARE(mails[1][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
             QVariantList{"other@customer.test"});
    // Exactly one attachment: nothing of the first mail may be left over in the second.
    QCOMPARE(attachmentNames(mails[1]), QStringList{QStringLiteral("ZEZE02_A1_0002_1.jpg")});
    QCOMPARE(attachmentData(mails[1], 0), pictureBytes(3));
}

// Encoded words of at most 75 characters and header lines of at most 76 (RFC 2047), the first line
// of each header included, and the receiver reads the texts as typed.
void tst_MailClient::headerLinesStayWithinTheirLength_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("senderName");
    QTest::addColumn<QString>("to");
    // These 35 characters take 3 bytes each in UTF-8, 105 in all, which is 140 characters in
    // Base64. That can't fit in one encoded word of 75, so the text has to be split over several.
    const QString chinese =
        QStringLiteral("模具訂單憑證列印：示範公司寄給您的修模訂單與新模訂單，請查收並回覆確認");
    QTest::newRow("a long Chinese subject") << chinese << QStringLiteral("業務部") << "buyer@customer.test";
    // This subject has 74 characters and would fit on a line by itself, but with "Subject: " in
    // front it comes to 83. It fails when the length of the header name is left out of the count.
    QTest::newRow("a long ASCII subject")
        << QStringLiteral("Mold orders A1-0001 to A1-0042 of the demo company, please confirm receipt")
        << QStringLiteral("Sales") << "buyer@customer.test";
    // Puts the long name into From and To, where the address has to find room after the encoded
    // words as well.
    QTest::newRow("a long sender and receiver name")
        << QStringLiteral("A1-0001") << chinese << QStringLiteral("%1 <buyer@customer.test>").arg(chinese);
}

void tst_MailClient::headerLinesStayWithinTheirLength() {
    QFETCH(QString, subject);
    QFETCH(QString, senderName);
    QFETCH(QString, to);
    SmtpTestServer server;
    useServer(server);
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("SenderName"), senderName);
    send({to, subject, Body, {}});
    const QList<QByteArray> raw = server.receivedBytes();
    QCOMPARE(raw.size(), 1);
    // The first empty line ends the header. The body and its parts are left out because the limit
    // under test concerns header lines.
    const QByteArray head = raw[0].left(raw[0].indexOf("\r\n\r\n"));
    // Folded headers are checked line by line, with the leading blank of a continuation line
    // counted. The CR is taken off first, so 76 means the characters without the line end.
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        QVERIFY2(text.size() <= 76, text.constData());
    }
    const QJsonObject message = server.received()[0][QStringLiteral("message")].toObject();
    QCOMPARE(message[QStringLiteral("subject")].toString(), subject);
    // The reader of the test server keeps a blank between the encoded words of a display name.
    QCOMPARE(message[QStringLiteral("from")].toString().remove(QLatin1Char(' ')),
             QString(senderName + QStringLiteral("<orders@corvane.test>")).remove(QLatin1Char(' ')));
}

// A comma inside a quoted display name belongs to the name.
void tst_MailClient::aDisplayNameWithACommaIsOneAddress() {
    SmtpTestServer server;
    useServer(server);
    // The semicolon separates the two receivers, while the comma sits inside quotes. Splitting at
    // every comma would tear the first name apart and leave a piece without an address.
    send({QStringLiteral("\"Evil, Inc\" <x@customer.test>; Other <y@customer.test>"), Subject, Body, {}});
    const QList<QJsonObject> mails = server.received();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
             (QVariantList{"x@customer.test", "y@customer.test"}));
    // The header joins the addresses with a comma, so the quotes around the first name have to be
    // kept; without them a reader would see one address too many.
    QCOMPARE(mails[0][QStringLiteral("message")][QStringLiteral("to")].toString(),
             QStringLiteral("\"Evil, Inc\" <x@customer.test>, Other <y@customer.test>"));
}

// Plain ASCII that a reader would take for an encoded word ("=?UTF-8?B?QQ==?=" reads "A") is itself
// encoded, so the receiver reads what was typed.
void tst_MailClient::textsThatLookEncodedReadAsTyped() {
    SmtpTestServer server;
    useServer(server);
    // The look-alike text is tried in three places: alone as the sender name, in the middle of the
    // subject, and as the receiver name. Sent unchanged, the reader would decode it and the
    // comparisons below would fail.
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("SenderName"), QStringLiteral("=?UTF-8?B?QQ==?="));
    const QString subject = QStringLiteral("Order =?UTF-8?B?QQ==?= A1-0001");
    send({QStringLiteral("=?UTF-8?B?Qg==?= <buyer@customer.test>"), subject, Body, {}});
    const QList<QJsonObject> mails = server.received();
    QCOMPARE(mails.size(), 1);
    const QJsonObject message = mails[0][QStringLiteral("message")].toObject();
    QCOMPARE(message[QStringLiteral("subject")].toString(), subject);
    QCOMPARE(message[QStringLiteral("from")].toString(),
             QStringLiteral("=?UTF-8?B?QQ==?= <orders@corvane.test>"));
    QCOMPARE(message[QStringLiteral("to")].toString(),
             QStringLiteral("=?UTF-8?B?Qg==?= <buyer@customer.test>"));
}

void tst_MailClient::serverRefusalFailsThatMailOnly_data() {
    QTest::addColumn<QString>("receiver");
    // The reply code expected in the error; 0 stands for a failure without any reply from the
    // server.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("inText");
    QTest::newRow("receiver unknown") << "reject550@customer.test" << 550 << "Recipient address rejected";
    QTest::newRow("service closing") << "busy421@customer.test" << 421 << "Service not available";
    // Here the receiver is accepted and the refusal comes only after the content was transferred,
    // so the reply after DATA has to be checked too.
    QTest::newRow("storage full after DATA")
        << "full452@customer.test" << 452 << "Insufficient system storage";
    // The connection breaks off with no reply to quote, hence code 0 and a text about the lost
    // connection.
    QTest::newRow("reset in the middle of DATA") << "reset@customer.test" << 0 << "was lost";
}

void tst_MailClient::serverRefusalFailsThatMailOnly() {
    QFETCH(QString, receiver);
    QFETCH(int, code);
    QFETCH(QString, inText);
    SmtpTestServer server;
    useServer(server);
    const QString picture = m_inst->writeFile(QStringLiteral("p.jpg"), pictureBytes(4));
    try {
        send({receiver, Subject, Body, {picture}});
        // QFAIL records the failure and returns from the test; it throws nothing that the handler
        // below could catch.
        QFAIL("Send reported success for a mail the server did not take");
    } catch (const delivery::MailError& e) {
        QCOMPARE(e.smtpCode(), code);
        QVERIFY2(e.text().contains(inText), qPrintable(e.text()));
        QVERIFY2(e.text().contains(receiver), qPrintable(e.text()));
        // With code 0 there is no server reply to compare.
        if (code)
            QVERIFY2(e.serverReply().startsWith(QString::number(code)), qPrintable(e.serverReply()));
    }
    QCOMPARE(server.received().size(), 0);
    // The next receiver goes out as usual.
    send({QStringLiteral("buyer@customer.test"), Subject, Body, {picture}});
    QCOMPARE(server.received().size(), 1);
}

void tst_MailClient::refusesLineBreaksBeforeAnythingIsSent_data() {
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("attachmentName");
    QTest::addColumn<QString>("what");
    const QString to = QStringLiteral("buyer@customer.test");
    // Written to a header as it stands, the text after the break would become a header line of its
    // own. The rows try CR LF, LF alone and CR alone, since a check for just one of them would let
    // the others through.
    QTest::newRow("address with CR LF") << "buyer@customer.test\r\nBcc: spy@evil.test"
                                        << "S"
                                        << "a.jpg"
                                        << "address";
    QTest::newRow("address with LF") << "buyer@customer.test\nspy@evil.test"
                                     << "S"
                                     << "a.jpg"
                                     << "address";
    QTest::newRow("subject with CR LF") << to << "Hello\r\nBcc: spy@evil.test"
                                        << "a.jpg"
                                        << "subject";
    QTest::newRow("subject with CR") << to << "Hello\rX-Injected: 1"
                                     << "a.jpg"
                                     << "subject";
    QTest::newRow("attachment name with LF") << to << "S"
                                             << "a\nContent-Type: text-html.jpg"
                                             << "attachment name";
}

void tst_MailClient::refusesLineBreaksBeforeAnythingIsSent() {
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, attachmentName);
    QFETCH(QString, what);
    SmtpTestServer server;
    useServer(server);
    // The file really exists under the odd name, so the error must come from the line break and
    // not from a missing file.
    const QString picture = m_inst->writeFile(attachmentName, pictureBytes(5));
    try {
        // The refusal may come while the item is being filled or during Send; send() covers both,
        // and the test asks only that nothing goes out.
        send({to, subject, Body, {picture}});
        QFAIL("a header text with a line break was accepted");
    } catch (const delivery::MailError& e) {
        QVERIFY2(e.text().contains(what), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("line break")), qPrintable(e.text()));
    }
    QCOMPARE(server.received().size(), 0);
    // Nothing reached the server at all: no session was logged.
    QVERIFY(QDir(m_inst->path(QStringLiteral("Log"))).entryList(QDir::Files).isEmpty());
}

void tst_MailClient::refusesWhatIsNoAddress_data() {
    QTest::addColumn<QString>("to");
    QTest::newRow("empty") << "";
    // Not an empty text, yet nothing is left of it once it is split at the separators.
    QTest::newRow("separators only") << " ; , ";
    QTest::newRow("no at sign") << "buyer.customer.test";
    QTest::newRow("two at signs") << "buyer@x@customer.test";
    QTest::newRow("blank inside") << "buy er@customer.test";
    QTest::newRow("angle brackets in the local part") << "<buyer>@customer.test";
    // One bad entry refuses the whole mail; the good address beside it must not get a copy either.
    QTest::newRow("one bad address in a list") << "a@customer.test; not an address";
}

void tst_MailClient::refusesWhatIsNoAddress() {
    QFETCH(QString, to);
    SmtpTestServer server;
    useServer(server);
    QVERIFY_THROWS_EXCEPTION(delivery::MailError, send({to, Subject, Body, {}}));
    QCOMPARE(server.received().size(), 0);
}

void tst_MailClient::writesTheOutboxWhenNoServerIsSet() {
    // The setting is written with a backslash, while the checks below look for the same folder
    // with a forward slash, so the separator has to be translated.
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("Outbox"), QStringLiteral("C_DATA\\OUTBOX"));
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("Sender"), QStringLiteral("orders@corvane.test"));
    const QString picture = m_inst->writeFile(QStringLiteral("ZEZE02_A1_0001_1.jpg"), pictureBytes(6));
    const QString report = send({QStringLiteral("buyer@customer.test"), Subject, Body, {picture}}).toText();
    send({QStringLiteral("other@customer.test"), Subject, QString(), {}});

    const QDir outbox(m_inst->path(QStringLiteral("C_DATA/OUTBOX")));
    // Hidden files are counted too, so a leftover temporary file would show: two mails with two
    // files each make 4.
    QStringList files = outbox.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files.size(), 4); // each message with its envelope beside it
    // Sorted by name, and files[0] is then taken as the first mail sent. The file names therefore
    // have to sort in the order of sending.
    files = outbox.entryList({QStringLiteral("*.eml")}, QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files.size(), 2);
    // Customer documents: the owner's alone.
    QCOMPARE(QFile::permissions(outbox.path()) & 0x0777, QFileDevice::Permissions(0x0700));
    for (const QString& f : outbox.entryList(QDir::Files))
        QCOMPARE(QFile::permissions(outbox.filePath(f)) & 0x0777, QFileDevice::Permissions(0x0600));
    // The envelope holds the sender and receivers apart from the message, as bare addresses.
    const delivery::OutboxEnvelope envelope = delivery::readOutboxEnvelope(outbox.filePath(files[0]));
    QCOMPARE(envelope.from, QStringLiteral("orders@corvane.test"));
    QCOMPARE(envelope.to, QStringList{QStringLiteral("buyer@customer.test")});
    QVERIFY2(report.contains(QStringLiteral("outbox")) && report.contains(outbox.filePath(files[0])),
             qPrintable(report));

    const QJsonObject first = SmtpTestServer::decodeFile(outbox.filePath(files[0]));
    QCOMPARE(first[QStringLiteral("to")].toString(), QStringLiteral("buyer@customer.test"));
    QCOMPARE(first[QStringLiteral("subject")].toString(), Subject);
    QCOMPARE(first[QStringLiteral("body")].toString(),
             QString(Body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    const QJsonArray attachments = first[QStringLiteral("attachments")].toArray();
    QCOMPARE(attachments.size(), 1);
    QCOMPARE(attachments[0].toObject()[QStringLiteral("name")].toString(),
             QStringLiteral("ZEZE02_A1_0001_1.jpg"));
    QCOMPARE(QByteArray::fromBase64(attachments[0].toObject()[QStringLiteral("data")].toString().toLatin1()),
             pictureBytes(6));
    QCOMPARE(SmtpTestServer::decodeFile(outbox.filePath(files[1]))[QStringLiteral("to")].toString(),
             QStringLiteral("other@customer.test"));

    // A folder of the setting, relative to the installation.
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("Outbox"), QStringLiteral("MAIL\\OUT"));
    // The setting was changed without registering the objects again, so Send has to go by its
    // current value.
    send({QStringLiteral("buyer@customer.test"), Subject, Body, {}});
    QCOMPARE(QDir(m_inst->path(QStringLiteral("MAIL/OUT")))
                 .entryList({QStringLiteral("*.eml")}, QDir::Files)
                 .size(),
             1);
}

// Without an SMTP server and without an outbox the system's mail transfer agent takes the mail on
// its input, and what it answers is the report; a refusal or a missing agent fails that mail.
void tst_MailClient::handsTheMailToTheTransferAgent_data() {
    QTest::addColumn<QString>("agent"); // FILE: where the stand-in keeps what it read
    QTest::addColumn<QString>("said");  // in the report, or in the error when failed
    QTest::addColumn<bool>("taken");
    // The double quotes keep the shell script together as one argument when the command line is
    // split; the single quotes protect the path inside the script. cat stores the mail and echo
    // plays the agent's answer.
    QTest::newRow("taken") << "/bin/sh -c \"cat > 'FILE'; echo queued as 42\""
                           << "queued as 42" << true;
    QTest::newRow("taken without a word") << "/bin/sh -c \"cat > 'FILE'\""
                                          << "taken, no answer" << true;
    // The reason is written to standard error and the exit code is not zero; the error has to
    // carry both.
    QTest::newRow("refused") << "/bin/sh -c \"cat > 'FILE'; echo no such user >&2; exit 67\""
                             << "(exit 67): no such user" << false;
    QTest::newRow("missing") << "/nonexistent/sendmail -t -i"
                             << "cannot be started" << false;
}

void tst_MailClient::handsTheMailToTheTransferAgent() {
    QFETCH(QString, agent);
    QFETCH(QString, said);
    QFETCH(bool, taken);
    const QString file = m_inst->path(QStringLiteral("agent.eml"));
    // The path is known only at run time, so the placeholder is replaced here, in the fetched copy
    // of the row. The last row has no placeholder and stays as it is.
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("Sendmail"),
                agent.replace(QStringLiteral("FILE"), file));
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("Sender"), QStringLiteral("orders@corvane.test"));
    // The item is built outside the try block and kept, because its Queued property is read after
    // Send.
    const Variant item = newItem({QStringLiteral("buyer@customer.test"), Subject, Body, {}});
    try {
        const QString report = platform::invoke(item, QStringLiteral("Send")).toText();
        // A report in a row that expects a refusal fails here, and an error in a row that expects
        // success fails in the handler, so each row can pass on one path only.
        QVERIFY2(taken, qPrintable(report));
        QVERIFY2(report.startsWith(QStringLiteral("Handed to the mail transfer agent /bin/sh")) &&
                     report.contains(said),
                 qPrintable(report));
        // Queued is false here, though the agent's answer may say "queued": the property is true
        // for a mail written to the outbox, as the last test shows.
        QVERIFY(!item.toObject()->property(QStringLiteral("Queued")).toBool());
        const QJsonObject mail = SmtpTestServer::decodeFile(file);
        QCOMPARE(mail[QStringLiteral("to")].toString(), QStringLiteral("buyer@customer.test"));
        QCOMPARE(mail[QStringLiteral("subject")].toString(), Subject);
    } catch (const delivery::MailError& e) {
        QVERIFY2(!taken, qPrintable(e.text()));
        QVERIFY2(e.text().contains(said), qPrintable(e.text()));
    }
    // Holds for the failed rows too: a mail the agent refuses must not be put into an outbox
    // nobody has set.
    QVERIFY(!QFileInfo::exists(m_inst->path(QStringLiteral("C_DATA/OUTBOX"))));
}

void tst_MailClient::logsInWithoutRevealingTheSecret() {
    const QString secret = QStringLiteral("Tr0ub4dor&3-secret");
    SmtpTestServer server({QStringLiteral("--auth"), QStringLiteral("mailer"), secret});
    useServer(server);
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("User"), QStringLiteral("mailer"));
    // The setting holds the name of an environment variable, not the secret itself.
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("PasswordEnv"),
                QStringLiteral("CORVANE_TEST_SMTP_SECRET"));
    qputenv("CORVANE_TEST_SMTP_SECRET", secret.toUtf8());
    send({QStringLiteral("buyer@customer.test"), Subject, Body, {}});
    QCOMPARE(server.received().size(), 1);
    QCOMPARE(server.received()[0][QStringLiteral("login")].toString(), QStringLiteral("mailer"));

    // A wrong secret is refused by the server; the error names the reply, not the secret.
    const QString wrong = QStringLiteral("wrong-Secret-42");
    // Nothing is registered again after this change, so the variable has to be read anew for the
    // second mail. Otherwise the old secret would still log in and QFAIL below would be reached.
    qputenv("CORVANE_TEST_SMTP_SECRET", wrong.toUtf8());
    try {
        send({QStringLiteral("buyer@customer.test"), Subject, Body, {}});
        QFAIL("a refused login was reported as sent");
    } catch (const delivery::MailError& e) {
        QCOMPARE(e.smtpCode(), 535);
        QVERIFY(!e.text().contains(wrong));
    }
    // The environment belongs to the whole process and is not reset by init().
    qunsetenv("CORVANE_TEST_SMTP_SECRET");

    const QString log = readAll(m_inst->path(QStringLiteral("Log")));
    // First make sure that the log really holds the sessions; an empty log would pass the search
    // for secrets below without proving anything.
    QVERIFY2(log.contains(QStringLiteral("C: AUTH ")) &&
                 log.contains(QStringLiteral("C: MAIL FROM:<orders@corvane.test>")),
             qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("S: 535")), qPrintable(log));
    for (const QString& s : {secret, wrong}) {
        // The AUTH PLAIN form: zero byte, user, zero byte, secret. The length 8 (1 + 6 + 1) has to
        // be given, because a plain C string would end at the first zero byte.
        const QByteArray plain = QByteArray("\0mailer\0", 8) + s.toUtf8();
        // Each secret is looked for as typed, inside the Base64 of AUTH PLAIN, and as Base64 on
        // its own, the way AUTH LOGIN sends it. Base64 is no encryption, so any of these would
        // give the secret away.
        for (const QString& form :
             {s, QString::fromLatin1(plain.toBase64()), QString::fromLatin1(s.toUtf8().toBase64())})
            QVERIFY2(!log.contains(form), qPrintable(QStringLiteral("the log holds %1").arg(form)));
    }
}

void tst_MailClient::securityModes_data() {
    QTest::addColumn<QString>("serverMode");
    QTest::addColumn<QString>("security");
    QTest::addColumn<bool>("trustCertificate");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("starttls") << "--starttls"
                              << "starttls" << true << true;
    QTest::newRow("implicit tls") << "--smtps"
                                  << "tls" << true << true;
    // The server is the same as in the first row, and only the missing trust makes the difference.
    QTest::newRow("starttls, certificate not trusted") << "--starttls"
                                                       << "starttls" << false << false;
    // The server's certificate is trusted here, so the failure comes from the plain connection.
    QTest::newRow("plain to a server that wants starttls") << "--starttls"
                                                           << "none" << true << false;
}

void tst_MailClient::securityModes() {
    QFETCH(QString, serverMode);
    QFETCH(QString, security);
    QFETCH(bool, trustCertificate);
    QFETCH(bool, delivered);
    // Deletes its folder when it goes out of scope. It is declared before the server and so
    // outlives it, which keeps the key files there while the server runs.
    QTemporaryDir keys;
    const QString cert = keys.filePath(QStringLiteral("cert.pem"));
    const QString key = keys.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // Makes a self-signed certificate for the loopback address. The address is also given as an
    // alternative name because a client checks it against the host it connects to; -nodes leaves
    // the key without a passphrase, so nothing has to be typed.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);

    SmtpTestServer server({serverMode, cert, key});
    useServer(server);
    m_inst->set(QStringLiteral("Mail"), QStringLiteral("Security"), security);
    // Being self-signed, the certificate is its own authority, so naming it as the CA file is
    // enough to trust it. Without this setting no known authority vouches for it and the handshake
    // has to fail.
    if (trustCertificate)
        m_inst->set(QStringLiteral("Mail"), QStringLiteral("CAFile"), cert);
    if (delivered) {
        send({QStringLiteral("buyer@customer.test"), Subject, Body, {}});
        QCOMPARE(server.received().size(), 1);
        // Delivery alone is not enough: the session must really have been encrypted.
        QVERIFY(server.received()[0][QStringLiteral("tls")].toBool());
    } else {
        QVERIFY_THROWS_EXCEPTION(delivery::MailError,
                                 send({QStringLiteral("buyer@customer.test"), Subject, Body, {}}));
        QCOMPARE(server.received().size(), 0);
    }
}

void tst_MailClient::unusableSettingsAreReported_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Text the error must contain, so that whoever reads it knows which setting or variable to
    // look at.
    QTest::addColumn<QString>("inText");
    QTest::newRow("port zero") << "Port"
                               << "0"
                               << "Port";
    QTest::newRow("port not a number") << "Port"
                                       << "smtp"
                                       << "Port";
    QTest::newRow("unknown security") << "Security"
                                      << "ssl3"
                                      << "Security";
    QTest::newRow("secret variable not set") << "PasswordEnv"
                                             << "CORVANE_TEST_UNSET_SECRET"
                                             << "CORVANE_TEST_UNSET_SECRET";
    // A user name was given but no variable to take the secret from; this is an error and must not
    // turn into sending without a login.
    QTest::newRow("user without secret") << "User"
                                         << "mailer"
                                         << "User";
}

void tst_MailClient::unusableSettingsAreReported() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, inText);
    SmtpTestServer server;
    useServer(server);
    // Comes after useServer(), which writes a good Port that the port rows have to overwrite. All
    // other settings stay usable, so the error can only come from this one.
    m_inst->set(QStringLiteral("Mail"), key, value);
    try {
        send({QStringLiteral("buyer@customer.test"), Subject, Body, {}});
        QFAIL("a mail went out with an unusable setting");
    } catch (const delivery::MailError& e) {
        QVERIFY2(e.text().contains(inText), qPrintable(e.text()));
    }
    QCOMPARE(server.received().size(), 0);
}

void tst_MailClient::refusesWhatTheObjectModelDoesNotHave() {
    const Variant app(platform::CreateAutomationObject(QStringLiteral("Outlook.Application")));
    QVERIFY_THROWS_EXCEPTION(platform::AutomationError,
                             platform::invoke(app, QStringLiteral("GetNamespace"), {QStringLiteral("IMAP")}));
    const Variant ns = platform::invoke(app, QStringLiteral("GetNamespace"), {QStringLiteral("MAPI")});
    // Of the default folders, 6 is the one the delivery uses; another number has to be refused,
    // not answered with some other folder.
    QVERIFY_THROWS_EXCEPTION(platform::AutomationError,
                             platform::invoke(ns, QStringLiteral("GetDefaultFolder"), {5}));

    const Variant item = newMailItem();
    const Variant attachments = item.toObject()->property(QStringLiteral("Attachments"));
    // The missing file is reported at Add already, not later at Send.
    QVERIFY_THROWS_EXCEPTION(
        delivery::MailError,
        platform::invoke(attachments, QStringLiteral("Add"), {m_inst->path(QStringLiteral("missing.jpg"))}));
    // The failed Add leaves no entry behind, and the same item can still be sent below.
    QCOMPARE(attachments.toObject()->property(QStringLiteral("Count")).toInteger(), 0);

    m_inst->set(QStringLiteral("Mail"), QStringLiteral("Outbox"), QStringLiteral("C_DATA\\OUTBOX"));
    item.toObject()->setProperty(QStringLiteral("To"), QStringLiteral("buyer@customer.test"));
    item.toObject()->setProperty(QStringLiteral("Reference"), QStringLiteral("row=1"));
    platform::invoke(item, QStringLiteral("Send")); // into the outbox
    QVERIFY(item.toObject()->property(QStringLiteral("Queued")).toBool());
    // An item can be sent once. The second Send must throw, and the count of one message below
    // shows that it wrote no second copy.
    QVERIFY_THROWS_EXCEPTION(delivery::MailError, platform::invoke(item, QStringLiteral("Send")));
    const QDir outbox(m_inst->path(QStringLiteral("C_DATA/OUTBOX")));
    const QStringList kept = outbox.entryList({QStringLiteral("*.eml")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    // The reference set on the item comes back from the envelope file, so a message in the outbox
    // can be matched to what it was sent for.
    QCOMPARE(delivery::readOutboxEnvelope(outbox.filePath(kept[0])).reference, QStringLiteral("row=1"));
}

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(tst_MailClient)
#include "tst_mailclient.moc"
