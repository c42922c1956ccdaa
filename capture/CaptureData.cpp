#include "capture/CaptureData.h"
#include "capture/EmfWriter.h"

#include "platform/components/Form.h"
#include "platform/components/StringGrid.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QSaveFile>
#include <QTableWidget>

#include <algorithm>
#include <exception>

namespace capture {

namespace {

bool hasBackground(const platform::Report& report) {
    return !report.backgroundPicture().isNull() || !report.backgroundImage().isNull();
}

// The report's name becomes a file name inside the resource folder and must stay there.
QString backgroundFileName(const QString& resourceFolder, const QString& reportName) {
    // "Slip" becomes Slip.emf in the folder, while "a/b", "..", an empty name or one with a
    // control character is refused.
    const bool plain = !reportName.isEmpty() && reportName != QLatin1String(".") &&
                       reportName != QLatin1String("..") &&
                       std::none_of(reportName.begin(), reportName.end(), [](QChar c) {
                           return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
                                  c.category() == QChar::Other_Control;
                       });
    if (!plain)
        throw CaptureError(QStringLiteral("the report name \"%1\" cannot name a file").arg(reportName));
    return QDir(resourceFolder).absoluteFilePath(reportName + QStringLiteral(".emf"));
}

} // namespace

QStringList gridRowTexts(platform::StringGrid* grid) {
    const int firstRecord = grid->fixedRows();
    const int records = grid->rowCount() - firstRecord;
    const int rememberedCol = grid->currentCol();
    const int rememberedRow = grid->currentRow();
    // Keeps the walk out of the fixed columns: a remembered column of -1 with one fixed column
    // gives 1.
    const int walkCol = std::max(rememberedCol, grid->fixedCols());

    QStringList rows;
    // With four rows of which one is fixed, this visits rows 1 to 3; a grid with only fixed rows
    // gives an empty list.
    for (int i = 0; i < records; ++i) {
        const int record = firstRecord + i;
        grid->setCurrent(walkCol, record);
        QString text = QStringLiteral("( ,");
        for (int field = grid->fixedCols(); field < grid->colCount(); ++field)
            text += QStringLiteral(", ") + grid->cell(field, record);
        text += QLatin1Char(')');
        rows.append(text);
    }
    // A negative row means there was no current record, so the table is put back to having no
    // current cell.
    if (rememberedRow >= 0)
        grid->setCurrent(rememberedCol, rememberedRow);
    else if (grid->tableWidget())
        grid->tableWidget()->setCurrentCell(-1, -1);
    return rows;
}

void saveBackground(const platform::Report& report, const QString& fileName) {
    QPicture picture = report.backgroundPicture();
    QSize size;
    if (picture.isNull()) {
        const QSizeF pixels = report.backgroundSizePixels();
        QPainter painter(&picture);
        painter.drawImage(QRectF(QPointF(0, 0), pixels), report.backgroundImage());
        painter.end();
        size = pixels.toSize();
    } else {
        // A vector background is drawn from the printable area's top left.
        const QRect drawn = picture.boundingRect();
        size = QSize(drawn.right() + 1, drawn.bottom() + 1);
    }
    const QByteArray emf = pictureToEmf(picture, size.expandedTo(QSize(1, 1)));
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(emf) != emf.size() || !file.commit())
        throw CaptureError(QStringLiteral("cannot save the background of %1 to \"%2\": %3")
                               .arg(report.name(), fileName, file.errorString()));
}

CaptureContent collectCaptureContent(const QList<platform::Form*>& windows, const QString& resourceFolder) {
    CaptureContent content;
    for (int w = 0; w < windows.size(); ++w) {
        for (platform::Component* c : windows[w]->components()) {
            if (auto* report = qobject_cast<platform::Report*>(c)) {
                if (!hasBackground(*report))
                    continue;
                // The name is checked before anything is written for this report.
                const QString fileName = backgroundFileName(resourceFolder, report->name());
                saveBackground(*report, fileName);
                content.backgrounds.append({w, report->name(), fileName});
            } else if (auto* grid = qobject_cast<platform::StringGrid*>(c)) {
                // One grid that cannot be read costs its own rows only.
                try {
                    content.grids.append({w, grid->name(), gridRowTexts(grid)});
                } catch (const std::exception&) {
                }
            }
        }
    }
    return content;
}

} // namespace capture
