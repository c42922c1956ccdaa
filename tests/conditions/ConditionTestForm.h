#pragma once

#include "conditions/BaseGene.h"
#include "conditions/ConditionValues.h"
#include "controls/SelectPnl.h"
#include "host/appserver/AppServer.h"
#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/services/HostServices.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/TabSheet.h"
#include "platform/system/IniFile.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QDir>
#include <QTemporaryDir>

// A demo installation in a temporary folder: registry store, client configuration, ERP database,
// the host services and the in-process application server registered on it.
struct DemoInstallation {
    QTemporaryDir dir;
    QString dbPath;
    QString user = QStringLiteral("KT"); // signed in to the host program, as the test form opens

    DemoInstallation() {
        dbPath = dir.filePath(QStringLiteral("SDTest.db"));
        {
            host::Database db(dbPath, host::Database::Mode::ReadWriteCreate);
            host::DemoOptions o;
            o.orders = 6;
            host::DemoData::generate(db, o);
        }
        const QString registry = dir.filePath(QStringLiteral("registry.ini"));
        platform::RegistryStoreWriter w(registry);
        const QString key = QStringLiteral("Software\\NRV\\Corvane");
        w.writeString(key, QStringLiteral("ClientPath"), QDir::toNativeSeparators(dir.path()));
        w.writeString(key, QStringLiteral("ServerPath"), QDir::toNativeSeparators(dir.path()));
        w.writeString(key, QStringLiteral("ProfileType"), QStringLiteral("0"));
        w.save();
        qputenv("CORVANE_REGISTRY", registry.toLocal8Bit());
        setServerAddress(QStringLiteral("127.0.0.1"));
        signIn(user);
        const QString file = dbPath;
        host::registerAppServer([file] {
            host::AppServerSettings s;
            s.databaseName = QStringLiteral("SDTest");
            s.databaseFile = file;
            return s;
        });
    }

    // Registers the host services again, as the host program signed in as another user would.
    void signIn(const QString& who) {
        user = who;
        host::registerHostServices(dbPath, dir.filePath(QStringLiteral("Help")), user);
    }

    void setServerAddress(const QString& address) {
        platform::IniFile client(dir.filePath(QStringLiteral("CorvaneC.ini")));
        client.WriteString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), QStringLiteral("950"));
        client.WriteString(QStringLiteral("CodePage"), QStringLiteral("DBCodePage"), QStringLiteral("950"));
        client.WriteString(QStringLiteral("Server Information"), QStringLiteral("ComputerName"), address);
        client.WriteInteger(QStringLiteral("Server Information"), QStringLiteral("ServerPort"), 211);
        client.WriteString(QStringLiteral("Server Information"), QStringLiteral("SupportCallBack"),
                           QStringLiteral("0"));
        client.UpdateFile();
    }

    static platform::Variant services() {
        platform::Variant m(platform::CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
        platform::invoke(m, QStringLiteral("Connect"));
        return m;
    }
};

// An option form with three conditions: an order-date range, an order number and an order kind.
class TfrmZezTest : public TfrmBaseGene {
public:
    controls::TSelectPanel* splDate;
    platform::Label* lblTA001;
    platform::Edit* edtTA001;
    platform::ComboBox* cboType;
    int okRuns = 0;
    bool collected = false;

    explicit TfrmZezTest(const QString& formName = QStringLiteral("frmZezTest")) : TfrmBaseGene(nullptr) {
        setName(formName);
        splDate = new controls::TSelectPanel(this);
        splDate->setName(QStringLiteral("splDate"));
        splDate->setParentControl(tsOption1);
        splDate->setBounds(8, 4, 353, 45);
        splDate->setCaption(QStringLiteral("訂單日期"));
        splDate->setCanOpenWin(false);

        lblTA001 = new platform::Label(this);
        lblTA001->setName(QStringLiteral("lblTA001"));
        lblTA001->setParentControl(tsOption1);
        lblTA001->setCaption(QStringLiteral("訂單單號"));
        lblTA001->setBounds(12, 62, 60, 16);
        edtTA001 = new platform::Edit(this);
        edtTA001->setName(QStringLiteral("edtTA001"));
        edtTA001->setParentControl(tsOption1);
        edtTA001->setBounds(80, 58, 140, 22);

        cboType = new platform::ComboBox(this);
        cboType->setName(QStringLiteral("cboType"));
        cboType->setParentControl(tsOption1);
        cboType->setStyle(platform::csDropDownList);
        cboType->setBounds(80, 88, 140, 22);
        cboType->setItems({QStringLiteral("全部"), QStringLiteral("新模"), QStringLiteral("修模")});
        cboType->setItemIndex(0);

        btnOk->OnClick = platform::NotifyEvent::bind(this, &TfrmZezTest::okClick, QStringLiteral("okClick"));
    }

    void LoadSystemOptions() override {
        TfrmBaseGene::LoadSystemOptions();
        ServiceFlags = 1 | 4 | 8;
        SetDateFields(QStringLiteral("splDate"));
        SetConditionCount(3);
        PageEndControls << cboType;
    }

    void BeforeServerConnect(conditions::TSocketConnection* c) override {
        c->ServerName = QStringLiteral("VazeruvI.Class1");
    }

    bool PutSystemTexts(platform::Variant& texts, int n) override {
        using platform::Variant;
        texts[1] = Variant(QList<Variant>{splDate->caption(), "splDate"});
        texts[2] = Variant(QList<Variant>{lblTA001->caption(), "edtTA001"});
        texts[3] = Variant(QList<Variant>{QStringLiteral("訂單類別"), "cboType"});
        return TfrmBaseGene::PutSystemTexts(texts, n);
    }

    bool PutSystemData(platform::Variant& data, int n) override {
        PutDateRange(splDate->edBegin->text(), splDate->edFinal->text(), 1, data);
        data[2] = edtTA001->text();
        data[3] = cboType->text();
        return TfrmBaseGene::PutSystemData(data, n);
    }

    void okClick(platform::Component*) {
        ++okRuns;
        collected = CollectConditions();
    }

    platform::Variant openParams() const {
        return platform::Variant(QList<platform::Variant>{"KT", "SDTest", "SDTest", 0});
    }
};
