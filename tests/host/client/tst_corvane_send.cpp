// corvane send on demo installations: mails through a real SMTP server on loopback, faxes through
// a recording sendfax, the send log and send counts in the database, and sending again only to
// the receivers whose last sending failed.
#include "VoucherInstallation.h"

#include "tests/support/SmtpTestServer.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTcpServer>

namespace {

const QString Type = QStringLiteral("A2");

// Points the installation's mail section at the test server.
void useMailServer(const VoucherInstallation& inst, int port) {
    // The file is opened without the Text flag, so the replacement below matches only if the
    // section stands exactly as written, with plain line feeds. The file object closes when the
    // helper returns, which gets the new text to disk before the next command reads it.
    QFile ini(inst.root() + QStringLiteral("/CorvaneC.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    // An exact match on both lines: a section already pointed elsewhere stays as it is, and the
    // check below then reports that the port did not get in.
    text.replace(QStringLiteral("[Mail]\nServer=\nPort=25\n"),
                 QStringLiteral("[Mail]\nServer=127.0.0.1\nPort=%1\n").arg(port));
    QVERIFY(text.contains(QStringLiteral("Port=%1").arg(port)));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
}

// Points the installation's fax section at a server listening on loopback (the fax application
// checks that it answers) and at the recording sendfax.
void useFaxServer(const VoucherInstallation& inst, quint16 port) {
    // Call this before the run that should fax. The listening socket needs no event loop in the
    // test, because the system itself completes connections to a listening port.
    QFile ini(inst.root() + QStringLiteral("/CorvaneC.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    // SendFax is a new line put in after Servers, and the rest of the section follows untouched.
    // The two values are filled in one after the other: the port takes %1, the recorder's path %2.
    text.replace(QStringLiteral("[Fax]\nServers=\n"),
                 QStringLiteral("[Fax]\nServers=Office(127.0.0.1:%1)\nSendFax=%2\n")
                     .arg(port)
                     .arg(QStringLiteral(TEST_SUPPORT_DIR "/sendfax_recorder.py")));
    QVERIFY(text.contains(QStringLiteral("Office(127.0.0.1:%1)").arg(port)));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
}

// The orders a send run picks by the form's defaults (confirmed, not yet sent), by customer.
QMap<QString, QStringList> unsentByCustomer(const VoucherInstallation& inst) {
    // Customers come out in key order and each list in voucher order, since the query sorts by
    // TA002. A customer gets an entry only together with a first number, so no list is empty and
    // first() is its lowest number.
    QMap<QString, QStringList> map;
    for (const QString& row :
         inst.column(QStringLiteral("SELECT TA007 || '|' || TA002 FROM MTMTA WHERE TA001 = ?1 "
                                    "AND TA027 = 'Y' AND TA024 = 0 ORDER BY TA002"),
                     {Type}))
        map[row.section(QLatin1Char('|'), 0, 0)] << row.section(QLatin1Char('|'), 1);
    // Ask for this before sending: a voucher handed over gets a TA024 above 0 and no longer
    // matches the query.
    return map;
}

// The send-log rows of the program: "receiver Y|N", in the order they were written.
QStringList sendLog(const VoucherInstallation& inst) {
    // Sorting by rowid rather than by date and time keeps rows of the same second in the order
    // they were written.
    return inst.column(
        QStringLiteral("SELECT TA002 || ' ' || TA003 FROM ADMTA WHERE TA001 = 'ZEZE02' ORDER BY rowid"));
}

// Returns the names and checks the pictures in one pass. A picture of another width adds an extra
// entry that is no voucher name, so pagesOf then fails on the count as well as on the name.
QStringList attachmentNames(const QJsonObject& mail) {
    QStringList names;
    for (const QJsonValue& a : mail[QStringLiteral("message")][QStringLiteral("attachments")].toArray()) {
        names << a[QStringLiteral("name")].toString();
        const QImage page =
            QImage::fromData(QByteArray::fromBase64(a[QStringLiteral("data")].toString().toLatin1()));
        // 816 dots at 96 per inch are 8.5 inches. Data that cannot be decoded gives a null image
        // of width 0, which ends up here too.
        if (page.width() != 816) // a voucher page at 96 dots per inch
            names << QStringLiteral("not a page picture");
    }
    return names;
}

// Every attachment belongs to one of the numbers, and there are as many as their pages.
bool pagesOf(const QStringList& names, const QStringList& numbers, int pages) {
    // The count is the total over all the numbers. It has to be compared first, because all_of is
    // true for an empty list and a mail without attachments would otherwise pass.
    if (names.size() != pages)
        return false;
    return std::all_of(names.cbegin(), names.cend(), [&](const QString& name) {
        return std::any_of(numbers.cbegin(), numbers.cend(), [&](const QString& n) {
            // The closing underscore ends the number: a page of voucher 12 starts with
            // ZEZE02_A2_12_ and so is not taken for a page of voucher 1.
            return name.startsWith(QStringLiteral("ZEZE02_%1_%2_").arg(Type, n));
        });
    });
}

} // namespace

// Qt Test calls the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. The tests share no state: each one that needs an
// installation, server or record file makes its own, so they can be run singly or in another
// order.
class tst_CorvaneSend : public QObject {
    Q_OBJECT
private slots:
    void mailsEachCustomerItsOwnPagesAndSendsFailedOnesAgain_data();
    void mailsEachCustomerItsOwnPagesAndSendsFailedOnesAgain();
    void mailsATypedAddressWithTheGivenSubject();
    void faxesATypedNumberThroughSendfax();
    void faxesEachCustomerItsOwnPages();
    void mailsEachCustomerItsOwnPagesFromRowsInPackets();
    void badUsageIsRefused_data();
    void badUsageIsRefused();
    void aStoppedRunCountsEveryReceiver();
    void keptMailsWaitForTheOutboxCommand();
    void controlCharactersOfAReceiverReachNoTerminal();
    void keptFaxesWaitForTheFaxSpoolCommand();
    void resendTakesTheLastRowOfThisCompanyAndWay();
};

// The whole scenario runs once per row, each time on a new installation of that dialect, so the
// log and the counts start afresh.
void tst_CorvaneSend::mailsEachCustomerItsOwnPagesAndSendsFailedOnesAgain_data() {
    QTest::addColumn<int>("dialect");
    QTest::newRow("dialect 0") << 0;
    QTest::newRow("dialect 1") << 1;
}

// Three runs build on one another: a send with one refused receiver, a repeat that reaches only
// that one, and a repeat with nothing left to do. The mails and log rows add up across them, so
// the later checks use index 1 and the totals 2 and 3.
void tst_CorvaneSend::mailsEachCustomerItsOwnPagesAndSendsFailedOnesAgain() {
    QFETCH(int, dialect);
    SmtpTestServer smtp;
    QVERIFY(smtp.isRunning());
    VoucherInstallation inst(dialect);
    QVERIFY(inst.installed());
    useMailServer(inst, smtp.port());
    const QMap<QString, QStringList> customers = unsentByCustomer(inst);
    // Two customers take part in the first run. At least one more must stay unsent, or the repeat
    // could not show that receivers without any sending are left alone.
    QVERIFY(customers.size() >= 3);
    // The first customer's mailbox refuses mail; the second gets its mail.
    const QString refused = customers.firstKey();
    const QString accepted = std::next(customers.begin()).key();
    inst.exec(
        QStringLiteral("UPDATE COPMA SET MA009 = 'reject550@example.tw' WHERE MA001 = '%1'").arg(refused));
    inst.exec(QStringLiteral("UPDATE COPMA SET MA009 = 'buyer@example.tw' WHERE MA001 = '%1'").arg(accepted));
    // Limits the first run to the two customers, so the summary can be checked as 1 of 2.
    const QStringList firstNumbers = customers[refused] + customers[accepted];

    const CorvaneRun first =
        inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type, QStringLiteral("--numbers"),
                  firstNumbers.join(QLatin1Char(',')), QStringLiteral("--way"), QStringLiteral("email")});
    // One failed receiver is enough for exit code 1, even though the other got its mail. The
    // summary then goes to standard error, while the line for the receiver that succeeded stays on
    // standard output.
    QCOMPARE(first.exitCode, 1);
    QVERIFY2(
        first.err.contains(QStringLiteral("corvane send: sent to 1 of 2 receivers, 1 failed, 0 not tried "
                                          "(the reasons are in %1/Log/Alert_SendToMail_")
                               .arg(inst.root())),
        qPrintable(first.err));
    QVERIFY2(first.err.contains(QStringLiteral("not sent to %1: ").arg(refused)), qPrintable(first.err));
    QVERIFY2(first.out.contains(QStringLiteral("sent to %1: ").arg(accepted)), qPrintable(first.out));
    QList<QJsonObject> mails = smtp.received();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0][QStringLiteral("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("buyer@example.tw")});
    // Without --subject the proposed subject goes out: the company's name, "-", the program's caption.
    const QString proposed =
        inst.column(QStringLiteral("SELECT ML002 FROM CMSML")).value(0) + QLatin1Char('-') +
        inst.column(QStringLiteral("SELECT MB002 FROM ADMMB WHERE MB001 = 'ZEZE02'")).value(0);
    // The expected subject is put together from the database of this installation, so the check
    // does not depend on the names in the demo data.
    QCOMPARE(mails[0][QStringLiteral("message")][QStringLiteral("subject")].toString(), proposed);
    QVERIFY2(
        pagesOf(attachmentNames(mails[0]), customers[accepted], inst.voucherPages(Type, customers[accepted])),
        qPrintable(attachmentNames(mails[0]).join(QLatin1Char(' '))));
    // Compared unsorted on purpose: the failure is logged first and does not keep the next
    // receiver from being tried.
    QCOMPARE(sendLog(inst), (QStringList{refused + " N", accepted + " Y"}));
    // Send counts: a page each for the vouchers handed over, none where the mail failed.
    QMap<QString, int> sent = inst.counts(QStringLiteral("TA024"), Type);
    // The count goes up by the pages of the voucher, not by one per mail: a voucher of two pages
    // stands at 2.
    for (const QString& n : customers[accepted])
        QCOMPARE(sent.value(n), inst.voucherPages(Type, n));
    for (const QString& n : customers[refused])
        QCOMPARE(sent.value(n), 0);

    // Over every unsent voucher of the type, only the receiver whose last sending failed is sent
    // to again: the others were never sent to and are left alone.
    inst.exec(QStringLiteral("UPDATE COPMA SET MA009 = 'fixed@example.tw' WHERE MA001 = '%1'").arg(refused));
    // No --numbers this time, so every unsent voucher of the type is a candidate and only the log
    // narrows the run down to one receiver.
    const CorvaneRun again =
        inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type, QStringLiteral("--way"),
                  QStringLiteral("email"), QStringLiteral("--resend-failed")});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // With no failure the summary is on standard output, unlike after the first run.
    QVERIFY2(again.out.contains(QStringLiteral("sent to 1 of 1 receivers, 0 failed, 0 not tried")),
             qPrintable(again.out));
    mails = smtp.received();
    // The server keeps the mails of the earlier run, so the new one is the second in the list.
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails[1][QStringLiteral("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("fixed@example.tw")});
    QVERIFY(
        pagesOf(attachmentNames(mails[1]), customers[refused], inst.voucherPages(Type, customers[refused])));
    // The repeat adds a row and leaves the old N in place. The receiver now has both N and Y, and
    // the later one decides, as the next run shows.
    QCOMPARE(sendLog(inst), (QStringList{refused + " N", accepted + " Y", refused + " Y"}));
    sent = inst.counts(QStringLiteral("TA024"), Type);
    for (const QString& n : customers[refused])
        QCOMPARE(sent.value(n), inst.voucherPages(Type, n));

    // Nobody's last sending failed now: nothing goes out.
    const CorvaneRun nothing =
        inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type, QStringLiteral("--way"),
                  QStringLiteral("email"), QStringLiteral("--resend-failed")});
    // Having nothing to repeat counts as success: exit code 0, with the notice on standard error.
    // A plain send that finds no vouchers ends with 1 instead.
    QVERIFY2(nothing.exitCode == 0, qPrintable(nothing.err));
    QVERIFY2(
        nothing.err.contains(QStringLiteral("No receiver of these vouchers has a failed sending to repeat.")),
        qPrintable(nothing.err));
    QCOMPARE(smtp.received().size(), 2);
    QCOMPARE(sendLog(inst).size(), 3);
}

void tst_CorvaneSend::mailsATypedAddressWithTheGivenSubject() {
    SmtpTestServer smtp;
    QVERIFY(smtp.isRunning());
    VoucherInstallation inst(0, 20);
    QVERIFY(inst.installed());
    useMailServer(inst, smtp.port());
    // A typed address gets the vouchers of all customers together, so the lists are joined into
    // one.
    QStringList numbers;
    for (const QStringList& list : unsentByCustomer(inst))
        numbers << list;
    const CorvaneRun r =
        inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type, QStringLiteral("--way"),
                  QStringLiteral("email-to"), QStringLiteral("--to"), QStringLiteral("boss@example.tw"),
                  QStringLiteral("--subject"), QStringLiteral("模具訂單 2004"), QStringLiteral("--body"),
                  QStringLiteral("請查收。")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QList<QJsonObject> mails = smtp.received();
    // One mail in all, not one per customer as with --way email.
    QCOMPARE(mails.size(), 1);
    const QJsonObject message = mails[0][QStringLiteral("message")].toObject();
    QCOMPARE(mails[0][QStringLiteral("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("boss@example.tw")});
    QCOMPARE(message[QStringLiteral("subject")].toString(), QStringLiteral("模具訂單 2004"));
    // Trimmed because only the text matters here, not line breaks around it.
    QCOMPARE(message[QStringLiteral("body")].toString().trimmed(), QStringLiteral("請查收。"));
    QVERIFY(pagesOf(attachmentNames(mails[0]), numbers, inst.voucherPages(Type, numbers)));
    // The log names the typed address as the receiver, where --way email logs the customer's key.
    QCOMPARE(sendLog(inst), QStringList{QStringLiteral("boss@example.tw Y")});
}

// Three runs on one installation: a refused number, a good one, and the same again once nothing is
// unsent. The order matters, because the refused run must leave every count at 0 for the second to
// find its vouchers.
void tst_CorvaneSend::faxesATypedNumberThroughSendfax() {
    QTcpServer faxServer;
    // No port is given, so the system picks a free one and tests running side by side do not
    // collide. The server must stay alive until the last run, since the fax application checks
    // that it answers.
    QVERIFY(faxServer.listen(QHostAddress::LocalHost));
    VoucherInstallation inst(1, 20);
    QVERIFY(inst.installed());
    useFaxServer(inst, faxServer.serverPort());
    QStringList numbers;
    for (const QStringList& list : unsentByCustomer(inst))
        numbers << list;
    const QString record = inst.path(QStringLiteral("sendfax.jsonl"));
    QProcessEnvironment env;
    // The recorder learns from this variable where to write its jobs, so each run that may fax has
    // to be given this environment.
    env.insert(QStringLiteral("SENDFAX_RECORD"), record);
    const auto faxTo = [&](const QString& number) {
        return inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type, QStringLiteral("--way"),
                         QStringLiteral("fax-to"), QStringLiteral("--to"), number},
                        env);
    };

    // A number that is none fails that receiver before anything reaches sendfax; nothing counts as sent.
    const CorvaneRun bad = faxTo(QStringLiteral("-h evil"));
    // The text starts like an option of sendfax. It fails as a receiver, with exit code 1 and a
    // log row, and not as wrong usage, which would end with 2 and log nothing.
    QCOMPARE(bad.exitCode, 1);
    QVERIFY2(bad.err.contains(QStringLiteral("not sent to -h evil: ")), qPrintable(bad.err));
    // The record file does not exist until the recorder has run, so its absence shows that sendfax
    // was not started.
    QVERIFY(!QFile::exists(record));
    QCOMPARE(sendLog(inst), QStringList{QStringLiteral("-h evil N")});
    for (const QString& n : numbers)
        QCOMPARE(inst.counts(QStringLiteral("TA024"), Type).value(n), 0);

    const CorvaneRun r = faxTo(QStringLiteral("03-555-1234"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> jobs = f.readAll().split('\n');
    // Splitting "job" plus a line feed gives the job and an empty piece, so 2 pieces mean exactly
    // one job.
    QCOMPARE(jobs.size(), 2); // one job and the final line break
    const QJsonObject job = QJsonDocument::fromJson(jobs[0]).object();
    const QStringList args = job[QStringLiteral("args")].toVariant().toStringList();
    QVERIFY(args.contains(QStringLiteral("127.0.0.1:%1").arg(faxServer.serverPort())));
    // Takes -d and the argument after it. The number is dialled without its dashes, 03-555-1234 as
    // 035551234, while the log keeps it as typed.
    QCOMPARE(args.mid(args.indexOf(QStringLiteral("-d")), 2),
             (QStringList{QStringLiteral("-d"), QStringLiteral("035551234")}));
    const QJsonArray files = job[QStringLiteral("files")].toArray();
    // Each page is a picture file of its own, so the number of files is the number of pages.
    QCOMPARE(files.size(), inst.voucherPages(Type, numbers));
    // The first four bytes in hexadecimal: 49 49 is "II", the mark for little-endian, and 2a 00 is
    // 42 in that byte order.
    for (const QJsonValue& file : files) // little-endian TIFF pictures
        QCOMPARE(file[QStringLiteral("head")].toString(), QStringLiteral("49492a00"));
    QCOMPARE(sendLog(inst), (QStringList{QStringLiteral("-h evil N"), QStringLiteral("03-555-1234 Y")}));
    const QMap<QString, int> sent = inst.counts(QStringLiteral("TA024"), Type);
    for (const QString& n : numbers)
        QCOMPARE(sent.value(n), inst.voucherPages(Type, n));

    // Every voucher has been sent now: the default "not sent" finds none, and says so.
    const CorvaneRun none = faxTo(QStringLiteral("03-555-1234"));
    // An empty selection ends with exit code 1 and writes no log row, so the log stays at the two
    // rows from before.
    QCOMPARE(none.exitCode, 1);
    QVERIFY2(none.err.contains(
                 QStringLiteral("corvane send: no orders match the conditions; vouchers sent before and "
                                "unconfirmed ones are left out")),
             qPrintable(none.err));
    QCOMPARE(sendLog(inst).size(), 2);
}

void tst_CorvaneSend::faxesEachCustomerItsOwnPages() {
    QTcpServer faxServer;
    QVERIFY(faxServer.listen(QHostAddress::LocalHost));
    VoucherInstallation inst(0, 20);
    QVERIFY(inst.installed());
    useFaxServer(inst, faxServer.serverPort());
    const QMap<QString, QStringList> customers = unsentByCustomer(inst);
    QVERIFY(customers.size() >= 2);
    const QString record = inst.path(QStringLiteral("sendfax.jsonl"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("SENDFAX_RECORD"), record);
    const CorvaneRun r = inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type,
                                   QStringLiteral("--way"), QStringLiteral("fax")},
                                  env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(
                 QStringLiteral("sent to %1 of %1 receivers, 0 failed, 0 not tried").arg(customers.size())),
             qPrintable(r.out));

    // One job per customer, dialled at the customer's own fax number, with as many pages as its vouchers.
    QMap<QString, int> pagesByDial;
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The line feed after the last job leaves an empty piece at the end, which is no job.
        if (line.isEmpty())
            continue;
        const QJsonObject job = QJsonDocument::fromJson(line).object();
        const QStringList args = job[QStringLiteral("args")].toVariant().toStringList();
        // The argument right after -d is the number dialled.
        pagesByDial.insert(args.value(args.indexOf(QStringLiteral("-d")) + 1),
                           int(job[QStringLiteral("files")].toArray().size()));
    }
    QMap<QString, int> expected;
    QStringList logged;
    for (auto it = customers.cbegin(); it != customers.cend(); ++it) {
        const QString fax =
            inst.column(QStringLiteral("SELECT MA008 FROM COPMA WHERE MA001 = ?1"), {it.key()}).value(0);
        // The dashes are taken out of a copy of the customer's number, because sendfax is given
        // the number without them.
        expected.insert(QString(fax).remove(QLatin1Char('-')), inst.voucherPages(Type, it.value()));
        logged << it.key() + QStringLiteral(" Y");
    }
    QCOMPARE(pagesByDial, expected);
    // The log is in sending order and the expected rows are in key order, so the log is sorted
    // before the two are compared.
    QStringList log = sendLog(inst);
    log.sort();
    QCOMPARE(log, logged);
}

// More rows than a packet of a run that only goes forward holds: every customer still gets the
// pages of its own vouchers, each page once, and every page is counted as sent.
void tst_CorvaneSend::mailsEachCustomerItsOwnPagesFromRowsInPackets() {
    SmtpTestServer smtp;
    QVERIFY(smtp.isRunning());
    VoucherInstallation inst(0, 600);
    QVERIFY(inst.installed());
    useMailServer(inst, smtp.port());
    // The join gives a row for each line of an order, which is more than the number of orders. It
    // has to be counted before the send, which changes TA024.
    const int rows =
        inst.column(QStringLiteral("SELECT count(*) FROM MTMTA LEFT JOIN MTMTB ON TB001 = TA001 AND TB002 = "
                                   "TA002 WHERE TA001 = ?1 AND TA027 = 'Y' AND TA024 = 0"),
                    {Type})
            .value(0)
            .toInt();
    // Guards the point of the test: with 500 rows or fewer the run might not go past one packet,
    // and the checks below would pass without showing anything.
    QVERIFY2(rows > 500, qPrintable(QString::number(rows)));
    const QMap<QString, QStringList> customers = unsentByCustomer(inst);
    QMap<QString, QString> customerOfAddress;
    for (auto it = customers.cbegin(); it != customers.cend(); ++it)
        customerOfAddress.insert(
            inst.column(QStringLiteral("SELECT MA009 FROM COPMA WHERE MA001 = ?1"), {it.key()}).value(0),
            it.key());
    // The mails are traced back to customers by address. Two customers with the same address would
    // share one entry, so the sizes must agree before the map can be relied on.
    QCOMPARE(customerOfAddress.size(), customers.size());

    const CorvaneRun r = inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type,
                                   QStringLiteral("--way"), QStringLiteral("email")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(
                 QStringLiteral("sent to %1 of %1 receivers, 0 failed, 0 not tried").arg(customers.size())),
             qPrintable(r.out));
    const QList<QJsonObject> mails = smtp.received();
    QCOMPARE(mails.size(), customers.size());
    QStringList mailed;
    for (const QJsonObject& mail : mails) {
        const QJsonArray to = mail[QStringLiteral("rcpt_tos")].toArray();
        QCOMPARE(to.size(), 1);
        const QString customer = customerOfAddress.value(to[0].toString());
        // An address that belongs to no customer gives an empty value here and fails with that
        // address in the message.
        QVERIFY2(!customer.isEmpty(), qPrintable(to[0].toString()));
        mailed << customer;
        const QStringList names = attachmentNames(mail);
        QVERIFY2(pagesOf(names, customers[customer], inst.voucherPages(Type, customers[customer])),
                 qPrintable(customer + QStringLiteral(": ") + names.join(QLatin1Char(' '))));
        // pagesOf compares only names and their number, so a page sent twice in place of a missing
        // one would get past it. Three names with one repeated make a set of 2, not 3.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    }
    mailed.sort();
    // Equal lists mean that each customer got exactly one mail: a second mail would add a key and
    // a missing one would leave a gap.
    QCOMPARE(mailed, customers.keys());
    const QMap<QString, int> sent = inst.counts(QStringLiteral("TA024"), Type);
    for (const QStringList& numbers : customers)
        for (const QString& n : numbers)
            QCOMPARE(sent.value(n), inst.voucherPages(Type, n));
}

// Each row holds the arguments after "send" and the start of the message expected. The messages
// name the option at fault, so a row fails if the command complains about something else first.
void tst_CorvaneSend::badUsageIsRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("no send way") << QStringList{"--type", "A1"}
                                 << "--way needs fax, email, fax-to or email-to";
    QTest::newRow("unknown send way") << QStringList{"--type", "A1", "--way", "post"} << "--way needs fax";
    QTest::newRow("typed target missing")
        << QStringList{"--type", "A1", "--way", "fax-to"} << "--way fax-to needs --to ADDRESS";
    // A single blank counts as no target, and gets a message other than the one for a missing
    // --to.
    QTest::newRow("typed target empty") << QStringList{"--type", "A1", "--way", "email-to", "--to", " "}
                                        << "--to needs a fax number or an e-mail address";
    QTest::newRow("target for the customer's way")
        << QStringList{"--type", "A1", "--way", "email", "--to", "a@b.tw"}
        << "--to goes with --way fax-to or email-to";
    QTest::newRow("subject of a fax") << QStringList{"--type", "A1", "--way", "fax", "--subject", "x"}
                                      << "--subject and --body go with e-mail";
    QTest::newRow("print status of a send run")
        << QStringList{"--type", "A1", "--way", "fax", "--printed", "no"}
        << "sending takes the confirmed vouchers, printed or not";
}

void tst_CorvaneSend::badUsageIsRefused() {
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    // Runs without any installation, so the arguments have to be refused before one is needed.
    // Exit code 2 means wrong usage, whereas 1 means a run that did not reach everyone.
    const CorvaneRun r = corvane(QStringList{QStringLiteral("send")} + args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("corvane send: ") + says), qPrintable(r.err));
}

// Mails the settings keep in the outbox are not sent and not counted until corvane outbox --send
// hands them to the SMTP server; then their rows are complete and their vouchers counted.
void tst_CorvaneSend::keptMailsWaitForTheOutboxCommand() {
    SmtpTestServer smtp;
    QVERIFY(smtp.isRunning());
    VoucherInstallation inst(0, 20);
    QVERIFY(inst.installed());
    {
        QFile ini(inst.root() + QStringLiteral("/CorvaneC.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(ini.readAll());
        ini.close();
        // The doubled backslash is a single one in the file: Outbox=C_DATA\OUTBOX. The Server and
        // Port lines stay as they were, so useMailServer can still find them later.
        text.replace(QStringLiteral("Security=none\n"),
                     QStringLiteral("Security=none\nOutbox=C_DATA\\OUTBOX\n"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
    }
    const QMap<QString, QStringList> customers = unsentByCustomer(inst);
    const int total = int(customers.size());
    const CorvaneRun kept = inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type,
                                      QStringLiteral("--way"), QStringLiteral("email")});
    QVERIFY2(kept.exitCode == 0, qPrintable(kept.err));
    // A kept mail is neither sent nor failed: the run ends with 0 and counts it in a figure of its
    // own. Both %1 take the same total.
    QVERIFY2(
        kept.out.contains(QStringLiteral("sent to 0 of %1 receivers, %1 kept in the outbox (corvane outbox "
                                         "--send hands them over), 0 failed, 0 not tried")
                              .arg(total)),
        qPrintable(kept.out));
    QVERIFY(smtp.received().isEmpty());
    QStringList waiting;
    for (const QString& key : customers.keys())
        waiting << key + QStringLiteral(" O");
    QStringList log = sendLog(inst);
    log.sort();
    QCOMPARE(log, waiting);
    // Vouchers in the outbox still have a count of 0, as it goes up only when the mail is handed
    // over.
    for (const QStringList& numbers : customers)
        for (const QString& n : numbers)
            QCOMPARE(inst.counts(QStringLiteral("TA024"), Type).value(n), 0);
    const CorvaneRun listed = inst.run({QStringLiteral("outbox")});
    QVERIFY2(listed.exitCode == 0 && listed.out.contains(QStringLiteral("%1 mails in the outbox").arg(total)),
             qPrintable(listed.out + listed.err));

    useMailServer(inst, smtp.port());
    const CorvaneRun sent = inst.run({QStringLiteral("outbox"), QStringLiteral("--send")});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    QVERIFY2(sent.out.contains(QStringLiteral("sent %1 of %1 mails of the outbox").arg(total)),
             qPrintable(sent.out));
    QCOMPARE(smtp.received().size(), total);
    QStringList done;
    for (const QString& key : customers.keys())
        done << key + QStringLiteral(" Y");
    // The log has exactly one row per customer again, now with Y, so the waiting rows were
    // completed and no second ones were added.
    log = sendLog(inst);
    log.sort();
    QCOMPARE(log, done);
    const QMap<QString, int> counted = inst.counts(QStringLiteral("TA024"), Type);
    for (const QStringList& numbers : customers)
        for (const QString& n : numbers)
            QCOMPARE(counted.value(n), inst.voucherPages(Type, n));
    const CorvaneRun empty = inst.run({QStringLiteral("outbox")});
    QVERIFY2(empty.out.contains(QStringLiteral("0 mails in the outbox")), qPrintable(empty.out));
}

// The same for faxes: kept in the spool until corvane faxspool --send hands them to sendfax.
void tst_CorvaneSend::keptFaxesWaitForTheFaxSpoolCommand() {
    QTcpServer faxServer;
    QVERIFY(faxServer.listen(QHostAddress::LocalHost));
    VoucherInstallation inst(0, 20);
    QVERIFY(inst.installed());
    {
        QFile ini(inst.root() + QStringLiteral("/CorvaneC.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(ini.readAll());
        ini.close();
        // Spool goes in right after the empty Servers line, so the two lines replaced further down
        // still stand together and can be found.
        text.replace(QStringLiteral("[Fax]\nServers=\n"),
                     QStringLiteral("[Fax]\nServers=\nSpool=C_DATA\\FAXSPOOL\n"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
    }
    const QString record = inst.path(QStringLiteral("sendfax.jsonl"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("SENDFAX_RECORD"), record);
    const int total = int(unsentByCustomer(inst).size());
    const CorvaneRun kept = inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type,
                                      QStringLiteral("--way"), QStringLiteral("fax")},
                                     env);
    QVERIFY2(kept.exitCode == 0, qPrintable(kept.err));
    QVERIFY2(
        kept.out.contains(
            QStringLiteral("%1 kept in the fax spool (corvane faxspool --send hands them over)").arg(total)),
        qPrintable(kept.out));
    // With no record file, sendfax was not started for any of the kept faxes.
    QVERIFY(!QFile::exists(record));
    const QStringList waiting = sendLog(inst);
    // The size is compared first because all_of is true for an empty log.
    QCOMPARE(waiting.size(), total);
    QVERIFY2(std::all_of(waiting.cbegin(), waiting.cend(),
                         [](const QString& row) { return row.endsWith(QStringLiteral(" O")); }),
             qPrintable(waiting.join(QLatin1Char(','))));

    // Now a server is set; the spool keeps its own setting.
    QFile ini(inst.root() + QStringLiteral("/CorvaneC.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    // Only the first two lines of the section are replaced, so the result reads Servers, SendFax
    // and then the Spool line from before.
    text.replace(QStringLiteral("[Fax]\nServers=\n"),
                 QStringLiteral("[Fax]\nServers=Office(127.0.0.1:%1)\nSendFax=%2\n")
                     .arg(faxServer.serverPort())
                     .arg(QStringLiteral(TEST_SUPPORT_DIR "/sendfax_recorder.py")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
    // This file object lives until the end of the test, so it has to be closed here. Otherwise the
    // new text could still be in its buffer when faxspool reads the settings.
    ini.close();
    const CorvaneRun sent = inst.run({QStringLiteral("faxspool"), QStringLiteral("--send")}, env);
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    QVERIFY2(sent.out.contains(QStringLiteral("sent %1 of %1 faxes of the spool").arg(total)),
             qPrintable(sent.out));
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The recorder ends each job with a line feed, so the line feeds count the jobs.
    QCOMPARE(int(f.readAll().count('\n')), total);
    const QStringList log = sendLog(inst);
    QVERIFY2(std::all_of(log.cbegin(), log.cend(),
                         [](const QString& row) { return row.endsWith(QStringLiteral(" Y")); }),
             qPrintable(log.join(QLatin1Char(','))));
    // As many rows as before the handover: the waiting rows turned to Y and none were added.
    QCOMPARE(log.size(), total);
}

// A typed receiver with a line break and an escape sequence: refused, and shown escaped on one line.
void tst_CorvaneSend::controlCharactersOfAReceiverReachNoTerminal() {
    VoucherInstallation inst(0, 20);
    QVERIFY(inst.installed());
    // The argument holds the real control characters. The hexadecimal escape ends at the bracket,
    // which is no hexadecimal digit, so \x1b is one character followed by [2J.
    const CorvaneRun r = inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type,
                                   QStringLiteral("--way"), QStringLiteral("email-to"),
                                   QStringLiteral("--to"), QStringLiteral("a\x1b[2J@b.tw\r\nX-Evil: 1")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(!r.out.contains(QChar(0x1b)) && !r.err.contains(QChar(0x1b)), qPrintable(r.err));
    // Only the carriage return is looked for, since a line feed ends every ordinary line of
    // output.
    QVERIFY2(!r.err.contains(QLatin1Char('\r')), qPrintable(r.err));
    // Here the backslashes are doubled, so the text expected is the readable form: \x1b, \r and \n
    // spelled out, with the whole address on one line.
    QVERIFY2(r.err.contains(QStringLiteral("not sent to a\\x1b[2J@b.tw\\r\\nX-Evil: 1: ")),
             qPrintable(r.err));
}

// A send-log row that cannot be written stops the run before that receiver: the summary counts the
// receivers not tried, and the command fails.
void tst_CorvaneSend::aStoppedRunCountsEveryReceiver() {
    SmtpTestServer smtp;
    QVERIFY(smtp.isRunning());
    VoucherInstallation inst(0, 20);
    QVERIFY(inst.installed());
    useMailServer(inst, smtp.port());
    const QMap<QString, QStringList> customers = unsentByCustomer(inst);
    // With three receivers, one comes before the stop and one after it, so the summary has to
    // count a receiver the run never got to.
    QVERIFY(customers.size() >= 3);
    // Receivers go in the order of their first voucher: the second of them stops the run.
    QStringList inOrder = customers.keys();
    // keys() is in key order, which need not be the sending order. Each list is sorted by number,
    // so its first entry is the customer's first voucher.
    std::sort(inOrder.begin(), inOrder.end(), [&](const QString& a, const QString& b) {
        return customers[a].first() < customers[b].first();
    });
    const QString stopper = inOrder[1];
    // The database refuses every row of the second receiver, as a locked or full database would.
    inst.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ADMTA WHEN NEW.TA002 = '%1' "
                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                  .arg(stopper));
    const CorvaneRun r = inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type,
                                   QStringLiteral("--way"), QStringLiteral("email")});
    QCOMPARE(r.exitCode, 1);
    const int total = int(customers.size());
    // The receiver that stopped the run counts as not tried, not as failed. With 5 receivers the
    // summary reads 1 sent, 0 failed, 4 not tried.
    QVERIFY2(r.err.contains(QStringLiteral("corvane send: sent to 1 of %1 receivers, 0 failed, %2 not tried")
                                .arg(total)
                                .arg(total - 1)),
             qPrintable(r.err));
    QVERIFY2(!r.out.contains(QStringLiteral("receivers, 0 failed")), qPrintable(r.out));
    // One mail only: the second receiver got none either, so a receiver whose row cannot be
    // written is not mailed.
    QCOMPARE(smtp.received().size(), 1);
    QCOMPARE(sendLog(inst), QStringList{inOrder[0] + QStringLiteral(" Y")});
}

// Only the last final row of this company, this program and this way of sending decides; rows of
// the same second go by the order they were written.
void tst_CorvaneSend::resendTakesTheLastRowOfThisCompanyAndWay() {
    SmtpTestServer smtp;
    QVERIFY(smtp.isRunning());
    VoucherInstallation inst(0, 80);
    QVERIFY(inst.installed());
    useMailServer(inst, smtp.port());
    const QStringList keys = unsentByCustomer(inst).keys();
    QVERIFY(keys.size() >= 5);
    // Every address is made from the customer's key, so the receivers of the mails can be compared
    // with the keys directly. The key fills both %1.
    for (const QString& key : keys)
        inst.exec(QStringLiteral("UPDATE COPMA SET MA009 = '%1@example.tw' WHERE MA001 = '%1'").arg(key));
    const auto row = [&](const QString& company, const QString& receiver, const QString& state,
                         const QString& text, const QString& date, const QString& time) {
        // The date goes in twice, as CREATE_DATE and as TA006, and the time into TA005. The text
        // in TA004 names fax or e-mail and is the only value here that tells the two ways apart.
        inst.exec(QStringLiteral("INSERT INTO ADMTA (COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,"
                                 "TA003,TA004,TA005,TA006) VALUES ('%1','DS','','%5','1','ZEZE02','%2','%3',"
                                 "'%4','%6','%5')")
                      .arg(company, receiver, state, text, date, time));
    };
    // A failed mail, then a fax that went through: the mail is sent again.
    row(QStringLiteral("SDTest"), keys[0], QStringLiteral("N"), QStringLiteral("Send e-Mail error!"),
        QStringLiteral("20260101"), QStringLiteral("10:00:00"));
    row(QStringLiteral("SDTest"), keys[0], QStringLiteral("Y"), QStringLiteral("Send Fax Complete !"),
        QStringLiteral("20260102"), QStringLiteral("10:00:00"));
    // A mail that went through, then a failed fax: no mail again.
    row(QStringLiteral("SDTest"), keys[1], QStringLiteral("Y"), QStringLiteral("Send e-Mail Complete !"),
        QStringLiteral("20260101"), QStringLiteral("10:00:00"));
    row(QStringLiteral("SDTest"), keys[1], QStringLiteral("N"), QStringLiteral("Send Fax error!"),
        QStringLiteral("20260102"), QStringLiteral("10:00:00"));
    // Another company's failure says nothing about this company's mail.
    row(QStringLiteral("SDTest"), keys[2], QStringLiteral("Y"), QStringLiteral("Send e-Mail Complete !"),
        QStringLiteral("20260101"), QStringLiteral("10:00:00"));
    row(QStringLiteral("OTHER"), keys[2], QStringLiteral("N"), QStringLiteral("Send e-Mail error!"),
        QStringLiteral("20260103"), QStringLiteral("10:00:00"));
    // The same second: the row written last decides, sent then failed.
    row(QStringLiteral("SDTest"), keys[3], QStringLiteral("Y"), QStringLiteral("Send e-Mail Complete !"),
        QStringLiteral("20260101"), QStringLiteral("10:00:00"));
    // A mail that failed for lack of an address has its own text, and it counts as a failed mail
    // just like "Send e-Mail error!".
    row(QStringLiteral("SDTest"), keys[3], QStringLiteral("N"), QStringLiteral("Not assign e-Mail address!"),
        QStringLiteral("20260101"), QStringLiteral("10:00:00"));
    // A later date wins over a later time of an earlier date.
    row(QStringLiteral("SDTest"), keys[4], QStringLiteral("N"), QStringLiteral("Send e-Mail error!"),
        QStringLiteral("20251231"), QStringLiteral("23:59:59"));
    // By time alone 23:59:59 would beat 00:00:01 and the old failure would decide. By date first,
    // 20260101 is later than 20251231 and the mail counts as sent.
    row(QStringLiteral("SDTest"), keys[4], QStringLiteral("Y"), QStringLiteral("Send e-Mail Complete !"),
        QStringLiteral("20260101"), QStringLiteral("00:00:01"));

    const CorvaneRun r =
        inst.run({QStringLiteral("send"), QStringLiteral("--type"), Type, QStringLiteral("--way"),
                  QStringLiteral("email"), QStringLiteral("--resend-failed")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QStringList to;
    for (const QJsonObject& mail : smtp.received())
        to << mail[QStringLiteral("rcpt_tos")].toArray().first().toString();
    // The order in which the mails went out is not tested here, so the addresses are sorted to
    // match the key order of the expected list.
    to.sort();
    // Customers 1, 2 and 4 are missing because their last mail went through, and those after the
    // fifth because they have no log row at all.
    QCOMPARE(to,
             (QStringList{keys[0] + QStringLiteral("@example.tw"), keys[3] + QStringLiteral("@example.tw")}));
}

// Starts a core application without a display, which is enough here because QImage can decode the
// pages without a GUI application. The test class is defined in a source file, so its moc output
// has to be included after it.
QTEST_GUILESS_MAIN(tst_CorvaneSend)
#include "tst_corvane_send.moc"
