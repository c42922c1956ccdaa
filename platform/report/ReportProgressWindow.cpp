/*
 * Runs a report behind a modal window, passing each progress call on to the label and letting a
 * Cancel click reach the printer as a request that the generation has to notice itself.
 */
#include "platform/report/ReportProgressWindow.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

ReportProgressWindow::ReportProgressWindow(ReportPrinter* printer, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_printer(printer), m_label(new QLabel(this)),
      m_bar(new QProgressBar(this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Generating"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // An empty range shows a busy indicator until setProgress receives a row count.
    m_bar->setRange(0, 0);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The guarded pointer turns null if the printer is destroyed before the window.
        if (m_printer)
            m_printer->cancel();
        m_cancel->setEnabled(false);
    });
    setProgress(0);
}

bool ReportProgressWindow::generate(Report& report, QWidget* parent, SheetSink* sink) {
    ReportProgressWindow window(report.printer(), parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    GenerateOptions options;
    options.progress = [&window](int sheets) { window.setProgress(sheets); };
    options.sink = sink;
    const bool done = report.generate(options);
    window.hide();
    return done;
}

void ReportProgressWindow::setProgress(int pages, int rows, int rowCount) {
    m_label->setText(QStringLiteral("Page %1").arg(pages));
    if (rowCount > 0) {
        m_bar->setRange(0, rowCount);
        m_bar->setValue(rows);
    }
    // Generation blocks this thread's event loop, so repaints and Cancel clicks are handled here;
    // slots may therefore run in the middle of a report.
    QCoreApplication::processEvents();
}

} // namespace platform
