/*
 * Publishes one AppServerSession as late-bound automation members. The constructor registers a
 * handler under each member name, and a handler unpacks its untyped arguments into texts, counts
 * or lists before it calls the session, so malformed input stops here with an AutomationError that
 * names the operation. All state, from the connection to half-read queries, lives in the session,
 * and Connect has to succeed before the data members answer. registerAppServer adds a factory to
 * the process-wide registry that builds a separate object, and so a separate session, for each
 * creation.
 */
#include "host/appserver/AppServer.h"

#include "platform/automation/ProgIdRegistry.h"

namespace host {

using platform::argAt;
using platform::AutomationError;
using platform::Variant;
using platform::VariantArgs;

namespace {

// Follows a by-reference argument to its value first, then converts it. A failed conversion is
// raised again as an AutomationError, so the caller learns which operation refused the value.
QString textArg(const Variant& v, const QString& operation) {
    try {
        return v.deref().toText();
    } catch (const platform::VariantError& e) {
        throw AutomationError(QStringLiteral("%1: %2").arg(operation, e.text()));
    }
}

// A number of rows; anything but a whole number is refused.
qint64 countArg(const Variant& v, const QString& operation) {
    const Variant& n = v.deref();
    // The type is tested, not the content, so a text holding "50" is refused as well. Zero and
    // negative numbers pass through to the session.
    if (n.type() != Variant::Type::Integer)
        throw AutomationError(QStringLiteral("%1: the number of rows must be a whole number").arg(operation));
    return n.toInteger();
}

// The elements of a one-dimensional array argument, from its low bound.
QList<Variant> arrayArg(const Variant& v, int minimum, const QString& operation) {
    const Variant& a = v.deref();
    // The minimum is a lower bound: extra elements are accepted and the callers here ignore them.
    // With a minimum of 0 an empty array passes.
    if (!a.isArray() || a.dimensions() != 1 || a.count() < minimum)
        throw AutomationError(
            QStringLiteral("%1: expects an array of %2 elements").arg(operation).arg(minimum));
    return a.elements();
}

} // namespace

AppServer::AppServer(AppServerSettings settings, AppServerOptions options, QString signedInUser)
    : DispatchObject(QString::fromLatin1(ProgId)),
      m_session(std::move(settings), std::move(options), std::move(signedInUser)) {
    // The handlers capture this, so they are valid only as long as this object exists.
    addMethod(QStringLiteral("Connect"), [this](VariantArgs& args) {
        const QList<Variant> p =
            arrayArg(argAt(args, 0, QStringLiteral("Connect")), 5, QStringLiteral("Connect"));
        QStringList t;
        // All five texts are converted before the session is touched. A bad element therefore
        // leaves an existing connection as it was, while a failure inside connect drops it.
        for (int i = 0; i < 5; ++i)
            t << textArg(p[i], QStringLiteral("Connect"));
        m_session.connect(t[0], t[1], t[2], t[3], t[4]);
        return Variant();
    });
    addProperty(QStringLiteral("UserID"), [this] { return Variant(m_session.userId()); });
    addMethod(QStringLiteral("PowerData"), [this](VariantArgs&) { return m_session.powerData(); });
    addMethod(QStringLiteral("SQLType"), [this](VariantArgs&) {
        // Tested here so that a client that has not connected gets an error instead of a type
        // number.
        if (!m_session.connected())
            throw AutomationError(QStringLiteral("SQLType: the connection has not connected"));
        return Variant(m_session.sqlType());
    });
    addMethod(QStringLiteral("AS_DataRequest"), [this](VariantArgs& args) {
        const QString provider =
            textArg(argAt(args, 0, QStringLiteral("AS_DataRequest")), QStringLiteral("AS_DataRequest"));
        if (provider.compare(QLatin1String("Provider1"), Qt::CaseInsensitive) != 0 &&
            provider.compare(QLatin1String("Provider2"), Qt::CaseInsensitive) != 0)
            throw AutomationError(QStringLiteral("AS_DataRequest: unknown provider \"%1\"").arg(provider));
        const QString sql =
            textArg(argAt(args, 1, QStringLiteral("AS_DataRequest")), QStringLiteral("AS_DataRequest"));
        // Two arguments ask for the whole result at once, and the provider name is then checked
        // but not used further. A third argument is the size of the first packet; the session
        // keeps the query under the provider's name for AS_GetRecords.
        if (args.size() < 3)
            return m_session.dataRequest(sql);
        return m_session.dataRequest(provider, sql, countArg(args[2], QStringLiteral("AS_DataRequest")));
    });
    addMethod(QStringLiteral("AS_GetRecords"), [this](VariantArgs& args) {
        const QString op = QStringLiteral("AS_GetRecords");
        // The provider needs no check against the two known names: a name without an open query is
        // refused by the session.
        return m_session.nextPacket(textArg(argAt(args, 0, op), op), countArg(argAt(args, 1, op), op));
    });
    addMethod(QStringLiteral("RunFreeSQL"), [this](VariantArgs& args) {
        return Variant(m_session.runFreeSql(
            textArg(argAt(args, 0, QStringLiteral("RunFreeSQL")), QStringLiteral("RunFreeSQL"))));
    });
    addMethod(QStringLiteral("UpdatePrintCount"), [this](VariantArgs& args) {
        const QString op = QStringLiteral("UpdatePrintCount");
        const QList<Variant> p = arrayArg(argAt(args, 0, op), 3, op);
        return Variant(m_session.updatePrintCount(textArg(p[0], op), textArg(p[1], op), textArg(p[2], op)));
    });
    addMethod(QStringLiteral("UpdatePrintCounts"), [this](VariantArgs& args) {
        const QString op = QStringLiteral("UpdatePrintCounts");
        QList<PrintCountGroup> groups;
        // By table and counter column, the vouchers' conditions in a list or packed in one text.
        for (const Variant& group : arrayArg(argAt(args, 0, op), 0, op)) {
            const QList<Variant> p = arrayArg(group, 3, op);
            PrintCountGroup g{textArg(p[0], op), textArg(p[1], op), {}, {}};
            // A text is stored unsplit in packed; anything else must be an array, which may be
            // empty and then leaves the group without conditions.
            if (p[2].deref().isText())
                g.packed = p[2].deref().toText();
            else
                for (const Variant& condition : arrayArg(p[2], 0, op))
                    g.conditions << textArg(condition, op);
            groups << g;
        }
        // The session is called once, after every group is unpacked, so a malformed last group
        // stops the call before any count is raised.
        return Variant(m_session.updatePrintCounts(groups));
    });
    addMethod(QStringLiteral("GetTSData"), [this](VariantArgs& args) {
        return m_session.signOffData(
            textArg(argAt(args, 0, QStringLiteral("GetTSData")), QStringLiteral("GetTSData")));
    });
    addMethod(QStringLiteral("GetCounter"), [this](VariantArgs& args) {
        const QString op = QStringLiteral("GetCounter");
        // The parameters are optional; when left out, the function gets a default Variant.
        return m_session.serverFunction(textArg(argAt(args, 0, op), op),
                                        args.size() > 1 ? args[1].deref() : Variant());
    });
    addMethod(QStringLiteral("GetSysInfo"), [this](VariantArgs& args) {
        const Variant& company = argAt(args, 0, QStringLiteral("GetSysInfo")).deref();
        // A null company is passed on as an empty text instead of going through the text
        // conversion.
        return m_session.sysInfo(IsNullValue(company) ? QString()
                                                      : textArg(company, QStringLiteral("GetSysInfo")));
    });
}

// Both sources are stored and called again for each object made, so a changed configuration
// reaches the next object but not those that already exist.
void registerAppServer(std::function<AppServerSettings()> settings,
                       std::function<AppServerOptions()> options) {
    platform::ProgIdRegistry::instance().add(QString::fromLatin1(AppServer::ProgId),
                                             [settings, options]() -> platform::AutomationPtr {
                                                 return std::make_shared<AppServer>(settings(), options());
                                             });
}

} // namespace host
