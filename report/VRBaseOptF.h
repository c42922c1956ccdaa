#pragma once

#include "conditions/BaseGene.h"

#include <QStringList>

// The report option form: the condition form of a report program. It connects the report to the
// application server with the user's rights and the server's SQL dialect, keeps the company lines
// printed in every report header and the chosen printer, composes the report query from a select,
// a from and a where part with the user's data-rights condition, and answers the controller's
// requests to print by the conditions on the form, to print one voucher and to export one voucher's
// pages as pictures.
//
// A concrete report derives from it: during LoadSystemOptions it sets its main table, and its
// BuildQuery fills the three parts of the query (mode 0 from the captured condition values, mode 1
// from a voucher key); ComposeQuery may return the final query text.
class TfrmVRBaseOpt : public TfrmBaseGene {
    Q_OBJECT
public:
    explicit TfrmVRBaseOpt(platform::Component* owner);
    ~TfrmVRBaseOpt() override;

    // Opens the condition form, then connects the report to the application server, reads the
    // user's rights and the dialect, the program's printer and the company lines.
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
    // the query gave rows.
    virtual bool PreviewOrPrint(const QString& query, bool preview) = 0;

public:
    // Captures the conditions on the form, builds and composes the query and previews or prints.
    virtual bool PrintByConditions(bool preview);
    // Builds the query of one voucher by its key ([voucher type, voucher number]) and previews or
    // prints it.
    virtual bool PrintVoucher(const platform::Variant& voucherKey, bool preview);

protected:
    // Fills SelectText, FromText and WhereText through their setters; the base builds nothing.
    // Mode 0 takes the captured condition values, mode 1 a voucher key.
    virtual void BuildQuery(int mode, const platform::Variant& values, platform::Variant& query);
    // Adds the user's data-rights condition to the where text. The base leaves the query variant
    // as it is; a concrete report returns the final text in it.
    virtual void ComposeQuery(platform::Variant& query);

public:
    // Builds the query of one voucher and writes each of its pages as a picture file named by the
    // path prefix; the extra text is not used.
    virtual bool ExportVoucherPictures(const platform::Variant& voucherKey, int pictureKind, int resolution,
                                       const QString& pathPrefix, const QString& extra) = 0;
    // Ends the layout design the form started; the layout form calls it when its designer is
    // switched off, and the controller on the host's behalf.
    virtual void EndDesign() = 0;

protected:
    void LoadSystemOptions() override;

    // The report's main table ("MTMTA"): passed to the server at connect and used by ComposeQuery.
    void SetMainTable(const QString& table);
    const QString& MainTable() const;

    // The three parts of the report query. The setters trim the text, put the keyword in front
    // when it is missing ("Select ", " From ", " Where ") and append a blank.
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

    // The server's SQL dialect (0: "+" and LEFT JOIN, 1: "||" and "(+)") and the user's
    // data-rights answer (element 0 is a where condition).
    int SQLType() const;
    const platform::Variant& PowerData() const;

    void SetPrinterIndex(int index);
    const QString& WorkPath() const;

    // The print button: prints by the conditions on the form.
    void btnOkClick(platform::Component* sender);

private:
    void choosePrinter();
    void loadCompanyLines();

    QStringList m_companyLines;
    QString m_mainTable;
    int m_printerIndex = -1;
    QString m_selectText;
    QString m_fromText;
    QString m_whereText;
    quint8 m_sqlType = 0;
    platform::Variant m_powerData;
    QString m_workPath;
    QString m_rtBuilderDataPath;
};
