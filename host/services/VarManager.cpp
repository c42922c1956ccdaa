/*
 * Looks up a company's system information as key and value texts, through the application server
 * when the context has a link to one, else straight from table CMSSI in the shared database. The
 * server's answer is passed on unchanged, while local rows are gathered and turned into an array
 * here. Standard exceptions other than NetworkError from either source are logged and answered
 * with an empty value.
 */
#include "host/services/VarManager.h"

#include "host/data/SqlConnection.h"
#include "host/services/ServerLink.h"
#include "platform/network/NetworkError.h"

#include <QPair>
#include <QtDebug>

namespace host {

using platform::Variant;

Variant systemInformation(SqlConnection& db, const QString& company) {
    QList<QPair<QString, QString>> pairs;
    db.query(QStringLiteral("SELECT SI002, SI003 FROM CMSSI WHERE SI001 = ?1 ORDER BY SI005, SI002"),
             {company}, [&](const QList<Variant>& cells) {
                 pairs.append({platform::ScalarText(cells[0]), platform::ScalarText(cells[1])});
             });
    if (pairs.isEmpty())
        return Variant();
    // The first bound is the row and the second the pair: three pairs give [0..1, 0..2], with the
    // third value at element(1, 2). The rows are gathered first because the array needs their
    // number.
    Variant result = Variant::array2D({0, 1}, {0, int(pairs.size()) - 1});
    for (int i = 0; i < pairs.size(); ++i) {
        result.element(0, i) = Variant(pairs[i].first);
        result.element(1, i) = Variant(pairs[i].second);
    }
    return result;
}

VarManager::VarManager(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("VarManager")), m_context(std::move(context)) {
    addMethod(QStringLiteral("GetSysInfo"), [this](platform::VariantArgs& args) -> Variant {
        const Variant& arg = platform::argAt(args, 0, QStringLiteral("GetSysInfo"));
        const QString company = IsNullValue(arg) ? QString() : arg.toText().trimmed();
        try {
            if (ServerLink* server = m_context->server())
                return server->call(QStringLiteral("GetSysInfo"), {Variant(company)}, company, QString());
            return systemInformation(m_context->connection(), company);
        } catch (const platform::NetworkError&) {
            throw; // no server is not the same as no information
        } catch (const std::exception& e) {
            qWarning("GetSysInfo: %s", e.what());
        }
        return Variant();
    });
}

} // namespace host
