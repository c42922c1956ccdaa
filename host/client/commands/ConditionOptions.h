#pragma once

#include "platform/variant/Variant.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace corvane {

// The options of a command line: those that take a value and those that stand alone. Each may
// be given once.
struct ParsedOptions {
    QHash<QString, QString> values;
    QSet<QString> flags;

    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

// Reads args against the options a command knows; false with the reason for anything else.
bool parseOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                  ParsedOptions& parsed, QString& error);

// The options every voucher command takes, and the usage line that names them.
QStringList conditionOptionNames();
QString conditionUsage();

// What the conditions of a command line ask of the mold-order option form: values for its
// controls by name, in the order a user would fill them in, and a voucher key when one voucher
// is named (--voucher T-NUMBER); the key is empty otherwise.
struct ConditionRequest {
    QList<std::pair<QString, platform::Variant>> controls; // control name, value
    platform::Variant voucherKey;

    void set(const QString& control, const platform::Variant& value) { controls.append({control, value}); }
    // The run request of SendRunRequest: [ignored, [mode, [by names, [[[option, control], ...], [value,
    // ...]]]]].
    platform::Variant runRequest(int mode) const;
};

// Turns the conditions into the request; false with the reason when they are not usable.
bool conditionRequest(const ParsedOptions& options, ConditionRequest& request, QString& error);

} // namespace corvane
