#include "conditions/UserDefCodec.h"

#include "conditions/ConditionDates.h"
#include "controls/BtChkBox.h"
#include "controls/KTCheckBox.h"
#include "controls/KtRadioButton.h"
#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/components/ComboBox.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/SpinEdit.h"
#include "platform/components/StringGrid.h"
#include "runtime/DateFormats.h"
#include "runtime/TextRoutines.h"

using platform::Variant;

namespace conditions {

namespace {

int numberOr(const QString& text, int fallback) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QString yesNo(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

bool isDateField(const UserDefDates& dates, const QString& name) {
    return !name.isEmpty() && dates.dateFields.contains(name);
}

QString normalized(const UserDefDates& dates, const QString& text) {
    return NormalizeDateText(text, dates.kind, dates.separator);
}

QString rangeValue(const UserDefDates& dates, controls::TSelectPanel* panel, bool date) {
    const QString b = panel->edBegin->text();
    const QString e = panel->edFinal->text();
    return date ? normalized(dates, b) + QLatin1Char('~') + normalized(dates, e) : b + QLatin1Char('~') + e;
}

QString shownDate(const UserDefDates& dates, const QString& ymd) {
    return runtime::FormatDateByOrder(dates.kind, dates.separator, runtime::YmdToDate(ymd));
}

void applyRange(const UserDefDates& dates, controls::TSelectPanel* panel, const QString& value, bool date) {
    const int tilde = value.indexOf(QLatin1Char('~'));
    const QString before = tilde < 0 ? value : value.left(tilde);
    const QString after = tilde < 0 ? QString() : value.mid(tilde + 1);
    panel->edBegin->setText(QString());
    panel->edFinal->setText(QString());
    if (!before.isEmpty() || !after.isEmpty())
        panel->setEnabled(true);
    if (date) {
        panel->setEditMask(DateMaskFor(dates.kind, dates.separator));
        if (!before.isEmpty())
            panel->edBegin->setText(shownDate(dates, before));
        if (!after.isEmpty())
            panel->edFinal->setText(shownDate(dates, after));
    } else {
        panel->edBegin->setText(before);
        panel->edFinal->setText(after);
    }
}

void encodePanel(const UserDefDates& dates, controls::TSelectPanel* panel, bool date, Variant& row) {
    switch (panel->style()) {
    case controls::sp_Range:
        row[1] = rangeValue(dates, panel, date);
        row[2] = UserDefKindRange();
        break;
    case controls::sp_Discrete:
        row[1] = PanelRowsValue(panel);
        row[2] = UserDefKindDiscrete();
        break;
    case controls::sp_UserChoice:
        row[1] = panel->userChoice() ? Variant(rangeValue(dates, panel, date)) : PanelRowsValue(panel);
        row[2] = UserDefKindUserChoice();
        row[3] = yesNo(panel->userChoice());
        break;
    }
}

void applyPanel(const UserDefDates& dates, controls::TSelectPanel* panel, const Variant& value,
                const QString& kind, const QString& flag, bool date) {
    if (kind == UserDefKindRange()) {
        applyRange(dates, panel, platform::ScalarText(value), date);
    } else if (kind == UserDefKindDiscrete()) {
        LoadListRows(panel, value);
    } else if (kind == UserDefKindUserChoice()) {
        if (flag == QLatin1String("Y")) {
            applyRange(dates, panel, platform::ScalarText(value), date);
            panel->setUserChoice(true);
        } else {
            panel->setUserChoice(false);
            LoadListRows(panel, value);
        }
    }
    panel->OnExit(panel);
}

} // namespace

QString UserDefKindRange() {
    return QStringLiteral("sp_Range");
}

QString UserDefKindDiscrete() {
    return QStringLiteral("sp_Discrete");
}

QString UserDefKindUserChoice() {
    return QStringLiteral("sp_UserChoice");
}

Variant PanelRowsValue(controls::TSelectPanel* panel) {
    platform::ListItems* items = panel->ListBox->items();
    if (items->count() == 0)
        return Variant(QString());
    Variant rows = Variant::array(0, items->count() - 1);
    for (int i = 0; i < items->count(); ++i) {
        QList<Variant> row{items->at(i)->caption()};
        for (const QString& s : items->at(i)->subItems())
            row << Variant(s);
        rows[i] = Variant(row);
    }
    return rows;
}

void LoadListRows(controls::TSelectPanel* panel, const Variant& value) {
    panel->ListBox->ClearRows();
    const Variant& v = value.deref();
    if (!v.isArray() || v.dimensions() != 1)
        return;
    for (const Variant& element : v.elements()) {
        const Variant& e = element.deref();
        if (!e.isArray() || e.dimensions() != 1 || e.count() < 1)
            continue;
        QStringList texts;
        for (const Variant& part : e.elements())
            texts << platform::ScalarText(part);
        panel->ListBox->AddRow(texts);
    }
}

Variant EncodeUserDefRow(platform::Component* form, const UserDefDates& dates, const QString& name) {
    const QString trimmed = name.trimmed();
    Variant row(QList<Variant>{trimmed, QString(), QString(), QString()});
    platform::Component* c = form->findComponent(trimmed);
    if (!c)
        return row;
    const bool date = isDateField(dates, trimmed);

    if (auto* masked = qobject_cast<platform::MaskEdit*>(c))
        row[1] = date ? normalized(dates, masked->text()) : masked->text();
    else if (auto* edit = qobject_cast<platform::Edit*>(c))
        row[1] = edit->text();
    else if (auto* group = qobject_cast<controls::TKtRadioGroup*>(c))
        row[1] = QString::number(group->itemIndex());
    else if (auto* radio = qobject_cast<controls::TKtRadioButton*>(c))
        row[1] = yesNo(radio->checked());
    else if (auto* spin = qobject_cast<platform::SpinEdit*>(c))
        row[1] = QString::number(spin->value());
    else if (auto* panel = qobject_cast<controls::TSelectPanel*>(c))
        encodePanel(dates, panel, date, row);
    else if (auto* combo = qobject_cast<platform::ComboBox*>(c))
        row[1] = combo->itemIndex() == -1 ? combo->text() : QString::number(combo->itemIndex());
    else if (auto* bit = qobject_cast<controls::TBitCheckBox*>(c))
        row[1] = yesNo(bit->checked());
    else if (auto* check = qobject_cast<controls::TKTCheckBox*>(c))
        row[1] = yesNo(check->checked());
    else if (auto* grid = qobject_cast<platform::StringGrid*>(c)) {
        QString text;
        for (int r = 1; r < grid->rowCount(); ++r)
            text += grid->cell(1, r) + QLatin1Char(';');
        row[1] = text;
    }
    return row;
}

bool ApplyUserDefRow(platform::Component* form, const UserDefDates& dates, const Variant& stored) {
    const Variant& row = stored.deref();
    if (!row.isArray() || row.dimensions() != 1 || row.count() < 1)
        return false;
    const int low = row.lowBound();
    auto part = [&](int i) -> Variant {
        return low + i <= row.highBound() ? row.at(low + i).deref() : Variant();
    };
    const QString name = platform::ScalarText(part(0)).trimmed();
    platform::Component* c = name.isEmpty() ? nullptr : form->findComponent(name);
    if (!c)
        return false;
    const Variant value = part(1);
    const QString text = platform::ScalarText(value);
    const bool date = isDateField(dates, name);

    if (auto* masked = qobject_cast<platform::MaskEdit*>(c)) {
        masked->setText(QString());
        if (date)
            masked->setEditMask(DateMaskFor(dates.kind, dates.separator));
        masked->setText(date && !text.isEmpty() ? shownDate(dates, text) : text);
        masked->OnExit(masked);
    } else if (auto* edit = qobject_cast<platform::Edit*>(c)) {
        edit->setText(text);
        edit->OnExit(edit);
    } else if (auto* group = qobject_cast<controls::TKtRadioGroup*>(c)) {
        group->setItemIndex(numberOr(text, -1));
        group->OnClick(group);
    } else if (auto* radio = qobject_cast<controls::TKtRadioButton*>(c)) {
        radio->setChecked(text == QLatin1String("Y"));
        radio->OnClick(radio);
    } else if (auto* spin = qobject_cast<platform::SpinEdit*>(c)) {
        spin->setValue(numberOr(text, 0));
    } else if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
        applyPanel(dates, panel, value, platform::ScalarText(part(2)), platform::ScalarText(part(3)), date);
    } else if (auto* combo = qobject_cast<platform::ComboBox*>(c)) {
        combo->setItemIndex(0);
        combo->setItemIndex(numberOr(text, -1));
        if (combo->itemIndex() == -1)
            combo->setText(text);
        combo->OnChange(combo);
    } else if (auto* bit = qobject_cast<controls::TBitCheckBox*>(c)) {
        bit->setChecked(text == QLatin1String("Y"));
        bit->OnClick(bit);
        bit->OnExit(bit);
    } else if (auto* check = qobject_cast<controls::TKTCheckBox*>(c)) {
        check->setChecked(text == QLatin1String("Y"));
        check->OnClick(check);
        check->OnExit(check);
    } else if (auto* grid = qobject_cast<platform::StringGrid*>(c)) {
        const int n = runtime::CountFields(text, QLatin1Char(';'));
        for (int i = 1; i <= n; ++i)
            grid->setCell(1, i, runtime::GetField(text, QStringLiteral(";"), i));
    }
    return true;
}

void ClearUserDefControl(platform::Component* c) {
    if (auto* edit = qobject_cast<platform::Edit*>(c)) {
        edit->setText(QString());
        edit->OnExit(edit);
    } else if (auto* group = qobject_cast<controls::TKtRadioGroup*>(c)) {
        group->setItemIndex(0);
        group->OnClick(group);
    } else if (auto* spin = qobject_cast<platform::SpinEdit*>(c)) {
        spin->setValue(0);
    } else if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
        const bool range = panel->style() == controls::sp_Range ||
                           (panel->style() == controls::sp_UserChoice && panel->userChoice());
        if (range) {
            panel->edBegin->setText(QString());
            panel->edFinal->setText(QString());
        } else {
            panel->ListBox->ClearRows();
        }
        panel->OnExit(panel);
    }
}

} // namespace conditions
