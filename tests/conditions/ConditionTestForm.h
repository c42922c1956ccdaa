/*
 * Builds a small option form on TfrmBaseGene for tests: the constructor creates the condition
 * controls, and the overrides hand the base form their captions and values. A condition's number
 * is its index in both texts and data, so PutSystemTexts, PutSystemData and the count set in
 * LoadSystemOptions have to agree on 1 to 3. A click on OK runs okClick, which counts it and keeps
 * the result of CollectConditions.
 */
#pragma once

#include "DemoInstallation.h"
#include "conditions/BaseGene.h"
#include "conditions/ConditionValues.h"
#include "conditions/SocketConnection.h"
#include "controls/SelectPnl.h"
#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/PageControl.h"
#include "platform/components/TabSheet.h"

// An option form with three conditions: an order-date range, an order number and an order kind.
// What the tests look at of the base form is made public here, as a derived form sees it.
class TfrmZezTest : public TfrmBaseGene {
public:
    // The form is passed as owner when these are created, so nothing here deletes them.
    controls::TSelectPanel* splDate;
    platform::Label* lblTA001;
    platform::Edit* edtTA001;
    platform::ComboBox* cboType;
    // Counts each click, whether or not the conditions could be collected; collected holds the
    // result of the latest one.
    int okRuns = 0;
    bool collected = false;

    using TfrmBaseGene::AutoRun;
    using TfrmBaseGene::btnOk;
    using TfrmBaseGene::ByNames;
    using TfrmBaseGene::CallServerFunction;
    using TfrmBaseGene::CheckData;
    using TfrmBaseGene::ConditionCount;
    using TfrmBaseGene::ConditionResult;
    using TfrmBaseGene::DateFields;
    using TfrmBaseGene::DateKind;
    using TfrmBaseGene::DateMask;
    using TfrmBaseGene::DateSeparator;
    using TfrmBaseGene::edPrintDate;
    using TfrmBaseGene::FillPhrase;
    using TfrmBaseGene::GetMessageText;
    using TfrmBaseGene::lblToday;
    using TfrmBaseGene::NormalizeDate;
    using TfrmBaseGene::ParsePowerData;
    using TfrmBaseGene::pgOption;
    using TfrmBaseGene::PickDate;
    using TfrmBaseGene::PutDateRange;
    using TfrmBaseGene::ReportCode;
    using TfrmBaseGene::ReportError;
    using TfrmBaseGene::RunRequest;
    using TfrmBaseGene::ServerClass;
    using TfrmBaseGene::SetConditionCount;
    using TfrmBaseGene::SetRequiredFields;
    using TfrmBaseGene::tsOption1;
    using TfrmBaseGene::tsOption2;
    using TfrmBaseGene::USERBTN01;
    using TfrmBaseGene::USERBTN02;

    explicit TfrmZezTest(const QString& formName = QStringLiteral("frmZezTest")) : TfrmBaseGene(nullptr) {
        setName(formName);
        splDate = new controls::TSelectPanel(this);
        // PutSystemTexts and SetDateFields refer to the controls by these names as plain strings,
        // so a renamed control must be changed there too.
        splDate->setName(QStringLiteral("splDate"));
        splDate->setParentControl(tsOption1());
        splDate->setBounds(8, 4, 353, 45);
        splDate->setCaption(QStringLiteral("訂單日期"));
        splDate->setCanOpenWin(false);

        lblTA001 = new platform::Label(this);
        lblTA001->setName(QStringLiteral("lblTA001"));
        lblTA001->setParentControl(tsOption1());
        lblTA001->setCaption(QStringLiteral("訂單單號"));
        lblTA001->setBounds(12, 62, 60, 16);
        edtTA001 = new platform::Edit(this);
        edtTA001->setName(QStringLiteral("edtTA001"));
        edtTA001->setParentControl(tsOption1());
        edtTA001->setBounds(80, 58, 140, 22);

        cboType = new platform::ComboBox(this);
        cboType->setName(QStringLiteral("cboType"));
        cboType->setParentControl(tsOption1());
        cboType->setStyle(platform::csDropDownList);
        cboType->setBounds(80, 88, 140, 22);
        cboType->setItems({QStringLiteral("全部"), QStringLiteral("新模"), QStringLiteral("修模")});
        // Without a choice by the test, the text sent for this condition is therefore 全部.
        cboType->setItemIndex(0);

        // The assignment replaces any handler the button had before.
        btnOk()->OnClick =
            platform::NotifyEvent::bind(this, &TfrmZezTest::okClick, QStringLiteral("okClick"));
    }

    void LoadSystemOptions() override {
        TfrmBaseGene::LoadSystemOptions();
        // The flags are separate bits, 13 together; the bit of value 2 is not among them.
        AddServiceFlags(1 | 4 | 8);
        SetDateFields(QStringLiteral("splDate"));
        SetConditionCount(3);
        AddPageEndControl(cboType);
    }

    void BeforeServerConnect(conditions::TSocketConnection* c) override {
        c->ServerName = QStringLiteral("VazeruvI.Class1");
    }

    bool PutSystemTexts(platform::Variant& texts, int n) override {
        using platform::Variant;
        // Each entry pairs a caption with the name of the control that holds the value. Index 0 is
        // not filled here.
        texts[1] = Variant(QList<Variant>{splDate->caption(), "splDate"});
        texts[2] = Variant(QList<Variant>{lblTA001->caption(), "edtTA001"});
        // This combo box has no label to take a caption from, so the text is given directly.
        texts[3] = Variant(QList<Variant>{QStringLiteral("訂單類別"), "cboType"});
        // The base form runs last, when the three entries are in place, and its result decides.
        return TfrmBaseGene::PutSystemTexts(texts, n);
    }

    bool PutSystemData(platform::Variant& data, int n) override {
        // The two ends of the range go into one condition, number 1.
        PutDateRange(splDate->edBegin->text(), splDate->edFinal->text(), 1, data);
        data[2] = edtTA001->text();
        data[3] = cboType->text();
        // As with the texts, the base form gets the array after the values are filled in.
        return TfrmBaseGene::PutSystemData(data, n);
    }

    void okClick(platform::Component*) {
        ++okRuns;
        collected = CollectConditions();
    }

    platform::Variant openParams(const QString& user = QStringLiteral("KT")) const {
        return platform::Variant(QList<platform::Variant>{user, "SDTest", "SDTest", 0});
    }
};
