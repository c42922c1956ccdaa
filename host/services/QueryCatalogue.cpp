/*
 * Holds the fixed SQL statements that services may run, found by table code and query number,
 * together with helpers that carry values in and out of them. A service gets a definition from
 * check() or lookup(), turns the caller's argument into a list with parameterList(), binds it with
 * bindParameters() and reads each row through rowValues(). Callers supply codes and values, never
 * SQL text. The two tables are separate name spaces, so the same code may stand for different
 * statements.
 */
#include "host/services/QueryCatalogue.h"

#include "host/data/Statement.h"

#include <QHash>

namespace host::QueryCatalogue {

using platform::Variant;

namespace {

// Both storing and finding go through this function, so the two sides cannot disagree on spelling.
// " cmsmq" with "6" becomes "CMSMQ:06"; numbers of two or more characters are only trimmed.
QString key(const QString& table, const QString& number) {
    QString n = number.trimmed();
    if (n.size() == 1)
        n.prepend(QLatin1Char('0'));
    return table.trimmed().toUpper() + QLatin1Char(':') + n;
}

// Joins numbered column names padded to three digits: "ML", 2, 4 gives "ML002, ML003, ML004". Both
// ends are included, and the result goes into the SQL text as it stands, so the prefix must be a
// constant.
QString columnList(const QString& prefix, int first, int last) {
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QStringLiteral("%1%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
    return list.join(QStringLiteral(", "));
}

// Voucher type record: name, note code, notes changeable, sign-in code, sign-in changeable,
// numbering, confirm on save, notes every page, sign-in every page, style, style changeable,
// title, totals every page.
const QString VoucherTypeColumns = QStringLiteral(
    "MQ002, MQ004, MQ005, MQ006, MQ007, MQ008, MQ009, MQ010, MQ011, MQ012, MQ013, MQ014, MQ015");

// Statements that fetch the details of a record by its key. They have no headings or title, as no
// window shows them. The table is built on the first call and not changed afterwards, so
// references to it stay valid.
const QHash<QString, QueryDefinition>& checks() {
    static const QHash<QString, QueryDefinition> table = [] {
        QHash<QString, QueryDefinition> t;
        // Inserting under a key that exists replaces the earlier entry without notice, so each
        // table and number pair may appear only once in this block.
        auto add = [&t](QueryDefinition d) { t.insert(key(d.table, d.number), d); };
        // The number after the SQL is how many placeholders bindParameters() fills; it must match
        // the highest ?n in the statement.
        add({"NRVME", "01", "SELECT ME002, ME003 FROM NRVME WHERE ME001 = ?1", 1, {}, {}});
        add({"ADMMB", "01", "SELECT MB002, MB003, MB004, MB005 FROM ADMMB WHERE MB001 = ?1", 1, {}, {}});
        add({"ADMMB", "02", "SELECT MB001, MB004 FROM ADMMB WHERE MB001 = ?1", 1, {}, {}});
        // Expands to ML002 through ML028, 27 values in numeric order.
        add({"CMSML",
             "01",
             QStringLiteral("SELECT %1 FROM CMSML WHERE ML001 = ?1")
                 .arg(columnList(QStringLiteral("ML"), 2, 28)),
             1,
             {},
             {}});
        add({"CMSMT",
             "01",
             QStringLiteral("SELECT %1 FROM CMSMT WHERE MT001 = ?1")
                 .arg(columnList(QStringLiteral("MT"), 2, 18)),
             1,
             {},
             {}});
        add({"CMSMQ",
             "08",
             QStringLiteral("SELECT %1 FROM CMSMQ WHERE MQ001 = ?1").arg(VoucherTypeColumns),
             1,
             {},
             {}});
        // Returns the same 13 columns as number 08 but finds the row only if MQ003 also matches
        // the second parameter.
        add({"CMSMQ",
             "38",
             QStringLiteral("SELECT %1 FROM CMSMQ WHERE MQ001 = ?1 AND MQ003 = ?2").arg(VoucherTypeColumns),
             2,
             {},
             {}});
        add({"CMSMS",
             "01",
             "SELECT MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ?1 AND MS002 = ?2",
             2,
             {},
             {}});
        add({"COPMA",
             "01",
             "SELECT MA002, MA003, MA006, MA008, MA009, MA010 FROM COPMA WHERE MA001 = ?1",
             1,
             {},
             {}});
        add({"MTMMB",
             "01",
             "SELECT MB002, MB003, MB004, MB005, MB006 FROM MTMMB WHERE MB001 = ?1",
             1,
             {},
             {}});
        add({"ADMMF", "01", "SELECT MF002, MF003, MF004, MF005 FROM ADMMF WHERE MF001 = ?1", 1, {}, {}});
        // TA007 comes before TA006 here. Values are handed over by position, so changing the
        // column order changes what callers read.
        add({"MTMTA",
             "01",
             "SELECT TA003, TA004, TA007, TA006, TA027 FROM MTMTA WHERE TA001 = ?1 AND TA002 = ?2",
             2,
             {},
             {}});
        return t;
    }();
    return table;
}

// Statements that list rows for the lookup window. The first column is the code that LookupDialog
// compares when it preselects the current value, so it must stay in front.
const QHash<QString, QueryDefinition>& lookups() {
    static const QHash<QString, QueryDefinition> table = [] {
        QHash<QString, QueryDefinition> t;
        auto add = [&t](QueryDefinition d) { t.insert(key(d.table, d.number), d); };
        // Headings are matched to columns by position; this entry has four of each, and a new
        // column needs a heading in the same place.
        add({"CMSMQ",
             "06",
             "SELECT MQ001, MQ002, MQ003, MQ014 FROM CMSMQ WHERE MQ003 = ?1 ORDER BY MQ001",
             1,
             {QStringLiteral("單別"), QStringLiteral("單據名稱"), QStringLiteral("性質"),
              QStringLiteral("單據標題")},
             QStringLiteral("單據性質資料")});
        add({"CMSMQ",
             "01",
             "SELECT MQ001, MQ002, MQ003, MQ014 FROM CMSMQ ORDER BY MQ001",
             0,
             {QStringLiteral("單別"), QStringLiteral("單據名稱"), QStringLiteral("性質"),
              QStringLiteral("單據標題")},
             QStringLiteral("單據性質資料")});
        // The check with the same table and number takes two keys and returns one record, while
        // this takes the first key and lists what belongs to it. MS001 is the filter and is not
        // shown.
        add({"CMSMS",
             "01",
             "SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ?1 ORDER BY MS002",
             1,
             {QStringLiteral("代號"), QStringLiteral("名稱"), QStringLiteral("第一行"),
              QStringLiteral("第二行"), QStringLiteral("第三行")},
             QStringLiteral("註記/簽核資料")});
        add({"COPMA",
             "01",
             "SELECT MA001, MA002, MA006, MA008, MA009 FROM COPMA ORDER BY MA001",
             0,
             {QStringLiteral("客戶代號"), QStringLiteral("客戶簡稱"), QStringLiteral("電話"),
              QStringLiteral("傳真"), QStringLiteral("E-Mail")},
             QStringLiteral("客戶資料")});
        add({"MTMMB",
             "01",
             "SELECT MB001, MB002, MB003, MB006 FROM MTMMB ORDER BY MB001",
             0,
             {QStringLiteral("模具編號"), QStringLiteral("中文名稱"), QStringLiteral("英文名稱"),
              QStringLiteral("圖號")},
             QStringLiteral("模具資料")});
        add({"ADMMF",
             "01",
             "SELECT MF001, MF002, MF004 FROM ADMMF ORDER BY MF001",
             0,
             {QStringLiteral("使用者代號"), QStringLiteral("姓名"), QStringLiteral("群組")},
             QStringLiteral("使用者資料")});
        // Order numbers of one type, newest first; capped so a large file still opens quickly.
        add({"MTMTA",
             "01",
             "SELECT TA002, TA003, TA007, TA027 FROM MTMTA WHERE TA001 = ?1 ORDER BY TA002 DESC LIMIT 5000",
             1,
             {QStringLiteral("訂單單號"), QStringLiteral("訂單日期"), QStringLiteral("客戶代號"),
              QStringLiteral("確認碼")},
             QStringLiteral("模具訂單資料")});
        return t;
    }();
    return table;
}

} // namespace

// Returns a copy, or nothing for an unknown pair, which the caller must test before using it.
std::optional<QueryDefinition> check(const QString& table, const QString& number) {
    auto it = checks().constFind(key(table, number));
    if (it == checks().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QueryDefinition> lookup(const QString& table, const QString& number) {
    auto it = lookups().constFind(key(table, number));
    if (it == lookups().constEnd())
        return std::nullopt;
    return *it;
}

// Brings the forms a caller may send to one list: empty or null gives no values, a single value
// gives a list of one, and a one-dimensional array gives its elements in order. An array with
// bounds 1 to 2 becomes list indexes 0 and 1.
QList<Variant> parameterList(const Variant& params) {
    const Variant& p = params.deref();
    if (p.isEmpty() || p.isNull())
        return {};
    if (!p.isArray())
        return {p};
    QList<Variant> list;
    // Arrays of more dimensions have no plain order of parameters, so they count as no values.
    if (p.dimensions() != 1)
        return list;
    for (int i = p.lowBound(); i <= p.highBound(); ++i)
        list.append(p.at(i));
    return list;
}

// Fills every placeholder the definition declares, whatever the caller sent: missing and null
// values are bound as empty text and surplus ones are ignored. With 2 parameters and the single
// value "A", ?1 is "A" and ?2 is "".
void bindParameters(Statement& s, const QueryDefinition& def, const QList<Variant>& values) {
    for (int i = 0; i < def.parameters; ++i) {
        QString text;
        if (i < values.size() && !IsNullValue(values[i])) {
            try {
                text = values[i].toText();
            } catch (const platform::VariantError&) {
                text.clear(); // an array or object as a key matches nothing
            }
        }
        // List indexes start at 0 and placeholders at 1.
        s.bind(i + 1, text);
    }
}

// Copies the current row into a zero-based array in the order of the SELECT list. It reads the
// statement where it stands, so step() must have delivered a row first.
Variant rowValues(const Statement& s) {
    const int n = s.columnCount();
    Variant row = Variant::array(0, n - 1);
    for (int c = 0; c < n; ++c) {
        // The type is asked for each cell, not once per column, so the same column may give a
        // number in one row and a text in the next.
        switch (s.columnType(c)) {
        case Statement::ColumnType::Integer:
            row[c] = Variant(s.integer(c));
            break;
        case Statement::ColumnType::Float:
            row[c] = Variant(s.real(c));
            break;
        case Statement::ColumnType::Blob:
            row[c] = Variant(s.blob(c));
            break;
        case Statement::ColumnType::Text:
            row[c] = Variant(s.text(c));
            break;
        case Statement::ColumnType::Null:
            // A database null reaches callers as an empty text, so they cannot tell it from a
            // stored empty text.
            row[c] = Variant(QString());
            break;
        }
    }
    return row;
}

} // namespace host::QueryCatalogue
