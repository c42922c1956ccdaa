/*
 * Fetches a user's stored phrases and opens a window only if there is a real choice to make. The
 * query's order is kept from the list of phrases to the dialog rows, so the chosen index leads
 * straight back to the phrase.
 */
#include "host/services/PhraseService.h"

#include "host/services/LookupDialog.h"
#include "host/services/ServiceHooks.h"

#include <QtDebug>

namespace host {

using platform::Variant;

PhraseService::PhraseService(ServiceContextPtr context)
    : DispatchObject(QStringLiteral("Phrase")), m_context(std::move(context)) {
    addMethod(QStringLiteral("GetPhrase"), [this](platform::VariantArgs& args) -> Variant {
        const Variant& user = platform::argAt(args, 0, QStringLiteral("GetPhrase"));
        QStringList phrases;
        try {
            Statement s = m_context->database().prepare(
                QStringLiteral("SELECT MP003 FROM CMSMP WHERE MP001 = ?1 ORDER BY MP002"));
            // A null user is looked up as an empty text.
            s.bind(1, IsNullValue(user) ? QString() : user.toText().trimmed());
            while (s.step())
                phrases << s.text(0);
        } catch (const std::exception& e) {
            qWarning("GetPhrase: %s", e.what());
            // A failed query answers as if the user had no phrases; the log is the only trace of
            // it.
            return Variant(QString());
        }
        if (phrases.isEmpty())
            return Variant(QString());
        if (phrases.size() == 1)
            return Variant(phrases.first());
        QList<QStringList> rows;
        for (const QString& p : phrases)
            rows.append({p});
        LookupDialog dialog(QStringLiteral("常用片語"), {QStringLiteral("片語")}, rows, false);
        // Preselecting the first row lets the user confirm at once.
        dialog.selectRow(0);
        // The choice can be empty even after confirming, for example when the search hid the
        // selected row; first() needs at least one element.
        if (!ServiceHooks::runLookup(dialog) || dialog.chosenRows().isEmpty())
            return Variant(QString());
        return Variant(phrases.at(dialog.chosenRows().first()));
    });
}

} // namespace host
