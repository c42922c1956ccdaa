// Capturing the conditions into the condition result.
#include "conditions/BaseGenePrivate.h"

#include "conditions/ConditionDates.h"
#include "conditions/ConditionValues.h"
#include "conditions/PanelAccess.h"
#include "controls/SelectPnl.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"

#include <QDateTime>

using namespace platform;

namespace {

// These three names are for the user: they tell in the messages which array was incomplete.
const QString EnvName = QStringLiteral("環境設定");
const QString TextsName = QStringLiteral("選擇條件文字");
const QString DataName = QStringLiteral("選擇條件資料");

} // namespace

// Fills three arrays through overridable methods and checks each one before the next is filled.
// ConditionResult is assigned only at the very end, so a failure at any step leaves the earlier
// result in place.
bool TfrmBaseGene::CollectConditions() {
    // EnvCount must be positive in every case; AutoRun only lifts the demand for a condition
    // count.
    if (d->EnvCount <= 0 || (d->ConditionCount <= 0 && !d->AutoRun)) {
        ShowCodeMessage(QStringLiteral("I"), QStringLiteral("000003"), 0, {QString()});
        return false;
    }
    if (!datesAreValid())
        return false;
    Variant env = Variant::array(1, d->EnvCount);
    Variant texts = Variant::array(1, qMax(d->ConditionCount, 0));
    Variant data = Variant::array(1, qMax(d->ConditionCount, 0));

    // Each array must come back with its declared count and every item assigned.
    auto complete = [this](const Variant& a, const QString& name, int count) {
        // An override may have replaced the array, so its upper bound is checked again. With 5
        // items declared and a bound of 4, the message carries the name, 5 and 4; for something
        // that is no array the last number is -1.
        if (!a.isArray() || a.highBound() != count) {
            ShowCodeMessage(
                QStringLiteral("W"), QStringLiteral("000002"), 0,
                {name, QString::number(count), QString::number(a.isArray() ? a.highBound() : -1)});
            return false;
        }
        for (int i = 1; i <= count; ++i) {
            // The bound is tested first, so at() is not asked for an index below the array. With
            // bounds 2 to 5 and a count of 5, item 1 is reported as missing.
            if (i < a.lowBound() || IsNullValue(a.at(i))) {
                ShowCodeMessage(QStringLiteral("W"), QStringLiteral("000003"), 0,
                                {name, QString::number(count), QString::number(i)});
                return false;
            }
        }
        return true;
    };

    if (!PutEnvironment(env, d->EnvCount) || !complete(env, EnvName, d->EnvCount))
        return false;
    // The option form's items come first and the system items last: 7 conditions with 1 system
    // item leave items 1 to 6 to the option form and put the print date in item 7. The base
    // methods fill only that last item, so overrides must supply the others or complete() refuses
    // the array.
    const int optionItems = d->ConditionCount - d->SysItemCount;
    if (!PutSystemTexts(texts, optionItems) || !complete(texts, TextsName, d->ConditionCount))
        return false;
    if (!PutSystemData(data, optionItems) || !complete(data, DataName, d->ConditionCount))
        return false;

    // The environment goes in as it is; only texts and data are converted for the database.
    d->ConditionResult = Variant(QList<Variant>{env, toDatabase(texts), toDatabase(data)});
    return true;
}

bool TfrmBaseGene::PutEnvironment(Variant& env, int count) {
    // All nine items below must fit. Items beyond the ninth are left to an override, and
    // complete() reports those still empty.
    if (count < 9 || !env.isArray() || env.lowBound() > 1 || env.highBound() < 9)
        return false;
    env[1] = d->ProgramID.toUpper();
    env[2] = d->EnvCount;
    env[3] = d->ConditionCount;
    env[4] = d->CompanyID;
    env[5] = d->UserID;
    env[6] = d->DBName;
    env[7] = Variant::dateTime(QDateTime::currentDateTime());
    env[8] = d->ServerClass;
    env[9] = d->RunKind.toUpper();
    return true;
}

bool TfrmBaseGene::PutSystemTexts(Variant& texts, int optionItems) {
    QString code;
    bool ok = true;
    try {
        // The index works out to ConditionCount, the last item. It holds a pair: the label's
        // caption and the name of the control with the value.
        texts[optionItems + d->SysItemCount] = Variant(QList<Variant>{d->lblToday->caption(), "edPrintDate"});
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
        const QString t = d->edPrintDate->text().trimmed();
        const QString sep = DateSeparator();
        QString value;
        // An unfinished date counts as none. With "/" as separator, an empty mask "  /  /  " trims
        // to "/  /", which starts with the separator, so the value stays empty.
        if (!t.isEmpty() && !t.startsWith(sep) && !t.endsWith(sep))
            value = NormalizeDate(d->edPrintDate->text());
        data[optionItems + d->SysItemCount] = value;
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
    // Compares as text, after both ends have been normalised. Ends of 20240531 and 20240501 would
    // be exchanged; when one end is empty nothing moves, so an open range keeps its open side.
    if (!f.isEmpty() && !t.isEmpty() && f.compare(t, Qt::CaseInsensitive) > 0)
        std::swap(f, t);
    data[index] = conditions::MakeRange(f, t);
}

void TfrmBaseGene::PutPanelData(controls::TSelectPanel* panel, Variant& data, int index) {
    if (!panel)
        return;
    // A range takes both edit texts as typed, without the normalising and exchanging that
    // PutDateRange does.
    const Variant item = conditions::PanelIsRange(panel)
                             ? conditions::MakeRange(panel->edBegin->text(), panel->edFinal->text())
                             : conditions::MakeList(conditions::PanelRows(panel));
    // A negative index means that data is itself the item, not an array to put it into. Without a
    // panel data stays unchanged.
    if (index < 0)
        data = item;
    else
        data[index] = item;
}

QString TfrmBaseGene::NormalizeDate(const QString& text) {
    return conditions::NormalizeDateText(text, DateKind(), DateSeparator());
}

// Uses the same date kind and separator as NormalizeDate and BlankDate, so the mask, the blank
// text and the normalised value follow one setting.
QString TfrmBaseGene::DateMask() {
    return conditions::DateMaskFor(DateKind(), DateSeparator());
}

QString TfrmBaseGene::BlankDate() {
    return conditions::BlankDateFor(DateKind(), DateSeparator());
}
