// Keys, Enter handling, pages and the run request of the condition form.
#include "conditions/BaseGenePrivate.h"

#include "conditions/FormKeys.h"
#include "conditions/PanelAccess.h"
#include "conditions/PropertyByName.h"
#include "controls/SelectPnl.h"
#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/Memo.h"
#include "platform/components/PageControl.h"
#include "platform/components/StringGrid.h"
#include "platform/components/TabSheet.h"
#include "platform/components/VirtualKeys.h"
#include "platform/system/ShellExecute.h"

#include <QFileInfo>

using namespace platform;

// FormKeyActionOf decides what a key means and this method carries it out. Setting key to 0 marks
// it as used, so the focused control does not handle it as well; keys without an action pass
// through unchanged.
void TfrmBaseGene::FormKeyDown(Component*, int& key, ShiftState shift) {
    switch (conditions::FormKeyActionOf(key, shift)) {
    case conditions::FormKeyAction::Close:
        key = 0;
        close();
        break;
    case conditions::FormKeyAction::Help:
        key = 0;
        ShowHelp();
        break;
    case conditions::FormKeyAction::Lookup:
        F2Pressed(VK_F2, activeControl());
        key = 0;
        break;
    case conditions::FormKeyAction::Search:
        F3Pressed(VK_F3, activeControl());
        key = 0;
        break;
    case conditions::FormKeyAction::PreviousPage:
        MovePage(false);
        key = 0;
        break;
    case conditions::FormKeyAction::NextPage:
        MovePage(true);
        key = 0;
        break;
    case conditions::FormKeyAction::ShowDetails:
        key = 0;
        showDetails();
        break;
    case conditions::FormKeyAction::ModuleFolder:
        key = 0;
        openModuleFolder();
        break;
    case conditions::FormKeyAction::None:
        break;
    }
}

// The values come from the latest calls: OpenLookup and CheckData record "table-query",
// GetMessageText records "type-id". The text is built before ShowMessageText runs.
void TfrmBaseGene::showDetails() {
    const QString text = QStringLiteral("Last Common Group Message :\r\n") + QStringLiteral("DBVersion  : ") +
                         d->DBVersion + QStringLiteral("\r\nF2Window   : ") + d->LastLookup +
                         QStringLiteral("\r\nCheckValue : ") + d->LastCheck +
                         QStringLiteral("\r\nMessage    : ") + d->LastMessage;
    ShowMessageText(text, mtInformation, mbOK);
}

// The desktop's file-properties dialog has no counterpart here; the module's folder is opened
// instead, and nothing happens when the file cannot be found.
void TfrmBaseGene::openModuleFolder() {
    const QFileInfo file(ModuleFileName());
    if (file.exists())
        openDocument(file.absolutePath());
}

// Works on the control that had the focus when the key was pressed. The print date is the one
// field answered here; for others the key just sets the focus.
void TfrmBaseGene::F2Pressed(int, Control* control) {
    if (!control || !control->canFocus())
        return;
    control->setFocus();
    // Without a date picker there is no answer, and the typed date must not be wiped by it.
    if (control == d->edPrintDate && !IsNullValue(d->DatePicker))
        d->edPrintDate->setText(PickDate(d->edPrintDate->text()));
}

void TfrmBaseGene::F3Pressed(int, Control* control) {
    if (control && control->canFocus())
        control->setFocus();
}

// A selection panel listed as page end is matched by its final edit or its list, because the focus
// sits in those inner controls and not on the panel.
bool TfrmBaseGene::isPageEnd(Control* active) const {
    for (const QPointer<Control>& c : d->PageEndControls) {
        // The QPointer turns null when its control is destroyed, so a stale entry is passed over.
        if (!c)
            continue;
        if (c == active)
            return true;
        if (auto* panel = conditions::SelectPanelOf(c))
            if (active == conditions::PanelFinal(panel) || active == conditions::PanelList(panel))
                return true;
    }
    return false;
}

// Handles Enter in a fixed order: page end, grid, memo, then any other control. Clearing ch keeps
// the character from reaching the control.
void TfrmBaseGene::FormKeyPress(Component*, QChar& ch) {
    if (ch != QLatin1Char('\r'))
        return;
    Control* active = activeControl();
    auto* memo = qobject_cast<Memo*>(active);
    // Lines one and two of a memo take a new line; from the third on Enter moves on.
    const bool memoKeepsKey = memo && memo->caretLine() < 2;
    auto* grid = qobject_cast<StringGrid*>(active);
    // The page end is tested before the grid, so Enter in a grid that closes the page leaves it
    // instead of moving through its cells.
    if (active && isPageEnd(active)) {
        if (memoKeepsKey)
            return;
        ch = QChar();
        // A grid closing a page hands on to the next control rather than turning the page.
        if (grid)
            selectNext(active, true, true);
        else
            MovePage(true);
        return;
    }
    if (grid) {
        ch = QChar();
        moveGridCell(grid);
        return;
    }
    if (memoKeepsKey)
        return;
    ch = QChar();
    selectNext(active, true, true);
}

// Enter walks a grid row by row: one column right, or from the last column to the first
// editable column of the next row, adding a row at the bottom.
void TfrmBaseGene::moveGridCell(StringGrid* grid) {
    const int col = grid->currentCol();
    // A current row inside the fixed heading rows is raised to the first editable row.
    const int row = qMax(grid->currentRow(), grid->fixedRows());
    if (col < 0) {
        grid->setCurrent(grid->fixedCols(), row);
        return;
    }
    // With 4 columns, Enter in column 2 goes to column 3, and Enter in column 3 goes on to the
    // next row.
    if (col < grid->colCount() - 1) {
        grid->setCurrent(col + 1, row);
        return;
    }
    // With 5 rows and the current one at 4, the count becomes 6 and row 5 exists before it is made
    // current below.
    if (row >= grid->rowCount() - 1)
        grid->setRowCount(row + 2);
    grid->setCurrent(grid->fixedCols(), row + 1);
}

// Goes to the nearest visible and enabled page in the given direction. It returns false when there
// is none or when OnChanging forbids the move; it does not wrap round at the ends.
bool TfrmBaseGene::MovePage(bool forward) {
    const int step = forward ? 1 : -1;
    for (int i = d->pgOption->activePageIndex() + step; i >= 0 && i < d->pgOption->pageCount(); i += step) {
        TabSheet* page = d->pgOption->page(i);
        if (!page->tabVisible() || !page->enabled())
            continue;
        bool allow = true;
        // The handler is called while the old page is still active, since it has to check the
        // control being left.
        if (d->pgOption->OnChanging)
            d->pgOption->OnChanging(d->pgOption, allow);
        // A refusal ends the search; pages further on are not tried.
        if (!allow)
            return false;
        d->pgOption->setActivePage(page);
        d->pgOption->OnChange(d->pgOption);
        return true;
    }
    return false;
}

void TfrmBaseGene::FocusFirstOnPage(TabSheet* page) {
    if (!page)
        return;
    // Controls are tried in tab order, and the parents are followed upwards so that one nested in
    // a panel still counts as on the page.
    for (Control* c : tabOrderedControls()) {
        bool onPage = false;
        for (Control* p = c->parentControl(); p; p = p->parentControl())
            if (p == page) {
                onPage = true;
                break;
            }
        if (!onPage || !c->canFocus())
            continue;
        // A selection panel takes the focus in its begin edit (range) or its list.
        if (auto* panel = conditions::SelectPanelOf(c)) {
            Control* target = conditions::PanelIsRange(panel) ? conditions::PanelBegin(panel)
                                                              : conditions::PanelList(panel);
            if (target && target->canFocus()) {
                target->setFocus();
                return;
            }
        }
        // Reached by ordinary controls, and by a panel whose inner target cannot take the focus.
        c->setFocus();
        return;
    }
}

void TfrmBaseGene::pgOptionChange(Component*) {
    FocusFirstOnPage(d->pgOption->activePage());
}

// Turning a page by key leaves the focused control where it is, so its OnExit is run here by hand.
// A date check among these handlers sets CheckFailed, which then blocks the page.
void TfrmBaseGene::pgOptionChanging(Component*, bool& allow) {
    // A stale failure of an earlier check must not hold the pages.
    d->CheckFailed = false;
    // While this is set ShowMessageText drops messages that are not errors. It is cleared again
    // right after the handler.
    d->LeavingPage = true;
    Control* active = activeControl();
    if (active) {
        // For an edit inside a selection panel the panel is asked, because the date hook sits on
        // the panel.
        Control* owner = conditions::SelectPanelOf(active) ? conditions::SelectPanelOf(active) : active;
        if (owner->OnExit)
            owner->OnExit(owner);
    }
    d->LeavingPage = false;
    allow = !d->CheckFailed;
}

// The first element of values holds pairs, and the second entry of a pair is a component name. The
// names are checked here and no value is set: a single unknown name, or a component without a
// usable property, fails the whole request.
bool TfrmBaseGene::checkByNames(const Variant& values) {
    bool ok = values.isArray() && values.count() >= 2;
    if (ok) {
        const Variant& pairs = values.at(values.lowBound());
        ok = pairs.isArray();
        if (ok) {
            for (int i = pairs.lowBound(); ok && i <= pairs.highBound(); ++i) {
                const Variant& pair = pairs.at(i);
                QString name;
                try {
                    // A pair that is too short or whose name cannot be read leaves the name empty,
                    // which fails the check below.
                    name = pair.isArray() && pair.count() >= 2 ? pair.at(pair.lowBound() + 1).toText()
                                                               : QString();
                } catch (const VariantError&) {
                }
                Component* c = name.isEmpty() ? nullptr : findComponent(name);
                ok = c && (conditions::SelectPanelOf(c) == c || qobject_cast<ComboBox*>(c) ||
                           conditions::HasProp(c, QStringLiteral("ItemIndex")) ||
                           conditions::HasProp(c, QStringLiteral("Checked")) ||
                           conditions::HasProp(c, QStringLiteral("Text")) ||
                           conditions::HasProp(c, QStringLiteral("Lines")));
            }
        }
    }
    if (!ok)
        ReportCode(QStringLiteral("W;000014"));
    return ok;
}

// Element 1 of the request holds the mode and then a pair of a by-names flag and the values: [1,
// [true, values]] runs at once if the names are found, while mode 0 shows the form.
void TfrmBaseGene::ApplyRunRequest(const Variant& request) {
    const Variant& r = request.deref();
    Variant v;
    // The element is read just when index 1 lies within the bounds; otherwise the stored request
    // stays empty and the method ends early.
    if (r.isArray() && r.dimensions() == 1 && r.lowBound() <= 1 && r.highBound() >= 1)
        v = r.at(1);
    d->RunRequest = v;
    if (IsNullValue(v) || !v.isArray())
        return;
    // Set to false first, so that a request too short or of the wrong shape ends in showing the
    // form.
    d->AutoRun = false;
    if (v.count() >= 2) {
        const Variant& proper = v.at(v.lowBound() + 1);
        if (proper.isArray() && proper.count() >= 2) {
            try {
                d->ByNames = proper.at(proper.lowBound()).toBool();
            } catch (const VariantError&) {
                d->ByNames = false;
            }
            const Variant& values = proper.at(proper.lowBound() + 1);
            if (values.isArray()) {
                const bool ok = d->ByNames ? checkByNames(values) : ApplyRunValues(values);
                qint64 mode = 0;
                try {
                    // A mode that is not a number leaves 0, so the form is shown.
                    mode = v.at(v.lowBound()).toInteger();
                } catch (const VariantError&) {
                }
                d->AutoRun = ok && mode != 0;
            }
        }
    }
    ConvertOnce();
    // Running goes through the OK button's click, so the same handlers apply as when the user
    // presses it.
    if (d->AutoRun)
        d->btnOk->click();
    else
        show();
}
