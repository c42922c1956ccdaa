// The saved-condition panel of the condition form: named sets of condition values stored on the
// server, listed, loaded back into the controls, deleted, and the controls cleared.
#include "conditions/BaseGene.h"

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

constexpr int PanelWidth = 188;

// The rows of a server answer [n, row 1, ..., row n]; none for anything else. Rows beyond the
// array are not trusted to exist, whatever n says.
QList<Variant> answerRows(const Variant& answer) {
    const Variant& a = answer.deref();
    if (!a.isArray() || a.dimensions() != 1 || a.count() < 1)
        return {};
    qint64 n = 0;
    try {
        n = a.at(a.lowBound()).deref().toInteger();
    } catch (const VariantError&) {
        return {};
    }
    QList<Variant> rows;
    for (int i = 1; i <= n && a.lowBound() + i <= a.highBound(); ++i)
        rows << a.at(a.lowBound() + i).deref();
    return rows;
}

QString field(const Variant& row, int i) {
    return row.isArray() && row.dimensions() == 1 && row.lowBound() + i <= row.highBound()
               ? platform::ScalarText(row.at(row.lowBound() + i))
               : QString();
}

void addListRow(ListView* view, const QString& code, const QString& name, const QString& shared,
                const QString& owner) {
    ListItem* item = view->items()->add();
    item->setCaption(code);
    item->setSubItems({name, shared, owner});
}

} // namespace

void TfrmBaseGene::createUserDefPanel() {
    Font small = font();
    small.setHeight(-13);

    USERPAN01 = new Panel(this);
    USERPAN01->setName(QStringLiteral("USERPAN01"));
    USERPAN01->setParentControl(USERPAN03);
    USERPAN01->setAlign(Align::Top);
    USERPAN01->setHeight(32);
    USERPAN01->setBevelOuter(bvLowered);
    USERPAN01->setCaption(QStringLiteral("使用者自訂條件式"));
    USERPAN01->setFont(small);

    USERPAN02 = new Panel(this);
    USERPAN02->setName(QStringLiteral("USERPAN02"));
    USERPAN02->setParentControl(USERPAN03);
    USERPAN02->setAlign(Align::Top);
    USERPAN02->setTop(32);
    USERPAN02->setHeight(30);
    USERPAN02->setCaption(QString());

    auto tool = [this](const QString& name, int left, int glyph, const QString& hint) {
        auto* b = new controls::TF2Button(this);
        b->setName(name);
        b->setParentControl(USERPAN02);
        b->setBounds(left, 4, 23, 22);
        b->setGlyphIndex(glyph);
        b->setHint(hint);
        b->setShowHint(true);
        b->setGap(2);
        return b;
    };
    USERF2004 = tool(QStringLiteral("USERF2004"), 2, 47, QStringLiteral("清除畫面選項內容"));
    USERF2004->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERF2004Click, QStringLiteral("USERF2004Click"));
    USERF201 = tool(QStringLiteral("USERF201"), 26, 85, QStringLiteral("儲存"));
    USERF201->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERF201Click, QStringLiteral("USERF201Click"));
    USERF202 = tool(QStringLiteral("USERF202"), 50, 4, QStringLiteral("刪除自訂"));
    USERF202->setNumGlyphs(2);
    USERF202->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERF202Click, QStringLiteral("USERF202Click"));

    N1 = new MenuItem(this);
    N1->setName(QStringLiteral("N1"));
    N1->setCaption(QStringLiteral("顯示條件內容"));
    N1->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERLV01DblClick, QStringLiteral("USERLV01DblClick"));
    PopupMenu1->items()->add(N1);
    N2 = new MenuItem(this);
    N2->setName(QStringLiteral("N2"));
    N2->setCaption(QStringLiteral("刪 除"));
    N2->setShortCut(scCtrl | VK_DELETE);
    N2->OnClick = NotifyEvent::bind(this, &TfrmBaseGene::USERF202Click, QStringLiteral("USERF202Click"));
    PopupMenu1->items()->add(N2);

    USERLV01 = new ListView(this);
    USERLV01->setName(QStringLiteral("USERLV01"));
    USERLV01->setParentControl(USERPAN03);
    USERLV01->setAlign(Align::Client);
    USERLV01->setViewStyle(vsReport);
    USERLV01->setReadOnly(true);
    USERLV01->setRowSelect(true);
    USERLV01->setFont(small);
    const QList<std::pair<QString, int>> columns{{QStringLiteral("代號"), 45},
                                                 {QStringLiteral("名稱"), 55},
                                                 {QStringLiteral("共用"), 38},
                                                 {QStringLiteral("擁有者"), 60}};
    for (const auto& [caption, width] : columns) {
        ListColumn* c = USERLV01->columns()->add();
        c->setCaption(caption);
        c->setWidth(width);
    }
    USERLV01->setPopupMenu(PopupMenu1);
    USERLV01->setHint(QStringLiteral("查看此自訂條件選項值\n1.請用滑鼠點擊二下\n2.或按右鍵選擇\"") +
                      N1->caption() + QStringLiteral("\""));
    USERLV01->setShowHint(true);
    USERLV01->OnDblClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERLV01DblClick, QStringLiteral("USERLV01DblClick"));
}

QString TfrmBaseGene::display(const QString& text) {
    return KtConverter->ToDisplay(Variant(text)).toText();
}

bool TfrmBaseGene::ensureCounter() {
    if (IsNullValue(Counter)) {
        try {
            Counter = invoke(HostServices, QStringLiteral("Com_Counter"));
        } catch (...) {
            Counter = Variant();
        }
    }
    return !IsNullValue(Counter);
}

void TfrmBaseGene::USERBTN01Click(Component*) {
    Panel1->setFocus();
    pgOption->setActivePage(pgOption->pageForTab(0));
    USERBTN01->setVisible(false);
    USERBTN02->setVisible(true);
    setWidth(width() + PanelWidth);
    USERPAN03->setWidth(PanelWidth);
    USERPAN03->setVisible(true);
    if (CollectUserDefFields())
        LoadUserDefList();
}

void TfrmBaseGene::USERBTN02Click(Component*) {
    pgOption->setFocus();
    pgOption->setActivePage(pgOption->pageForTab(0));
    USERBTN01->setVisible(true);
    USERBTN02->setVisible(false);
    setWidth(width() - PanelWidth);
    USERPAN03->setWidth(0);
    USERPAN03->setVisible(false);
}

void TfrmBaseGene::collectUserDefFieldsOf(Control* container) {
    for (Control* c : container->controls()) {
        if (qobject_cast<controls::TSelectPanel*>(c)) {
            UserDefFields << c->name();
        } else if (qobject_cast<controls::TKtRadioGroup*>(c)) {
            // A radio group is a value of its own, though drawn as a group box.
            UserDefFields << c->name();
        } else if (qobject_cast<GroupBox*>(c) || qobject_cast<Panel*>(c)) {
            collectUserDefFieldsOf(c);
        } else if (qobject_cast<Label*>(c) || qobject_cast<controls::TF2Button*>(c) ||
                   qobject_cast<Button*>(c)) {
            continue;
        } else {
            UserDefFields << c->name();
        }
    }
}

bool TfrmBaseGene::CollectUserDefFields() {
    if (!UserDefFields.isEmpty())
        return true;
    try {
        for (Component* c : components()) {
            auto* page = qobject_cast<TabSheet*>(c);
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
                           Variant(QList<Variant>{"1", CompanyID, UserID, ProgramID}), answer);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        answer = Variant();
    }
    USERLV01->items()->clear();
    for (const Variant& row : answerRows(answer))
        addListRow(USERLV01, field(row, 0), field(row, 1), field(row, 2), field(row, 3));
}

void TfrmBaseGene::USERF201Click(Component*) {
    Variant chosen;
    {
        auto* dialog = new TfrmUserDefOpt(this);
        dialog->SetConverterService(GetConverterService());
        dialog->SuperUserMark = UserRole;
        ListItems* items = USERLV01->items();
        if (items->count() > 0) {
            Variant sets = Variant::array(0, items->count() - 1);
            for (int i = 0; i < items->count(); ++i)
                sets[i] = Variant(QList<Variant>{items->at(i)->caption(), items->at(i)->subItem(0)});
            dialog->ExistingSets = sets;
        }
        dialog->showModal();
        chosen = dialog->UserDefResult;
        dialog->free();
    }
    QApplication::setActiveWindow(widget());
    bringToFront();

    const Variant& result = chosen.deref();
    if (IsNullValue(result) || !result.isArray() || result.count() < 3)
        return;
    const QString code = field(result, 0);
    const QString name = field(result, 1);
    const QString shared = field(result, 2);

    QList<ListItem*> own;
    ListItems* items = USERLV01->items();
    for (int i = 0; i < items->count(); ++i)
        if (items->at(i)->caption().trimmed() == code.trimmed() && items->at(i)->subItem(2) == UserID)
            own << items->at(i);
    if (!own.isEmpty()) {
        const QString question =
            display(QStringLiteral("此條件代號:[")) + code + display(QStringLiteral("]已存在，是否覆蓋? "));
        if (MessageDialog(question, mtConfirmation, mbYes | mbNo) != mrYes)
            return;
    }

    ensureCounter();
    Variant data = Variant::array(0, int(UserDefFields.size()) - 1);
    for (int i = 0; i < UserDefFields.size(); ++i)
        data[i] = conditions::EncodeUserDefRow(*this, UserDefFields[i]);

    // A set the server did not store must not appear in the list as if it had been saved.
    Variant stored;
    try {
        CallServerFunction(QStringLiteral("InsertUserDEFOption"),
                           Variant(QList<Variant>{CompanyID, UserID, KtConverter->ToDatabase(Variant(code)),
                                                  KtConverter->ToDatabase(Variant(name)), ProgramID,
                                                  KtConverter->ToDatabase(data), shared}),
                           stored);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return;
    }
    // An explicit false is a refusal too; the list must not show a set that was not stored.
    const Variant& reply = stored.deref();
    if (IsNullValue(reply) || (reply.type() == Variant::Type::Boolean && !reply.toBool())) {
        ReportError(QStringLiteral("InsertUserDEFOption: the set [%1] was not stored").arg(code));
        return;
    }

    if (own.isEmpty()) {
        addListRow(USERLV01, code, name, shared, UserID);
    } else {
        for (ListItem* item : own)
            item->setSubItems({name, shared, UserID});
    }
}

void TfrmBaseGene::USERLV01DblClick(Component*) {
    if (USERLV01->items()->count() == 0)
        return;
    ListItem* item = USERLV01->itemFocused();
    if (!item)
        return;
    ensureCounter();
    Variant answer;
    try {
        CallServerFunction(
            QStringLiteral("GetUserDEFOption"),
            Variant(QList<Variant>{"2", CompanyID, KtConverter->ToDatabase(Variant(item->subItem(2))),
                                   ProgramID, KtConverter->ToDatabase(Variant(item->caption()))}),
            answer);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return;
    }
    const QList<Variant> rows = answerRows(answer);
    if (rows.isEmpty())
        return;
    pgOption->setActivePage(pgOption->pageForTab(0));
    for (const Variant& row : rows)
        conditions::ApplyUserDefRow(*this, row);
}

void TfrmBaseGene::USERF202Click(Component*) {
    if (USERLV01->items()->count() == 0)
        return;
    ListItem* item = USERLV01->itemFocused();
    if (!item)
        return;
    const QString owner = item->subItem(2);
    if (platform::ScalarText(KtConverter->ToDatabase(Variant(owner))) != UserID &&
        UserRole != TfrmUserDefOpt::SuperUserRole()) {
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
            Variant(QList<Variant>{CompanyID, KtConverter->ToDatabase(Variant(owner)),
                                   KtConverter->ToDatabase(Variant(item->caption())), ProgramID}),
            answer);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return;
    }
    // No answer at all means the server did not run the deletion; the row stays. A false answer
    // means there was no such set any more, so the row goes either way.
    if (answer.deref().isEmpty()) {
        ReportError(QStringLiteral("DelUserDEFOption: the set [%1] was not deleted").arg(item->caption()));
        return;
    }
    USERLV01->items()->remove(item->index());
}

void TfrmBaseGene::USERF2004Click(Component*) {
    for (const QString& name : UserDefFields)
        if (Component* c = findComponent(name.trimmed()))
            conditions::ClearUserDefControl(*this, c);
}
