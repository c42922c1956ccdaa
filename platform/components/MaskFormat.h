#pragma once

#include <QList>
#include <QString>

namespace platform {

// An input mask as the forms write it: "mask;save-literals;blank", e.g. "!9999/99/99;1;_".
// Mask characters: 0 digit, 9 optional digit, # digit or sign, L/l letter, A/a letter or digit,
// C/c any character (capitals required), > upper case, < lower case, <> no case change,
// \ next character literal, _ a literal blank, ! accepted and ignored; everything else is literal.
// The edit text is the picture the field shows: literals in place, the blank character where
// nothing was typed.
class MaskFormat {
public:
    MaskFormat() = default;
    explicit MaskFormat(const QString& editMask);

    bool isEmpty() const { return m_positions.isEmpty(); }
    bool saveLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    int length() const { return int(m_positions.size()); }
    bool isLiteral(int pos) const { return m_positions.at(pos).literal; }

    QString emptyPicture() const;
    // The picture for a text in the form Text returns (with literals when they are saved).
    QString pictureFromText(const QString& text) const;
    // Text as the field reports it: blanks become spaces; literals only when saved.
    QString textFromPicture(const QString& picture) const;

    // Editing steps on a picture; each returns the new cursor position, or -1 when nothing changed.
    int typeChar(QString& picture, int cursor, QChar ch) const;
    int backspace(QString& picture, int cursor) const;
    int deleteChar(QString& picture, int cursor) const;
    void clearRange(QString& picture, int from, int to) const;
    int firstInput() const { return nextInput(0); }
    int nextInput(int from) const; // first input position at or after from, -1 when none
    int previousInput(int before) const;

private:
    struct Position {
        QChar ch; // the literal, or the mask character of an input position
        bool literal = false;
        int caseMode = 0; // 1 upper, 2 lower
    };
    bool accepts(const Position& p, QChar ch) const;
    QChar applyCase(const Position& p, QChar ch) const;

    QList<Position> m_positions;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
};

} // namespace platform
