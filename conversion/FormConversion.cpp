// ConvertForm and its steps: a whole form's texts, fonts, menus and combo boxes, once.
#include "conversion/CodeConverter.h"

#include "conversion/ScreenFonts.h"
#include "conversion/TextProperties.h"
#include "platform/components/ComboBox.h"
#include "platform/components/ControlTypes.h"
#include "platform/components/Form.h"
#include "platform/components/ListView.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/PropertyHelpers.h"
#include "platform/components/StatusBar.h"

namespace conversion {

namespace {

// Splits an exclusion entry: the component's name stands before it, the properties to leave alone
// after it. For "Edit1", this character and "Font", section 0 is "Edit1". An entry without it is a
// bare name.
const QChar kEntrySeparator(3);

QStringList stringsOf(const platform::Component* c, const QString& name) {
    return platform::stringsFromVariant(c->propertyValue(name), name);
}

int ordinalOf(const platform::Component* c, const QString& name) {
    return c->propertyValue(name).toInt();
}

} // namespace

// Runs the form's own caption and hint first, then the shared screen fonts, then two passes over
// the components the form owns. Nothing here remembers that a form was done, so a second call
// would convert converted texts again; TKTForm::ConvertOnce keeps that flag for its callers.
void TCodeConverter::ConvertForm(platform::Form* form, bool useExclusions) {
    if (!form || !hasService())
        return;
    ConvertFormCaption(form);
    ConvertHint(UIConversion, form);
    convertScreenFonts();
    // The caption step goes by the system code page, not by UIConversion, so it has to come before
    // this return. With ckNone the components keep their texts, fonts and styles.
    if (UIConversion == ckNone)
        return;

    // Answers cend() both when exclusions are switched off and when no entry names the component,
    // so callers need one comparison. Names match without regard to case, and the first of several
    // entries for a name wins.
    auto exclusionOf = [this, useExclusions](const platform::Component* c) {
        if (!useExclusions)
            return Exclusions.cend();
        const QString name = c->name();
        return std::find_if(Exclusions.cbegin(), Exclusions.cend(), [&name](const QString& entry) {
            return entry.section(kEntrySeparator, 0, 0).compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // An excluded control stops following its parent's font before anything is converted: a
    // parent owned before it would otherwise hand it the converted font on its way.
    const QList<platform::Component*> components = form->components();
    // The local list serves both passes. The first has to finish before the second starts, since a
    // font set on a parent can reach a child that comes later in the list.
    for (platform::Component* c : components) {
        if (c != this && exclusionOf(c) != Exclusions.cend() && c->hasProperty(QStringLiteral("ParentFont")))
            c->setPropertyValue(QStringLiteral("ParentFont"), false);
    }
    for (platform::Component* c : components) {
        if (c == this)
            continue;
        if (const auto found = exclusionOf(c); found != Exclusions.cend()) {
            // A bare name leaves the component wholly alone; an entry with a separator still
            // converts the properties it doesn't name. Both skip applyClassRules, so an excluded
            // combo box or menu gets no class treatment.
            if (found->contains(kEntrySeparator))
                convertExcluded(c, *found);
            continue;
        }
        // The general steps go first: the class rules work on the styles and item positions these
        // leave behind.
        convertAll(c);
        applyClassRules(c);
    }
}

// The system draws window captions in its own code page, so only a GB system gets a GB caption.
void TCodeConverter::ConvertFormCaption(platform::Form* form) {
    if (SystemCodePage == QStringLiteral("936"))
        convertTextProperty(ckBig5ToGB, form, QStringLiteral("Caption"));
}

// Each font is read as a copy, changed by ApplyFont and handed back through its setter, which is
// what passes hint and menu fonts on to Qt. Runs before the components because applyClassRules
// gives menus the font stored here. The hints restart last, once the new hint font is set.
void TCodeConverter::convertScreenFonts() {
    ScreenFonts& screen = ScreenFonts::instance();
    platform::Font f = screen.iconFont();
    ApplyFont(UIConversion, f);
    screen.setIconFont(f);
    f = screen.hintFont();
    ApplyFont(UIConversion, f);
    screen.setHintFont(f);
    f = screen.menuFont();
    ApplyFont(UIConversion, f);
    screen.setMenuFont(f);
    screen.restartHints();
}

// Takes any component: the steps look for their property by name and do nothing where it is
// missing or of another type. Items come before the style because ConvertStyle reads the item list
// and the selected position that ConvertItems leaves.
void TCodeConverter::convertAll(platform::Component* c) {
    const int kind = UIConversion;
    ConvertFont(kind, c);
    ConvertTitleFont(kind, c);
    ConvertCaption(kind, c);
    ConvertHint(kind, c);
    ConvertItems(kind, c);
    ConvertLines(kind, c);
    ConvertText(kind, c);
    ConvertStyle(kind, c);
    ConvertPanels(kind, c);
}

// An entry naming properties converts all the others. The names are looked for anywhere in the
// upper-cased entry, so "TitleFont" keeps the font as well.
void TCodeConverter::convertExcluded(platform::Component* c, const QString& entry) {
    const QString upper = entry.toUpper();
    const int kind = UIConversion;
    // True when the entry doesn't mention the property, which then gets converted. The search is
    // case-sensitive, so names are passed in upper case to match the upper-cased entry. "FONT"
    // doesn't contain "TITLEFONT", so an entry naming just Font still converts the title font.
    auto free = [&upper](const char* property) { return !upper.contains(QLatin1String(property)); };
    if (free("CAPTION"))
        ConvertCaption(kind, c);
    if (free("HINT"))
        ConvertHint(kind, c);
    if (free("FONT"))
        ConvertFont(kind, c);
    if (free("TITLEFONT"))
        ConvertTitleFont(kind, c);
    if (free("ITEMS"))
        ConvertItems(kind, c);
    if (free("LINES"))
        ConvertLines(kind, c);
    if (free("TEXT"))
        ConvertText(kind, c);
    if (free("STYLE"))
        ConvertStyle(kind, c);
    if (free("PANELS"))
        ConvertPanels(kind, c);
}

// Adds what the property steps can't reach, such as list rows and navigator hints. At most one
// branch runs for a component. The menu branch applies in every direction that gets this far; the
// others act only when converting Big5 to GB.
void TCodeConverter::applyClassRules(platform::Component* c) {
    const bool toGB = UIConversion == ckBig5ToGB;
    if (c->inheritsFrom(QStringLiteral("TListView"))) {
        if (toGB)
            if (auto* view = qobject_cast<platform::ListView*>(c))
                convertListView(view);
    } else if (c->inheritsFrom(QStringLiteral("TSelectPanel"))) {
        if (toGB)
            convertSelectPanel(c);
    } else if (c->inheritsFrom(QStringLiteral("TPopupMenu")) ||
               c->inheritsFrom(QStringLiteral("TMainMenu"))) {
        // Owner-drawn menus draw their items in the screen's menu font.
        if (auto* menu = qobject_cast<platform::PopupMenu*>(c))
            menu->setMenuFont(ScreenFonts::instance().menuFont());
        if (HasPropertyOfType(c, QStringLiteral("OwnerDraw"), QStringLiteral("Boolean")))
            c->setPropertyValue(QStringLiteral("OwnerDraw"), true);
    } else if (c->inheritsFrom(QStringLiteral("TComboBox"))) {
        if (auto* combo = qobject_cast<platform::ComboBox*>(c); combo && toGB) {
            // Overrides what ConvertStyle chose. A csDropDown box has become csOwnerDrawVariable
            // by now and ends as csOwnerDrawFixed here; when converting GB to Big5 it stays
            // csOwnerDrawVariable. A csSimple box keeps its style in both.
            if (combo->style() != platform::csSimple)
                combo->setStyle(platform::csOwnerDrawFixed);
            // A filled box without a selection gets its first item; an empty one is left at its
            // negative index.
            if (combo->itemIndex() < 0 && combo->count() > 0)
                combo->setItemIndex(0);
        }
    } else if (c->inheritsFrom(QStringLiteral("TDBNavigator"))) {
        // A navigator keeps a list of hints, which ConvertHint doesn't touch because it handles
        // the single Hint text.
        if (toGB && HasPropertyOfType(c, QStringLiteral("Hints"), QStringLiteral("TStrings"))) {
            QStringList hints = stringsOf(c, QStringLiteral("Hints"));
            for (QString& line : hints)
                line = Big5ToGB(line);
            c->setPropertyValue(QStringLiteral("Hints"), hints);
        }
    }
}

// Walks column by column. Column 0 stands for the row's own caption and column k for sub-item k -
// 1, so with three columns a row's sub-items 0 and 1 are converted at k = 1 and k = 2. Sub-items
// beyond the last column keep their text.
void TCodeConverter::convertListView(platform::ListView* view) {
    platform::ListColumns* columns = view->columns();
    platform::ListItems* rows = view->items();
    for (int k = 0; k < columns->count(); ++k) {
        platform::ListColumn* column = columns->at(k);
        // Without rows the inner loop, which otherwise converts the column's caption, would not
        // run at all.
        if (rows->count() == 0) {
            column->setCaption(Big5ToGB(column->caption()));
            continue;
        }
        for (int i = 0; i < rows->count(); ++i) {
            // Once per column: without this test a list of five rows would send the same caption
            // through the conversion five times.
            if (i == 0)
                column->setCaption(Big5ToGB(column->caption()));
            platform::ListItem* row = rows->at(i);
            if (k == 0) {
                row->setCaption(Big5ToGB(row->caption()));
            } else if (k - 1 < row->subItems().size()) {
                // Edited in a local copy, so the row changes only when the list is set back. The
                // size test above lets rows have fewer sub-items than there are columns.
                QStringList sub = row->subItems();
                sub[k - 1] = Big5ToGB(sub.at(k - 1));
                row->setSubItems(sub);
            }
        }
    }
}

// Converts the lists entry by entry instead of as one joined text, so the number of entries and
// their positions stay as they were. The inner list view is looked up by name and skipped when
// absent or of another class.
void TCodeConverter::convertSelectPanel(platform::Component* panel) {
    const int kind = UIConversion;
    auto convertList = [&](const QString& name) {
        if (!HasPropertyOfType(panel, name, QStringLiteral("TStrings")))
            return;
        QStringList converted;
        for (const QString& entry : stringsOf(panel, name))
            converted.append(ConvertValue(kind, entry).toText());
        panel->setPropertyValue(name, converted);
    };
    convertList(QStringLiteral("ChildHints"));
    convertList(QStringLiteral("BeginWords"));
    convertList(QStringLiteral("FinalWords"));
    convertTextProperty(kind, panel, QStringLiteral("HintWord"));
    if (auto* list = qobject_cast<platform::ListView*>(panel->findComponent(QStringLiteral("ListBox"))))
        convertListView(list);
}

// A missing property and one that isn't a text also read as empty, so this one test covers them
// along with a truly empty text, and the conversion isn't asked for nothing.
void TCodeConverter::convertTextProperty(int kind, platform::Component* c, const QString& name) {
    const QString text = GetTextProperty(c, name);
    if (!text.isEmpty())
        SetTextProperty(c, name, ConvertValue(kind, text).toText());
}

void TCodeConverter::ConvertCaption(int kind, platform::Component* c) {
    convertTextProperty(kind, c, QStringLiteral("Caption"));
}

void TCodeConverter::ConvertHint(int kind, platform::Component* c) {
    convertTextProperty(kind, c, QStringLiteral("Hint"));
}

// The font is a value, not a reference into the component: ApplyFont changes the local copy, and
// the component sees it when the property is set.
void TCodeConverter::convertFontProperty(int kind, platform::Component* c, const QString& name) {
    if (!HasPropertyOfType(c, name, QStringLiteral("TFont")))
        return;
    platform::Font font = c->propertyValue(name).value<platform::Font>();
    ApplyFont(kind, font);
    c->setPropertyValue(name, QVariant::fromValue(font));
}

void TCodeConverter::ConvertFont(int kind, platform::Component* c) {
    convertFontProperty(kind, c, QStringLiteral("Font"));
}

void TCodeConverter::ConvertTitleFont(int kind, platform::Component* c) {
    convertFontProperty(kind, c, QStringLiteral("TitleFont"));
}

// Converts the whole list in one request, joined by line breaks: "a" and "b" travel as "a\r\nb".
// The property is then set from that joined text. keepIndex matters for combo boxes alone; other
// lists don't get their selection put back.
void TCodeConverter::convertStringsProperty(int kind, platform::Component* c, const QString& name,
                                            bool keepIndex) {
    if (!HasPropertyOfType(c, name, QStringLiteral("TStrings")))
        return;
    const bool combo = keepIndex && c->inheritsFrom(QStringLiteral("TComboBox"));
    const QStringList lines = stringsOf(c, name);
    // Has to be read before the lines are replaced, as that can drop the selection. The old
    // position still fits afterwards because the lines keep their order.
    const int index = combo && !lines.isEmpty() ? ordinalOf(c, QStringLiteral("ItemIndex")) : 0;
    if (lines.isEmpty())
        return;
    const QString text = lines.join(QStringLiteral("\r\n"));
    const QString converted = ConvertValue(kind, text).toText();
    if (converted == text)
        return; // setting the same lines again would only drop a list's selection
    c->setPropertyValue(name, converted);
    if (combo)
        c->setPropertyValue(QStringLiteral("ItemIndex"), index);
}

void TCodeConverter::ConvertItems(int kind, platform::Component* c) {
    convertStringsProperty(kind, c, QStringLiteral("Items"), true);
}

void TCodeConverter::ConvertLines(int kind, platform::Component* c) {
    convertStringsProperty(kind, c, QStringLiteral("Lines"), false);
}

// Text holds what the user typed or the program set, never an authored text.
void TCodeConverter::ConvertText(int, platform::Component*) {}

// Turns standard drop-downs and list boxes into owner-drawn ones: csDropDown becomes
// csOwnerDrawVariable, csDropDownList becomes csOwnerDrawFixed and lbStandard becomes
// lbOwnerDrawFixed. Other styles stay, so a second run changes nothing more.
void TCodeConverter::ConvertStyle(int kind, platform::Component* c) {
    if (kind == ckNone)
        return;
    const QString style = QStringLiteral("Style");
    if (HasPropertyOfType(c, style, QStringLiteral("TComboBoxStyle"))) {
        const bool hasItems = HasPropertyOfType(c, QStringLiteral("Items"), QStringLiteral("TStrings")) &&
                              !stringsOf(c, QStringLiteral("Items")).isEmpty();
        const bool hasIndex = c->hasProperty(QStringLiteral("ItemIndex"));
        const int index = hasItems && hasIndex ? ordinalOf(c, QStringLiteral("ItemIndex")) : -1;
        const int current = ordinalOf(c, style);
        if (current == platform::csDropDown)
            c->setPropertyValue(style, int(platform::csOwnerDrawVariable));
        else if (current == platform::csDropDownList)
            c->setPropertyValue(style, int(platform::csOwnerDrawFixed));
        // Puts the selection back if the style change lost it: with index 2 before and -1 after, 2
        // is set again. A selection that survived is left alone.
        if (hasItems && hasIndex && ordinalOf(c, QStringLiteral("ItemIndex")) < 0)
            c->setPropertyValue(QStringLiteral("ItemIndex"), index);
    } else if (HasPropertyOfType(c, style, QStringLiteral("TListBoxStyle"))) {
        if (ordinalOf(c, style) == platform::lbStandard)
            c->setPropertyValue(style, int(platform::lbOwnerDrawFixed));
    }
}

// The property yields a pointer to the live panels, so texts are changed in place and nothing is
// set back on the component.
void TCodeConverter::ConvertPanels(int kind, platform::Component* c) {
    if (!HasPropertyOfType(c, QStringLiteral("Panels"), QStringLiteral("TStatusPanels")))
        return;
    auto* panels = c->propertyValue(QStringLiteral("Panels")).value<platform::StatusPanels*>();
    if (!panels)
        return;
    for (int i = 0; i < panels->count(); ++i) {
        platform::StatusPanel* panel = panels->at(i);
        if (!panel->text().isEmpty())
            panel->setText(ConvertValue(kind, panel->text()).toText());
    }
}

} // namespace conversion
