/*
 * Answers both operations with one routine: the table code and query number select a statement
 * from the catalogue, the caller's parameters are bound to it, and its first row becomes the
 * record. The Boolean answer says whether a row was found, while the record travels back through
 * the fifth argument when the caller passed one. The two operations differ just in the name handed
 * on as op.
 */
#include "host/services/Validator.h"

#include "host/data/DatabaseError.h"
#include "host/services/QueryCatalogue.h"

namespace host {

using platform::Variant;

Validator::Validator(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("Validator")), m_context(std::move(context)) {
    addMethod(QStringLiteral("CheckValue"),
              [this](platform::VariantArgs& a) { return check(a, QStringLiteral("CheckValue")); });
    addMethod(QStringLiteral("QueryData"),
              [this](platform::VariantArgs& a) { return check(a, QStringLiteral("QueryData")); });
}

Variant Validator::check(platform::VariantArgs& args, const QString& op) {
    const QString table = platform::argAt(args, 0, op).toText();
    const QString number = platform::argAt(args, 1, op).toText();
    const Variant params = args.size() > 3 ? args[3].deref() : Variant();
    Variant record;
    bool found = false;
    // Emptied before the query runs, so an error thrown below does not leave the record of an
    // earlier call in the caller's variable.
    if (args.size() > 4)
        args[4].assign(record);
    if (const auto def = QueryCatalogue::check(table, number)) {
        // A database that cannot answer is an error, not "not found": the caller would take a
        // valid code for a wrong one.
        try {
            Statement s = m_context->database().prepare(def->sql);
            QueryCatalogue::bindParameters(s, *def, QueryCatalogue::parameterList(params));
            if (s.step()) {
                record = QueryCatalogue::rowValues(s);
                found = true;
            }
        } catch (const DatabaseError& e) {
            throw platform::AutomationError(QStringLiteral("%1 %2-%3: %4").arg(op, table, number, e.text()));
        }
    }
    if (args.size() > 4)
        args[4].assign(record);
    return Variant(found);
}

} // namespace host
