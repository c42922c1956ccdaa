// Reading the send list back as the delivery does, the file names of a receiver's pictures, and
// the statement of a send-log row.
#include "report/SendLog.h"
#include "report/SendRecords.h"

#include <QtTest>

// Checks the text formats of the delivery without a database or a layout: lines and records are
// parsed, names and the insert statement are built, all from fixed strings.
class tst_SendRecords : public QObject {
    Q_OBJECT

private slots:
    // The form is receiver=mail|fax|records. The records are handed on untouched, to be split
    // later by ParsePageRecords.
    void sendLinesSplitIntoReceiverAddressesAndRecords_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("records");
        QTest::newRow("fax only") << "C001=|02-2345-6789|1,T;F;C;K;"
                                  << "C001"
                                  << ""
                                  << "02-2345-6789"
                                  << "1,T;F;C;K;";
        QTest::newRow("addresses trimmed") << "C002= a@x.tw | 03-1 |2,T;F;C;;"
                                           << "C002"
                                           << "a@x.tw"
                                           << "03-1"
                                           << "2,T;F;C;;";
        // The key may itself be a mail address. It ends at the first =, and the same address
        // follows as the mail field.
        QTest::newRow("typed address as the key") << "a@x.tw=a@x.tw||3,T;F;C;;"
                                                  << "a@x.tw"
                                                  << "a@x.tw"
                                                  << ""
                                                  << "3,T;F;C;;";
        QTest::newRow("a quote in the key") << "C'01=||1,T;F;C;;"
                                            << "C'01"
                                            << ""
                                            << ""
                                            << "1,T;F;C;;";
    }
    void sendLinesSplitIntoReceiverAddressesAndRecords() {
        QFETCH(QString, line);
        const report::SendLine l = report::ParseSendLine(line);
        // QTEST compares with the named column of the current data row.
        QTEST(l.receiver, "receiver");
        QTEST(l.mailAddress, "mail");
        QTEST(l.faxNumber, "fax");
        QTEST(l.records, "records");
    }

    // A record is page,table;field;condition;keys; and the next one follows directly. The commas,
    // blanks and = signs inside a condition belong to its value, so only the semicolons may
    // separate the fields.
    void pageRecordsKeepTheirFieldsInOrder() {
        // Three records in one string: page 1 complete, page 12 with empty keys, and a last one
        // that has x for its page and stops after the condition.
        const QList<report::SendPage> pages = report::ParsePageRecords(
            QStringLiteral("1,$$MTMTA;TA024;TA001='A1' and TA002='0001';A1&0001;12,$$MTMTA;TA024;TA001='A1' "
                           "and TA002='0002';;x,T;F;C"));
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].page, 1);
        QCOMPARE(pages[0].table, QStringLiteral("$$MTMTA"));
        QCOMPARE(pages[0].field, QStringLiteral("TA024"));
        QCOMPARE(pages[0].condition, QStringLiteral("TA001='A1' and TA002='0001'"));
        QCOMPARE(pages[0].groupKeys, QStringLiteral("A1&0001"));
        QCOMPARE(pages[1].page, 12);
        QCOMPARE(pages[1].groupKeys, QString());
        // A page field that is no number names no page; a record cut short keeps what it has.
        QCOMPARE(pages[2].page, 0);
        QCOMPARE(pages[2].condition, QStringLiteral("C"));
        QCOMPARE(pages[2].groupKeys, QString());
        // An empty string gives no records at all, not one empty record.
        QVERIFY(report::ParsePageRecords(QString()).isEmpty());
    }

    // The group keys come first, with & turned into _. Only without them are the quoted values
    // taken from the condition and joined by _, so TA001='A1' and TA002='0001' gives A1_0001.
    void voucherNamesComeFromTheKeysOrTheCondition_data() {
        QTest::addColumn<QString>("groupKeys");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("name");
        // The condition names other values, X and Y, to show that it is ignored when keys are
        // present.
        QTest::newRow("group keys") << "A1&0001"
                                    << "TA001='X' and TA002='Y'"
                                    << "A1_0001";
        QTest::newRow("group keys trimmed") << " A1 & 0001 "
                                            << ""
                                            << "A1_0001";
        QTest::newRow("condition") << ""
                                   << "TA001='A1' and TA002='0001'"
                                   << "A1_0001";
        QTest::newRow("condition in capitals, blanks around =") << ""
                                                                << "TA001 = 'A1' AND TA002 = '0001'"
                                                                << "A1_0001";
        // Sand contains the letters of the separator. Splitting at each "and" would tear the value
        // apart.
        QTest::newRow("an and inside a value is no separator") << ""
                                                               << "TA001='Sand' and TA002='0001'"
                                                               << "Sand_0001";
        // A doubled quote is SQL's way of writing one quote inside a value; the name gets the
        // single one back.
        QTest::newRow("a quote inside a value") << ""
                                                << "TA001='O''Neil' and TA002='7'"
                                                << "O'Neil_7";
        QTest::newRow("separators of folders become _") << "../A1&x/y\\z"
                                                        << ""
                                                        << ".._A1_x_y_z";
        // With neither source the name is empty, a case AttachmentFileName has to handle.
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
    }
    void voucherNamesComeFromTheKeysOrTheCondition() {
        QFETCH(QString, groupKeys);
        QFETCH(QString, condition);
        report::SendPage page;
        page.groupKeys = groupKeys;
        page.condition = condition;
        QTEST(report::VoucherName(page), "name");
    }

    // Joins the path prefix, the voucher and the page number with underscores and adds no file
    // extension. An empty voucher name drops out together with its underscore, giving ZEZE02_1 and
    // not ZEZE02__1.
    void attachmentNamesCountThePagesOfAVoucher() {
        QCOMPARE(report::AttachmentFileName(QStringLiteral("/tmp/ZEZE02"), QStringLiteral("A1_0001"), 2),
                 QStringLiteral("/tmp/ZEZE02_A1_0001_2"));
        QCOMPARE(report::AttachmentFileName(QStringLiteral("/tmp/ZEZE02"), QString(), 1),
                 QStringLiteral("/tmp/ZEZE02_1"));
    }

    // The fields are receiver|text|date|time, and those missing at the end stay empty. A message
    // without any | is a receiver alone.
    void logMessagesSplitIntoTheirFields_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("receiver and text")
            << "C001|Send e-Mail Complete !" << QStringList{"C001", "Send e-Mail Complete !", "", ""};
        QTest::newRow("with the hand-over's date and time")
            << "C001|Send Fax Complete !|20240102|10:11:12"
            << QStringList{"C001", "Send Fax Complete !", "20240102", "10:11:12"};
        QTest::newRow("no text") << "Email" << QStringList{"Email", "", "", ""};
    }
    void logMessagesSplitIntoTheirFields() {
        QFETCH(QString, message);
        QFETCH(QStringList, fields);
        const report::SendLogMessage m = report::ParseSendLogMessage(message);
        QCOMPARE((QStringList{m.receiver, m.text, m.date, m.time}), fields);
    }

    // The current moment is passed in, which keeps the expected values fixed. A date and time
    // already in the message win over it.
    void aMessageWithoutDateTakesTodayAndNow() {
        const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
        const report::SendLogMessage own =
            report::Dated(report::ParseSendLogMessage(QStringLiteral("C1|x|20230101|23:59:59")), now);
        QCOMPARE(own.date, QStringLiteral("20230101"));
        QCOMPARE(own.time, QStringLiteral("23:59:59"));
        const report::SendLogMessage today =
            report::Dated(report::ParseSendLogMessage(QStringLiteral("C1|x")), now);
        // Both parts are padded with zeros to a fixed width: 7 March becomes 0307 and 9:05:01
        // becomes 09:05:01.
        QCOMPARE(today.date, QStringLiteral("20240307"));
        QCOMPARE(today.time, QStringLiteral("09:05:01"));
    }

    // Each value is quoted, and a quote inside one is doubled, so G'1 is written as 'G''1'. The
    // date of the message is used twice, for CREATE_DATE and for TA006.
    void theRowIsOneInsertOfElevenQuotedValues() {
        report::SendLogMessage m;
        m.receiver = QStringLiteral("O'Brien & Co");
        m.text = QStringLiteral("Not assign e-Mail address!");
        m.date = QStringLiteral("20240307");
        m.time = QStringLiteral("09:05:01");
        const report::SendLogAuthor author{QStringLiteral("SDTest"), QStringLiteral("KT"),
                                           QStringLiteral("G'1"), QStringLiteral("ZEZE02")};
        // The last argument tells that sending failed: true writes N into TA003.
        QCOMPARE(report::SendLogInsert(author, m, true),
                 QStringLiteral(
                     "INSERT INTO $$ADMTA (COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,TA003,"
                     "TA004,TA005,TA006) VALUES ('SDTest','KT','G''1','20240307','1','ZEZE02',"
                     "'O''Brien & Co','N','Not assign e-Mail address!','09:05:01','20240307')"));
        // With false the same message gets Y. The text plays no part in this, as the unchanged
        // error text shows.
        QVERIFY(report::SendLogInsert(author, m, false).contains(QStringLiteral("'O''Brien & Co','Y','Not")));
    }
};

QTEST_MAIN(tst_SendRecords)
#include "tst_sendrecords.moc"
