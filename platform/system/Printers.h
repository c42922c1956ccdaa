#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A print queue of the print system (CUPS) and what it says of itself.
struct PrintQueue {
    QString name;
    bool isDefault = false;
    bool stopped = false;     // printer-state "stopped": jobs wait, nothing prints
    bool accepting = true;    // printer-is-accepting-jobs
    QString stateMessage;     // printer-state-message, the reason a stop or a refusal gave
    QStringList stateReasons; // printer-state-reasons other than "none"
    QString info;             // printer-info, the queue's description
};

// The printers of this machine's print system (CUPS: the server CUPS_SERVER, the client
// configuration, else the local one), in the order it lists them; empty when it answers nothing.
QStringList printerNames();
// The default printer: the user's own (lpoptions -d, LPDEST, PRINTER), else the server's; empty
// when there is none.
QString defaultPrinterName();
// Every queue with its state; error says why when the print system cannot be asked.
QList<PrintQueue> printQueues(QString* error = nullptr);
// One queue's state; nothing when the print system does not know it (error says what it said).
std::optional<PrintQueue> printQueue(const QString& name, QString* error = nullptr);

} // namespace platform
