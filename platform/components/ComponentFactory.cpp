/*
 * Creates components from their class names, as when a form is built from stored text. The
 * constructor registers the built-in classes, and registerClass can add more to the shared
 * instance. Names are matched in upper case, while the spelling given at registration is kept
 * beside each creator for listing. createControl builds on create and adds the check that the
 * result is a control, and its placement on a parent.
 */
#include "platform/components/ComponentFactory.h"

#include "platform/components/Button.h"
#include "platform/components/CheckBox.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/GroupBox.h"
#include "platform/components/Label.h"
#include "platform/components/ListBox.h"
#include "platform/components/ListView.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/Memo.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PageControl.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/RadioButton.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/SpinEdit.h"
#include "platform/components/StatusBar.h"
#include "platform/components/TabSheet.h"

namespace platform {

namespace {
// T needs a constructor taking the owner, and a staticProperties of its own. If it only inherited
// one, it would register under its base class's name and take that entry over.
template <class T> void add(ComponentFactory& f) {
    f.registerClass(T::staticProperties().className(),
                    [](Component* owner) -> Component* { return new T(owner); });
}
} // namespace

// A component class missing from this list cannot be created by name until registerClass is called
// for it.
ComponentFactory::ComponentFactory() {
    add<Label>(*this);
    add<Edit>(*this);
    add<MaskEdit>(*this);
    add<Memo>(*this);
    add<Button>(*this);
    add<SpeedButton>(*this);
    add<CheckBox>(*this);
    add<RadioButton>(*this);
    add<ComboBox>(*this);
    add<ListBox>(*this);
    add<GroupBox>(*this);
    add<Panel>(*this);
    add<PageControl>(*this);
    add<TabSheet>(*this);
    add<ListView>(*this);
    add<SpinEdit>(*this);
    add<StatusBar>(*this);
    add<ProgressBar>(*this);
    add<PopupMenu>(*this);
    add<MenuItem>(*this);
    add<Form>(*this);
}

// Built on the first call, so the built-in classes are registered before a caller can look one up.
ComponentFactory& ComponentFactory::instance() {
    static ComponentFactory factory;
    return factory;
}

void ComponentFactory::registerClass(const QString& className, Creator creator) {
    if (className.isEmpty() || !creator)
        throw std::invalid_argument("A class needs a name and a creator");
    // A second registration under the same name, in whatever case, replaces the first.
    m_creators.insert(className.toUpper(), {className, std::move(creator)});
}

bool ComponentFactory::isRegistered(const QString& className) const {
    return m_creators.contains(className.toUpper());
}

QStringList ComponentFactory::classNames() const {
    QStringList out;
    for (const auto& entry : m_creators)
        out.append(entry.first);
    out.sort(Qt::CaseInsensitive);
    return out;
}

// The owner goes straight to the constructor. Unknown names throw, so a caller need not test for
// null.
Component* ComponentFactory::create(const QString& className, Component* owner) const {
    auto it = m_creators.constFind(className.toUpper());
    if (it == m_creators.constEnd())
        throw ClassNotFoundError(className);
    return it->second(owner);
}

Control* ComponentFactory::createControl(const QString& className, Component* owner, Control* parent) const {
    Component* c = create(className, owner);
    auto* control = qobject_cast<Control*>(c);
    if (!control) {
        // The object exists by now and may be on its owner's list. Deleting it takes it off that
        // list through Component's destructor, so a failed call leaves nothing behind.
        delete c;
        throw PropertyError(QStringLiteral("%1 is not a control").arg(className));
    }
    // Owner and parent are separate: the owner decides lifetime, and without a parent the control
    // is returned unplaced.
    if (parent)
        control->setParentControl(parent);
    return control;
}

} // namespace platform
