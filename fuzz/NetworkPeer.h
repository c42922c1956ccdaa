#pragma once

#include <QByteArray>

// The far end of a loopback TCP connection, written with plain sockets so that it shares nothing
// with the Qt networking under test.
namespace fuzz {

// Connects to 127.0.0.1:port; -1 when it cannot.
int connectLoopback(quint16 port);
// A listening socket on a free loopback port.
int listenLoopback(quint16* port);
// Writes everything, then ends the sending direction.
bool sendAndShutdown(int fd, const QByteArray& bytes);
// Reads until the peer closes; false when nothing closes within timeoutMs.
bool readUntilClosed(int fd, QByteArray* bytes, int timeoutMs);
void closeSocket(int fd);

// The whole frames (a 4-byte big-endian length, then that many bytes) of what a peer sent; false
// when bytes of a frame that was cut off are left over.
bool splitFrames(const QByteArray& bytes, QList<QByteArray>* frames);
// One frame as the peer writes it.
QByteArray frame(const QByteArray& payload);

} // namespace fuzz
