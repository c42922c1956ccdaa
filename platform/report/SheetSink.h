#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

namespace platform {

class ReportPrinter;
class SheetBackground;

// Where a run of the report generator puts its sheets. By default (no sink) each sheet is
// kept as a recording in the report's printer, for the preview, the pictures and sending to
// read again. A device sink paints each sheet once, straight onto its device, as it is laid out:
// white paper where the device needs it, each logical page's background right before the page,
// then the bands. Nothing is kept, so nothing can be read back.
class SheetSink {
public:
    virtual ~SheetSink() = default;
    // A new sheet; the painter draws in the sheet's 96-dpi pixels. Raises on a device failure.
    virtual QPainter& beginSheet() = 0;
    // The logical page indexOnSheet (0 upper, 1 lower) of the sheet begins.
    virtual void beginPage(int indexOnSheet) = 0;
    // The sheet is complete.
    virtual void endSheet() = 0;
};

// Paints the sheets onto a device of the caller's: openSheet gives a painter for each sheet (the
// first one or a new page), closeSheet finishes it. scale maps 96-dpi pixels to the device's.
class DeviceSheets : public SheetSink {
public:
    DeviceSheets(const ReportPrinter& printer, double scale, bool fillPaper);
    QPainter& beginSheet() override;
    void beginPage(int indexOnSheet) override;
    void endSheet() override;
    int sheets() const { return m_sheets; }

protected:
    virtual QPainter& openSheet(int sheet) = 0; // 1-based
    virtual void closeSheet(int sheet) = 0;
    const ReportPrinter& printer() const { return m_printer; }

private:
    const ReportPrinter& m_printer;
    double m_scale;
    bool m_fillPaper;
    QPainter* m_painter = nullptr;
    int m_sheets = 0;
};

// Each sheet painted into an image of its own (white paper, antialiased as the page pictures
// are) and handed to `done` in sheet order; the image is not kept.
class ImageSheets : public DeviceSheets {
public:
    ImageSheets(const ReportPrinter& printer, double dpi, QImage::Format format,
                std::function<void(int sheet, QImage image)> done);
    ~ImageSheets() override;

protected:
    QPainter& openSheet(int sheet) override;
    void closeSheet(int sheet) override;

private:
    double m_dpi;
    QImage::Format m_format;
    std::function<void(int, QImage)> m_done;
    QImage m_image;
    QPainter* m_imagePainter;
};

} // namespace platform
