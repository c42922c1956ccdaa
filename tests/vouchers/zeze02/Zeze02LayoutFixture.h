/*
 * Builds all that a mold-order layout needs to print and hands out layouts whose rows are already
 * open. The constructor sets up the database, the server, the owner form and its send controls,
 * and adds the customer and mold that the orders refer to. A test then calls addOrder for each
 * order and layout() afterwards, because the query is written from the order numbers noted up to
 * that moment. Message dialogs are collected instead of shown.
 */
#pragma once

// The mold-order layout over the demo database: the in-process application server on a demo ERP
// database with orders made for the case, and the option form's send controls the layout reads.
#include "report/LayoutFixture.h"
#include "report/VoucherFixture.h"
#include "tests/host/appserver/AppServerFixture.h"
#include "tests/host/appserver/MoldOrderQuery.h"

#include "controls/KtRadioGroup.h"
#include "vouchers/zeze02/Zeze02FmtF.h"

#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportPrinter.h"

#include <QProcess>

#include <memory>

// A fully described order: type A2, customer CT9, mold MT9.
struct Zeze02Order {
    QString number = QStringLiteral("T0001");
    // Written to TA004 of the order and to TB007 of each of its stages, so one value tests both
    // places.
    QString documentDate = QStringLiteral("20040315");
    QString orderDate = QStringLiteral("20040301");
    // Zero gives an order without MTMTB rows.
    int stages = 1;
};

class Zeze02LayoutInstallation : public LayoutInstallation {
public:
    // The database has to be created and connected before the owner form is given the server.
    Zeze02LayoutInstallation() {
        data.create(3);
        server = data.connected();
        owner.SetAppServer(platform::Variant(std::static_pointer_cast<platform::AutomationObject>(server)));
        owner.SetSysInfo({QStringLiteral("Sys032=Y")});
        owner.SetCompanyLines({QStringLiteral("示範精密模具股份有限公司"), QStringLiteral("02-2755-1234"),
                               QStringLiteral("02-2755-5678")});
        // The option form's send controls, as the layout finds them by name.
        sendType = new controls::TKtRadioGroup(&owner);
        sendType->setName(QStringLiteral("rgSendType"));
        sendType->setItems({QStringLiteral("列印"), QStringLiteral("FAX/Email")});
        // Index 0 is 列印, so a layout finds printing chosen unless a test changes it.
        sendType->setItemIndex(0);
        sendWay = new platform::ComboBox(&owner);
        sendWay->setName(QStringLiteral("cboSendWay"));
        sendWay->setItems({QStringLiteral("FAX To 客戶"), QStringLiteral("Email To 客戶"),
                           QStringLiteral("FAX To 自訂對象"), QStringLiteral("Email To 自訂對象")});
        sendWay->setItemIndex(0);
        typed = new platform::Edit(&owner);
        typed->setName(QStringLiteral("edtFaxEmailData"));
        // The responder captures this object, so the destructor has to replace it with an empty
        // one.
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            dialogs << r.text;
            return 1;
        });
        data.run(
            QStringLiteral("INSERT INTO COPMA (COMPANY, MA001, MA002, MA008, MA009) VALUES ('SDTest', 'CT9', "
                           "'台北精密', '02-2222-3333', 'buyer@ct9.com.tw')"));
        data.run(QStringLiteral(
            "INSERT INTO MTMMB (COMPANY, MB001, MB002, MB003, MB004, MB005, MB006, MB022) VALUES "
            "('SDTest', 'MT9', '外殼射出模', 'Housing Mold', '200x300x400', 2, 'DWG-00009', "
            "'本廠自製')"));
    }
    ~Zeze02LayoutInstallation() { platform::setMessageDialogResponder({}); }

    // All but the number, the dates and the stage count is fixed, and the tests expect these
    // values in print: TA012 = 0.05 prints as 5%, for example.
    void addOrder(const Zeze02Order& o) {
        data.run(
            QStringLiteral(
                "INSERT INTO MTMTA (COMPANY, CREATOR, TA001, TA002, TA003, TA004, TA005, TA006, TA007, "
                "TA008, "
                "TA009, TA010, TA011, TA012, TA013, TA014, TA015, TA016, TA017, TA018, TA019, TA020, TA021, "
                "TA022, TA023, TA024, TA025, TA026, TA027, TA028, TA029, TA030, TA031, TA032, TA033) VALUES "
                "('SDTest', 'KT', 'A2', ?1, ?2, ?3, '1', 'MT9', 'CT9', 'PO-12345', '3', 60, '2', 0.05, "
                "'NTD', 1, "
                "100000, 0.25, 0.75, 3000, 75000, 100000, 105000, 'D01', '含試模三次', 0, 0, 'N', 'Y', 'DS', "
                "'Q1', 'Q1234', 100000, 5000, 5000)"),
            {o.number, o.orderDate, o.documentDate});
        // Stage numbers count from 1 and are padded to four digits, so stage 2 is 0002 and the
        // numbers sort as text in stage order.
        for (int s = 1; s <= o.stages; ++s)
            data.run(
                QStringLiteral(
                    "INSERT INTO MTMTB (COMPANY, TB001, TB002, TB003, TB004, TB005, TB006, TB007, TB008, "
                    "TB009, TB010, TB011, TB012, TB013, TB014) VALUES ('SDTest', 'A2', ?1, ?2, '2', "
                    "0.3333, 35000, ?3, 'Y', '61', '12345678', '0001', '訂金', 33330, 1667)"),
                {o.number, QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0')), o.documentDate});
        numbers << o.number;
    }

    // The mold-order query of the dialect over the orders added, in number order.
    QString query(int dialect = 0) const {
        QStringList quoted;
        // Each number is copied because replace() changes it in place. Quotes inside are doubled:
        // O'1 becomes 'O''1'.
        for (QString n : numbers)
            quoted << QLatin1Char('\'') + n.replace(QLatin1Char('\''), QStringLiteral("''")) +
                          QLatin1Char('\'');
        QString select = dialect == 1 ? MoldOrderQuery::Select1 : MoldOrderQuery::Select0;
        // Adds the customer's MA009 to the selected columns. If the select does not hold this
        // exact text, it stays as it is.
        select.replace(QStringLiteral("MA008 AS COPMA008,"),
                       QStringLiteral("MA008 AS COPMA008,MA009 AS COPMA009,"));
        // Where1 already carries conditions, so ours follow with AND; the other dialect starts its
        // WHERE here.
        const QString where =
            dialect == 1 ? MoldOrderQuery::Where1 + QStringLiteral("AND ") : QStringLiteral("WHERE ");
        return select + (dialect == 1 ? MoldOrderQuery::From1 : MoldOrderQuery::From0) + where +
               QStringLiteral("TA001='A2' AND TA002 IN (") + quoted.join(QLatin1Char(',')) +
               QStringLiteral(") ORDER BY TA002, TB003");
    }

    // A layout over the query of the dialect; before the rows open, `beforeOpen` may change it as a
    // layout style does.
    std::unique_ptr<TfrmZeze02Fmt> layout(int dialect = 0,
                                          const std::function<void(TfrmZeze02Fmt&)>& beforeOpen = {}) {
        // The layout is built over the owner form, so it should be destroyed before this
        // installation, as it is when a test declares it second.
        auto l = std::make_unique<TfrmZeze02Fmt>(&owner);
        l->setName(QStringLiteral("frmZeze02Fmt%1").arg(++m_made));
        if (beforeOpen)
            beforeOpen(*l);
        signInAndOpen(*l, query(dialect));
        return l;
    }

    // Reads one column of one order, whatever the column holds. The column goes in as SQL text;
    // only the number is escaped.
    qint64 count(const QString& column, const QString& number) const {
        QString n = number;
        n.replace(QLatin1Char('\''), QStringLiteral("''"));
        return data.scalar(
            QStringLiteral("SELECT %1 FROM MTMTA WHERE TA001='A2' AND TA002='%2'").arg(column, n));
    }

    // Declared first and so destroyed last, after the server and the owner form that work on it.
    AppServerFixture data;
    std::shared_ptr<host::AppServer> server;
    TestOwnerForm owner;
    controls::TKtRadioGroup* sendType;
    platform::ComboBox* sendWay;
    platform::Edit* typed;
    QStringList numbers;
    QStringList dialogs;

private:
    // Only goes up, so no two layouts of one installation share a name.
    int m_made = 0;
};

// A program's standard output, such as a poppler tool's.
inline QString toolOutput(const QString& program, const QStringList& args) {
    // A program that cannot be started gives an empty string, so a check that looks for text in it
    // fails.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
