#pragma once

#include "ConditionTestForm.h"
#include "controls/KTCheckBox.h"
#include "platform/components/GroupBox.h"
#include "platform/components/ListView.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/StringGrid.h"

// The test option form with one condition control of each kind a saved set covers: the date
// range, order number and order kind of the base test form, plus a plain range, a list, an
// editable combo box, a check box and a grid.
class TfrmZezSets : public TfrmZezTest {
public:
    controls::TSelectPanel* splTA002;
    controls::TSelectPanel* splTA003;
    platform::ComboBox* cboKind;
    controls::TKTCheckBox* chkPrinted;
    platform::StringGrid* grdMolds;
    int kindChanges = 0;

    TfrmZezSets() : TfrmZezTest(QStringLiteral("frmZezSets")) {
        splTA002 = new controls::TSelectPanel(this);
        splTA002->setName(QStringLiteral("splTA002"));
        splTA002->setParentControl(tsOption1());
        splTA002->setBounds(8, 116, 353, 45);
        splTA002->setCaption(QStringLiteral("客戶代號"));
        splTA002->setCanOpenWin(false);

        splTA003 = new controls::TSelectPanel(this);
        splTA003->setName(QStringLiteral("splTA003"));
        splTA003->setParentControl(tsOption1());
        splTA003->setBounds(8, 164, 353, 105);
        splTA003->setCaption(QStringLiteral("模具代號"));
        splTA003->setCanOpenWin(false);
        splTA003->setStyle(controls::sp_Discrete);

        cboKind = new platform::ComboBox(this);
        cboKind->setName(QStringLiteral("cboKind"));
        cboKind->setParentControl(tsOption1());
        cboKind->setStyle(platform::csDropDown);
        cboKind->setBounds(240, 58, 120, 22);
        cboKind->setItems({QStringLiteral("射出模"), QStringLiteral("沖壓模")});
        cboKind->OnChange =
            platform::NotifyEvent::bind(this, &TfrmZezSets::kindChanged, QStringLiteral("kindChanged"));

        chkPrinted = new controls::TKTCheckBox(this);
        chkPrinted->setName(QStringLiteral("chkPrinted"));
        chkPrinted->setParentControl(tsOption1());
        chkPrinted->setCaption(QStringLiteral("含已列印"));
        chkPrinted->setBounds(240, 88, 100, 20);

        // On the system page, inside a group box, to show the walk goes into containers.
        auto* box = new platform::GroupBox(this);
        box->setName(QStringLiteral("gbMolds"));
        box->setParentControl(tsOption2());
        box->setBounds(8, 40, 300, 140);
        grdMolds = new platform::StringGrid(this);
        grdMolds->setName(QStringLiteral("grdMolds"));
        grdMolds->setParentControl(box);
        grdMolds->setBounds(8, 20, 280, 110);
        grdMolds->setColCount(2);
        grdMolds->setRowCount(4);
    }

    void kindChanged(platform::Component*) { ++kindChanges; }

    // The saved-condition panel's controls, found by name as a user finds them on the window.
    template <class T = platform::Component> T* part(const QString& name) {
        return qobject_cast<T*>(findComponent(name));
    }
    platform::ListView* setList() { return part<platform::ListView>(QStringLiteral("USERLV01")); }
    platform::Control* setPanel() { return part<platform::Control>(QStringLiteral("USERPAN03")); }
    platform::Control* clearButton() { return part<platform::Control>(QStringLiteral("USERF2004")); }
    platform::Control* saveButton() { return part<platform::Control>(QStringLiteral("USERF201")); }
    platform::Control* deleteButton() { return part<platform::Control>(QStringLiteral("USERF202")); }
    platform::PopupMenu* setMenu() { return part<platform::PopupMenu>(QStringLiteral("PopupMenu1")); }
    platform::MenuItem* showItem() { return part<platform::MenuItem>(QStringLiteral("N1")); }
    platform::MenuItem* deleteItem() { return part<platform::MenuItem>(QStringLiteral("N2")); }

    // The rights of the signed-in user as the application server answers them, with this role.
    void setRole(const QString& role) {
        ParsePowerData(platform::Variant(QList<platform::Variant>{
            "", role + QStringLiteral(",KT,SDTest,YYYYYYYY,ZEZE02,MTMTA"), "KT", "G1"}));
    }
};
