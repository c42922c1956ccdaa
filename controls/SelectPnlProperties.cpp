/*
 * Describes the properties and events of the select panel by name, so that code holding only a
 * Component can read and write them. staticProperties builds the table once, on top of the
 * GroupBox table; a property row usually pairs a name and a type name with a getter and a setter.
 * Enum rows also take one of the name lists, and Columns and Items reach through to ListBox.
 */
#include "controls/SelectPnl.h"

#include "platform/components/PropertyHelpers.h"

namespace controls {

using namespace platform;

namespace {
// The names carry no numbers, so position is what ties them to the enum: sp_Range is at index 0,
// sp_Discrete at 1, sp_UserChoice at 2. Keep the order in step with TSelectStyle; the same goes
// for the lists below.
const QStringList& styleNames() {
    static const QStringList n{"sp_Range", "sp_Discrete", "sp_UserChoice"};
    return n;
}
const QStringList& duplicateNames() {
    static const QStringList n{"cd_None", "cd_CheckCase", "cd_CaseInsensitive"};
    return n;
}
const QStringList& dateTypeNames() {
    // dt_YYMMDD and dt_YYYMMDD are two separate entries, at index 4 and 5.
    static const QStringList n{"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY",
                               "dt_DDMMYYYY", "dt_YYMMDD",   "dt_YYYMMDD"};
    return n;
}
const QStringList& valueTypeNames() {
    static const QStringList n{"vt_String", "vt_Number", "vt_Date", "vt_Time", "vt_Float", "vt_OtherMask"};
    return n;
}
} // namespace

const PropertyTable& TSelectPanel::staticProperties() {
    // The lambda runs on the first call only; later calls return the same table, which lives until
    // the program ends. References to it may therefore be kept.
    static const PropertyTable table = [] {
        using P = TSelectPanel;
        // Calling GroupBox::staticProperties() here makes sure that the parent table exists before
        // this one points to it.
        PropertyTable t(QStringLiteral("TSelectPanel"), &GroupBox::staticProperties());
        // The type names are plain text that the compiler does not compare with the accessors, so
        // a changed accessor type needs its text changed by hand.
        t.add(QStringLiteral("AutoChangeDateSite"), QStringLiteral("Boolean"), &P::autoChangeDateSite,
              &P::setAutoChangeDateSite);
        addStrings(t, QStringLiteral("BeginWords"), QStringLiteral("TStrings"), &P::beginWords,
                   &P::setBeginWords);
        addStrings(t, QStringLiteral("FinalWords"), QStringLiteral("TStrings"), &P::finalWords,
                   &P::setFinalWords);
        t.add(QStringLiteral("ColumnsAutoSize"), QStringLiteral("Boolean"), &P::columnsAutoSize,
              &P::setColumnsAutoSize);
        t.add(QStringLiteral("CanOpenWin"), QStringLiteral("Boolean"), &P::canOpenWin, &P::setCanOpenWin);
        addEnum(t, QStringLiteral("CheckDuplicate"), QStringLiteral("TCheckDuplicate"), &P::checkDuplicate,
                &P::setCheckDuplicate, duplicateNames());
        addStrings(t, QStringLiteral("ChildHints"), QStringLiteral("TStrings"), &P::childHints,
                   &P::setChildHints);
        addStrings(t, QStringLiteral("ColumnCaptions"), QStringLiteral("TStrings"), &P::columnCaptions,
                   &P::setColumnCaptions);
        // Two lambdas forward to ListBox, which holds the columns. The casts are unchecked: these
        // rows fit only a TSelectPanel or a class derived from it.
        t.addRaw(
            QStringLiteral("Columns"), QStringLiteral("TListColumns"),
            [](const Component& c) {
                return QVariant::fromValue(static_cast<const P&>(c).ListBox->columns());
            },
            [](Component& c, const QVariant& v) {
                // A variant that cannot give a ListColumns pointer yields nullptr here, and that
                // is what setColumns receives.
                static_cast<P&>(c).ListBox->setColumns(v.value<ListColumns*>());
            });
        addEnum(t, QStringLiteral("DateType"), QStringLiteral("TDateType"), &P::dateType, &P::setDateType,
                dateTypeNames());
        t.add(QStringLiteral("DateSign"), QStringLiteral("string"), &P::dateSign, &P::setDateSign);
        t.add(QStringLiteral("Discard"), QStringLiteral("string"), &P::discard, &P::setDiscard);
        t.add(QStringLiteral("EditMask"), QStringLiteral("string"), &P::editMask, &P::setEditMask);
        t.add(QStringLiteral("GlyphIndex"), QStringLiteral("Integer"), &P::glyphIndex, &P::setGlyphIndex);
        t.add(QStringLiteral("HintWord"), QStringLiteral("string"), &P::hintWord, &P::setHintWord);
        t.add(QStringLiteral("HideSelection"), QStringLiteral("Boolean"), &P::hideSelection,
              &P::setHideSelection);
        t.addRaw(
            QStringLiteral("Items"), QStringLiteral("TListItems"),
            [](const Component& c) { return QVariant::fromValue(static_cast<const P&>(c).ListBox->items()); },
            [](Component& c, const QVariant& v) {
                static_cast<P&>(c).ListBox->setItems(v.value<ListItems*>());
            });
        t.add(QStringLiteral("OtherWidth"), QStringLiteral("Integer"), &P::otherWidth, &P::setOtherWidth);
        t.add(QStringLiteral("OtherHeight"), QStringLiteral("Integer"), &P::otherHeight, &P::setOtherHeight);
        t.add(QStringLiteral("ShowColumnHeader"), QStringLiteral("Boolean"), &P::showColumnHeader,
              &P::setShowColumnHeader);
        t.add(QStringLiteral("SortListBox"), QStringLiteral("Boolean"), &P::sortListBox, &P::setSortListBox);
        // A write by name goes through the setter, so it has the same effects as a direct call to
        // setStyle.
        addEnum(t, QStringLiteral("Style"), QStringLiteral("TSelectStyle"), &P::style, &P::setStyle,
                styleNames());
        t.add(QStringLiteral("UseDiscard"), QStringLiteral("Boolean"), &P::useDiscard, &P::setUseDiscard);
        t.add(QStringLiteral("UserChoice"), QStringLiteral("Boolean"), &P::userChoice, &P::setUserChoice);
        t.add(QStringLiteral("UseVertical"), QStringLiteral("Boolean"), &P::useVertical, &P::setUseVertical);
        addEnum(t, QStringLiteral("ValueType"), QStringLiteral("TValueType"), &P::valueType, &P::setValueType,
                valueTypeNames());
        // Event rows name the handler member itself instead of a getter and setter pair. The type
        // text tells which signature the handler has.
        t.addEvent(QStringLiteral("OnOpenWinClick"), QStringLiteral("TOpenWinClickEvent"),
                   &P::OnOpenWinClick);
        t.addEvent(QStringLiteral("OnClearClick"), QStringLiteral("TNotifyEvent"), &P::OnClearClick);
        t.addEvent(QStringLiteral("OnDeleteClick"), QStringLiteral("TDeleteClickEvent"), &P::OnDeleteClick);
        t.addEvent(QStringLiteral("OnTypeClick"), QStringLiteral("TNotifyEvent"), &P::OnTypeClick);
        t.addEvent(QStringLiteral("OnStyleChanging"), QStringLiteral("TStyleChangingEvent"),
                   &P::OnStyleChanging);
        t.addEvent(QStringLiteral("OnStyleChange"), QStringLiteral("TStyleChangeEvent"), &P::OnStyleChange);
        t.addEvent(QStringLiteral("OnItemSelect"), QStringLiteral("TListViewSelectItemEvent"),
                   &P::OnItemSelect);
        t.addEvent(QStringLiteral("OnItemChange"), QStringLiteral("TLVChangeEvent"), &P::OnItemChange);
        t.addEvent(QStringLiteral("OnItemChanging"), QStringLiteral("TLVChangingEvent"), &P::OnItemChanging);
        return t;
    }();
    return table;
}

} // namespace controls
