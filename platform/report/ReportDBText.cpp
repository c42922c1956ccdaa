/*
 * Looks up the text a bound control prints for the dataset's current row. ReportDBText reads the
 * field, and ReportCodedText passes that result through a table of codes. setItems builds the
 * table once as a hash, so each printed row costs one lookup, while decode gives the same answer
 * straight from a list.
 */
#include "platform/report/ReportDBText.h"

#include "platform/report/ClientDataSet.h"

namespace platform {

ReportDBText::ReportDBText(Component* owner) : ReportText(owner) {}

QString ReportDBText::textToPrint(const PrintContext&) const {
    if (!m_dataSet || m_dataField.name().isEmpty() || !m_dataSet->active())
        return QString();
    const int index = m_dataField.index(*m_dataSet);
    // An unknown field raises as the dataset says it.
    if (index < 0)
        return m_dataSet->displayText(m_dataField.name());
    // A float takes its text from PlainDecimalText; a value of another type keeps the dataset's
    // display text.
    const Variant value = m_dataSet->value(index).deref();
    if (value.type() == Variant::Type::Float)
        return PlainDecimalText(value.toFloat());
    return m_dataSet->displayText(index);
}

const PropertyTable& ReportDBText::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportDBText"), &ReportText::staticProperties());
        t.add(QStringLiteral("DataField"), QStringLiteral("string"), &ReportDBText::dataField,
              &ReportDBText::setDataField);
        return t;
    }();
    return table;
}

ReportCodedText::ReportCodedText(Component* owner) : ReportDBText(owner) {}

QString ReportCodedText::decode(const QStringList& items, const QString& value) {
    for (const QString& item : items) {
        // Only the first equals sign splits an item: "A=1=2" gives code "A" and text "1=2". An
        // item without one is skipped.
        const qsizetype eq = item.indexOf(u'=');
        if (eq >= 0 && item.left(eq) == value)
            return item.mid(eq + 1);
    }
    return value;
}

void ReportCodedText::setItems(const QStringList& items) {
    m_items = items;
    m_texts.clear();
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        // The first item of a code wins, as in decode, which returns at its first match.
        if (eq >= 0 && !m_texts.contains(item.left(eq)))
            m_texts.insert(item.left(eq), item.mid(eq + 1));
    }
}

QString ReportCodedText::textToPrint(const PrintContext& context) const {
    // The base text is empty when nothing is bound or the dataset is closed, so an item "=none"
    // prints "none" then.
    const QString value = ReportDBText::textToPrint(context);
    return m_texts.value(value, value);
}

const PropertyTable& ReportCodedText::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportCodedText"), &ReportDBText::staticProperties());
        t.add(QStringLiteral("Items"), QStringLiteral("TStrings"), &ReportCodedText::items,
              &ReportCodedText::setItems);
        return t;
    }();
    return table;
}

} // namespace platform
