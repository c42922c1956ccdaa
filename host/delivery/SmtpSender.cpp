/*
 * Sends one message in one blocking libcurl session and turns the outcome into the server's reply
 * or a MailError. During the transfer libcurl calls back for the message bytes, for recording the
 * dialogue in the transcript, and for running the caller's events and testing the cancel flag.
 * Afterwards the transcript's codes and the upload position tell a refusal, a loss in mid-message
 * and other failures apart. Results are taken from the session before the handle is freed, since
 * freeing it still talks to the server.
 */
#include "host/delivery/SmtpSender.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/SmtpTranscript.h"
#include "platform/system/NativePath.h"

#include <QCoreApplication>
#include <QFile>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <sys/socket.h>

namespace delivery {

namespace {

// Refers to the caller's message without copying it, so the message must outlive the transfer. The
// position counts bytes given to libcurl, which need not have reached the server yet.
struct Upload {
    const QByteArray* data;
    qsizetype position = 0;
};

// Gives the next part of the message, as much as the buffer holds. With a 65536-byte buffer,
// 100000 bytes go out as 65536, then 34464, then 0, which tells libcurl that the message is
// complete.
size_t readMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const qsizetype n = qMin<qsizetype>(qsizetype(size * count), upload->data->size() - upload->position);
    memcpy(buffer, upload->data->constData() + upload->position, size_t(n));
    upload->position += n;
    return size_t(n);
}

// For SMTP the header types carry replies and commands. The message and the TLS data come under
// other types and are dropped here, which keeps the mail's text out of the log. One call may bring
// several lines, so the text is split.
int recordDialogue(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    auto* transcript = static_cast<SmtpTranscript*>(user);
    const QString text = QString::fromUtf8(data, qsizetype(size));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (type == CURLINFO_HEADER_IN)
            transcript->serverLine(line);
        else
            transcript->clientLine(line);
    }
    return 0;
}

// libcurl calls this often while data moves and about once a second while it waits.
int whileWaiting(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // A result other than 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. The flag is read
    // after the events ran, so a cancel set by one of them counts at once; a null pointer means
    // the session cannot be cancelled.
    return cancel && cancel->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

QByteArray url(const MailSettings& s) {
    const char* scheme = s.security == MailSettings::Security::Tls ? "smtps" : "smtp";
    QString host = s.server;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 address
    return QByteArray(scheme) + "://" + host.toUtf8() + ':' + QByteArray::number(s.port);
}

} // namespace

QString SmtpSender::send(const QString& from, const QStringList& receivers, const QByteArray& message,
                         const std::atomic<bool>* cancel) {
    static std::once_flag initialised;
    // The global setup must run once per process before other libcurl calls; call_once also holds
    // back a second thread until it is done.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<curl_slist, ListDeleter> rcpt;
    // The append takes the list and returns its head, so ownership is released for the call and
    // taken back from the result. The string is copied, so the temporary may go.
    for (const QString& r : receivers)
        rcpt.reset(curl_slist_append(rcpt.release(), ('<' + r.toUtf8() + '>').constData()));

    // Everything the handle points at is declared before it, so it outlives the handle's cleanup
    // (which still sends QUIT and reports it to the transcript).
    SmtpTranscript transcript;
    transcript.note(
        QStringLiteral("session with %1 for %2").arg(m_settings.serverText(), receivers.join(", ")));
    Upload upload{&message};
    // Zeroed so that an empty first byte later shows that libcurl left no text of its own.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url(m_settings);
    const QByteArray sender = '<' + from.toUtf8() + '>';
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(platform::nativePath(m_settings.caFile));
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw MailError(QStringLiteral("The mail library could not be started"));
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets 30 seconds at most: a setting of 120 gives 30, one of 10 gives 10. The next
    // option limits the session as a whole.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMin(m_settings.timeoutSeconds, 30)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(m_settings.timeoutSeconds));
    // Each reply of the server within the same time, the one to QUIT as well: the cleanup after a
    // server that stalled would otherwise wait two minutes for it.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_settings.timeoutSeconds));
    // libcurl calls whileWaiting only when progress is switched on; without this line neither
    // events nor cancel would work.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, whileWaiting);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // feeds the transcript; nothing is printed
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, recordDialogue);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transcript);
    // CURLUSESSL_ALL makes the session fail when the server offers no TLS, instead of going on in
    // plain text with the login.
    if (m_settings.security == MailSettings::Security::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!m_settings.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!m_settings.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const CURLcode result = curl_easy_perform(c);
    // A server that let the time run out would be waited for once more for its answer to QUIT:
    // its connection is closed instead, so one stall costs one timeout.
    if (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_ABORTED_BY_CALLBACK) {
        curl_socket_t socket = CURL_SOCKET_BAD;
        // The socket is shut down but not closed, because the handle still owns it and closes it
        // in its cleanup.
        if (curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
            ::shutdown(socket, SHUT_RDWR);
    }
    // Must be read before curl.reset(), whose QUIT can bring a further reply that would take the
    // place of the answer to the message.
    const QString reply = transcript.lastReply();
    // 354 is the server's go-ahead for the message text. If it is still the last code, no final
    // answer to the message was recorded.
    const bool lostInData = transcript.lastCode() == 354;
    const QString reason = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result)).trimmed();
    // Frees the handle before the log is written, so that the QUIT dialogue is in the log too.
    curl.reset();
    const QString to = receivers.join(QStringLiteral(", "));
    if (result == CURLE_OK) {
        transcript.note(QStringLiteral("handed over"));
        transcript.appendTo(m_settings.logFolder);
        return reply;
    }
    transcript.note(QStringLiteral("failed: ") + reason);
    transcript.appendTo(m_settings.logFolder);
    // Tested before the refusal, so a cancelled session is reported as cancelled even if the
    // server had refused something.
    if (result == CURLE_ABORTED_BY_CALLBACK)
        throw MailError(
            QStringLiteral("The mail to %1 was cancelled while it was handed to %2; it may not have "
                           "been delivered")
                .arg(to, m_settings.serverText()));
    if (transcript.refusalCode() >= 400)
        throw MailError(QStringLiteral("The SMTP server %1 refused the mail to %2: %3")
                            .arg(m_settings.serverText(), to, transcript.refusal()),
                        transcript.refusalCode(), transcript.refusal());
    // The whole message went out and no answer came: the server may have taken it.
    if (lostInData && upload.position == message.size() && result == CURLE_OPERATION_TIMEDOUT)
        throw MailError(
            QStringLiteral("The SMTP server %1 received the whole mail to %2 and then did not answer "
                           "(%3); it may not have been delivered")
                .arg(m_settings.serverText(), to, reason));
    if (lostInData)
        throw MailError(
            QStringLiteral("The connection to the SMTP server %1 was lost while the mail to %2 was "
                           "being sent (%3); it was not delivered")
                .arg(m_settings.serverText(), to, reason));
    // Reached when no refusal was recorded and the last code is not 354, for example when the host
    // name is not found or the TLS handshake fails.
    throw MailError(QStringLiteral("The mail to %1 could not be sent through %2: %3")
                        .arg(to, m_settings.serverText(), reason));
}

} // namespace delivery
