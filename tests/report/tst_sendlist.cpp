// The send list a layout fills while it generates: one line per receiver, in order, with the
// first page's addresses.
#include "LayoutFixture.h"

#include "report/SendList.h"

// Tests the list first through AddSendPageLine alone and then through a layout, which adds its
// group keys and clears the list when it generates.
class tst_SendList : public QObject {
    Q_OBJECT

private slots:
    // A line is receiver=mail|fax| followed by one record per page, each written as
    // page,table;field;condition;keys; with a closing semicolon. The second call finds the line of
    // C001 and only appends its record.
    void aLineReadsAsTheFormatSays() {
        QStringList list;
        const QString condition = QStringLiteral("TA001='A1' and TA002='0001'");
        report::AddSendPageLine(
            list, QStringLiteral("C001"), QString(), QStringLiteral("(fax number)"),
            {1, QStringLiteral("$$MTMTA"), QStringLiteral("TA024"), condition, QStringLiteral("A1&0001")});
        report::AddSendPageLine(
            list, QStringLiteral("C001"), QString(), QStringLiteral("(fax number)"),
            {2, QStringLiteral("$$MTMTA"), QStringLiteral("TA024"), condition, QStringLiteral("A1&0001")});
        QCOMPARE(list, QStringList{QStringLiteral("C001=|(fax number)|1,$$MTMTA;TA024;TA001='A1' and "
                                                  "TA002='0001';A1&0001;2,$$MTMTA;TA024;TA001='A1' and "
                                                  "TA002='0001';A1&0001;")});
    }

    // Receivers stand in the order of their first page, not sorted. The first page also fixes the
    // addresses: page 3 cannot change those of C002.
    void receiversKeepTheirOrderAndFirstAddresses() {
        QStringList list;
        auto add = [&list](const char* key, const char* mail, const char* fax, int page) {
            report::AddSendPageLine(
                list, QString::fromLatin1(key), QString::fromLatin1(mail), QString::fromLatin1(fax),
                {page, QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("C"), QString()});
        };
        add("C002", "b@x.tw", "02-1", 1);
        add("C001", "", "", 2);
        add("C002", "other@x.tw", "09-9", 3);
        add("C0", "c@x.tw", "", 4); // a key that begins another key is a receiver of its own
        // C001 began without addresses on page 2. They stay empty although this page brings some;
        // only the record is added.
        add("C001", "late@x.tw", "03-3", 5);
        QCOMPARE(list, (QStringList{QStringLiteral("C002=b@x.tw|02-1|1,T;F;C;;3,T;F;C;;"),
                                    QStringLiteral("C001=||2,T;F;C;;5,T;F;C;;"),
                                    QStringLiteral("C0=c@x.tw||4,T;F;C;;")}));
    }

    void theLayoutAddsItsGroupKeysOnceAndStartsEachRunEmpty() {
        LayoutInstallation install;
        TfrmTestFmt layout(nullptr, 1);
        // The key text is used up by the next AddSendPage. Page 1 therefore ends in A1&0001; while
        // page 2 has an empty last field and ends in ;; instead.
        layout.SetGroupKeyText(QStringLiteral("A1&0001"));
        layout.AddSendPage(QStringLiteral("$$MTMTA"), QStringLiteral("TA024"), QStringLiteral("TA001='A1'"),
                           QStringLiteral("C001"), QStringLiteral("a@x.tw"), QString(), 1);
        QCOMPARE(layout.GroupKeyText(), QString());
        layout.AddSendPage(QStringLiteral("$$MTMTA"), QStringLiteral("TA024"), QStringLiteral("TA001='A1'"),
                           QStringLiteral("C001"), QString(), QStringLiteral("02-1"), 2);
        QCOMPARE(layout.SendList(),
                 QStringList{QStringLiteral("C001=a@x.tw||1,$$MTMTA;TA024;TA001='A1';A1&0001;"
                                            "2,$$MTMTA;TA024;TA001='A1';;")});
        // Generating starts with an empty list, so the two pages added by hand are gone
        // afterwards.
        QVERIFY(layout.GenerateReport());
        QVERIFY(layout.SendList().isEmpty());
        QCOMPARE(layout.PageCounter(), 1);
    }
};

QTEST_MAIN(tst_SendList)
#include "tst_sendlist.moc"
