#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {

class Report;
class ReportPrinter;
class SheetSink;

// A small window shown while a report generates: the pages so far and a Cancel button that asks
// the printer to stop. Generation keeps working without it.
class ReportProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportProgressWindow(ReportPrinter* printer, QWidget* parent = nullptr);

    // Shows the count and lets pending window events run, so a Cancel click is seen.
    void setProgress(int pages, int rows = 0, int rowCount = 0);
    QPushButton* cancelButton() const { return m_cancel; }

    // Generates the report with this window shown over parent, into sink when one is given;
    // true when it finished.
    static bool generate(Report& report, QWidget* parent = nullptr, SheetSink* sink = nullptr);

private:
    QPointer<ReportPrinter> m_printer;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace platform
