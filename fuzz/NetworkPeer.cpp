#include "NetworkPeer.h"

#include <QList>
#include <QtEndian>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz {

namespace {

sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// The fuzzer's timer interrupts system calls; an interrupted connect goes on by itself.
bool connected(int fd, const sockaddr_in& to) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return true;
    if (errno != EINTR)
        return false;
    pollfd p{fd, POLLOUT, 0};
    while (::poll(&p, 1, 5000) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    errno = error;
    return error == 0 && (p.revents & POLLOUT);
}

} // namespace

int connectLoopback(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = loopback(port);
    // From the next address of 127.0.0.0/8 each time: the server closes first, so each connection
    // leaves a TIME_WAIT behind, and one address's ports would run out within a minute.
    // The port is chosen at connect, for the whole address pair, not at bind.
    static quint32 next = 0;
    sockaddr_in from = loopback(0);
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + (next++ % 60000));
    const int on = 1;
    if (fd < 0 || ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 || !connected(fd, a)) {
        const int error = errno;
        closeSocket(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int listenLoopback(quint16* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    socklen_t length = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        closeSocket(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

bool sendAndShutdown(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the peer closed early: what it read is what it got
        sent += n;
    }
    ::shutdown(fd, SHUT_WR);
    return sent == bytes.size();
}

bool readUntilClosed(int fd, QByteArray* bytes, int timeoutMs) {
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true; // closed, or reset
        bytes->append(buffer, n);
    }
}

void closeSocket(int fd) {
    if (fd < 0)
        return;
    ::close(fd);
}

bool splitFrames(const QByteArray& bytes, QList<QByteArray>* frames) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4)
            return false;
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        at += 4;
        if (qint64(length) > bytes.size() - at)
            return false;
        frames->append(bytes.mid(at, length));
        at += length;
    }
    return true;
}

QByteArray frame(const QByteArray& payload) {
    char header[4];
    qToBigEndian<quint32>(quint32(payload.size()), header);
    return QByteArray(header, 4) + payload;
}

} // namespace fuzz
