#pragma once

#include "platform/designer/StyleFileError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The text of a layout style:
//
//   ; a comment
//   [Layout Style]
//   Format=1
//   Class="TfrmZeze02Fmt"
//
//   [lblCompany]
//   Left=120
//   Caption="公司名稱"
//   Enabled=False
//   Font.Name="新細明體"
//   Font.Size=18
//   Font.Charset=136
//   Font.Color=0
//   Font.Style="Bold"
//
//   [QRGroup]
//   Height=120
//   ControlOrder="lblCompany","lblVoucherName"
//
// UTF-8, one entry a line; blank lines and lines starting with ";" or "#" are ignored, and so are
// blanks around names and values. The [Layout Style] section comes first: Format is the version
// of this format (a reader refuses a newer one), Class the layout class the style was saved from
// (for people; the file name ties a style to its class). Then one section per object whose
// properties differ from its class's design, holding those properties. Names are matched without
// regard to case. Values are integers, True or False, texts in double quotes (with the escapes \"
// \\ \n \r \t and \uXXXX) or lists of such texts separated by commas (nothing for an empty list).
// A font is written as its five parts: Font.Name, Font.Size (points), Font.Charset, Font.Color
// (0x00BBGGRR as a decimal number) and Font.Style (a list of Bold, Italic, Underline, StrikeOut).
// A band's section may hold ControlOrder, the names of its printed objects from back to front.
constexpr int kStyleFormat = 1;
constexpr qsizetype kMaxStyleSize = 1024 * 1024; // bytes; a larger file is refused unread
inline const QString kStyleHeader = QStringLiteral("Layout Style");

// One "key=value" line. A quoted value is a list of texts (one for a text property); any other
// value is kept as written in bare.
struct StyleEntry {
    int line = 0;
    QString key;
    bool quoted = false;
    QStringList texts;
    QString bare;

    static StyleEntry integer(const QString& key, int value);
    static StyleEntry boolean(const QString& key, bool value);
    static StyleEntry text(const QString& key, const QString& value);
    static StyleEntry list(const QString& key, const QStringList& values);
};

struct StyleSection {
    int line = 0;
    QString name;
    QList<StyleEntry> entries;
};

struct StyleDocument {
    int format = kStyleFormat;
    QString className;
    QList<StyleSection> sections; // the objects; the header is not among them
};

// A value as a style writes it, and back: quoted texts separated by commas, or a bare word.
QString formatStyleValue(const StyleEntry& entry);
bool parseStyleValue(const QString& text, StyleEntry& entry, QString* fault);

// Reads a style text. False, with the line and the reason in error, when it is malformed; header
// entries this version does not know are noted in error's skipped list.
bool parseStyleText(const QByteArray& bytes, StyleDocument& document, StyleFileError* error);
QByteArray writeStyleText(const StyleDocument& document);

} // namespace platform
