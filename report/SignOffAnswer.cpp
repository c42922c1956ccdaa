/*
 * Turns a sign-off answer, nested variant arrays, into the text lines, dates and signature
 * pictures of one voucher. SignOffIndex walks the answer once and files each matrix under its
 * first two keys; lookUp narrows by the remaining keys and hands every match to readMatrix, which
 * adds to a single SignOffVoucher. ShareSignaturePictures and DropEntriesWithoutHistory change the
 * answer they are given, so they belong before the index is built, as that keeps its own m_answer
 * and pointers into it.
 */
#include "report/SignOffAnswer.h"

#include "report/SignaturePicture.h"
#include "runtime/DateFormats.h"

#include "platform/system/CodePage.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <functional>

namespace report {

using platform::Variant;

namespace {

// Indexes into a matrix's first dimension. readMatrix checks them against the bounds, so a
// narrower matrix gives empty texts or no pictures instead of a read outside it.
constexpr int TimeColumn = 5;
constexpr int NameColumn = 10;
constexpr int TitleColumn = 12;
constexpr int PictureColumn = 13;

// The labels the log gives the columns of a sign-off row.
const QStringList ColumnLabels = {
    QStringLiteral("0:關號="),        QStringLiteral("1:支號="),        QStringLiteral("2:流水號="),
    QStringLiteral("3:流程角色="),    QStringLiteral("4:收件時間="),    QStringLiteral("5:簽核時間="),
    QStringLiteral("6:簽核狀態="),    QStringLiteral("7:收件人ID="),    QStringLiteral("8:收件人姓名="),
    QStringLiteral("9:簽核人ID="),    QStringLiteral("10:簽核人姓名="), QStringLiteral("11:部門職位代號="),
    QStringLiteral("12:簽核人職稱="),
};

// Tried in order, and the whole text must match: "2005/3/7 10:20" fails the first for want of
// seconds and is read by the second.
const QStringList TimeFormats = {
    QStringLiteral("yyyy/M/d H:m:s"), QStringLiteral("yyyy/M/d H:m"),   QStringLiteral("yyyy/M/d"),
    QStringLiteral("yyyy-M-d H:m:s"), QStringLiteral("yyyy-M-d H:m"),   QStringLiteral("yyyy-M-d"),
    QStringLiteral("yyyy-M-dTH:m:s"), QStringLiteral("yyyyMMddHHmmss"), QStringLiteral("yyyyMMdd"),
};

// The time of day is dropped; a null date tells SignOffDate that no format fitted.
QDate readDate(const QString& text) {
    for (const QString& format : TimeFormats) {
        const QDateTime dt = QDateTime::fromString(text, format);
        if (dt.isValid())
            return dt.date();
    }
    return QDate();
}

// Checks only that the three places hold numbers, not that they form a real date. "2005/03/07 xyz"
// gives 2005, 3 and 7; if a place is no number, the text goes back unchanged.
QString fixedPlaceDate(const QString& time, int dateKind, const QString& separator) {
    bool okYear = false, okMonth = false, okDay = false;
    const int year = time.mid(0, 4).toInt(&okYear);
    const int month = time.mid(5, 2).toInt(&okMonth);
    const int day = time.mid(8, 2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return time;
    // asprintf reads %s as UTF-8. The byte array has to stay alive as long as s is used, and an
    // empty separator lets the digits run together.
    const QByteArray sep = separator.left(1).toUtf8();
    const char* s = sep.constData();
    switch (dateKind) {
    case runtime::dt_YYYYMMDD:
        return QString::asprintf("%.4d%s%.2d%s%.2d", year, s, month, s, day);
    case runtime::dt_MMDDYYYY:
        return QString::asprintf("%.2d%s%.2d%s%.4d", month, s, day, s, year);
    case runtime::dt_DDMMYYYY:
        return QString::asprintf("%.2d%s%.2d%s%.4d", day, s, month, s, year);
    case runtime::dt_YYMMDD:
        // 2005 gives 94 here and 094 in the next case; the precision is a minimum, so 2011 gives
        // 100 in both.
        return QString::asprintf("%.2d%s%.2d%s%.2d", year - 1911, s, month, s, day);
    case runtime::dt_YYYMMDD:
        return QString::asprintf("%.3d%s%.2d%s%.2d", year - 1911, s, month, s, day);
    default:
        return time;
    }
}

QString cellText(const Variant& matrix, int column, int row) {
    return platform::ScalarText(matrix.at(column, row));
}

// Called once per matching matrix with the same `out`: lines and log grow from call to call, while
// a matrix with a picture column starts the pictures afresh.
void readMatrix(const Variant& matrix, const QStringList& keys, int dateKind, const QString& separator,
                int codePage, const std::function<QImage(const QByteArray&)>& decode, SignOffVoucher& out) {
    const platform::ArrayBounds columns = matrix.bounds(1);
    const platform::ArrayBounds rows = matrix.bounds(2);
    // A matrix of no columns holds no steps, however many rows its bounds count.
    if (columns.count() <= 0)
        return;
    const auto has = [&columns](int c) { return c >= columns.low && c <= columns.high; };
    const bool withPictures = has(PictureColumn);
    if (withPictures)
        out.pictures = QList<QImage>(SignOffVoucher::Pictures);
    bool keysLogged = false;
    // Counted from the first row: the last may be the highest integer.
    for (int k = 0; k < rows.count(); ++k) {
        const int j = rows.low + k;
        const QString title = has(TitleColumn) ? cellText(matrix, TitleColumn, j) : QString();
        const QString name = has(NameColumn) ? cellText(matrix, NameColumn, j) : QString();
        QString time = has(TimeColumn) ? cellText(matrix, TimeColumn, j) : QString();
        // Picture k from the left shows the k-th row counted from the last.
        if (withPictures && k < SignOffVoucher::Pictures) {
            const Variant& cell = matrix.at(PictureColumn, rows.high - k);
            // A cell without bytes leaves the null picture set above, so its place stays blank and
            // the others do not move up.
            if (cell.type() == Variant::Type::Bytes)
                out.pictures[k] = decode(cell.toBytes());
        }
        time = SignOffDate(time, dateKind, separator, out.log);
        // An unreadable time comes back as text and keeps the row complete; a blank one comes back
        // empty and sends the row to the log.
        if (!time.isEmpty() && !name.isEmpty() && !title.isEmpty()) {
            // The three lines grow together so that a signer's title, name and date share a
            // column. Prepending puts the last row leftmost: rows A, B, C print as C, B, A.
            out.lines[2].prepend(PadRightBytes(time, SignOffVoucher::ColumnWidth, codePage));
            out.lines[1].prepend(PadRightBytes(name, SignOffVoucher::ColumnWidth, codePage));
            out.lines[0].prepend(PadRightBytes(title, SignOffVoucher::ColumnWidth, codePage));
            continue;
        }
        // An incomplete row goes to the log whole, so the server's data can be looked into.
        if (!keysLogged) {
            keysLogged = true;
            for (int i = 0; i < keys.size(); ++i)
                out.log << QStringLiteral("Key %1=%2").arg(i + 1).arg(keys[i]);
        }
        // Columns the matrix lacks are logged with an empty value; the picture column has no label
        // and stays out.
        for (int c = 0; c < ColumnLabels.size(); ++c)
            out.log << ColumnLabels[c] + (has(c) ? cellText(matrix, c, j) : QString());
    }
}

} // namespace

// Counts encoded bytes, not characters: in a double-byte code page three Chinese characters take 6
// bytes and get 12 blanks to fill 18.
QString PadRightBytes(const QString& text, int width, int codePage) {
    const qsizetype bytes = platform::encodedLength(text, codePage);
    return bytes >= width ? text : text + QString(width - bytes, QLatin1Char(' '));
}

QString SignOffDate(const QString& time, int dateKind, const QString& separator, QStringList& log) {
    const QString trimmed = time.trimmed();
    if (trimmed.isEmpty()) {
        log << QStringLiteral("Warrning:簽核時間為空");
        return QString();
    }
    const QDate date = readDate(trimmed);
    // The range test relies on the date kinds being consecutive from dt_YYYYMMDD to dt_YYYMMDD;
    // for a kind outside it the text is returned as it came, untrimmed.
    if (date.isValid()) {
        if (dateKind < runtime::dt_YYYYMMDD || dateKind > runtime::dt_YYYMMDD)
            return time;
        return runtime::FormatDateByOrder(dateKind, separator, runtime::DateToDayNumber(date));
    }
    log << QStringLiteral("Warrning:無法做執行StrToDateTime(mDate),改用固定位數解法!!");
    return fixedPlaceDate(time, dateKind, separator);
}

int ShareSignaturePictures(Variant& answer) {
    if (!answer.isArray() || answer.dimensions() != 1)
        return 0;
    // Key and value are the same byte array, so a search by content yields the first buffer met
    // with that content.
    QHash<QByteArray, QByteArray> held;
    for (int e = answer.lowBound(); e <= answer.highBound(); ++e) {
        if (!answer.at(e).isArray() || answer.at(e).dimensions() != 1)
            continue;
        Variant& entry = answer[e];
        for (int i = entry.lowBound(); i <= entry.highBound(); ++i) {
            const Variant& element = entry.at(i);
            if (!element.isArray() || element.dimensions() != 2)
                continue;
            const platform::ArrayBounds columns = element.bounds(1);
            if (PictureColumn < columns.low || PictureColumn > columns.high)
                continue;
            Variant& matrix = entry[i];
            const platform::ArrayBounds rows = matrix.bounds(2);
            for (int r = rows.low; r <= rows.high; ++r) {
                const Variant& cell = matrix.at(PictureColumn, r);
                if (cell.type() != Variant::Type::Bytes)
                    continue;
                const QByteArray bytes = cell.toBytes();
                // Equal content at another address is a further copy and is replaced by the first;
                // a cell already pointing there is not written again.
                const auto it = held.constFind(bytes);
                if (it == held.cend())
                    held.insert(bytes, bytes);
                else if (it->constData() != bytes.constData())
                    matrix.element(PictureColumn, r) = Variant(*it);
            }
        }
    }
    return int(held.size());
}

// An answer that is no one-dimensional array, or starts above element 0, is left untouched and
// gives 0.
int DropEntriesWithoutHistory(Variant& answer) {
    if (!answer.isArray() || answer.dimensions() != 1 || answer.lowBound() > 0)
        return 0;
    // Read as the index reads it: element 0 counts the entries, else they run to the end.
    int entries = answer.highBound();
    const Variant& count = answer.at(answer.lowBound());
    if (answer.lowBound() == 0 &&
        (count.type() == Variant::Type::Integer || count.type() == Variant::Type::Float) &&
        !std::isnan(count.toFloat()))
        entries = int(std::clamp<double>(count.toFloat(), 0, entries));
    // Element 0 is held free for the count, so the kept entries start at 1, where SignOffIndex
    // begins reading.
    QList<Variant> kept{Variant()};
    for (int e = std::max(1, answer.lowBound()); e <= entries; ++e) {
        const Variant& entry = answer.at(e);
        if (!entry.isArray() || entry.dimensions() != 1)
            continue;
        for (const Variant& element : entry.elements()) {
            if (element.isArray() && element.dimensions() == 2) {
                kept << entry;
                // One matrix is enough; going on would add the entry again for each further one.
                break;
            }
        }
    }
    // Of three entries with the second lacking a matrix, the new answer is [2, first, third].
    kept[0] = Variant(int(kept.size()) - 1);
    answer = Variant(kept);
    return int(kept.size()) - 1;
}

SignOffIndex::SignOffIndex(const Variant& answer) : m_answer(answer) {
    if (!answer.isArray() || answer.dimensions() != 1)
        return;
    // Element 0 counts the entries; an answer that does not say is read to its end.
    int entries = answer.highBound();
    if (answer.lowBound() <= 0 && answer.highBound() >= 0) {
        const Variant& count = answer.at(0);
        const bool number = count.type() == Variant::Type::Integer || count.type() == Variant::Type::Float;
        // The count is held to the array's range: 9 with a high bound of 3 reads 3 entries, a
        // negative one none. NaN is ignored, since it has no integer value.
        if (number && !std::isnan(count.toFloat()))
            entries = int(std::clamp<double>(count.toFloat(), 0, entries));
    }
    // A matrix belongs to the keys among the entry's text elements 1 to 4 that stand before it.
    for (qint64 e = std::max(1, m_answer.lowBound()); e <= entries; ++e) {
        // Taken from m_answer and not from the parameter, because the matrix pointers stored below
        // must last as long as the index.
        const Variant& entry = m_answer.at(int(e));
        if (!entry.isArray() || entry.dimensions() != 1)
            continue;
        // Five places, so that a key's place equals its element number; place 0 stays empty. The
        // keys carry over to every later matrix of the entry until another text replaces them.
        QStringList kept(5);
        for (qint64 i = entry.lowBound(); i <= entry.highBound(); ++i) {
            const Variant& element = entry.at(int(i));
            if (element.isText() && i >= 1 && i <= 4)
                kept[i] = element.toText();
            else if (element.isArray() && element.dimensions() == 2)
                m_matrices[{kept[1], kept[2]}].append({kept, &element});
        }
    }
}

// Though const, this writes m_pictures, so threads sharing one index need a lock around lookUp.
QImage SignOffIndex::picture(const QByteArray& bytes) const {
    // Signers sign many vouchers with one picture: it is decoded once and shared.
    const auto it = m_pictures.constFind(bytes);
    if (it != m_pictures.cend())
        return it.value();
    const QImage image = DecodeSignaturePicture(bytes);
    // A null image is kept too, so bytes that cannot be decoded are tried only once.
    m_pictures.insert(bytes, image);
    return image;
}

SignOffVoucher SignOffIndex::lookUp(const QStringList& keys, int dateKind, const QString& separator,
                                    int codePage) const {
    SignOffVoucher out;
    if (keys.size() < 2 || keys[0].isEmpty() || keys[1].isEmpty())
        return out;
    const QStringList wanted = keys.mid(0, 4);
    const auto decode = [this](const QByteArray& bytes) { return picture(bytes); };
    // Keys 3 and 4 are compared only when given: with two keys every matrix under the pair
    // matches. Stored keys count from 1, so wanted[2] meets m.keys[3].
    for (const Matrix& m : m_matrices.value({wanted[0], wanted[1]})) {
        bool same = true;
        for (qsizetype k = 2; k < wanted.size() && same; ++k)
            same = m.keys[k + 1] == wanted[k];
        if (!same)
            continue;
        // Set for a matching matrix even if it has no rows or only incomplete ones, so found does
        // not promise any text in the lines.
        out.found = true;
        readMatrix(*m.matrix, wanted, dateKind, separator, codePage, decode, out);
    }
    return out;
}

// Indexes the whole answer on each call; the result holds its own values and outlives the
// temporary index.
SignOffVoucher LookUpSignOff(const Variant& answer, const QStringList& keys, int dateKind,
                             const QString& separator, int codePage) {
    return SignOffIndex(answer).lookUp(keys, dateKind, separator, codePage);
}

} // namespace report
