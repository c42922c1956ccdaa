#pragma once

#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace platform {

// The one place where a print job's device (a PDF file or a system printer) is opened, given a
// new sheet, closed, or abandoned. The file a PDF goes into is the caller's (an AtomicPdf): it
// decides what becomes of a job that was abandoned or failed.
class PrintDevice {
public:
    explicit PrintDevice(QPrinter& printer);
    ~PrintDevice(); // abandons a job still open
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;

    bool open(QString* error = nullptr);
    bool isOpen() const;
    QPainter& painter();
    double scale() const; // device pixels to a 96-dpi pixel
    // Before every sheet but the first; sheetsDone is how many the device already took.
    bool newSheet(int sheetsDone, QString* error = nullptr);
    bool close(QString* error = nullptr);
    void abandon();

private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace platform
