// Page pictures: one page to a file, all pages of a run, and the temporary folder for them.
#include "report/VRBaseFmtF.h"

#include "report/BmpToFileCall.h"
#include "report/LayoutError.h"
#include "report/ProgressScope.h"
#include "report/VRConvPicF.h"

#include "platform/components/Label.h"
#include "platform/components/ProgressBar.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/NativePath.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int MaxTempFolderLength = 255;

} // namespace

platform::PageImageOptions TfrmVRBaseFmt::pageImageOptions(int page, bool rotate) const {
    const platform::ReportPage& values = QuickRep1->page();
    platform::PageImageOptions options;
    options.page = page;
    options.resolution = Resolution < 1 ? 96 : Resolution;
    options.shiftXTenths = NoMarginX ? 0 : values.value(4);
    options.shiftYTenths = NoMarginY ? 0 : values.value(2);
    options.rotate = rotate;
    options.rotateAbove = 1703;
    return options;
}

bool TfrmVRBaseFmt::RenderPage(QString& fileName, int converterMode, int page, bool rotate) {
    const platform::PageImageOptions options = pageImageOptions(page, rotate);
    QImage picture = platform::renderPageImage(*QuickRep1->printer(), options);
    if (picture.isNull())
        return false;
    try {
        return savePicture(std::move(picture), options.resolution, fileName, converterMode);
    } catch (const std::exception&) {
        // Whatever goes wrong writing one picture fails that page only.
        return false;
    }
}

bool TfrmVRBaseFmt::savePicture(QImage picture, int dotsPerInch, QString& fileName, int converterMode,
                                const std::function<void(const QString&)>& showError) const {
    if (converterMode != 0) {
        report::BmpToFileCall call;
        call.libraryFolder = m_clientPath + QStringLiteral("C_KTBIN\\");
        call.showError = showError ? showError : [this](const QString& text) {
            const_cast<TfrmVRBaseFmt*>(this)->showError(text);
        };
        return call.convert(picture, dotsPerInch, converterMode, fileName) == 0;
    }
    fileName += QStringLiteral(".bmp");
    const int dotsPerMeter = int(dotsPerInch / 0.0254 + 0.5);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    // Written beside the target and renamed over it, so a failed write leaves no partial picture.
    // (No flush to the disk per page: that would make the export disk-bound.)
    const QString target = platform::nativePath(fileName);
    const QString part = target + QStringLiteral(".part");
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    if (!QImageWriter(&encoded, "BMP").write(picture))
        return false;
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Every byte written by hand: a buffered write that fails while it is flushed goes unnoticed.
    const bool written = platform::writeAllBytes(file.handle(), encoded.data(), nullptr);
    file.close();
    if (!written ||
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

namespace {

// A page of an all-or-nothing run waits under a hidden name beside its file until every page is
// made, so the files of an earlier export stay as they were until the new run is whole.
QString stagingName(const QString& fileName) {
    const QFileInfo info(platform::nativePath(fileName));
    return info.dir().filePath(
        QLatin1Char('.') + info.fileName() +
        QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

} // namespace

namespace {

// One page's picture made on a worker thread under a hidden name, waiting to be put in place.
struct MadePicture {
    bool ok = false;
    QString file;       // as written, with the extension the writer added
    QStringList errors; // the converter's messages, shown when the page's turn comes
};

// Makes the pictures of pages 1..pages on several threads, at most `window` pages ahead of the
// first one not yet taken, and hands them over in page order on the calling thread.
class PicturePipeline {
public:
    using Make = std::function<MadePicture(int page)>;
    PicturePipeline(int pages, const Make& make) : m_pages(pages), m_make(make) {
        const int threads = std::clamp(QThread::idealThreadCount(), 1, std::max(1, pages));
        m_window = 2 * threads;
        for (int i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    ~PicturePipeline() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& w : m_workers)
            w.join();
        // Pictures made ahead of a run that stopped are not kept.
        for (const auto& [page, made] : m_made) {
            if (!made.file.isEmpty())
                QFile::remove(platform::nativePath(made.file));
        }
    }
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    MadePicture take(int page) {
        std::unique_lock lock(m_mutex);
        m_taken = page;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_made.count(page) > 0; });
        MadePicture made = std::move(m_made[page]);
        m_made.erase(page);
        return made;
    }

private:
    void work() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [&] { return m_stop || m_next > m_pages || m_next <= m_taken + m_window; });
            if (m_stop || m_next > m_pages)
                return;
            const int page = m_next++;
            lock.unlock();
            MadePicture made = m_make(page);
            lock.lock();
            m_made.emplace(page, std::move(made));
            m_changed.notify_all();
        }
    }

    const int m_pages;
    const Make m_make;
    int m_window = 2;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 1;
    int m_taken = 0;
    bool m_stop = false;
    std::map<int, MadePicture> m_made;
    std::vector<std::thread> m_workers;
};

} // namespace

bool TfrmVRBaseFmt::ExportPages(const QString& prefix, int converterMode, TExportRun* run) {
    Cancelled = false;
    const bool staged = run && run->allOrNothing;
    auto* window = new TfrmVRConvPic(this);
    const report::ProgressScope scope(this, window);
    KtConverter->ConvertForm(window, false);
    window->ProgressBar->setMin(1);
    window->ProgressBar->setMax(m_pageCounter);
    window->show();

    const int digits = int(QString::number(m_pageCounter).size());
    const auto target = [&](int page) {
        return prefix + QString::number(page).rightJustified(digits, QLatin1Char('0'));
    };
    const platform::ReportPrinter& printer = *QuickRep1->printer();
    // Pictures are made on all cores under hidden names; each is put in place (or, staged,
    // waits) in page order here, so the files are always pages 1..k of the run.
    const PicturePipeline::Make make = [&](int page) {
        MadePicture made;
        const platform::PageImageOptions options = pageImageOptions(page, false);
        QImage picture = platform::renderPageImage(printer, options);
        if (picture.isNull())
            return made;
        QString fileName = stagingName(target(page));
        const QString asked = fileName;
        try {
            made.ok = savePicture(std::move(picture), options.resolution, fileName, converterMode,
                                  [&made](const QString& text) { made.errors << text; });
        } catch (const std::exception&) {
            made.ok = false;
        }
        if (made.ok)
            made.file = fileName;
        else if (fileName != asked)
            QFile::remove(platform::nativePath(fileName));
        return made;
    };

    QStringList finished;
    QList<std::pair<QString, QString>> waiting; // staged file, its final name
    bool result = false;
    {
        std::optional<PicturePipeline> pipeline;
        if (m_pageCounter > 0)
            pipeline.emplace(m_pageCounter, make);
        for (int i = 1; i <= m_pageCounter; ++i) {
            window->ProgressBar->setPosition(i);
            window->lblState->setCaption(QString::asprintf("%d/%d", i, m_pageCounter));
            window->widget()->repaint();
            MadePicture made = pipeline->take(i);
            for (const QString& text : made.errors)
                showError(text);
            result = made.ok;
            if (!result)
                break;
            // The writer adds the extension of what it wrote to the hidden name it was given.
            const qsizetype extension = made.file.lastIndexOf(QStringLiteral(".part")) + 5;
            const QString name = target(i) + made.file.mid(extension);
            if (staged) {
                waiting.append({made.file, name});
            } else if (std::rename(QFile::encodeName(platform::nativePath(made.file)).constData(),
                                   QFile::encodeName(platform::nativePath(name)).constData()) == 0) {
                finished << name;
            } else {
                QFile::remove(platform::nativePath(made.file));
                result = false;
                break;
            }
            if (run && run->progress)
                run->progress(i, m_pageCounter);
            QCoreApplication::processEvents();
            if (Cancelled)
                break;
        }
    }
    if (run) {
        const bool complete = result && !Cancelled;
        if (staged) {
            bool placed = complete;
            for (const auto& [file, name] : waiting) {
                if (placed && std::rename(QFile::encodeName(file).constData(),
                                          QFile::encodeName(platform::nativePath(name)).constData()) == 0) {
                    finished << name;
                    continue;
                }
                placed = false;
                QFile::remove(file);
            }
            result = complete && placed;
        }
        run->files = finished;
    }
    return result;
}

QString TfrmVRBaseFmt::GetTempPrefix() {
    // A temporary folder the system cannot name in 255 characters, or one that is missing, counts
    // as none. (QDir answers an empty path for a missing one; platform::tempFolder() would make
    // that the root folder.)
    QString folder = QDir::tempPath();
    if (folder.size() > MaxTempFolderLength || !QFileInfo(folder).isDir())
        folder.clear();
    else if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (folder.isEmpty()) {
        folder = m_clientPath + QStringLiteral("C_DATA\\C_TEMP\\");
        if (!QDir().mkpath(platform::nativePath(folder)))
            throw report::LayoutError(QStringLiteral("無法Create ") + folder + QStringLiteral(" 這個目錄"));
    }
    return folder + ProgramID;
}
