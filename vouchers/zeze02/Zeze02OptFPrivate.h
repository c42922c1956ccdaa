#pragma once

// The mold-order option form's controls and state, shared by the files that implement TfrmZeze02.

#include "vouchers/zeze02/Zeze02OptF.h"

struct TfrmZeze02::Private {
    controls::TKtRadioGroup* rgSendType = nullptr;
    platform::Label* lblTA001 = nullptr;
    platform::Edit* edtTA001 = nullptr;
    controls::TF2Button* btnTA001 = nullptr;
    platform::Label* txtTA001 = nullptr;
    controls::TSelectPanel* splTA002 = nullptr;
    controls::TSelectPanel* splTA003 = nullptr;
    controls::TSelectPanel* splTA004 = nullptr;

    platform::TabSheet* tsAdvanced = nullptr;
    platform::Label* lblTA027 = nullptr;
    platform::ComboBox* cboTA027 = nullptr;
    platform::Label* lblPrintSts = nullptr;
    platform::ComboBox* cboPrintSts = nullptr;
    platform::Label* lblSendStatus = nullptr;
    platform::ComboBox* cboSendStatus = nullptr;
    platform::Label* lblSendWay = nullptr;
    platform::ComboBox* cboSendWay = nullptr;
    platform::Label* lblFaxEmail = nullptr;
    platform::Edit* edtFaxEmailData = nullptr;

    // The order type when the edit was entered or last accepted.
    QString EnteredVoucherType;
};

// Items of the combo boxes and the radio group, by index.
namespace zeze02 {
enum SendType { SendPrint = 0, SendFaxOrEmail = 1 };
enum SendWay { FaxToCustomer = 0, EmailToCustomer = 1, FaxToTyped = 2, EmailToTyped = 3 };
enum Confirmation { Confirmed = 0, NotConfirmed = 1, Void = 2, AnyConfirmation = 3 };
enum PrintStatus { Printed = 0, NotPrinted = 1, AnyPrintStatus = 2 };
enum SendStatus { Sent = 0, NotSent = 1, AnySendStatus = 2 };
} // namespace zeze02
