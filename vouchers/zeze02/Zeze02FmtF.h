#pragma once

#include "report/VRFormatF.h"

namespace platform {
class FieldBinding;
class ReportDBText;
} // namespace platform

// The printed mold order: one voucher per order with its header block (order, customer, mold,
// currency and payment terms), one two-line row per payment stage, and a foot with the amounts,
// notes and sign-in lines, over a background of the form's captions and frame lines. The print
// count of an order is raised once per print; every page is listed for sending by the send way
// chosen on the option form.
class TfrmZeze02Fmt : public TfrmVRFormat {
    Q_OBJECT
public:
    explicit TfrmZeze02Fmt(platform::Component* owner);
    ~TfrmZeze02Fmt() override;

    // Company telephone and fax, set by the option form
    platform::ReportLabel* lblTEL;
    platform::ReportLabel* lblFAX;

    // The header block
    platform::ReportDBText* txtTA001;
    platform::ReportDBText* txtCMSMQ002;
    platform::ReportDBText* txtTA004;
    platform::ReportDBText* txtTA003;
    platform::ReportDBText* txtTA011;
    platform::ReportDBText* txtTA002;
    platform::ReportDBText* txtTA007;
    platform::ReportDBText* txtCOPMA002;
    platform::ReportDBText* txtTA005;
    platform::ReportDBText* txtTA012;
    platform::ReportDBText* txtTA006;
    platform::ReportDBText* txtMTMMB002;
    platform::ReportDBText* txtMTMMB006;
    platform::ReportDBText* txtMTMMB003;
    platform::ReportDBText* txtTA008;
    platform::ReportDBText* txtTA013;
    platform::ReportDBText* txtTA014;
    platform::ReportDBText* txtTA015;
    platform::ReportDBText* txtTA009;
    platform::ReportDBText* txtTA016;
    platform::ReportDBText* txtTA018;
    platform::ReportDBText* txtTA021;
    platform::ReportDBText* txtTA010;
    platform::ReportDBText* txtTA017;
    platform::ReportDBText* txtTA019;
    platform::ReportDBText* txtTA023;
    // Printed only when a layout style shows them
    platform::ReportDBText* txtTA022;
    platform::ReportDBText* txtTA024;
    platform::ReportDBText* txtTA025;
    platform::ReportDBText* txtTA026;
    platform::ReportDBText* txtTA027;
    platform::ReportDBText* txtMTMMB004;
    platform::ReportDBText* txtMTMMB005;
    platform::ReportDBText* txtTA028;
    platform::ReportDBText* txtADMMF002;
    platform::ReportDBText* txtTA029C;
    platform::ReportDBText* txtMB022;

    // A payment stage
    platform::ReportDBText* txtTB003;
    platform::ReportDBText* txtTB004;
    platform::ReportDBText* txtTB005;
    platform::ReportDBText* txtTB013;
    platform::ReportDBText* txtTB009C;
    platform::ReportDBText* txtTB012;
    platform::ReportDBText* txtTB007;
    platform::ReportDBText* txtTB006;
    platform::ReportDBText* txtTB014;
    platform::ReportDBText* txtTB008;

    // The foot's amounts
    platform::ReportDBText* txtTA031;
    platform::ReportDBText* txtTA032;
    platform::ReportDBText* txtTA031C;
    platform::ReportDBText* txtTA020;
    platform::ReportDBText* txtTA033;
    platform::ReportDBText* txtTA020C;
    platform::ReportDBText* txtM_CREATOR;
    platform::ReportDBText* txtAMF002;

    void InitData() override;
    // Runs the query on the application server: 1 with rows, 0 without (the dataset closed
    // again), -1 when it failed.
    int OpenReportData(const platform::Variant& params) override;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void QRGroupBeforePrint(platform::ReportBand* sender, bool& print) override;
    void QRDetailBandBeforePrint(platform::ReportBand* sender, bool& print) override;
    void txtTA004Print(platform::ReportControl* sender, QString& text);
    void txtTA016Print(platform::ReportControl* sender, QString& text);
    void txtTA031Print(platform::ReportControl* sender, QString& text);

private:
    void placeInheritedControls();
    void createFields();
    int sendWay() const;
    QString fieldText(const platform::FieldBinding& field) const;
};
