// Composing the report query and the requests that build one: by the conditions on the form, for
// one voucher, for its pictures.
#include "report/VRBaseOptFPrivate.h"

#include "conditions/ConditionValues.h"

using platform::Variant;

namespace {

// The text trimmed, with the keyword in front unless it starts with it, and a blank after it.
QString withKeyword(const QString& text, const QString& keyword, const QString& prefix) {
    // The keyword includes its blank, so a text starting with "selected" is not taken for one. "a,
    // b" becomes "Select a, b ", while "select a" keeps its own keyword and only gains the closing
    // blank.
    const QString t = text.trimmed();
    return (t.toUpper().startsWith(keyword) ? t : prefix + t) + QLatin1Char(' ');
}

} // namespace

void TfrmVRBaseOpt::SetSelectText(const QString& text) {
    d->SelectText = withKeyword(text, QStringLiteral("SELECT "), QStringLiteral("Select "));
}

void TfrmVRBaseOpt::SetFromText(const QString& text) {
    d->FromText = withKeyword(text, QStringLiteral("FROM "), QStringLiteral(" From "));
}

QString TfrmVRBaseOpt::whereClause(const QString& text) {
    // A bare keyword would leave the query malformed: no condition, no WHERE.
    return text.trimmed().isEmpty() ? QString()
                                    : withKeyword(text, QStringLiteral("WHERE "), QStringLiteral(" Where "));
}

void TfrmVRBaseOpt::SetWhereText(const QString& text) {
    d->WhereText = whereClause(text);
}

const QString& TfrmVRBaseOpt::SelectText() const {
    return d->SelectText;
}

const QString& TfrmVRBaseOpt::FromText() const {
    return d->FromText;
}

const QString& TfrmVRBaseOpt::WhereText() const {
    return d->WhereText;
}

// Builds "(field condition)" and joins it with "and": "(A=1)" followed by B and "=2" gives "(A=1)
// and (B=2)". An empty field or condition leaves where as it is, so unused conditions need no test
// by the caller.
void TfrmVRBaseOpt::AppendCondition(QString& where, const QString& field, const QString& condition) {
    if (field.isEmpty() || condition.isEmpty())
        return;
    const QString part = QLatin1Char('(') + field + condition + QLatin1Char(')');
    where = where.isEmpty() ? part : where + QStringLiteral(" and ") + part;
}

void TfrmVRBaseOpt::ComposeWhere(const QString& where, const QString& mainTable) {
    SetWhereText(composedWhere(where, mainTable));
}

// Joins the condition with the user's rights, taken from the first element of PowerData. The main
// table's name is not used in the text; when it is empty, no rights are added.
QString TfrmVRBaseOpt::composedWhere(const QString& where, const QString& mainTable) const {
    QString w = where.trimmed();
    if (mainTable.trimmed().isEmpty())
        return w;
    if (!w.isEmpty()) {
        const qsizetype keyword = w.toUpper().indexOf(QLatin1String("WHERE "));
        // The brackets keep an "or" in the condition from getting round the rights: "Where A=1 or
        // B=2" with rights "C=3" gives "Where (A=1 or B=2) and (C=3)". The 6 is the length of
        // "WHERE " with its blank.
        if (keyword >= 0)
            w.insert(keyword + 6, QLatin1Char('('));
        else
            w.prepend(QLatin1Char('('));
        w += QLatin1Char(')');
    }
    const Variant& rights = d->PowerData.deref();
    const QString r = rights.isArray() && rights.count() > 0
                          ? platform::ScalarText(rights.at(rights.lowBound()))
                          : QString();
    if (r.isEmpty())
        return w;
    // Without a condition the rights alone form the clause.
    if (w.isEmpty())
        return QStringLiteral(" Where ") + r;
    return w + QStringLiteral(" and (") + r + QLatin1Char(')');
}

// Does nothing here. The callers pass 0 with the collected condition values or 1 with a voucher
// key, and expect the query value or the stored query parts to be filled.
void TfrmVRBaseOpt::BuildQuery(int, const Variant&, Variant&) {}

// Reads the stored WHERE text and writes it back with the rights added, leaving the query value
// alone. With a main table set, a second call without a fresh WHERE text would add the rights
// twice.
void TfrmVRBaseOpt::ComposeQuery(Variant&) {
    ComposeWhere(d->WhereText, d->MainTable);
}

// The order is fixed: the conditions are collected first because ConditionResult is read from
// them, then the query is built and composed, then output starts.
bool TfrmVRBaseOpt::PrintByConditions(bool preview) {
    if (!CollectConditions())
        return false;
    const Variant& result = ConditionResult();
    const Variant values = result.at(result.lowBound() + conditions::ConditionDataElement);
    Variant query;
    BuildQuery(0, values, query);
    ComposeQuery(query);
    return PreviewOrPrint(platform::ScalarText(query), preview);
}

// Skips the conditions on the form and builds from the key. With sub layouts the answer comes from
// their run, which follows the main report.
bool TfrmVRBaseOpt::PrintVoucher(const Variant& voucherKey, bool preview) {
    Variant query;
    BuildQuery(1, voucherKey, query);
    ComposeQuery(query);
    const bool printed = PreviewOrPrint(platform::ScalarText(query), preview);
    if (d->SubLayouts.isEmpty())
        return printed;
    return printSubsOfVoucher(voucherKey, preview);
}

int TfrmVRBaseOpt::BuildQueryOnly() {
    if (!CollectConditions())
        return 0;
    const Variant& result = ConditionResult();
    Variant query;
    BuildQuery(0, result.at(result.lowBound() + conditions::ConditionDataElement), query);
    ComposeQuery(query);
    return 0;
}

bool TfrmVRBaseOpt::ExportVoucherPictures(const Variant& voucherKey, int pictureKind, int resolution,
                                          const QString& pathPrefix, const QString&) {
    Variant query;
    BuildQuery(1, voucherKey, query);
    ComposeQuery(query);
    return ExportWithLayout(platform::ScalarText(query), pictureKind, resolution, pathPrefix);
}
