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

#include <cstdio>
#include <exception>

namespace {

constexpr int MaxTempFolderLength = 255;

} // namespace

bool TfrmVRBaseFmt::RenderPage(QString& fileName, int converterMode, int page, bool rotate) {
    const int r = Resolution < 1 ? 96 : Resolution;
    const platform::ReportPage& values = QuickRep1->page();
    platform::PageImageOptions options;
    options.page = page;
    options.resolution = r;
    options.shiftXTenths = NoMarginX ? 0 : values.value(4);
    options.shiftYTenths = NoMarginY ? 0 : values.value(2);
    options.rotate = rotate;
    options.rotateAbove = 1703;
    QImage picture = platform::renderPageImage(*QuickRep1->printer(), options);
    if (picture.isNull())
        return false;
    try {
        return savePicture(std::move(picture), r, fileName, converterMode);
    } catch (const std::exception&) {
        // Whatever goes wrong writing one picture fails that page only.
        return false;
    }
}

bool TfrmVRBaseFmt::savePicture(QImage picture, int dotsPerInch, QString& fileName, int converterMode) {
    if (converterMode != 0) {
        report::BmpToFileCall call;
        call.libraryFolder = m_clientPath + QStringLiteral("C_KTBIN\\");
        call.showError = [this](const QString& text) { showError(text); };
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
    QStringList finished;
    QList<std::pair<QString, QString>> waiting; // staged file, its final name
    bool result = false;
    for (int i = 1; i <= m_pageCounter; ++i) {
        window->ProgressBar->setPosition(i);
        window->lblState->setCaption(QString::asprintf("%d/%d", i, m_pageCounter));
        window->widget()->repaint();
        const QString target = prefix + QString::number(i).rightJustified(digits, QLatin1Char('0'));
        QString fileName = staged ? stagingName(target) : target;
        const QString asked = fileName;
        result = RenderPage(fileName, converterMode, i, false);
        if (!result)
            break;
        if (staged)
            // The rendering adds the extension of what it wrote to the name it was given.
            waiting.append({fileName, target + fileName.mid(asked.size())});
        else
            finished << fileName;
        QCoreApplication::processEvents();
        if (Cancelled)
            break;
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
