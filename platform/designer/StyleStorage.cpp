/*
 * Turns the state of a form's objects into style text and puts such text back on a form. On the
 * way out, property values are compared with the form's baseline and the differing ones become
 * entries, a font as five of them. On the way in, the text is parsed whole, its sections are
 * resolved into pending assignments and order changes, and these are then carried out, properties
 * before orders. Malformed text therefore stops before a property is set, while an entry that does
 * not fit is noted and passed over. The file functions add path mapping, a size limit and atomic
 * writing around the text functions.
 */
#include "platform/designer/StyleStorage.h"

#include "platform/components/Font.h"
#include "platform/designer/DesignedProperties.h"
#include "platform/designer/StyleBaseline.h"
#include "platform/designer/StyleFile.h"
#include "platform/report/GroupExpression.h"
#include "platform/report/ReportBand.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/NativePath.h"

#include <QFile>

#include <optional>

namespace platform {

namespace {

// Key for a band's order of printed objects; writing and reading both handle it apart from the
// designed properties.
const QString kControlOrder = QStringLiteral("ControlOrder");
const QString kFontPrefix = QStringLiteral("Font.");

// The inverse of valueOf and applyFontPart: what is written here has to be accepted there. A font
// property named Font becomes Font.Name, Font.Size, Font.Charset, Font.Color and Font.Style, the
// other kinds one entry under the property's own name.
QList<StyleEntry> entriesOf(const DesignedProperty& p, const QVariant& value) {
    const QString& key = p.info->name;
    switch (p.kind) {
    case ValueKind::Integer:
        return {StyleEntry::integer(key, value.toInt())};
    case ValueKind::Boolean:
        return {StyleEntry::boolean(key, value.toBool())};
    case ValueKind::Text:
        return {StyleEntry::text(key, value.toString())};
    case ValueKind::TextList:
        return {StyleEntry::list(key, value.toStringList())};
    case ValueKind::Font: {
        const Font f = value.value<Font>();
        const QString k = key + u'.';
        return {StyleEntry::text(k + QStringLiteral("Name"), f.name()),
                StyleEntry::integer(k + QStringLiteral("Size"), f.size()),
                StyleEntry::integer(k + QStringLiteral("Charset"), f.charset()),
                StyleEntry::integer(k + QStringLiteral("Color"), f.color()),
                StyleEntry::list(k + QStringLiteral("Style"), fontStyleNames(f.style()))};
    }
    }
    return {};
}

// A quoted number is text and gives nothing, and so does a bare value that is empty, has a
// fraction or does not fit an int: 12 is taken, "12" and 1.5 are not.
std::optional<int> integerOf(const StyleEntry& e) {
    bool ok = false;
    const int v = e.bare.toInt(&ok);
    return !e.quoted && ok ? std::optional<int>(v) : std::nullopt;
}

// An empty bare value stands for the empty list, so a list can be cleared by a style; a bare word
// such as Bold is refused.
std::optional<QStringList> listOf(const StyleEntry& e) {
    if (e.quoted)
        return e.texts;
    if (e.bare.isEmpty())
        return QStringList();
    return std::nullopt;
}

// The value an entry gives a property of that kind; the reason it gives none in fault.
std::optional<QVariant> valueOf(ValueKind kind, const StyleEntry& e, QString& fault) {
    switch (kind) {
    case ValueKind::Integer:
        if (const auto v = integerOf(e))
            return QVariant(*v);
        fault = QStringLiteral("a whole number was expected");
        break;
    case ValueKind::Boolean:
        if (!e.quoted && e.bare.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (!e.quoted && e.bare.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        fault = QStringLiteral("True or False was expected");
        break;
    case ValueKind::Text:
        if (e.quoted && e.texts.size() == 1)
            return QVariant(e.texts.first());
        fault = QStringLiteral("one text in double quotes was expected");
        break;
    case ValueKind::TextList:
        if (const auto v = listOf(e))
            return QVariant(*v);
        fault = QStringLiteral("a list of texts in double quotes was expected");
        break;
    // Gives neither value nor fault; resolveSection turns a whole-font entry away before it gets
    // here.
    case ValueKind::Font:
        break;
    }
    return std::nullopt;
}

// Sets one part of a font; the reason when it cannot in the answer.
QString applyFontPart(Font& font, const QString& part, const StyleEntry& e) {
    // The font changes only after a part has passed its checks, so a refused part keeps the value
    // it had.
    if (part.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) {
        if (!e.quoted || e.texts.size() != 1)
            return QStringLiteral("one text in double quotes was expected");
        font.setName(e.texts.first());
        return {};
    }
    if (part.compare(QStringLiteral("Style"), Qt::CaseInsensitive) == 0) {
        const auto names = listOf(e);
        if (!names)
            return QStringLiteral("a list of Bold, Italic, Underline and StrikeOut was expected");
        QString unknown;
        const int style = fontStyleOf(*names, &unknown);
        // A negative style means a name was not recognised. One such name refuses the whole list,
        // and the font keeps its old style.
        if (style < 0)
            return QStringLiteral("unknown font style \"%1\"").arg(unknown);
        font.setStyle(style);
        return {};
    }
    const auto v = integerOf(e);
    // The setter is chosen before the number is checked, so an unknown part is reported as unknown
    // even when its value is no number either.
    void (Font::*setter)(int) = nullptr;
    if (part.compare(QStringLiteral("Size"), Qt::CaseInsensitive) == 0)
        setter = &Font::setSize;
    else if (part.compare(QStringLiteral("Charset"), Qt::CaseInsensitive) == 0)
        setter = &Font::setCharset;
    else if (part.compare(QStringLiteral("Color"), Qt::CaseInsensitive) == 0)
        setter = &Font::setColor;
    else
        return QStringLiteral("a font has no part %1").arg(part);
    if (!v)
        return QStringLiteral("a whole number was expected");
    (font.*setter)(*v);
    return {};
}

// A value waiting to be set, with the line to blame if the setter refuses it. The object and info
// pointers are borrowed.
struct Assignment {
    Component* object;
    const PropertyInfo* info;
    QVariant value;
    int line;
};

// A band's new order, kept apart from the assignments because it is applied after them.
struct OrderChange {
    ReportBand* band;
    QStringList names;
    int line;
};

void note(StyleFileError* error, int line, const QString& message) {
    if (error)
        error->skipped << StyleFileNote{line, message};
}

// Works out what one object's section sets, noting what it cannot.
void resolveSection(Component* object, const StyleSection& section, QList<Assignment>& assignments,
                    QList<OrderChange>& orders, StyleFileError* error) {
    const QList<DesignedProperty> props = designedProperties(object);
    // The font parts of a section are gathered in one font and assigned once. It starts from the
    // object's current font, so parts the section omits stay: with Arial 10 and a lone Font.Size
    // of 12, Arial 12 is assigned.
    std::optional<Font> font;
    const PropertyInfo* fontInfo = nullptr;
    int fontLine = 0;
    for (const StyleEntry& e : section.entries) {
        const QString where = object->name() + u'.' + e.key;
        auto* band = qobject_cast<ReportBand*>(object);
        // Tested before the property lookup. On an object that is no band the key falls through
        // and is treated like a property name.
        if (band && e.key.compare(kControlOrder, Qt::CaseInsensitive) == 0) {
            if (const auto names = listOf(e))
                orders << OrderChange{band, *names, e.line};
            else
                note(error, e.line, where + QStringLiteral(": a list of object names was expected"));
            continue;
        }
        // With Font.Size the five-character prefix matches, the first four characters give the
        // property name Font, and the rest after the prefix gives the part Size.
        const bool fontPart = e.key.startsWith(kFontPrefix, Qt::CaseInsensitive);
        const QString name = fontPart ? e.key.left(kFontPrefix.size() - 1) : e.key;
        const DesignedProperty* p = findDesigned(props, name);
        if (p && !fontPart && p->kind == ValueKind::Font) {
            note(error, e.line, where + QStringLiteral(": a font is given by its parts, such as Font.Name"));
            continue;
        }
        // Also catches a dotted key whose property exists but is no font. The note tells a
        // property the object has but does not take from a style from one it lacks.
        if (!p || (fontPart && p->kind != ValueKind::Font)) {
            note(error, e.line,
                 object->hasProperty(name)
                     ? QStringLiteral("%1 is not taken from a style").arg(where)
                     : QStringLiteral("%1 has no property %2").arg(object->name(), e.key));
            continue;
        }
        QString fault;
        if (fontPart) {
            // The first part fixes the line that is reported if setting the finished font fails.
            if (!font) {
                font = p->info->get(*object).value<Font>();
                fontInfo = p->info;
                fontLine = e.line;
            }
            fault = applyFontPart(*font, e.key.mid(kFontPrefix.size()), e);
        } else if (const auto value = valueOf(p->kind, e, fault)) {
            // Entries are kept in file order, so when a property is given twice the later value is
            // set last and stays.
            assignments << Assignment{object, p->info, *value, e.line};
        }
        if (!fault.isEmpty())
            note(error, e.line, where + QStringLiteral(": ") + fault);
    }
    // Added after the section's other values. If its parts were refused, the font assigned here is
    // the current one, unchanged.
    if (font)
        assignments << Assignment{object, fontInfo, QVariant::fromValue(*font), fontLine};
}

bool applyDocument(Component* form, const StyleDocument& document, StyleFileError* error) {
    // The result is not used. The call stands before the first setter runs, so a baseline taken
    // here holds the values from before the style.
    StyleBaseline::of(form);
    // Resolving and setting are separate passes: the sections are matched against the form as it
    // was, before a setter can alter it.
    QList<Assignment> assignments;
    QList<OrderChange> orders;
    for (const StyleSection& section : document.sections) {
        Component* object = findDesignable(form, section.name);
        if (!object) {
            note(error, section.line, QStringLiteral("no object named %1 in this layout").arg(section.name));
            continue;
        }
        resolveSection(object, section, assignments, orders, error);
    }
    for (const Assignment& a : assignments) {
        const QString where = a.object->name() + u'.' + a.info->name;
        // A setter may refuse a value by raising one of these errors. Catching them per assignment
        // lets the remaining ones go on.
        try {
            a.info->set(*a.object, a.value);
        } catch (const PropertyError& e) {
            note(error, a.line, where + QStringLiteral(": ") + e.text());
        } catch (const ExpressionError& e) {
            note(error, a.line, where + QStringLiteral(": ") + e.text());
        }
    }
    for (const OrderChange& o : orders) {
        // The names that applyControlOrder returns are those it could not place; each gets its own
        // note on the line of the order.
        for (const QString& unknown : applyControlOrder(o.band, o.names))
            note(error, o.line, QStringLiteral("%1 has no printed object %2").arg(o.band->name(), unknown));
    }
    if (error) {
        std::stable_sort(error->skipped.begin(), error->skipped.end(),
                         [](const StyleFileNote& a, const StyleFileNote& b) { return a.line < b.line; });
    }
    // Skipped entries do not count as failure, even when nothing was applied.
    return true;
}

QString layoutClassName(const Component* form) {
    const QString name = QString::fromLatin1(form->metaObject()->className());
    // Drops the namespace: platform::Invoice gives Invoice. Without a colon lastIndexOf is -1, so
    // the cut starts at 0 and the name stays whole.
    return name.mid(name.lastIndexOf(u':') + 1);
}

bool fail(StyleFileError* error, const QString& message) {
    if (error) {
        error->line = 0;
        error->message = message;
    }
    return false;
}

} // namespace

QByteArray styleText(Component* form, const QList<Component*>& objects, bool changedOnly) {
    const StyleBaseline& baseline = StyleBaseline::of(form);
    StyleDocument document;
    document.className = layoutClassName(form);
    for (Component* object : objects) {
        const QString& name = object->name();
        // An object the baseline does not know has nothing to be compared with, so it is described
        // in full, as with changedOnly false.
        const bool known = changedOnly && baseline.contains(name);
        StyleSection section{0, name, {}};
        for (const DesignedProperty& p : designedProperties(object)) {
            const QVariant value = p.info->get(*object);
            const QVariant designed = known ? baseline.value(name, p.info->name) : QVariant();
            // An invalid designed value means there is no baseline value to compare, and the
            // property is then written.
            if (!designed.isValid() || !sameValue(p.kind, value, designed))
                section.entries << entriesOf(p, value);
        }
        if (auto* band = qobject_cast<ReportBand*>(object)) {
            const QStringList order = controlOrder(band);
            // A known band's order is written when it differs, even if it is now empty; for other
            // bands an empty order says nothing and is left out.
            if (known ? order != baseline.controlOrder(name) : !order.isEmpty())
                section.entries << StyleEntry::list(kControlOrder, order);
        }
        // Objects without differences get no section, so an unchanged form gives a document with a
        // class name and no sections.
        if (!section.entries.isEmpty())
            document.sections << section;
    }
    return writeStyleText(document);
}

bool applyStyleText(Component* form, const QByteArray& text, StyleFileError* error) {
    // Clears what an earlier load left, since notes are appended to the skipped list.
    if (error)
        *error = StyleFileError();
    StyleDocument document;
    if (!parseStyleText(text, document, error))
        return false;
    return applyDocument(form, document, error);
}

bool SaveMyFormToFile(Component* form, const QString& path, StyleFileError* error) {
    if (error)
        *error = StyleFileError();
    QString fault;
    if (!writeFileAtomically(nativePath(path), styleText(form, designableObjects(form), true), &fault))
        return fail(error, fault);
    return true;
}

bool LoadMyFormFromFile(Component* form, const QString& path, StyleFileError* error) {
    if (error)
        *error = StyleFileError();
    const QString file = nativePath(path);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(file, f.errorString()));
    // Refuses a large file by its size before its content is brought into memory.
    if (f.size() > kMaxStyleSize)
        return fail(error,
                    QStringLiteral("The style file %1 is larger than %2 bytes").arg(file).arg(kMaxStyleSize));
    // Read one byte past the limit, so a file that grows while it is read is still refused.
    const QByteArray bytes = f.read(kMaxStyleSize + 1);
    // A failed read may still return some bytes, so the file's error state decides before they are
    // parsed.
    if (f.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(file, f.errorString()));
    return applyStyleText(form, bytes, error);
}

} // namespace platform
