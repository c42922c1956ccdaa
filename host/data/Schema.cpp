/*
 * Reads the SQL schema and the message catalogue from the library's embedded resources and applies
 * them to a database. The table list is parsed from the same SQL text that creates the tables, so
 * the two agree.
 */
#include "host/data/Schema.h"

#include "host/data/Database.h"

#include <QFile>
#include <QRegularExpression>

// Stands outside the namespace because Q_INIT_RESOURCE can't be used inside one.
static void initDataResources() {
    Q_INIT_RESOURCE(host_data);
}

namespace host::Schema {

namespace {
QString readResource(const QString& name) {
    initDataResources();
    QFile f(QStringLiteral(":/host/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Resource %1 is missing from the data library").arg(name));
    return QString::fromUtf8(f.readAll());
}
} // namespace

QString sqlText() {
    return readResource(QStringLiteral("schema.sql"));
}

QStringList tableNames() {
    QStringList names;
    // Only tables written with exactly this wording and case are found; one spelled otherwise
    // would be created but missing from the list.
    static const QRegularExpression re(QStringLiteral("CREATE TABLE IF NOT EXISTS (\\w+)"));
    auto it = re.globalMatch(sqlText());
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

void create(Database& db) {
    db.exec(sqlText());
}

QList<CatalogueMessage> messages() {
    QList<CatalogueMessage> list;
    const QStringList lines = readResource(QStringLiteral("messages.tsv")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // A tab inside the message text would make a fourth field and is refused here.
        if (f.size() != 3)
            throw DatabaseError(QStringLiteral("Malformed message catalogue line: %1").arg(line));
        list.append({f[0], f[1], f[2]});
    }
    return list;
}

void installMessages(Database& db) {
    Statement s =
        db.prepare(QStringLiteral("INSERT OR REPLACE INTO ADMMS (MS001, MS002, MS003) VALUES (?1, ?2, ?3)"));
    for (const CatalogueMessage& m : messages()) {
        s.bind(1, m.type).bind(2, m.id).bind(3, m.text);
        s.run();
    }
}

} // namespace host::Schema
