/*
 * Keeps the list of nested event loops now running and decides which forms they hold back from
 * being freed. A NestedLoopScope adds its entry when made and removes it when destroyed, then lets
 * waiting forms be freed. Forms and loops are compared by owner, or by creation serial when a loop
 * has no owner.
 */
#include "platform/components/NestedLoop.h"

#include "platform/components/Form.h"

#include <QList>
#include <QWidget>

namespace platform {

// Frees the forms whose freeing waited for a loop (Form.cpp).
void freeFormsNoLongerHeld();

namespace {

struct RunningLoop {
    quint64 id;
    bool hasOwner;
    QPointer<QObject> owner;
    std::function<void()> end;
};

QList<RunningLoop>& runningLoops() {
    static QList<RunningLoop> loops;
    return loops;
}

// A widget is first traded for the form it sits in, then the owner chain is climbed; a widget
// without a form is tested by widget ancestry instead.
bool reaches(const Form* form, QObject* object) {
    if (auto* w = qobject_cast<QWidget*>(object)) {
        if (Form* f = Form::ofWidget(w))
            object = f;
        else
            return form->widget() && (form->widget() == w || form->widget()->isAncestorOf(w));
    }
    for (auto* c = qobject_cast<Component*>(object); c; c = c->owner())
        if (c == form)
            return true;
    return false;
}

// hasOwner tells a loop made without an owner from one whose owner has died, which holds nothing.
// Without an owner, loop 8 holds form 5 but not form 9, made while it ran.
bool holds(const RunningLoop& loop, const Form* form, quint64 formSerial) {
    if (!loop.hasOwner)
        return loop.id > formSerial;
    return loop.owner && reaches(form, loop.owner);
}

} // namespace

quint64 nextCreationSerial() {
    static quint64 serial = 0;
    return ++serial;
}

NestedLoopScope::NestedLoopScope(QObject* owner, std::function<void()> end) : m_id(nextCreationSerial()) {
    runningLoops().append(RunningLoop{m_id, owner != nullptr, owner, std::move(end)});
}

NestedLoopScope::~NestedLoopScope() {
    QList<RunningLoop>& loops = runningLoops();
    for (qsizetype i = 0; i < loops.size(); ++i)
        if (loops[i].id == m_id) {
            loops.removeAt(i);
            break;
        }
    // Must follow the removal, or this loop would still count as holding its forms.
    freeFormsNoLongerHeld();
}

bool nestedLoopHolds(const Form* form, quint64 formSerial) {
    for (const RunningLoop& loop : runningLoops())
        if (holds(loop, form, formSerial))
            return true;
    return false;
}

void endNestedLoopsHolding(const Form* form, quint64 formSerial) {
    // Ending one loop may start or end others: collect first.
    QList<std::function<void()>> ends;
    for (const RunningLoop& loop : runningLoops())
        if (holds(loop, form, formSerial) && loop.end)
            ends.append(loop.end);
    for (const auto& end : ends)
        end();
}

} // namespace platform
