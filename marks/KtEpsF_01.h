#pragma once

#include "marks/MarkEditor.h"
#include "marks/Temple.h"

#include "platform/components/Form.h"

#include <QPointer>

namespace platform {
class Button;
class CheckBox;
class ColorDialog;
class ComboBox;
class Edit;
class FileDialog;
class Label;
class LocalTable;
class MarkShape;
class MenuItem;
class Panel;
class ProgressBar;
class Ruler;
class ScrollBox;
class SpeedButton;
class StatusBar;
} // namespace platform

namespace controls {
class TKtRadioGroup;
}

namespace marks {

class TCanvasPanel;
class TfrmKTEpsY_01;

// The shipping-mark editor: one page measured in centimetres with rulers, a style bar, a tool bar
// and the mark's entities. Its settings (the name=value lines of TTemple) name the mark file, the
// table of data fields and the data fields offered; it reads them, it never writes them.
class TfrmKTEpsF_01 : public platform::Form, public TMarkEditor {
    Q_OBJECT
public:
    // The font sizes a drawing holds.
    static constexpr int MinFontSize = 1;
    static constexpr int MaxFontSize = 1000;

    explicit TfrmKTEpsF_01(platform::Component* owner, const QStringList& settings = {});
    ~TfrmKTEpsF_01() override;

    double PixelsPerCm() const { return m_pixelsPerCm; }
    double PageWidth() const { return m_pageWidth; }
    void SetPageWidth(double cm);
    double PageHeight() const { return m_pageHeight; }
    void SetPageHeight(double cm);

    // The drawing.
    TCanvasPanel* Page() const { return m_page; }
    QString DrawingName() const { return m_drawingName; } // "No Name" when it has no file
    bool IsModified() const { return m_modified; }
    void MarkUnchanged();
    // False after a mark file that could not be read to its end: what was read is shown, and
    // saving asks before it writes.
    bool IsLoaded() const { return !m_loadFailed; }
    // Reads a mark file in place of the drawing; false, with a message, when it cannot be read whole.
    bool LoadMarkFile(const QString& fileName);
    // Writes the drawing to a mark file (a temporary file renamed over it); false with a message.
    bool SaveMarkFile(const QString& fileName);
    bool Save();   // to the drawing's file, asking for one when it has none
    bool SaveAs(); // to a file the user picks
    void NewDrawing();
    void OpenDrawing();
    // Asks whether a changed drawing is to be saved first; false when the user cancels.
    bool CanDiscardDrawing();
    // The same when the editor, or the form that owns it, is to close.
    bool CanDiscardDrawingOnClose();
    // How long the progress bar rests after each entity and at the end of loading.
    void SetLoadPauses(int stepMs, int endMs);

    // A shape item of the menu or of the chooser was picked (the sender's tag).
    void ShapeItemClick(platform::Component* sender);
    void ShowShapeChooser();

    // TMarkEditor
    int ShapeType() const override;
    void SetShapeType(int shapeType) override;
    platform::PenStyle PenStyle() const override;
    void SetPenStyle(platform::PenStyle style) override;
    int LineWidth() const override;
    void SetLineWidth(int width) override;
    platform::TColor LineColor() const override;
    void SetLineColor(platform::TColor c) override;
    platform::TColor FillColor() const override;
    void SetFillColor(platform::TColor c) override;
    platform::TColor FontColor() const override;
    void SetFontColor(platform::TColor c) override;
    bool Gradient() const override;
    void SetGradient(bool on) override;
    bool Filled() const override;
    void SetFilled(bool on) override;
    QString FontName() const override;
    void SetFontName(const QString& name) override;
    int FontSize() const override;
    void SetFontSize(int size) override;
    int FontStyle() const override;
    void SetFontStyle(int style) override;
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    void PressSelectTool() override;
    bool IsSelectToolDown() const override;
    bool AskText(const QString& current, QString& answer) override;
    QString AskDataField(const QString& currentLead) override;
    void CreateEntity(TObjStyle kind, bool immediate) override;
    void MarkModified() override;
    platform::DataSource* MainDataSource() const override;

    // The texts of "ConstCaption" in Marks.ini and the data fields of "_Filter2".
    QStringList FixedTexts() const;
    QList<DataFieldEntry> DataFields() const { return m_dataFields; }

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

    TTemple* Temple;
    TfrmKTEpsY_01* ShapeChooser;
    platform::StatusBar* StatusBar1;
    platform::ProgressBar* ProgressBar1;
    platform::Panel* pnlShapeControl;
    platform::MarkShape* SampleShape;
    platform::SpeedButton* sbChoiceShape;
    platform::ComboBox* cboPenStyle;
    platform::ComboBox* cboLineWidth;
    platform::Panel* pnlLineColor;
    platform::Panel* pnlFillColor;
    platform::CheckBox* chkFilled;
    platform::CheckBox* chkGradient;
    platform::ComboBox* cboFontName;
    platform::ComboBox* cboFontSize;
    platform::SpeedButton* sb_fsBold;
    platform::SpeedButton* sb_fsItalic;
    platform::SpeedButton* sb_fsUnderline;
    platform::SpeedButton* sb_fsStrikeOut;
    platform::Panel* pnlFontColor;
    controls::TKtRadioGroup* rgScaleUnit;
    platform::Edit* edShapeCaption;
    platform::Panel* pnlTool;
    platform::SpeedButton* sbNewFile;
    platform::SpeedButton* sbOpenFile;
    platform::SpeedButton* sbSaveFile;
    platform::SpeedButton* sbSaveAs;
    platform::SpeedButton* sbPageSetup;
    platform::Button* btnPreview;
    platform::SpeedButton* sbSetPrinter;
    platform::SpeedButton* sbPrint;
    platform::SpeedButton* sbSelectObj;
    platform::SpeedButton* sbShape;
    platform::SpeedButton* sbText;
    platform::SpeedButton* sbDbText;
    platform::SpeedButton* sbDelete;
    platform::Button* btnOK;
    platform::ScrollBox* sbPageControler;
    platform::Panel* pnlPageSample;
    platform::Ruler* rlVert;
    platform::Ruler* rlHort;
    platform::PopupMenu* PopupMenu1;
    platform::MenuItem* miShape;
    platform::MenuItem* miBringForward;
    platform::MenuItem* miSendBackward;
    platform::MenuItem* miDelete;
    platform::ColorDialog* ColorDialog1;
    platform::FileDialog* SaveDialog1;
    platform::FileDialog* OpenDialog1;
    platform::LocalTable* tbMain;
    platform::DataSource* dsMain;

protected:
    void FormCreate();
    void FormDestroy();
    void FormResize();

private:
    void BuildStatusBar();
    void BuildStyleBar();
    void BuildToolBar();
    void BuildPageArea();
    void BuildPopupMenu();
    void WireStyleBar();
    void WireTools();
    void OpenMainTable(const MarkFilter1& filter);
    void ApplyStyleDefaults();
    void SetPageSizeCm(double width, double height);
    void ApplyScaleUnit();
    void RulersFollowPage();
    void ShapeStyleChanged();
    void FontStyleChanged();
    void FontSizeChanged();
    void ChooseColor(platform::Panel* panel, bool fontColour);
    void SetDrawingName(const QString& name);
    void ActiveFormChanged(platform::Component* form);
    void AskOwnerBeforeClosing(platform::Form* owner);
    // The lists of a mark file before its entities: what they are read into, which properties.
    QList<std::pair<platform::Component*, QStringList>> PageLists() const;
    void ReadDrawing(class TMyReader& reader);
    bool WriteDrawing(const QString& fileName, QString* error) const;
    // False, with the reason, when the editor's reader would refuse the drawing's bytes.
    bool CanReadBack(const QByteArray& data, QString* error) const;
    bool ConfirmSavingPartialDrawing();
    bool AskFileAndSave();

    TCanvasPanel* m_page = nullptr;
    double m_pixelsPerCm = 37.7953;
    double m_pageWidth = 10;
    double m_pageHeight = 10;
    QString m_drawingName;
    bool m_modified = false;
    bool m_loadFailed = false;
    bool m_discardAgreed = false; // the changes were given up when closing
    QString m_failedFile;
    int m_stepPause = 1;
    int m_endPause = 50;
    int m_styleWriting = 0; // the style bar is being written, not changed by the user
    QList<DataFieldEntry> m_dataFields;
    platform::NotifyEvent m_previousActiveFormChange;
    QPointer<platform::Form> m_owner;
    platform::CloseQueryEvent m_ownerCloseQuery;
    QObject* m_statusHints = nullptr;
};

} // namespace marks
