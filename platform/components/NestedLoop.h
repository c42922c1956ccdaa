#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace platform {

class Form;

// Marks a nested event loop (a modal form, a message dialog) for as long as it runs. The owner
// is what the loop works for: a form that reaches it (the form itself, a component it owns, a
// widget inside it) is not freed while the loop runs, because the code that started the loop
// still uses the form when it returns. A loop without an owner holds back every form made before
// it. `end` makes the loop return as though cancelled.
class NestedLoopScope {
public:
    NestedLoopScope(QObject* owner, std::function<void()> end);
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;

private:
    quint64 m_id;
};

// A number that grows with every form and nested loop made, so their order can be told.
quint64 nextCreationSerial();

// Whether a running nested loop holds the form back; endNestedLoopsHolding makes them return.
bool nestedLoopHolds(const Form* form, quint64 formSerial);
void endNestedLoopsHolding(const Form* form, quint64 formSerial);

} // namespace platform
