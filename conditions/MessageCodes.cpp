/*
 * Splits message codes into fields, fills text templates with arguments and picks the dialog kind
 * for a type letter. The functions share no state.
 */
#include "conditions/MessageCodes.h"

namespace conditions {

MessageCode ParseMessageCode(const QString& code) {
    const QStringList fields = code.split(QLatin1Char(';'));
    MessageCode m;
    // QStringList::value gives an empty string past the end, so a short or empty code needs no
    // length checks. "E;000438;X" yields X in slot 0 and nine empty slots; fields after the tenth
    // parameter are dropped.
    m.type = fields.value(0);
    m.id = fields.value(1);
    for (int i = 0; i < MessageParamSlots; ++i)
        m.params << fields.value(i + 2);
    return m;
}

bool FormatMessageTemplate(const QString& templ, const QStringList& args, QString* out) {
    // Built separately so that a failure halfway leaves *out alone.
    QString result;
    int next = 0;
    for (int i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        if (c != QLatin1Char('%')) {
            result += c;
            continue;
        }
        // A lone "%" at the end has no conversion letter.
        if (i + 1 >= templ.size())
            return false;
        const QChar conversion = templ.at(++i);
        if (conversion == QLatin1Char('%')) {
            result += conversion;
        } else if (conversion == QLatin1Char('s') || conversion == QLatin1Char('S')) {
            // Too few arguments fail, while surplus ones are ignored.
            if (next >= args.size())
                return false;
            result += args.at(next++);
        } else {
            return false;
        }
    }
    *out = result;
    return true;
}

MessageKind MessageKindOf(const QString& typeLetter) {
    using namespace platform;
    const QString t = typeLetter.toUpper();
    if (t == QLatin1String("C"))
        return {mtWarning, mbOK | mbCancel};
    if (t == QLatin1String("D"))
        return {mtWarning, mbYes | mbNo | mbCancel};
    if (t == QLatin1String("E"))
        return {mtError, mbOK};
    if (t == QLatin1String("I"))
        return {mtInformation, mbOK};
    if (t == QLatin1String("Q"))
        return {mtConfirmation, mbOK | mbCancel};
    if (t == QLatin1String("W"))
        return {mtWarning, mbOK | mbCancel};
    // An unknown or empty letter still gets a dialog with an OK button.
    return {mtCustom, mbOK};
}

} // namespace conditions
