/*
 * Makes a report preview widget usable as a form control by passing page, zoom and printer calls
 * on to it. Each call fetches the widget anew and copes with its absence: setters do nothing and
 * getters answer a fixed value. The control keeps no copy of the page or zoom.
 */
#include "report/QRPreviewControl.h"

#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"

#include <QScrollBar>

TQRPreview::TQRPreview(platform::Component* owner) : platform::Control(owner, new platform::ReportPreview) {}

platform::ReportPreview* TQRPreview::view() const {
    // The unchecked cast holds because the constructor hands the base class a ReportPreview; a
    // widget of another type there would break every method.
    return static_cast<platform::ReportPreview*>(widget());
}

platform::ReportPrinter* TQRPreview::printer() const {
    return view() ? view()->printer() : nullptr;
}

void TQRPreview::setPrinter(platform::ReportPrinter* printer) {
    if (view())
        view()->setPrinter(printer);
}

int TQRPreview::pageNumber() const {
    return view() ? view()->pageNumber() : 0;
}

void TQRPreview::setPageNumber(int page) {
    if (view())
        view()->setPageNumber(page);
}

int TQRPreview::pageCount() const {
    return view() ? view()->pageCount() : 0;
}

int TQRPreview::zoom() const {
    // Without a widget the answer is 100 percent, not the 0 that the page getters give.
    return view() ? view()->zoom() : 100;
}

void TQRPreview::setZoom(int percent) {
    if (view())
        view()->setZoom(percent);
}

void TQRPreview::zoomToFit() {
    if (view())
        view()->zoomToFit();
}

void TQRPreview::zoomToWidth() {
    if (view())
        view()->zoomToWidth();
}

void TQRPreview::scrollToTopLeft() {
    if (!view())
        return;
    view()->horizontalScrollBar()->setValue(0);
    view()->verticalScrollBar()->setValue(0);
}

const platform::PropertyTable& TQRPreview::staticProperties() {
    // Built on the first call and shared by all instances, with the table of Control as its
    // parent.
    static const platform::PropertyTable table(QStringLiteral("TQRPreview"),
                                               &platform::Control::staticProperties());
    return table;
}
