#include "report/VRBaseOptF.h"

#include "conditions/ConditionValues.h"
#include "conditions/SocketConnection.h"
#include "platform/automation/AutomationObject.h"
#include "platform/components/Button.h"
#include "platform/components/MaskEdit.h"
#include "platform/system/IniFile.h"
#include "platform/system/Printers.h"
#include "runtime/CorvaneIniC.h"
#include "runtime/DateFormats.h"

#include <QDate>

using platform::Variant;

namespace {

// A company record that cannot be read still gives the header its lines, empty.
constexpr int EmptyCompanyLines = 27;

} // namespace

TfrmVRBaseOpt::TfrmVRBaseOpt(platform::Component* owner) : TfrmBaseGene(owner) {
    MainMidas()->ServerName = QStringLiteral("VazeruvI.Class1");
    btnOk()->setCaption(QStringLiteral("列印"));
    btnOk()->OnClick =
        platform::NotifyEvent::bind(this, &TfrmVRBaseOpt::btnOkClick, QStringLiteral("btnOkClick"));

    const runtime::TCorvaneIniC client;
    m_workPath = client.WorkPath;
    QString iniName = m_workPath + QStringLiteral("\\CorvaneC.ini");
    while (iniName.contains(QLatin1String("\\\\")))
        iniName.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    const platform::IniFile ini(iniName);
    m_rtBuilderDataPath =
        ini.ReadString(QStringLiteral("Client Components"), QStringLiteral("RTBuilderDataPath"), QString())
            .trimmed();
    if (!m_rtBuilderDataPath.isEmpty() && !m_rtBuilderDataPath.endsWith(QLatin1Char('\\')))
        m_rtBuilderDataPath += QLatin1Char('\\');
}

TfrmVRBaseOpt::~TfrmVRBaseOpt() = default;

bool TfrmVRBaseOpt::OpenWithParams(const Variant& params) {
    // A second start is refused by the condition form and must not connect or add lines again.
    if (!CompanyID().isEmpty())
        return false;
    const bool opened = TfrmBaseGene::OpenWithParams(params);
    if (!platform::IsNullValue(AppServer())) {
        platform::invoke(
            AppServer(), QStringLiteral("Connect"),
            {Variant(QList<Variant>{ProgramID(), UserID(), CompanyID(), DBName(), m_mainTable})});
        ParsePowerData(platform::invoke(AppServer(), QStringLiteral("PowerData")));
        m_sqlType = quint8(platform::invoke(AppServer(), QStringLiteral("SQLType")).toInteger());
        m_powerData = platform::invoke(AppServer(), QStringLiteral("PowerData"));
    }
    choosePrinter();
    loadCompanyLines();
    return opened;
}

void TfrmVRBaseOpt::choosePrinter() {
    Variant record;
    if (!CheckData(QStringLiteral("ADMMB"), QStringLiteral("02"), false, record,
                   Variant(QList<Variant>{ProgramID()})))
        return;
    const Variant& r = record.deref();
    if (!r.isArray() || r.count() < 2)
        return;
    const QString wanted = platform::ScalarText(r.at(r.lowBound() + 1)).toUpper();
    const QStringList printers = platform::printerNames();
    // The last printer of that name wins, as the list is walked from the start.
    for (int i = 0; i < printers.size(); ++i)
        if (printers[i].toUpper() == wanted)
            m_printerIndex = i;
}

void TfrmVRBaseOpt::loadCompanyLines() {
    Variant record;
    if (CheckData(QStringLiteral("CMSML"), QStringLiteral("01"), false, record,
                  Variant(QList<Variant>{CompanyID()}))) {
        const Variant& r = record.deref();
        if (r.isArray() && r.dimensions() == 1) {
            for (int i = r.lowBound(); i <= r.highBound(); ++i)
                m_companyLines << platform::ScalarText(r.at(i));
            return;
        }
        m_companyLines << platform::ScalarText(r);
        return;
    }
    for (int i = 0; i < EmptyCompanyLines; ++i)
        m_companyLines << QString();
}

void TfrmVRBaseOpt::LoadSystemOptions() {
    TfrmBaseGene::LoadSystemOptions();
    AddServiceFlags(1 | 2 | 4);
    DateCheck(edPrintDate(), true);
    edPrintDate()->setText(runtime::FormatDateByOrder(DateKind(), DateSeparator(),
                                                      runtime::DateToDayNumber(QDate::currentDate())));
}

bool TfrmVRBaseOpt::PrintByConditions(bool preview) {
    if (!CollectConditions())
        return false;
    const Variant& result = ConditionResult();
    const Variant values = result.at(result.lowBound() + conditions::ConditionDataElement);
    Variant query;
    BuildQuery(0, values, query);
    ComposeQuery(query);
    return PreviewOrPrint(platform::ScalarText(query), preview);
}

void TfrmVRBaseOpt::btnOkClick(platform::Component*) {
    PrintByConditions(false);
}

bool TfrmVRBaseOpt::PrintVoucher(const Variant& voucherKey, bool preview) {
    Variant query;
    BuildQuery(1, voucherKey, query);
    ComposeQuery(query);
    return PreviewOrPrint(platform::ScalarText(query), preview);
}

void TfrmVRBaseOpt::BuildQuery(int, const Variant&, Variant&) {}

void TfrmVRBaseOpt::ComposeQuery(Variant&) {
    ComposeWhere(m_whereText, m_mainTable);
}

namespace {

// The text trimmed, with the keyword in front unless it starts with it, and a blank after it.
QString withKeyword(const QString& text, const QString& keyword, const QString& prefix) {
    const QString t = text.trimmed();
    return (t.toUpper().startsWith(keyword) ? t : prefix + t) + QLatin1Char(' ');
}

} // namespace

void TfrmVRBaseOpt::SetSelectText(const QString& text) {
    m_selectText = withKeyword(text, QStringLiteral("SELECT "), QStringLiteral("Select "));
}

void TfrmVRBaseOpt::SetFromText(const QString& text) {
    m_fromText = withKeyword(text, QStringLiteral("FROM "), QStringLiteral(" From "));
}

void TfrmVRBaseOpt::SetWhereText(const QString& text) {
    m_whereText = withKeyword(text, QStringLiteral("WHERE "), QStringLiteral(" Where "));
}

void TfrmVRBaseOpt::AppendCondition(QString& where, const QString& field, const QString& condition) {
    if (field.isEmpty() || condition.isEmpty())
        return;
    const QString part = QLatin1Char('(') + field + condition + QLatin1Char(')');
    where = where.isEmpty() ? part : where + QStringLiteral(" and ") + part;
}

void TfrmVRBaseOpt::ComposeWhere(const QString& where, const QString& mainTable) {
    QString w = where.trimmed();
    if (mainTable.trimmed().isEmpty()) {
        SetWhereText(w);
        return;
    }
    if (!w.isEmpty()) {
        const qsizetype keyword = w.toUpper().indexOf(QLatin1String("WHERE "));
        if (keyword >= 0)
            w.insert(keyword + 6, QLatin1Char('('));
        else
            w.prepend(QLatin1Char('('));
        w += QLatin1Char(')');
    }
    const Variant& rights = m_powerData.deref();
    const QString r = rights.isArray() && rights.count() > 0
                          ? platform::ScalarText(rights.at(rights.lowBound()))
                          : QString();
    QString composed;
    if (r.isEmpty())
        composed = w;
    else if (w.isEmpty())
        composed = QStringLiteral(" Where ") + r;
    else
        composed = w + QStringLiteral(" and (") + r + QLatin1Char(')');
    SetWhereText(composed);
}

const QStringList& TfrmVRBaseOpt::CompanyLines() const {
    return m_companyLines;
}

int TfrmVRBaseOpt::PrinterIndex() const {
    return m_printerIndex;
}

void TfrmVRBaseOpt::SetPrinterIndex(int index) {
    m_printerIndex = index;
}

const QString& TfrmVRBaseOpt::RTBuilderDataPath() const {
    return m_rtBuilderDataPath;
}

const QString& TfrmVRBaseOpt::WorkPath() const {
    return m_workPath;
}

void TfrmVRBaseOpt::SetMainTable(const QString& table) {
    m_mainTable = table;
}

const QString& TfrmVRBaseOpt::MainTable() const {
    return m_mainTable;
}

const QString& TfrmVRBaseOpt::SelectText() const {
    return m_selectText;
}

const QString& TfrmVRBaseOpt::FromText() const {
    return m_fromText;
}

const QString& TfrmVRBaseOpt::WhereText() const {
    return m_whereText;
}

int TfrmVRBaseOpt::SQLType() const {
    return m_sqlType;
}

const Variant& TfrmVRBaseOpt::PowerData() const {
    return m_powerData;
}
