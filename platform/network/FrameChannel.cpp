/*
 * Moves length-prefixed frames over a socket with blocking waits. read() calls fill() for the
 * first byte, for the rest of the header and for the payload, and fill() alternates between
 * draining the socket and waiting in short slices. write() queues header and payload, then loops
 * until the socket has passed them on. Both loops watch the same stop flag, and a failure leaves
 * as NetworkError.
 */
#include "platform/network/FrameChannel.h"

#include "platform/network/NetworkError.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QtEndian>

namespace platform {

namespace {
// Waits are cut into slices so a stop request is seen promptly.
constexpr int SliceMs = 100;
// The buffer grows by at most this much ahead of the bytes that arrived.
constexpr qint64 GrowthStep = 1024 * 1024;
} // namespace

FrameChannel::FrameChannel(QAbstractSocket& socket, qint64 maxFrame, QString peer)
    : m_socket(socket), m_maxFrame(maxFrame), m_peer(std::move(peer)) {}

// Here want is the total size the buffer should reach, not an addition, so read() can call this
// twice on one header: for 1 byte, then up to 4.
bool FrameChannel::fill(QByteArray& buffer, qint64 want, qint64 deadlineMs) {
    const QDeadlineTimer deadline(deadlineMs);
    while (buffer.size() < want) {
        // Arrived bytes are taken before the stop flag, the connection and the deadline are looked
        // at, so data sent just before a close is still delivered.
        if (m_socket.bytesAvailable() > 0) {
            const qint64 take = std::min(want - buffer.size(), m_socket.bytesAvailable());
            // For a 10 MiB payload of which 100 KiB have arrived, this reserves 1 MiB, not 10.
            if (buffer.capacity() < buffer.size() + take)
                buffer.reserve(std::min(want, buffer.size() + std::max(take, GrowthStep)));
            buffer.append(m_socket.read(take));
            continue;
        }
        if (m_stop && m_stop->load())
            throw NetworkError(QStringLiteral("%1: the server is stopping").arg(m_peer));
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            throw NetworkError(QStringLiteral("%1 closed the connection").arg(m_peer));
        if (deadline.hasExpired())
            return false;
        const int wait = int(std::min<qint64>(SliceMs, std::max<qint64>(1, deadline.remainingTime())));
        // A slice that merely ran out also returns false, with a timeout error; only another error
        // with nothing left to read ends the wait.
        if (!m_socket.waitForReadyRead(wait) && m_socket.error() != QAbstractSocket::SocketTimeoutError &&
            m_socket.bytesAvailable() == 0)
            throw NetworkError(
                QStringLiteral("%1 closed the connection (%2)").arg(m_peer, m_socket.errorString()));
    }
    return true;
}

QByteArray FrameChannel::read(int idleMs, int readMs) {
    QByteArray header;
    if (!fill(header, 1, idleMs))
        throw NetworkError(QStringLiteral("%1 sent nothing for %2 ms").arg(m_peer).arg(idleMs));
    const qint64 deadline = readMs;
    // The clock starts after the frame's first byte and covers header and payload together: of
    // 30000 ms, a header that takes 5000 leaves 25000.
    QDeadlineTimer frameTime(deadline);
    if (!fill(header, HeaderSize, frameTime.remainingTime()))
        throw NetworkError(QStringLiteral("%1 stalled inside a frame header").arg(m_peer));
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (qint64(length) > m_maxFrame)
        throw NetworkError(QStringLiteral("%1 announced a frame of %2 bytes; the limit is %3")
                               .arg(m_peer)
                               .arg(length)
                               .arg(m_maxFrame));
    QByteArray payload;
    // A length of 0 asks for nothing, so an empty payload is returned at once.
    if (!fill(payload, length, std::max<qint64>(1, frameTime.remainingTime())))
        throw NetworkError(QStringLiteral("%1 sent %2 of %3 bytes of a frame within %4 ms")
                               .arg(m_peer)
                               .arg(payload.size())
                               .arg(length)
                               .arg(readMs));
    return payload;
}

void FrameChannel::write(const QByteArray& payload, int timeoutMs) {
    if (payload.size() > m_maxFrame)
        throw NetworkError(QStringLiteral("A message of %1 bytes is over the frame limit of %2")
                               .arg(payload.size())
                               .arg(m_maxFrame));
    char header[HeaderSize];
    qToBigEndian<quint32>(quint32(payload.size()), header);
    if (m_socket.write(header, HeaderSize) != HeaderSize || m_socket.write(payload) != payload.size())
        throw NetworkError(QStringLiteral("Cannot send to %1: %2").arg(m_peer, m_socket.errorString()));
    const QDeadlineTimer deadline(timeoutMs);
    // The calls above only queue the bytes; this loop gets them sent, and the timeout covers the
    // whole frame, not each wait.
    while (m_socket.bytesToWrite() > 0) {
        if (deadline.hasExpired())
            throw NetworkError(QStringLiteral("%1 took no data for %2 ms").arg(m_peer).arg(timeoutMs));
        if (m_stop && m_stop->load())
            throw NetworkError(QStringLiteral("%1: the server is stopping").arg(m_peer));
        if (!m_socket.waitForBytesWritten(SliceMs) && m_socket.state() != QAbstractSocket::ConnectedState)
            throw NetworkError(QStringLiteral("Cannot send to %1: %2").arg(m_peer, m_socket.errorString()));
    }
}

} // namespace platform
