#pragma once

// The voucher option form's state, shared by the files that implement TfrmVROpt.

#include "report/VROptF.h"

#include <QList>

namespace platform {
class Label;
}
namespace controls {
class TF2Button;
}

// The note group or the sign-in group: a code, its three lines and how they print.
struct TfrmVROpt::CodeGroup {
    QString kind;      // of the master-data record: "1" notes, "2" sign-in lines
    QString messageId; // of the code's name in the not-found message (type "R")
    platform::GroupBox* box = nullptr;
    platform::Label* lblID = nullptr;
    platform::Edit* edtID = nullptr;
    controls::TF2Button* button = nullptr;
    QList<platform::Label*> labels;
    QList<platform::Edit*> lines;
    controls::TBitCheckBox* everyPage = nullptr;

    QStringList texts() const;
};

struct TfrmVROpt::Private {
    CodeGroup note;
    CodeGroup signIn;
    controls::TBitCheckBox* chkTotalPrint = nullptr;

    QString VoucherKind;
    QString EnteredCode;
    QString VoucherTitle;
    bool ByVoucherKey = false;
    QString CurrentVoucherType;
};
