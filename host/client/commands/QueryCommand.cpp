// corvane query: the query text the conditions compose, written out; nothing is run.
#include "host/client/Command.h"
#include "host/client/commands/ModuleSession.h"

using platform::Variant;

namespace corvane {
namespace {

int query(ModuleSession& session, const ParsedOptions&, const ConditionRequest& request) {
    // No output options are set here, so the module does not get the job object. The row count
    // stays at -1, and a failure is told with the text below.
    if (!session.applyConditions(request))
        return 1;
    Variant text;
    // The module writes the query into text through the reference, so text must outlive the call.
    if (!session.execute(DLLC_ComposeQuery,
                         Variant(QList<Variant>{Variant::reference(text), request.voucherKey})))
        return session.failed(QStringLiteral("the conditions compose no query"));
    out(text.toText());
    return 0;
}

int runQuery(const QStringList& args) {
    return runVoucherCommand(QStringLiteral("query"), args, {}, {}, query);
}

const CommandRegistration registration({
    QStringLiteral("query"),
    conditionUsage(),
    QStringLiteral("write the query text the conditions compose; nothing is run"),
    runQuery,
});

} // namespace
} // namespace corvane
