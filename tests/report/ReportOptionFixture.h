#pragma once

// A report option form over the demo installation's mold orders, with a small layout of one line
// per order, and the helpers its tests share.

#include "DemoInstallation.h"
#include "conditions/FormTestSupport.h"
#include "report/VRBaseFmtF.h"
#include "report/VRBaseOptF.h"
#include "report/VRPreviewF.h"
#include "tests/platform/report/PageRecorder.h"

#include "platform/automation/AutomationObject.h"
#include "platform/components/MessageDialog.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportText.h"

#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

// One line per row of its query ("TA001-TA002" at the left of a 40-pixel detail band); each row
// that prints asks for the order's print count to be raised. Data operations 2 and 3 run the same
// query for the layouts a report prints after its main one, and say which ran in the title.
class TfrmOrderLinesFmt : public TfrmVRBaseFmt {
public:
    explicit TfrmOrderLinesFmt(platform::Component* owner) : TfrmVRBaseFmt(owner) {
        setName(QStringLiteral("frmOrderLinesFmt"));
        Detail = new platform::ReportBand(this, platform::BandType::Detail, QuickRep1);
        Detail->setName(QStringLiteral("Detail"));
        Detail->setHeight(40);
        lblOrder = new platform::ReportLabel(this);
        lblOrder->setName(QStringLiteral("lblOrder"));
        lblOrder->setBand(Detail);
        lblOrder->setBounds(10, 10, 300, 20);
        Detail->OnBeforePrint = platform::BandBeforePrintEvent([this](platform::ReportBand*, bool&) {
            const QString type = ClientDataSet1->displayText(QStringLiteral("TA001"));
            const QString number = ClientDataSet1->displayText(QStringLiteral("TA002"));
            lblOrder->setCaption(type + QLatin1Char('-') + number);
            UpdatePrintCount(platform::Variant(
                QList<platform::Variant>{QStringLiteral("$$MTMTA"), QStringLiteral("TA025"),
                                         QStringLiteral("TA001='%1' and TA002='%2'").arg(type, number)}));
        });
    }

    int OpenReportData(const platform::Variant& query) override { return open(query); }
    int OpenReportData2(const platform::Variant& query) override { return open(query, 2); }
    int OpenReportData3(const platform::Variant& query) override { return open(query, 3); }

    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable table(QStringLiteral("TfrmOrderLinesFmt"),
                                                   &TfrmVRBaseFmt::staticProperties());
        return table;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

    platform::ReportBand* Detail;
    platform::ReportLabel* lblOrder;
    int dataOperation = 0;

private:
    int open(const platform::Variant& query, int operation = 1) {
        dataOperation = operation;
        ClientDataSet1->close();
        try {
            ClientDataSet1->dataRequest(query);
        } catch (const platform::AutomationError&) {
            return -1;
        }
        ClientDataSet1->open();
        return ClientDataSet1->isEmpty() ? 0 : 1;
    }
};

// The option form of a report of one order type's orders: mode 0 prints every order of
// `orderType` dated up to the print date, mode 1 the order of a voucher key.
class TfrmOrderOpt : public TfrmVRBaseOpt {
public:
    explicit TfrmOrderOpt(platform::Component* owner = nullptr) : TfrmVRBaseOpt(owner) {
        setName(QStringLiteral("frmZezOrders"));
    }

    QString orderType = QStringLiteral("A1");
    QString select = QStringLiteral("TA001, TA002, TA025");
    QStringList prepared;                              // the data operation of each layout PrepareLayout saw
    std::function<void(TfrmOrderLinesFmt*)> onPrepare; // what a test does to each layout then
    QList<TVRLayoutClass> subLayouts;

    platform::Variant openParams(const QString& user = QStringLiteral("KT"),
                                 const QString& company = QStringLiteral("SDTest")) const {
        return platform::Variant(QList<platform::Variant>{user, company, "SDTest", 0});
    }

    using TfrmBaseGene::btnOk;
    using TfrmVRBaseOpt::AppendCondition;
    using TfrmVRBaseOpt::btnDesign;
    using TfrmVRBaseOpt::btnPaperSize;
    using TfrmVRBaseOpt::btnPreview;
    using TfrmVRBaseOpt::btnPreviewHAND;
    using TfrmVRBaseOpt::btnPrintSetup;
    using TfrmVRBaseOpt::cboDateType;
    using TfrmVRBaseOpt::cboFormStyleName;
    using TfrmVRBaseOpt::ComposeWhere;
    using TfrmVRBaseOpt::DesignLayout;
    using TfrmVRBaseOpt::FromText;
    using TfrmVRBaseOpt::RefreshStyleList;
    using TfrmVRBaseOpt::SelectText;
    using TfrmVRBaseOpt::SetFromText;
    using TfrmVRBaseOpt::SetSelectText;
    using TfrmVRBaseOpt::SetShippingMarks;
    using TfrmVRBaseOpt::SetWhereText;
    using TfrmVRBaseOpt::ShippingMarks;
    using TfrmVRBaseOpt::SubWhereText;
    using TfrmVRBaseOpt::WhereText;

protected:
    void LoadSystemOptions() override {
        TfrmVRBaseOpt::LoadSystemOptions();
        SetLayoutClass(TVRLayoutClass::of<TfrmOrderLinesFmt>());
        SetMainTable(QStringLiteral("MTMTA"));
        if (!subLayouts.isEmpty())
            SetSubLayouts(subLayouts);
    }

    void BuildQuery(int mode, const platform::Variant& values, platform::Variant&) override {
        SetSelectText(select);
        SetFromText(QStringLiteral("$$MTMTA"));
        SetWhereText(whereOf(mode, values));
    }
    void BuildSubQuery1(int mode, const platform::Variant& values, platform::Variant& query) override {
        BuildQuery(mode, values, query);
        SetSubWhereText(1, whereOf(mode, values));
    }
    void BuildSubQuery2(int mode, const platform::Variant& values, platform::Variant& query) override {
        BuildQuery(mode, values, query);
        SetSubWhereText(2, whereOf(mode, values));
    }
    void ComposeQuery(platform::Variant& query) override {
        TfrmVRBaseOpt::ComposeQuery(query);
        query = SelectText() + FromText() + WhereText() + QStringLiteral("ORDER BY TA002");
    }
    void ComposeSubQuery1(platform::Variant& query) override {
        TfrmVRBaseOpt::ComposeSubQuery1(query);
        query = SelectText() + FromText() + SubWhereText(1) + QStringLiteral("ORDER BY TA002");
    }
    void ComposeSubQuery2(platform::Variant& query) override {
        TfrmVRBaseOpt::ComposeSubQuery2(query);
        query = SelectText() + FromText() + SubWhereText(2) + QStringLiteral("ORDER BY TA002");
    }
    void PrepareLayout(TfrmVRBaseFmt* layout) override {
        TfrmVRBaseOpt::PrepareLayout(layout);
        prepared << QString::number(static_cast<TfrmOrderLinesFmt*>(layout)->dataOperation);
        if (onPrepare)
            onPrepare(static_cast<TfrmOrderLinesFmt*>(layout));
    }

private:
    QString whereOf(int mode, const platform::Variant& values) const {
        if (mode == 1)
            return QStringLiteral("WHERE TA001 = '%1' AND TA002 = '%2'")
                .arg(values.at(values.lowBound()).toText(), values.at(values.lowBound() + 1).toText());
        // The print date is the last condition item.
        return QStringLiteral("WHERE TA001 = '%1' AND TA003 <= '%2'")
            .arg(orderType, values.at(values.highBound()).toText());
    }
};

// What a preview window showed: the lines of every page and the layout's data operation.
struct PreviewSeen {
    bool shown = false;
    QList<QStringList> pages;
    QString title;
};

// Closes each preview a layout of the form opens once it is shown modally, noting its pages.
class PreviewWatcher : public QObject {
public:
    explicit PreviewWatcher(platform::Form* form) {
        auto* timer = new QTimer(this);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, this, [this, form] {
            for (platform::Component* c : platform::allComponents(form)) {
                auto* p = qobject_cast<TfrmVRPreview*>(c);
                if (!p || !p->isModal() || m_closed.contains(p))
                    continue;
                m_closed << p;
                PreviewSeen s;
                s.shown = true;
                const platform::ReportPrinter* printer = p->QRPreview->printer();
                for (int sheet = 1; sheet <= printer->pageCount(); ++sheet)
                    s.pages << recordSheet(*printer, sheet).textList();
                s.title = p->Report ? p->Report->reportTitle() : QString();
                seen << s;
                if (whileShown)
                    whileShown(p);
                p->close();
            }
        });
        timer->start();
    }
    QList<PreviewSeen> seen;
    std::function<void(TfrmVRPreview*)> whileShown; // what the user does in the preview first

private:
    QList<QPointer<TfrmVRPreview>> m_closed;
};

// The print count of an order in the demo database.
inline int printCount(const DemoInstallation& inst, const QString& type, const QString& number) {
    host::Database db(inst.dbPath);
    host::Statement s = db.prepare(QStringLiteral("SELECT TA025 FROM MTMTA WHERE TA001 = ?1 AND TA002 = ?2"));
    s.bindValue(1, type);
    s.bindValue(2, number);
    return s.step() ? int(s.integer(0)) : -1;
}

// The numbers of an order type's orders, in order.
inline QStringList orderNumbers(const DemoInstallation& inst, const QString& type) {
    host::Database db(inst.dbPath);
    host::Statement s = db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 ORDER BY TA002"));
    s.bindValue(1, type);
    QStringList out;
    while (s.step())
        out << s.text(0);
    return out;
}
