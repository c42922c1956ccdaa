#pragma once

#include "report/VROptF.h"

namespace platform {
class ComboBox;
}
namespace controls {
class TF2Button;
class TKtRadioGroup;
class TSelectPanel;
} // namespace controls

// The option form of the mold-order voucher print: the order type (required), ranges or lists of
// order numbers, order dates and document dates, the confirmation and print status, and for
// sending by fax or e-mail the send status, the send way and a typed fax number or address. It
// turns these into the condition items of the condition form, and the items (or a voucher key of
// the host) into the mold-order query in the server's SQL dialect.
class TfrmZeze02 : public TfrmVROpt {
    Q_OBJECT
public:
    explicit TfrmZeze02(platform::Component* owner);
    ~TfrmZeze02() override;

    // What the mold-order layout reads: how the vouchers go out (0 print, 1 fax or e-mail), to
    // whom (0 fax to the customer, 1 e-mail to the customer, 2 fax to the typed target, 3 e-mail
    // to it) and the typed target.
    controls::TKtRadioGroup* rgSendType() const;
    platform::ComboBox* cboSendWay() const;
    platform::Edit* edtFaxEmailData() const;

protected:
    void LoadSystemOptions() override;
    bool PutSystemData(platform::Variant& data, int optionItems) override;
    bool PutSystemTexts(platform::Variant& texts, int optionItems) override;
    void BuildQuery(int mode, const platform::Variant& values, platform::Variant& query) override;
    void PrepareLayout(TfrmVRBaseFmt* layout) override;
    void ComposeQuery(platform::Variant& query) override;
    void F2Pressed(int key, platform::Control* control) override;

    // The window's controls
    platform::Label* lblTA001() const;
    platform::Edit* edtTA001() const;
    controls::TF2Button* btnTA001() const;
    platform::Label* txtTA001() const;
    controls::TSelectPanel* splTA002() const;
    controls::TSelectPanel* splTA003() const;
    controls::TSelectPanel* splTA004() const;
    platform::TabSheet* tsAdvanced() const;
    platform::ComboBox* cboTA027() const;
    platform::ComboBox* cboPrintSts() const;
    platform::ComboBox* cboSendStatus() const;
    platform::Label* lblFaxEmail() const;

    // Event handlers
    void rgSendTypeClick(platform::Component* sender);
    void cboSendWayChange(platform::Component* sender);
    void edtTA001Enter(platform::Component* sender);
    void edtTA001Exit(platform::Component* sender);
    // Checks the order type typed and loads its settings; false (the type emptied) when it is not
    // one of the program's.
    bool TA001Change();

private:
    struct Private;
    std::unique_ptr<Private> d;

    void createControls();
    void createAdvancedPage();
    void setSendWayControls(bool typedTarget);
};
