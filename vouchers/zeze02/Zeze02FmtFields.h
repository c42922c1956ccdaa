#pragma once

#include "vouchers/zeze02/Zeze02FmtF.h"

#include <QList>
#include <QStringList>

namespace zeze02 {

// Band heights of the printed form, in 96-dpi pixels. The foot stands at the same place on every
// page, right below the room of two stage rows.
inline constexpr int HeaderHeight = 243;
inline constexpr int DetailHeight = 32;
inline constexpr int FooterHeight = 32;
inline constexpr int FootHeight = 149;
inline constexpr int FootTop = HeaderHeight + DetailHeight + FooterHeight;

enum class FieldBand { Header, Detail, Foot };
// How a field's text is made ready to print.
enum class FieldFormat { AsItIs, Date, Percentage, Total };
// How the background prints the caption left of a field: as one text, as two characters spaced
// apart over the caption's room, or as two texts side by side.
enum class CaptionStyle { Whole, SpacedApart, SideBySide };

// One printed field of the mold order: its component and data field, place (pixels from its
// band's top left), how it prints, and the caption the background gives it (for a stage field
// the heading of its column).
struct LayoutField {
    platform::ReportDBText* TfrmZeze02Fmt::*member;
    const char* name;
    const char* dataField;
    FieldBand band;
    int left, top, width, height;
    FieldFormat format = FieldFormat::AsItIs;
    bool coded = false;
    QStringList items = {};   // "code=text" of a coded field
    bool right = false;       // right aligned
    bool shown = true;        // enabled as the class designs it
    bool sized = false;       // sized to its text
    QStringList caption = {}; // empty: none
    CaptionStyle captionStyle = CaptionStyle::Whole;
};

// Every field of the form, header first, then a stage's row, then the foot.
const QList<LayoutField>& LayoutFields();

// A caption of the background that belongs to no field, at its place on the printed form.
struct FixedCaption {
    QString text;
    int left, top;
};
// The captions of the company's telephone and fax, of the creation date and the page number.
const QList<FixedCaption>& FixedCaptions();

} // namespace zeze02
