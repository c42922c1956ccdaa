#pragma once

#include "platform/components/MessageDialog.h"

#include <QString>
#include <QStringList>

namespace conditions {

// A message code: type letter ";" six-digit id, then up to ten ";"-separated parameters
// ("E;000438;QMDB7.2.0000").
struct MessageCode {
    QString type;
    QString id;
    QStringList params; // always ten slots, unfilled ones empty
};

constexpr int MessageParamSlots = 10;

MessageCode ParseMessageCode(const QString& code);

// Fills "%s" placeholders in order ("%%" is a percent sign). False when the template asks for
// more arguments than given or uses any other conversion; *out is then untouched.
bool FormatMessageTemplate(const QString& templ, const QStringList& args, QString* out);

// The dialog of a message type letter and its default buttons.
struct MessageKind {
    platform::DialogType dialogType;
    int defaultButtons;
};
MessageKind MessageKindOf(const QString& typeLetter);

} // namespace conditions
