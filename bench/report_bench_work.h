#pragma once

// The work both sides of report_bench do on every page: a Letter page with a background picture
// under the printable area's top left and 30 texts of the page's row.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRect>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace bench {

constexpr int kFields = 30;
constexpr int kColumns = 10;
constexpr double kMargin = 37.8; // 10 mm at 96 dpi
constexpr int kPageWidth = 816;  // Letter at 96 dpi
constexpr int kPageHeight = 1056;

inline QRect fieldRect(int i) {
    return QRect(10 + (i % 3) * 240, 10 + (i / 3) * 30, 220, 16);
}

// Column 0 is the row's number, the others repeat from row to row.
inline QString columnText(int column) {
    return QStringLiteral("value %1 of the row").arg(column);
}
inline QString fieldText(int row, int field) {
    const int column = field % kColumns;
    return column == 0 ? QString::number(row + 1) : columnText(column);
}

inline QFont textFont() {
    QFont f(QStringLiteral("新細明體"));
    f.setPixelSize(12);
    return f;
}

// A ruled form, 723 x 357 px, as a decoded image or as vectors.
inline void drawForm(QPainter& p) {
    p.setPen(QColor(120, 120, 120));
    for (int y = 0; y < 357; y += 16)
        p.drawLine(0, y, 723, y);
    for (int x = 0; x < 723; x += 80)
        p.drawLine(x, 0, x, 357);
    p.setFont(textFont());
    for (int x = 0; x < 723; x += 80)
        p.drawText(QPointF(x + 4, 12), QStringLiteral("欄位 %1").arg(x / 80 + 1));
}
inline QImage formImage() {
    QImage img(723, 357, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawForm(p);
    return img;
}
inline QPicture formPicture() {
    QPicture pic;
    QPainter p(&pic);
    drawForm(p);
    p.end();
    return pic;
}

// Resident memory now and at its peak, in KB.
inline long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
inline long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// One measured step, as the child processes report it to the table.
inline void reportStep(const char* step, int pages, double ms) {
    std::printf("step %s %d %.3f\n", step, pages, ms);
    std::fflush(stdout);
}
inline void reportValue(const char* name, double value) {
    std::printf("value %s %.3f\n", name, value);
    std::fflush(stdout);
}

} // namespace bench
