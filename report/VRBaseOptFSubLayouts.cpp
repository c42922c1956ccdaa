// The layouts a report describes after its main one: each has its own class, where text and data
// operation of the layout form, and runs with the main layout's preview choice.
#include "report/VRBaseOptFPrivate.h"

#include "conditions/ConditionValues.h"
#include "report/VRBaseFmtF.h"

#include "platform/components/Button.h"

#include <stdexcept>

using platform::Variant;

// The size is checked before anything is stored, so a list that is too long throws and leaves the
// earlier layouts and the button as they were. The limit also keeps later indexing in range, since
// the step tables in runSub have five entries each. The button shows only when there is at least
// one layout for it to preview.
void TfrmVRBaseOpt::SetSubLayouts(const QList<TVRLayoutClass>& layouts) {
    if (layouts.size() > Private::MaxSubLayouts)
        throw std::invalid_argument("a report describes at most five layouts after its main one");
    d->SubLayouts = layouts;
    d->btnPreviewHAND->setVisible(!layouts.isEmpty());
}

int TfrmVRBaseOpt::SubLayoutCount() const {
    return int(d->SubLayouts.size());
}

// Layouts are numbered from 1 here and stored from 0, so layout 1 uses entry 0. The text goes
// through whereClause on its way in, so SubWhereText may return something other than what was
// passed.
void TfrmVRBaseOpt::SetSubWhereText(int sub, const QString& text) {
    d->SubWhereTexts.at(sub - 1) = whereClause(text);
}

const QString& TfrmVRBaseOpt::SubWhereText(int sub) const {
    return d->SubWhereTexts.at(sub - 1);
}

// Runs the layout with its own data operation and outputs it only when runLayout returns 1, which
// also hands the layout back through the last argument. A number above the count returns false
// before the list is indexed; numbers below 1 are not checked, so callers must start at 1. For
// layout 3 the class is entry 2 and the data operation is 4.
bool TfrmVRBaseOpt::previewOrPrintSub(int sub, const QString& query, bool preview, bool quiet) {
    if (sub > SubLayoutCount())
        return false;
    TfrmVRBaseFmt* layout = nullptr;
    // Data operations 2 to 6 of the layout serve the layouts after the main one.
    if (runLayout(d->SubLayouts.at(sub - 1), sub + 1, query, quiet, layout) != 1)
        return false;
    return output(layout, preview);
}

bool TfrmVRBaseOpt::PreviewOrPrintSub1(const QString& query, bool preview, bool quiet) {
    return previewOrPrintSub(1, query, preview, quiet);
}
bool TfrmVRBaseOpt::PreviewOrPrintSub2(const QString& query, bool preview, bool quiet) {
    return previewOrPrintSub(2, query, preview, quiet);
}
bool TfrmVRBaseOpt::PreviewOrPrintSub3(const QString& query, bool preview, bool quiet) {
    return previewOrPrintSub(3, query, preview, quiet);
}
bool TfrmVRBaseOpt::PreviewOrPrintSub4(const QString& query, bool preview, bool quiet) {
    return previewOrPrintSub(4, query, preview, quiet);
}
bool TfrmVRBaseOpt::PreviewOrPrintSub5(const QString& query, bool preview, bool quiet) {
    return previewOrPrintSub(5, query, preview, quiet);
}

// The default build steps leave the query untouched, so it stays the empty Variant that runSub
// created. A report that needs a query for one of these layouts fills it in its override of the
// matching slot.
void TfrmVRBaseOpt::BuildSubQuery1(int, const Variant&, Variant&) {}
void TfrmVRBaseOpt::BuildSubQuery2(int, const Variant&, Variant&) {}
void TfrmVRBaseOpt::BuildSubQuery3(int, const Variant&, Variant&) {}
void TfrmVRBaseOpt::BuildSubQuery4(int, const Variant&, Variant&) {}
void TfrmVRBaseOpt::BuildSubQuery5(int, const Variant&, Variant&) {}

// Works on the stored condition text, not on the query: the text is combined with the main table
// by composedWhere and written back in place of the old one. In runSub the build step comes first,
// so a where text set there is included here.
void TfrmVRBaseOpt::composeSubQuery(int sub, Variant&) {
    SetSubWhereText(sub, composedWhere(SubWhereText(sub), d->MainTable));
}

void TfrmVRBaseOpt::ComposeSubQuery1(Variant& query) {
    composeSubQuery(1, query);
}
void TfrmVRBaseOpt::ComposeSubQuery2(Variant& query) {
    composeSubQuery(2, query);
}
void TfrmVRBaseOpt::ComposeSubQuery3(Variant& query) {
    composeSubQuery(3, query);
}
void TfrmVRBaseOpt::ComposeSubQuery4(Variant& query) {
    composeSubQuery(4, query);
}
void TfrmVRBaseOpt::ComposeSubQuery5(Variant& query) {
    composeSubQuery(5, query);
}

// The slot of each step for a layout after the main one, so a derived report's overrides run.
bool TfrmVRBaseOpt::runSub(int sub, int mode, const Variant& values, bool preview, bool quiet) {
    Variant query;
    using Build = void (TfrmVRBaseOpt::*)(int, const Variant&, Variant&);
    using Compose = void (TfrmVRBaseOpt::*)(Variant&);
    using Output = bool (TfrmVRBaseOpt::*)(const QString&, bool, bool);
    static constexpr Build builds[] = {&TfrmVRBaseOpt::BuildSubQuery1, &TfrmVRBaseOpt::BuildSubQuery2,
                                       &TfrmVRBaseOpt::BuildSubQuery3, &TfrmVRBaseOpt::BuildSubQuery4,
                                       &TfrmVRBaseOpt::BuildSubQuery5};
    static constexpr Compose composes[] = {&TfrmVRBaseOpt::ComposeSubQuery1, &TfrmVRBaseOpt::ComposeSubQuery2,
                                           &TfrmVRBaseOpt::ComposeSubQuery3, &TfrmVRBaseOpt::ComposeSubQuery4,
                                           &TfrmVRBaseOpt::ComposeSubQuery5};
    static constexpr Output outputs[] = {
        &TfrmVRBaseOpt::PreviewOrPrintSub1, &TfrmVRBaseOpt::PreviewOrPrintSub2,
        &TfrmVRBaseOpt::PreviewOrPrintSub3, &TfrmVRBaseOpt::PreviewOrPrintSub4,
        &TfrmVRBaseOpt::PreviewOrPrintSub5};
    (this->*builds[sub - 1])(mode, values, query);
    (this->*composes[sub - 1])(query);
    return (this->*outputs[sub - 1])(platform::ScalarText(query), preview, quiet);
}

// The layout number is tested first, so conditions are not collected for a layout the report does
// not have. A false result from CollectConditions ends the call before any query is built.
bool TfrmVRBaseOpt::printSubByConditions(int sub, bool preview) {
    if (sub > SubLayoutCount() || !CollectConditions())
        return false;
    const Variant& result = ConditionResult();
    // The element is counted from the array's low bound, so the lookup also holds for arrays that
    // do not start at 0: with a low bound of 1, element k is at index k + 1.
    return runSub(sub, 0, result.at(result.lowBound() + conditions::ConditionDataElement), preview, false);
}

// Entry point for all the layouts: it prints the first and then calls the method of each following
// one, so an override of a later method still takes part. With three layouts the loop runs sub 2
// and 3, which are entries 0 and 1 of the table. Each call collects the conditions for itself.
bool TfrmVRBaseOpt::PrintSubByConditions1(bool preview) {
    bool printed = printSubByConditions(1, preview);
    using Print = bool (TfrmVRBaseOpt::*)(bool);
    static constexpr Print following[] = {
        &TfrmVRBaseOpt::PrintSubByConditions2, &TfrmVRBaseOpt::PrintSubByConditions3,
        &TfrmVRBaseOpt::PrintSubByConditions4, &TfrmVRBaseOpt::PrintSubByConditions5};
    for (int sub = 2; sub <= SubLayoutCount(); ++sub)
        printed = (this->*following[sub - 2])(preview);
    return printed;
}
bool TfrmVRBaseOpt::PrintSubByConditions2(bool preview) {
    return printSubByConditions(2, preview);
}
bool TfrmVRBaseOpt::PrintSubByConditions3(bool preview) {
    return printSubByConditions(3, preview);
}
bool TfrmVRBaseOpt::PrintSubByConditions4(bool preview) {
    return printSubByConditions(4, preview);
}
bool TfrmVRBaseOpt::PrintSubByConditions5(bool preview) {
    return printSubByConditions(5, preview);
}

// The key goes to the build step as it is, without collecting conditions, and the quiet flag is
// passed on to runLayout.
bool TfrmVRBaseOpt::printSubsOfVoucher(const Variant& voucherKey, bool preview) {
    // A voucher need not have rows for every layout after its main one: no word when one has none.
    bool printed = false;
    for (int sub = 1; sub <= SubLayoutCount(); ++sub)
        printed = runSub(sub, 1, voucherKey, preview, true);
    return printed;
}

// Previews through PrintSubByConditions1, which goes on to the later layouts itself. The call runs
// inside reportingFailures because SetSubLayouts and the steps below it can throw.
void TfrmVRBaseOpt::btnPreviewHANDClick(platform::Component*) {
    reportingFailures([this] { PrintSubByConditions1(true); });
}
