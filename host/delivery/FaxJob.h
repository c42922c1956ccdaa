#pragma once

#include "host/delivery/FaxSettings.h"
#include "platform/automation/AutomationObject.h"

#include <atomic>
#include <memory>
#include <optional>

namespace delivery {

// A fax job of the fax application:
//   ConnectFaxServer (address)  Boolean. "" and "127.0.0.1" stand for the default: the first server
//                               of the list; with an empty list the spool where one is set, else
//                               the fax program's own default server. Any other address
//                               must be one of the list; the server must answer on its port.
//   AddFaxFile (path)           a page picture, in order; it must exist.
//   SendFax (number, receiver, user, tag)
//                               hands the pages over (sendfax, or the spool) and answers the
//                               request id or the spool folder; the pages are then forgotten.
//   DisconnectFaxServer         forgets the server and the pages.
// Raises FaxError for a bad fax number, a control character in receiver, user or tag, no
// connection, no pages, or a hand-over that failed. LastError tells why a connect failed.
// Cancel, called while SendFax waits for the fax program (from the caller's window, whose events
// run meanwhile), stops the program. Reference is the sender's note kept with a spooled job; Queued is true
// once SendFax left the job in the spool rather than handing it over.
class FaxJob : public platform::DispatchObject {
public:
    explicit FaxJob(FaxSettings settings);

private:
    FaxSettings m_settings;
    bool m_connected = false;
    std::optional<FaxServer> m_server; // none while connected: the spool
    QStringList m_files;
    QString m_lastError;
    QString m_reference;
    bool m_queued = false;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);

    bool connect(const QString& address);
    void addFile(const QString& path);
    QString send(const QString& number, const QString& receiver, const QString& user, const QString& tag);
};

} // namespace delivery
