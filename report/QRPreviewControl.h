#pragma once

#include "platform/components/Control.h"

namespace platform {
class ReportPrinter;
class ReportPreview;
} // namespace platform

// The report engine's preview as a control of a form: one sheet of a report printer at a zoom.
class TQRPreview : public platform::Control {
    Q_OBJECT
public:
    explicit TQRPreview(platform::Component* owner);

    platform::ReportPreview* view() const;
    platform::ReportPrinter* printer() const;
    void setPrinter(platform::ReportPrinter* printer);
    int pageNumber() const;
    void setPageNumber(int page);
    int pageCount() const;
    int zoom() const;
    void setZoom(int percent);
    void zoomToFit();
    void zoomToWidth();
    void scrollToTopLeft();

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }
};
