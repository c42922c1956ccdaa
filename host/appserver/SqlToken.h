#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace host {

// One lexical unit of an SQL text. `text` is the exact source slice, so joining the texts of
// all tokens gives the statement back unchanged.
struct SqlToken {
    enum class Kind {
        Whitespace,
        Comment,
        Word,             // bare identifier or keyword
        QuotedIdentifier, // "name", [name] or `name`
        String,           // 'text' with '' for an embedded quote
        Number,
        Operator, // punctuation and operators: ( ) , . ; + - * / % = <> || ...
    };

    Kind kind = Kind::Whitespace;
    QString text;
    int position = 0;          // offset in the source text
    bool companyTable = false; // a word written with the "$$" prefix
    bool spaceBefore = false;  // compact lists: whitespace or a comment stood before it

    bool isSpace() const { return kind == Kind::Whitespace || kind == Kind::Comment; }
    bool isOperator(QStringView op) const { return kind == Kind::Operator && text == op; }
    // A bare word compared case-insensitively; quoted identifiers are never keywords.
    bool isKeyword(QStringView word) const {
        return kind == Kind::Word && !companyTable && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isName() const { return kind == Kind::Word || kind == Kind::QuotedIdentifier; }
    // The identifier without quotes or "$$" prefix.
    QString name() const;
};

using SqlTokens = QList<SqlToken>;

// A malformed SQL text or one the server refuses; `position` is the offset of the fault.
class SqlError : public std::runtime_error {
public:
    SqlError(const QString& text, int position = -1)
        : std::runtime_error(text.toStdString()), m_text(text), m_position(position) {}
    const QString& text() const { return m_text; }
    int position() const { return m_position; }

private:
    QString m_text;
    int m_position;
};

// Joins the source texts of a token range.
QString joinTokens(const SqlTokens& tokens, qsizetype begin = 0, qsizetype end = -1);

// Drops whitespace and comments, remembering in `spaceBefore` where they stood.
SqlTokens compactTokens(const SqlTokens& tokens);
// Writes a compact list back as text, one blank where whitespace stood.
QString renderTokens(const SqlTokens& compact, qsizetype begin = 0, qsizetype end = -1);

} // namespace host
