#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace platform {

// Paper sizes as the report numbers them (index = paper-size number), sizes portrait in tenths of
// a millimetre. "Default" is Letter; "Custom" has no size of its own (the page keeps its values).
enum class PaperSize {
    Default,
    Letter,
    LetterSmall,
    Tabloid,
    Ledger,
    Legal,
    Statement,
    Executive,
    A3,
    A4,
    A4Small,
    A5,
    B4,
    B5,
    Folio,
    Quarto,
    qr10X14,
    qr11X17,
    Note,
    Env9,
    Env10,
    Env11,
    Env12,
    Env14,
    CSheet,
    DSheet,
    ESheet,
    Custom
};

// Units the page values are shown in (index = unit number).
enum class ReportUnits { MM, Inches, Pixels, Characters, Native };

struct PaperSizes {
    static int count();
    static QStringList names(); // 28 names in numbering order
    static QString name(PaperSize size);
    static QSize size(PaperSize size); // width x length, tenths of a millimetre; empty for Custom
    static QStringList unitNames();    // "MM", "Inches", "Pixels", "Characters", "Native"
    static QString unitName(ReportUnits units);
};

// Tenths of a millimetre to 96-dpi pixels and back.
double tenthsMmToPixels(double tenths, double dpi = 96.0);
double pixelsToTenthsMm(double pixels, double dpi = 96.0);

} // namespace platform
