/*
 * Builds a form whose captions, hints, list items, columns, rows, panels and menu entries hold
 * Traditional Chinese, next to a table giving the Simplified form of those texts. The constructor
 * does all the work and keeps a pointer to each component, so a test can convert the form and
 * compare every control with the table. The converter is created there too and reads its code
 * pages at that moment, so a CodePageInstallation has to exist before the SampleForm does.
 */
#pragma once

#include "controls/SelectPnl.h"
#include "conversion/CodeConverter.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/Label.h"
#include "platform/components/ListBox.h"
#include "platform/components/ListView.h"
#include "platform/components/Memo.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/StatusBar.h"

#include <QHash>

// The Simplified form of every authored text of the sample form, as the host's service gives it.
inline const QHash<QString, QString>& simplifiedTexts() {
    // Built on the first call and shared afterwards. Texts that are the same in both scripts, such
    // as 全部 or A001, map to themselves, so a lookup needs no special case. A new text on the form
    // needs an entry here.
    static const QHash<QString, QString> t{
        {"模具訂單列印", "模具订单列印"},
        {"列印模具訂單", "列印模具订单"},
        {"訂單日期", "订单日期"},
        {"請選擇單據類別", "请选择单据类别"},
        {"全部", "全部"},
        {"已確認", "已确认"},
        {"未確認", "未确认"},
        {"客戶", "客户"},
        {"廠商", "厂商"},
        {"類別", "类别"},
        {"種類", "种类"},
        {"單號", "单号"},
        {"狀態", "状态"},
        {"金額", "金额"},
        {"數量", "数量"},
        {"單號區間", "单号区间"},
        {"訂單", "订单"},
        {"資料", "资料"},
        {"說明", "说明"},
        {"開啟", "开启"},
        {"關閉", "关闭"},
        {"預覽", "预览"},
        {"傳真", "传真"},
        {"區間選擇", "区间选择"},
        {"使用者自定輸入方式", "使用者自定输入方式"},
        {"A001", "A001"},
        {"A002", "A002"},
    };
    return t;
}

// A form with one of each kind of control the conversion treats, all texts authored in Big5.
// Components are owned by the form in the order they are declared here.
struct SampleForm {
    // Owns the components below; the raw pointers only refer to them, must not be deleted, and are
    // invalid once the form is gone.
    platform::Form form;
    conversion::TCodeConverter* converter;
    platform::Label* lblTitle;
    platform::ComboBox* cboDropDown;
    platform::ComboBox* cboList;
    platform::ComboBox* cboSimple;
    platform::ListBox* lstKinds;
    platform::ListView* lvOrders;
    platform::ListView* lvEmpty;
    controls::TSelectPanel* splOrder;
    platform::StatusBar* sbStatus;
    platform::PopupMenu* pmMain;
    platform::MenuItem* miOpen;
    platform::MenuItem* miClose;
    platform::Memo* moNotes;
    platform::Edit* edtCode;
    // Copied from the form during construction, so it keeps the font in force before any
    // conversion.
    platform::Font authoredFont;

    SampleForm() {
        form.setCaption(QStringLiteral("模具訂單列印"));
        form.setHint(QStringLiteral("列印模具訂單"));
        form.setBounds(0, 0, 640, 420);
        converter = new conversion::TCodeConverter(&form);
        converter->setName(QStringLiteral("KtConverter"));
        authoredFont = form.font();

        lblTitle = place(new platform::Label(&form), "lblTitle", 8, 8, 120, 20);
        lblTitle->setCaption(QStringLiteral("訂單日期"));
        lblTitle->setHint(QStringLiteral("請選擇單據類別"));

        // These narrow literals become QString by way of UTF-8, so the source has to stay saved in
        // that encoding.
        const QStringList states{"全部", "已確認", "未確認"};
        // Keeps the style a new combo box starts with; the next two set theirs explicitly.
        cboDropDown = place(new platform::ComboBox(&form), "cboDropDown", 8, 32, 120, 24);
        cboDropDown->setItems(states);
        cboList = place(new platform::ComboBox(&form), "cboList", 136, 32, 120, 24);
        cboList->setStyle(platform::csDropDownList);
        cboList->setItems(states);
        // Index 2 is 未確認, the last of the three states. It is set after the items because it
        // refers to them.
        cboList->setItemIndex(2);
        cboSimple = place(new platform::ComboBox(&form), "cboSimple", 264, 32, 120, 24);
        cboSimple->setStyle(platform::csSimple);
        cboSimple->setItems({"客戶", "廠商"});

        lstKinds = place(new platform::ListBox(&form), "lstKinds", 392, 8, 100, 60);
        lstKinds->setItems({"類別", "種類"});

        lvOrders = place(new platform::ListView(&form), "lvOrders", 8, 64, 300, 100);
        lvOrders->setViewStyle(platform::vsReport);
        for (const char* caption : {"單號", "客戶", "狀態"})
            lvOrders->columns()->add()->setCaption(QString::fromUtf8(caption));
        // The row caption fills the first column and the sub-items the other two.
        addRow(lvOrders, "A001", {"客戶", "已確認"});
        addRow(lvOrders, "A002", {"廠商", "未確認"});

        // Has headings but no rows.
        lvEmpty = place(new platform::ListView(&form), "lvEmpty", 316, 72, 180, 60);
        lvEmpty->setViewStyle(platform::vsReport);
        for (const char* caption : {"金額", "數量"})
            lvEmpty->columns()->add()->setCaption(QString::fromUtf8(caption));

        splOrder = place(new controls::TSelectPanel(&form), "splOrder", 8, 172, 480, 120);
        splOrder->setCaption(QStringLiteral("單號區間"));
        // Clearing first leaves the inner list with exactly the one column added next, whatever
        // the panel set up itself.
        splOrder->ListBox->columns()->clear();
        splOrder->ListBox->columns()->add()->setCaption(QStringLiteral("單號"));
        addRow(splOrder->ListBox, "訂單", {});

        // 396 plus 24 gives 420, the form's height, so the bar covers the bottom edge.
        sbStatus = place(new platform::StatusBar(&form), "sbStatus", 0, 396, 640, 24);
        for (const char* text : {"資料", "說明"})
            sbStatus->panels()->add()->setText(QString::fromUtf8(text));

        // Not a visual control, so it gets a name but no parent or bounds. It must exist before
        // menuItem is called, which adds to it.
        pmMain = new platform::PopupMenu(&form);
        pmMain->setName(QStringLiteral("pmMain"));
        miOpen = menuItem("miOpen", "開啟");
        miClose = menuItem("miClose", "關閉");

        moNotes = place(new platform::Memo(&form), "moNotes", 496, 172, 120, 60);
        moNotes->setLines({"預覽", "傳真"});
        edtCode = place(new platform::Edit(&form), "edtCode", 496, 240, 120, 24);
        edtCode->setText(QStringLiteral("訂單"));
    }

    // Ownership comes from the constructor call in the argument; this sets the visual parent.
    // Returning C* keeps the concrete type, so creation and assignment fit in one statement.
    template <class C> C* place(C* c, const char* name, int x, int y, int w, int h) {
        c->setName(QString::fromUtf8(name));
        c->setParentControl(&form);
        c->setBounds(x, y, w, h);
        return c;
    }

    static void addRow(platform::ListView* view, const char* caption, const QStringList& sub) {
        platform::ListItem* row = view->items()->add();
        row->setCaption(QString::fromUtf8(caption));
        row->setSubItems(sub);
    }

    // The form owns the item, while the popup menu lists it.
    platform::MenuItem* menuItem(const char* name, const char* caption) {
        auto* item = new platform::MenuItem(&form);
        item->setName(QString::fromUtf8(name));
        item->setCaption(QString::fromUtf8(caption));
        pmMain->items()->add(item);
        return item;
    }
};
