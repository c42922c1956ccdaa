/*
 * Splits coded messages into their parts and puts parameters into message templates. FillCodedText
 * relies on SlotParams to bring the list to exactly as many entries as the template has
 * placeholders, padding with empty strings or joining the surplus.
 */
#include "report/CodedText.h"

#include "conditions/MessageCodes.h"

#include <QRegularExpression>

namespace report {

std::optional<CodedText> ParseCodedText(const QString& text) {
    static const QRegularExpression code(QStringLiteral("^([A-Z]);(\\d{6})(?:;(.*))?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = code.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    CodedText c{m.captured(1), m.captured(2), {}};
    // Tells an absent parameter part from an empty one: "E;000007" leaves params empty, while
    // "E;000007;" gives one empty parameter.
    if (m.lastCapturedIndex() >= 3)
        c.params = m.captured(3).split(QLatin1Char(';'));
    return c;
}

namespace {

qsizetype placeholders(const QString& templ) {
    return templ.count(QStringLiteral("%s")) + templ.count(QStringLiteral("%S"));
}

} // namespace

QStringList SlotParams(const QString& templ, const QStringList& params) {
    const qsizetype wanted = placeholders(templ);
    if (wanted == 0)
        return {};
    QStringList args = params.mid(0, wanted);
    // With two placeholders and the parameters a, b, c, args starts as a, b and its last entry
    // becomes "b;c".
    if (params.size() > wanted)
        args.last() = params.mid(wanted - 1).join(QLatin1Char(';'));
    while (args.size() < wanted)
        args << QString();
    return args;
}

QString FillCodedText(const QString& templ, const QStringList& params) {
    if (placeholders(templ) == 0) {
        const QString rest = params.join(QLatin1Char(';'));
        return rest.isEmpty() ? templ : templ + QLatin1Char('\n') + rest;
    }
    const QStringList args = SlotParams(templ, params);
    QString out;
    // When formatting fails, the raw template and all parameters are shown instead.
    if (!conditions::FormatMessageTemplate(templ, args, &out))
        return templ + QLatin1Char('\n') + params.join(QLatin1Char(';'));
    return out;
}

} // namespace report
