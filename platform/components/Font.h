#pragma once

#include <QFont>
#include <QMetaType>
#include <QString>

namespace platform {

// Character sets a font can name, as the desktop numbers them.
enum FontCharset {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
};

enum FontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as the forms describe it: a face name, a size in points, a character set, a colour and
// styles. The face name is kept as written; Qt font substitution maps it to an installed face.
class Font {
public:
    Font() = default;
    Font(QString name, int size, int charset = DEFAULT_CHARSET)
        : m_name(std::move(name)), m_size(size), m_charset(charset) {}

    const QString& name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    int size() const { return m_size; }
    void setSize(int points) { m_size = points; }
    // Height in pixels at 96 dpi, negative as the desktop stores character heights.
    int height() const { return -((m_size * 96 + 36) / 72); }
    void setHeight(int h);
    int charset() const { return m_charset; }
    void setCharset(int c) { m_charset = c; }
    int color() const { return m_color; }
    void setColor(int c) { m_color = c; }
    int style() const { return m_style; }
    void setStyle(int s) { m_style = s; }
    bool bold() const { return m_style & fsBold; }

    QFont toQFont() const;
    bool operator==(const Font&) const = default;

private:
    QString m_name = QStringLiteral("新細明體");
    int m_size = 9;
    int m_charset = DEFAULT_CHARSET;
    int m_color = 0; // TColor: 0x00BBGGRR
    int m_style = 0;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Font)
