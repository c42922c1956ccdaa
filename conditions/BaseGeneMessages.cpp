// Coded messages and the calls the condition form makes on the host's services.
#include "conditions/BaseGenePrivate.h"

#include "conditions/MessageCodes.h"
#include "conditions/ProgramIdentity.h"
#include "platform/automation/AutomationObject.h"
#include "platform/components/MessageDialog.h"
#include "runtime/DateFormats.h"

#include <QDate>

using namespace platform;

// The pair asked for is recorded for showDetails even when the host gives no answer. Without a
// host service, or when its call fails, the fallback names type and ID, so the caller has a text
// to show in both cases.
QString TfrmBaseGene::GetMessageText(const QString& type, const QString& id) {
    d->LastMessage = type + QLatin1Char('-') + id;
    const QString fallback = QStringLiteral("Can not Get Message\rType= %1, ID= %2 ").arg(type, id);
    if (IsNullValue(d->HostServices))
        return fallback;
    try {
        return ScalarText(fromDatabase(invoke(d->HostServices, QStringLiteral("GetMessage"), {type, id})));
    } catch (const AutomationError&) {
        return fallback;
    }
}

// Records a code with its text and shows it when the ID is a positive number. "E;000005" asks for
// message 000005 of type E and shows it; an empty code clears both records.
void TfrmBaseGene::ReportCode(const QString& code) {
    if (code.isEmpty()) {
        d->ErrorCodes.clear();
        d->ErrorTexts.clear();
        return;
    }
    // The "; " after a code is part of the record: ConfigureConnection searches for a code with
    // this ending.
    d->ErrorCodes += code + QStringLiteral("; ");
    const conditions::MessageCode m = conditions::ParseMessageCode(code);
    bool numeric = false;
    const int idValue = m.id.toInt(&numeric);
    const bool show = numeric && idValue > 0;
    // An ID that is not a positive number loses its first character for the lookup and is recorded
    // silently: "-000005" fetches the text of 000005 without a dialog.
    const QString id = show ? m.id : m.id.mid(1);
    const QString templ = GetMessageText(m.type, id);
    QString text;
    if (!conditions::FormatMessageTemplate(templ, m.params, &text)) {
        // When the parameters do not fit the template they are appended to it, so their values are
        // still visible.
        text = templ + QLatin1Char('\r');
        for (const QString& p : m.params)
            if (!p.isEmpty())
                text += p + QLatin1Char(';');
    }
    // A text already recorded is not added again, though its code is added to ErrorCodes once
    // more.
    if (!d->ErrorTexts.contains(text))
        d->ErrorTexts += text + QStringLiteral("; ");
    if (show)
        ShowMessageText(text, conditions::MessageKindOf(m.type).dialogType, mbOK);
}

// Records a plain text under the code "E;-1" without a dialog. A blank text clears both records,
// as an empty code does in ReportCode.
void TfrmBaseGene::ReportError(const QString& text) {
    if (text.trimmed().isEmpty()) {
        d->ErrorCodes.clear();
        d->ErrorTexts.clear();
        return;
    }
    d->ErrorCodes += QStringLiteral("E;-1; ");
    if (!d->ErrorTexts.contains(text))
        d->ErrorTexts += text + QStringLiteral("; ");
}

int TfrmBaseGene::ShowCodeMessage(const QString& type, const QString& id, int buttons,
                                  const QStringList& args) {
    const QString templ = GetMessageText(type, id);
    QString text;
    if (!conditions::FormatMessageTemplate(templ, args, &text))
        text = templ;
    const conditions::MessageKind kind = conditions::MessageKindOf(type);
    // A button value of 0 stands for the default buttons of the message type.
    return ShowMessageText(text, kind.dialogType, buttons != 0 ? buttons : kind.defaultButtons);
}

int TfrmBaseGene::ShowMessageText(const QString& text, DialogType type, int buttons) {
    // A page change being tested shows only errors.
    if (d->LeavingPage && type != mtError)
        return 0;
    // The converter's dialog takes the form's caption and font and pads texts for GB systems.
    const int result = MessageDialog(text, type, buttons);
    // The field that caused the error gets the focus back after the dialog, provided it can take
    // it.
    if (type == mtError && d->LastFocused && d->LastFocused != this && d->LastFocused->canFocus())
        d->LastFocused->setFocus();
    return result;
}

// The return value says whether the record was found; the data comes back through result. Without
// a validator the answer is false and result is left untouched.
bool TfrmBaseGene::CheckData(const QString& table, const QString& query, bool queryFlag, Variant& result,
                             const Variant& params) {
    d->LastCheck = table + QLatin1Char('-') + query;
    if (IsNullValue(d->Validator))
        return false;
    // A failing check (the database, the service) is raised: it is no "not found".
    VariantArgs args{table, query, d->DBName, toDatabase(params), Variant()};
    const Variant found =
        invoke(d->Validator, queryFlag ? QStringLiteral("QueryData") : QStringLiteral("CheckValue"), args);
    // The service writes its data into the fifth argument, so it is read after the call.
    result = fromDatabaseIfConverted(args[4].deref());
    return found.toBool();
}

// The result is emptied first, so a caller without a counter service gets an empty value and not
// its old one.
void TfrmBaseGene::CallServerFunction(const QString& name, const Variant& params, Variant& result) {
    result = Variant();
    if (IsNullValue(d->Counter))
        return;
    VariantArgs args{name.toUpper(), params, Variant(QList<Variant>{d->CompanyID, d->DBName})};
    result = fromDatabaseIfConverted(invoke(d->Counter, QStringLiteral("GetCounter"), args));
}

void TfrmBaseGene::OpenLookup(const QString& table, const QString& query, Variant& result,
                              const QString& version, bool multiSelect, const Variant& current,
                              const Variant& params) {
    d->LastLookup = table + QLatin1Char('-') + query;
    result = Variant();
    if (IsNullValue(d->F2Window))
        return;
    // The service reads the request by position, so the order of these 13 elements must stay as it
    // is; 8 and 9 are filled with null to hold their places.
    Variant request = Variant::array(0, 12);
    request[0] = table;
    request[1] = query;
    request[2] = toDatabase(params);
    request[3] = multiSelect;
    request[4] = toDatabase(current);
    request[5] = d->CompanyID;
    request[6] = d->DBName;
    request[7] = qint64(handle());
    request[8] = Variant::null();
    request[9] = Variant::null();
    request[10] = d->LookupRight8;
    request[11] = d->LookupRight7;
    request[12] = version;
    result = fromDatabaseIfConverted(invoke(d->F2Window, QStringLiteral("F2GetData"), {request}));
}

void TfrmBaseGene::FillPhrase(Control* control) {
    if (!control || IsNullValue(d->Phrase))
        return;
    const QString text = ScalarText(fromDatabaseIfConverted(
        invoke(d->Phrase, QStringLiteral("GetPhrase"), {d->UserID, d->DBName, qint64(handle())})));
    // An empty answer leaves the control's text as it was.
    if (!text.isEmpty())
        control->setText(text);
}

// An empty answer from the picker returns the given text unchanged, while a missing picker returns
// an empty string. Callers must test for the picker first, as F2Pressed does.
QString TfrmBaseGene::PickDate(const QString& text) {
    if (IsNullValue(d->DatePicker))
        return QString();
    // The picker is started with a date in the form yyyyMMdd; an empty field starts at today.
    const QString start = text.size() == 8 ? text : QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const int kind = DateKind();
    const QString answer = ScalarText(invoke(d->DatePicker, QStringLiteral("ShowInputDay"),
                                             {Variant(QList<Variant>{kind > 3, start, d->DBName})}))
                               .trimmed();
    if (answer.isEmpty())
        return text;
    // The answer is turned from year, month and day into the order and separator set for the
    // system.
    return runtime::FormatDateByOrder(kind, DateSeparator(), runtime::YmdToDate(answer));
}

void TfrmBaseGene::ShowHelp() {
    QString module, helpId;
    // Without a help entry for the program or without host services the key has no effect.
    if (!conditions::HelpRequestFor(d->ProgramID, &module, &helpId) || IsNullValue(d->HostServices))
        return;
    try {
        invoke(d->HostServices, QStringLiteral("CallHelp"), {Variant(QList<Variant>{module, helpId})});
    } catch (const AutomationError&) {
        // No help system answering: F1 does nothing.
    }
}
