/*
 * Cuts the text of a send list into its parts and builds attachment names from them. ParseSendLine
 * takes a line apart but leaves its page records as one text, which ParsePageRecords then reads
 * into pages. VoucherName turns a page's keys or condition into a name part, and
 * AttachmentFileName joins that part with prefix and number. Nothing is kept between calls, and
 * malformed input gives empty or zero fields, not an error.
 */
#include "report/SendRecords.h"

#include "runtime/TextRoutines.h"

#include <QStringList>

namespace report {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The parts of a condition between its "and" words; an "and" inside a quoted value is text.
QStringList conditionParts(const QString& condition) {
    // A doubled quote inside a value flips `quoted` twice, so the scan is still inside the value
    // after it.
    QStringList parts;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < condition.size(); ++i) {
        const QChar c = condition.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || i + 3 > condition.size() ||
            condition.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
            continue;
        // Both neighbours must be something other than a letter, digit or "_", so the "and" in
        // BRAND or AND_NO does not cut the condition.
        const bool wordStart = i == 0 || !isWordChar(condition.at(i - 1));
        const bool wordEnd = i + 3 == condition.size() || !isWordChar(condition.at(i + 3));
        if (wordStart && wordEnd) {
            parts << condition.mid(start, i - start);
            start = i + 3;
            // Together with the loop's own step this moves past the three letters of the word.
            i += 2;
        }
    }
    parts << condition.mid(start);
    return parts;
}

// The value of "field='value'": the text after "=", trimmed, without its enclosing quotes.
QString quotedValue(const QString& part) {
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    const QString value = part.mid(eq + 1).trimmed();
    if (eq < 0 || value.size() < 2)
        return {};
    // The enclosing quotes go before the doubled ones are halved: 'O''Neil' gives O'Neil. In the
    // other order an empty value '' would shrink to one quote before the cut.
    QString inner = value.mid(1, value.size() - 2);
    inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    return inner;
}

// Each bad character is replaced by one "_", so the length stays; different names can become
// equal, as A/1 and A:1 both give A_1.
QString fileNameSafe(QString name) {
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return name;
}

} // namespace

SendLine ParseSendLine(const QString& line) {
    SendLine out;
    // Only the first "=" separates the receiver, since the conditions in the records hold further
    // ones. A line without "=" is all receiver, with the other fields empty.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    out.receiver = eq < 0 ? line : line.left(eq);
    QString rest = eq < 0 ? QString() : line.mid(eq + 1);
    out.mailAddress = runtime::SplitHead(rest, QStringLiteral("|")).trimmed();
    out.faxNumber = runtime::SplitHead(rest, QStringLiteral("|")).trimmed();
    out.records = rest;
    return out;
}

QList<SendPage> ParsePageRecords(const QString& records) {
    QList<SendPage> pages;
    QString rest = records;
    while (true) {
        // The page number ends at a comma, the four fields after it at semicolons.
        // "2,T;F;TA001='A1';A1&0001;" gives page 2, table T, field F, the condition and the group
        // keys, and leaves nothing for a further record.
        const QString number = runtime::SplitHead(rest, QStringLiteral(","));
        if (number.isEmpty())
            break;
        SendPage page;
        bool ok = false;
        page.page = number.trimmed().toInt(&ok);
        if (!ok)
            page.page = 0; // no such page: its rendering fails
        page.table = runtime::SplitHead(rest, QStringLiteral(";"));
        page.field = runtime::SplitHead(rest, QStringLiteral(";"));
        page.condition = runtime::SplitHead(rest, QStringLiteral(";"));
        page.groupKeys = runtime::SplitHead(rest, QStringLiteral(";"));
        pages << page;
    }
    return pages;
}

QString VoucherName(const SendPage& page) {
    QStringList values;
    // Group keys win over the condition, which is read only when there are none. The joined text
    // is cleaned last, so characters from either source are covered.
    if (!page.groupKeys.isEmpty()) {
        for (const QString& key : page.groupKeys.split(QLatin1Char('&')))
            values << key.trimmed();
    } else if (!page.condition.trimmed().isEmpty()) {
        for (const QString& part : conditionParts(page.condition))
            values << quotedValue(part.trimmed());
    }
    return fileNameSafe(values.join(QLatin1Char('_')));
}

QString AttachmentFileName(const QString& prefix, const QString& voucherName, int n) {
    const QString number = QString::number(n);
    return voucherName.isEmpty() ? prefix + QLatin1Char('_') + number
                                 : prefix + QLatin1Char('_') + voucherName + QLatin1Char('_') + number;
}

} // namespace report
