#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

class QAbstractSocket;

namespace platform {

// Frames over a connected socket, used blocking from the socket's own thread: a 4-byte big-endian
// length, then that many bytes. A length above the limit is refused before anything is allocated,
// and the buffer grows only as bytes arrive, so a peer cannot make this side hold more than it sent.
class FrameChannel {
public:
    static constexpr int HeaderSize = 4;

    FrameChannel(QAbstractSocket& socket, qint64 maxFrame, QString peer);

    // Waits up to `idleMs` for a frame to begin and then up to `readMs` for the rest of it.
    // Raises NetworkError on a closed connection, a timeout, an oversized length or a stop request.
    QByteArray read(int idleMs, int readMs);
    // Raises NetworkError when the frame is over the limit or cannot be written within `timeoutMs`.
    void write(const QByteArray& payload, int timeoutMs);

    // Checked while waiting: set from another thread, it ends a read within a fraction of a second.
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    const QString& peer() const { return m_peer; }
    qint64 maxFrame() const { return m_maxFrame; }
    // A peer not yet signed in gets a smaller limit than one that is.
    void setMaxFrame(qint64 maxFrame) { m_maxFrame = maxFrame; }

private:
    // Appends up to `want` bytes; false when the deadline passed first.
    bool fill(QByteArray& buffer, qint64 want, qint64 deadlineMs);

    QAbstractSocket& m_socket;
    qint64 m_maxFrame;
    QString m_peer;
    const std::atomic<bool>* m_stop = nullptr;
};

} // namespace platform
