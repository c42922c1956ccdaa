/*
 * Collects page files and hands them over as one fax, either through the fax program or into a
 * spool folder. connect decides the route: with m_connected true, a set m_server means the program
 * and an empty one means the spool. Pages may be added before or after connecting, since only send
 * looks at the connection. A failed connect answers false and fills m_lastError, whereas addFile
 * and send raise FaxError.
 */
#include "host/delivery/FaxJob.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/FaxNumber.h"
#include "host/delivery/FaxSubmission.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>

namespace delivery {

namespace {

using platform::Variant;
using platform::VariantArgs;

QString textArg(const VariantArgs& args, int index, const QString& operation) {
    return platform::argAt(args, index, operation).toText();
}

// The hand-over protocol is line based: a line break in a text would start a command of its own.
void checkPlainText(const QString& what, const QString& value) {
    // Refuses 0x00 to 0x1F and 0x7F, so a tab is refused as well as a line break, while accented
    // letters pass.
    for (QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw FaxError(QStringLiteral("The %1 of the fax contains a control character").arg(what));
    }
}

} // namespace

FaxJob::FaxJob(FaxSettings settings)
    : DispatchObject(QStringLiteral("FaxJob")), m_settings(std::move(settings)) {
    addMethod(QStringLiteral("ConnectFaxServer"), [this](VariantArgs& args) {
        return Variant(connect(textArg(args, 0, QStringLiteral("ConnectFaxServer"))));
    });
    addMethod(QStringLiteral("AddFaxFile"), [this](VariantArgs& args) {
        addFile(textArg(args, 0, QStringLiteral("AddFaxFile")));
        return Variant();
    });
    addMethod(QStringLiteral("SendFax"), [this](VariantArgs& args) {
        const QString op = QStringLiteral("SendFax");
        return Variant(
            send(textArg(args, 0, op), textArg(args, 1, op), textArg(args, 2, op), textArg(args, 3, op)));
    });
    addMethod(QStringLiteral("DisconnectFaxServer"), [this](VariantArgs&) {
        m_connected = false;
        m_server.reset();
        m_files.clear();
        return Variant();
    });
    addProperty(QStringLiteral("LastError"), [this] { return Variant(m_lastError); });
    addProperty(
        QStringLiteral("Reference"), [this] { return Variant(m_reference); },
        [this](const Variant& v) { m_reference = v.toText(); });
    addProperty(QStringLiteral("Queued"), [this] { return Variant(m_queued); });
    addMethod(QStringLiteral("Cancel"), [this](VariantArgs&) {
        // Only sets a flag. send passes it to runSendFax; the spool route does not receive it.
        m_cancel->store(true);
        return Variant();
    });
}

bool FaxJob::connect(const QString& address) {
    // The old connection is dropped first, so a failed attempt leaves the job unconnected even if
    // it was connected before. Pages already added stay.
    m_connected = false;
    m_server.reset();
    m_lastError.clear();
    const QString wanted = address.trimmed();
    const bool byDefault = wanted.isEmpty() || wanted == QLatin1String("127.0.0.1");
    if (m_settings.servers.isEmpty()) {
        if (!byDefault) {
            m_lastError = QStringLiteral("No fax server is set; %1 is not one").arg(wanted);
            return false;
        }
        // The fax program finds its own server and says on sending whether it answered.
        if (m_settings.usesDefaultServer()) {
            // Host and port are blank on purpose: the entry exists so that m_server is set and
            // send chooses the program instead of the spool. No port is probed here.
            m_server = FaxServer{QStringLiteral("Default"), QString(), QString(), 0};
            m_connected = true;
            return true;
        }
        if (!platform::makeFolder(m_settings.spool, platform::FileAccess::Private)) {
            m_lastError = QStringLiteral("The fax spool folder %1 cannot be created").arg(m_settings.spool);
            return false;
        }
        // m_server stays empty, which is what sends the job to the spool.
        m_connected = true;
        return true;
    }
    std::optional<FaxServer> server;
    if (byDefault)
        server = m_settings.servers.first();
    for (const FaxServer& s : m_settings.servers) {
        // The first match wins, and a default chosen above is kept. The comparison uses the
        // address as listed, port included: an entry Office(fax1:4560) is found by "FAX1:4560" but
        // not by "fax1".
        if (!server && s.address.compare(wanted, Qt::CaseInsensitive) == 0)
            server = s;
    }
    if (!server) {
        m_lastError = QStringLiteral("%1 is not a fax server of the list").arg(wanted);
        return false;
    }
    QTcpSocket probe;
    probe.connectToHost(server->host, quint16(server->port));
    // Blocks for at most the configured time, 5 seconds being 5000 ms.
    if (!probe.waitForConnected(m_settings.connectTimeoutSeconds * 1000)) {
        m_lastError = QStringLiteral("The fax server %1 does not answer on port %2: %3")
                          .arg(server->host)
                          .arg(server->port)
                          .arg(probe.errorString());
        return false;
    }
    // The probe only shows that the port accepts connections; it carries no fax data.
    probe.abort();
    m_server = server;
    m_connected = true;
    return true;
}

void FaxJob::addFile(const QString& path) {
    const QFileInfo file(platform::nativePath(path));
    if (!file.isFile() || !file.isReadable())
        throw FaxError(QStringLiteral("The fax page %1 cannot be read").arg(path));
    // The absolute path stays valid if the working directory changes before sending. A file added
    // twice is sent twice.
    m_files.append(file.absoluteFilePath());
}

QString FaxJob::send(const QString& number, const QString& receiver, const QString& user,
                     const QString& tag) {
    FaxSubmission job;
    job.faxNumber = number.trimmed();
    // Number and texts are checked before the connection and the pages, and nothing in the job
    // changes until the hand-over has succeeded.
    job.dialString = dialString(number);
    checkPlainText(QStringLiteral("receiver"), receiver);
    checkPlainText(QStringLiteral("user"), user);
    checkPlainText(QStringLiteral("tag"), tag);
    if (!m_connected)
        throw FaxError(QStringLiteral("The fax job is not connected to a fax server"));
    if (m_files.isEmpty())
        throw FaxError(QStringLiteral("The fax to %1 has no pages").arg(job.faxNumber));
    job.receiverKey = receiver;
    job.userId = user;
    job.tag = tag;
    job.files = m_files;
    job.created = QDateTime::currentDateTime();
    job.reference = m_reference;
    const QString result = m_server ? runSendFax(m_settings, *m_server, job, m_cancel.get())
                                    : spoolFaxJob(m_settings.spool, job);
    // Reached only when the hand-over did not throw, so after a failure the pages are still there
    // for another attempt. The connection stays open for the next fax, which needs its own pages.
    m_files.clear();
    m_queued = !m_server;
    return result;
}

} // namespace delivery
