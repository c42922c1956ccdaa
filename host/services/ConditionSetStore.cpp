#include "host/services/ConditionSetStore.h"

#include "host/data/Database.h"
#include "host/services/QueryCatalogue.h"
#include "host/services/VariantJson.h"
#include "platform/automation/AutomationObject.h"

#include <QDate>

namespace host {

using platform::Variant;

namespace {

QString textAt(const QList<Variant>& list, int i) {
    if (i >= list.size() || IsNullValue(list[i]))
        return QString();
    try {
        return list[i].toText().trimmed();
    } catch (const platform::VariantError&) {
        return QString();
    }
}

Variant answer(const QList<Variant>& rows) {
    Variant a = Variant::array(0, int(rows.size()));
    a[0] = Variant(qint64(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        a[i + 1] = rows[i];
    return a;
}

const QString SuperUserRole = QStringLiteral("000000");

} // namespace

bool ConditionSetStore::isSuperUser(const QString& company) {
    if (m_user.isEmpty())
        return false;
    Statement s = m_db.prepare(QStringLiteral("SELECT MF003 FROM ADMMF WHERE MF001 = ?1 AND COMPANY = ?2"));
    s.bind(1, m_user).bind(2, company);
    return s.step() && s.text(0).trimmed() == SuperUserRole;
}

void ConditionSetStore::requireChangeRight(const char* function, const QString& company,
                                           const QString& owner) {
    if (m_user.isEmpty())
        throw platform::AutomationError(
            QStringLiteral("%1: refused, no user is signed in").arg(QLatin1String(function)));
    if (owner != m_user && !isSuperUser(company))
        throw platform::AutomationError(
            QStringLiteral(
                "%1: refused, user \"%2\" is neither the owner \"%3\" nor a super user of company \"%4\"")
                .arg(QLatin1String(function), m_user, owner, company));
}

Variant ConditionSetStore::get(const Variant& params) {
    const QList<Variant> p = QueryCatalogue::parameterList(params);
    const QString mode = textAt(p, 0);
    QList<Variant> rows;
    const QString company = textAt(p, 1), user = textAt(p, 2);
    if (mode == QLatin1String("1")) {
        // Another user's list would show that user's private sets.
        if (m_user.isEmpty())
            throw platform::AutomationError(
                QStringLiteral("GETUSERDEFOPTION: refused, no user is signed in"));
        if (user != m_user && !isSuperUser(company))
            throw platform::AutomationError(
                QStringLiteral("GETUSERDEFOPTION: refused, user \"%1\" may not list the sets of \"%2\"")
                    .arg(m_user, user));
        Statement s =
            m_db.prepare(QStringLiteral("SELECT MU003, MU005, MU006, MU002 FROM ADMMU WHERE MU001 = ?1 AND "
                                        "MU004 = ?3 AND (MU002 = ?2 OR MU006 = 'Y')"
                                        " ORDER BY CASE WHEN MU002 = ?2 THEN 0 ELSE 1 END, MU003, MU002"));
        s.bind(1, company).bind(2, user).bind(3, textAt(p, 3));
        while (s.step())
            rows.append(QueryCatalogue::rowValues(s));
    } else if (mode == QLatin1String("2")) {
        if (m_user.isEmpty() || (user != m_user && !isSuperUser(company))) {
            Statement head = m_db.prepare(QStringLiteral(
                "SELECT MU006 FROM ADMMU WHERE MU001 = ?1 AND MU002 = ?2 AND MU004 = ?3 AND MU003 = ?4"));
            head.bind(1, company).bind(2, user).bind(3, textAt(p, 3)).bind(4, textAt(p, 4));
            if (!head.step() || head.text(0).trimmed().toUpper() != QLatin1String("Y"))
                throw platform::AutomationError(
                    QStringLiteral(
                        "GETUSERDEFOPTION: refused, the set \"%1\" of \"%2\" is not shared with \"%3\"")
                        .arg(textAt(p, 4), user, m_user));
        }
        Statement s =
            m_db.prepare(QStringLiteral("SELECT MV006, MV007, MV008, MV009, MV010 FROM ADMMV WHERE MV001 = "
                                        "?1 AND MV002 = ?2 AND MV004 = ?3 AND MV003 = ?4 ORDER BY MV005"));
        s.bind(1, company).bind(2, user).bind(3, textAt(p, 3)).bind(4, textAt(p, 4));
        while (s.step()) {
            Variant row = Variant::array(0, 3);
            row[0] = Variant(s.text(0));
            row[1] = Variant(s.text(1));
            // A value that no longer decodes goes back as Null, which no saved value is, so the
            // other rows of the set still load and the form can tell which one did not.
            if (s.text(4) == QLatin1String("A")) {
                try {
                    row[1] = VariantJson::decode(s.text(1));
                } catch (const platform::VariantError&) {
                    row[1] = Variant::null();
                }
            }
            row[2] = Variant(s.text(2));
            row[3] = Variant(s.text(3));
            rows.append(row);
        }
    } else {
        throw platform::AutomationError(
            QStringLiteral("GETUSERDEFOPTION: unknown mode \"%1\" (1 lists the sets, 2 reads one)")
                .arg(mode));
    }
    return answer(rows);
}

Variant ConditionSetStore::insert(const Variant& params) {
    const QList<Variant> p = QueryCatalogue::parameterList(params);
    const QString company = textAt(p, 0), user = textAt(p, 1), code = textAt(p, 2), name = textAt(p, 3),
                  program = textAt(p, 4);
    const QString shared =
        textAt(p, 6).toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    if (company.isEmpty() || user.isEmpty() || code.isEmpty() || program.isEmpty())
        throw platform::AutomationError(
            QStringLiteral("INSERTUSERDEFOPTION: company, user, code and program are required"));
    requireChangeRight("INSERTUSERDEFOPTION", company, user);
    // The naming dialog offers the shared box to super users only; a caller that skips the dialog
    // is held to the same rule.
    if (shared == QLatin1String("Y") && !isSuperUser(company))
        throw platform::AutomationError(
            QStringLiteral(
                "INSERTUSERDEFOPTION: refused, only a super user of company \"%1\" may share a set, "
                "and \"%2\" is not one")
                .arg(company, m_user));
    const Variant data = p.size() > 5 ? p[5].deref() : Variant();

    Transaction tx(m_db);
    Statement del = m_db.prepare(
        QStringLiteral("DELETE FROM ADMMV WHERE MV001 = ?1 AND MV002 = ?2 AND MV003 = ?3 AND MV004 = ?4"));
    del.bind(1, company).bind(2, user).bind(3, code).bind(4, program);
    del.run();
    Statement head = m_db.prepare(QStringLiteral("INSERT OR REPLACE INTO ADMMU (MU001, MU002, MU003, MU004, "
                                                 "MU005, MU006, MU007) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    head.bind(1, company)
        .bind(2, user)
        .bind(3, code)
        .bind(4, program)
        .bind(5, name)
        .bind(6, shared)
        .bind(7, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    head.run();
    Statement row =
        m_db.prepare(QStringLiteral("INSERT INTO ADMMV (MV001, MV002, MV003, MV004, MV005, MV006, MV007, "
                                    "MV008, MV009, MV010) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    const QList<Variant> items = QueryCatalogue::parameterList(data);
    int order = 0;
    for (const Variant& item : items) {
        const QList<Variant> f = QueryCatalogue::parameterList(item);
        if (f.isEmpty())
            continue;
        const Variant value = f.size() > 1 ? f[1].deref() : Variant(QString());
        const bool isArray = value.isArray();
        row.bind(1, company)
            .bind(2, user)
            .bind(3, code)
            .bind(4, program)
            .bind(5, ++order)
            .bind(6, textAt(f, 0))
            .bind(7, isArray ? VariantJson::encode(value) : (IsNullValue(value) ? QString() : value.toText()))
            .bind(8, textAt(f, 2))
            .bind(9, textAt(f, 3))
            .bind(10, isArray ? "A" : "T");
        row.run();
    }
    tx.commit();
    return Variant(true);
}

Variant ConditionSetStore::remove(const Variant& params) {
    const QList<Variant> p = QueryCatalogue::parameterList(params);
    const QString company = textAt(p, 0), owner = textAt(p, 1), code = textAt(p, 2), program = textAt(p, 3);
    requireChangeRight("DELUSERDEFOPTION", company, owner);
    Transaction tx(m_db);
    Statement rows = m_db.prepare(
        QStringLiteral("DELETE FROM ADMMV WHERE MV001 = ?1 AND MV002 = ?2 AND MV003 = ?3 AND MV004 = ?4"));
    rows.bind(1, company).bind(2, owner).bind(3, code).bind(4, program);
    rows.run();
    Statement head = m_db.prepare(
        QStringLiteral("DELETE FROM ADMMU WHERE MU001 = ?1 AND MU002 = ?2 AND MU003 = ?3 AND MU004 = ?4"));
    head.bind(1, company).bind(2, owner).bind(3, code).bind(4, program);
    head.run();
    const bool deleted = m_db.changes() > 0;
    tx.commit();
    return Variant(deleted);
}

} // namespace host
