#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace platform {
class Form;
class Report;
class StringGrid;
} // namespace platform

namespace capture {

// A capture that cannot collect what it hands the tool.
class CaptureError : public std::runtime_error {
public:
    explicit CaptureError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct CapturedGrid {
    int window = 0; // index into the registered windows
    QString name;
    QStringList rows;
};

struct SavedBackground {
    int window = 0;
    QString reportName;
    QString fileName; // native, absolute
};

struct CaptureContent {
    QList<CapturedGrid> grids;
    QList<SavedBackground> backgrounds;
};

// One text per record of the grid, "( ," then ", " and each field's text, then ")". The records
// are the rows below the fixed ones and the fields the columns right of them. The grid is walked
// record by record from the first, and put back on the record it was on.
QStringList gridRowTexts(platform::StringGrid* grid);

// Saves the report's background (its vector picture, else its image at its printed size) as a
// Enhanced Metafile (see EmfWriter.h). Raises CaptureError when the file cannot be written.
void saveBackground(const platform::Report& report, const QString& fileName);

// For each window in order and each component it owns in order: the backgrounds of its reports
// saved to <resource folder>/<report name>.emf, the rows of its grids. A grid that fails is left
// out; anything else that fails raises CaptureError.
CaptureContent collectCaptureContent(const QList<platform::Form*>& windows, const QString& resourceFolder);

} // namespace capture
