#pragma once

#include <QString>

namespace platform {
class Component;
}
class TfrmVRBaseFmt;

// A layout-form class as an option form names it: the class name, which its style files carry,
// and how to make one owned by the option form.
struct TVRLayoutClass {
    QString name;
    TfrmVRBaseFmt* (*create)(platform::Component* owner) = nullptr;

    bool isSet() const { return create != nullptr; }

    template <class T> static TVRLayoutClass of() {
        return {T::staticProperties().className(),
                [](platform::Component* owner) -> TfrmVRBaseFmt* { return new T(owner); }};
    }
};
