#pragma once

#include <QMetaType>
#include <QString>

#include <functional>

namespace platform {

class Component;

// An event handler as a value: a callable plus an identity (the object that handles it and the
// handler's name), so a form can keep a control's own handler under a name, compare it and call
// it later. Two handlers are equal when their identities are.
template <class... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(Function fn, const void* object = nullptr, QString method = {})
        : m_fn(std::move(fn)), m_object(object), m_method(std::move(method)) {}

    // A handler bound to a member function of an object.
    template <class T> static Event bind(T* object, void (T::*member)(Args...), QString method = {}) {
        return Event([object, member](Args... a) { (object->*member)(a...); }, object, std::move(method));
    }

    explicit operator bool() const { return bool(m_fn); }
    void operator()(Args... args) const {
        if (m_fn)
            m_fn(args...);
    }
    const void* object() const { return m_object; }
    const QString& method() const { return m_method; }

    bool operator==(const Event& other) const {
        if (!m_fn || !other.m_fn)
            return !m_fn && !other.m_fn;
        return m_object == other.m_object && m_method == other.m_method;
    }

private:
    Function m_fn;
    const void* m_object = nullptr;
    QString m_method;
};

enum class ShiftFlag { Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32, Double = 64 };
using ShiftState = int; // ShiftFlag bits

enum class MouseButton { Left, Right, Middle };
enum class CloseAction { None, Hide, Free, Minimize };

using NotifyEvent = Event<Component*>;
using KeyEvent = Event<Component*, int& /*virtual key*/, ShiftState>;
using KeyPressEvent = Event<Component*, QChar& /*character*/>;
using MouseEvent = Event<Component*, MouseButton, ShiftState, int /*x*/, int /*y*/>;
using MouseMoveEvent = Event<Component*, ShiftState, int, int>;
using CloseEvent = Event<Component*, CloseAction&>;
using CloseQueryEvent = Event<Component*, bool& /*can close*/>;
using ColumnClickEvent = Event<Component*, int /*column index*/>;
using ChangingEvent = CloseQueryEvent; // (sender, allow)

} // namespace platform

Q_DECLARE_METATYPE(platform::NotifyEvent)
Q_DECLARE_METATYPE(platform::KeyEvent)
Q_DECLARE_METATYPE(platform::KeyPressEvent)
Q_DECLARE_METATYPE(platform::MouseEvent)
Q_DECLARE_METATYPE(platform::MouseMoveEvent)
Q_DECLARE_METATYPE(platform::CloseEvent)
Q_DECLARE_METATYPE(platform::CloseQueryEvent)
Q_DECLARE_METATYPE(platform::ColumnClickEvent)
