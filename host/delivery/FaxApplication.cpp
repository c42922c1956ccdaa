/*
 * Offers the configured fax servers and new fax jobs to automation callers. Count and details both
 * come from serverList, so valid indexes run from 0 to the count less one. Each SendFax call gives
 * its job a copy of the current settings, which a later refresh does not alter.
 */
#include "host/delivery/FaxApplication.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/FaxJob.h"

namespace delivery {

using platform::Variant;
using platform::VariantArgs;

FaxApplication::FaxApplication(DeliveryInstallation installation)
    : DispatchObject(QStringLiteral("NRVFAX.APP")), m_installation(std::move(installation)),
      m_settings(FaxSettings::read(m_installation)) {
    addMethod(QStringLiteral("RefreshFaxServerInfo"), [this](VariantArgs&) {
        // The new settings are read completely before the assignment, so a FaxError leaves the old
        // ones in force.
        m_settings = FaxSettings::read(m_installation);
        return Variant();
    });
    addProperty(QStringLiteral("FaxServerCount"), [this] { return Variant(qint64(serverList().size())); });
    addMethod(QStringLiteral("GetFaxServerInfo"), [this](VariantArgs& args) {
        const qint64 index = platform::argAt(args, 0, QStringLiteral("GetFaxServerInfo")).toInteger();
        const QList<FaxServer> list = serverList();
        if (index < 0 || index >= list.size())
            throw FaxError(QStringLiteral("GetFaxServerInfo: there is no fax server %1 (the list has %2)")
                               .arg(index)
                               .arg(list.size()));
        platform::argAt(args, 2, QStringLiteral("GetFaxServerInfo"));
        args[1].assign(Variant(list[index].name));
        args[2].assign(Variant(list[index].address));
        return Variant(true);
    });
    addMethod(QStringLiteral("SendFax"), [this](VariantArgs&) {
        return Variant(platform::AutomationPtr(std::make_shared<FaxJob>(m_settings)));
    });
}

// Never returns an empty list: without configured servers it makes up one entry, and index 0 is
// valid in either case.
QList<FaxServer> FaxApplication::serverList() const {
    if (!m_settings.servers.isEmpty())
        return m_settings.servers;
    // 127.0.0.1 stands for the fax application's default: the spool, or the fax program's own server.
    return {FaxServer{m_settings.usesSpool() ? QStringLiteral("Spool") : QStringLiteral("Default"),
                      QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), 0}};
}

} // namespace delivery
