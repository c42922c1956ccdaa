/*
 * Holds fixed tables of paper sizes and unit names, and looks them up by the numeric value of
 * PaperSize and ReportUnits. A lookup with a number outside its table gives an empty result
 * instead of failing. Two free functions convert between tenths of a millimetre and pixels.
 */
#include "platform/report/PaperSizes.h"

#include <array>

namespace platform {

namespace {

struct PaperEntry {
    const char* name;
    int width;
    int length;
};

// The position is the key: each row must stand at the number of its PaperSize value, so a new size
// goes into both lists at the same place. Ledger has the sides of Tabloid swapped.
constexpr std::array<PaperEntry, 28> kPapers{{
    {"Default", 2159, 2794}, {"Letter", 2159, 2794},  {"LetterSmall", 2159, 2794}, {"Tabloid", 2794, 4318},
    {"Ledger", 4318, 2794},  {"Legal", 2159, 3556},   {"Statement", 1397, 2159},   {"Executive", 1842, 2667},
    {"A3", 2970, 4200},      {"A4", 2100, 2970},      {"A4Small", 2100, 2970},     {"A5", 1480, 2100},
    {"B4", 2500, 3540},      {"B5", 1820, 2570},      {"Folio", 2159, 3302},       {"Quarto", 2150, 2750},
    {"qr10X14", 2540, 3556}, {"qr11X17", 2794, 4318}, {"Note", 2159, 2794},        {"Env9", 984, 2254},
    {"Env10", 1048, 2413},   {"Env11", 1143, 2635},   {"Env12", 1207, 2794},       {"Env14", 1270, 2921},
    {"CSheet", 4318, 5588},  {"DSheet", 5588, 8636},  {"ESheet", 8636, 11176},     {"Custom", 0, 0},
}};

// Same order as ReportUnits, since unitName indexes with the enum value.
constexpr std::array<const char*, 5> kUnits{{"MM", "Inches", "Pixels", "Characters", "Native"}};

} // namespace

int PaperSizes::count() {
    return int(kPapers.size());
}

QStringList PaperSizes::names() {
    QStringList out;
    for (const PaperEntry& p : kPapers)
        out << QString::fromLatin1(p.name);
    return out;
}

QString PaperSizes::name(PaperSize size) {
    const int i = int(size);
    return i >= 0 && i < count() ? QString::fromLatin1(kPapers[i].name) : QString();
}

QSize PaperSizes::size(PaperSize size) {
    const int i = int(size);
    // An unknown number gives an invalid QSize, while Custom gives 0 x 0; isEmpty is true for
    // both.
    if (i < 0 || i >= count())
        return {};
    return QSize(kPapers[i].width, kPapers[i].length);
}

QStringList PaperSizes::unitNames() {
    QStringList out;
    for (const char* u : kUnits)
        out << QString::fromLatin1(u);
    return out;
}

QString PaperSizes::unitName(ReportUnits units) {
    const int i = int(units);
    return i >= 0 && i < int(kUnits.size()) ? QString::fromLatin1(kUnits[i]) : QString();
}

double tenthsMmToPixels(double tenths, double dpi) {
    // An inch is 254 tenths of a millimetre, so Letter's width of 2159 is 8.5 inches, or 816
    // pixels at 96 dpi.
    return tenths / 254.0 * dpi;
}

double pixelsToTenthsMm(double pixels, double dpi) {
    return pixels * 254.0 / dpi;
}

} // namespace platform
