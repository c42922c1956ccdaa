#pragma once

// The mold-order option form over a demo installation, with the query of every output noted
// instead of printed, and the helpers its tests share.

#include "DemoInstallation.h"
#include "conditions/FormTestSupport.h"
#include "vouchers/zeze02/Zeze02OptF.h"

#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PageControl.h"
#include "platform/components/TabSheet.h"

#include <QPointer>
#include <QtTest>

// The real form; only its output is replaced: each query it would print is kept.
class TfrmZeze02Probe : public TfrmZeze02 {
public:
    TfrmZeze02Probe() : TfrmZeze02(nullptr) {}

    QStringList queries;

    using TfrmBaseGene::btnOk;
    using TfrmBaseGene::ConditionCount;
    using TfrmBaseGene::pgOption;
    using TfrmBaseGene::tsOption1;
    using TfrmVRBaseOpt::btnPreview;
    using TfrmVRBaseOpt::ShippingMarks;
    using TfrmZeze02::BuildQuery;
    using TfrmZeze02::cboPrintSts;
    using TfrmZeze02::cboSendStatus;
    using TfrmZeze02::cboTA027;
    using TfrmZeze02::ComposeQuery;
    using TfrmZeze02::edtNote;
    using TfrmZeze02::edtTA001;
    using TfrmZeze02::lblFaxEmail;
    using TfrmZeze02::PrepareLayout;
    using TfrmZeze02::splTA002;
    using TfrmZeze02::splTA003;
    using TfrmZeze02::splTA004;
    using TfrmZeze02::tsAdvanced;
    using TfrmZeze02::txtTA001;
    using TfrmZeze02::VoucherTitle;

    platform::Variant openParams(const QString& user = QStringLiteral("KT")) const {
        return platform::Variant(QList<platform::Variant>{user, "SDTest", "SDTest", 0});
    }

protected:
    bool PreviewOrPrint(const QString& query, bool) override {
        queries << query;
        return true;
    }
};

// A demo installation whose application server speaks the given SQL dialect.
struct Zeze02Installation : DemoInstallation {
    explicit Zeze02Installation(int sqlType = 0) {
        const QString file = dbPath;
        host::registerAppServer([file, sqlType] {
            host::AppServerSettings s;
            s.databaseName = QStringLiteral("SDTest");
            s.databaseFile = file;
            s.sqlType = sqlType;
            return s;
        });
    }
};

// Message dialogs answered OK and kept, for the test to read.
struct DialogsSeen {
    QStringList texts;
    DialogsSeen() {
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            texts << r.text;
            return int(platform::mrOk);
        });
    }
    ~DialogsSeen() { platform::setMessageDialogResponder({}); }
};
