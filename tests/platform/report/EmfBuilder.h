/*
 * Builds a picture in memory: the drawing methods append little-endian records to one buffer and
 * return the builder, so calls chain in playback order. bytes() puts a header in front, with size
 * and count worked out from that buffer, and leaves the builder unchanged, so it can be called
 * again after more records. Since record() takes any type and payload, a test can also write
 * records no helper would.
 */
#pragma once

// Writes small EMF pictures record by record, so tests can make sound and broken files.

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QtEndian>

class EmfBuilder {
public:
    enum : quint32 {
        Header = 1,
        Eof = 14,
        SetMapMode = 17,
        SetBkMode = 18,
        SetTextColor = 24,
        SelectObject = 37,
        CreateBrushIndirect = 39,
        Rectangle = 43,
        ExtCreateFontIndirectW = 82,
        ExtTextOutW = 84,
    };

    // bounds in device pixels, frame in hundredths of a millimetre (both inclusive).
    explicit EmfBuilder(QRect bounds = QRect(QPoint(0, 0), QPoint(399, 199)),
                        QRect frame = QRect(QPoint(0, 0), QPoint(10583, 5291)))
        : m_bounds(bounds), m_frame(frame) {
        record(SetMapMode, u32(1)); // one logical unit a device pixel
    }

    // The size field includes the 8 bytes of type and size: a 4-byte payload makes a 12-byte
    // record. EMF records are multiples of four bytes and nothing is padded here, so the payload
    // must be one too.
    EmfBuilder& record(quint32 type, const QByteArray& payload) {
        m_records += u32(type) + u32(quint32(8 + payload.size())) + payload;
        ++m_count;
        return *this;
    }
    EmfBuilder& brush(quint32 handle, QRgb colour) {
        // EMF keeps red in the low byte, the reverse of QRgb: qRgb(255, 128, 0) becomes
        // 0x000080FF.
        const quint32 colorRef =
            quint32(qRed(colour)) | quint32(qGreen(colour)) << 8 | quint32(qBlue(colour)) << 16;
        record(CreateBrushIndirect, u32(handle) + u32(0) + u32(colorRef) + u32(0));
        return record(SelectObject, u32(handle));
    }
    EmfBuilder& rectangle(const QRect& r) { return record(Rectangle, rect(r)); }
    EmfBuilder& font(quint32 handle, int height, const QString& face) {
        QByteArray lf = i32(height) + i32(0) + i32(0) + i32(0) + i32(400);
        lf += QByteArray("\0\0\0\x01\0\0\0\0", 8); // italic .. pitch; character set 1
        // The name field is 64 bytes, so up to 31 UTF-16 units leave room for the terminator;
        // longer names are cut.
        QByteArray name(reinterpret_cast<const char*>(face.utf16()), int(face.size()) * 2);
        name.resize(64, '\0');
        record(ExtCreateFontIndirectW, u32(handle) + lf + name);
        return record(SelectObject, u32(handle));
    }
    EmfBuilder& text(int x, int y, const QString& s, QRgb colour = qRgb(0, 0, 0)) {
        record(SetTextColor,
               u32(quint32(qRed(colour)) | quint32(qGreen(colour)) << 8 | quint32(qBlue(colour)) << 16));
        record(SetBkMode, u32(1)); // transparent
        QByteArray chars(reinterpret_cast<const char*>(s.utf16()), int(s.size()) * 2);
        chars.resize((chars.size() + 3) / 4 * 4, '\0');
        // Offsets count from the start of the record: 8 bytes of type and size, 28 of bounds, mode
        // and scales, 40 of text fields. "abc" takes 6 bytes, padded to 8, so its advances start
        // at 84.
        const quint32 offString = 76;
        const quint32 offDx = offString + quint32(chars.size());
        QByteArray p =
            rect(QRect(QPoint(0, 0), QPoint(-1, -1))) + u32(1) + u32(0) + u32(0); // graphics mode, scales
        p += i32(x) + i32(y) + u32(quint32(s.size())) + u32(offString) + u32(0) +
             rect(QRect(QPoint(0, 0), QPoint(-1, -1))) + u32(offDx);
        p += chars;
        for (qsizetype i = 0; i < s.size(); ++i)
            p += u32(12);
        return record(ExtTextOutW, p);
    }

    // The whole file: header, the records so far, the end record.
    QByteArray bytes(bool withEnd = true) const {
        QByteArray body = m_records;
        quint32 count = m_count + 1;
        if (withEnd) {
            body += u32(Eof) + u32(20) + u32(0) + u32(16) + u32(20);
            ++count;
        }
        QByteArray head = rect(m_bounds) + rect(m_frame) + u32(0x464D4520) + u32(0x10000);
        // A new builder has a body of 12 + 20 bytes, which gives a size of 120 and, with the
        // header, a count of 3.
        head += u32(quint32(8 + 80 + body.size())) + u32(count) + u16(4) + u16(0) + u32(0) + u32(0) + u32(0);
        head += i32(1024) + i32(768) + i32(320) + i32(240);
        return u32(Header) + u32(quint32(8 + head.size())) + head + body;
    }

    static QByteArray u32(quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray i32(qint32 v) { return u32(quint32(v)); }
    static QByteArray u16(quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    // The right and bottom of a QRect are inclusive: QRect(0, 0, 10, 10) is written as 0, 0, 9, 9.
    static QByteArray rect(const QRect& r) {
        return i32(r.left()) + i32(r.top()) + i32(r.right()) + i32(r.bottom());
    }

private:
    QRect m_bounds;
    QRect m_frame;
    QByteArray m_records;
    quint32 m_count = 0;
};
