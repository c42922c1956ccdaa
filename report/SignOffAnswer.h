#pragma once

#include "platform/variant/Variant.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

namespace report {

// What the sign-off answer says about one voucher.
struct SignOffVoucher {
    static constexpr int Pictures = 7;
    static constexpr int ColumnWidth = 18; // bytes of the interface code page

    bool found = false;
    // Titles, names and sign-off dates, each a row of 18-byte columns, the last signer first.
    QStringList lines{QString(), QString(), QString()};
    // Signature pictures from the left, the last signer first; null where there is none.
    QList<QImage> pictures = QList<QImage>(Pictures);
    // Lines for the alert log "Tessel_ReturnValue": unreadable times and incomplete rows.
    QStringList log;
};

// The sign-off answer of GetTSData: [0] the number m of form entries, [1..m] the entries. An entry
// is an array whose text elements 1 to 4 are its keys (form type, sheet number, parameters 3 and
// 4) and whose array elements are sign-off matrices [column, row], one row per step; column 5
// holds the sign-off time, 10 the signer's name, 12 the title, 13 (when there) the signature
// picture's bytes. Looks up the voucher of keys k1..kn (n at most 4; k1 and k2 not empty); the
// dates are written by dateKind with the first character of the separator.
SignOffVoucher LookUpSignOff(const platform::Variant& answer, const QStringList& keys, int dateKind,
                             const QString& separator, int codePage);

// Makes every signature picture of the answer that has the same bytes as another share them, so
// an answer that arrived with a copy of a signer's picture for each step holds it once. Answers
// the pictures left.
int ShareSignaturePictures(platform::Variant& answer);

// Leaves out the entries that hold no sign-off matrix (vouchers without history, which print the
// typed lines either way) and counts the others in element 0, so a long run keeps only what it
// prints. Answers the entries kept.
int DropEntriesWithoutHistory(platform::Variant& answer);

// The sign-off answer indexed once by its vouchers' keys, for a report that looks up every voucher
// of a long answer; the answer and the pictures decoded from it are kept. Looks up as
// LookUpSignOff does.
class SignOffIndex {
public:
    SignOffIndex() = default;
    explicit SignOffIndex(const platform::Variant& answer);

    SignOffVoucher lookUp(const QStringList& keys, int dateKind, const QString& separator,
                          int codePage) const;

private:
    struct Matrix {
        QStringList keys;                // the entry's keys 1 to 4 where the matrix stands
        const platform::Variant* matrix; // within m_answer
    };
    QImage picture(const QByteArray& bytes) const;

    platform::Variant m_answer;
    QHash<std::pair<QString, QString>, QList<Matrix>> m_matrices; // by keys 1 and 2, in answer order
    mutable QHash<QByteArray, QImage> m_pictures;
};

// A sign-off time ("2005/03/07 10:20:30", or another usual form of a date with an optional time)
// as a date of the date kind. A time that cannot be read is taken apart at fixed places (year 1-4,
// month 6-7, day 9-10) and a warning goes to the log; an empty one gives an empty text and a
// warning.
QString SignOffDate(const QString& time, int dateKind, const QString& separator, QStringList& log);

// The text padded on the right with blanks to `width` bytes of the code page; longer texts stay.
QString PadRightBytes(const QString& text, int width, int codePage);

} // namespace report
