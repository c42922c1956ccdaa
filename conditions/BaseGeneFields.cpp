// Date fields, required fields and the controls' own colours and handlers.
#include "conditions/BaseGenePrivate.h"

#include "conditions/PanelAccess.h"
#include "conditions/PropertyByName.h"
#include "controls/KtSpin.h"
#include "controls/SelectPnl.h"
#include "platform/components/Button.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PageControl.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/TabSheet.h"
#include "runtime/DateFormats.h"

using namespace platform;

namespace {

// The bytes run blue, green, red, so AF lowers the blue alone and the red and green stay full.
constexpr TColor RequiredColor = 0xAFFFFF; // light yellow

// Blank entries are dropped after trimming, so "a, ,b" gives "a" and "b". SetDateFields can
// therefore join lists with a comma without caring whether one side is empty.
QStringList listItems(const QString& list) {
    QStringList items;
    for (const QString& s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            items << s.trimmed();
    return items;
}

// A flag that marks without requiring: a number or "N".
bool markOnly(const QString& flag) {
    // Just the success of the conversion counts, not the value: "0" marks as well as "1". An empty
    // flag is no number, so such a field stays required.
    bool number = false;
    flag.trimmed().toDouble(&number);
    return number || flag.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
}

// Controls without a window of their own have no colour worth keeping.
bool windowless(const Control* c) {
    return qobject_cast<const Label*>(c) || qobject_cast<const SpeedButton*>(c);
}

} // namespace

// The control's own handler is stored under its name and the event, such as "edPrintDate.OnExit",
// and the form's handler takes its place. runDateHandler and unhookDateField look it up by the
// same key, so the three must build it alike.
void TfrmBaseGene::hookDateField(Component* c) {
    const QString n = c->name();
    for (const auto& [event, handler] : {std::pair{QStringLiteral("OnEnter"), OnDateFieldEnter},
                                         std::pair{QStringLiteral("OnExit"), OnDateFieldExit}}) {
        // A control without this event is passed over, so nothing is stored for it.
        if (!conditions::HasProp(c, event))
            continue;
        // On a second hooking this reads the form's own handler, and the one stored the first time
        // stays in place.
        const NotifyEvent own = conditions::GetMethodProp(c, event);
        // Never keep the form's own check as the control's handler.
        if (!(own == handler))
            d->SavedDateHandlers.store(n + QLatin1Char('.') + event, own);
        conditions::SetMethodProp(c, event, handler);
    }
    if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
        panel->setValueType(controls::vt_Date);
        panel->setDateSign(DateSeparator());
        const int kind = DateKind();
        // Kinds 1 to 5 are taken over as the enum value; a setting outside that range, such as 0
        // or 7, leaves the panel without a fixed date type.
        panel->setDateType(kind >= 1 && kind <= 5 ? runtime::TDateType(kind) : runtime::dt_NoneCare);
    }
}

void TfrmBaseGene::unhookDateField(Component* c) {
    const QString n = c->name();
    for (const QString& event : {QStringLiteral("OnEnter"), QStringLiteral("OnExit")})
        conditions::SetMethodProp(c, event, d->SavedDateHandlers.find(n + QLatin1Char('.') + event));
}

// A new list is added in front of the old one unless it names edPrintDate itself, in which case it
// replaces the old one. With "edPrintDate" set, passing "edA" gives "edA,edPrintDate", so the
// print date stays checked.
void TfrmBaseGene::SetDateFields(const QString& list) {
    QString s = list.trimmed();
    if (s == d->DateFields)
        return;
    // The old fields are unhooked first, so a name that drops out of the list gets its own
    // handlers back.
    if (!d->DateFields.isEmpty()) {
        for (const QString& name : listItems(d->DateFields))
            if (Component* c = findComponent(name))
                unhookDateField(c);
        if (!s.contains(QLatin1String("edPrintDate")))
            s += QLatin1Char(',') + d->DateFields;
    }
    // The list is stored before hooking because runDateHandler consults it when the handlers fire.
    // A name that occurs twice is hooked twice, and the second pass leaves the stored handler
    // alone.
    d->DateFields = s;
    for (const QString& name : listItems(d->DateFields))
        if (Component* c = findComponent(name))
            hookDateField(c);
}

// The form's check runs first and the control's own handler follows when it passes. The outcome
// stays in CheckFailed, which pgOptionChanging reads after calling OnExit to decide whether the
// page may change.
void TfrmBaseGene::runDateHandler(Component* sender, bool entering) {
    d->CheckFailed = false;
    auto* control = qobject_cast<Control*>(sender);
    if (!control)
        return;
    // A substring test, as the lists are kept: "edDate" counts when "edDate2" is listed.
    if (d->DateFields.contains(control->name()))
        d->CheckFailed = !DateCheck(control, entering);
    if (!d->CheckFailed) {
        // The key must match the one hookDateField built: name, dot, event.
        const NotifyEvent own = d->SavedDateHandlers.find(
            control->name() + (entering ? QStringLiteral(".OnEnter") : QStringLiteral(".OnExit")));
        own(sender);
    }
}

void TfrmBaseGene::DateFieldEnter(Component* sender) {
    runDateHandler(sender, true);
}

void TfrmBaseGene::DateFieldExit(Component* sender) {
    runDateHandler(sender, false);
}

// Entering prepares the field for typing and passes; leaving tests the text. On a refusal the edit
// gets the focus, the code is reported and false comes back.
bool TfrmBaseGene::DateCheck(Control* control, bool entering) {
    QList<Control*> tested;
    if (auto* panel = qobject_cast<controls::TSelectPanel*>(control)) {
        if (entering) {
            panel->setEditMask(DateMask());
            return true;
        }
        // Both ends of the range are tested, the begin edit first; the loop below stops at the
        // first one refused.
        tested << panel->edBegin << panel->edFinal;
    } else if (auto* masked = qobject_cast<MaskEdit*>(control)) {
        if (entering) {
            masked->setEditMask(DateMask());
            return true;
        }
        tested << masked;
    } else if (auto* edit = qobject_cast<Edit*>(control)) {
        if (entering) {
            // A plain edit has no mask to set, so the blank date goes in as its text.
            edit->setText(BlankDate());
            return true;
        }
        tested << edit;
    } else {
        MessageDialogOptions plain;
        plain.caption = caption();
        messageDialog(
            QStringLiteral(
                "判斷日期的函數第一個參數錯誤, 只能傳下列三種物件:\rTSelectPanel, TMaskedit, TEdit"),
            mtCustom, mbOK, plain);
        // The wrong kind of control counts as a failed check, on entering as well as on leaving.
        return false;
    }
    QString code;
    for (Control* e : tested) {
        // An earlier refusal of this edit is forgotten before the new test, so the record stands
        // just for a text that failed last time.
        if (d->RejectedDateEdit == e)
            d->RejectedDateEdit = nullptr;
        const QString ymd = NormalizeDate(e->text());
        // A date that normalizes to nothing passes: whether a field may stay empty is decided by
        // RequiredCheck, not here.
        if (!ymd.isEmpty() && !runtime::IsValidYmd(ymd)) {
            if (e->canFocus())
                e->setFocus();
            // This must be set before ReportCode, because ShowMessageText gives the focus back to
            // LastFocused once an error message is closed.
            d->LastFocused = e;
            d->RejectedDateEdit = e;
            // The text is kept along with the edit so that datesAreValid can tell an unchanged
            // refused date from one typed anew.
            d->RejectedDateText = e->text();
            code = QStringLiteral("E;000005");
            break;
        }
    }
    // With an empty code this clears the recorded errors, so a passed check also wipes what
    // earlier ones left behind.
    ReportCode(code);
    return code.isEmpty();
}

// Every date field before a run: a date the check refused does not reach the condition data. The
// field the user was just told about takes the focus again without a second message. A partly
// filled print date passes: it is stored as no print date.
bool TfrmBaseGene::datesAreValid() {
    const QString separator = DateSeparator();
    for (const QString& name : listItems(d->DateFields)) {
        // A name that finds no control gives null here; no edits are then collected and the loop
        // goes on to the next name.
        auto* c = qobject_cast<Control*>(findComponent(name));
        QList<Control*> edits;
        if (auto* panel = qobject_cast<controls::TSelectPanel*>(c))
            edits << panel->edBegin << panel->edFinal;
        else if (qobject_cast<Edit*>(c))
            edits << c;
        for (Control* e : edits) {
            const QString typed = e->text().trimmed();
            // With "/" as separator, "2024/05/" ends with it after trimming and is let through.
            // The exception holds for edPrintDate alone.
            if (e == d->edPrintDate && (typed.startsWith(separator) || typed.endsWith(separator)))
                continue;
            const QString ymd = NormalizeDate(e->text());
            if (ymd.isEmpty() || runtime::IsValidYmd(ymd))
                continue;
            // The text must match too: a different wrong date in the same edit gets a message
            // again through DateCheck.
            if (d->RejectedDateEdit == e && d->RejectedDateText == e->text()) {
                if (e->canFocus())
                    e->setFocus();
                d->LastFocused = e;
                return false;
            }
            // DateCheck tests the whole control again and does the focusing, recording and
            // reporting, so the first bad date ends the walk.
            return DateCheck(c, false);
        }
    }
    return true;
}

// Items have the form "name;flag;part". The colour is set whatever the flag says; the flag matters
// later, in RequiredCheck. Earlier colours and button handlers are put back before the new list is
// applied.
void TfrmBaseGene::SetRequiredFields(const QString& list) {
    const QString s = list.trimmed();
    if (!d->RequiredFields.isEmpty()) {
        // This works from the colours SaveColors recorded in ConnectHost, before a required field
        // was painted.
        RestoreColors(this);
        conditions::SetMethodProp(d->btnOk, QStringLiteral("OnClick"),
                                  d->SavedButtonHandlers.find(QStringLiteral("btnOk.OnClick")));
        if (Component* period = findComponent(QStringLiteral("btnPeriod")))
            conditions::SetMethodProp(period, QStringLiteral("OnClick"),
                                      d->SavedButtonHandlers.find(QStringLiteral("btnPeriod.OnClick")));
    }
    d->RequiredFields = s;
    for (const QString& item : listItems(d->RequiredFields)) {
        const QStringList f = item.split(QLatin1Char(';'));
        Component* c = findComponent(f.value(0).trimmed());
        if (!c)
            continue;
        if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
            bool ok = false;
            // The part picks what is painted on a selection panel: 1 the begin edit, 2 the final
            // edit, 3 the list. "pnlA;;2" paints edFinal; a missing, unreadable or out-of-range
            // part becomes 0 and paints the three of them.
            int part = f.value(2).trimmed().toInt(&ok);
            if (!ok || part < 0 || part > 3)
                part = 0;
            if (part == 0 || part == 1)
                panel->edBegin->setColor(RequiredColor);
            if (part == 0 || part == 2)
                panel->edFinal->setColor(RequiredColor);
            if (part == 0 || part == 3)
                panel->ListBox->setColor(RequiredColor);
        } else if (conditions::HasProp(c, QStringLiteral("Color"))) {
            conditions::SetOrdProp(c, QStringLiteral("Color"), RequiredColor);
        }
    }
    // The check goes in front of the OK button's own handling (and of a period button's).
    for (Component* b : {static_cast<Component*>(d->btnOk), findComponent(QStringLiteral("btnPeriod"))}) {
        if (!b || !conditions::HasProp(b, QStringLiteral("OnClick")))
            continue;
        const NotifyEvent own = conditions::GetMethodProp(b, QStringLiteral("OnClick"));
        // When the button still carries the form's check, the stored handler is kept; storing the
        // check itself would make RequiredExit call itself.
        if (!(own == OnRequiredExit))
            d->SavedButtonHandlers.store(b->name() + QStringLiteral(".OnClick"), own);
        conditions::SetMethodProp(b, QStringLiteral("OnClick"), OnRequiredExit);
    }
}

// Stands in for OnClick of the OK and period buttons: the required fields are checked first, and
// the button's own handler runs when none is empty.
void TfrmBaseGene::RequiredExit(Component* sender) {
    d->CheckFailed = false;
    auto* period = qobject_cast<SpeedButton*>(findComponent(QStringLiteral("btnPeriod")));
    const bool isPeriod = period && sender == period;
    // The period button is checked when it goes down; releasing it skips the check and goes
    // straight to its own handler.
    if (sender == d->btnOk || (isPeriod && period->down()))
        d->CheckFailed = RequiredCheck(d->RequiredFields);
    if (d->CheckFailed && isPeriod) {
        // The period page is the last page; it stays hidden unless it is the one shown.
        period->setDown(false);
        TabSheet* last = d->pgOption->page(d->pgOption->pageCount() - 1);
        if (last && last != d->pgOption->activePage())
            last->setTabVisible(false);
    }
    if (!d->CheckFailed && sender)
        d->SavedButtonHandlers.find(sender->name() + QStringLiteral(".OnClick"))(sender);
}

// Returns true when a required field is empty, the reverse of DateCheck. The first empty field is
// reported and shown, and the rest are not looked at.
bool TfrmBaseGene::RequiredCheck(const QString& list) {
    for (const QString& item : listItems(list)) {
        const QStringList f = item.split(QLatin1Char(';'));
        // "edA;N" and "edA;1" are coloured but may stay empty, while "edA" and "edA;;2" must be
        // filled.
        if (f.size() > 1 && markOnly(f.value(1)))
            continue;
        auto* c = qobject_cast<Control*>(findComponent(f.value(0).trimmed()));
        if (!c)
            continue;
        bool empty;
        Control* focusTarget = c;
        if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
            if (panel->IsRangeMode()) {
                // A range needs both ends; the focus goes to the begin edit even when the final
                // one is the empty one.
                empty = IsBlank(panel->edBegin) || IsBlank(panel->edFinal);
                focusTarget = panel->edBegin;
            } else {
                empty = panel->ListBox->items()->count() == 0;
                focusTarget = panel->ListBox;
            }
        } else {
            empty = IsBlank(c);
        }
        if (!empty)
            continue;
        ReportCode(QStringLiteral("E;000037"));
        // The page holding the field is brought up first, since a control on a hidden page could
        // not take the focus below.
        for (Control* p = c->parentControl(); p && p != this; p = p->parentControl()) {
            if (auto* page = qobject_cast<TabSheet*>(p)) {
                if (page->pageControl())
                    page->pageControl()->setActivePage(page);
                break;
            }
        }
        if (c->enabled() && focusTarget->canFocus()) {
            focusTarget->setFocus();
            // A later error message returns the focus to this control.
            d->LastFocused = focusTarget;
        }
        return true;
    }
    return false;
}

// A masked field is not empty text even with nothing typed, so its text is compared with what the
// mask alone would show. A control without a Text property counts as filled.
bool TfrmBaseGene::IsBlank(Control* control) {
    if (!conditions::HasProp(control, QStringLiteral("Text")))
        return false;
    const QString t = conditions::GetTextProp(control, QStringLiteral("Text"));
    QString picture;
    const QString mask = conditions::GetTextProp(control, QStringLiteral("EditMask"));
    QStringList fields = mask.split(QLatin1Char(';'));
    // In an edit mask the second part says whether the literal characters belong to the text. With
    // "1" an untouched date field reads like "    /  /  ".
    if (fields.size() > 1 && fields[1] == QLatin1String("1")) {
        // The empty picture: what the field shows with nothing typed.
        fields[1] = QStringLiteral("0");
        // Switching to "0" lets the text be emptied without its literals; switching back to "1"
        // then makes Text return the bare picture.
        conditions::SetTextProp(control, QStringLiteral("EditMask"), fields.join(QLatin1Char(';')));
        conditions::SetTextProp(control, QStringLiteral("Text"), QString());
        fields[1] = QStringLiteral("1");
        conditions::SetTextProp(control, QStringLiteral("EditMask"), fields.join(QLatin1Char(';')));
        picture = conditions::GetTextProp(control, QStringLiteral("Text"));
        // The typed text goes back in, as the field was emptied to get the picture.
        conditions::SetTextProp(control, QStringLiteral("Text"), t);
    }
    // Without such a mask the picture is empty, so a text of spaces counts as blank.
    return t.trimmed() == picture.trimmed();
}

// Colours are recorded as "name=number" lines, with three lines such as "pnlA.edBegin=" for a
// selection panel. Lines are appended, so ConnectHost clears the list before the first call; the
// recursion relies on that appending.
void TfrmBaseGene::SaveColors(Control* container) {
    if (!container)
        return;
    for (Control* c : container->controls()) {
        if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
            d->SavedColors
                << panel->name() + QStringLiteral(".edBegin=") + QString::number(panel->edBegin->color())
                << panel->name() + QStringLiteral(".edFinal=") + QString::number(panel->edFinal->color())
                << panel->name() + QStringLiteral(".ListBox=") + QString::number(panel->ListBox->color());
        } else if (windowless(c)) {
            continue;
        } else if (!c->controls().isEmpty() && !qobject_cast<controls::TKtSpinEdit*>(c)) {
            // A container is walked instead of being recorded itself. A spin edit has children but
            // is treated as one control.
            SaveColors(c);
        } else if (conditions::HasProp(c, QStringLiteral("Color")) && !c->name().isEmpty()) {
            d->SavedColors << c->name() + QLatin1Char('=') + QString::number(c->color());
        }
    }
}

// Walks the controls by the same branches as SaveColors, so both must be changed together or keys
// will no longer match.
void TfrmBaseGene::RestoreColors(Control* container) {
    if (!container)
        return;
    // The "=" belongs to the comparison, so a search for "edA" does not stop at the line of
    // "edAB".
    auto saved = [this](const QString& key) {
        for (const QString& line : d->SavedColors)
            if (line.startsWith(key + QLatin1Char('='), Qt::CaseInsensitive))
                return line.mid(key.size() + 1);
        return QString();
    };
    auto restore = [&](Control* target, const QString& key) {
        bool ok = false;
        // A control with no saved line gives an empty string, which is no number, and keeps its
        // present colour.
        const int value = saved(key).toInt(&ok);
        if (ok)
            target->setColor(value);
    };
    for (Control* c : container->controls()) {
        if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
            restore(panel->edBegin, panel->name() + QStringLiteral(".edBegin"));
            restore(panel->edFinal, panel->name() + QStringLiteral(".edFinal"));
            restore(panel->ListBox, panel->name() + QStringLiteral(".ListBox"));
        } else if (windowless(c)) {
            continue;
        } else if (!c->controls().isEmpty() && !qobject_cast<controls::TKtSpinEdit*>(c)) {
            RestoreColors(c);
        } else if (!c->name().isEmpty()) {
            restore(c, c->name());
        }
    }
}
