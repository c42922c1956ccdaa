/*
 * Puts two factories into the shared ProgID registry, one for the mail application and one for the
 * fax application, and takes them out again.
 */
#include "host/delivery/DeliveryObjects.h"

#include "host/delivery/FaxApplication.h"
#include "host/delivery/MailApplication.h"
#include "platform/automation/ProgIdRegistry.h"

namespace delivery {

void registerDeliveryObjects(const DeliveryInstallation& installation) {
    auto& registry = platform::ProgIdRegistry::instance();
    // The factory holds its own copy of the installation, so the caller's object may go away after
    // registration.
    registry.add(MailClientProgId,
                 [installation] { return std::make_shared<MailApplication>(installation); });
    registry.add(FaxApplicationProgId,
                 [installation] { return std::make_shared<FaxApplication>(installation); });
}

void unregisterDeliveryObjects() {
    platform::ProgIdRegistry::instance().remove(MailClientProgId);
    platform::ProgIdRegistry::instance().remove(FaxApplicationProgId);
}

} // namespace delivery
