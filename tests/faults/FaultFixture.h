#pragma once

// The demo installation of the send tests and what the fault tests add to it: the host's services
// on the same database (so coded messages read as the user sees them), the message dialogs a run
// shows, a print run into a PDF file, and the database's own view of its health.
#include "report/SendFixture.h"
#include "tests/support/PdfInfo.h"

#include "host/services/HostServices.h"
#include "platform/components/MessageDialog.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/ReportPrinter.h"

#include <QProcess>
#include <QRegularExpression>

// Answers every message dialog while it lives and keeps what each said.
struct ShownDialogs {
    explicit ShownDialogs(int answer = platform::mrOk) : answer(answer) {
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            texts << r.text;
            return this->answer;
        });
    }
    ~ShownDialogs() { platform::setMessageDialogResponder({}); }
    ShownDialogs(const ShownDialogs&) = delete;
    ShownDialogs& operator=(const ShownDialogs&) = delete;

    int answer;
    QStringList texts;
};

class FaultInstallation : public SendInstallation {
public:
    FaultInstallation() {
        host::registerHostServices(data.file, {}, QStringLiteral("KT"));
        platform::Variant services(
            platform::CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
        platform::invoke(services, QStringLiteral("Connect"));
        owner.SetHostServices(services);
    }
    ~FaultInstallation() { host::unregisterHostServices(); }

    // K001 has vouchers 0001 (two pages) and 0002; K002 has 0003.
    void threeVouchersOfTwoCustomers() {
        addCustomer(QStringLiteral("K001"), QStringLiteral("02-2345-6789"), QStringLiteral("buyer@k001.tw"));
        addCustomer(QStringLiteral("K002"), QStringLiteral("03-1234-5678"), QStringLiteral("mary@k002.tw"));
        addOrder(QStringLiteral("0001"), QStringLiteral("K001"), 3);
        addOrder(QStringLiteral("0002"), QStringLiteral("K001"), 1);
        addOrder(QStringLiteral("0003"), QStringLiteral("K002"), 2);
    }

    QList<qint64> printCounts() const {
        QList<qint64> out;
        for (const QString& n : orders)
            out << printCount(n);
        return out;
    }
    QList<qint64> sendCounts() const {
        QList<qint64> out;
        for (const QString& n : orders)
            out << sendCount(n);
        return out;
    }

    // What SQLite's own check says of the database file: "ok" when it is sound.
    QString integrity() const { return data.text(QStringLiteral("PRAGMA integrity_check")); }

    // The text a coded message shows: the catalogue's template with its arguments.
    QString message(const QString& type, const QString& id, const QStringList& args) const {
        QString text = data.text(
            QStringLiteral("SELECT MS003 FROM ADMMS WHERE MS001 = '%1' AND MS002 = '%2'").arg(type, id));
        for (const QString& a : args)
            text.replace(text.indexOf(QStringLiteral("%s")), 2, a);
        return text;
    }
    // What every text of the message with these first arguments begins with: up to the first
    // argument not given.
    QString messageOpening(const QString& type, const QString& id, const QStringList& args = {}) const {
        return message(type, id, args).section(QStringLiteral("%s"), 0, 0);
    }
    // Prints the layout's report into a PDF file, as a user's print set-up that chose a file.
    static bool printTo(TfrmVRBaseFmt& layout, const QString& pdf) {
        platform::PrintOptions options;
        options.outputFileName = pdf;
        layout.QuickRep1->printer()->setPrintOptions(options);
        layout.OutputMode = 1;
        return layout.PrintReport();
    }
};
