/*
 * Runs a catalogued query and lets the user pick from its rows. Each row is kept twice, as typed
 * values for the answer and as texts for the window, in two lists that share their indexes. The
 * dialog hands back indexes, which select the typed rows for the answer. Nothing is shown until
 * the whole result has been read.
 */
#include "host/services/F2Window.h"

#include "host/data/DatabaseError.h"
#include "host/services/LookupDialog.h"
#include "host/services/QueryCatalogue.h"
#include "host/services/ServiceHooks.h"

namespace host {

using platform::Variant;

namespace {

// Reads by offset from the lower bound, so callers' arrays may start at 0 or 1. An offset past the
// end gives an empty Variant, which lets a short request fall back to defaults.
Variant element(const Variant& request, int i) {
    if (!request.isArray() || request.dimensions() != 1 || request.lowBound() + i > request.highBound())
        return Variant();
    return request.at(request.lowBound() + i);
}

// Window text for one value; null and values without a text form show as blank, so one odd cell
// does not stop the lookup.
QString display(const Variant& v) {
    try {
        return IsNullValue(v) ? QString() : v.toText();
    } catch (const platform::VariantError&) {
        return QString();
    }
}

} // namespace

F2Window::F2Window(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("F2Window")), m_context(std::move(context)) {
    addMethod(QStringLiteral("F2GetData"), [this](platform::VariantArgs& a) { return getData(a); });
}

Variant F2Window::getData(platform::VariantArgs& args) {
    const Variant request = platform::argAt(args, 0, QStringLiteral("F2GetData"));
    if (!request.isArray())
        throw platform::AutomationError(
            QStringLiteral("F2GetData: the request must be an array of 13 elements"));
    const QString table = display(element(request, 0));
    const QString number = display(element(request, 1));
    const auto def = QueryCatalogue::lookup(table, number);
    if (!def)
        return Variant();

    QList<Variant> rows;
    QList<QStringList> texts;
    try {
        Statement s = m_context->database().prepare(def->sql);
        QueryCatalogue::bindParameters(s, *def, QueryCatalogue::parameterList(element(request, 2)));
        while (s.step()) {
            // The values and the texts must be appended in the same pass, since chosenRows()
            // indexes both lists.
            Variant row = QueryCatalogue::rowValues(s);
            QStringList line;
            for (int c = 0; c <= row.highBound(); ++c)
                line << display(row.at(c));
            rows.append(row);
            texts.append(line);
        }
    } catch (const DatabaseError& e) {
        // An empty window would read as "nothing there" or as a cancelled lookup.
        throw platform::AutomationError(QStringLiteral("F2GetData %1-%2: %3").arg(table, number, e.text()));
    }

    bool multi = false;
    // A multiple-choice flag that cannot be converted counts as single choice.
    try {
        const Variant m = element(request, 3);
        multi = !IsNullValue(m) && m.toBool();
    } catch (const platform::VariantError&) {
    }
    LookupDialog dialog(def->title, def->headings, texts, multi);
    const QString current = display(element(request, 4)).trimmed();
    if (!current.isEmpty())
        dialog.selectCode(current);
    if (!ServiceHooks::runLookup(dialog))
        return Variant();
    const QList<int> chosen = dialog.chosenRows();
    // Accepting with nothing selected must leave here, because the array below needs at least one
    // element.
    if (chosen.isEmpty())
        return Variant();
    Variant answer = Variant::array(0, int(chosen.size()) - 1);
    for (int i = 0; i < chosen.size(); ++i)
        answer[i] = rows[chosen[i]];
    return answer;
}

} // namespace host
