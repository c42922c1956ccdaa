/*
 * Prints a value taken from the report or the clock after a fixed prefix. The kind of value is
 * chosen by SysDataKind, which the property table exposes as a plain number, and textToPrint works
 * the value out anew on each call.
 */
#include "platform/report/ReportSysData.h"

#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QDateTime>

namespace platform {

ReportSysData::ReportSysData(Component* owner) : ReportText(owner) {}

void ReportSysData::setDataValue(int d) {
    // DetailNo has to stay the last kind, as it is the upper limit here: 0 to 5 are accepted.
    if (d < 0 || d > int(SysDataKind::DetailNo))
        throw PropertyError(QStringLiteral("Invalid report function %1").arg(d));
    m_data = SysDataKind(d);
}

QString ReportSysData::textToPrint(const PrintContext& context) const {
    QString value;
    switch (m_data) {
    case SysDataKind::PageNumber:
        value = QString::number(context.pageNumber);
        break;
    case SysDataKind::ReportTitle:
        // Without a report the title is empty and just the prefix prints.
        value = context.report ? context.report->reportTitle() : QString();
        break;
    case SysDataKind::Date:
        value = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        break;
    case SysDataKind::Time:
        value = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        break;
    case SysDataKind::DateTime:
        value = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        break;
    case SysDataKind::DetailNo: {
        ClientDataSet* ds = context.report ? context.report->dataSet() : nullptr;
        // A missing or closed data set prints 0.
        value = QString::number(ds && ds->active() ? ds->recNo() : 0);
        break;
    }
    }
    // The prefix is joined as it stands: "Page " with page 3 gives "Page 3", so a space must be
    // part of the prefix.
    return m_text + value;
}

const PropertyTable& ReportSysData::staticProperties() {
    // Built once, on the first call, and chained to ReportText's table.
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportSysData"), &ReportText::staticProperties());
        t.add(QStringLiteral("Data"), QStringLiteral("TReportSysDataKind"), &ReportSysData::dataValue,
              &ReportSysData::setDataValue);
        t.add(QStringLiteral("Text"), QStringLiteral("string"), &ReportSysData::text,
              &ReportSysData::setText);
        return t;
    }();
    return table;
}

} // namespace platform
