/*
 * Prints sheets on two threads: the caller records a sheet while m_painter plays finished ones
 * onto the device. The caller runs beginSheet, beginPage for each page and endSheet, and at the
 * end finish or abandon. Finished sheets pass through m_waiting, which m_mutex guards together
 * with the failure and the closing flags, and m_changed wakes either side. An exception on the
 * painting thread is kept in m_failure and raised again on the caller's.
 */
#include "platform/report/PipelinedSheets.h"

#include "platform/report/ReportError.h"
#include "platform/report/SheetBackground.h"

namespace platform {

// The depth is at least 1, since endSheet waits for fewer than m_depth queued sheets and would
// block at 0 until a failure.
PipelinedSheets::PipelinedSheets(SheetSink& device, const QPaintDevice& like,
                                 const SheetBackground* background, int depth)
    : m_device(device), m_like(like), m_background(background), m_depth(std::size_t(std::max(1, depth))),
      m_painter([this] { paintSheets(); }) {}

PipelinedSheets::~PipelinedSheets() {
    if (m_recorder.isActive())
        m_recorder.end();
    stop(false, {});
}

void PipelinedSheets::raiseFailure() {
    std::lock_guard lock(m_mutex);
    if (m_failure)
        std::rethrow_exception(m_failure);
}

QPainter& PipelinedSheets::beginSheet() {
    raiseFailure();
    m_sheet.clear();
    // In 96-dpi pixels: played back under the device's own scale.
    beginPart(-1);
    return m_recorder;
}

void PipelinedSheets::beginPart(int backgroundPage) {
    const PaintRecording* background = nullptr;
    // A page outside m_backgrounds leaves background null, and paint then asks the device for it;
    // -1 gets no background at all.
    if (m_background && backgroundPage >= 0 && backgroundPage < int(m_backgrounds.size())) {
        std::unique_ptr<PaintRecording>& kept = m_backgrounds[std::size_t(backgroundPage)];
        if (!kept) {
            kept = std::make_unique<PaintRecording>(m_like);
            QPainter p(kept.get());
            m_background->paintPage(p, backgroundPage);
        }
        background = kept.get();
    }
    m_sheet.push_back(Part{backgroundPage, background, std::make_unique<PaintRecording>(m_like)});
    if (!m_recorder.begin(m_sheet.back().recording.get()))
        throw ReportError(QStringLiteral("Cannot record a sheet to print"));
}

void PipelinedSheets::endPart() {
    if (m_recorder.isActive())
        m_recorder.end();
}

void PipelinedSheets::beginPage(int indexOnSheet) {
    // The painter's state carries over from page to page of a sheet, as on the device.
    const QFont font = m_recorder.font();
    const QPen pen = m_recorder.pen();
    const QBrush brush = m_recorder.brush();
    const QTransform transform = m_recorder.worldTransform();
    endPart();
    beginPart(indexOnSheet);
    m_recorder.setWorldTransform(transform);
    m_recorder.setFont(font);
    m_recorder.setPen(pen);
    m_recorder.setBrush(brush);
}

void PipelinedSheets::endSheet() {
    endPart();
    std::unique_lock lock(m_mutex);
    // Only queued sheets count: at a depth of 2, one being painted and two waiting make the next
    // call block. A failure ends the wait too.
    m_changed.wait(lock, [&] { return m_waiting.size() < m_depth || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    m_waiting.push_back(std::move(m_sheet));
    m_sheet.clear();
    m_changed.notify_all();
}

void PipelinedSheets::paint(const Sheet& sheet) {
    QPainter& painter = m_device.beginSheet();
    for (const Part& part : sheet) {
        if (part.background) {
            painter.save();
            part.background->play(painter, &m_shaped);
            painter.restore();
        } else if (part.backgroundPage >= 0) {
            m_device.beginPage(part.backgroundPage);
        }
        // Each part leaves the device as it found it, for the background of the next.
        painter.save();
        part.recording->play(painter, &m_shaped);
        painter.restore();
    }
    m_device.endSheet();
}

void PipelinedSheets::paintSheets() {
    while (true) {
        Sheet sheet;
        Close close;
        bool failed = false;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_waiting.empty() || m_closing; });
            if (m_dropping)
                m_waiting.clear();
            // Closing starts only once the queue is empty, so a draining stop gets the waiting
            // sheets painted first.
            if (m_waiting.empty()) {
                close = std::move(m_close);
                m_close = nullptr;
                failed = m_failure || m_dropping;
            } else {
                sheet = std::move(m_waiting.front());
                m_waiting.pop_front();
                m_changed.notify_all();
            }
        }
        try {
            if (close) {
                close(failed);
                m_shaped.clear();
                return;
            }
            paint(sheet);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            // Only the first failure is kept. Unless the close itself threw, the thread goes on
            // waiting for it, so that it still runs here, with failed set.
            if (!m_failure)
                m_failure = std::current_exception();
            m_waiting.clear();
            m_changed.notify_all();
            if (close) {
                m_shaped.clear();
                return;
            }
        }
    }
}

// May be called again, as the destructor does after finish: the first close stays, and dropping
// can be turned on but not off.
void PipelinedSheets::stop(bool drain, const Close& close) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_closing) {
            m_closing = true;
            // Not left empty, because paintSheets takes a close that is set as its sign to end.
            m_close = close ? close : [](bool) {};
        }
        m_dropping = m_dropping || !drain;
        m_changed.notify_all();
    }
    if (m_painter.joinable())
        m_painter.join();
}

// The failure is looked at after the join, so one from the last sheet or from close itself is
// raised too.
void PipelinedSheets::finish(const Close& close) {
    stop(true, close);
    raiseFailure();
}

void PipelinedSheets::abandon(const Close& close) {
    stop(false, close);
}

} // namespace platform
