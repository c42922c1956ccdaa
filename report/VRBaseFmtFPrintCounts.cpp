// The print counts of a run, raised on the server once its output is complete.
#include "report/VRBaseFmtF.h"

#include "runtime/AlertLog.h"

#include "platform/automation/AutomationObject.h"
#include "platform/components/MessageDialog.h"

namespace {

const QString PrintCountLog = QStringLiteral("PrintCount");

} // namespace

int TfrmVRBaseFmt::raisePrintCounts(const report::PrintCountList& counts) {
    if (counts.isEmpty())
        return 0;
    int failed = 0;
    QString why;
    const auto notCounted = [&](const platform::Variant& params, const QString& error) {
        // The pages are printed: the alert log keeps which vouchers were not counted.
        QStringList parts;
        for (const platform::Variant& v : params.elements())
            parts << platform::ScalarText(v);
        runtime::WriteAlertLog(PrintCountLog,
                               QStringLiteral("The print count of %1 could not be raised: %2")
                                   .arg(parts.join(QLatin1Char(' ')), error),
                               QStringLiteral("D"));
        if (failed++ == 0)
            why = error;
    };
    const platform::Variant server = m_owner.appServer();
    if (server.isObject() && server.toObject()->hasMember(QStringLiteral("UpdatePrintCounts"))) {
        // The run's counts in one call and one transaction on the server: all or none.
        try {
            platform::Variant list = counts.toVariant();
            platform::VariantArgs args{platform::Variant::reference(list)};
            platform::invoke(server, QStringLiteral("UpdatePrintCounts"), args);
        } catch (const platform::AutomationError& e) {
            counts.forEach([&](const platform::Variant& params) { notCounted(params, e.text()); });
        }
    } else {
        counts.forEach([&](const platform::Variant& params) {
            try {
                UpdatePrintCount(params);
            } catch (const platform::AutomationError& e) {
                notCounted(params, e.text());
            }
        });
    }
    if (failed > 0)
        showCoded(QStringLiteral("E;000061;%1;%2").arg(failed).arg(why), platform::mtError, platform::mbOK);
    return failed;
}
