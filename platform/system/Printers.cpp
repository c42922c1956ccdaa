/*
 * Asks CUPS about its print queues and turns the answers into PrintQueue values. There are two
 * sources: printQueues() reads the library's destination list, where states are option texts,
 * while printQueue() sends an IPP request for one queue and reads typed attributes. When either
 * fails, unreachable() makes a trial connection to find the system's reason, and the library's own
 * error text is used if that connection succeeds. Names take the form of destName() in the list
 * and in defaultPrinterName(), so that they can be compared.
 */
#include "platform/system/Printers.h"

#include <cups/cups.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>

namespace platform {

namespace {

// Releases the destination list on each way out of printQueues(); cupsFreeDests() accepts the
// initial 0 and null.
struct DestsFreed {
    int count = 0;
    cups_dest_t* dests = nullptr;
    ~DestsFreed() { cupsFreeDests(count, dests); }
};

QString lastCupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

// Connects to the print server as the library would and answers errno, 0 when it can; the
// library's own error text after a failed connection is that of closing it.
int connectError(const QByteArray& server, int port) {
    // A server name starting with "/" is the path of a local socket.
    if (server.startsWith('/')) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the field is copied into the zeroed structure, so the path always
        // ends in a null byte.
        std::strncpy(address.sun_path, server.constData(), sizeof address.sun_path - 1);
        // errno is taken here, before close() could change it; a failed socket() skips connect()
        // and gives its own code.
        const int code =
            fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        return code;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    // A name that does not resolve has no errno of its own, so it is reported as an unreachable
    // host.
    if (::getaddrinfo(server.constData(), service.constData(), &hints, &found) != 0 || !found)
        return EHOSTUNREACH;
    // Stays the answer when no socket can be made for any of the addresses.
    int code = ECONNREFUSED;
    // The addresses are tried in turn until one connects; if none does, the code of the last one
    // tried is returned.
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        code = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        // The socket does not block, so a connection under way is waited for here, at most 5000 ms
        // per address: three silent addresses can take 15 seconds. getsockopt() stores the outcome
        // in code before the conditional reads it, and 0 there means connected. No event in time,
        // or a failed call, counts as a timeout.
        if (code == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            socklen_t size = sizeof code;
            code = ::poll(&p, 1, 5000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) == 0
                       ? code
                       : ETIMEDOUT;
        }
        ::close(fd);
        if (code == 0)
            break;
    }
    ::freeaddrinfo(found);
    return code;
}

// Why the print server cannot be reached, in the system's words, or empty when it can.
QString unreachable() {
    const QByteArray server(cupsServer());
    const qsizetype colon = server.lastIndexOf(':');
    const bool local = server.startsWith('/');
    // "print1:631" is cut at the colon to "print1", as the port comes from ippPort(). A socket
    // path and a name ending in "]" are kept whole, since their colons do not introduce a port.
    const QByteArray host = !local && colon > 0 && !server.endsWith(']') ? server.left(colon) : server;
    const int code = connectError(host, ippPort());
    if (code == 0)
        return {};
    return QStringLiteral("CUPS at %1 does not answer: %2")
        .arg(local ? QString::fromUtf8(server)
                   : QString::fromUtf8(host) + QLatin1Char(':') + QString::number(ippPort()),
             QString::fromLocal8Bit(std::strerror(code)));
}

// The destination's own name; an instance ("name/instance") is an option set of that queue.
QString destName(const cups_dest_t& d) {
    return d.instance ? QString::fromUtf8(d.name) + QLatin1Char('/') + QString::fromUtf8(d.instance)
                      : QString::fromUtf8(d.name);
}

// Builds a queue from the option texts of a list entry. An option that is missing reads as an
// empty text, so a queue that says nothing of its state counts as accepting and not stopped.
PrintQueue queueOf(const cups_dest_t& d, const QString& defaultName) {
    PrintQueue q;
    q.name = destName(d);
    q.isDefault = q.name == defaultName;
    const auto option = [&d](const char* name) {
        return QString::fromUtf8(cupsGetOption(name, d.num_options, d.options));
    };
    // "5" is the IPP number for a stopped printer, the value printQueue() compares as
    // IPP_PSTATE_STOPPED.
    q.stopped = option("printer-state") == QLatin1String("5");
    q.accepting = option("printer-is-accepting-jobs") != QLatin1String("false");
    q.stateMessage = option("printer-state-message");
    q.info = option("printer-info");
    // "media-empty,toner-low" gives two reasons, "none" gives an empty list.
    for (const QString& r : option("printer-state-reasons").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (r != QLatin1String("none"))
            q.stateReasons << r;
    return q;
}

} // namespace

QStringList printerNames() {
    QStringList names;
    for (const PrintQueue& q : printQueues())
        names << q.name;
    return names;
}

QString defaultPrinterName() {
    // A null name asks for the default destination. The result belongs to the caller, so its name
    // is copied before it is freed.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return {};
    const QString name = destName(*dest);
    cupsFreeDests(1, dest);
    return name;
}

QList<PrintQueue> printQueues(QString* error) {
    DestsFreed d;
    d.count = cupsGetDests2(CUPS_HTTP_DEFAULT, &d.dests);
    // An empty list is an error only if CUPS also reports a failure. "Not found" means there are
    // no destinations, which gives an empty list and leaves error untouched.
    if (d.count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        if (error) {
            *error = unreachable();
            if (error->isEmpty())
                *error = lastCupsError();
        }
        return {};
    }
    // Found in a pass of its own, because queueOf() needs the default's name for every entry,
    // including those listed before it.
    QString defaultName;
    for (int i = 0; i < d.count; ++i)
        if (d.dests[i].is_default)
            defaultName = destName(d.dests[i]);
    QList<PrintQueue> queues;
    for (int i = 0; i < d.count; ++i)
        queues << queueOf(d.dests[i], defaultName);
    return queues;
}

std::optional<PrintQueue> printQueue(const QString& name, QString* error) {
    // Asked of the server itself: the list's copy of a queue's state may be old, and it carries no
    // state message.
    const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    // The server's own name in the printer's address; a local socket is "localhost".
    const QByteArray server = QByteArray(cupsServer());
    const qsizetype colon = server.lastIndexOf(':');
    const QByteArray host = server.startsWith('/')               ? QByteArray("localhost")
                            : colon > 0 && !server.endsWith(']') ? server.left(colon)
                                                                 : server;
    // Assembled by the library so that special characters in a queue name are encoded; the queue
    // "laser" gets the path "/printers/laser".
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, host.constData(), ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-name",
                                         "printer-state",
                                         "printer-state-message",
                                         "printer-state-reasons",
                                         "printer-is-accepting-jobs",
                                         "printer-info"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                  nullptr, wanted);
    // cupsDoRequest() frees the request itself, so only the answer is owned here, and it may be
    // null.
    ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const std::unique_ptr<ipp_t, void (*)(ipp_t*)> freed(answer, [](ipp_t* p) { ippDelete(p); });
    // Codes up to this one are successes, including those with remarks about ignored attributes.
    if (!answer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (error) {
            *error = answer ? QString() : unreachable();
            if (error->isEmpty())
                *error = lastCupsError();
        }
        return std::nullopt;
    }
    PrintQueue q;
    // Keeps the name as asked for, with any "/instance", though the state read below is that of
    // the whole queue.
    q.name = name;
    q.isDefault = name == defaultPrinterName();
    // An attribute missing from the answer leaves the field's default: not stopped, accepting,
    // empty texts.
    if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM))
        q.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        q.accepting = ippGetBoolean(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT))
        q.stateMessage = QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-info", IPP_TAG_TEXT))
        q.info = QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (const QString r = QString::fromUtf8(ippGetString(a, i, nullptr)); r != QLatin1String("none"))
                q.stateReasons << r;
    return q;
}

} // namespace platform
