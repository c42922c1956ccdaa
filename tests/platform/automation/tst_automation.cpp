/*
 * Checks objects that are called by name with a list of Variant arguments, as an automation client
 * would. A small Counter registers methods and properties as lambdas over one running total, and
 * the tests reach it directly, through a registry that creates objects by text identifier, and
 * through a Variant holding the object. Names are matched without regard to case, results can also
 * come back through by-reference arguments, and failures arrive as AutomationError with a text.
 */
#include "platform/automation/AutomationObject.h"
#include "platform/automation/ProgIdRegistry.h"

#include <QTest>

using namespace platform;

namespace {

// A small server object: a method answering through a by-reference argument, and properties.
class Counter : public DispatchObject {
public:
    // The lambdas capture this, so they work on the total of the very object that registered them,
    // and the object must not be copied or moved away from them.
    Counter() : DispatchObject(QStringLiteral("Counter")) {
        addMethod(QStringLiteral("Add"), [this](VariantArgs& args) {
            // argAt gets the operation's name so that the error for a missing argument can mention
            // it.
            m_total += argAt(args, 0, QStringLiteral("Add")).toInteger();
            return Variant(m_total);
        });
        addMethod(QStringLiteral("Query"), [this](VariantArgs& args) {
            // (key, result by reference) -> found
            const QString key = argAt(args, 0, QStringLiteral("Query")).toText();
            if (key != QLatin1String("total"))
                return Variant(false);
            // assign() reaches the caller's variable when the argument is a reference and
            // otherwise changes the list element. An unknown key returns earlier and leaves the
            // argument as it was.
            args[1].assign(Variant(m_total));
            return Variant(true);
        });
        addMethod(QStringLiteral("Fail"),
                  [](VariantArgs&) -> Variant { throw AutomationError(QStringLiteral("server says no")); });
        addProperty(
            QStringLiteral("Total"), [this] { return Variant(m_total); },
            [this](const Variant& v) { m_total = v.toInteger(); });
        // Registered with a getter only, which makes a write to it an error.
        addProperty(QStringLiteral("Name"), [] { return Variant(QStringLiteral("counter")); });
    }

private:
    qint64 m_total = 0;
};

} // namespace

class tst_Automation : public QObject {
    Q_OBJECT
private slots:
    void callsByNameIgnoreCase();
    void byReferenceArguments();
    void errorsCarryText();
    void properties();
    void registryCreatesByProgId();
    void invokeThroughVariant();
};

void tst_Automation::callsByNameIgnoreCase() {
    Counter c;
    QCOMPARE(c.call(QStringLiteral("Add"), {5}).toInt(), 5);
    // Works on the same total as the line before, 5 + 2 = 7, so both spellings reach one method.
    QCOMPARE(c.call(QStringLiteral("ADD"), {2}).toInt(), 7);
    QVERIFY(c.hasMember(QStringLiteral("add")));
    QVERIFY(!c.hasMember(QStringLiteral("Subtract")));
    // Missing argument is an error with the operation's name, not a crash.
    try {
        c.call(QStringLiteral("Add"));
        QFAIL("no error");
    } catch (const AutomationError& e) {
        QVERIFY(e.text().contains(QStringLiteral("Add")));
    }
}

void tst_Automation::byReferenceArguments() {
    Counter c;
    c.call(QStringLiteral("Add"), {40});
    // Written back into the argument list ...
    VariantArgs args{QStringLiteral("total"), Variant()};
    QVERIFY(c.call(QStringLiteral("Query"), args).toBool());
    QCOMPARE(args[1].toInt(), 40);
    // ... or through a reference to the caller's own variable.
    Variant result;
    VariantArgs byRef{QStringLiteral("total"), Variant::reference(result)};
    QVERIFY(c.call(QStringLiteral("Query"), byRef).toBool());
    QCOMPARE(result.toInt(), 40);
    // A marker value: after a miss it has to be unchanged, not emptied.
    Variant untouched(QStringLiteral("as before"));
    VariantArgs miss{QStringLiteral("other"), Variant::reference(untouched)};
    QVERIFY(!c.call(QStringLiteral("Query"), miss).toBool());
    QCOMPARE(untouched.toText(), QStringLiteral("as before"));
}

void tst_Automation::errorsCarryText() {
    Counter c;
    QVERIFY_THROWS_EXCEPTION(AutomationError, c.call(QStringLiteral("Nope")));
    try {
        // The text thrown inside the method has to reach the caller unaltered.
        c.call(QStringLiteral("Fail"));
        QFAIL("no error");
    } catch (const AutomationError& e) {
        QCOMPARE(e.text(), QStringLiteral("server says no"));
    }
}

void tst_Automation::properties() {
    Counter c;
    c.setProperty(QStringLiteral("total"), 12);
    QCOMPARE(c.property(QStringLiteral("Total")).toInt(), 12);
    QCOMPARE(c.call(QStringLiteral("Total")).toInt(), 12); // a property read as a call
    QCOMPARE(c.property(QStringLiteral("Name")).toText(), QStringLiteral("counter"));
    // Writing a read-only property and reading an unknown one both raise instead of being ignored.
    QVERIFY_THROWS_EXCEPTION(AutomationError, c.setProperty(QStringLiteral("Name"), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(AutomationError, c.property(QStringLiteral("Missing")));
}

void tst_Automation::registryCreatesByProgId() {
    auto& registry = ProgIdRegistry::instance();
    registry.add(QStringLiteral("Test.Counter"), [] { return std::make_shared<Counter>(); });
    // The identifier differs in case from the registered one and still finds the factory.
    AutomationPtr a = CreateAutomationObject(QStringLiteral("test.counter"));
    AutomationPtr b = CreateAutomationObject(QStringLiteral("Test.Counter"));
    QVERIFY(a && b && a != b); // each creation is a new object
    a->call(QStringLiteral("Add"), {1});
    // The other object counted to 1, so a total of 0 here proves that no state is shared.
    QCOMPARE(b->property(QStringLiteral("Total")).toInt(), 0);

    try {
        CreateAutomationObject(QStringLiteral("Missing.Class1"));
        QFAIL("no error");
    } catch (const AutomationError& e) {
        QCOMPARE(e.text(), QStringLiteral("Invalid class string"));
    }
    // A factory that gives nothing fails like a missing registration.
    registry.add(QStringLiteral("Broken.Class1"), [] { return AutomationPtr(); });
    QVERIFY_THROWS_EXCEPTION(AutomationError, CreateAutomationObject(QStringLiteral("Broken.Class1")));
    // Removed again because the registry outlives this test.
    registry.remove(QStringLiteral("Test.Counter"));
    QVERIFY(!registry.contains(QStringLiteral("Test.Counter")));
}

void tst_Automation::invokeThroughVariant() {
    const Variant holder(AutomationPtr(std::make_shared<Counter>()));
    QCOMPARE(holder.type(), Variant::Type::Object);
    QCOMPARE(invoke(holder, QStringLiteral("Add"), {3}).toInt(), 3);
    // Copying the Variant copies the pointer to the counter, so the call through the copy
    // continues from 3 and gives 7.
    const Variant copy = holder; // copies share the object
    QCOMPARE(invoke(copy, QStringLiteral("Add"), {4}).toInt(), 7);
    // An empty Variant and a number hold no object, so a call through them raises.
    QVERIFY_THROWS_EXCEPTION(AutomationError, invoke(Variant(), QStringLiteral("Add"), {1}));
    QVERIFY_THROWS_EXCEPTION(AutomationError, invoke(Variant(5), QStringLiteral("Add"), {1}));
}

// No windows are needed, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(tst_Automation)
#include "tst_automation.moc"
