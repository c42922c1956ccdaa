/*
 * Checks that SQL written in another dialect is tokenized without loss and rewritten into the
 * expected text, or refused with an error. A schema is read once from a freshly created database,
 * and the adapter tests share it to decide what each column holds. Qt Test pairs every function
 * ending in _data with the test of the same name and runs that test once per row. The tokenizer
 * tests come first and need no schema; the adapter tests compare whole output strings, so spacing
 * and keyword case count too.
 */
#include "host/appserver/SqlDialectAdapter.h"
#include "host/appserver/SqlTokenizer.h"
#include "host/data/Database.h"
#include "host/data/Schema.h"
#include "host/data/SqliteConnection.h"

#include <QTemporaryDir>
#include <QTest>

using host::SqlDialectAdapter;
using host::SqlError;
using host::SqlSchema;
using host::SqlToken;

class TestSqlAdapter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by initTestCase and only read afterwards. The connection it came from is gone by
    // then, so lookups must work without an open database.
    SqlSchema m_schema;

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so no adapter test runs
    // against an empty schema.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        host::Database db(m_dir.filePath(QStringLiteral("erp.db")), host::Database::Mode::ReadWriteCreate);
        host::Schema::create(db);
        host::SqliteConnection connection(std::move(db));
        m_schema = SqlSchema::fromDatabase(connection);
        // Lower-case names here and upper-case ones below must both be found: lookups ignore case.
        QVERIFY(m_schema.hasColumn(QStringLiteral("mtmtb"), QStringLiteral("tb009")));
        QCOMPARE(m_schema.columnType(QStringLiteral("MTMTA"), QStringLiteral("TA031")),
                 SqlSchema::ColumnType::Numeric);
        QCOMPARE(m_schema.columnType(QStringLiteral("MTMTA"), QStringLiteral("TA001")),
                 SqlSchema::ColumnType::Text);
    }

    void tokenizer_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("kinds"); // significant tokens as kind letter + text
        QTest::newRow("quote doubled inside a literal")
            << "SELECT 'It''s' FROM T" << QStringList{"W:SELECT", "S:'It''s'", "W:FROM", "W:T"};
        QTest::newRow("plus and dollars inside a literal stay one token")
            << "x='$$MTMTA (+) a+b'" << QStringList{"W:x", "O:=", "S:'$$MTMTA (+) a+b'"};
        // The $$ stays part of the word; the tokenizer does not resolve it, the adapter does.
        QTest::newRow("company table prefix")
            << "FROM $$MTMTA M" << QStringList{"W:FROM", "W:$$MTMTA", "W:M"};
        // Token text keeps its delimiters, and a doubled quote inside a quoted name does not end
        // it.
        QTest::newRow("quoted identifiers")
            << "\"a\"\"b\" [c d] `e`" << QStringList{"Q:\"a\"\"b\"", "Q:[c d]", "Q:`e`"};
        // A number may start with its point, and two-character operators must not be split: <>.5
        // gives <> and then .5.
        QTest::newRow("numbers and operators")
            << "1.5e3<>.5||a<=2" << QStringList{"N:1.5e3", "O:<>", "N:.5", "O:||", "W:a", "O:<=", "N:2"};
        // Quotes inside comments must not open a literal, or the b after them would be swallowed.
        QTest::newRow("comments are not significant") << "a -- x'\n/* 'y */ b" << QStringList{"W:a", "W:b"};
        QTest::newRow("outer-join marker is three tokens")
            << "TB001(+)" << QStringList{"W:TB001", "O:(", "O:+", "O:)"};
        QTest::newRow("Chinese text in a literal") << "N'中文'" << QStringList{"W:N", "S:'中文'"};
    }
    void tokenizer() {
        QFETCH(QString, sql);
        QFETCH(QStringList, kinds);
        const host::SqlTokens tokens = host::tokenizeSql(sql);
        QCOMPARE(host::joinTokens(tokens), sql); // nothing lost or reordered
        QStringList got;
        // significantTokens yields indexes into tokens, not the tokens themselves.
        for (qsizetype i : host::significantTokens(tokens)) {
            const SqlToken& t = tokens[i];
            // The last branch takes every remaining kind, so a kind added later would show up here
            // as O.
            const char* k = t.kind == SqlToken::Kind::Word               ? "W"
                            : t.kind == SqlToken::Kind::QuotedIdentifier ? "Q"
                            : t.kind == SqlToken::Kind::String           ? "S"
                            : t.kind == SqlToken::Kind::Number           ? "N"
                                                                         : "O";
            got << QString::fromLatin1(k) + QLatin1Char(':') + t.text;
        }
        QCOMPARE(got, kinds);
    }

    void tokenizerErrors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("position");
        // The expected position is the zero-based offset where the open token starts, not where
        // the text runs out: the quote follows SELECT and a space, hence 7.
        QTest::newRow("unterminated literal") << "SELECT 'abc FROM T" << 7;
        // The two closing quotes count as one escaped quote, so the literal opened at 4 never
        // ends.
        QTest::newRow("literal ending in a doubled quote") << "x = 'a''" << 4;
        QTest::newRow("unterminated quoted name") << "SELECT \"abc" << 7;
        QTest::newRow("unterminated comment") << "a /* b" << 2;
        QTest::newRow("stray character") << "a # b" << 2;
        QTest::newRow("single dollar") << "FROM $MTMTA" << 5;
    }
    void tokenizerErrors() {
        QFETCH(QString, sql);
        QFETCH(int, position);
        try {
            host::tokenizeSql(sql);
            QFAIL("no error raised");
        } catch (const SqlError& e) {
            QCOMPARE(e.position(), position);
        }
    }

    void adapt_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // A + becomes || only when both operands are known to be text; the rows below vary how an
        // operand's type is found.
        QTest::newRow("text columns and literals concatenate")
            << "SELECT TB009+'-'+TB010+'-'+TB011 AS TB009C FROM $$MTMTB MTMTB"
            << "SELECT TB009||'-'||TB010||'-'||TB011 AS TB009C FROM MTMTB MTMTB";
        QTest::newRow("numeric columns add") << "SELECT TA031+TA032 AS TA031C FROM $$MTMTA MTMTA"
                                             << "SELECT TA031+TA032 AS TA031C FROM MTMTA MTMTA";
        QTest::newRow("number and text stay an addition") << "SELECT TA010+'1', 1+TA001 FROM $$MTMTA"
                                                          << "SELECT TA010+'1', 1+TA001 FROM MTMTA";
        QTest::newRow("literal text is never rewritten")
            << "SELECT 'a+b (+) $$X'+TA001 FROM $$MTMTA WHERE TA023='$$MTMTA+1'"
            << "SELECT 'a+b (+) $$X'||TA001 FROM MTMTA WHERE TA023='$$MTMTA+1'";
        QTest::newRow("qualified columns through aliases")
            << "SELECT A.TA001 + B.TB003 FROM $$MTMTA A, $$MTMTB B"
            << "SELECT A.TA001 || B.TB003 FROM MTMTA A, MTMTB B";
        // The inner + is typed first, and its text result lets the outer + be rewritten as well.
        QTest::newRow("parenthesised text keeps its type") << "SELECT (TA001+'-')+TA002 FROM $$MTMTA"
                                                           << "SELECT (TA001||'-')||TA002 FROM MTMTA";
        // The function decides the type, not its argument: LENGTH of a text column is a number, so
        // its + stays.
        QTest::newRow("text and numeric functions")
            << "SELECT UPPER(TA001)+TA002, LENGTH(TA001)+1, COALESCE(TA029,'')+TA030 FROM $$MTMTA"
            << "SELECT UPPER(TA001)||TA002, LENGTH(TA001)+1, COALESCE(TA029,'')||TA030 FROM MTMTA";
        // The operand beside + is the whole product TA031*2, a number, although a text literal
        // stands on the other side.
        QTest::newRow("multiplication binds first") << "SELECT TA031*2+'x', 'x'+TA031*2 FROM $$MTMTA"
                                                    << "SELECT TA031*2+'x', 'x'+TA031*2 FROM MTMTA";
        // An unknown plain column leaves + as it is, whereas an unknown column inside a sub-query
        // beside a text is refused (see refused_data).
        QTest::newRow("unknown names are left alone") << "SELECT NOSUCH+'a' FROM $$MTMTA"
                                                      << "SELECT NOSUCH+'a' FROM MTMTA";
        QTest::newRow("comparison ends an operand")
            << "SELECT * FROM $$MTMTA WHERE TA001+TA002='A1x' AND TA010+1>2"
            << "SELECT * FROM MTMTA WHERE TA001||TA002='A1x' AND TA010+1>2";
        // The target type of the cast counts: TA010 itself is added as a number in the rows above.
        QTest::newRow("text cast") << "SELECT CAST(TA010 AS VARCHAR(10))+'d' FROM $$MTMTA"
                                   << "SELECT CAST(TA010 AS VARCHAR(10))||'d' FROM MTMTA";
        // Only the THEN and ELSE results give a CASE its type; the comparison after WHEN has no
        // say.
        QTest::newRow("CASE whose results are texts joins")
            << "SELECT CASE WHEN TA027='Y' THEN TA001 ELSE 'none' END+'-'+TA002 FROM $$MTMTA"
            << "SELECT CASE WHEN TA027='Y' THEN TA001 ELSE 'none' END||'-'||TA002 FROM MTMTA";
        // A NULL result is neutral, and a nested CASE passes its own type outwards, so the whole
        // expression still counts as text.
        QTest::newRow("CASE with a NULL branch and a nested CASE")
            << "SELECT 'x'+CASE TA005 WHEN '1' THEN CASE WHEN TA027='Y' THEN TA001 END ELSE NULL END FROM "
               "$$MTMTA"
            << "SELECT 'x'||CASE TA005 WHEN '1' THEN CASE WHEN TA027='Y' THEN TA001 END ELSE NULL END FROM "
               "MTMTA";
        QTest::newRow("CASE whose results are numbers adds")
            << "SELECT CASE WHEN TA027='Y' THEN TA031 ELSE 0 END+1 FROM $$MTMTA"
            << "SELECT CASE WHEN TA027='Y' THEN TA031 ELSE 0 END+1 FROM MTMTA";
        // A scalar sub-query has the type of its selected column; the alias N after it must not
        // hide that.
        QTest::newRow("scalar sub-query of a text column joins")
            << "SELECT (SELECT MA002 AS N FROM $$COPMA WHERE MA001=TA007)+'/'+TA001 FROM $$MTMTA"
            << "SELECT (SELECT MA002 AS N FROM COPMA WHERE MA001=TA007)||'/'||TA001 FROM MTMTA";
        QTest::newRow("scalar sub-query of a number adds")
            << "SELECT (SELECT MAX(TB006) FROM $$MTMTB WHERE TB002=TA002)+TA031 FROM $$MTMTA"
            << "SELECT (SELECT MAX(TB006) FROM MTMTB WHERE TB002=TA002)+TA031 FROM MTMTA";
        // Names inside a sub-query are looked up in its own FROM, which is how TB009 and TB010 are
        // known to be text.
        QTest::newRow("sub-query scope")
            << "SELECT TA001 FROM $$MTMTA WHERE TA002 IN (SELECT TB002 FROM $$MTMTB WHERE TB009+TB010='61x')"
            << "SELECT TA001 FROM MTMTA WHERE TA002 IN (SELECT TB002 FROM MTMTB WHERE TB009||TB010='61x')";
        // At the first ON only ADMMF offers MF001, but the later alias A has it too. The bare name
        // is therefore qualified, so that it cannot be taken for A's column.
        QTest::newRow("ON sees only the tables joined so far")
            << "SELECT A.MF002 FROM $$MTMTA MTMTA LEFT JOIN $$ADMMF ADMMF ON TA028=MF001 LEFT JOIN $$ADMMF A "
               "ON MTMTA.CREATOR=A.MF001"
            << "SELECT A.MF002 FROM MTMTA MTMTA LEFT JOIN ADMMF ADMMF ON TA028=ADMMF.MF001 LEFT JOIN ADMMF A "
               "ON MTMTA.CREATOR=A.MF001";
        // Marked predicates for the same table are gathered into one ON, in their original order.
        // What remains is flattened: parentheses around AND groups go, and the lower-case "and"
        // comes out as AND.
        QTest::newRow("outer joins become LEFT JOINs")
            << "SELECT TA001,TB003 FROM $$MTMTA MTMTA, $$MTMTB MTMTB, $$CMSMQ CMSMQ "
               "WHERE (TA001=TB001(+) AND TA002=TB002(+) AND TA001=MQ001(+) and (TA001='A1')) and (TA027='Y')"
            << "SELECT TA001,TB003 FROM MTMTA MTMTA LEFT JOIN MTMTB MTMTB ON TA001=TB001 AND TA002=TB002 "
               "LEFT JOIN CMSMQ CMSMQ ON TA001=MQ001 WHERE TA001='A1' AND TA027='Y'";
        // B is listed first but is the optional side, so A has to open the FROM. The constant test
        // moves into ON as well, because in WHERE it would drop the rows of A that have no match.
        // The AND of BETWEEN does not split the predicate.
        QTest::newRow("marker on the left, qualified, constant predicate")
            << "SELECT * FROM $$MTMTB B, $$MTMTA A WHERE B.TB001(+)=A.TA001 AND B.TB003(+)='0001' AND "
               "A.TA001 BETWEEN 'A1' AND 'A2'"
            << "SELECT * FROM MTMTA A LEFT JOIN MTMTB B ON B.TB001=A.TA001 AND B.TB003='0001' WHERE A.TA001 "
               "BETWEEN 'A1' AND 'A2'";
        // MA depends on MB, which depends on TA, so the joins come out as TA, MB, MA whatever the
        // order of the FROM list.
        QTest::newRow("outer join of an outer-joined table waits for it")
            << "SELECT * FROM $$MTMMB MB, $$MTMTA TA, $$COPMA MA WHERE MB.MB007=MA.MA001(+) AND "
               "TA.TA006=MB.MB001(+)"
            << "SELECT * FROM MTMTA TA LEFT JOIN MTMMB MB ON TA.TA006=MB.MB001 LEFT JOIN COPMA MA ON "
               "MB.MB007=MA.MA001";
        QTest::newRow("all predicates move: WHERE disappears")
            << "SELECT * FROM $$MTMTA A, $$MTMTB B WHERE A.TA001=B.TB001(+) ORDER BY 1"
            << "SELECT * FROM MTMTA A LEFT JOIN MTMTB B ON A.TA001=B.TB001 ORDER BY 1";
        // Resolved names do not run into what stood right before their "$$": the tokens stay apart.
        QTest::newRow("company table straight after a number or a name")
            << "SELECT 2$$MTMTA, TA001$$MTMTB, 1.$$MTMTB FROM $$MTMTA"
            << "SELECT 2 MTMTA, TA001 MTMTB, 1. MTMTB FROM MTMTA";
        // An OR group without markers is a single condition and keeps its parentheses, unlike the
        // AND groups above.
        QTest::newRow("OR without markers is kept whole")
            << "SELECT * FROM $$MTMTA A, $$MTMTB B WHERE A.TA001=B.TB001(+) AND (TA027='Y' OR TA027='N')"
            << "SELECT * FROM MTMTA A LEFT JOIN MTMTB B ON A.TA001=B.TB001 WHERE (TA027='Y' OR TA027='N')";
    }
    void adapt() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const SqlDialectAdapter adapter(m_schema);
        QCOMPARE(adapter.adaptText(sql), expected);
    }

    // With a schema name given, $$ turns into that name and a dot, and the table name comes out in
    // upper case; the literal stays untouched.
    void companySchema() {
        const SqlDialectAdapter adapter(m_schema, QStringLiteral("company"));
        QCOMPARE(adapter.adaptText(QStringLiteral("SELECT * FROM $$mtmta WHERE TA023='$$MTMTA'")),
                 QStringLiteral("SELECT * FROM company.MTMTA WHERE TA023='$$MTMTA'"));
    }

    // Each message is only a fragment that the error text must contain, so the rest of the wording
    // may change.
    void refused_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // A marked predicate can move into an ON only if it is joined to the rest by AND; under
        // OR, moving it would change the result.
        QTest::newRow("marker inside OR")
            << "SELECT * FROM $$MTMTA A, $$MTMTB B WHERE A.TA001=B.TB001(+) OR A.TA002=B.TB002(+)"
            << "inside OR";
        QTest::newRow("two tables marked in one predicate")
            << "SELECT * FROM $$MTMTA A, $$MTMTB B WHERE A.TA001(+)=B.TB001(+)"
            << "two different tables";
        QTest::newRow("marker with JOIN syntax")
            << "SELECT * FROM $$MTMTA A LEFT JOIN $$MTMTB B ON 1=1, $$CMSMQ Q WHERE A.TA001=Q.MQ001(+)"
            << "JOIN";
        QTest::newRow("marker outside WHERE") << "SELECT TB001(+) FROM $$MTMTB"
                                              << "WHERE clause";
        // With both tables optional, none is left to open the FROM.
        QTest::newRow("every table outer")
            << "SELECT * FROM $$MTMTA A, $$MTMTB B WHERE A.TA001(+)=1 AND B.TB001(+)=1"
            << "Every table";
        // B waits for Q and Q waits for B. A is unmarked, so this is not the case where every
        // table is outer, and only the join order fails.
        QTest::newRow("cycle") << "SELECT * FROM $$MTMTA A, $$MTMTB B, $$CMSMQ Q WHERE A.TA001=1 AND "
                                  "B.TB001=Q.MQ001(+) AND Q.MQ002=B.TB002(+)"
                               << "cycle";
        // Both tables have CREATOR, so the marker does not say which one is optional.
        QTest::newRow("ambiguous marked column")
            << "SELECT * FROM $$MTMTA A, $$MTMTB B WHERE A.TA001=CREATOR(+)"
            << "ambiguous";
        QTest::newRow("unbalanced parenthesis") << "SELECT (TA001 FROM $$MTMTA"
                                                << "Unbalanced";
        // Resolved, it would read as the keyword.
        QTest::newRow("a company table named like a keyword") << "$$FROM MTMTB ON TB002 LEFT MTMTB"
                                                              << "\"$$FROM\" at offset 0 names no table";
        // One branch is text and the other a number, so neither + nor || is certain. The offset
        // counts from zero: the + follows END, which ends at 51.
        QTest::newRow("CASE of mixed results beside a text")
            << "SELECT CASE WHEN TA027='Y' THEN TA001 ELSE TA031 END+'-' FROM $$MTMTA"
            << "Cannot tell whether \"+\" at offset 52";
        QTest::newRow("sub-query of an unknown column beside a text")
            << "SELECT 'k'+(SELECT NOSUCH FROM $$COPMA) FROM $$MTMTA"
            << "Cannot tell whether \"+\"";
    }
    // Each statement must raise SqlError; the full error text is printed when the fragment is not
    // in it.
    void refused() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        const SqlDialectAdapter adapter(m_schema);
        try {
            adapter.adaptText(sql);
            QFAIL("statement accepted");
        } catch (const SqlError& e) {
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSqlAdapter)
#include "tst_sqladapter.moc"
