#pragma once

// A voucher over the demo database: the in-process application server on a demo ERP database
// with orders, stages and sign-off histories made for the case, the option form that owns the
// layout, and a small voucher of two tables (orders and their stages) on the voucher base.
#include "LayoutFixture.h"
#include "tests/host/appserver/AppServerFixture.h"
#include "tests/platform/report/PageRecorder.h"

#include "report/VRFormatF.h"
#include "runtime/AlertLog.h"

#include "platform/components/MessageDialog.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportPrinter.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

// Orders (header TA002 printed at the top) with one row per stage (TB003 printed on each row);
// item numbers print beside the stage. One voucher per order.
class TfrmVRTestFmt : public TfrmVRFormat {
public:
    TfrmVRTestFmt(platform::Component* owner, int detailHeight, int footerHeight) : TfrmVRFormat(owner) {
        // Names are unique among the owner's components; a test may hold several layouts.
        static int made = 0;
        setName(QStringLiteral("frmVRTestFmt%1").arg(++made));
        QRGroup->setExpressionText(QStringLiteral("ClientDataSet1.TA001 + ClientDataSet1.TA002"));
        QRDetailBand->setHeight(detailHeight);
        QRGroupFooter->setHeight(footerHeight);
        lblSeq->setTop(1);
        txtTA002 = text(QStringLiteral("txtTA002"), QRGroup, QStringLiteral("TA002"), 300, 64);
        txtTB003 = text(QStringLiteral("txtTB003"), QRDetailBand, QStringLiteral("TB003"), 60, 1);
    }

    int OpenReportData(const platform::Variant& params) override {
        return OpenRemoteData(ClientDataSet1, params);
    }

    using TfrmVRFormat::CurrentKeyValues;
    using TfrmVRFormat::SetSignOffAllowed;

    // Each page goes to the send list of the order's customer, as a voucher that sends does.
    bool RegistersPages = false;

    platform::ReportDBText* txtTA002;
    platform::ReportDBText* txtTB003;

    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable table(QStringLiteral("TfrmVRTestFmt"),
                                                   &TfrmVRFormat::staticProperties());
        return table;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void QRGroupBeforePrint(platform::ReportBand* sender, bool& print) override {
        TfrmVRFormat::QRGroupBeforePrint(sender, print);
        if (RegistersPages)
            AddSendPage(QStringLiteral("$$MTMTA"), QStringLiteral("TA024"), QStringLiteral("TA002='x'"),
                        QStringLiteral("C00001"), QString(), QStringLiteral("02-1"), PageCounter());
    }

private:
    platform::ReportDBText* text(const QString& name, platform::ReportBand* band, const QString& field,
                                 int left, int top) {
        auto* t = new platform::ReportDBText(this);
        t->setName(name);
        t->setBand(band);
        t->setDataSet(ClientDataSet1);
        t->setDataField(field);
        t->setBounds(left, top, 120, 13);
        t->setTransparent(true);
        return t;
    }
};

// The application server behind a recorder of the calls made and the sign-off requests sent;
// the members named in `failing` raise instead.
class ServerRecorder : public platform::AutomationObject {
public:
    explicit ServerRecorder(platform::AutomationPtr real) : m_real(std::move(real)) {}
    platform::Variant call(const QString& name, platform::VariantArgs& args) override {
        calls << name;
        if (name == QLatin1String("GetTSData"))
            requests << args.value(0).deref().toText();
        if (name == QLatin1String("RunFreeSQL"))
            statements << args.value(0).deref().toText();
        if (failing.contains(name))
            throw platform::AutomationError(name + QStringLiteral(" is not offered by this server"));
        return m_real->call(name, args);
    }
    platform::Variant property(const QString& name) override { return m_real->property(name); }
    void setProperty(const QString& name, const platform::Variant& v) override {
        m_real->setProperty(name, v);
    }
    bool hasMember(const QString& name) const override { return m_real->hasMember(name); }

    QStringList calls;
    QStringList requests;
    QStringList statements;
    QStringList failing;

private:
    platform::AutomationPtr m_real;
};

// One step of a voucher's sign-off history.
struct SignOffStep {
    QString signer; // user ID; its picture is the user's row in ADMSP
    QString name;
    QString title;
    QString time;
};

// The installation C:\ERP with the demo database (electronic sign-off on, type A1 registered
// for it) served in process, and the option form signed in as the demo's super user.
class VoucherInstallation : public LayoutInstallation {
public:
    explicit VoucherInstallation(const QString& uiCodePage = QStringLiteral("950"))
        : LayoutInstallation(uiCodePage) {
        data.create(3);
        recorder = std::make_shared<ServerRecorder>(data.connected());
        owner.SetAppServer(platform::Variant(std::static_pointer_cast<platform::AutomationObject>(recorder)));
        owner.SetSysInfo({QStringLiteral("Sys001=1"), QStringLiteral("Sys032=Y")});
        owner.SetCompanyLines({QStringLiteral("SDTest"), QStringLiteral("示範精密模具股份有限公司"),
                              QStringLiteral("02-2755-1234")});
        // A dialog nobody expects is noted, not waited for.
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            dialogs << r.text;
            return 1;
        });
    }
    ~VoucherInstallation() { platform::setMessageDialogResponder({}); }

    void addOrder(const QString& type, const QString& number, int stages) {
        data.run(QStringLiteral(
                     "INSERT INTO MTMTA (COMPANY, TA001, TA002, TA003, TA007) VALUES ('SDTest', ?1, ?2, "
                     "'20050307', 'C00001')"),
                 {type, number});
        for (int s = 1; s <= stages; ++s)
            data.run(QStringLiteral(
                         "INSERT INTO MTMTB (COMPANY, TB001, TB002, TB003) VALUES ('SDTest', ?1, ?2, ?3)"),
                     {type, number, QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0'))});
        orders << type + QLatin1Char('-') + number;
    }

    void addSignOff(const QString& type, const QString& number, const QList<SignOffStep>& steps) {
        for (int j = 0; j < steps.size(); ++j) {
            const SignOffStep& s = steps[j];
            data.run(QStringLiteral(
                         "INSERT INTO ADMTS (TS001, TS002, TS003, TS004, TS005, TS006, TS007, TS008, TS009, "
                         "TS010, TS011, TS012, TS013, TS014, TS015, TS016, TS017, TS018) VALUES (?1, ?2, "
                         "'', '', ?3, 'F900001', '01', ?4, '主管', '2005/03/06 09:00:00', ?5, '核准', ?6, "
                         "?7, ?6, ?7, 'SALES-1', ?8)"),
                     {type, number, QString::number(j + 1),
                      QStringLiteral("%1").arg(j + 1, 3, 10, QLatin1Char('0')), s.time, s.signer, s.name,
                      s.title});
        }
    }

    // A signer of the test's own with the picture bytes given.
    void addSigner(const QString& id, const QByteArray& picture) {
        host::Database db(data.file);
        host::Statement st =
            db.prepare(QStringLiteral("INSERT INTO ADMSP (SP001, SP002, SP003) VALUES (?1, 'BMP', ?2)"));
        st.bind(1, id).bind(2, picture);
        st.run();
    }

    QByteArray pictureOf(const QString& user) const {
        host::Database db(data.file);
        host::Statement st = db.prepare(QStringLiteral("SELECT SP003 FROM ADMSP WHERE SP001 = ?1"));
        st.bind(1, user);
        return st.step() ? st.blob(0) : QByteArray();
    }

    // The orders added, one voucher each, in the order they were added.
    QString query() const {
        QStringList keys;
        for (const QString& o : orders) {
            const qsizetype dash = o.indexOf(QLatin1Char('-'));
            QString number = o.mid(dash + 1);
            number.replace(QLatin1Char('\''), QStringLiteral("''"));
            keys << QStringLiteral("(TA001='%1' AND TA002='%2')").arg(o.left(dash), number);
        }
        return QStringLiteral("SELECT TA001, TA002, TB003 FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON "
                              "TA001=TB001 AND TA002=TB002 WHERE ") +
               keys.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY TA001, TA002, TB003");
    }

    // A voucher layout of the orders, signed in, its data open, prepared as the option form does.
    std::unique_ptr<TfrmVRTestFmt> layout(int detailHeight = 40, int footerHeight = 90) {
        auto l = std::make_unique<TfrmVRTestFmt>(&owner, detailHeight, footerHeight);
        signInAndOpen(*l, query());
        l->VoucherType = QStringLiteral("A1");
        l->TypedSignInLines = typedSignIn;
        l->SetSignInLines(typedSignIn);
        return l;
    }

    // The lines of today's alert log of that name, without their time stamps.
    static QStringList alertLines(const QString& name) { return alertLogLines(name); }

    AppServerFixture data;
    std::shared_ptr<ServerRecorder> recorder;
    TestOwnerForm owner;
    QStringList orders;
    QStringList dialogs;
    QStringList typedSignIn{QStringLiteral("總經理:          經理:"), QStringLiteral("客戶簽認:"),
                            QStringLiteral("日期:")};
};

// What a voucher page shows: the texts of a logical page (the upper or lower half of its sheet)
// placed as on an upper half, whose printable area begins 10 mm from the top (a lower half's
// begins right at the middle of the sheet), and the page as its picture shows it.
struct VoucherPage {
    static constexpr double Margin = 100 / 254.0 * 96; // 10 mm at 96 dpi
    static constexpr double Half = 528.0;

    QList<TextHit> texts;
    QImage image;
    double imageTop = Margin; // where the printable area begins in the picture

    static VoucherPage of(const platform::ReportPrinter& printer, int page) {
        VoucherPage out;
        const SheetRecord sheet = recordSheet(printer, (page + 1) / 2);
        const bool lower = page % 2 == 0;
        for (TextHit t : sheet.texts) {
            if ((t.pos.y() >= Half) != lower)
                continue;
            if (lower)
                t.pos.ry() -= Half - Margin;
            out.texts << t;
        }
        platform::PageImageOptions o;
        o.page = page;
        out.image = platform::renderPageImage(printer, o);
        out.imageTop = lower ? 0 : Margin;
        return out;
    }
    // The texts whose baselines stand inside a control's box, the control's band standing at
    // bandTop below the printable area's top: left to right, blanks dropped.
    QString textAt(const platform::ReportControl* c, double bandTop) const {
        return textIn(bandTop, QRect(c->left(), c->top(), c->width(), c->height()));
    }
    // The same for a place given from the band's top left.
    QString textIn(double bandTop, const QRect& place) const {
        const QRectF box(Margin + place.left() - 1, Margin + bandTop + place.top(), place.width() + 2,
                         place.height() + 2);
        QList<TextHit> inside;
        for (const TextHit& t : texts) {
            if (box.contains(t.pos))
                inside << t;
        }
        std::sort(inside.begin(), inside.end(),
                  [](const TextHit& a, const TextHit& b) { return a.pos.x() < b.pos.x(); });
        QString out;
        for (const TextHit& t : inside)
            out += t.text;
        return out.remove(QLatin1Char(' '));
    }
};
