// The mold-order vouchers printed, previewed, exported and queried by the host program on demo
// installations of both SQL dialects, checked in the files it wrote and in the database.
#include "VoucherInstallation.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cerrno>
#include <cstring>

namespace {

const QString Type = QStringLiteral("A1");

// Rounds up, as an odd last page still takes a sheet: 4 pages give 2 sheets, 5 give (5 + 1) / 2 =
// 3, and 0 give 0.
int sheetsOf(int voucherPages) {
    return (voucherPages + 1) / 2; // two half-page vouchers to a sheet
}

// The progress lines of a run on standard error (not a terminal): one per step as it ends.
QStringList steps(const QString& err) {
    // A line such as "query [##..] 1/2" yields "query". Lines of another shape, such as "message:
    // ...", do not match and are skipped, so errors mixed into the stream do not disturb the list.
    static const QRegularExpression step(QStringLiteral("^(\\w+) \\[[#.]+\\] +\\d+/\\d+$"));
    QStringList names;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (const QRegularExpressionMatch m = step.match(line); m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

// The texts for the two dialects are compared character by character with the program's output, so
// double spaces and the space ending each constant count. Dialect 0 takes all of MTMTB and joins
// strings with +; Select1 names the MTMTB columns and joins strings with ||. The $$ before a table
// name in the FROM texts is expected in the output as it stands.
const QString Select0 = QStringLiteral(
    "SELECT MTMTA.*,MTMTB.*,TB009+'-'+TB010+'-'+TB011 AS TB009C,TA031+TA032 AS TA031C,TA020+TA033 AS "
    "TA020C,MB002 AS MTMMB002,MB003 AS MTMMB003,MB004 AS MTMMB004,MB005 AS MTMMB005,MB006 AS MTMMB006,MA002 "
    "AS "
    "COPMA002,MA008 AS COPMA008,MA009 AS COPMA009,MQ002 AS CMSMQ002,MTMTA.CREATOR AS M_CREATOR, ADMMF.MF002 "
    "AS "
    "ADMMF002,TA029+'-'+TA030 AS TA029C ,MB022,A.MF002 AS AMF002 ");
// ADMMF is joined twice, once for TA028 and once, as A, for the order's CREATOR; hence the two
// MF002 columns in Select0. Dialect 1 has neither the joins nor the columns.
const QString From0 = QStringLiteral(
    "FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON TA001=TB001 AND TA002=TB002 LEFT JOIN $$CMSMQ CMSMQ ON "
    "TA001=MQ001 LEFT JOIN $$COPMA COPMA ON TA007=MA001 LEFT JOIN $$MTMMB MTMMB ON TA006=MB001 LEFT JOIN "
    "$$ADMMF "
    "ADMMF ON TA028=MF001 LEFT JOIN $$ADMMF A ON MTMTA.CREATOR=A.MF001 ");
const QString Select1 = QStringLiteral(
    "SELECT MTMTA.*,TB003,TB004,TB007,TB005,TB006,TB013,TB014,TB009||'-'||TB010||'-'||TB011 AS "
    "TB009C,TB008,TB012,TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,MB002 AS MTMMB002,MB003 AS "
    "MTMMB003,MB004 "
    "AS MTMMB004,MB005 AS MTMMB005,MB006 AS MTMMB006,MA002 AS COPMA002,MA008 AS COPMA008,MA009 AS "
    "COPMA009,MQ002 AS CMSMQ002 ");
// A plain list of tables: in this dialect the joins stand in Where1.
const QString From1 =
    QStringLiteral("FROM $$MTMTA MTMTA, $$MTMTB MTMTB, $$CMSMQ CMSMQ, $$COPMA COPMA, $$MTMMB MTMMB ");
// The parenthesis opened here is closed by the end of each conditions text below. The 1=1 lets the
// conditions all begin with "and", the first one included: "WHERE (1=1 " followed by " and
// (TA001='A1')) ".
const QString Where0 = QStringLiteral("WHERE (1=1 ");
// The (+) marks make these outer joins, matching the LEFT JOINs of dialect 0: an order with no
// match in a joined table still gives a row.
const QString Where1 = QStringLiteral(
    "WHERE (TA001=TB001(+) AND TA002=TB002(+) AND TA001=MQ001(+) AND TA007=MA001(+) AND TA006=MB001(+) ");

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name. The tests that touch
// vouchers make their own VoucherInstallation for each row, so print counts raised by one run do
// not carry over into another.
class tst_CorvaneVouchers : public QObject {
    Q_OBJECT
private slots:
    void printsIntoAPdfAndCountsEachVoucherOnce_data();
    void printsIntoAPdfAndCountsEachVoucherOnce();
    void previewSavesItsPagesAndCountsNothing_data();
    void previewSavesItsPagesAndCountsNothing();
    void aPreviewOfNothingFails_data();
    void aPreviewOfNothingFails();
    void exportWritesEveryPageAsAPicture_data();
    void exportWritesEveryPageAsAPicture();
    void queryWritesTheComposedText_data();
    void queryWritesTheComposedText();
    void badUsageIsRefused_data();
    void badUsageIsRefused();
    void failuresSayWhy();
    void everyCommandAnswersHelp_data();
    void everyCommandAnswersHelp();
};

// An answerLimit of 0 leaves the server's settings as installed; a larger one is written to them
// as MaxAnswerSize.
void tst_CorvaneVouchers::printsIntoAPdfAndCountsEachVoucherOnce_data() {
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("answerLimit");
    QTest::newRow("dialect 0") << 0 << 0;
    QTest::newRow("dialect 1") << 1 << 0;
    // A server that sends a few rows at a time: the rows come in many packets, all of them.
    QTest::newRow("answers of 20000 bytes") << 0 << 20000;
}

// Prints three times on one installation and carries the expected counts along: the first run
// raises those of the unprinted vouchers, the second finds nothing and raises none, and the third
// raises a single voucher again.
void tst_CorvaneVouchers::printsIntoAPdfAndCountsEachVoucherOnce() {
    QFETCH(int, dialect);
    QFETCH(int, answerLimit);
    VoucherInstallation inst(dialect);
    QVERIFY(inst.installed());
    if (answerLimit > 0) {
        QFile ini(inst.root() + QStringLiteral("/CorvaneS.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QByteArray settings = ini.readAll();
        ini.close();
        // replace() does nothing when the text is not found, so without this check the row could
        // pass with the limit never set.
        QVERIFY(settings.contains("[Application Server]\n"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The new key goes directly under the section's heading, which keeps it in that section
        // whatever follows in the file.
        ini.write(settings.replace("[Application Server]\n", "[Application Server]\nMaxAnswerSize=" +
                                                                 QByteArray::number(answerLimit) + "\n"));
        ini.close();
    }
    // Must be read before the run, because printing takes these vouchers out of the unprinted
    // ones. At least three are needed for the totals and the counts to tell something.
    const QStringList printed = inst.unprintedConfirmed(Type);
    QVERIFY(printed.size() >= 3);
    const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);
    const QString pdf = inst.path(QStringLiteral("out/a1.pdf"));
    QDir().mkpath(inst.path(QStringLiteral("out")));

    const CorvaneRun r =
        inst.run({QStringLiteral("print"), QStringLiteral("--type"), Type, QStringLiteral("--out"), pdf});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The expected pages are worked out from the installation's data and not from the program's
    // message, so the message is checked against an independent figure.
    const int pages = inst.voucherPages(Type, printed);
    QCOMPARE(r.out.trimmed(), QStringLiteral("printed %1 vouchers, %2 pages, %3 sheets into %4")
                                  .arg(printed.size())
                                  .arg(pages)
                                  .arg(sheetsOf(pages))
                                  .arg(pdf));
    // A page of the PDF is a sheet holding up to two voucher pages, so 5 voucher pages make a PDF
    // of 3 pages.
    QCOMPARE(pdfPageCount(pdf), sheetsOf(inst.voucherPages(Type, printed)));
    // Compares the whole list, so a step that is missing, repeated or out of order fails.
    QCOMPARE(steps(r.err), (QStringList{"query", "generate", "print"}));
    // The whole maps are compared, which also catches a count that rose for a voucher that was not
    // printed.
    QMap<QString, int> expected = before;
    for (const QString& n : printed)
        ++expected[n];
    QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), expected);

    // Printed once, they are no longer on the form's default conditions.
    const QString again = inst.path(QStringLiteral("out/again.pdf"));
    const CorvaneRun second =
        inst.run({QStringLiteral("print"), QStringLiteral("--type"), Type, QStringLiteral("--out"), again});
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains(
                 QStringLiteral("corvane print: no orders match the conditions; printed vouchers are "
                                "left out unless --printed all")),
             qPrintable(second.err));
    // A run that matches nothing must leave no empty PDF behind, and the counts below must not
    // move.
    QVERIFY(!QFile::exists(again));
    QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), expected);

    // One voucher by its key, printed or not.
    const QString one = inst.path(QStringLiteral("out/one.pdf"));
    const CorvaneRun voucher =
        inst.run({QStringLiteral("print"), QStringLiteral("--voucher"),
                  Type + QLatin1Char('-') + printed.first(), QStringLiteral("--out"), one});
    QVERIFY2(voucher.exitCode == 0, qPrintable(voucher.err));
    QCOMPARE(pdfPageCount(one), sheetsOf(inst.voucherPages(Type, printed.first())));
    // This voucher was also in the first run, so it now stands two above its starting count while
    // the others printed stand one above.
    ++expected[printed.first()];
    QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), expected);
}

void tst_CorvaneVouchers::previewSavesItsPagesAndCountsNothing_data() {
    QTest::addColumn<int>("dialect");
    QTest::newRow("dialect 0") << 0;
    QTest::newRow("dialect 1") << 1;
}

// Previews vouchers of any print status and compares the saved pictures with the sheets expected
// from the database, then checks that the print counts are as before.
void tst_CorvaneVouchers::previewSavesItsPagesAndCountsNothing() {
    QFETCH(int, dialect);
    VoucherInstallation inst(dialect);
    QVERIFY(inst.installed());
    // --printed all lifts the condition on the print count, but the confirmation stays at its
    // default. The expected set is therefore the confirmed orders, printed or not.
    const QStringList confirmed =
        inst.column(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 AND TA027 = 'Y'"), {Type});
    const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);
    const QString prefix = inst.path(QStringLiteral("pages/p"));

    const CorvaneRun r =
        inst.run({QStringLiteral("preview"), QStringLiteral("--type"), Type, QStringLiteral("--printed"),
                  QStringLiteral("all"), QStringLiteral("--pages"), prefix});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const int sheets = sheetsOf(inst.voucherPages(Type, confirmed));
    // Sorting by name gives page order because the numbers are padded to four digits: page 7 is
    // p0007.png and comes before p0010.png.
    const QStringList files = QDir(inst.path(QStringLiteral("pages"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), sheets);
    for (int page = 1; page <= sheets; ++page) {
        const QString name = QStringLiteral("p%1.png").arg(page, 4, 10, QLatin1Char('0'));
        // value() gives an empty string past the end of the list, so a missing file shows as a
        // failed comparison and not as a crash.
        QCOMPARE(files.value(page - 1), name);
        const QImage picture(inst.path(QStringLiteral("pages/") + name));
        // A Letter sheet at the preview's 100 %: 96 dots per inch.
        QCOMPARE(picture.size(), QSize(816, 1056));
    }
    QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), before);
}

void tst_CorvaneVouchers::aPreviewOfNothingFails_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("last");
    // A stored style that binds a field the query does not give: the report cannot be generated.
    QTest::newRow("the report cannot be generated")
        << "Bad"
        << "message: The report could not be generated: ClientDataSet1: Field 'NOPE' not found"
        << "corvane preview: the vouchers were not previewed";
    // The null message marks the row that is checked differently: it has to show just that "bad"
    // finds the style stored as "Bad".
    QTest::newRow("the other case of a stored style") << "bad" << QString() << QString();
    // The message lists the styles that can be used. "Bad" is among them because the test writes
    // that style's file for this row too.
    QTest::newRow("a style that is not stored") << "Big"
                                                << "message: 列印格式 [Big] 不存在, 可使用的格式: (預設), Bad"
                                                << "corvane preview: the vouchers were not previewed";
}

void tst_CorvaneVouchers::aPreviewOfNothingFails() {
    QFETCH(QString, style);
    QFETCH(QString, message);
    QFETCH(QString, last);
    VoucherInstallation inst(0, 5);
    QVERIFY(inst.installed());
    QFile bad(inst.root() + QStringLiteral("/C_DATA/TfrmZeze02Fmt_Bad.dat"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The part of the file name after the underscore is the style's name. The style binds txtTA004
    // to a field that the query does not return, so the style itself is found and the failure
    // comes later, when the report is generated.
    bad.write("[Layout Style]\nFormat=1\n[txtTA004]\nDataField=\"NOPE\"\n");
    bad.close();
    const QString prefix = inst.path(QStringLiteral("pages/p"));
    const CorvaneRun r = inst.run({QStringLiteral("preview"), QStringLiteral("--type"), Type,
                                   QStringLiteral("--printed"), QStringLiteral("all"),
                                   QStringLiteral("--style"), style, QStringLiteral("--pages"), prefix});
    if (message.isEmpty()) {
        // The style is found whatever the case typed, and its report fails as above.
        QCOMPARE(r.exitCode, 1);
        // The missing field proves that the stored style was found, since a style that is not
        // found gives a message about its name.
        QVERIFY2(r.err.contains(QStringLiteral("Field 'NOPE' not found")), qPrintable(r.err));
        return;
    }
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // One line says what was not done; nothing claims pages were saved.
    QCOMPARE(r.err.trimmed().split(QLatin1Char('\n')).last(), last);
    QVERIFY2(!r.out.contains(QStringLiteral("saved")), qPrintable(r.out));
    // entryList() is also empty for a directory that does not exist, so it makes no difference
    // whether the command created it before failing.
    QVERIFY(QDir(inst.path(QStringLiteral("pages"))).entryList(QDir::Files).isEmpty());
}

void tst_CorvaneVouchers::exportWritesEveryPageAsAPicture_data() {
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("orders"); // of the installation; past 100 the vouchers of every state
    QTest::newRow("bitmaps at 96 dpi, dialect 0") << 0 << "" << 96 << ".bmp" << 40;
    QTest::newRow("PNG at 96 dpi, dialect 1") << 1 << "png" << 96 << ".png" << 40;
    QTest::newRow("JPEG at 200 dpi, dialect 0") << 0 << "jpeg" << 200 << ".jpg" << 40;
    // More rows than a packet of a run that only goes forward holds.
    QTest::newRow("PNG at 96 dpi, rows in packets, dialect 0") << 0 << "png" << 96 << ".png" << 300;
}

// Works out the expected voucher numbers in the same way as the command's options choose them,
// then compares the pictures by number, name and size. A second run exports a single voucher.
void tst_CorvaneVouchers::exportWritesEveryPageAsAPicture() {
    QFETCH(int, dialect);
    QFETCH(QString, kind);
    QFETCH(int, dpi);
    QFETCH(QString, extension);
    QFETCH(int, orders);
    VoucherInstallation inst(dialect, orders);
    QVERIFY(inst.installed());
    const bool every = orders > 100;
    // This choice and the options added below go together: with more than 100 orders both take all
    // confirmation and print states, otherwise both keep to unprinted, confirmed orders. Changing
    // one alone makes the page counts differ.
    const QStringList chosen =
        every ? inst.column(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 ORDER BY TA002"), {Type})
              : inst.unprintedConfirmed(Type);
    if (every) {
        // Counts the rows the report reads: one for each detail line, and one for an order that
        // has none, because of the LEFT JOIN. The check on the total makes sure that the large row
        // really has enough data to be a test of packets.
        const int rows =
            inst.column(QStringLiteral("SELECT count(*) FROM MTMTA LEFT JOIN MTMTB ON TB001 = TA001 AND "
                                       "TB002 = TA002 WHERE TA001 = ?1"),
                        {Type})
                .value(0)
                .toInt();
        QVERIFY2(rows > 500, qPrintable(QString::number(rows)));
    }
    const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);
    QStringList args{QStringLiteral("export"), QStringLiteral("--type"), Type, QStringLiteral("--prefix"),
                     inst.path(QStringLiteral("pictures/A1_"))};
    if (every)
        args << QStringLiteral("--confirmed") << QStringLiteral("all") << QStringLiteral("--printed")
             << QStringLiteral("all");
    if (!kind.isEmpty())
        args << QStringLiteral("--kind") << kind;
    // At 96 the option is left out, so those rows also check that 96 is the default.
    if (dpi != 96)
        args << QStringLiteral("--dpi") << QString::number(dpi);
    const CorvaneRun r = inst.run(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    const int pages = inst.voucherPages(Type, chosen);
    // The numbers are as wide as the last page's: with 40 pages the first picture is A1_01, with
    // 300 it is A1_001. The preview's file names have a fixed width of four instead.
    const int digits = int(QString::number(pages).size());
    const QStringList files = QDir(inst.path(QStringLiteral("pictures"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QString name = QStringLiteral("A1_") +
                             QString::number(page).rightJustified(digits, QLatin1Char('0')) + extension;
        QCOMPARE(files.value(page - 1), name);
        const QImage picture(inst.path(QStringLiteral("pictures/") + name));
        // A half page of Letter width: the upper or the lower half of a sheet.
        QCOMPARE(picture.width(), qRound(8.5 * dpi));
        // The upper and lower parts of a sheet differ in height: 490 and 528 dots at 96 dpi. At
        // 200 dpi that is 490 * 200 / 96 = 1020.8, rounded to 1021, and 528 * 200 / 96 = 1100. One
        // dot either way is allowed for rounding.
        const bool upper = qAbs(picture.height() - qRound(490.0 * dpi / 96)) <= 1;
        const bool lower = qAbs(picture.height() - qRound(528.0 * dpi / 96)) <= 1;
        QVERIFY2(upper || lower, qPrintable(QStringLiteral("%1: %2 high").arg(name).arg(picture.height())));
    }
    // Pictures are no print.
    QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), before);

    // One voucher by its key: its own pages only.
    const CorvaneRun one = inst.run({QStringLiteral("export"), QStringLiteral("--voucher"),
                                     Type + QLatin1Char('-') + chosen.last(), QStringLiteral("--prefix"),
                                     inst.path(QStringLiteral("one/"))});
    QVERIFY2(one.exitCode == 0, qPrintable(one.err));
    QCOMPARE(QDir(inst.path(QStringLiteral("one"))).entryList(QDir::Files).size(),
             inst.voucherPages(Type, chosen.last()));
}

// The conditions column holds the end of the text alone; the test puts the dialect's SELECT, FROM
// and WHERE before it. Each value closes the parenthesis opened in the WHERE text and ends in a
// space.
void tst_CorvaneVouchers::queryWritesTheComposedText_data() {
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("conditions");
    // With nothing but a type, the command adds the form's two defaults: confirmed (TA027='Y') and
    // never printed (TA025=0).
    QTest::newRow("the form's defaults")
        << 0 << QStringList{"--type", "A1"} << " and (TA001='A1') and (TA027='Y') and (TA025=0)) ";
    // "all" leaves a condition out altogether, so the type is the one condition that remains.
    QTest::newRow("every confirmation and print status")
        << 1 << QStringList{"--type", "A1", "--confirmed", "all", "--printed", "all"}
        << " and (TA001='A1')) ";
    // A:B becomes a Between with both ends included, for numbers and dates alike, and "yes" for
    // the print status turns TA025=0 into TA025<>0.
    QTest::newRow("a range of numbers and of order dates, printed")
        << 1 << QStringList{"--type",        "A2",
                            "--numbers",     "20040105001:20040131001",
                            "--order-dates", "20040101:20040131",
                            "--printed",     "yes"}
        << " and (TA001='A2') and  (TA002 Between '20040105001' and '20040131001')  and  (TA003 Between "
           "'20040101' and '20040131')  and (TA027='Y') and (TA025<>0)) ";
    // A comma makes a list and so an IN. The quote inside 2004'0106 is doubled to '2004''0106',
    // which keeps it within the SQL string. A date range with an empty start becomes <= and also
    // lets in orders without a document date.
    QTest::newRow("a list of numbers with a quote, documents up to a date, not confirmed")
        << 0 << QStringList{"--type",      "A1",        "--numbers",   "20040105001,2004'0106",
                            "--doc-dates", ":20040331", "--confirmed", "no"}
        << " and (TA001='A1') and (TA002 IN ('20040105001', '2004''0106')) and  (TA004<= '20040331' OR TA004 "
           "IS NULL ) and (TA027='N') and (TA025=0)) ";
    // 20040301:20040201 is accepted and put in order; left as typed, the Between would match
    // nothing.
    QTest::newRow("dates the other way round are swapped")
        << 0 << QStringList{"--type", "A3", "--order-dates", "20040301:20040201", "--confirmed", "void"}
        << " and (TA001='A3') and  (TA003 Between '20040201' and '20040301')  and (TA027='V') and "
           "(TA025=0)) ";
    // The key is split at the dash into type and number. No condition on confirmation or print
    // status is added, which is why the print test can print by its key a voucher that was already
    // printed.
    QTest::newRow("one voucher") << 1 << QStringList{"--voucher", "A1-20040105001"}
                                 << " and (TA001='A1') and (TA002='20040105001')) ";
}

void tst_CorvaneVouchers::queryWritesTheComposedText() {
    QFETCH(int, dialect);
    QFETCH(QStringList, args);
    QFETCH(QString, conditions);
    VoucherInstallation inst(dialect, 5);
    QVERIFY(inst.installed());
    const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);
    const CorvaneRun r = inst.run(QStringList{QStringLiteral("query")} + args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString expected =
        (dialect == 0 ? Select0 + From0 + Where0 : Select1 + From1 + Where1) + conditions;
    // The output is the SQL and one line break, nothing else, so it can be passed on to another
    // program as it is.
    QCOMPARE(r.out, expected + QLatin1Char('\n'));
    QVERIFY2(!r.err.contains(QStringLiteral("generate")), qPrintable(r.err)); // nothing was run
    QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), before);
}

// The says column is the text expected right after "corvane COMMAND: ". The test takes the command
// from the first argument, so that must come first in each row.
void tst_CorvaneVouchers::badUsageIsRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("no order type") << QStringList{"print"} << "--type needs an order type";
    QTest::newRow("order type too long")
        << QStringList{"query", "--type", "A1234"} << "--type needs an order type";
    QTest::newRow("unknown option") << QStringList{"print", "--type", "A1", "--colour"}
                                    << "unknown option --colour";
    QTest::newRow("stray argument") << QStringList{"preview", "A1"} << "unexpected argument \"A1\"";
    QTest::newRow("option twice") << QStringList{"query", "--type", "A1", "--type", "A2"}
                                  << "--type is given twice";
    QTest::newRow("value missing") << QStringList{"print", "--type"} << "--type needs a value";
    QTest::newRow("numbers with two colons")
        << QStringList{"query", "--type", "A1", "--numbers", "1:2:3"} << "--numbers needs A:B";
    // The two commas enclose an empty number, which is refused and not skipped.
    QTest::newRow("an empty number in a list") << QStringList{"query", "--type", "A1", "--numbers", "1,,2"}
                                               << "--numbers: each order number has 1 to 11 characters";
    // Eight digits, but the month is 13: the date must exist, not just have the right length.
    QTest::newRow("not a date") << QStringList{"query", "--type", "A1", "--order-dates", "20041301:"}
                                << "--order-dates needs YYYYMMDD:YYYYMMDD";
    // One side of a range may be left empty, as ":20040331" is in the query test, but not both.
    QTest::newRow("an empty range") << QStringList{"query", "--type", "A1", "--doc-dates", ":"}
                                    << "--doc-dates needs YYYYMMDD:YYYYMMDD";
    QTest::newRow("confirmation word") << QStringList{"query", "--type", "A1", "--confirmed", "maybe"}
                                       << "--confirmed needs yes, no, void or all";
    QTest::newRow("print status word")
        << QStringList{"query", "--type", "A1", "--printed", "void"} << "--printed needs yes, no or all";
    QTest::newRow("date kind") << QStringList{"query", "--type", "A1", "--date-kind", "6"}
                               << "--date-kind needs 1 to 5";
    QTest::newRow("style name with _")
        << QStringList{"query", "--type", "A1", "--style", "a_b"} << "--style needs";
    QTest::newRow("voucher without number")
        << QStringList{"print", "--voucher", "A1-"} << "--voucher needs TYPE-NUMBER";
    QTest::newRow("voucher and numbers") << QStringList{"print", "--voucher", "A1-1", "--numbers", "1:2"}
                                         << "--voucher names one voucher and takes no --numbers";
    // The type is given twice over, once directly and once within the key. The command refuses the
    // conflict and does not let one win.
    QTest::newRow("voucher of another type") << QStringList{"print", "--type", "A2", "--voucher", "A1-1"}
                                             << "--type A2 and --voucher A1-1 name different order types";
    QTest::newRow("print into no PDF")
        << QStringList{"print", "--type", "A1", "--out", "x.txt"} << "--out needs a file name ending in .pdf";
    QTest::newRow("export without prefix")
        << QStringList{"export", "--type", "A1"} << "--prefix PREFIX is required";
    QTest::newRow("export kind") << QStringList{"export", "--type", "A1", "--prefix", "p", "--kind", "gif"}
                                 << "--kind needs bmp, jpeg, png, tiff or pdf";
    // 0 lies just below the permitted range of 1 to 1200.
    QTest::newRow("export resolution")
        << QStringList{"export", "--type", "A1", "--prefix", "p", "--dpi", "0"} << "--dpi needs 1 to 1200";
}

// Exit code 2 stands for a command line that is wrong, as against 1 for a run that failed.
// Standard output must stay empty, so the complaint cannot be mistaken for a result.
void tst_CorvaneVouchers::badUsageIsRefused() {
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    // Bad usage is told before any installation is needed.
    const CorvaneRun r = corvane(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("corvane %1: ").arg(args.first()) + says), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("(corvane %1 --help)").arg(args.first())), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

// Most of the failures are provoked on one installation, one after another, so the order counts:
// the server's limit is set for one case and has to be taken away again before the printer case.
void tst_CorvaneVouchers::failuresSayWhy() {
    // The command line itself is correct, so this ends with 1 and not with the 2 of bad usage.
    const CorvaneRun none = corvane({QStringLiteral("print"), QStringLiteral("--type"), Type});
    QCOMPARE(none.exitCode, 1);
    QVERIFY2(none.err.contains(QStringLiteral("corvane print: no installation")), qPrintable(none.err));

    VoucherInstallation inst(0, 5);
    QVERIFY(inst.installed());
    // B1 is a voucher type of purchasing, not one of the mold orders.
    const CorvaneRun foreign =
        inst.run({QStringLiteral("print"), QStringLiteral("--type"), QStringLiteral("B1")});
    QCOMPARE(foreign.exitCode, 1);
    // Two texts are expected: the form's own message, passed on after "message:", and the
    // command's line, which adds the types that would be accepted.
    QVERIFY2(foreign.err.contains(QStringLiteral("message: 單據性質不存在或不屬於本程式可用的單據!")),
             qPrintable(foreign.err));
    QVERIFY2(foreign.err.contains(
                 QStringLiteral("corvane print: the option form refused the conditions (the "
                                "mold-order types are A1 新模訂單, A2 修模訂單, A3 外銷模具訂單)")),
             qPrintable(foreign.err));

    // An open range that starts at the highest number 11 digits can hold, so the conditions are
    // valid but no order meets them.
    const CorvaneRun empty = inst.run({QStringLiteral("export"), QStringLiteral("--type"), Type,
                                       QStringLiteral("--numbers"), QStringLiteral("99999999999:"),
                                       QStringLiteral("--prefix"), inst.path(QStringLiteral("x/p"))});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY2(empty.err.contains(QStringLiteral("message: 查無符合條件的資料!")), qPrintable(empty.err));
    QVERIFY2(empty.err.contains(QStringLiteral("corvane export: no orders match the conditions")),
             qPrintable(empty.err));
    QVERIFY(QDir(inst.path(QStringLiteral("x"))).isEmpty());

    // A server whose answers cannot hold one row: the coded message names the server, and the
    // query's alert log keeps the server's reason.
    QFile ini(inst.root() + QStringLiteral("/CorvaneS.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QByteArray settings = ini.readAll();
    ini.close();
    QVERIFY(settings.contains("[Application Server]\n"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // replace() changes settings itself, so from here on the variable holds the text with the
    // limit in it. The restoring step below depends on that.
    ini.write(settings.replace("[Application Server]\n", "[Application Server]\nMaxAnswerSize=2000\n"));
    ini.close();
    const CorvaneRun refused =
        inst.run({QStringLiteral("print"), QStringLiteral("--type"), Type, QStringLiteral("--printed"),
                  QStringLiteral("all"), QStringLiteral("--out"), inst.path(QStringLiteral("refused.pdf"))});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("message: 執行查詢失敗!")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(inst.path(QStringLiteral("refused.pdf"))));
    const QStringList logs = QDir(inst.root() + QStringLiteral("/Log"))
                                 .entryList({QStringLiteral("Alert_Query_*.log")}, QDir::Files);
    // Exactly one log is expected, so the earlier refusals on this installation must not have
    // written a query alert of their own.
    QCOMPARE(logs.size(), 1);
    QFile log(inst.root() + QStringLiteral("/Log/") + logs.first());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(
        logged.contains(QStringLiteral("The query could not be run: One row of the answer is larger than")),
        qPrintable(logged));
    // Takes out the added line, which gives back the text first read. With the limit still there,
    // the next print would fail at its query and never get as far as looking for a printer.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(settings.replace("MaxAnswerSize=2000\n", ""));
    ini.close();

    // No print system that answers, so no printer: the print fails and says which does not answer.
    QProcessEnvironment nowhere;
    // CUPS_SERVER is the variable CUPS clients read to find their server. Port 1 on loopback is
    // expected to have no listener, so the connection is refused at once and the result does not
    // depend on the printers of the machine running the test.
    nowhere.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("127.0.0.1:1"));
    // There is no --out here, so the vouchers go to a printer and not into a PDF.
    const CorvaneRun printer = inst.run({QStringLiteral("print"), QStringLiteral("--type"), Type,
                                         QStringLiteral("--printed"), QStringLiteral("all")},
                                        nowhere);
    QCOMPARE(printer.exitCode, 1);
    // The reason is taken from strerror() and not spelled out, so the test follows the system's
    // own wording of a refused connection.
    QVERIFY2(
        printer.err.contains(QStringLiteral("message: no printer: CUPS at 127.0.0.1:1 does not answer: ") +
                             QString::fromLocal8Bit(std::strerror(ECONNREFUSED))),
        qPrintable(printer.err));
    QVERIFY2(printer.err.contains(QStringLiteral("corvane print: the vouchers were not printed")),
             qPrintable(printer.err));
}

void tst_CorvaneVouchers::everyCommandAnswersHelp_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("option");
    // Two rows for each command, one for --help and one for -h. send is included although no other
    // test here runs it.
    for (const char* c : {"print", "preview", "export", "query", "send"}) {
        QTest::addRow("%s --help", c) << c << "--help";
        QTest::addRow("%s -h", c) << c << "-h";
    }
}

void tst_CorvaneVouchers::everyCommandAnswersHelp() {
    QFETCH(QString, command);
    QFETCH(QString, option);
    // The help option stands where the value of --type belongs. Asking for help must win over
    // reading it as an order type or complaining of a missing value, so the exit code is 0 and the
    // usage goes to standard output.
    const CorvaneRun r = corvane({command, QStringLiteral("--type"), option});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("usage: corvane %1 --type T [--numbers A:B").arg(command)),
             qPrintable(r.out));
}

// The guiless main creates a QCoreApplication, so the test needs no display; QImage can load the
// pictures without a GUI application.
QTEST_GUILESS_MAIN(tst_CorvaneVouchers)
#include "tst_corvane_vouchers.moc"
