#pragma once

#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace platform {

// The one place where a print job's device (a system printer or a PDF file) is opened, given a
// new sheet, closed, or abandoned. A job that is abandoned, or that fails, leaves no file.
class PrintJob {
public:
    explicit PrintJob(QPrinter& printer);
    ~PrintJob(); // abandons a job still open
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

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
