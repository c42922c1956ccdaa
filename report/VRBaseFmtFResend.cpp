// Sending again: the send list narrowed to the receivers whose last sending failed.
#include "report/VRBaseFmtF.h"

#include "report/LayoutError.h"
#include "report/SendLog.h"
#include "report/SendRecords.h"
#include "runtime/Conditions.h"

#include "platform/report/ClientDataSet.h"

#include <QHash>

namespace {

// Receivers per statement: the IN list stays well inside what every server takes.
constexpr int ReceiversPerQuery = 200;

} // namespace

int TfrmVRBaseFmt::KeepFailedReceivers(report::SendChannel channel) {
    QStringList receivers;
    for (const QString& line : m_sendList)
        receivers << report::ParseSendLine(line).receiver;
    // Only the final rows of this company, this program and this way of sending count: "Y" sent,
    // "N" failed, "O" waiting in the outbox or spool. Rows written at the same second keep the order the
    // server answers them in, which is the order they were written.
    struct Last {
        QString when;
        bool failed = false;
    };
    QHash<QString, Last> last;
    for (int from = 0; from < receivers.size(); from += ReceiversPerQuery) {
        QStringList quoted;
        for (const QString& r : receivers.mid(from, ReceiversPerQuery))
            quoted << runtime::QuotedSql(r);
        const QString sql =
            QStringLiteral("SELECT TA002,TA003,TA004,TA005,TA006 FROM $$ADMTA WHERE COMPANY=") +
            runtime::QuotedSql(CompanyID) + QStringLiteral(" AND TA001=") + runtime::QuotedSql(ProgramID) +
            QStringLiteral(" AND TA003 IN ('Y','N','O') AND TA002 IN (") + quoted.join(QLatin1Char(',')) +
            QLatin1Char(')');
        const int opened = OpenRemoteData(ClientDataSet2, platform::Variant(sql));
        if (opened < 0)
            throw report::LayoutError(QStringLiteral("The send log could not be read."));
        if (opened == 0)
            continue;
        for (ClientDataSet2->first(); !ClientDataSet2->eof(); ClientDataSet2->next()) {
            const std::optional<report::SendChannel> of =
                report::ChannelOfText(ClientDataSet2->displayText(QStringLiteral("TA004")));
            if (of && *of != channel)
                continue;
            const QString receiver = ClientDataSet2->displayText(QStringLiteral("TA002"));
            const QString when = ClientDataSet2->displayText(QStringLiteral("TA006")) +
                                 ClientDataSet2->displayText(QStringLiteral("TA005"));
            Last& l = last[receiver];
            if (when >= l.when) {
                l.when = when;
                l.failed = ClientDataSet2->displayText(QStringLiteral("TA003")) == QLatin1String("N");
            }
        }
        ClientDataSet2->close();
    }
    QStringList kept;
    for (const QString& line : m_sendList) {
        const auto found = last.constFind(report::ParseSendLine(line).receiver);
        if (found != last.constEnd() && found->failed)
            kept << line;
    }
    m_sendList = kept;
    return int(m_sendList.size());
}
