#pragma once

#include "marks/MarkTypes.h"

#include "platform/components/Colors.h"
#include "platform/components/PenBrush.h"

#include <QString>

namespace platform {
class DataSource;
class PopupMenu;
} // namespace platform

namespace marks {

// What the page and its entities ask of the editor: the style bar's settings (read and write),
// the text and data-field dialogs, the select tool and the modified mark.
class TMarkEditor {
public:
    virtual ~TMarkEditor() = default;

    virtual int ShapeType() const = 0;
    virtual void SetShapeType(int shapeType) = 0;
    virtual platform::PenStyle PenStyle() const = 0;
    virtual void SetPenStyle(platform::PenStyle style) = 0;
    virtual int LineWidth() const = 0;
    virtual void SetLineWidth(int width) = 0;
    virtual platform::TColor LineColor() const = 0;
    virtual void SetLineColor(platform::TColor c) = 0;
    virtual platform::TColor FillColor() const = 0;
    virtual void SetFillColor(platform::TColor c) = 0;
    virtual platform::TColor FontColor() const = 0;
    virtual void SetFontColor(platform::TColor c) = 0;
    virtual bool Gradient() const = 0;
    virtual void SetGradient(bool on) = 0;
    virtual bool Filled() const = 0;
    virtual void SetFilled(bool on) = 0;
    virtual QString FontName() const = 0;
    virtual void SetFontName(const QString& name) = 0;
    virtual int FontSize() const = 0;
    virtual void SetFontSize(int size) = 0;
    virtual int FontStyle() const = 0; // bold 1, italic 2, underline 4, strike-out 8
    virtual void SetFontStyle(int style) = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;

    virtual void PressSelectTool() = 0;
    virtual bool IsSelectToolDown() const = 0;
    // The text dialog preset with current; true on OK with the text in answer.
    virtual bool AskText(const QString& current, QString& answer) = 0;
    // The data-source dialog preset with the current lead text: the chosen entry, or empty after
    // Cancel when the current lead text is not listed.
    virtual QString AskDataField(const QString& currentLead) = 0;
    virtual void CreateEntity(TObjStyle kind, bool immediate) = 0;
    virtual void MarkModified() = 0;
    virtual platform::DataSource* MainDataSource() const = 0;
};

} // namespace marks
