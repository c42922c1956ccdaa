#pragma once

#include "conditions/BaseGene.h"
#include "report/HostOutput.h"
#include "report/PrintOutcome.h"
#include "report/VRLayoutClass.h"

#include <QStringList>

#include <memory>

namespace platform {
class ComboBox;
class Memo;
} // namespace platform

// The report option form: the condition form of a report program. It connects the report to the
// application server with the user's rights and the server's SQL dialect, keeps the company lines
// printed in every report header and the chosen printer, lists the layout styles of its layout
// class, composes the report query from a select, a from and a where part with the user's
// data-rights condition, and hands the query to a layout form that previews, prints, exports or is
// designed. It answers the controller's requests to print by the conditions on the form, to print
// one voucher and to export one voucher's pages as pictures.
//
// A concrete report derives from it: during LoadSystemOptions it names its layout class and main
// table, and its BuildQuery fills the three parts of the query (mode 0 from the captured condition
// values, mode 1 from a voucher key); ComposeQuery may return the final query text, and
// PrepareLayout hands the layout what the report adds once the query gave rows.
class TfrmVRBaseOpt : public TfrmBaseGene {
    Q_OBJECT
public:
    explicit TfrmVRBaseOpt(platform::Component* owner);
    ~TfrmVRBaseOpt() override;

    // Opens the condition form, then connects the report to the application server, reads the
    // user's rights and the dialect, the program's printer, the company lines and the default style.
    bool OpenWithParams(const platform::Variant& params) override;

    // What a layout form reads from the option form that owns it: the company master record, one
    // field per line (1 name, 2 telephone, 3 fax); the printer chosen, an index in the system's
    // printer list or -1; the folder of the layout style files, empty or ending in "\".
    const QStringList& CompanyLines() const;
    int PrinterIndex() const;
    const QString& RTBuilderDataPath() const;

    // Virtual operations, in slot order. The controller calls PrintByConditions, PrintVoucher,
    // ExportVoucherPictures and EndDesign.
protected:
    // Creates the layout form, runs the query on it and previews (true) or prints it; true when
    // the query gave rows and the output was made.
    virtual bool PreviewOrPrint(const QString& query, bool preview);
    // The same for the layouts a report describes after its main one (quiet: no word when the
    // query finds nothing).
    virtual bool PreviewOrPrintSub1(const QString& query, bool preview, bool quiet);
    virtual bool PreviewOrPrintSub2(const QString& query, bool preview, bool quiet);
    virtual bool PreviewOrPrintSub3(const QString& query, bool preview, bool quiet);
    virtual bool PreviewOrPrintSub4(const QString& query, bool preview, bool quiet);
    virtual bool PreviewOrPrintSub5(const QString& query, bool preview, bool quiet);
    // The program's default layout style and whether the user may choose another.
    virtual void LoadDefaultStyle();

public:
    // Captures the conditions on the form, builds and composes the query and previews or prints.
    virtual bool PrintByConditions(bool preview);

protected:
    virtual bool PrintSubByConditions1(bool preview);
    virtual bool PrintSubByConditions2(bool preview);
    virtual bool PrintSubByConditions3(bool preview);
    virtual bool PrintSubByConditions4(bool preview);
    virtual bool PrintSubByConditions5(bool preview);

public:
    // Builds the query of one voucher by its key ([voucher type, voucher number]) and previews or
    // prints it, then the layouts described after the main one.
    virtual bool PrintVoucher(const platform::Variant& voucherKey, bool preview);

protected:
    // Fills SelectText, FromText and WhereText through their setters; the base builds nothing.
    // Mode 0 takes the captured condition values, mode 1 a voucher key.
    virtual void BuildQuery(int mode, const platform::Variant& values, platform::Variant& query);
    virtual void BuildSubQuery1(int mode, const platform::Variant& values, platform::Variant& query);
    virtual void BuildSubQuery2(int mode, const platform::Variant& values, platform::Variant& query);
    virtual void BuildSubQuery3(int mode, const platform::Variant& values, platform::Variant& query);
    virtual void BuildSubQuery4(int mode, const platform::Variant& values, platform::Variant& query);
    virtual void BuildSubQuery5(int mode, const platform::Variant& values, platform::Variant& query);
    // Called once the query on the layout gave rows, before the output; the base does nothing.
    virtual void PrepareLayout(TfrmVRBaseFmt* layout);
    // Adds the user's data-rights condition to the where text. The base leaves the query variant
    // as it is; a concrete report returns the final text in it.
    virtual void ComposeQuery(platform::Variant& query);
    virtual void ComposeSubQuery1(platform::Variant& query);
    virtual void ComposeSubQuery2(platform::Variant& query);
    virtual void ComposeSubQuery3(platform::Variant& query);
    virtual void ComposeSubQuery4(platform::Variant& query);
    virtual void ComposeSubQuery5(platform::Variant& query);
    // Captures the conditions and builds and composes the query without output; answers 0.
    virtual int BuildQueryOnly();

public:
    // Builds the query of one voucher and writes each of its pages as a picture file named by the
    // path prefix; the extra text is not used.
    virtual bool ExportVoucherPictures(const platform::Variant& voucherKey, int pictureKind, int resolution,
                                       const QString& pathPrefix, const QString& extra);

    // A run request whose values are keyed by control names has them written into those controls
    // as a user would enter them (dates in "YYYYMMDD"), before the condition form decides to run.
    void ApplyRunRequest(const platform::Variant& request) override;

    // What a host without a user at the screen asks of the outputs that follow.
    void SetHostOutput(const report::THostOutput& output);
    // The query text the conditions on the form give (a voucher key: that voucher's), composed
    // as an output would send it; false when the conditions were refused.
    bool QueryText(const platform::Variant& voucherKey, QString& text);
    // Writes every page of the vouchers the conditions on the form select as picture files.
    bool ExportByConditions(int pictureKind, int resolution, const QString& pathPrefix);
    // Sends the vouchers the conditions on the form (or a voucher key) select the way the form's
    // send controls choose; true when every receiver's pages were handed over.
    bool SendByConditions(const platform::Variant& voucherKey);

    // Ends the layout design the form started: the form is enabled again, the design window closes
    // (it frees itself) and the style list is read again. The layout form calls it when its
    // designer is switched off, and the controller on the host's behalf.
    virtual void EndDesign();

protected:
    void LoadSystemOptions() override;
    void ApplyRights() override;
    // Replaces the lines read from the company record (a form run without the host's services).
    void SetCompanyLines(const QStringList& lines);

    // The layout class of the report; the style list follows it.
    void SetLayoutClass(const TVRLayoutClass& layoutClass);
    void RefreshStyleList();

    // The layouts printed after the main one, at most five, each with its own class, where text
    // and data operation of the layout form. None describes no further layouts.
    void SetSubLayouts(const QList<TVRLayoutClass>& layouts);
    int SubLayoutCount() const;
    void SetSubWhereText(int sub, const QString& text);
    const QString& SubWhereText(int sub) const;

    // The report's main table ("MTMTA"): passed to the server at connect and used by ComposeQuery.
    void SetMainTable(const QString& table);
    const QString& MainTable() const;

    // The three parts of the report query. The setters trim the text, put the keyword in front
    // when it is missing ("Select ", " From ", " Where ") and append a blank; an empty where text
    // stays empty.
    void SetSelectText(const QString& text);
    void SetFromText(const QString& text);
    void SetWhereText(const QString& text);
    const QString& SelectText() const;
    const QString& FromText() const;
    const QString& WhereText() const;

    // where := where " and (" field condition ")", or just the part when where is empty; nothing
    // when the field or the condition is empty.
    static void AppendCondition(QString& where, const QString& field, const QString& condition);
    // Sets the where text to the given one with the user's data-rights condition added, unless the
    // main table is empty.
    void ComposeWhere(const QString& where, const QString& mainTable);

    // Makes a layout of the layout class with the chosen style, hands it the login, the company
    // lines, the printer and the date type, and runs the query on it: 1 with the layout when rows
    // came back (PrepareLayout has run then), 0 for no rows, -1 when the query or the layout failed
    // (the user was told why). The caller frees the layout.
    int CreateLayout(const QString& query, TfrmVRBaseFmt*& layout);
    // Runs the query on a layout and writes its pages as pictures.
    bool ExportWithLayout(const QString& query, int pictureKind, int resolution, const QString& pathPrefix);
    // Opens a layout of the layout class in its designer; the form is disabled until EndDesign.
    void StartDesign();
    TfrmVRBaseFmt* DesignLayout() const;

    // The server's SQL dialect (0: "+" and LEFT JOIN, 1: "||" and "(+)") and the user's
    // data-rights answer (element 0 is a where condition).
    int SQLType() const;
    const platform::Variant& PowerData() const;

    // A master-data record CheckData gave, as the form shows it: converted for display also while
    // the form's own texts are not yet converted.
    platform::Variant DisplayedRecord(const platform::Variant& record);

    void SetPrinterIndex(int index);
    const QString& WorkPath() const;

    // The shipping-mark switch: on, the form opens the shipping-mark editor with these settings
    // and frees it with itself. Voucher forms without shipping marks leave it off.
    void SetShippingMarks(bool on, const QStringList& settings = {});
    bool ShippingMarks() const;

    // The window's controls
    platform::Memo* moPaperSize() const;
    platform::Memo* moUnits() const;
    platform::Label* lblFormStyleName() const;
    platform::ComboBox* cboFormStyleName() const;
    platform::Label* lblDateType() const;
    platform::ComboBox* cboDateType() const;
    platform::Button* btnPreview() const;
    platform::Button* btnDesign() const;
    platform::Button* btnPrintSetup() const;
    platform::Button* btnPaperSize() const;
    platform::Button* btnPreviewHAND() const;

    // Event handlers of the form and its controls
    void FormShow(platform::Component* sender);
    void FormDestroy(platform::Component* sender);
    void btnOkClick(platform::Component* sender);
    void btnPreviewClick(platform::Component* sender);
    void btnPreviewHANDClick(platform::Component* sender);
    void btnDesignClick(platform::Component* sender);
    void btnPrintSetupClick(platform::Component* sender);
    void btnPaperSizeClick(platform::Component* sender);
    void cboFormStyleNameKeyPress(platform::Component* sender, QChar& key);

private:
    struct Private;
    std::unique_ptr<Private> d;

    void createControls();
    static QString whereClause(const QString& text);
    QString composedWhere(const QString& where, const QString& mainTable) const;
    void choosePrinter();
    void loadCompanyLines();
    // Whether the typed style name may be used, taking the stored style it means; an output
    // (mustExist) needs a stored style, the designer may begin a new one.
    bool styleNameAccepted(bool mustExist);
    TfrmVRBaseFmt* makeLayout(const TVRLayoutClass& layoutClass);
    int runLayout(const TVRLayoutClass& layoutClass, int dataOperation, const QString& query, bool quiet,
                  TfrmVRBaseFmt*& layout);
    // CreateLayout for a run that only goes forward through its rows (print without preview,
    // picture export, sending): they arrive packet by packet and finished vouchers are let go of.
    // Only a run that `sends` lists its pages to send.
    int createForwardOnlyLayout(const QString& query, bool sends, TfrmVRBaseFmt*& layout);
    bool output(TfrmVRBaseFmt* layout, bool preview);
    bool previewOrPrintSub(int sub, const QString& query, bool preview, bool quiet);
    bool runSub(int sub, int mode, const platform::Variant& values, bool preview, bool quiet);
    bool printSubByConditions(int sub, bool preview);
    bool printSubsOfVoucher(const platform::Variant& voucherKey, bool preview);
    void composeSubQuery(int sub, platform::Variant& query);
    void openShippingMarkEditor(const QStringList& settings);
    template <class F> void reportingFailures(F step);
    void writeRunValue(platform::Component* control, const platform::Variant& value);
    bool composedQuery(const platform::Variant& voucherKey, QString& query);
    void hostProgress(const QString& step, int done, int total);
    void hostRows(int rows);
    void hostPrinted(const report::TPrintOutcome& outcome);
    void followGeneration(TfrmVRBaseFmt* layout);
    void closePreviewWhenShown(TfrmVRBaseFmt* layout, QString& failure);
    QString firstFaxServer();
};
