/*
 * Offers one automation call that runs a named function on the saved condition sets. Each call
 * picks its route afresh: if the context yields a server link, the name, parameters and target go
 * there, otherwise a ConditionSetStore is built on the context's connection for the signed-in
 * user. The target pair matters on the server route alone.
 */
#include "host/services/Counter.h"

#include "host/services/ConditionSetStore.h"
#include "host/services/QueryCatalogue.h"
#include "host/services/ServerLink.h"
#include "platform/network/NetworkError.h"

#include <QtDebug>

namespace host {

using platform::Variant;

namespace {

// Company and database of the caller's [company, database].
QPair<QString, QString> target(const platform::VariantArgs& args) {
    // A missing third argument, a short list or a null element each give an empty text, so a list
    // holding just "A" yields "A" and "".
    const QList<Variant> t = args.size() > 2 ? QueryCatalogue::parameterList(args[2]) : QList<Variant>{};
    const auto text = [&](int i) {
        return i < t.size() && !IsNullValue(t[i]) ? platform::ScalarText(t[i].deref()).trimmed() : QString();
    };
    return {text(0), text(1)};
}

} // namespace

Counter::Counter(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("Counter")), m_context(std::move(context)) {
    addMethod(QStringLiteral("GetCounter"), [this](platform::VariantArgs& args) -> Variant {
        const QString name =
            platform::argAt(args, 0, QStringLiteral("GetCounter")).toText().trimmed().toUpper();
        const Variant params = args.size() > 1 ? args[1].deref() : Variant();
        try {
            if (ServerLink* server = m_context->server()) {
                const auto [company, database] = target(args);
                return server->call(QStringLiteral("GetCounter"), {Variant(name), params}, company, database);
            }
            return ConditionSetStore(m_context->connection(), m_context->signedInUser()).call(name, params);
        } catch (const platform::NetworkError&) {
            throw; // an unreachable server is not an empty list
        } catch (const std::exception& e) {
            // Any other failure, on either route, is logged under the function's name and falls
            // through to the empty answer.
            qWarning("GetCounter %s: %s", qPrintable(name), e.what());
        }
        return Variant();
    });
}

} // namespace host
