// Coded messages of the layout: the texts come from the host's message catalogue, as the option
// form's do, and are shown through the converter's dialog.
#include "report/VRBaseFmtF.h"

#include "report/CodedText.h"

#include "conditions/BaseGene.h"
#include "platform/automation/AutomationObject.h"
#include "platform/components/MessageDialog.h"

QString TfrmVRBaseFmt::codedText(const QString& code) {
    const std::optional<report::CodedText> c = report::ParseCodedText(code);
    if (!c)
        return code;
    QString templ;
    const auto* gene = dynamic_cast<TfrmBaseGene*>(m_owner.form());
    if (gene && !platform::IsNullValue(gene->HostServices())) {
        try {
            templ = platform::ScalarText(KtConverter->FromDatabase(
                platform::invoke(gene->HostServices(), QStringLiteral("GetMessage"), {c->type, c->id})));
        } catch (const platform::AutomationError&) {
            // The message still says what happened: its code and parameters below.
        }
    }
    if (templ.isEmpty())
        templ = c->type + QLatin1Char(';') + c->id;
    // A parameter may itself be a coded message of the server (a broken connection).
    QStringList params = report::SlotParams(templ, c->params);
    if (params.isEmpty())
        params = c->params;
    for (QString& p : params)
        if (report::ParseCodedText(p))
            p = codedText(p);
    return report::FillCodedText(templ, params);
}

int TfrmVRBaseFmt::showCoded(const QString& code, int dialogType, int buttons) {
    return KtConverter->MessageDialog(codedText(code), dialogType, buttons);
}

void TfrmVRBaseFmt::noteSendProblem(const QString& code) {
    if (!m_sendProblems.contains(code))
        m_sendProblems << code;
}

void TfrmVRBaseFmt::reportSendProblems() {
    const QStringList problems = std::exchange(m_sendProblems, {});
    QStringList texts;
    for (const QString& code : problems)
        texts << codedText(code);
    if (!texts.isEmpty())
        KtConverter->MessageDialog(texts.join(QLatin1Char('\n')), platform::mtError, platform::mbOK);
}
