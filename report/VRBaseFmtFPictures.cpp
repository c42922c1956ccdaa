// Page pictures: one page to a file, all pages of a run, and the temporary folder for them.
#include "report/VRBaseFmtF.h"

#include "report/BmpToFileCall.h"
#include "report/LayoutError.h"
#include "report/ProgressScope.h"
#include "report/VRConvPicF.h"

#include "platform/components/Label.h"
#include "platform/components/ProgressBar.h"
#include "platform/report/PageExport.h"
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
    // A short hidden name, so a file name at the length limit still has room for it.
    const QString part = QFileInfo(target).dir().filePath(
        QStringLiteral(".cv%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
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
    // An all-or-nothing run writes into a hidden folder beside the files and moves them out once
    // every page is made: a run that fails leaves the files of an earlier export as they were.
    const QString folder = QFileInfo(platform::nativePath(target(1))).absolutePath();
    QString stage;
    if (staged && m_pageCounter > 0 && QFileInfo(folder).isDir()) {
        for (int attempt = 0; attempt < 100 && stage.isEmpty(); ++attempt) {
            const QString name = QStringLiteral(".cx%1").arg(
                QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
            if (QDir(folder).mkdir(name))
                stage = QDir(folder).filePath(name);
        }
        if (stage.isEmpty())
            return false;
    }
    const auto asked = [&](int page) {
        return stage.isEmpty()
                   ? target(page)
                   : stage + QLatin1Char('/') + QFileInfo(platform::nativePath(target(page))).fileName();
    };

    // Pictures are rendered on all cores, as many at once as the memory budget holds; each is
    // written here, on this thread, in page order: the converter library is called with the
    // page's own name and says which file it made.
    bool result = false;
    QStringList made;
    platform::PageExportOptions options;
    options.prefix = platform::nativePath(prefix);
    options.firstPage = 1;
    options.lastPage = m_pageCounter;
    options.digits = digits;
    options.image = pageImageOptions(1, false);
    options.memoryBudget = ExportMemoryBudget;
    // The pictures are written one after the other here; two threads render ahead of that.
    options.threads = 2;
    options.window = 4;
    options.write = [&](int page, const QImage& picture, QString* error) {
        window->ProgressBar->setPosition(page);
        window->lblState->setCaption(QString::asprintf("%d/%d", page, m_pageCounter));
        window->widget()->repaint();
        QString fileName = asked(page);
        QStringList errors;
        try {
            result = savePicture(picture, options.image.resolution, fileName, converterMode,
                                 [&errors](const QString& text) { errors << text; });
        } catch (const std::exception&) {
            result = false;
        }
        for (const QString& text : errors)
            showError(text);
        if (!result) {
            // Nothing is removed here: a file of the page's name may be an earlier export's.
            *error = QStringLiteral("Page %1 could not be written").arg(page);
            return QString();
        }
        made << fileName;
        if (run && run->progress)
            run->progress(page, m_pageCounter);
        return fileName;
    };
    options.progress = [](int, int) { QCoreApplication::processEvents(); };
    options.cancelled = [this] {
        QCoreApplication::processEvents();
        return Cancelled;
    };
    const platform::PageExportResult exported = platform::exportPages(*QuickRep1->printer(), options);
    if (exported.unrenderable) {
        result = false;
        showError(exported.error);
    }
    if (!exported.ok && !exported.cancelled)
        result = false;

    QStringList finished;
    if (staged) {
        bool placed = result && !Cancelled;
        for (const QString& file : made) {
            const QString name = QDir(folder).filePath(QFileInfo(file).fileName());
            if (placed && std::rename(QFile::encodeName(platform::nativePath(file)).constData(),
                                      QFile::encodeName(name).constData()) == 0) {
                finished << name;
                continue;
            }
            placed = false;
            QFile::remove(platform::nativePath(file));
        }
        QDir(stage).removeRecursively();
        result = result && !Cancelled && placed;
    } else {
        finished = made;
    }
    if (run)
        run->files = finished;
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
