#pragma once

#include "host/delivery/DeliveryInstallation.h"
#include "platform/automation/AutomationObject.h"

namespace delivery {

// The mail client's application object: GetNamespace ("MAPI") gives the namespace, whose
// GetDefaultFolder (6) gives the folder whose Items can Add a new MailItem.
class MailApplication : public platform::DispatchObject {
public:
    explicit MailApplication(DeliveryInstallation installation);

private:
    DeliveryInstallation m_installation;
};

} // namespace delivery
