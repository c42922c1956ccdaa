#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace report {

// A coded message as the application server and the layout raise it: type letter ";" six-digit
// id, then its parameters ("E;000007;UpdatePrintCount: the connection broke off").
struct CodedText {
    QString type;
    QString id;
    QStringList params;
};

// Empty for a text that is no coded message.
std::optional<CodedText> ParseCodedText(const QString& text);

// The parameters as the template's "%s" take them: those beyond the placeholders belong to the
// last one (an error text may hold a ";"). A template without placeholders takes none.
QStringList SlotParams(const QString& templ, const QStringList& params);

// The message template with its "%s" filled in by SlotParams. A template without placeholders
// (one the catalogue lacks) gets the parameters on a line of their own, so nothing of the message
// is lost.
QString FillCodedText(const QString& templ, const QStringList& params);

} // namespace report
