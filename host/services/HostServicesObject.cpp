/*
 * Acts as the entry object through which callers reach the other services, message texts and help
 * pages. All the services it creates share one ServiceContext, and with it the database
 * connection, form style and help history. Most services are built on first request and then kept
 * in a slot, while the conversion service exists from the start because its calls are forwarded by
 * name. Message and help calls are handled here directly.
 */
#include "host/services/HostServicesObject.h"

#include "host/services/ConversionService.h"
#include "host/services/Counter.h"
#include "host/services/F2Window.h"
#include "host/services/PhraseService.h"
#include "host/services/ServiceHooks.h"
#include "host/services/Validator.h"
#include "host/services/VarManager.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

namespace host {

using platform::Variant;

HostServicesObject::HostServicesObject(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("AnvorWorkCenter.Manager")), m_context(std::move(context)) {
    // One instance serves every conversion call, since the Traditional texts it remembers from one
    // call are needed by a later one.
    m_conversion = std::make_shared<ConversionService>();
    // The result of database() is not used; the call is made so that a database that cannot be
    // opened raises its error here and not in a later service call.
    addMethod(QStringLiteral("Connect"), [this](platform::VariantArgs&) {
        m_context->database();
        return Variant(true);
    });
    // Each service call below passes its own slot and a factory that service() runs only while the
    // slot is empty.
    addMethod(QStringLiteral("Com_VarManager"), [this](platform::VariantArgs&) {
        return service(m_varManager, [this] { return std::make_shared<VarManager>(m_context); });
    });
    addMethod(QStringLiteral("Com_Validator"), [this](platform::VariantArgs&) {
        return service(m_validator, [this] { return std::make_shared<Validator>(m_context); });
    });
    addMethod(QStringLiteral("Com_F2Window"), [this](platform::VariantArgs&) {
        return service(m_f2Window, [this] { return std::make_shared<F2Window>(m_context); });
    });
    addMethod(QStringLiteral("Com_Counter"), [this](platform::VariantArgs&) {
        return service(m_counter, [this] { return std::make_shared<Counter>(m_context); });
    });
    addMethod(QStringLiteral("Com_Phrase"), [this](platform::VariantArgs&) {
        return service(m_phrase, [this] { return std::make_shared<PhraseService>(m_context); });
    });
    addMethod(QStringLiteral("GetMessage"), [this](platform::VariantArgs& a) { return getMessage(a); });
    addMethod(QStringLiteral("CallHelp"), [this](platform::VariantArgs& a) { return callHelp(a); });
    addMethod(QStringLiteral("SetFormCreateStyle"), [this](platform::VariantArgs& a) {
        const Variant& v = platform::argAt(a, 0, QStringLiteral("SetFormCreateStyle"));
        // A null argument clears the style; other values are kept as text in the shared context.
        m_context->formCreateStyle = IsNullValue(v) ? QString() : v.toText();
        return Variant();
    });
    addProperty(QStringLiteral("FormCreateStyle"), [this] { return Variant(m_context->formCreateStyle); });
    addProperty(QStringLiteral("HelpRequests"), [this] {
        // Builds a fresh list on each read, so callers get a snapshot of the requests so far, in
        // the order they were made.
        QList<Variant> list;
        for (const QString& r : m_context->helpRequests)
            list.append(Variant(r));
        return Variant(list);
    });
    addProperty(QStringLiteral("DatabasePath"), [this] { return Variant(m_context->databasePath()); });
    // Two registrations are enough for all spellings, as member names ignore case. The name is
    // captured by copy because the loop variable ends with each pass.
    for (const QString& name : {QStringLiteral("BIG5toGB"), QStringLiteral("GBtoBig5")}) {
        addMethod(name, [this, name](platform::VariantArgs& a) { return m_conversion->call(name, a); });
    }
}

// Fills the slot on the first call and hands out the same object afterwards, so state inside a
// service lasts as long as this object. If the factory throws, the slot stays empty and the next
// call tries again.
Variant HostServicesObject::service(platform::AutomationPtr& slot,
                                    const std::function<platform::AutomationPtr()>& make) {
    if (!slot)
        slot = make();
    return Variant(slot);
}

// Looks the template up by type and number; the type is upper-cased first, the number is only
// trimmed. Arguments are converted outside the try block, so a missing or unconvertible one raises
// an error and does not end in the fallback text.
Variant HostServicesObject::getMessage(platform::VariantArgs& args) {
    const QString type = platform::argAt(args, 0, QStringLiteral("GetMessage")).toText().trimmed().toUpper();
    const QString id = platform::argAt(args, 1, QStringLiteral("GetMessage")).toText().trimmed();
    try {
        Statement s = m_context->database().prepare(
            QStringLiteral("SELECT MS003 FROM ADMMS WHERE MS001 = ?1 AND MS002 = ?2"));
        s.bind(1, type).bind(2, id);
        if (s.step())
            return Variant(s.text(0));
    } catch (const std::exception& e) {
        // A failed query is logged and then answered like an unknown code, so callers have some
        // text to show in either case.
        qWarning("GetMessage %s;%s: %s", qPrintable(type), qPrintable(id), e.what());
    }
    return Variant(QStringLiteral("訊息 %1;%2 未定義").arg(type, id));
}

// Accepts either an array of prefix and id or a single value taken as the id. An array with fewer
// than two elements goes to the second branch and is converted as one value.
Variant HostServicesObject::callHelp(platform::VariantArgs& args) {
    const Variant request = platform::argAt(args, 0, QStringLiteral("CallHelp"));
    QString prefix, id;
    if (request.isArray() && request.dimensions() == 1 && request.count() >= 2) {
        prefix = request.at(request.lowBound()).toText().trimmed();
        id = request.at(request.lowBound() + 1).toText().trimmed();
    } else if (!IsNullValue(request)) {
        id = request.toText().trimmed();
    }
    // Recorded before the checks, so refused and unanswered requests appear in the history too. A
    // lone id "X01" is stored as ":X01".
    m_context->helpRequests << (prefix + QLatin1Char(':') + id);
    // Only plain names may reach the file system: a prefix or id with a path in it opens nothing.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]*$"));
    // The pattern also accepts an empty text, which lets an absent prefix pass; an empty id is
    // therefore tested separately.
    if (id.isEmpty() || !plain.match(prefix).hasMatch() || !plain.match(id).hasMatch() ||
        m_context->helpFolder().isEmpty())
        return Variant(false);
    const QDir folder(m_context->helpFolder());
    // The page in the prefix folder is tried first. For "ABC" and "X01" the order is ABC/X01.html,
    // then X01.html, and the first existing file decides the answer even if opening it fails.
    QStringList candidates;
    if (!prefix.isEmpty())
        candidates << folder.filePath(prefix + QLatin1Char('/') + id + QStringLiteral(".html"));
    candidates << folder.filePath(id + QStringLiteral(".html"));
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return Variant(ServiceHooks::openHelp(candidate));
    }
    return Variant(false);
}

} // namespace host
