#pragma once

#include <QString>

namespace report {

// One line of the daily alert log of that name: a line break in an address or a server's reply
// is written as \r or \n, so every event stays one line.
void SendAlert(const QString& log, QString line);

} // namespace report
