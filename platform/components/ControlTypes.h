/*
 * Gives the standard controls their option types and, next to these, lists of the option names in
 * text form. A property table takes such a list beside a getter and a setter, as Edit does for
 * CharCase, so a value can be given by number or by name. Position in a list is the link between
 * the two: the name at index i belongs to the enumerator with value i, so enum and list have to
 * change together.
 */
#pragma once

#include <QStringList>

namespace platform {

// Ordinal types of the standard controls. Published as integers in property access; the setters
// also take the names below ("csDropDownList").
enum Alignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
// These enums are unscoped, so their enumerators share the platform namespace; the prefixes keep
// names such as cbChecked and bvNone from clashing.
enum CheckBoxState { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };
enum ComboBoxStyle {
    csDropDown = 0,
    csSimple = 1,
    csDropDownList = 2,
    csOwnerDrawFixed = 3,
    csOwnerDrawVariable = 4
};
enum ListBoxStyle { lbStandard = 0, lbOwnerDrawFixed = 1, lbOwnerDrawVariable = 2 };
enum EditCharCase { ecNormal = 0, ecUpperCase = 1, ecLowerCase = 2 };
enum ScrollStyle { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };
enum PanelBevel { bvNone = 0, bvLowered = 1, bvRaised = 2, bvSpace = 3 };
enum ViewStyle { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };
enum SortType { stNone = 0, stData = 1, stText = 2, stBoth = 3 };

inline const QStringList& alignmentNames() {
    static const QStringList n{"taLeftJustify", "taRightJustify", "taCenter"};
    return n;
}
inline const QStringList& checkBoxStateNames() {
    static const QStringList n{"cbUnchecked", "cbChecked", "cbGrayed"};
    return n;
}
// Index 2 holds "csDropDownList", matching csDropDownList = 2. Inserting a name in the middle
// would shift the ones after it.
inline const QStringList& comboBoxStyleNames() {
    static const QStringList n{"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                               "csOwnerDrawVariable"};
    return n;
}
inline const QStringList& listBoxStyleNames() {
    static const QStringList n{"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"};
    return n;
}
inline const QStringList& editCharCaseNames() {
    static const QStringList n{"ecNormal", "ecUpperCase", "ecLowerCase"};
    return n;
}
inline const QStringList& scrollStyleNames() {
    static const QStringList n{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
    return n;
}
inline const QStringList& panelBevelNames() {
    static const QStringList n{"bvNone", "bvLowered", "bvRaised", "bvSpace"};
    return n;
}
inline const QStringList& viewStyleNames() {
    static const QStringList n{"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
    return n;
}
inline const QStringList& sortTypeNames() {
    static const QStringList n{"stNone", "stData", "stText", "stBoth"};
    return n;
}

} // namespace platform
