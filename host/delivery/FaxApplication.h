#pragma once

#include "host/delivery/DeliveryInstallation.h"
#include "host/delivery/FaxSettings.h"
#include "platform/automation/AutomationObject.h"

namespace delivery {

// The fax application object:
//   RefreshFaxServerInfo              reads the server list again
//   FaxServerCount                    the number of servers (at least 1)
//   GetFaxServerInfo (index, name, address)
//                                     fills name and address by reference; with no server set the
//                                     one entry is the spool, "Spool" at 127.0.0.1
//   SendFax                           a new FaxJob
// Creating it raises FaxError when the [Fax] settings cannot be used.
class FaxApplication : public platform::DispatchObject {
public:
    explicit FaxApplication(DeliveryInstallation installation);

private:
    DeliveryInstallation m_installation;
    FaxSettings m_settings;

    QList<FaxServer> serverList() const;
};

} // namespace delivery
