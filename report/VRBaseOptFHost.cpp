// What a host asks of the form when nobody sits at the screen: run-request values written into
// the named controls, the query text alone, the pictures and the send run of the vouchers on the
// form's conditions, and the progress of every output told to the host's job object.
#include "report/VRBaseOptFPrivate.h"

#include "report/LayoutError.h"
#include "report/SendObserver.h"
#include "report/VRBaseFmtF.h"
#include "report/VRPreviewF.h"

#include "conditions/ConditionValues.h"
#include "conditions/PanelAccess.h"
#include "conditions/PropertyByName.h"
#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/automation/AutomationObject.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/ComboBox.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"
#include "runtime/Conditions.h"
#include "runtime/DateFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

using platform::Variant;

namespace {

// Frees a layout form when its output is done, whatever happened.
QStringList textsOf(const Variant& v) {
    // Turns one value into a list of texts: a plain value gives one entry, an array one entry per
    // element from its own low bound to its high bound, and an array without elements an empty
    // list.
    QStringList texts;
    if (!v.isArray())
        return {platform::ScalarText(v)};
    for (int i = v.lowBound(); i <= v.highBound(); ++i)
        texts << platform::ScalarText(v.at(i));
    return texts;
}

// Stands in for the subject dialog and passes the run's progress and outcomes on to the host.
class HostSendObserver : public report::TSendObserver {
public:
    HostSendObserver(const report::THostOutput& host, std::function<void(int, int)> progress)
        : m_host(host), m_progress(std::move(progress)) {}

    // Always lets the run go on. The host's subject and body are used only as a pair: when no
    // subject was given, the proposed one stands and the body is empty, even if the host did fill
    // in a body.
    bool AnswerSubject(const QString& proposed, QString& subject, QString& body) override {
        subject = m_host.subjectGiven ? m_host.subject : proposed;
        body = m_host.subjectGiven ? m_host.body : QString();
        return true;
    }
    // The index counts from 1 and the receiver has only just begun, so the third of five is told
    // as 2 done of 5.
    void ReceiverStarted(const QString&, int index, int count) override { m_progress(index - 1, count); }
    void Logged(const QString& receiver, bool sent, const QString& message) override {
        // Counted before the job test, because SendByConditions needs the number of failures also
        // when no job object listens.
        sent ? ++m_sent : ++m_failed;
        if (m_host.job.isObject())
            platform::invoke(m_host.job, QStringLiteral("Sent"), {receiver, sent, message});
    }
    // A queued receiver is told as not sent, with a fourth argument that marks it as waiting. It
    // does not count as failed, so a run whose receivers were only queued can still succeed.
    void Queued(const QString& receiver, const QString& message) override {
        if (m_host.job.isObject())
            platform::invoke(m_host.job, QStringLiteral("Sent"), {receiver, false, message, true});
    }
    int failed() const { return m_failed; }

private:
    // A reference, not a copy: the host output must outlive the observer.
    const report::THostOutput& m_host;
    std::function<void(int, int)> m_progress;
    int m_sent = 0;
    int m_failed = 0;
};

} // namespace

void TfrmVRBaseOpt::SetHostOutput(const report::THostOutput& output) {
    d->Host = output;
}

// Without a job object this does nothing, so callers report progress without testing for a host
// first.
void TfrmVRBaseOpt::hostProgress(const QString& step, int done, int total) {
    if (d->Host.job.isObject())
        platform::invoke(d->Host.job, QStringLiteral("Progress"), {step, done, total});
}

void TfrmVRBaseOpt::hostRows(int rows) {
    if (d->Host.job.isObject())
        platform::invoke(d->Host.job, QStringLiteral("Rows"), {rows});
}

// The host receives these values by position, so their order is part of the agreement with it.
void TfrmVRBaseOpt::hostPrinted(const report::TPrintOutcome& o) {
    if (d->Host.job.isObject())
        platform::invoke(d->Host.job, QStringLiteral("Printed"),
                         {o.vouchers, o.pages, o.sheets, o.file, o.queue, o.jobId, o.countsFailed});
}

void TfrmVRBaseOpt::ApplyRunRequest(const Variant& request) {
    // [ignored, [mode, [by names, [[[field, control name], ...], [value, ...]]]]]
    const Variant& r = request.deref();
    // Reads the element at a position counted from 0, whatever the array's low bound. Anything
    // that is not a one-dimensional array, or is too short, gives an empty variant, so the nested
    // reads below need no checks of their own.
    const auto element = [](const Variant& a, int i) -> Variant {
        return a.isArray() && a.dimensions() == 1 && a.count() > i ? a.at(a.lowBound() + i) : Variant();
    };
    const Variant proper = element(element(r, 1), 1);
    bool byNames = false;
    // A flag that cannot be converted to a boolean counts as not given by names, and no control is
    // written.
    try {
        byNames = element(proper, 0).toBool();
    } catch (const platform::VariantError&) {
    }
    const Variant values = element(proper, 1);
    const Variant names = element(values, 0);
    const Variant given = element(values, 1);
    if (byNames && names.isArray() && given.isArray()) {
        // Names and values are paired by position. An unknown or empty control name is skipped; a
        // name beyond the end of the values is written with an empty value.
        for (int i = 0; i < names.count(); ++i) {
            const QString name = platform::ScalarText(element(element(names, i), 1));
            if (platform::Component* c = name.isEmpty() ? nullptr : findComponent(name))
                writeRunValue(c, element(given, i));
        }
    }
    TfrmBaseGene::ApplyRunRequest(request);
}

void TfrmVRBaseOpt::writeRunValue(platform::Component* c, const Variant& value) {
    auto* control = qobject_cast<platform::Control*>(c);
    // A date field shows its dates as the form's date kind writes them.
    const bool dates =
        DateFields().split(QLatin1Char(','), Qt::SkipEmptyParts).contains(c->name(), Qt::CaseInsensitive);
    // Only a valid "YYYYMMDD" text in a date field is rewritten. Other texts, such as an empty
    // bound, pass through unchanged.
    const auto shown = [this, dates](const QString& v) {
        return dates && runtime::IsValidYmd(v)
                   ? runtime::FormatDateByOrder(DateKind(), DateSeparator(), runtime::YmdToDate(v))
                   : v;
    };
    // Only the panel itself is filled here; a control for which another component is answered as
    // its panel goes on to the branches below.
    if (auto* panel = conditions::SelectPanelOf(c); panel == c) {
        // The first text may be a marker that tells a list from a range, and it is removed before
        // the values are used. A range of "A" and "B" fills both edits, while a single "A" without
        // a marker fills the first and empties the second.
        QStringList texts = textsOf(value);
        const bool list = !texts.isEmpty() && texts.first() == runtime::ListMarker;
        if (!texts.isEmpty() && (list || texts.first() == runtime::RangeMarker))
            texts.removeFirst();
        if (list) {
            // A list is the panel's other choice: range and list, with the list chosen.
            panel->setStyle(controls::sp_UserChoice);
            panel->setUserChoice(false);
            panel->ListBox->ClearRows();
            for (const QString& t : texts)
                panel->ListBox->AddRow({shown(t)});
        } else {
            // Only a panel that offers both choices is switched back to its range, as an earlier
            // request may have left it on the list.
            if (panel->style() == controls::sp_UserChoice)
                panel->setUserChoice(true);
            panel->edBegin->setText(shown(texts.value(0)));
            panel->edFinal->setText(shown(texts.value(1)));
        }
        panel->exitCheck();
        return;
    }
    // A text is written as typed, and another value is taken as the item's index. The change
    // handler is called here so that dependent controls follow, and the return skips the exit
    // handler below.
    if (auto* combo = qobject_cast<platform::ComboBox*>(c)) {
        if (value.isText())
            combo->setText(value.toText());
        else
            combo->setItemIndex(value.toInt());
        combo->OnChange(combo);
        return;
    }
    // The properties are tried in this order and the first one the control has decides how the
    // value is read: an index, a boolean, lines, or else plain text.
    if (conditions::HasProp(c, QStringLiteral("ItemIndex"))) {
        conditions::SetOrdProp(c, QStringLiteral("ItemIndex"), value.toInteger());
        // Choosing a radio item is a click: the form's handler sets the controls that follow it.
        if (auto* group = qobject_cast<controls::TKtRadioGroup*>(c); group && group->OnClick)
            group->OnClick(group);
    } else if (conditions::HasProp(c, QStringLiteral("Checked"))) {
        conditions::SetOrdProp(c, QStringLiteral("Checked"), value.toBool() ? 1 : 0);
    } else if (conditions::HasProp(c, QStringLiteral("Lines"))) {
        conditions::SetTextProp(c, QStringLiteral("Lines"), textsOf(value).join(QLatin1Char('\n')));
    } else {
        conditions::SetTextProp(c, QStringLiteral("Text"), shown(platform::ScalarText(value)));
    }
    // Leaving the control runs its checks, as when a user moves on (an order type is looked up).
    if (control && control->OnExit)
        control->OnExit(control);
}

// A null or empty key takes the conditions on the form, any other key one voucher. It is false
// only when the conditions were refused, and the text is then left untouched.
bool TfrmVRBaseOpt::composedQuery(const Variant& voucherKey, QString& text) {
    Variant query;
    if (platform::IsNullValue(voucherKey) || voucherKey.isEmpty()) {
        if (!CollectConditions())
            return false;
        const Variant& result = ConditionResult();
        BuildQuery(0, result.at(result.lowBound() + conditions::ConditionDataElement), query);
    } else {
        BuildQuery(1, voucherKey, query);
    }
    ComposeQuery(query);
    text = platform::ScalarText(query);
    // ComposeQuery may leave the variant empty; the three parts are then joined. Their setters
    // supply keywords and trailing blanks, so plain concatenation keeps the words apart, and an
    // empty where part adds nothing.
    if (text.isEmpty())
        text = d->SelectText + d->FromText + d->WhereText;
    return true;
}

bool TfrmVRBaseOpt::QueryText(const Variant& voucherKey, QString& text) {
    return composedQuery(voucherKey, text);
}

bool TfrmVRBaseOpt::ExportByConditions(int pictureKind, int resolution, const QString& pathPrefix) {
    QString query;
    // The empty variant stands for no voucher key, so the query comes from the conditions.
    if (!composedQuery(Variant(), query))
        return false;
    return ExportWithLayout(query, pictureKind, resolution, pathPrefix);
}

void TfrmVRBaseOpt::followGeneration(TfrmVRBaseFmt* layout) {
    if (!d->Host.job.isObject())
        return;
    platform::ReportPrinter* printer = layout->QuickRep1->printer();
    platform::ClientDataSet* rows = layout->ClientDataSet1;
    const auto tell = [this, rows] {
        hostProgress(QStringLiteral("generate"), rows->recNo(), rows->recordCount());
    };
    // The printer is the context of both connections, so they end with it. The handlers also use
    // the form and the row set, which must therefore live as long as the printer does.
    QObject::connect(printer, &platform::ReportPrinter::pageAdded, printer, tell);
    // The end is told as all rows done, whichever row was current when the last page was added.
    QObject::connect(printer, &platform::ReportPrinter::generationFinished, printer, [this, rows] {
        hostProgress(QStringLiteral("generate"), rows->recordCount(), rows->recordCount());
    });
}

// Must be called before the preview is shown, since a modal window holds up its caller. The timer
// keeps firing in the modal window's event loop until it finds the preview. The failure text is
// held by reference and must live until the preview has closed.
void TfrmVRBaseOpt::closePreviewWhenShown(TfrmVRBaseFmt* layout, QString& failure) {
    auto* timer = new QTimer(layout);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, layout, [this, layout, timer, &failure] {
        auto* preview = qobject_cast<TfrmVRPreview*>(layout->findComponent(QStringLiteral("frmVRPreview")));
        if (!preview || !preview->isModal())
            return;
        // Stopped first, so that events handled while the pages are written cannot start the work
        // a second time.
        timer->stop();
        const QString prefix = d->Host.previewPictures;
        const int pages = preview->QRPreview->pageCount();
        // The added letter stands in for a file name: the prefixes "out/" and "out/a" both make
        // the folder "out".
        if (!prefix.isEmpty() && !QDir().mkpath(QFileInfo(prefix + QLatin1Char('x')).absolutePath()))
            failure = QStringLiteral("Cannot make the folder of %1").arg(prefix);
        // Each page must be shown before its image is taken. With the prefix "out/a", page 12
        // becomes "out/a0012.png". The first failure ends the loop, and the preview is still
        // closed below so that the waiting caller continues.
        for (int page = 1; failure.isEmpty() && !prefix.isEmpty() && page <= pages; ++page) {
            preview->GoToPage(page);
            const QString file =
                prefix + QString::number(page).rightJustified(4, QLatin1Char('0')) + QStringLiteral(".png");
            if (!preview->QRPreview->view()->shownImage().save(file, "PNG"))
                failure = QStringLiteral("Cannot write the preview page %1").arg(file);
            hostProgress(QStringLiteral("preview"), page, pages);
        }
        if (prefix.isEmpty())
            hostProgress(QStringLiteral("preview"), pages, pages);
        preview->close();
    });
    timer->start();
}

QString TfrmVRBaseOpt::firstFaxServer() {
    const Variant fax(platform::CreateAutomationObject(QStringLiteral("NRVFAX.APP")));
    platform::invoke(fax, QStringLiteral("RefreshFaxServerInfo"));
    // Without a server there is no name to return, so the run ends with an error before anything
    // is sent.
    if (platform::invoke(fax, QStringLiteral("FaxServerCount")).toInt() < 1)
        throw report::LayoutError(QStringLiteral("The fax application lists no fax server."));
    Variant name;
    Variant address;
    // Index 0 asks for the first server; the call fills name and address through the references.
    // "FAX1" and "HOST1" give "FAX1(HOST1)".
    platform::VariantArgs args{0, Variant::reference(name), Variant::reference(address)};
    platform::invoke(fax, QStringLiteral("GetFaxServerInfo"), args);
    return name.toText() + QLatin1Char('(') + address.toText() + QLatin1Char(')');
}

bool TfrmVRBaseOpt::SendByConditions(const Variant& voucherKey) {
    QString query;
    if (!composedQuery(voucherKey, query))
        return false;
    // The attachments come from the pages the run keeps, the receivers from its send list and
    // the send log: nothing reads the rows after the run.
    TfrmVRBaseFmt* made = nullptr;
    if (createForwardOnlyLayout(query, true, made) != 1)
        return false;
    const LayoutFreed freed(made);
    made->OutputMode = 0;
    if (!made->GenerateReport())
        return false;
    // The modes are bits, and e-mail goes before fax: 3 gives kind 1, 2 gives kind 2, and neither
    // bit gives 0, which is refused.
    const int kind = made->SendModes() & 1 ? 1 : made->SendModes() & 2 ? 2 : 0;
    if (kind == 0)
        throw report::LayoutError(QStringLiteral("The conditions choose no sending: choose fax or e-mail."));
    // When a repeat is asked for, the receivers are first cut down to those that failed on the
    // chosen channel. None left counts as success, because there is nothing to do.
    if (d->Host.resendFailed &&
        made->KeepFailedReceivers(kind == 1 ? report::SendChannel::Mail : report::SendChannel::Fax) == 0) {
        ShowMessageText(QStringLiteral("No receiver of these vouchers has a failed sending to repeat."),
                        platform::mtInformation, platform::mbOK);
        return true;
    }
    // Looked up only for fax, so sending by e-mail does not need the fax application.
    const QString server = kind == 2 ? firstFaxServer() : QString();
    HostSendObserver observer(
        d->Host, [this](int done, int total) { hostProgress(QStringLiteral("send"), done, total); });
    made->SetSendObserver(&observer);
    const bool handed = made->SendReport(kind, 1, server);
    // The observer is a local object and the layout is freed after it, so the layout must not keep
    // the pointer.
    made->SetSendObserver(nullptr);
    const int receivers = int(made->SendList().size());
    // Each receiver was reported at its start, one short of its own number, so this last call
    // brings the progress to the full count.
    hostProgress(QStringLiteral("send"), receivers, receivers);
    // Both are required: the layout's own answer and no receiver logged as failed.
    return handed && observer.failed() == 0;
}
