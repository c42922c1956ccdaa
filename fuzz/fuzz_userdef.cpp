// Saved condition sets as the server stores them, loaded into a condition form. Input: a byte
// that picks the date kind and separator, then rows separated by 0x1E of fields separated by
// 0x1F: control name, stored value, kind, flag, and "A" when the value is stored as JSON.
//
// Whatever the rows, a row the form refuses changes nothing; and the values the form then holds,
// saved and loaded into a second form, give that form the same values.
#include "ConditionSetForm.h"
#include "FuzzSupport.h"

#include "host/services/VariantJson.h"
#include "platform/components/MessageDialog.h"

#include <map>

#include <memory>

using platform::Variant;

namespace {

struct StoredRow {
    QString name, value, kind, flag;
    bool json = false;
};

// The row as the server answers it: a JSON value decoded, Null when it no longer decodes.
Variant answered(const StoredRow& r) {
    Variant value(r.value);
    if (r.json) {
        try {
            value = host::VariantJson::decode(r.value);
        } catch (const platform::VariantError&) {
            value = Variant::null();
        }
    }
    return Variant(QList<Variant>{r.name, value, r.kind, r.flag});
}

// The row as the server stores it: arrays as JSON, anything else as its text.
StoredRow stored(const Variant& row) {
    const Variant value = row.at(1);
    const bool json = value.isArray();
    return {ScalarText(row.at(0)), json ? host::VariantJson::encode(value) : ScalarText(value),
            ScalarText(row.at(2)), ScalarText(row.at(3)), json};
}

QList<StoredRow> saved(ConditionSetForm& form) {
    QList<StoredRow> rows;
    for (const QString& name : ConditionSetForm::fieldNames())
        rows << stored(conditions::EncodeUserDefRow(&form, form.dates(), name));
    return rows;
}

QString shown(const QList<StoredRow>& rows) {
    QStringList out;
    for (const StoredRow& r : rows)
        out << QStringList{r.name, r.value, r.kind, r.flag, r.json ? "A" : "T"}.join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n'));
}

// The forms of one date kind and separator, made once: making one takes longer than a run. Each run
// starts by giving them the values they were made with, which must bring them back to that state.
struct FormPair {
    std::unique_ptr<ConditionSetForm> form, other;
    QList<StoredRow> initial;
};

ConditionSetForm& reset(ConditionSetForm& form, const QList<StoredRow>& initial) {
    for (const StoredRow& row : initial) {
        QString problem;
        if (!conditions::ApplyUserDefRow(&form, form.dates(), answered(row), &problem))
            fuzz::fail(QStringLiteral("an initial value is refused: %1").arg(problem));
    }
    fuzz::checkEqual(shown(saved(form)), shown(initial), "a form given its initial values back differs");
    return form;
}

FormPair& forms(int kind, const QString& separator) {
    // Never destroyed: at exit the widgets would outlive Qt's own state.
    static auto* made = new std::map<QString, FormPair>;
    FormPair& p = (*made)[QString::number(kind) + separator];
    if (!p.form) {
        p.form = std::make_unique<ConditionSetForm>(kind, separator);
        p.other = std::make_unique<ConditionSetForm>(kind, separator);
        p.initial = saved(*p.form);
    }
    reset(*p.form, p.initial);
    reset(*p.other, p.initial);
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv);
    platform::setMessageDialogResponder(
        [](const platform::MessageDialogRequest&) { return int(platform::mrOk); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // System information never gives an empty separator: "/" stands in for it.
    static const QStringList separators{"/", "-", "."};
    FormPair& pair = forms(data[0] % 5 + 1, separators[(data[0] / 5) % separators.size()]);
    ConditionSetForm& form = *pair.form;
    QList<StoredRow> rows;
    for (const QString& line : fuzz::text(data + 1, size - 1).split(QChar(0x1E))) {
        const QStringList f = line.split(QChar(0x1F));
        rows << StoredRow{f.value(0), f.value(1), f.value(2), f.value(3), f.value(4) == QLatin1String("A")};
    }

    for (const StoredRow& row : rows) {
        const QString before = shown(saved(form));
        QString problem;
        if (!conditions::ApplyUserDefRow(&form, form.dates(), answered(row), &problem))
            fuzz::checkEqual(shown(saved(form)), before, "a refused row changed the form");
    }

    const QList<StoredRow> first = saved(form);
    ConditionSetForm& other = *pair.other;
    for (const StoredRow& row : first) {
        QString problem;
        if (!conditions::ApplyUserDefRow(&other, other.dates(), answered(row), &problem))
            fuzz::fail(QStringLiteral("a saved row is refused: %1\n  row: %2").arg(problem, shown({row})));
    }
    fuzz::checkEqual(shown(saved(other)), shown(first), "saved values load into another form differently");
    return 0;
}
