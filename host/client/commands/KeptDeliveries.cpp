// corvane outbox [--send] and corvane faxspool [--send]: the mails and faxes a send run kept because
// no server was set. --send hands each to the server the settings name now, completes its send-log
// row and raises the send counts of its vouchers.
#include "host/client/Command.h"
#include "host/client/HostSetup.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/FaxSettings.h"
#include "host/delivery/FaxSubmission.h"
#include "host/delivery/MailSettings.h"
#include "host/delivery/Outbox.h"
#include "host/delivery/SmtpSender.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/system/Console.h"
#include "platform/system/InstallationFiles.h"
#include "platform/system/NativePath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrlQuery>

using platform::Variant;

namespace corvane {
namespace {

// What the send run noted with a kept mail or fax: its row and the pages whose counts wait for it.
struct KeptRow {
    // All of these are plain strings with no check here. creator is also the user the completer
    // signs in as, and an empty database makes it connect to SDTest. date and time, together with
    // the text the row was kept with, pick out the send-log row.
    QString company, creator, program, receiver, date, time, database;
    QList<QStringList> counts; // table, field, condition

    // The reference is a URL query string. "company=C1&program=P1&receiver=R1&count=T%09F%09W"
    // gives company C1, program P1, receiver R1 and one count of three parts, T, F and W. A key
    // that is absent gives an empty string, and text that is no query at all gives a row for which
    // complete() is false.
    static KeptRow parse(const QString& text) {
        const QUrlQuery q(text);
        const auto value = [&q](const char* key) {
            return q.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
        };
        // The values fill the fields by position. All seven are strings, so a changed order in the
        // declaration would compile and still put them in the wrong fields.
        KeptRow r{value("company"), value("creator"), value("program"),  value("receiver"),
                  value("date"),    value("time"),    value("database"), {}};
        // count may occur several times, once for each page, so it is read with
        // allQueryItemValues. Full decoding has to come first, because the tab that parts the
        // three values is itself escaped in the query.
        for (const QString& c : q.allQueryItemValues(QStringLiteral("count"), QUrl::FullyDecoded))
            r.counts << c.split(QLatin1Char('\t'));
        return r;
    }
    // A row without these three is not looked up at all: the mail or fax is still sent and
    // removed, and no server is asked to complete anything. creator, date and time are not tested
    // here.
    bool complete() const { return !company.isEmpty() && !program.isEmpty() && !receiver.isEmpty(); }
};

// Makes an SQL text literal by doubling each apostrophe inside it: O'Neil becomes 'O''Neil', and
// an empty string becomes ''.
QString quoted(QString v) {
    return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The application server signed in as the user who sent, for the row and the counts.
class KeptRowCompleter {
public:
    // Returns false with the reason in why when the sign-in, the row or a count fails. The callers
    // run this after the delivery has succeeded, so they only report a false and don't send again.
    bool complete(const KeptRow& row, const QString& keptText, const QString& doneText, QString& why) {
        try {
            // Rows are handled one after another, and a new connection is made only when the user
            // or the company differs from the last one. Three rows of one user and company
            // therefore sign in once.
            if (!m_server.isObject() || m_user != row.creator || m_company != row.company) {
                QString error;
                if (!registerInstallationServices(row.creator, &error)) {
                    why = error;
                    return false;
                }
                m_server = Variant(platform::CreateAutomationObject(QStringLiteral("VazeruvI.Class1")));
                platform::invoke(
                    m_server, QStringLiteral("Connect"),
                    {Variant(QList<Variant>{row.program, row.creator, row.company,
                                            row.database.isEmpty() ? QStringLiteral("SDTest") : row.database,
                                            QString()})});
                m_user = row.creator;
                m_company = row.company;
            }
            const QDateTime now = QDateTime::currentDateTime();
            const QString date = now.toString(QStringLiteral("yyyyMMdd"));
            // The WHERE part names the row by its old state, TA003='O' with the kept text, date
            // and time, and the SET part moves it to 'Y' with the new ones. A row that was
            // completed once no longer matches, so it can't be completed twice. The date fills
            // both places marked %1, and the tenth value needs a second arg call because one call
            // takes nine strings at most.
            Variant sql(
                QStringLiteral("UPDATE $$ADMTA SET CREATE_DATE=%1, TA003='Y', TA004=%2, TA005=%3, TA006=%1 "
                               "WHERE COMPANY=%4 AND CREATOR=%5 AND TA001=%6 AND TA002=%7 AND TA003='O' "
                               "AND TA004=%8 AND TA005=%9 AND TA006=%10")
                    .arg(quoted(date), quoted(doneText), quoted(now.toString(QStringLiteral("HH:mm:ss"))),
                         quoted(row.company), quoted(row.creator), quoted(row.program), quoted(row.receiver),
                         quoted(keptText), quoted(row.time))
                    .arg(quoted(row.date)));
            platform::VariantArgs args{Variant::reference(sql)};
            // A result under 1 is taken to mean that no row matched. Leaving here, before the loop
            // below, keeps the counts from being raised again for a row that is already done.
            if (platform::invoke(m_server, QStringLiteral("RunFreeSQL"), args).toInt() < 1) {
                why = QStringLiteral("its send-log row is no longer waiting");
                return false;
            }
            for (const QStringList& c : row.counts) {
                // value() gives an empty string for a part that is absent, where an index past the
                // end would not be allowed.
                Variant page(QList<Variant>{c.value(0), c.value(1), c.value(2)});
                platform::VariantArgs countArgs{Variant::reference(page)};
                platform::invoke(m_server, QStringLiteral("UpdatePrintCount"), countArgs);
            }
            return true;
        } catch (const platform::AutomationError& e) {
            // Automation errors end here as text. The callers catch only mail or fax errors around
            // this call, so one that escaped would leave the delivered message in its folder to be
            // sent again.
            why = e.text();
            return false;
        }
    }

private:
    Variant m_server;
    QString m_user;
    QString m_company;
};

// Both commands take an empty clientFolder in the result as the sign that there is no
// installation, and test it before they read any settings.
delivery::DeliveryInstallation installation() {
    const platform::InstallationFiles client =
        platform::LocateInstallationFiles(QStringLiteral("ClientPath"), QStringLiteral("CorvaneC.ini"));
    return {platform::nativePath(client.basePath), client.iniFileName};
}

// send is reset first, so it is defined even on failure. Giving --send twice is the same as giving
// it once; the first other argument is reported, and the command then ends with 2.
bool parseArgs(const QString& command, const QStringList& args, bool& send) {
    send = false;
    for (const QString& a : args) {
        if (a != QLatin1String("--send")) {
            err(QStringLiteral("corvane %1: unknown option %2").arg(command, a));
            return false;
        }
        send = true;
    }
    return true;
}

// Returns 2 for wrong arguments, 1 when something is not set up or at least one mail stayed
// behind, and 0 otherwise. Listing comes before the server check, so the outbox can be looked at
// while no server is set.
int runOutbox(const QStringList& args) {
    bool send = false;
    if (!parseArgs(QStringLiteral("outbox"), args, send))
        return 2;
    const delivery::DeliveryInstallation inst = installation();
    if (inst.clientFolder.isEmpty()) {
        err(QStringLiteral("corvane outbox: no installation; %1").arg(installationHint()));
        return 1;
    }
    try {
        const delivery::MailSettings settings = delivery::MailSettings::read(inst);
        if (settings.outbox.isEmpty()) {
            out(QStringLiteral("no outbox is set ([Mail] Outbox of %1)").arg(inst.iniFile));
            return 0;
        }
        const QDir folder(settings.outbox);
        // The names are sorted, so listing and sending go through the mails in the same order from
        // run to run.
        const QStringList kept = folder.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
        if (!send) {
            for (const QString& name : kept) {
                const KeptRow row =
                    KeptRow::parse(delivery::readOutboxEnvelope(folder.filePath(name)).reference);
                out(QStringLiteral("%1: to %2")
                        .arg(folder.filePath(name), platform::escapeControls(row.receiver)));
            }
            out(QStringLiteral("%1 mails in the outbox %2").arg(kept.size()).arg(settings.outbox));
            return 0;
        }
        if (settings.server.isEmpty()) {
            err(QStringLiteral("corvane outbox: no SMTP server is set ([Mail] Server of %1)")
                    .arg(inst.iniFile));
            return 1;
        }
        // One completer serves the whole loop, so that its connection carries over from mail to
        // mail.
        KeptRowCompleter completer;
        int sent = 0;
        for (const QString& name : kept) {
            const QString file = folder.filePath(name);
            const delivery::OutboxEnvelope envelope = delivery::readOutboxEnvelope(file);
            QFile message(file);
            // A mail skipped here stays in the folder and is not counted as sent, so the command
            // ends with 1.
            if (!message.open(QIODevice::ReadOnly) || envelope.to.isEmpty()) {
                err(QStringLiteral("corvane outbox: %1 cannot be read or names no receiver").arg(file));
                continue;
            }
            // A MailError in here concerns one mail: its files stay for a later run and the loop
            // goes on. One raised outside this block, such as while the settings are read, ends
            // the command.
            try {
                const QString reply =
                    delivery::SmtpSender(settings).send(envelope.from, envelope.to, message.readAll());
                message.close();
                const KeptRow row = KeptRow::parse(envelope.reference);
                QString why;
                // By now the server has taken the mail. A failed completion is therefore only
                // reported, and the files below are removed all the same; keeping them would send
                // the mail a second time on the next run.
                if (row.complete() &&
                    !completer.complete(row, QStringLiteral("Send e-Mail written to the outbox !"),
                                        QStringLiteral("Send e-Mail Complete !"), why))
                    err(QStringLiteral(
                            "corvane outbox: %1 was sent, but its send-log row and counts were not "
                            "completed: %2")
                            .arg(file, why));
                QFile::remove(file);
                // The filter lets only names ending in .eml through, so cutting four characters
                // leaves the stem: 0001.eml goes together with 0001.ini.
                QFile::remove(file.left(file.size() - 4) + QStringLiteral(".ini"));
                ++sent;
                out(QStringLiteral("sent to %1: %2").arg(envelope.to.join(QStringLiteral(", ")), reply));
            } catch (const delivery::MailError& e) {
                err(QStringLiteral("not sent to %1: %2")
                        .arg(envelope.to.join(QStringLiteral(", ")), e.text()));
            }
        }
        const QString summary =
            QStringLiteral("sent %1 of %2 mails of the outbox").arg(sent).arg(kept.size());
        // With three mails kept and one refused this prints "sent 2 of 3" as an error and returns
        // 1. An empty outbox gives 0 of 0, which is a success.
        if (sent < kept.size()) {
            err(QStringLiteral("corvane outbox: ") + summary);
            return 1;
        }
        out(summary);
        return 0;
    } catch (const delivery::MailError& e) {
        err(QStringLiteral("corvane outbox: %1").arg(e.text()));
        return 1;
    }
}

// Takes the same course as runOutbox, but a kept fax is a folder of its own instead of a pair of
// files.
int runFaxSpool(const QStringList& args) {
    bool send = false;
    if (!parseArgs(QStringLiteral("faxspool"), args, send))
        return 2;
    const delivery::DeliveryInstallation inst = installation();
    if (inst.clientFolder.isEmpty()) {
        err(QStringLiteral("corvane faxspool: no installation; %1").arg(installationHint()));
        return 1;
    }
    try {
        const delivery::FaxSettings settings = delivery::FaxSettings::read(inst);
        if (settings.spool.isEmpty()) {
            out(QStringLiteral("no fax spool is set ([Fax] Spool of %1)").arg(inst.iniFile));
            return 0;
        }
        const QDir folder(settings.spool);
        // Without NoDotAndDotDot the spool itself and its parent would be in the list, to be read
        // as jobs and, once sent, removed with all they hold.
        const QStringList jobs = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (!send) {
            for (const QString& name : jobs) {
                const delivery::FaxSubmission job = delivery::readSpooledFaxJob(folder.filePath(name));
                out(QStringLiteral("%1: to %2 (%3)")
                        .arg(folder.filePath(name), job.receiverKey, job.faxNumber));
            }
            out(QStringLiteral("%1 faxes in the spool %2").arg(jobs.size()).arg(settings.spool));
            return 0;
        }
        if (settings.servers.isEmpty()) {
            err(QStringLiteral("corvane faxspool: no fax server is set ([Fax] Servers of %1)")
                    .arg(inst.iniFile));
            return 1;
        }
        KeptRowCompleter completer;
        int sent = 0;
        for (const QString& name : jobs) {
            const QString path = folder.filePath(name);
            const delivery::FaxSubmission job = delivery::readSpooledFaxJob(path);
            try {
                // The test above guarantees that the list has a first entry. Further servers are
                // not tried when this one fails; the job then stays in the spool.
                const QString request = delivery::runSendFax(settings, settings.servers.first(), job);
                const KeptRow row = KeptRow::parse(job.reference);
                QString why;
                if (row.complete() &&
                    !completer.complete(row, QStringLiteral("Send Fax written to the spool !"),
                                        QStringLiteral("Send Fax Complete !"), why))
                    err(QStringLiteral(
                            "corvane faxspool: %1 was sent, but its send-log row and counts were not "
                            "completed: %2")
                            .arg(path, why));
                // The whole job folder goes once the fax is handed over, whether or not its row
                // could be completed, so that the next run doesn't send it again.
                QDir(path).removeRecursively();
                ++sent;
                out(QStringLiteral("sent to %1 (%2): request %3")
                        .arg(job.receiverKey, job.faxNumber, request));
            } catch (const delivery::FaxError& e) {
                err(QStringLiteral("not sent to %1 (%2): %3")
                        .arg(platform::escapeControls(job.receiverKey),
                             platform::escapeControls(job.faxNumber), e.text()));
            }
        }
        const QString summary = QStringLiteral("sent %1 of %2 faxes of the spool").arg(sent).arg(jobs.size());
        if (sent < jobs.size()) {
            err(QStringLiteral("corvane faxspool: ") + summary);
            return 1;
        }
        out(summary);
        return 0;
    } catch (const delivery::FaxError& e) {
        err(QStringLiteral("corvane faxspool: %1").arg(e.text()));
        return 1;
    }
}

// Nothing here calls runOutbox directly. It is reached through this object, which is constructed
// with the other static objects of the program.
const CommandRegistration outboxRegistration({
    QStringLiteral("outbox"),
    QStringLiteral("[--send]"),
    QStringLiteral("lists the mails the outbox keeps; --send hands them to the SMTP server of [Mail] and "
                   "completes their send-log rows and send counts"),
    runOutbox,
});

const CommandRegistration faxSpoolRegistration({
    QStringLiteral("faxspool"),
    QStringLiteral("[--send]"),
    QStringLiteral("lists the faxes the spool keeps; --send hands them to the first fax server of [Fax] and "
                   "completes their send-log rows and send counts"),
    runFaxSpool,
});

} // namespace
} // namespace corvane
