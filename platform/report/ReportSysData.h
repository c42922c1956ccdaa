#pragma once

#include "platform/report/ReportText.h"

namespace platform {

enum class SysDataKind { PageNumber, ReportTitle, Date, Time, DateTime, DetailNo };

// A report-function text: the page number, the report title, today's date or time, or the
// number of the current row; printed after its prefix text.
class ReportSysData : public ReportText {
    Q_OBJECT
public:
    explicit ReportSysData(Component* owner = nullptr);

    SysDataKind data() const { return m_data; }
    void setData(SysDataKind d) { m_data = d; }
    int dataValue() const { return int(m_data); }
    void setDataValue(int d);
    QString text() const { return m_text; }
    void setText(const QString& t) { m_text = t; }

    QString textToPrint(const PrintContext& context) const override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    SysDataKind m_data = SysDataKind::PageNumber;
    QString m_text;
};

} // namespace platform
