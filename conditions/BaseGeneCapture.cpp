// Capturing the conditions into the condition result.
#include "conditions/BaseGene.h"

#include "conditions/ConditionDates.h"
#include "conditions/ConditionValues.h"
#include "conditions/PanelAccess.h"
#include "controls/SelectPnl.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"

#include <QDateTime>

using namespace platform;

namespace {

const QString EnvName = QStringLiteral("環境設定");
const QString TextsName = QStringLiteral("選擇條件文字");
const QString DataName = QStringLiteral("選擇條件資料");

} // namespace

bool TfrmBaseGene::CollectConditions() {
    if (EnvCount <= 0 || (ConditionCount <= 0 && !AutoRun)) {
        ShowCodeMessage(QStringLiteral("I"), QStringLiteral("000003"), 0, {QString()});
        return false;
    }
    Variant env = Variant::array(1, EnvCount);
    Variant texts = Variant::array(1, qMax(ConditionCount, 0));
    Variant data = Variant::array(1, qMax(ConditionCount, 0));

    // Each array must come back with its declared count and every item assigned.
    auto complete = [this](const Variant& a, const QString& name, int count) {
        if (!a.isArray() || a.highBound() != count) {
            ShowCodeMessage(
                QStringLiteral("W"), QStringLiteral("000002"), 0,
                {name, QString::number(count), QString::number(a.isArray() ? a.highBound() : -1)});
            return false;
        }
        for (int i = 1; i <= count; ++i) {
            if (i < a.lowBound() || IsNullValue(a.at(i))) {
                ShowCodeMessage(QStringLiteral("W"), QStringLiteral("000003"), 0,
                                {name, QString::number(count), QString::number(i)});
                return false;
            }
        }
        return true;
    };

    if (!PutEnvironment(env, EnvCount) || !complete(env, EnvName, EnvCount))
        return false;
    const int optionItems = ConditionCount - SysItemCount;
    if (!PutSystemTexts(texts, optionItems) || !complete(texts, TextsName, ConditionCount))
        return false;
    if (!PutSystemData(data, optionItems) || !complete(data, DataName, ConditionCount))
        return false;

    ConditionResult = Variant(QList<Variant>{env, toDatabase(texts), toDatabase(data)});
    return true;
}

bool TfrmBaseGene::PutEnvironment(Variant& env, int count) {
    if (count < 9 || !env.isArray() || env.lowBound() > 1 || env.highBound() < 9)
        return false;
    env[1] = ProgramID.toUpper();
    env[2] = EnvCount;
    env[3] = ConditionCount;
    env[4] = CompanyID;
    env[5] = UserID;
    env[6] = DBName;
    env[7] = Variant::dateTime(QDateTime::currentDateTime());
    env[8] = ServerClass;
    env[9] = RunKind.toUpper();
    return true;
}

bool TfrmBaseGene::PutSystemTexts(Variant& texts, int optionItems) {
    QString code;
    bool ok = true;
    try {
        texts[optionItems + SysItemCount] = Variant(QList<Variant>{lblToday->caption(), "edPrintDate"});
    } catch (const std::exception&) {
        code = QStringLiteral("E;000030;") + GetMessageText(QStringLiteral("I"), QStringLiteral("000011"));
        ok = false;
    }
    ReportCode(code);
    return ok;
}

bool TfrmBaseGene::PutSystemData(Variant& data, int optionItems) {
    QString code;
    bool ok = true;
    try {
        const QString t = edPrintDate->text().trimmed();
        const QString sep = DateSeparator();
        QString value;
        if (!t.isEmpty() && !t.startsWith(sep) && !t.endsWith(sep))
            value = NormalizeDate(edPrintDate->text());
        data[optionItems + SysItemCount] = value;
    } catch (const std::exception&) {
        code = QStringLiteral("E;000030");
        ok = false;
    }
    ReportCode(code);
    return ok;
}

void TfrmBaseGene::PutDateRange(const QString& from, const QString& to, int index, Variant& data) {
    QString f = NormalizeDate(from);
    QString t = NormalizeDate(to);
    if (!f.isEmpty() && !t.isEmpty() && f.compare(t, Qt::CaseInsensitive) > 0)
        std::swap(f, t);
    data[index] = conditions::MakeRange(f, t);
}

void TfrmBaseGene::PutPanelData(controls::TSelectPanel* panel, Variant& data, int index) {
    if (!panel)
        return;
    const Variant item = conditions::PanelIsRange(panel)
                             ? conditions::MakeRange(panel->edBegin->text(), panel->edFinal->text())
                             : conditions::MakeList(conditions::PanelRows(panel));
    if (index < 0)
        data = item;
    else
        data[index] = item;
}

QString TfrmBaseGene::NormalizeDate(const QString& text) {
    try {
        return conditions::NormalizeDateText(text, DateKind(), DateSeparator());
    } catch (...) {
        return text.trimmed();
    }
}

QString TfrmBaseGene::DateMask() {
    return conditions::DateMaskFor(DateKind(), DateSeparator());
}

QString TfrmBaseGene::BlankDate() {
    return conditions::BlankDateFor(DateKind(), DateSeparator());
}
