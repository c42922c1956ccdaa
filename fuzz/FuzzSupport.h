#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the input as Qt values, and the checks that stop a run.
namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text the way a reader of outside text takes it: UTF-8, bad sequences replaced.
inline QString text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A property the input broke: says which, then stops like a crash so the fuzzer keeps the input.
[[noreturn]] void fail(const QString& what);

inline void check(bool holds, const char* what) {
    if (!holds)
        fail(QString::fromUtf8(what));
}

// Two values that must be equal; the message shows both.
void checkEqual(const QString& got, const QString& expected, const char* what);
void checkEqual(const QByteArray& got, const QByteArray& expected, const char* what);

// A QApplication on the offscreen platform, for targets whose parser fills widgets. Call once,
// from LLVMFuzzerInitialize.
void startApplication(int* argc, char*** argv);

// A file of this run's own temporary folder, for parsers that read files.
QString scratchFile(const QString& name);
void writeScratchFile(const QString& path, const QByteArray& data);

} // namespace fuzz
