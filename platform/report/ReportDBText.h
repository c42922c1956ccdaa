#pragma once

#include "platform/report/ClientDataSet.h"
#include "platform/report/FieldBinding.h"
#include "platform/report/ReportText.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

namespace platform {

// A text bound to a field of a dataset; prints the field's display text on the current row.
class ReportDBText : public ReportText {
    Q_OBJECT
public:
    explicit ReportDBText(Component* owner = nullptr);

    ClientDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(ClientDataSet* ds) { m_dataSet = ds; }
    QString dataField() const { return m_dataField.name(); }
    void setDataField(const QString& f) { m_dataField.setName(f); }

    // Empty when no dataset or field is set; an unknown field raises DataSetError.
    QString textToPrint(const PrintContext& context) const override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QPointer<ClientDataSet> m_dataSet;
    FieldBinding m_dataField;
};

// A data-bound text with items "code=text": prints the text of the item whose code equals the
// field's value, and the value itself when no item matches (or there are no items).
class ReportCodedText : public ReportDBText {
    Q_OBJECT
public:
    explicit ReportCodedText(Component* owner = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    static QString decode(const QStringList& items, const QString& value);

    QString textToPrint(const PrintContext& context) const override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QStringList m_items;
    QHash<QString, QString> m_texts; // code -> text, the first item of a code
};

} // namespace platform
