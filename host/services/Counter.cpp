#include "host/services/Counter.h"

#include "host/services/ConditionSetStore.h"

#include <QtDebug>

namespace host {

using platform::Variant;

Counter::Counter(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("Counter")), m_context(std::move(context)) {
    addMethod(QStringLiteral("GetCounter"), [this](platform::VariantArgs& args) -> Variant {
        const QString name =
            platform::argAt(args, 0, QStringLiteral("GetCounter")).toText().trimmed().toUpper();
        const Variant params = args.size() > 1 ? args[1].deref() : Variant();
        try {
            if (name == QLatin1String("GETUSERDEFOPTION"))
                return ConditionSetStore(m_context->database(), m_context->signedInUser()).get(params);
            if (name == QLatin1String("INSERTUSERDEFOPTION"))
                return ConditionSetStore(m_context->database(), m_context->signedInUser()).insert(params);
            if (name == QLatin1String("DELUSERDEFOPTION"))
                return ConditionSetStore(m_context->database(), m_context->signedInUser()).remove(params);
            qWarning("GetCounter: unknown server function \"%s\"", qPrintable(name));
        } catch (const std::exception& e) {
            qWarning("GetCounter %s: %s", qPrintable(name), e.what());
        }
        return Variant();
    });
}

} // namespace host
