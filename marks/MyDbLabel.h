#pragma once

#include "marks/MyLabel.h"

#include "platform/localdb/DataSource.h"

namespace marks {

// A text of a shipping mark bound to a data field: it shows the field's text in the current
// record of the editor's table, or its lead text in parentheses, in silver, while it is unbound.
class TMyDbLabel : public TMyLabel {
    Q_OBJECT
public:
    explicit TMyDbLabel(TCanvasPanel* page);
    ~TMyDbLabel() override;

    void ApplyFontStyle() override;
    void ShowFontStyle() override;
    void EditCaption() override;
    void CreateAt(TCanvasPanel* page, int width, int height, int left, int top) override;
    void ChooseContent() override;

    QList<QStringList> StoredLists() const override;
    void AfterLoad() override;

    platform::TColor FontColor() const { return m_fontColor; }
    void SetFontColor(platform::TColor c);
    QString LeadStr() const { return m_leadStr; }
    void SetLeadStr(const QString& s) { m_leadStr = s; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& s) { m_fieldName = s; }
    platform::DataSource* DataSource() const { return m_link->dataSource(); }
    void SetDataSource(platform::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->fieldName(); }
    void SetDataField(const QString& field) { m_link->setFieldName(field); }
    const platform::FieldDataLink& DataLink() const { return *m_link; }

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    void DataChange();
    void ActiveChange();
    QString UnboundCaption() const { return QStringLiteral("( %1 )").arg(m_leadStr); }

    platform::FieldDataLink* m_link;
    platform::TColor m_fontColor = platform::clBlack;
    QString m_leadStr;
    QString m_fieldName;
};

} // namespace marks
