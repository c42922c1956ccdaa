/*
 * Turns the words after a voucher command into values for the controls of the option form.
 * parseOptions sorts the arguments into flags and values by name alone; conditionRequest then
 * checks what they say and fills the request, with the order type first, in a fixed order that
 * does not depend on how the user typed them. ConditionRequest::runRequest packs the filled
 * controls into the nested lists of a run request. A bad argument ends the work with false and a
 * message in error, and what was filled in up to then stays in the output.
 */
#include "host/client/commands/ConditionOptions.h"
#include "host/client/commands/SignInOptions.h"

#include <QDate>

using platform::Variant;

namespace corvane {

namespace {

// The widths of the form's edits: longer texts would be cut where the user could not type them.
constexpr int TypeLength = 4;
constexpr int NumberLength = 11;
constexpr int StyleLength = 6;

// The first item of a list value tells how to read the rest: character 4 is followed by a lower
// and an upper bound, character 5 by one or more single values.
const QString RangeMark = QString(QChar(4));
const QString ListMark = QString(QChar(5));

// The length check demands all eight digits, and isValid() refuses days the calendar lacks:
// 20240230 fails.
bool isDate(const QString& text) {
    return text.size() == 8 && QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

// "A:B" with either side empty; false when the text has no colon or both sides are empty.
bool splitRange(const QString& text, QString& from, QString& to) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // A second colon makes the text no range, so "1:2:3" leaves from and to untouched.
    if (colon < 0 || text.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return false;
    from = text.left(colon).trimmed();
    to = text.mid(colon + 1).trimmed();
    return !from.isEmpty() || !to.isEmpty();
}

// The position of text in words, or -1 when it is not there. The match is exact, so "Yes" is not
// "yes", and the order of words decides which item of a combo box is chosen.
int choice(const QString& text, const QStringList& words) {
    return int(words.indexOf(text));
}

bool numbersValue(const QString& text, Variant& value, QString& error) {
    QString from;
    QString to;
    QStringList parts;
    const bool range = splitRange(text, from, to);
    if (range)
        parts = {from, to};
    else if (!text.contains(QLatin1Char(':')))
        parts = text.split(QLatin1Char(','));
    else
        parts.clear();
    // Only text with a colon that is no usable range gets here, such as ":" or "1:2:3". Empty text
    // splits into one empty part and is refused in the loop instead.
    if (parts.isEmpty()) {
        error = QStringLiteral("--numbers needs A:B (either side may be empty) or A,B,C");
        return false;
    }
    for (QString& p : parts) {
        p = p.trimmed();
        // An empty part is an open side in a range but a mistake in a list: "7001:" passes,
        // "7001,,7003" does not.
        if ((!range && p.isEmpty()) || p.size() > NumberLength) {
            error = QStringLiteral("--numbers: each order number has 1 to %1 characters").arg(NumberLength);
            return false;
        }
    }
    // "7001:7009" becomes [character 4, "7001", "7009"], and "7001,7003" becomes [character 5,
    // "7001", "7003"].
    QList<Variant> items{range ? RangeMark : ListMark};
    for (const QString& p : parts)
        items.append(p);
    value = Variant(items);
    return true;
}

bool datesValue(const QString& option, const QString& text, Variant& value, QString& error) {
    QString from;
    QString to;
    if (!splitRange(text, from, to) || (!from.isEmpty() && !isDate(from)) || (!to.isEmpty() && !isDate(to))) {
        error = QStringLiteral("%1 needs YYYYMMDD:YYYYMMDD (either side may be empty)").arg(option);
        return false;
    }
    // An open side stays in the list as empty text, so the value has three items even for
    // "20240101:".
    value = Variant(QList<Variant>{RangeMark, from, to});
    return true;
}

} // namespace

bool parseOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                  ParsedOptions& parsed, QString& error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Asked before the name is looked up, which works because only known names are ever
        // stored. The caller has to pass an empty parsed, or its old entries count as given.
        if (parsed.has(a)) {
            error = QStringLiteral("%1 is given twice").arg(a);
            return false;
        }
        if (flagOptions.contains(a)) {
            parsed.flags.insert(a);
        } else if (valueOptions.contains(a)) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            // The next argument is taken whatever it looks like, even with a leading dash, and
            // stepping i keeps the loop from reading it as an option.
            parsed.values.insert(a, args[++i]);
        } else {
            error = a.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option %1").arg(a)
                                                   : QStringLiteral("unexpected argument \"%1\"").arg(a);
            return false;
        }
    }
    return true;
}

QStringList conditionOptionNames() {
    return {QStringLiteral("--type"),      QStringLiteral("--numbers"),   QStringLiteral("--order-dates"),
            QStringLiteral("--doc-dates"), QStringLiteral("--confirmed"), QStringLiteral("--printed"),
            QStringLiteral("--voucher"),   QStringLiteral("--style"),     QStringLiteral("--date-kind")};
}

QString conditionUsage() {
    return QStringLiteral("--type T [--numbers A:B | --numbers A,B,C] [--order-dates A:B] [--doc-dates A:B] "
                          "[--confirmed yes|no|void|all] [--printed yes|no|all] [--voucher T-NUMBER] "
                          "[--style NAME] [--date-kind 1..5] ") +
           SignInOptions::usage();
}

// Names and values are two lists matched by position. With edtTA001 set to "A1" the result is
// [null, [mode, [true, [[["", "edtTA001"]], ["A1"]]]]]. The voucher key is not part of it.
Variant ConditionRequest::runRequest(int mode) const {
    QList<Variant> names;
    QList<Variant> values;
    for (const auto& [control, value] : controls) {
        names.append(Variant(QList<Variant>{QString(), control}));
        values.append(value);
    }
    const Variant byNames(QList<Variant>{true, Variant(QList<Variant>{Variant(names), Variant(values)})});
    return Variant(QList<Variant>{Variant(), Variant(QList<Variant>{mode, byNames})});
}

bool conditionRequest(const ParsedOptions& options, ConditionRequest& request, QString& error) {
    QString type = options.value(QStringLiteral("--type"));
    if (options.has(QStringLiteral("--voucher"))) {
        const QString voucher = options.value(QStringLiteral("--voucher"));
        const qsizetype dash = voucher.indexOf(QLatin1Char('-'));
        // The first dash divides the text, so later ones belong to the number. A1-20240105001 has
        // its dash at 2 and gives "A1" and "20240105001"; a dash at either end would leave one
        // half empty.
        if (dash <= 0 || dash == voucher.size() - 1) {
            error = QStringLiteral("--voucher needs TYPE-NUMBER, as A1-20240105001");
            return false;
        }
        for (const char* other : {"--numbers", "--order-dates", "--doc-dates", "--confirmed", "--printed"}) {
            if (options.has(QLatin1String(other))) {
                error =
                    QStringLiteral("--voucher names one voucher and takes no %1").arg(QLatin1String(other));
                return false;
            }
        }
        const QString voucherType = voucher.left(dash);
        // A --type beside --voucher is accepted only when it repeats the voucher's own type.
        if (!type.isEmpty() && type != voucherType) {
            error =
                QStringLiteral("--type %1 and --voucher %2 name different order types").arg(type, voucher);
            return false;
        }
        type = voucherType;
        request.voucherKey = Variant(QList<Variant>{voucherType, voucher.mid(dash + 1)});
    }
    // Checks the type from either option, so a voucher with a type of five characters is refused
    // here too.
    if (type.isEmpty() || type.size() > TypeLength) {
        error = QStringLiteral("--type needs an order type of 1 to %1 characters").arg(TypeLength);
        return false;
    }
    request.set(QStringLiteral("edtTA001"), type);

    Variant value;
    if (options.has(QStringLiteral("--numbers"))) {
        if (!numbersValue(options.value(QStringLiteral("--numbers")), value, error))
            return false;
        request.set(QStringLiteral("splTA002"), value);
    }
    const QList<std::pair<QString, QString>> dates{
        {QStringLiteral("--order-dates"), QStringLiteral("splTA003")},
        {QStringLiteral("--doc-dates"), QStringLiteral("splTA004")}};
    for (const auto& [option, control] : dates) {
        if (!options.has(option))
            continue;
        if (!datesValue(option, options.value(option), value, error))
            return false;
        request.set(control, value);
    }
    if (options.has(QStringLiteral("--confirmed"))) {
        // The word's position is the item number: yes 0, no 1, void 2, all 3. For --printed, which
        // has no void, all is 2.
        const int item = choice(
            options.value(QStringLiteral("--confirmed")),
            {QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("void"), QStringLiteral("all")});
        if (item < 0) {
            error = QStringLiteral("--confirmed needs yes, no, void or all");
            return false;
        }
        request.set(QStringLiteral("cboTA027"), item);
    }
    if (options.has(QStringLiteral("--printed"))) {
        const int item = choice(options.value(QStringLiteral("--printed")),
                                {QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("all")});
        if (item < 0) {
            error = QStringLiteral("--printed needs yes, no or all");
            return false;
        }
        request.set(QStringLiteral("cboPrintSts"), item);
    }
    if (options.has(QStringLiteral("--style"))) {
        const QString style = options.value(QStringLiteral("--style"));
        if (style.size() > StyleLength || style.contains(QLatin1Char('_'))) {
            error = QStringLiteral("--style needs a style name of at most %1 characters without \"_\"")
                        .arg(StyleLength);
            return false;
        }
        request.set(QStringLiteral("cboFormStyleName"), style);
    }
    if (options.has(QStringLiteral("--date-kind"))) {
        bool ok = false;
        const int kind = options.value(QStringLiteral("--date-kind")).toInt(&ok);
        if (!ok || kind < 1 || kind > 5) {
            error = QStringLiteral("--date-kind needs 1 to 5");
            return false;
        }
        // The option counts from 1 and the combo box from 0, so --date-kind 3 selects item 2.
        request.set(QStringLiteral("cboDateType"), kind - 1);
    }
    return true;
}

} // namespace corvane
