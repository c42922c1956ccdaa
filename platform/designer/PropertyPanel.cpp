/*
 * Shows the properties that all selected objects share in a two-column table and writes edits back
 * to each of them. refresh rebuilds the table and m_rows together, one Row for each table row, and
 * commit relies on the matching index to find the property. An edit passes from commit through
 * assign to the property's setter, then either the designer is told or a refresh is queued.
 * m_filling keeps the panel's own filling of the table from being taken for edits.
 */
#include "platform/designer/PropertyPanel.h"

#include "platform/components/Font.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/designer/StyleFile.h"
#include "platform/report/GroupExpression.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace platform {

namespace {

// A font takes five rows, one for each part. fontPartText treats a part it does not test for as
// Style and setFontPart treats it as Color, so a part added here needs its own branch in both.
const char* const kFontParts[] = {"Name", "Size", "Charset", "Color", "Style"};

QString fontPartText(const Font& f, const QString& part) {
    if (part == QLatin1String("Name"))
        return f.name();
    if (part == QLatin1String("Size"))
        return QString::number(f.size());
    if (part == QLatin1String("Charset"))
        return QString::number(f.charset());
    if (part == QLatin1String("Color"))
        return QString::number(f.color());
    return fontStyleNames(f.style()).join(QStringLiteral(", "));
}

// Spaces around the number are allowed; empty text, 12.5 or a number too large for an int gives
// nullopt.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Sets one part of a font from what was typed; the reason when it cannot.
QString setFontPart(Font& f, const QString& part, const QString& text) {
    if (part == QLatin1String("Name")) {
        if (text.trimmed().isEmpty())
            return QStringLiteral("A font needs a name");
        f.setName(text.trimmed());
        return {};
    }
    if (part == QLatin1String("Style")) {
        // Empty text yields no names and so clears the style, while "bold, Italic" sets both bits.
        QStringList names = text.split(u',', Qt::SkipEmptyParts);
        for (QString& n : names)
            n = n.trimmed();
        QString unknown;
        const int style = fontStyleOf(names, &unknown);
        if (style < 0)
            return QStringLiteral("Unknown font style \"%1\" (Bold, Italic, Underline, StrikeOut)")
                .arg(unknown);
        f.setStyle(style);
        return {};
    }
    const std::optional<int> v = wholeNumber(text);
    if (!v)
        return QStringLiteral("A whole number is needed");
    if (part == QLatin1String("Size"))
        f.setSize(*v);
    else if (part == QLatin1String("Charset"))
        f.setCharset(*v);
    else
        f.setColor(*v);
    return {};
}

// Objects of different classes may publish one name with different kinds, so the kind has to match
// too. props is a named local because findDesigned answers a pointer into it.
bool has(const Component* object, const DesignedProperty& p) {
    const QList<DesignedProperty> props = designedProperties(object);
    const DesignedProperty* q = findDesigned(props, p.info->name);
    return q && q->kind == p.kind;
}

} // namespace

PropertyPanel::PropertyPanel(RuntimeDesigner* designer)
    : QWidget(nullptr, Qt::Tool), m_designer(designer), m_title(new QLabel(this)),
      m_table(new QTableWidget(0, 2, this)), m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("PropertyPanel"));
    setWindowTitle(QStringLiteral("Properties"));
    m_title->setObjectName(QStringLiteral("InspectorTitle"));
    m_status->setObjectName(QStringLiteral("InspectorStatus"));
    m_status->setWordWrap(true);
    m_table->setObjectName(QStringLiteral("InspectorTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_table);
    layout->addWidget(m_status);
    resize(280, 420);
    // Filling the table raises this signal as well, so refresh must set m_filling before it
    // touches an item.
    connect(m_table, &QTableWidget::itemChanged, this, &PropertyPanel::commit);
    refresh();
}

// Keys of font rows include the part, so a property named Font is found as Font.Size, not as Font.
int PropertyPanel::rowOf(const QString& property) const {
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key.compare(property, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool PropertyPanel::editable(const Row& row) const {
    // Rows without info, the object's name and its events, are for reading only.
    if (!row.info)
        return false;
    const QString& name = row.info->name;
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    // Place, size and visibility each have their own permission, so a user may be allowed to move
    // objects without being allowed to edit their other values.
    if (is("Left") || is("Top"))
        return m_designer->allows(daMove);
    if (is("Width") || is("Height"))
        return m_designer->allows(daResize);
    if (is("Enabled"))
        return m_designer->allows(daShow);
    return m_designer->allows(daEdit);
}

// The row must have info; refresh gives the text of the rows without it directly to addRow.
QString PropertyPanel::valueText(const Row& row, Component* object) const {
    const QVariant v = row.info->get(*object);
    switch (row.kind) {
    case ValueKind::Integer:
        return QString::number(v.toInt());
    case ValueKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ValueKind::Text:
        return v.toString();
    case ValueKind::TextList:
        // Lists are shown in the notation of the style file, which assign reads back with
        // parseStyleValue.
        return formatStyleValue(StyleEntry::list(QString(), v.toStringList()));
    case ValueKind::Font:
        return fontPartText(v.value<Font>(), row.fontPart);
    }
    return {};
}

void PropertyPanel::addRow(const Row& row, const QString& text, bool canEdit) {
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    auto* name = new QTableWidgetItem(row.key);
    name->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(r, 0, name);
    auto* value = new QTableWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A Boolean is changed through its check box, never by typing. Without permission the box is
    // still shown but cannot be ticked.
    if (row.kind == ValueKind::Boolean && row.info) {
        if (canEdit)
            flags |= Qt::ItemIsUserCheckable;
        // Selected objects that disagree arrive here with empty text, which leaves the box
        // unticked.
        value->setCheckState(text == QLatin1String("True") ? Qt::Checked : Qt::Unchecked);
    } else if (canEdit) {
        flags |= Qt::ItemIsEditable;
    }
    value->setText(text);
    value->setFlags(flags);
    m_table->setItem(r, 1, value);
    // Appended in step with the table row inserted above; commit would write to the wrong property
    // if the two lists drifted apart.
    m_rows << row;
}

void PropertyPanel::refresh() {
    // Every way out of this method must reset the flag, or commit would ignore all later edits.
    m_filling = true;
    m_table->setRowCount(0);
    m_rows.clear();
    const QList<Component*> sel = m_designer->selection();
    if (sel.isEmpty()) {
        m_title->setText(QStringLiteral("Nothing selected"));
        m_filling = false;
        return;
    }
    Component* first = sel.first();
    m_title->setText(sel.size() == 1 ? first->name() + QStringLiteral(": ") + first->className()
                                     : QStringLiteral("%1 objects").arg(sel.size()));
    if (sel.size() == 1)
        addRow(Row{QStringLiteral("Name"), ValueKind::Text, nullptr, {}}, first->name(), false);

    for (const DesignedProperty& p : designedProperties(first)) {
        // The first object sets the order of the rows, and a property missing from any other
        // selected object is left out.
        if (!std::all_of(sel.begin(), sel.end(), [&](const Component* o) { return has(o, p); }))
            continue;
        QList<Row> rows;
        if (p.kind == ValueKind::Font) {
            for (const char* part : kFontParts)
                rows << Row{p.info->name + u'.' + QLatin1String(part), p.kind, p.info,
                            QString::fromLatin1(part)};
        } else {
            rows << Row{p.info->name, p.kind, p.info, {}};
        }
        for (const Row& row : rows) {
            // A value is shown only when all objects agree: widths of 80 and 120 leave the cell
            // empty, two widths of 80 show 80.
            QString text = valueText(row, first);
            for (Component* o : sel) {
                if (valueText(row, o) != text)
                    text.clear();
            }
            addRow(row, text, editable(row));
        }
    }
    if (m_designer->inspectorShowsEvents() && sel.size() == 1) {
        for (const PropertyInfo* p : first->properties().all()) {
            if (isEventProperty(*p))
                addRow(Row{p->name, ValueKind::Text, nullptr, {}}, p->typeName, false);
        }
    }
    m_filling = false;
}

// Answers an empty string on success, otherwise the reason to show. Only Boolean rows use checked;
// the others read text.
QString PropertyPanel::assign(const Row& row, Component* object, const QString& text, bool checked) {
    QVariant value;
    switch (row.kind) {
    case ValueKind::Integer: {
        const std::optional<int> v = wholeNumber(text);
        if (!v)
            return QStringLiteral("A whole number is needed");
        value = *v;
        break;
    }
    case ValueKind::Boolean:
        value = checked;
        break;
    case ValueKind::Text:
        value = text;
        break;
    case ValueKind::TextList: {
        StyleEntry e;
        QString fault;
        if (!parseStyleValue(text, e, &fault))
            return fault;
        // A bare word is refused here, since the row holds a list of quoted texts.
        if (!e.quoted && !e.bare.isEmpty())
            return QStringLiteral("Texts in double quotes, separated by commas, are needed");
        value = e.texts;
        break;
    }
    case ValueKind::Font: {
        // Starts from this object's own font and changes one part, so typing a size for two
        // objects leaves each with its own font name and colour.
        Font f = row.info->get(*object).value<Font>();
        const QString fault = setFontPart(f, row.fontPart, text);
        if (!fault.isEmpty())
            return fault;
        value = QVariant::fromValue(f);
        break;
    }
    }
    // Setters refuse a value by throwing. The exception is turned into a message here because
    // commit runs from a Qt signal, and exceptions must not travel through signal delivery.
    try {
        row.info->set(*object, value);
    } catch (const PropertyError& e) {
        return e.text();
    } catch (const ExpressionError& e) {
        return e.text();
    }
    return {};
}

void PropertyPanel::commit(QTableWidgetItem* item) {
    if (m_filling || item->column() != 1 || item->row() >= m_rows.size())
        return;
    // A copy, so that the loop and the message below do not depend on m_rows staying as it is
    // while setters run.
    const Row row = m_rows[item->row()];
    if (!row.info)
        return;
    QString fault;
    bool changed = false;
    // Stops at the first refusal without undoing earlier objects. If the second of three refuses,
    // the first keeps the new value, the third is untouched, and the designer is still told of an
    // edit while the reason is shown.
    for (Component* o : m_designer->selection()) {
        fault = assign(row, o, item->text(), item->checkState() == Qt::Checked);
        if (!fault.isEmpty())
            break;
        changed = true;
    }
    m_status->setText(fault.isEmpty() ? QString() : row.key + QStringLiteral(": ") + fault);
    // The table is rebuilt once this change of one of its items is over.
    if (changed)
        m_designer->edited();
    else
        scheduleRefresh();
}

// Also used when nothing was changed, to put the stored value back in place of the refused text.
// The call is queued because refresh deletes the table's items, and the one being edited is still
// in use while itemChanged is handled.
void PropertyPanel::scheduleRefresh() {
    QMetaObject::invokeMethod(this, &PropertyPanel::refresh, Qt::QueuedConnection);
}

} // namespace platform
