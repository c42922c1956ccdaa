/*
 * Tests reading a SQLite table through LocalTable: opening, moving, filtering, limits, and the
 * notices that reach a FieldDataLink by way of a DataSource. One small database file is made on
 * first use and shared by the tests, which create their own LocalTable and set its database and
 * table name before open(). A table or filter that cannot be used makes open() throw a TableError
 * and leaves the table inactive. Several tests count the four records again to show that nothing
 * was altered.
 */
#include "platform/localdb/DataSource.h"
#include "platform/localdb/LocalTable.h"
#include "platform/localdb/TableError.h"
#include "platform/localdb/TableFilter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace platform;

namespace {

// A database file with a table of mold marks.
QString makeDatabase(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("DBNRV2.db"));
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The rows are picked for the filters: "A01" and "a01" differ in case alone, one text has an
    // apostrophe, one has the SQL wildcards % and _, and there are nulls, a negative number and a
    // binary value.
    const char* sql = "CREATE TABLE imscj (MJ001 TEXT, MJ002 TEXT, MJ003 INTEGER, MJ004 REAL, MJ005 BLOB);"
                      "INSERT INTO imscj VALUES ('A01', 'Box one', 3, 1.5, NULL);"
                      "INSERT INTO imscj VALUES ('A02', 'O''Brien', 12, NULL, x'00ff');"
                      "INSERT INTO imscj VALUES ('B01', '100%_sure', -4, 2.25, NULL);"
                      "INSERT INTO imscj VALUES ('a01', NULL, 0, 0, NULL);"
                      "CREATE TABLE other (X TEXT);";
    char* error = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is memory owned by SQLite's allocator and has to be released with
    // sqlite3_free(), which accepts the null left by a successful call.
    sqlite3_free(error);
    sqlite3_close(db);
    return path;
}

// Collects the keys in record order and leaves the table on its last record.
QStringList keys(LocalTable& t) {
    QStringList out;
    for (t.first(); !t.eof(); t.next()) {
        out << t.fieldText(QStringLiteral("MJ001"));
        // next() does not move past the last record, so the walk ends by position once that record
        // has been read.
        if (t.recNo() == t.recordCount())
            break;
    }
    return out;
}

} // namespace

class tst_LocalTable : public QObject {
    Q_OBJECT
private slots:
    void init();
    void opensAndWalksTheRecords();
    void filtersSelectRecords_data();
    void filtersSelectRecords();
    void filtersThatCannotBeUsed_data();
    void filtersThatCannotBeUsed();
    void tablesAndFilesThatAreNotThere_data();
    void tablesAndFilesThatAreNotThere();
    void fieldsThatCannotBeRead();
    void recordLimit();
    void dataLinksHearOpeningAndMoving();

private:
    QTemporaryDir m_dir;
    QString m_db;
};

// Qt Test calls init() before each test function and each data row. The check on m_db makes the
// database once, in a directory that lasts as long as the test object.
void tst_LocalTable::init() {
    if (m_db.isEmpty())
        m_db = makeDatabase(m_dir);
}

void tst_LocalTable::opensAndWalksTheRecords() {
    LocalTable t;
    t.setDatabaseName(m_db);
    t.setTableName(QStringLiteral("IMSCJ.DB")); // the extension and the case do not matter
    QVERIFY(!t.active());
    t.open();
    QVERIFY(t.active());
    QCOMPARE(t.fieldNames(), (QStringList{"MJ001", "MJ002", "MJ003", "MJ004", "MJ005"}));
    QCOMPARE(t.recordCount(), 4);
    QCOMPARE(t.recNo(), 1);
    // Field names are found regardless of case.
    QCOMPARE(t.fieldText(QStringLiteral("mj002")), QStringLiteral("Box one"));
    QCOMPARE(t.fieldText(QStringLiteral("MJ003")), QStringLiteral("3"));
    QCOMPARE(t.fieldText(QStringLiteral("MJ004")), QStringLiteral("1.5"));
    t.next();
    QCOMPARE(t.fieldText(QStringLiteral("MJ002")), QStringLiteral("O'Brien"));
    QCOMPARE(t.fieldText(QStringLiteral("MJ004")), QString()); // null
    t.last();
    // eof() is already true while record 4 is current, and the next() that follows leaves the
    // position at 4. bof() and prior() behave the same way at record 1.
    QVERIFY(t.eof());
    QCOMPARE(t.recNo(), 4);
    t.next();
    QCOMPARE(t.recNo(), 4);
    t.first();
    QVERIFY(t.bof());
    t.prior();
    QCOMPARE(t.recNo(), 1);
    t.close();
    QVERIFY(!t.active());
    // After close() there is no current record, and reading a field throws instead of giving an
    // empty text.
    QVERIFY_THROWS_EXCEPTION(TableError, t.fieldText(QStringLiteral("MJ001")));
}

// Each row pairs a filter with the keys it must select, in the order the records were inserted.
void tst_LocalTable::filtersSelectRecords_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("equal") << "MJ001 = 'A01'" << QStringList{"A01"};
    QTest::newRow("case of values counts") << "MJ001='a01'" << QStringList{"a01"};
    // A02 has 12 and a01 has 0 in MJ003, so both stay; B01 drops out with -4 and A01 by its key.
    QTest::newRow("names in any case, brackets")
        << "[mj001] <> 'A01' and mj003 >= 0" << QStringList{"A02", "a01"};
    QTest::newRow("or, not, parentheses")
        << "NOT (MJ003 < 0) AND (MJ001 = 'A01' OR MJ001 = 'A02')" << QStringList{"A01", "A02"};
    // Only 2.25 is above 1.75. The null of A02 satisfies no comparison with a number.
    QTest::newRow("numbers") << "MJ004 > 1.75" << QStringList{"B01"};
    QTest::newRow("negative number") << "MJ003 = -4" << QStringList{"B01"};
    QTest::newRow("doubled quote") << "MJ002 = 'O''Brien'" << QStringList{"A02"};
    QTest::newRow("starts with") << "MJ001 = 'A*'" << QStringList{"A01", "A02"};
    QTest::newRow("does not start with") << "MJ001 <> 'A*'" << QStringList{"B01", "a01"};
    // The closing * is the wildcard, while % and _ stand for themselves, so the filter selects
    // texts that begin with "100%_".
    QTest::newRow("wildcards of SQL are plain characters") << "MJ002 = '100%_*'" << QStringList{"B01"};
    QTest::newRow("percent alone matches nothing") << "MJ002 = '%*'" << QStringList{};
    QTest::newRow("is null") << "MJ002 IS NULL" << QStringList{"a01"};
    // The first part drops A02, whose MJ004 is null, and the second drops A01, whose MJ003 is 3.
    QTest::newRow("is not null") << "MJ004 is not null and MJ003 <> 3" << QStringList{"B01", "a01"};
    // What would end the condition in SQL stays a value.
    QTest::newRow("quote inside a value") << "MJ001 = 'A01'' OR ''1''=''1'" << QStringList{};
    // A filter of spaces counts as no condition, even when filtering is switched on.
    QTest::newRow("blank filter") << "   " << QStringList{"A01", "A02", "B01", "a01"};
}

void tst_LocalTable::filtersSelectRecords() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    LocalTable t;
    t.setDatabaseName(m_db);
    t.setTableName(QStringLiteral("imscj"));
    t.setFilter(filter);
    t.setFiltered(true);
    t.open();
    // QCOMPARE needs the same type on both sides, hence the cast of the list's size.
    QCOMPARE(t.recordCount(), int(expected.size()));
    if (!expected.isEmpty())
        QCOMPARE(keys(t), expected);
    // Switching the filter off shows every record again.
    t.setFiltered(false);
    // Filtering can be switched while the table is open; the records are there again without
    // another open().
    QCOMPARE(t.recordCount(), 4);
}

// Positions in the messages count characters from 1. In "MJ001 = 'A01'; DROP TABLE imscj" the text
// value fills 9 to 13, so the semicolon is at 14.
void tst_LocalTable::filtersThatCannotBeUsed_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown field") << "MJ009 = 'x'"
                                   << "the table has no field \"MJ009\" at position 1";
    QTest::newRow("SQL after a value") << "MJ001 = 'A01'; DROP TABLE imscj"
                                       << "unexpected \";\" at position 14";
    QTest::newRow("subquery") << "MJ001 IN (SELECT X FROM other)"
                              << "a comparison expected at position 7";
    QTest::newRow("value in place of a field") << "1 = 1"
                                               << "a field name expected at position 1";
    // The condition is complete after 'A', so the first dash at position 13 is unexpected. A minus
    // sign is accepted where a value may stand, as in "MJ003 = -4".
    QTest::newRow("comment") << "MJ001 = 'A' -- x"
                             << "unexpected \"-\" at position 13";
    QTest::newRow("open text") << "MJ001 = 'A01"
                               << "a text is not closed";
    QTest::newRow("missing parenthesis") << "(MJ001 = 'A01'"
                                         << "\")\" expected";
    QTest::newRow("unknown operator") << "MJ001 => 'A'"
                                      << "unknown operator \"=>\"";
    // The right side has to be a literal value, so a field name there is refused at position 9.
    QTest::newRow("field compared to field") << "MJ001 = MJ002"
                                             << "a value expected at position 9";
    QTest::newRow("null without is") << "MJ001 IS 'x'"
                                     << "NULL expected";
}

// The filter is examined when the table opens, not when it is set, so open() is the call that must
// throw.
void tst_LocalTable::filtersThatCannotBeUsed() {
    QFETCH(QString, filter);
    QFETCH(QString, message);
    LocalTable t;
    t.setDatabaseName(m_db);
    t.setTableName(QStringLiteral("imscj"));
    t.setFilter(filter);
    t.setFiltered(true);
    try {
        t.open();
        QFAIL("the filter was used");
    } catch (const TableError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        // The message also quotes the whole filter, so a reader can count to the position it
        // names.
        QVERIFY(e.text().contains(filter));
    }
    QVERIFY(!t.active());
    // Nothing of the filter reached the database: the table is whole.
    t.setFiltered(false);
    // The same object can be opened after a failed attempt, once the filter is switched off.
    t.open();
    QCOMPARE(t.recordCount(), 4);
}

void tst_LocalTable::tablesAndFilesThatAreNotThere_data() {
    QTest::addColumn<QString>("database"); // "" = the test database
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    // The message leaves out ".DB": the extension is removed before the table is looked up.
    QTest::newRow("no table") << ""
                              << "nothere.DB"
                              << "has no table nothere";
    // The whole text is treated as one table name, so what looks like a second statement is not
    // run.
    QTest::newRow("a name that is SQL") << ""
                                        << "imscj; DROP TABLE imscj"
                                        << "has no table imscj; DROP TABLE imscj";
    QTest::newRow("no table name") << ""
                                   << ""
                                   << "No table name is set";
    QTest::newRow("no file") << "/nonexistent/DBNRV2.db"
                             << "imscj"
                             << "does not exist";
    QTest::newRow("not a database") << "NOTDB"
                                    << "imscj"
                                    << "cannot be read";
}

void tst_LocalTable::tablesAndFilesThatAreNotThere() {
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, message);
    QString path = database.isEmpty() ? m_db : database;
    if (database == QLatin1String("NOTDB")) {
        path = m_dir.filePath(QStringLiteral("text.db"));
        // The file object lives in this block, so it is closed and its text written out before the
        // table opens it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is a text file, not a database, long enough to have a header of its own.....");
    }
    LocalTable t;
    t.setDatabaseName(path);
    t.setTableName(table);
    try {
        t.open();
        QFAIL("the table opened");
    } catch (const TableError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
    QVERIFY(!t.active());
}

void tst_LocalTable::fieldsThatCannotBeRead() {
    LocalTable t;
    t.setDatabaseName(m_db);
    t.setTableName(QStringLiteral("imscj"));
    t.open();
    // The second record, A02, is the one that holds the binary value x'00ff'.
    t.next();
    QVERIFY_THROWS_EXCEPTION(TableError, t.fieldText(QStringLiteral("MJ005"))); // binary data
    // The length has to be given because the first byte is zero; read as a C string the expected
    // value would be empty.
    QCOMPARE(t.fieldValue(QStringLiteral("MJ005")).toByteArray(), QByteArray("\x00\xff", 2));
    try {
        t.fieldText(QStringLiteral("NOPE"));
        QFAIL("an unknown field was read");
    } catch (const TableError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("no field NOPE")), qPrintable(e.text()));
    }
}

// Four records exceed a limit of 3, and open() then throws instead of giving the first three. A
// limit equal to the record count is accepted.
void tst_LocalTable::recordLimit() {
    LocalTable t;
    t.setDatabaseName(m_db);
    t.setTableName(QStringLiteral("imscj"));
    t.setMaxRecords(3);
    QVERIFY_THROWS_EXCEPTION(TableError, t.open());
    QVERIFY(!t.active());
    t.setMaxRecords(4);
    t.open();
    QCOMPARE(t.recordCount(), 4);
}

// Logs the callbacks of a FieldDataLink to pin down which ones fire, and in what order, as the
// table opens, moves and closes.
void tst_LocalTable::dataLinksHearOpeningAndMoving() {
    LocalTable t;
    t.setDatabaseName(m_db);
    t.setTableName(QStringLiteral("imscj"));
    DataSource source;
    source.setDataSet(&t);
    FieldDataLink link;
    QStringList log;
    link.OnActiveChange = [&] { log << QStringLiteral("active %1").arg(link.active()); };
    link.OnDataChange = [&] {
        // hasField() is asked first because fieldText() throws when there is no field to read, as
        // the last line of the test shows.
        log << (link.hasField() ? QStringLiteral("data ") + link.fieldText() : QStringLiteral("no field"));
    };
    link.setDataSource(&source);
    link.setFieldName(QStringLiteral("MJ002"));
    // Setting the source and setting the field name raise one data change each. The table is still
    // closed, so there is no field and no change of the active state.
    QCOMPARE(log, (QStringList{"no field", "no field"}));
    log.clear();
    t.open();
    // On opening, the data arrives once before the active notice and once after it, so a data
    // handler must not rely on having heard of the opening.
    QCOMPARE(log, (QStringList{"data Box one", "active 1", "data Box one"}));
    log.clear();
    t.next();
    QCOMPARE(log, (QStringList{"data O'Brien"}));
    log.clear();
    link.setFieldName(QStringLiteral("MJ001"));
    // A new field name reads the current record again without moving: record 2 has A02 in MJ001.
    QCOMPARE(log, (QStringList{"data A02"}));
    log.clear();
    t.close();
    // Closing reverses the emphasis: the active notice comes first, and the data change after it
    // finds no field.
    QCOMPARE(log, (QStringList{"active 0", "no field"}));
    QVERIFY_THROWS_EXCEPTION(TableError, link.fieldText());
}

QTEST_MAIN(tst_LocalTable)
#include "tst_localtable.moc"
