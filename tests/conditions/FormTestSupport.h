#pragma once

#include "platform/automation/AutomationObject.h"
#include "platform/components/Form.h"

#include <QApplication>
#include <QtTest>

namespace formtest {

// Shows the form as the active window, so focus changes really happen offscreen.
inline bool showActive(platform::Form* f) {
    f->show();
    QApplication::setActiveWindow(f->widget());
    return QTest::qWaitForWindowActive(f->widget());
}

// Lets the queued messages (posted closes, deferred frees, queued editor commits) run.
inline void drain() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Stands in front of a real automation object: keeps the name of every call, answers the calls it
// was given an answer for and passes the others on.
class RecordingObject : public platform::AutomationObject {
public:
    using Answer = std::function<platform::Variant(platform::VariantArgs&)>;

    explicit RecordingObject(platform::Variant real) : m_real(std::move(real)) {}

    static std::shared_ptr<RecordingObject> over(const platform::Variant& real) {
        return std::make_shared<RecordingObject>(real);
    }
    platform::Variant asVariant() { return platform::Variant(platform::AutomationPtr(shared_from_this())); }

    void answer(const QString& name, Answer a) { m_answers.insert(name.toUpper(), std::move(a)); }
    const QStringList& calls() const { return m_calls; }

    platform::Variant call(const QString& name, platform::VariantArgs& args) override {
        m_calls << name;
        const auto a = m_answers.constFind(name.toUpper());
        if (a != m_answers.constEnd())
            return (*a)(args);
        return platform::invoke(m_real, name, args);
    }
    platform::Variant property(const QString& name) override { return m_real.toObject()->property(name); }
    void setProperty(const QString& name, const platform::Variant& value) override {
        m_real.toObject()->setProperty(name, value);
    }
    bool hasMember(const QString& name) const override {
        return m_answers.contains(name.toUpper()) || m_real.toObject()->hasMember(name);
    }

private:
    platform::Variant m_real;
    QHash<QString, Answer> m_answers;
    QStringList m_calls;
};

// A service object whose one operation fails as a broken service does, with the given text.
class FailingObject : public platform::DispatchObject {
public:
    FailingObject(const QString& operation, const QString& text) : DispatchObject(operation) {
        addMethod(operation, [text](platform::VariantArgs&) -> platform::Variant {
            throw platform::AutomationError(text);
        });
    }
    static platform::Variant make(const QString& operation, const QString& text) {
        return platform::Variant(platform::AutomationPtr(std::make_shared<FailingObject>(operation, text)));
    }
};

} // namespace formtest
