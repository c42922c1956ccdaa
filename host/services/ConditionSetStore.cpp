/*
 * Lists, reads, replaces and deletes saved condition sets. ADMMU holds a row for the set itself
 * and ADMMV a numbered row for each of its conditions, both under the same four key values. call()
 * picks the operation by name; the operation unpacks its positional parameters, checks the
 * signed-in user's right against the owner named in them, and then works on the tables. Changes to
 * the two tables share one WriteTransaction, so a set and its conditions are stored or deleted
 * together.
 */
#include "host/services/ConditionSetStore.h"

#include "host/data/SqlConnection.h"
#include "host/services/QueryCatalogue.h"
#include "host/services/VariantJson.h"
#include "platform/automation/AutomationObject.h"

#include <QDate>
#include <QtDebug>

namespace host {

using platform::Variant;

namespace {

// A parameter that is missing, null or not convertible to text reads as an empty string, so
// callers have one case to test. The index must not be negative.
QString textAt(const QList<Variant>& list, int i) {
    if (i >= list.size() || IsNullValue(list[i]))
        return QString();
    try {
        return list[i].toText().trimmed();
    } catch (const platform::VariantError&) {
        return QString();
    }
}

// The array runs from 0 to n inclusive because element 0 carries the count: two rows give [2, row,
// row], none gives [0].
Variant answer(const QList<Variant>& rows) {
    Variant a = Variant::array(0, int(rows.size()));
    a[0] = Variant(qint64(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        a[i + 1] = rows[i];
    return a;
}

// Compared as text, so the leading zeros count: a role stored as "0" does not match.
const QString SuperUserRole = QStringLiteral("000000");

// Commits on commit(); rolls back when left without it, so a failed write leaves the set as it was.
class WriteTransaction {
public:
    // SQLite takes the write lock at once, so two writers queue instead of one failing halfway.
    explicit WriteTransaction(SqlConnection& db) : m_db(db) {
        // If this statement throws, the object was never constructed, so its destructor does not
        // run and no ROLLBACK is sent for a transaction that did not begin.
        m_db.exec(m_db.backend() == SqlConnection::Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                   : QStringLiteral("BEGIN"));
    }
    ~WriteTransaction() {
        if (!m_done) {
            // The destructor often runs while another exception is unwinding, and a second one
            // escaping here would end the process. A failed rollback is therefore only logged.
            try {
                m_db.exec(QStringLiteral("ROLLBACK"));
            } catch (const DatabaseError& e) {
                qWarning("condition set: the rollback failed: %s", qPrintable(e.text()));
            }
        }
    }
    void commit() {
        m_db.exec(QStringLiteral("COMMIT"));
        // Set after COMMIT has returned, so a commit that throws is still followed by a rollback.
        m_done = true;
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

private:
    SqlConnection& m_db;
    bool m_done = false;
};

} // namespace

// The role belongs to one company: a super user of one has no extra rights in another. It is
// queried on each call, so a changed role counts at once.
bool ConditionSetStore::isSuperUser(const QString& company) {
    if (m_user.isEmpty())
        return false;
    return queryText(m_db, QStringLiteral("SELECT MF003 FROM ADMMF WHERE MF001 = ?1 AND COMPANY = ?2"),
                     {m_user, company})
               .trimmed() == SuperUserRole;
}

void ConditionSetStore::requireChangeRight(const char* function, const QString& company,
                                           const QString& owner) {
    if (m_user.isEmpty())
        throw platform::AutomationError(
            QStringLiteral("%1: refused, no user is signed in").arg(QLatin1String(function)));
    // The owner passes without a role query. The comparison is exact, so a name differing in case
    // counts as another user.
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
        // ?2 is the user whose sets are listed, which for a super user may be someone else. The
        // CASE puts that user's own sets first (0), before those others share (1). The columns
        // come in the order of the answer: code, name, shared, owner.
        m_db.query(QStringLiteral("SELECT MU003, MU005, MU006, MU002 FROM ADMMU WHERE MU001 = ?1 AND "
                                  "MU004 = ?3 AND (MU002 = ?2 OR MU006 = 'Y')"
                                  " ORDER BY CASE WHEN MU002 = ?2 THEN 0 ELSE 1 END, MU003, MU002"),
                   {company, user, textAt(p, 3)}, [&](const QList<Variant>& cells) {
                       Variant row = Variant::array(0, 3);
                       for (int i = 0; i < 4; ++i)
                           row[i] = Variant(platform::ScalarText(cells[i]));
                       rows.append(row);
                   });
    } else if (mode == QLatin1String("2")) {
        // Program comes before code here, following the parameters, whereas insert() and remove()
        // build their keys with code first. The statements below match this order by binding
        // column 004 to ?3 and column 003 to ?4; change both together.
        const QList<QVariant> key{company, user, textAt(p, 3), textAt(p, 4)};
        // The owner and a super user skip the lookup of the shared mark. Anyone else, including a
        // caller with no signed-in user, gets the conditions only if the set is marked "Y".
        if (m_user.isEmpty() || (user != m_user && !isSuperUser(company))) {
            const QString shared = queryText(
                m_db,
                QStringLiteral(
                    "SELECT MU006 FROM ADMMU WHERE MU001 = ?1 AND MU002 = ?2 AND MU004 = ?3 AND MU003 = ?4"),
                key);
            if (shared.trimmed().toUpper() != QLatin1String("Y"))
                throw platform::AutomationError(
                    QStringLiteral(
                        "GETUSERDEFOPTION: refused, the set \"%1\" of \"%2\" is not shared with \"%3\"")
                        .arg(textAt(p, 4), user, m_user));
        }
        // MV005 is the running number insert() gave, so the conditions come back in the order they
        // were saved.
        m_db.query(QStringLiteral("SELECT MV006, MV007, MV008, MV009, MV010 FROM ADMMV WHERE MV001 = "
                                  "?1 AND MV002 = ?2 AND MV004 = ?3 AND MV003 = ?4 ORDER BY MV005"),
                   key, [&](const QList<Variant>& cells) {
                       Variant row = Variant::array(0, 3);
                       row[0] = Variant(platform::ScalarText(cells[0]));
                       row[1] = Variant(platform::ScalarText(cells[1]));
                       // A value that no longer decodes goes back as Null, which no saved value is, so
                       // the other rows of the set still load and the form can tell which one did not.
                       if (platform::ScalarText(cells[4]) == QLatin1String("A")) {
                           try {
                               row[1] = VariantJson::decode(platform::ScalarText(cells[1]));
                           } catch (const platform::VariantError&) {
                               row[1] = Variant::null();
                           }
                       }
                       row[2] = Variant(platform::ScalarText(cells[2]));
                       row[3] = Variant(platform::ScalarText(cells[3]));
                       rows.append(row);
                   });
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
    // Anything but "Y" or "y" is stored as "N", so a missing parameter leaves the set private.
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
    const QList<QVariant> key{company, user, code, program};

    // Rows are encoded before anything is written, so a value that cannot be stored changes nothing.
    QList<QList<QVariant>> values;
    for (const Variant& item : QueryCatalogue::parameterList(data)) {
        const QList<Variant> f = QueryCatalogue::parameterList(item);
        // An empty item takes no number, as numbering follows the rows kept: of three items with
        // the second empty, the others become 1 and 2.
        if (f.isEmpty())
            continue;
        const Variant value = f.size() > 1 ? f[1].deref() : Variant(QString());
        const bool isArray = value.isArray();
        // The four key values and these six fill MV001 to MV010 in order. An array is stored as
        // JSON and marked "A", which tells get() to decode it; other values are stored as text and
        // marked "T". A null becomes empty text and so is read back as empty text.
        values.append(key + QList<QVariant>{int(values.size()) + 1, textAt(f, 0),
                                            isArray ? VariantJson::encode(value)
                                                    : (IsNullValue(value) ? QString() : value.toText()),
                                            textAt(f, 2), textAt(f, 3),
                                            isArray ? QStringLiteral("A") : QStringLiteral("T")});
    }

    // Replacing means deleting and inserting again. If a set of five conditions is saved with
    // three, updating by number alone would leave the old fourth and fifth behind. An exception
    // before the commit restores the old set.
    WriteTransaction tx(m_db);
    m_db.execute(
        QStringLiteral("DELETE FROM ADMMV WHERE MV001 = ?1 AND MV002 = ?2 AND MV003 = ?3 AND MV004 = ?4"),
        key);
    m_db.execute(
        QStringLiteral("DELETE FROM ADMMU WHERE MU001 = ?1 AND MU002 = ?2 AND MU003 = ?3 AND MU004 = ?4"),
        key);
    m_db.execute(
        QStringLiteral("INSERT INTO ADMMU (MU001, MU002, MU003, MU004, MU005, MU006, MU007) VALUES "
                       "(?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
        key + QList<QVariant>{name, shared, QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    for (const QList<QVariant>& row : values)
        m_db.execute(QStringLiteral("INSERT INTO ADMMV (MV001, MV002, MV003, MV004, MV005, MV006, MV007, "
                                    "MV008, MV009, MV010) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
                     row);
    tx.commit();
    return Variant(true);
}

Variant ConditionSetStore::remove(const Variant& params) {
    const QList<Variant> p = QueryCatalogue::parameterList(params);
    const QString company = textAt(p, 0), owner = textAt(p, 1), code = textAt(p, 2), program = textAt(p, 3);
    // Checked before the transaction begins, so a refused call never takes the write lock.
    requireChangeRight("DELUSERDEFOPTION", company, owner);
    const QList<QVariant> key{company, owner, code, program};
    WriteTransaction tx(m_db);
    m_db.execute(
        QStringLiteral("DELETE FROM ADMMV WHERE MV001 = ?1 AND MV002 = ?2 AND MV003 = ?3 AND MV004 = ?4"),
        key);
    // The answer rests on this count alone: condition rows deleted above without a matching set
    // row still give false.
    const qint64 deleted = m_db.execute(
        QStringLiteral("DELETE FROM ADMMU WHERE MU001 = ?1 AND MU002 = ?2 AND MU003 = ?3 AND MU004 = ?4"),
        key);
    tx.commit();
    return Variant(deleted > 0);
}

Variant ConditionSetStore::call(const QString& function, const Variant& params) {
    // Trimmed and upper-cased for the comparisons below; the error for an unknown function shows
    // the name in this form.
    const QString name = function.trimmed().toUpper();
    if (name == QLatin1String("GETUSERDEFOPTION"))
        return get(params);
    if (name == QLatin1String("INSERTUSERDEFOPTION"))
        return insert(params);
    if (name == QLatin1String("DELUSERDEFOPTION"))
        return remove(params);
    throw platform::AutomationError(QStringLiteral("GetCounter: unknown server function \"%1\"").arg(name));
}

} // namespace host
