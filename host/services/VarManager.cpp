#include "host/services/VarManager.h"

#include <QPair>
#include <QtDebug>

namespace host {

using platform::Variant;

VarManager::VarManager(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("VarManager")), m_context(std::move(context)) {
    addMethod(QStringLiteral("GetSysInfo"), [this](platform::VariantArgs& args) -> Variant {
        const Variant& company = platform::argAt(args, 0, QStringLiteral("GetSysInfo"));
        QList<QPair<QString, QString>> pairs;
        try {
            Statement s = m_context->database().prepare(
                QStringLiteral("SELECT SI002, SI003 FROM CMSSI WHERE SI001 = ?1 ORDER BY SI005, SI002"));
            s.bind(1, IsNullValue(company) ? QString() : company.toText().trimmed());
            while (s.step())
                pairs.append({s.text(0), s.text(1)});
        } catch (const std::exception& e) {
            qWarning("GetSysInfo: %s", e.what());
            return Variant();
        }
        if (pairs.isEmpty())
            return Variant();
        Variant result = Variant::array2D({0, 1}, {0, int(pairs.size()) - 1});
        for (int i = 0; i < pairs.size(); ++i) {
            result.element(0, i) = Variant(pairs[i].first);
            result.element(1, i) = Variant(pairs[i].second);
        }
        return result;
    });
}

} // namespace host
