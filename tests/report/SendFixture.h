#pragma once

// Sending for real: a demo ERP database with mold orders made for the case, the in-process
// application server on it, the installation's mail client and fax application, the converter
// library in C_KTBIN, and a voucher layout over the orders that fills the send list per page.
#include "LayoutFixture.h"
#include "tests/host/appserver/AppServerFixture.h"
#include "tests/support/PictureDecoders.h"

#include "host/delivery/DeliveryObjects.h"
#include "report/SendObserver.h"
#include "runtime/AlertLog.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/report/ReportBand.h"
#include "platform/system/IniFile.h"

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

// Where a page picture says which page it is: eight boxes along the top of every voucher page,
// black for the set bits of the page number.
struct PageCode {
    static constexpr int Bits = 8;
    static constexpr int Left = 40, Top = 10, Step = 20, Size = 12;
    static constexpr double Margin = 100 / 254.0 * 96; // 10 mm at 96 dpi

    // The page number a decoded picture at that resolution shows; -1 when a box is neither black
    // nor white, so a picture of something else does not pass for a page.
    static int read(const QImage& image, double dpi) {
        int page = 0;
        for (int k = 0; k < Bits; ++k) {
            const double scale = dpi / 96.0;
            const int x = int(std::lround((Margin + Left + Step * k + Size / 2.0) * scale));
            const int y = int(std::lround((Margin + Top + Size / 2.0) * scale));
            if (x >= image.width() || y >= image.height())
                return -1;
            if (isBlack(image, x, y))
                page |= 1 << k;
            else if (!isWhite(image, x, y))
                return -1;
        }
        return page;
    }
};

// What a voucher page belongs to.
struct VoucherOfPage {
    QString type;
    QString number;
    QString customer;
};

enum class SendWay { FaxToCustomer, MailToCustomer, FaxTo, MailTo };

// A voucher layout of the orders: one voucher per order (group on TA001 + TA002), two payment
// stages a page, the group header at the top of every page of a voucher. Each page is counted
// and registered for sending as the mold-order layout does, with the send count TA024.
class TfrmSendTestFmt : public TfrmVRBaseFmt {
public:
    TfrmSendTestFmt(platform::Component* owner, SendWay way, QString typedAddress = {})
        : TfrmVRBaseFmt(owner), m_way(way), m_typed(std::move(typedAddress)) {
        setName(QStringLiteral("frmSendTestFmt"));
        Group = new platform::ReportGroup(this, QuickRep1);
        Group->setName(QStringLiteral("QRGroup"));
        Group->setExpressionText(QStringLiteral("ClientDataSet1.TA001 + ClientDataSet1.TA002"));
        Group->setForceNewPage(true);
        Group->setReprintOnNewPage(true);
        Group->setHeight(120);
        for (int k = 0; k < PageCode::Bits; ++k) {
            auto* box = new platform::ReportLabel(this);
            box->setName(QStringLiteral("Bit%1").arg(k));
            box->setBand(Group);
            box->setBounds(PageCode::Left + PageCode::Step * k, PageCode::Top, PageCode::Size,
                           PageCode::Size);
            box->setColor(platform::clBlack);
            box->setTransparent(false);
            Bits << box;
        }
        Group->OnBeforePrint =
            platform::BandBeforePrintEvent([this](platform::ReportBand*, bool&) { groupHeaderPrints(); });
        Detail = new platform::ReportBand(this, platform::BandType::Detail, QuickRep1);
        Detail->setName(QStringLiteral("Detail"));
        Detail->setHeight(400);
    }

    int OpenReportData(const platform::Variant& params) override {
        return OpenRemoteData(ClientDataSet1, params);
    }

    using TfrmVRBaseFmt::MakeAttachments;
    using TfrmVRBaseFmt::SetSendModes;

    platform::ReportGroup* Group;
    platform::ReportBand* Detail;
    QList<platform::ReportLabel*> Bits;
    QMap<int, VoucherOfPage> PageVouchers; // by page number of the last run

    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable table(QStringLiteral("TfrmSendTestFmt"),
                                                   &TfrmVRBaseFmt::staticProperties());
        return table;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void QuickRep1BeforePrint(platform::Report* sender, bool& print) override {
        TfrmVRBaseFmt::QuickRep1BeforePrint(sender, print);
        PageVouchers.clear();
    }
    // The group header counts the pages, as a voucher layout does.
    void QuickRep1StartPage(platform::Report*) override {}

private:
    void groupHeaderPrints() {
        SetPageCounter(PageCounter() + 1);
        const int page = PageCounter();
        for (int k = 0; k < PageCode::Bits; ++k)
            Bits[k]->setEnabled(page & (1 << k));
        const QString type = ClientDataSet1->value(QStringLiteral("TA001")).toText();
        const QString number = ClientDataSet1->value(QStringLiteral("TA002")).toText();
        const QString customer = ClientDataSet1->value(QStringLiteral("TA007")).toText();
        const QString condition = QStringLiteral("TA001='%1' and TA002='%2'").arg(type, number);
        // The print count of a voucher, asked for on its first page and kept only when printed.
        const bool firstPage = PageVouchers.isEmpty() || PageVouchers.last().number != number;
        if (firstPage)
            UpdatePrintCount(platform::Variant(QList<platform::Variant>{"$$MTMTA", "TA025", condition}));
        PageVouchers.insert(page, {type, number, customer});
        SetGroupKeyText(type + QLatin1Char('&') + number);
        const bool toCustomer = m_way == SendWay::FaxToCustomer || m_way == SendWay::MailToCustomer;
        const QString receiver = toCustomer ? customer : m_typed;
        const bool byFax = m_way == SendWay::FaxToCustomer || m_way == SendWay::FaxTo;
        const QString address =
            toCustomer
                ? ClientDataSet1->value(byFax ? QStringLiteral("COPMA008") : QStringLiteral("COPMA009"))
                      .toText()
                : m_typed;
        AddSendPage(QStringLiteral("$$MTMTA"), QStringLiteral("TA024"), condition, receiver,
                    byFax ? QString() : address, byFax ? address : QString(), page);
    }

    SendWay m_way;
    QString m_typed;
};

// Answers the subject as told and notes what the run reported.
struct RecordingSendObserver : report::TSendObserver {
    bool AnswerSubject(const QString& proposedSubject, QString& s, QString& b) override {
        proposed = proposedSubject;
        if (answered) {
            s = subject;
            b = body;
        }
        return answered;
    }
    void ReceiverStarted(const QString& receiver, int index, int count) override {
        receivers << QStringLiteral("%1 %2/%3").arg(receiver).arg(index).arg(count);
    }
    void PageConverted(int index, int count) override {
        if (onPage)
            onPage(index, count);
    }
    void FaxPageAdded(int index, int count) override {
        if (onFaxPage)
            onFaxPage(index, count);
    }
    void Logged(const QString& receiver, bool sent, const QString& message) override {
        logged << receiver + (sent ? QStringLiteral(" Y ") : QStringLiteral(" N ")) + message;
    }

    bool answered = true;
    QString subject;
    QString body;
    QString proposed;
    QStringList receivers;
    QStringList logged;
    std::function<void(int, int)> onPage;
    std::function<void(int, int)> onFaxPage;
};

// One row of the send log as the database holds it.
struct SendLogRow {
    QString company, creator, group, createDate, flag, program, receiver, sent, message, time, date;
    QString summary() const { return receiver + QLatin1Char(' ') + sent + QLatin1Char(' ') + message; }
};

// The installation C:\ERP with its demo database, served in process, and the owner form of the
// layouts signed in as the demo's super user. Temporary pictures go to a folder of its own.
class SendInstallation : public LayoutInstallation {
public:
    explicit SendInstallation(const QString& uiCodePage = QStringLiteral("950"),
                              const QString& systemCodePage = QStringLiteral("950"))
        : LayoutInstallation(uiCodePage) {
        qputenv("CORVANE_CODEPAGE", systemCodePage.toLocal8Bit());
        qputenv("TMPDIR", tempDir.path().toLocal8Bit());
        data.create(3);
        server = data.connected();
        installConverter();
        delivery::registerDeliveryObjects(
            {native(QStringLiteral("C:\\ERP")), native(QStringLiteral("C:\\ERP\\CorvaneC.ini"))});
        // Faxes without a server wait in the spool.
        setIni(QStringLiteral("Fax"), QStringLiteral("Spool"), QStringLiteral("C_DATA\\FAXSPOOL"));

        SignInOwner(owner, server);
    }
    ~SendInstallation() {
        delivery::unregisterDeliveryObjects();
        qunsetenv("TMPDIR");
    }

    void setIni(const QString& section, const QString& key, const QString& value) {
        platform::IniFile ini(native(QStringLiteral("C:\\ERP\\CorvaneC.ini")));
        ini.WriteString(section, key, value);
        QVERIFY(ini.UpdateFile());
    }

    void useSmtp(int port) {
        setIni(QStringLiteral("Mail"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        setIni(QStringLiteral("Mail"), QStringLiteral("Port"), QString::number(port));
        setIni(QStringLiteral("Mail"), QStringLiteral("Sender"), QStringLiteral("erp@sdtest.tw"));
    }

    void addCustomer(const QString& code, const QString& fax, const QString& mail) {
        data.run(QStringLiteral(
                     "INSERT INTO COPMA (COMPANY, MA001, MA002, MA008, MA009) VALUES ('SDTest', ?1, ?1, "
                     "?2, ?3)"),
                 {code, fax, mail});
    }
    void addOrder(const QString& number, const QString& customer, int stages) {
        data.run(QStringLiteral(
                     "INSERT INTO MTMTA (COMPANY, TA001, TA002, TA003, TA007) VALUES ('SDTest', 'A1', ?1, "
                     "'20240102', ?2)"),
                 {number, customer});
        for (int s = 1; s <= stages; ++s)
            data.run(QStringLiteral(
                         "INSERT INTO MTMTB (COMPANY, TB001, TB002, TB003) VALUES ('SDTest', 'A1', ?1, ?2)"),
                     {number, QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0'))});
        orders << number;
    }

    void dropSendLog() { data.run(QStringLiteral("DROP TABLE ADMTA")); }

    // The orders added, one voucher each, in number order.
    QString query() const {
        QStringList quoted;
        for (const QString& n : orders)
            quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
        return QStringLiteral(
                   "SELECT TA001, TA002, TA007, TB003, MA008 AS COPMA008, MA009 AS COPMA009 FROM $$MTMTA "
                   "MTMTA LEFT JOIN $$MTMTB MTMTB ON TA001=TB001 AND TA002=TB002 LEFT JOIN $$COPMA COPMA "
                   "ON TA007=MA001 WHERE TA001='A1' AND TA002 IN (") +
               quoted.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY TA001, TA002, TB003");
    }

    // A layout of the orders, signed in and with its data open.
    std::unique_ptr<TfrmSendTestFmt> layout(SendWay way, const QString& typed = {}) {
        return OpenSendLayout(owner, way, typed, query());
    }

    // The owner form signed in as the demo's super user on that server.
    static void SignInOwner(TestOwnerForm& owner, const std::shared_ptr<host::AppServer>& server) {
        owner.SetAppServer(platform::Variant(std::static_pointer_cast<platform::AutomationObject>(server)));
        owner.setUserGroup(QStringLiteral("DS'1"));
        owner.SetProgramCaption(QStringLiteral("模具訂單列印"));
        owner.SetCompanyLines({QStringLiteral("示範公司"), QStringLiteral("02-1")});
    }

    // A layout of the owner with the orders of the query open.
    static std::unique_ptr<TfrmSendTestFmt> OpenSendLayout(TestOwnerForm& owner, SendWay way,
                                                           const QString& typed, const QString& query) {
        auto l = std::make_unique<TfrmSendTestFmt>(&owner, way, typed);
        signInAndOpen(*l, query);
        return l;
    }

    // K001 has vouchers 0001 (two pages) and 0002; O'K2 has 0003.
    void threeVouchersOfTwoCustomers(const QString& firstFax, const QString& firstAddress,
                                     const QString& secondFax) {
        addCustomer(QStringLiteral("K001"), firstFax, firstAddress);
        addCustomer(QStringLiteral("O'K2"), secondFax, QStringLiteral("mary@ok2.tw"));
        addOrder(QStringLiteral("0001"), QStringLiteral("K001"), 3);
        addOrder(QStringLiteral("0002"), QStringLiteral("K001"), 1);
        addOrder(QStringLiteral("0003"), QStringLiteral("O'K2"), 2);
    }
    QList<qint64> sendCounts() const {
        return {sendCount(QStringLiteral("0001")), sendCount(QStringLiteral("0002")),
                sendCount(QStringLiteral("0003"))};
    }
    qint64 sendCount(const QString& number) const {
        return data.scalar(
            QStringLiteral("SELECT TA024 FROM MTMTA WHERE TA001='A1' AND TA002='%1'").arg(number));
    }
    qint64 printCount(const QString& number) const {
        return data.scalar(
            QStringLiteral("SELECT TA025 FROM MTMTA WHERE TA001='A1' AND TA002='%1'").arg(number));
    }
    QList<SendLogRow> sendLog() const {
        host::Database db(data.file);
        host::Statement st = db.prepare(QStringLiteral(
            "SELECT COMPANY, CREATOR, USR_GROUP, CREATE_DATE, FLAG, TA001, TA002, TA003, TA004, TA005, TA006 "
            "FROM ADMTA ORDER BY rowid"));
        QList<SendLogRow> rows;
        while (st.step()) {
            QStringList v;
            for (int c = 0; c < 11; ++c)
                v << st.text(c);
            rows << SendLogRow{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
        }
        return rows;
    }
    static QStringList summaries(const QList<SendLogRow>& rows) {
        QStringList out;
        for (const SendLogRow& r : rows)
            out << r.summary();
        return out;
    }
    // The lines of today's alert log of that name, without their time stamps.
    static QStringList alertLines(const QString& name) { return alertLogLines(name); }
    // Picture files left in the temporary folder.
    // The pictures a run left in the temporary folder, and the folders of their own runs make there.
    QStringList leftPictures() const {
        const QDir temp(tempDir.path());
        QStringList left = temp.entryList(QDir::Files);
        for (const QString& run :
             temp.entryList({QStringLiteral("corvane-send-*")}, QDir::Dirs | QDir::Hidden)) {
            left << run;
            QDirIterator it(temp.filePath(run), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                left << temp.relativeFilePath(it.next());
        }
        return left;
    }

    QTemporaryDir tempDir;
    AppServerFixture data;
    std::shared_ptr<host::AppServer> server;
    TestOwnerForm owner;
    QStringList orders;

private:
    void installConverter() {
        const QString bin = native(QStringLiteral("C:\\ERP\\C_KTBIN\\"));
        QDir().mkpath(bin);
        QVERIFY(QFile::copy(QStringLiteral(CONVERTER_LIBRARY), bin + QStringLiteral("KTBmpToFile.so")));
    }
};
