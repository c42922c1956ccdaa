#pragma once

#include "platform/report/SheetSink.h"

#include "platform/report/PaintRecording.h"

#include <QPainter>

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class SheetBackground;

// Sheets laid out on the calling thread and painted onto a device sink on a thread of its own,
// in order, so the layout of the next sheets goes on while one is painted. Each logical page is
// recorded as it is drawn, in 96-dpi pixels with the metrics of a device like `like`, and played
// once onto the device (under the device sink's scale) right after its background; at most
// `depth` recorded sheets wait. With the report's background given, each of its places is
// recorded once, here, and played under every page there. A failure of the device is raised on the calling
// thread at the next sheet, or by finish. The device is used by the painting thread alone, up to its closing:
// a PDF's fonts belong to the thread that drew its texts.
class PipelinedSheets : public SheetSink {
public:
    PipelinedSheets(SheetSink& device, const QPaintDevice& like, const SheetBackground* background = nullptr,
                    int depth = 8);
    ~PipelinedSheets() override; // abandons the sheets not painted yet
    PipelinedSheets(const PipelinedSheets&) = delete;
    PipelinedSheets& operator=(const PipelinedSheets&) = delete;

    QPainter& beginSheet() override;
    void beginPage(int indexOnSheet) override;
    void endSheet() override;

    // What closes the device on the painting thread; told whether a sheet failed.
    using Close = std::function<void(bool failed)>;
    // Paints every sheet still waiting, then runs close and stops the painting thread; raises
    // the failure of a sheet or of close.
    void finish(const Close& close);
    // Drops the sheets still waiting, runs close (as failed) and stops the painting thread.
    void abandon(const Close& close);

private:
    struct Part {
        int backgroundPage;               // the logical page whose background goes under it; -1 for none
        const PaintRecording* background; // that background as recorded here, or null
        std::unique_ptr<PaintRecording> recording;
    };
    using Sheet = std::vector<Part>;

    void beginPart(int backgroundPage);
    void endPart();
    void paintSheets();
    void paint(const Sheet& sheet);
    void stop(bool drain, const Close& close);
    void raiseFailure();

    SheetSink& m_device;
    const QPaintDevice& m_like;
    const SheetBackground* m_background;
    std::array<std::unique_ptr<PaintRecording>, 2> m_backgrounds; // upper and lower page
    const std::size_t m_depth;
    QPainter m_recorder;
    Sheet m_sheet;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Sheet> m_waiting;
    bool m_closing = false;
    bool m_dropping = false;
    Close m_close;
    std::exception_ptr m_failure;
    ShapedTexts m_shaped; // the painting thread's
    std::thread m_painter;
};

} // namespace platform
