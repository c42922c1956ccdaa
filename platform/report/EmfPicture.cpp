/*
 * Loads an EMF file and turns it into a QPicture by way of SVG made in a child process.
 * loadEmfPicture reads the file up to a limit, then checkEmf tests the header and the chain of
 * records, recordProblem looks inside the records, and only then does convert pass the bytes on.
 * The order matters, because recordProblem steps by record sizes that checkEmf has tested. Both
 * checks answer an empty text when they find nothing, and loadEmfPicture turns any other answer
 * into a ReportError that names the file.
 */
#include "platform/report/EmfPicture.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QtEndian>

#include <cmath>
#include <dlfcn.h>
#include <uemf_safe.h>

namespace platform {

namespace {

constexpr quint32 kHeaderRecord = 1;
constexpr quint32 kEndRecord = 14;
constexpr quint32 kLastRecordType = 122;
constexpr quint32 kSignature = 0x464D4520; // " EMF"
// The shortest header accepted. checkEmf refuses shorter data, so header fields below this offset
// can be read without another test.
constexpr int kHeaderSize = 88;
constexpr int kLargestFrame = 1000000; // 10 m in hundredths of a millimetre
constexpr quint32 kExtTextOutA = 83;
constexpr quint32 kExtTextOutW = 84;
constexpr quint32 kPolyTextOutA = 96;
constexpr quint32 kPolyTextOutW = 97;
constexpr quint32 kGlyphIndexOption = 0x10; // ETO_GLYPH_INDEX
constexpr int kTextSize = 40;               // one text of a text record

// Reads without a bounds test: the caller makes sure that four bytes lie at this offset.
quint32 u32(const QByteArray& d, qint64 at) {
    return qFromLittleEndian<quint32>(d.constData() + at);
}

qint32 i32(const QByteArray& d, qint64 at) {
    return qFromLittleEndian<qint32>(d.constData() + at);
}

// Built from two corners that both belong to the rectangle, so corners at 0 and 99 give a width of
// 100.
QRect rectAt(const QByteArray& d, qint64 at) {
    return QRect(QPoint(i32(d, at), i32(d, at + 4)), QPoint(i32(d, at + 8), i32(d, at + 12)));
}

// The converter program sits beside this library.
QString converterPath() {
    // dladdr tells which loaded file holds the address of checkEmf, and so the directory this code
    // was loaded from, whatever the current directory is.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&checkEmf), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname))
            .absoluteDir()
            .filePath(QStringLiteral("emf2svg-corvane"));
    return QStringLiteral("emf2svg-corvane");
}

QByteArray convert(const QString& path, const QByteArray& emf, const EmfLimits& limits) {
    const QString program = converterPath();
    if (!QFileInfo(program).isExecutable())
        throw ReportError(QStringLiteral("The EMF converter \"%1\" is missing").arg(program));
    QProcess process;
    process.setProgram(program);
    // The processor limit takes whole seconds, so the timeout is rounded up: 2500 ms gives 3 and
    // 400 ms gives 1. A limit of 0 would be refused as bad usage by the converter.
    process.setArguments({QStringLiteral("--max-memory"), QString::number(limits.maxMemoryBytes),
                          QStringLiteral("--max-seconds"),
                          QString::number(std::max(1, int(std::ceil(limits.timeoutMs / 1000.0))))});
    process.start();
    const QString seconds = QString::number(limits.timeoutMs / 1000.0, 'g', 3);
    // Starting gets at least a second of its own, even under a shorter timeout.
    if (!process.waitForStarted(std::max(1000, limits.timeoutMs)))
        throw ReportError(QStringLiteral("The EMF converter \"%1\" cannot be started: %2")
                              .arg(program, process.errorString()));
    process.write(emf);
    // The converter reads until its input ends, so without this it would wait for more until the
    // timeout.
    process.closeWriteChannel();
    // At least 1 ms, because QProcess takes a negative time as waiting without end.
    if (!process.waitForFinished(std::max(1, limits.timeoutMs))) {
        process.kill();
        // Lets the killed child end before the QProcess is destroyed.
        process.waitForFinished();
        throw ReportError(
            QStringLiteral("The picture file \"%1\" took longer than %2 s to convert").arg(path, seconds));
    }
    // A converter that gives up by itself exits normally and says why on standard error, which
    // goes into the message. One stopped by a signal, as at its processor limit, gets the general
    // text instead.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        throw ReportError(
            QStringLiteral("The picture file \"%1\" could not be converted: %2")
                .arg(path,
                     process.exitStatus() == QProcess::NormalExit && !said.isEmpty()
                         ? said
                         : QStringLiteral("the converter stopped (damaged records, or more than %1 MB of "
                                          "memory needed)")
                               .arg(limits.maxMemoryBytes >> 20)));
    }
    return process.readAllStandardOutput();
}

bool startsAsEmf(const QByteArray& d) {
    // Reads up to byte 44, so the caller tests the length first.
    return u32(d, 0) == kHeaderRecord && u32(d, 40) == kSignature;
}

// The converter reads the description as two texts, each up to its zero, and takes nothing else
// of it on trust: both texts and their zeros must lie inside the header record.
bool descriptionInsideHeader(const QByteArray& d, quint32 headerSize) {
    // The count is in 16-bit characters, the offset in bytes from the start of the header.
    const quint32 count = u32(d, 60);
    const quint32 offset = u32(d, 64);
    if (offset == 0)
        return true;
    // Added in 64 bits, as twice a large count would wrap in 32 and look small. Offset 100 with 10
    // characters ends at 120, so the header must have at least 120 bytes.
    const quint64 end = quint64(offset) + 2 * quint64(count);
    if (offset < quint32(kHeaderSize) || offset % 2 != 0 || end > headerSize)
        return false;
    int zeros = 0;
    // Stops at the second zero. Two texts of three letters each need a count of at least 8, their
    // zeros included.
    for (quint64 at = offset; at < end && zeros < 2; at += 2)
        zeros += qFromLittleEndian<quint16>(d.constData() + at) == 0;
    return zeros == 2;
}

bool pixelFormatInsideHeader(const QByteArray& d, quint32 headerSize) {
    // A header under 100 bytes is taken to have no pixel format fields, and the two reads below
    // are skipped.
    if (headerSize < 100)
        return true;
    const quint32 size = u32(d, 88);
    const quint32 offset = u32(d, 92);
    return size == 0 || (offset >= quint32(kHeaderSize) && quint64(offset) + size <= headerSize);
}

// Whether a text of a text record (its 40 bytes at `text`) gives glyph numbers, not characters:
// the drawing library writes past its buffers when it draws those.
bool glyphNumbers(const QByteArray& d, qint64 text) {
    return (u32(d, text + 16) & kGlyphIndexOption) != 0;
}

bool textsGiveGlyphNumbers(const QByteArray& d, qint64 at) {
    const quint32 type = u32(d, at);
    const quint32 size = u32(d, at + 4);
    // After the type, size, bounds, graphics mode and two scales.
    const qint64 texts = at + 36;
    const qint64 end = at + qint64(size);
    // A record too short to hold its text answers false here, so nothing past its end is read.
    if (type == kExtTextOutA || type == kExtTextOutW)
        return texts + kTextSize <= end && glyphNumbers(d, texts);
    if ((type != kPolyTextOutA && type != kPolyTextOutW) || texts + 4 > end)
        return false;
    const quint32 count = u32(d, texts);
    // The count comes from the file, so the loop also ends where the next text would pass the
    // record's end. i is widened before it is multiplied, which keeps the offset from wrapping.
    for (quint32 i = 0; i < count && texts + 4 + qint64(i + 1) * kTextSize <= end; ++i)
        if (glyphNumbers(d, texts + 4 + qint64(i) * kTextSize))
            return true;
    return false;
}

// What the drawing library reads of each record, checked by the record library's own rules
// before a record reaches it, and what it cannot draw; empty when the records may go to it. The
// chain itself was checked by checkEmf.
QString recordProblem(const QByteArray& d, quint32 bytes) {
    // The same words the converter prints when it fails, so the message reads alike whichever of
    // the two finds the fault.
    const QString unreadable = QStringLiteral("the converter cannot read the picture's records");
    const quint32 headerSize = u32(d, 4);
    if (!descriptionInsideHeader(d, headerSize) || !pixelFormatInsideHeader(d, headerSize))
        return unreadable;
    int record = 0;
    // Ends only because checkEmf found each size to be at least 8 and within bytes; call it first.
    for (qint64 at = 0; at < qint64(bytes); at += u32(d, at + 4)) {
        ++record;
        if (!U_emf_record_safe(d.constData() + at))
            return unreadable;
        if (textsGiveGlyphNumbers(d, at))
            return QStringLiteral("the converter cannot draw the text of record %1, given as glyph numbers")
                .arg(record);
    }
    return {};
}

} // namespace

// Answers what is wrong, or an empty text. header may be null and is filled only on success. The
// length test comes first because the reads after it use fixed offsets.
QString checkEmf(const QByteArray& d, EmfHeader* header) {
    if (d.size() < kHeaderSize)
        return QStringLiteral("it is too short for an EMF header");
    if (!startsAsEmf(d))
        return QStringLiteral("it does not start with an EMF header");
    const quint32 headerSize = u32(d, 4);
    const quint32 bytes = u32(d, 48);
    if (headerSize < quint32(kHeaderSize) || headerSize % 4 != 0 || headerSize > bytes)
        return QStringLiteral("its header has a size of %1 bytes").arg(headerSize);
    // A file longer than its header says is accepted; the walk below stops at the header's count.
    if (bytes > quint64(d.size()))
        return QStringLiteral("it is cut short: its header gives %1 bytes, the file has %2")
            .arg(bytes)
            .arg(d.size());
    const QRect frame = rectAt(d, 24);
    // Counted in 64 bits: the corners may be any integers.
    const qint64 frameWidth = qint64(frame.right()) - frame.left() + 1;
    const qint64 frameHeight = qint64(frame.bottom()) - frame.top() + 1;
    // Both corners count, so a size of 1 means equal corners and anything less means swapped ones.
    // Corners at 0 and 2099 give 2100 hundredths, shown as 21 mm.
    if (frameWidth <= 1 || frameHeight <= 1 || frameWidth > kLargestFrame || frameHeight > kLargestFrame)
        return QStringLiteral("its frame of %1 x %2 mm is not a picture size")
            .arg(frameWidth / 100.0)
            .arg(frameHeight / 100.0);

    quint32 records = 0;
    quint32 lastType = 0;
    for (qint64 at = 0; at < qint64(bytes);) {
        ++records;
        // Type and size take 8 bytes, which must be there before they are read.
        if (at + 8 > qint64(bytes))
            return QStringLiteral("record %1 at byte %2 is cut short").arg(records).arg(at);
        const quint32 type = u32(d, at);
        const quint32 size = u32(d, at + 4);
        // A size of 0 would keep the walk in place for ever, and one past the end would carry it
        // out of the data.
        if (size < 8 || size % 4 != 0 || at + qint64(size) > qint64(bytes))
            return QStringLiteral("record %1 at byte %2 has a size of %3 bytes")
                .arg(records)
                .arg(at)
                .arg(size);
        if (type == 0 || type > kLastRecordType)
            return QStringLiteral("record %1 at byte %2 has the unknown type %3")
                .arg(records)
                .arg(at)
                .arg(type);
        lastType = type;
        at += size;
    }
    // The header is at least 88 bytes and lies within bytes, so at least one record was read by
    // now.
    if (lastType != kEndRecord)
        return QStringLiteral("it has no end-of-file record");
    if (header)
        *header = EmfHeader{rectAt(d, 8), frame, bytes, records};
    return {};
}

QPicture loadEmfPicture(const QString& path, const EmfLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Cannot read the picture file \"%1\": %2").arg(path, file.errorString()));
    // Asks for one byte over the limit: getting it proves the file too large without reading the
    // rest, while a file of exactly the limit passes.
    const QByteArray data = file.read(limits.maxFileBytes + 1);
    if (data.size() > limits.maxFileBytes)
        throw ReportError(QStringLiteral("The picture file \"%1\" is larger than %2")
                              .arg(path, QLocale::c().formattedDataSize(limits.maxFileBytes, 0,
                                                                        QLocale::DataSizeTraditionalFormat)));
    EmfHeader header;
    const QString problem = checkEmf(data, &header);
    // Comes before the report of problem, so that a file of another kind is called that and not a
    // damaged EMF. The length test guards the reads in startsAsEmf.
    if (data.size() >= kHeaderSize && !startsAsEmf(data))
        throw ReportError(QStringLiteral("The picture file \"%1\" is not an EMF file").arg(path));
    if (!problem.isEmpty())
        throw ReportError(
            QStringLiteral("The picture file \"%1\" is not a sound EMF file: %2").arg(path, problem));

    // Looks only at the bytes the header counts, the stretch checkEmf walked.
    if (const QString records = recordProblem(data, header.bytes); !records.isEmpty())
        throw ReportError(
            QStringLiteral("The picture file \"%1\" could not be converted: %2").arg(path, records));
    QSvgRenderer drawing(convert(path, data, limits));
    if (!drawing.isValid())
        throw ReportError(
            QStringLiteral("The picture file \"%1\" gave a drawing that cannot be read").arg(path));
    // The frame is the picture's real size; at 96 dpi a hundredth of a millimetre is 96 / 2540 px.
    const QSizeF size(header.frame.width() * 96.0 / 2540.0, header.frame.height() * 96.0 / 2540.0);
    QPicture picture;
    QPainter painter(&picture);
    // Fits the drawing to the frame whatever size the SVG states: a frame 2540 wide, one inch,
    // becomes 96 px.
    drawing.render(&painter, QRectF(QPointF(0, 0), size));
    // The picture is complete only once the painter has ended, so this comes before it is changed
    // or returned.
    painter.end();
    // Takes the bounds from the frame and not from what was drawn, so empty margins keep their
    // place. Sizes round to whole pixels: 793.7 becomes 794.
    picture.setBoundingRect(QRect(QPoint(0, 0), size.toSize()));
    return picture;
}

} // namespace platform
