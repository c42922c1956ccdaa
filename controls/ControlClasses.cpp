/*
 * Enters control classes in the component factory, so that a component can be made from its class
 * name alone. Each entry pairs the name from the class's property table with a function that
 * creates the object for a given owner.
 */
#include "controls/ControlClasses.h"

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/KTCheckBox.h"
#include "controls/KtRadioGroup.h"
#include "controls/KtSpin.h"
#include "controls/SelectPnl.h"
#include "platform/components/ComponentFactory.h"

namespace controls {

namespace {
// T needs its own staticProperties, or it would be entered under its base's name, and a
// constructor taking a Component*; TKtGroupButton, which takes a TKtRadioGroup*, does not fit.
template <class T> void add(platform::ComponentFactory& f) {
    f.registerClass(T::staticProperties().className(),
                    [](platform::Component* owner) -> platform::Component* { return new T(owner); });
}
} // namespace

void registerControlClasses() {
    auto& f = platform::ComponentFactory::instance();
    add<TGSpeedButton>(f);
    add<TF2Button>(f);
    add<TSelectPanel>(f);
    add<TOrloCheckBox>(f);
    add<TOrloMaskEdit>(f);
    add<TOrloListView>(f);
    add<TExtPageControl>(f);
    add<TBitCheckBox>(f);
    add<TKtRadioButton>(f);
    add<TKtRadioGroup>(f);
    add<TKTCheckBox>(f);
    add<TKtSpinEdit>(f);
}

} // namespace controls
