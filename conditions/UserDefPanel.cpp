// The saved-condition panel of the condition form: named sets of condition values stored on the
// server, listed, loaded back into the controls, deleted, and the controls cleared.
#include "conditions/BaseGenePrivate.h"

#include "conditions/UserDefCodec.h"
#include "conditions/UserDefOptCF.h"
#include "controls/F2Button.h"
#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/automation/AutomationObject.h"
#include "platform/components/Button.h"
#include "platform/components/GroupBox.h"
#include "platform/components/Label.h"
#include "platform/components/ListView.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PageControl.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/TabSheet.h"
#include "platform/components/VirtualKeys.h"

#include <QApplication>

using namespace platform;

namespace {

// Width the form gains when the panel opens and loses when it closes. Both handlers must use the
// same value, or the form would grow or shrink with each round.
constexpr int PanelWidth = 188;

// The rows of a server answer [n, row 1, ..., row n]; none for anything else. Rows beyond the
// array are not trusted to exist, whatever n says.
QList<Variant> answerRows(const Variant& answer) {
    const Variant& a = answer.deref();
    if (!a.isArray() || a.dimensions() != 1 || a.count() < 1)
        return {};
    // The first element is the row count. If it cannot be read as a number, the whole answer
    // counts as having no rows.
    qint64 n = 0;
    try {
        n = a.at(a.lowBound()).deref().toInteger();
    } catch (const VariantError&) {
        return {};
    }
    QList<Variant> rows;
    // Both limits apply: with n = 3 but two rows present, two are returned, and n = 0 or less
    // gives none.
    for (int i = 1; i <= n && a.lowBound() + i <= a.highBound(); ++i)
        rows << a.at(a.lowBound() + i).deref();
    return rows;
}

// Reads entry i counted from the row's lower bound. A short or malformed row gives an empty text,
// so the list can still show the fields that did arrive.
QString field(const Variant& row, int i) {
    return row.isArray() && row.dimensions() == 1 && row.lowBound() + i <= row.highBound()
               ? platform::ScalarText(row.at(row.lowBound() + i))
               : QString();
}

void addListRow(ListView* view, const QString& code, const QString& name, const QString& shared,
                const QString& owner) {
    ListItem* item = view->items()->add();
    item->setCaption(code);
    // This order is relied on elsewhere: the other handlers read the name as sub-item 0 and the
    // owner as sub-item 2, and the caption is the code. It also matches the column order set up in
    // createUserDefPanel().
    item->setSubItems({name, shared, owner});
}

} // namespace

// Builds the contents of USERPAN03, which must already exist, as must PopupMenu1. The menu items
// are created before the list view because its hint quotes the caption of N1.
void TfrmBaseGene::createUserDefPanel() {
    Font small = font();
    small.setHeight(-13);

    d->USERPAN01 = new Panel(this);
    d->USERPAN01->setName(QStringLiteral("USERPAN01"));
    d->USERPAN01->setParentControl(d->USERPAN03);
    d->USERPAN01->setAlign(Align::Top);
    d->USERPAN01->setHeight(32);
    d->USERPAN01->setBevelOuter(bvLowered);
    d->USERPAN01->setCaption(QStringLiteral("使用者自訂條件式"));
    d->USERPAN01->setFont(small);

    d->USERPAN02 = new Panel(this);
    d->USERPAN02->setName(QStringLiteral("USERPAN02"));
    d->USERPAN02->setParentControl(d->USERPAN03);
    d->USERPAN02->setAlign(Align::Top);
    // Puts the tool bar below USERPAN01, which is 32 high and aligned to the same edge.
    d->USERPAN02->setTop(32);
    d->USERPAN02->setHeight(30);
    d->USERPAN02->setCaption(QString());

    auto tool = [this](const QString& name, int left, int glyph, const QString& hint) {
        auto* b = new controls::TF2Button(this);
        b->setName(name);
        b->setParentControl(d->USERPAN02);
        b->setBounds(left, 4, 23, 22);
        b->setGlyphIndex(glyph);
        b->setHint(hint);
        b->setShowHint(true);
        b->setGap(2);
        return b;
    };
    d->USERF2004 = tool(QStringLiteral("USERF2004"), 2, 47, QStringLiteral("清除畫面選項內容"));
    d->USERF2004->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERF2004Click, QStringLiteral("USERF2004Click"));
    d->USERF201 = tool(QStringLiteral("USERF201"), 26, 85, QStringLiteral("儲存"));
    d->USERF201->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERF201Click, QStringLiteral("USERF201Click"));
    d->USERF202 = tool(QStringLiteral("USERF202"), 50, 4, QStringLiteral("刪除自訂"));
    d->USERF202->setNumGlyphs(2);
    d->USERF202->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERF202Click, QStringLiteral("USERF202Click"));

    d->N1 = new MenuItem(this);
    d->N1->setName(QStringLiteral("N1"));
    d->N1->setCaption(QStringLiteral("顯示條件內容"));
    // The menu items share their handlers with the double click and the delete button. This works
    // because those handlers ignore the sender and act on the focused list row.
    d->N1->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERLV01DblClick, QStringLiteral("USERLV01DblClick"));
    d->PopupMenu1->items()->add(d->N1);
    d->N2 = new MenuItem(this);
    d->N2->setName(QStringLiteral("N2"));
    d->N2->setCaption(QStringLiteral("刪 除"));
    d->N2->setShortCut(scCtrl | VK_DELETE);
    d->N2->OnClick = NotifyEvent::bind(this, &TfrmBaseGene::USERF202Click, QStringLiteral("USERF202Click"));
    d->PopupMenu1->items()->add(d->N2);

    d->USERLV01 = new ListView(this);
    d->USERLV01->setName(QStringLiteral("USERLV01"));
    d->USERLV01->setParentControl(d->USERPAN03);
    d->USERLV01->setAlign(Align::Client);
    d->USERLV01->setViewStyle(vsReport);
    d->USERLV01->setReadOnly(true);
    d->USERLV01->setRowSelect(true);
    d->USERLV01->setFont(small);
    const QList<std::pair<QString, int>> columns{{QStringLiteral("代號"), 45},
                                                 {QStringLiteral("名稱"), 55},
                                                 {QStringLiteral("共用"), 38},
                                                 {QStringLiteral("擁有者"), 60}};
    for (const auto& [caption, width] : columns) {
        ListColumn* c = d->USERLV01->columns()->add();
        c->setCaption(caption);
        c->setWidth(width);
    }
    d->USERLV01->setPopupMenu(d->PopupMenu1);
    d->USERLV01->setHint(QStringLiteral("查看此自訂條件選項值\n1.請用滑鼠點擊二下\n2.或按右鍵選擇\"") +
                         d->N1->caption() + QStringLiteral("\""));
    d->USERLV01->setShowHint(true);
    d->USERLV01->OnDblClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERLV01DblClick, QStringLiteral("USERLV01DblClick"));
}

// Built anew for each save or load, so a change of the form's date settings takes effect the next
// time.
conditions::UserDefDates TfrmBaseGene::userDefDates() {
    return {d->DateFields, DateKind(), DateSeparator()};
}

QString TfrmBaseGene::display(const QString& text) {
    return KtConverter->ToDisplay(Variant(text)).toText();
}

// Reports a failure to the error log and to the user with the same text. The bracket opened here
// is closed by the caller's `what`: code "A01" with "] 未能儲存:" gives "自訂條件 [A01] 未能儲存:" followed by
// the reason on a new line. `reason` is not passed through display(), so callers convert it
// themselves where needed.
void TfrmBaseGene::tellSetFailure(const QString& code, const QString& what, const QString& reason,
                                  DialogType type) {
    const QString text =
        display(QStringLiteral("自訂條件 [")) + code + display(what) + QLatin1Char('\r') + reason;
    ReportError(text);
    MessageDialog(text, type, mbOK);
}

bool TfrmBaseGene::ensureCounter() {
    // The counter object is fetched on first need and then kept. A failed attempt leaves it
    // unassigned, so the next call tries again.
    if (IsNullValue(d->Counter)) {
        try {
            d->Counter = invoke(d->HostServices, QStringLiteral("Com_Counter"));
        } catch (const AutomationError&) {
            d->Counter = Variant();
        }
    }
    return !IsNullValue(d->Counter);
}

void TfrmBaseGene::USERBTN01Click(Component*) {
    // The focus moves away before the button that was clicked is hidden.
    d->Panel1->setFocus();
    d->pgOption->setActivePage(d->pgOption->pageForTab(0));
    d->USERBTN01->setVisible(false);
    d->USERBTN02->setVisible(true);
    // USERBTN01 and USERBTN02 replace each other on screen, so widening here and narrowing in
    // USERBTN02Click() alternate and the form returns to its former width.
    setWidth(width() + PanelWidth);
    d->USERPAN03->setWidth(PanelWidth);
    d->USERPAN03->setVisible(true);
    // The list is requested once the field names are known, since saving and clearing work from
    // them.
    if (CollectUserDefFields())
        LoadUserDefList();
}

void TfrmBaseGene::USERBTN02Click(Component*) {
    d->pgOption->setFocus();
    d->pgOption->setActivePage(d->pgOption->pageForTab(0));
    d->USERBTN01->setVisible(true);
    d->USERBTN02->setVisible(false);
    setWidth(width() - PanelWidth);
    d->USERPAN03->setWidth(0);
    d->USERPAN03->setVisible(false);
}

// Walks a container and records the names of the controls that hold a value. Selection panels and
// radio groups are tested ahead of the plain containers, so they are recorded as one value instead
// of being searched for inner controls. Labels and buttons are passed over; a control of any other
// class is recorded, even one the codec stores as empty.
void TfrmBaseGene::collectUserDefFieldsOf(Control* container) {
    for (Control* c : container->controls()) {
        if (qobject_cast<controls::TSelectPanel*>(c)) {
            d->UserDefFields << c->name();
        } else if (qobject_cast<controls::TKtRadioGroup*>(c)) {
            // A radio group is a value of its own, though drawn as a group box.
            d->UserDefFields << c->name();
        } else if (qobject_cast<GroupBox*>(c) || qobject_cast<Panel*>(c)) {
            collectUserDefFieldsOf(c);
        } else if (qobject_cast<Label*>(c) || qobject_cast<controls::TF2Button*>(c) ||
                   qobject_cast<Button*>(c)) {
            continue;
        } else {
            d->UserDefFields << c->name();
        }
    }
}

bool TfrmBaseGene::CollectUserDefFields() {
    // The names are gathered once and reused, on the footing that the form's controls stay the
    // same while it lives.
    if (!d->UserDefFields.isEmpty())
        return true;
    try {
        for (Component* c : components()) {
            auto* page = qobject_cast<TabSheet*>(c);
            // The period page is left out, so its controls are neither saved with a set nor
            // cleared. Its name is compared without regard to case.
            if (page && page->name().compare(QLatin1String("tsPeriodOption"), Qt::CaseInsensitive) != 0)
                collectUserDefFieldsOf(page);
        }
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("(") + QString::fromUtf8(e.what()) + QStringLiteral(")"));
        return false;
    }
}

void TfrmBaseGene::LoadUserDefList() {
    ensureCounter();
    Variant answer;
    try {
        CallServerFunction(QStringLiteral("GetUserDEFOption"),
                           Variant(QList<Variant>{"1", d->CompanyID, d->UserID, d->ProgramID}), answer);
    } catch (const AutomationError& e) {
        // A list that cannot be read is not an empty one.
        const QString text = display(QStringLiteral("自訂條件清單無法讀取:")) + QLatin1Char('\r') + e.text();
        ReportError(text);
        MessageDialog(text, mtError, mbOK);
        // After a failure the answer is reset, so answerRows() finds nothing and the list ends up
        // empty instead of showing rows from before.
        answer = Variant();
    }
    d->USERLV01->items()->clear();
    for (const Variant& row : answerRows(answer))
        addListRow(d->USERLV01, field(row, 0), field(row, 1), field(row, 2), field(row, 3));
}

// Saves the current control values as a set: asks for code and name, confirms an overwrite,
// encodes the fields, sends them and then updates the list. The list changes last, after the
// server has accepted the set.
void TfrmBaseGene::USERF201Click(Component*) {
    Variant chosen;
    {
        auto* dialog = new TfrmUserDefOpt(this);
        dialog->SetConverterService(GetConverterService());
        dialog->SuperUserMark = d->UserRole;
        ListItems* items = d->USERLV01->items();
        if (items->count() > 0) {
            Variant sets = Variant::array(0, items->count() - 1);
            // Passes on the sets in the list whoever owns them, each as [code, name], the layout
            // the dialog expects in ExistingSets.
            for (int i = 0; i < items->count(); ++i)
                sets[i] = Variant(QList<Variant>{items->at(i)->caption(), items->at(i)->subItem(0)});
            dialog->ExistingSets = sets;
        }
        dialog->showModal();
        // The result is copied out before the dialog is freed, as it lives in the dialog.
        chosen = dialog->UserDefResult;
        dialog->free();
    }
    QApplication::setActiveWindow(widget());
    bringToFront();

    const Variant& result = chosen.deref();
    // A cancelled dialog leaves an unassigned result, and the save ends here without a message.
    if (IsNullValue(result) || !result.isArray() || result.count() < 3)
        return;
    const QString code = field(result, 0);
    const QString name = field(result, 1);
    const QString shared = field(result, 2);

    QList<ListItem*> own;
    ListItems* items = d->USERLV01->items();
    // A set counts as the same if both code and owner match. If another user owns "A01", saving
    // "A01" asks nothing and later adds a row of its own; "A01 " and "A01" are treated as equal.
    for (int i = 0; i < items->count(); ++i)
        if (items->at(i)->caption().trimmed() == code.trimmed() && items->at(i)->subItem(2) == d->UserID)
            own << items->at(i);
    if (!own.isEmpty()) {
        const QString question =
            display(QStringLiteral("此條件代號:[")) + code + display(QStringLiteral("]已存在，是否覆蓋? "));
        // Any answer but yes, such as closing the question, gives up the save.
        if (MessageDialog(question, mtConfirmation, mbYes | mbNo) != mrYes)
            return;
    }

    ensureCounter();
    const conditions::UserDefDates dates = userDefDates();
    Variant data = Variant::array(0, int(d->UserDefFields.size()) - 1);
    // One row per collected field, in the order of collection. A field whose control no longer
    // exists still gets a row, with an empty value.
    for (int i = 0; i < d->UserDefFields.size(); ++i)
        data[i] = conditions::EncodeUserDefRow(this, dates, d->UserDefFields[i]);

    // A set the server did not store must not appear in the list as if it had been saved, and the
    // user is told.
    Variant stored;
    try {
        CallServerFunction(
            QStringLiteral("InsertUserDEFOption"),
            Variant(QList<Variant>{d->CompanyID, d->UserID, KtConverter->ToDatabase(Variant(code)),
                                   KtConverter->ToDatabase(Variant(name)), d->ProgramID,
                                   KtConverter->ToDatabase(data), shared}),
            stored);
    } catch (const AutomationError& e) {
        tellSetFailure(code, QStringLiteral("] 未能儲存:"), e.text());
        return;
    }
    // An explicit false is a refusal too.
    const Variant& reply = stored.deref();
    // No value at all is treated as not stored. A reply of another type than Boolean counts as
    // success, whatever it holds.
    if (IsNullValue(reply) || (reply.type() == Variant::Type::Boolean && !reply.toBool())) {
        tellSetFailure(code, QStringLiteral("] 未能儲存:"),
                       display(QStringLiteral("伺服器沒有儲存這組條件")));
        return;
    }

    // The list is brought up to date in place, without asking the server again. An overwritten set
    // keeps its caption and position; just the name, shared flag and owner are replaced.
    if (own.isEmpty()) {
        addListRow(d->USERLV01, code, name, shared, d->UserID);
    } else {
        for (ListItem* item : own)
            item->setSubItems({name, shared, d->UserID});
    }
}

// Loads the focused set from the server into the controls. Fields the set does not mention keep
// their present values, as nothing is cleared beforehand.
void TfrmBaseGene::USERLV01DblClick(Component*) {
    if (d->USERLV01->items()->count() == 0)
        return;
    ListItem* item = d->USERLV01->itemFocused();
    if (!item)
        return;
    ensureCounter();
    Variant answer;
    try {
        CallServerFunction(
            QStringLiteral("GetUserDEFOption"),
            Variant(QList<Variant>{"2", d->CompanyID, KtConverter->ToDatabase(Variant(item->subItem(2))),
                                   d->ProgramID, KtConverter->ToDatabase(Variant(item->caption()))}),
            answer);
    } catch (const AutomationError& e) {
        tellSetFailure(item->caption(), QStringLiteral("] 無法讀取:"), e.text());
        return;
    }
    const QList<Variant> rows = answerRows(answer);
    // A set without readable rows leaves the controls and the active page as they are.
    if (rows.isEmpty())
        return;
    d->pgOption->setActivePage(d->pgOption->pageForTab(0));
    // What can be read is loaded; the user hears of the rest, row by row.
    const conditions::UserDefDates dates = userDefDates();
    QStringList problems;
    for (int i = 0; i < rows.size(); ++i) {
        QString problem;
        // The return value is not needed: a row for a control this form lacks gives false with an
        // empty problem and is passed over, while a malformed one brings a text.
        conditions::ApplyUserDefRow(this, dates, rows[i], &problem);
        if (!problem.isEmpty())
            problems << display(QStringLiteral("第%1筆 ").arg(i + 1)) + display(problem);
    }
    if (!problems.isEmpty())
        tellSetFailure(item->caption(), QStringLiteral("] 有部分條件無法載入，其餘已載入:"),
                       problems.join(QLatin1Char('\r')), mtWarning);
}

void TfrmBaseGene::USERF202Click(Component*) {
    if (d->USERLV01->items()->count() == 0)
        return;
    ListItem* item = d->USERLV01->itemFocused();
    if (!item)
        return;
    const QString owner = item->subItem(2);
    // Deleting is open to the set's owner and to the super user role. The owner shown in the list
    // is converted to its database form before it is compared with the user's ID.
    if (platform::ScalarText(KtConverter->ToDatabase(Variant(owner))) != d->UserID &&
        d->UserRole != TfrmUserDefOpt::SuperUserRole()) {
        MessageDialog(display(QStringLiteral("非此自定條件擁有者OR超級使用者，\r無法刪除此筆自訂資料!")),
                      mtError, mbOK);
        return;
    }
    if (MessageDialog(display(QStringLiteral("確定要刪除此筆條件設定？")), mtConfirmation, mbYes | mbNo) !=
        mrYes)
        return;
    ensureCounter();
    Variant answer;
    try {
        CallServerFunction(
            QStringLiteral("DelUserDEFOption"),
            Variant(QList<Variant>{d->CompanyID, KtConverter->ToDatabase(Variant(owner)),
                                   KtConverter->ToDatabase(Variant(item->caption())), d->ProgramID}),
            answer);
    } catch (const AutomationError& e) {
        tellSetFailure(item->caption(), QStringLiteral("] 未能刪除:"), e.text());
        return;
    }
    // No answer at all means the server did not run the deletion; the row stays. A false answer
    // means there was no such set any more, so the row goes either way.
    if (answer.deref().isEmpty()) {
        tellSetFailure(item->caption(), QStringLiteral("] 未能刪除:"),
                       display(QStringLiteral("伺服器沒有回應")));
        return;
    }
    // The row is removed after the server has answered, so a failed call leaves it in the list for
    // another try.
    d->USERLV01->items()->remove(item->index());
}

void TfrmBaseGene::USERF2004Click(Component*) {
    // Works from the collected names, so the period page stays untouched. A name whose control is
    // gone is skipped.
    for (const QString& name : d->UserDefFields)
        if (Component* c = findComponent(name.trimmed()))
            conditions::ClearUserDefControl(c);
}
