/*
 * Answers a sign-off request with the stored steps of its vouchers. One query runs per form; its
 * rows are first gathered in a list, because the matrix needs their number before it can be
 * created, and are then copied over with the column as first index.
 */
#include "host/appserver/SignOffHistory.h"

#include "host/data/SqlConnection.h"

namespace host {

using platform::Variant;

namespace {
constexpr int TextColumns = 13; // TS006 .. TS018
}

Variant signOffAnswer(SqlConnection& db, const QList<SignOffForm>& forms) {
    const QString sql =
        QStringLiteral("SELECT TS006, TS007, TS008, TS009, TS010, TS011, TS012, TS013, TS014, TS015, TS016, "
                       "TS017, TS018, SP003 "
                       "FROM ADMTS LEFT JOIN ADMSP ON SP001 = TS015 "
                       "WHERE TS001 = ?1 AND TS002 = ?2 AND TS003 = ?3 AND TS004 = ?4 ORDER BY TS005");
    // Two forms give an array from 0 to 2: the count 2, then two entries. No forms give an array
    // that holds just 0.
    Variant answer = Variant::array(0, int(forms.size()));
    answer[0] = Variant(int(forms.size()));
    for (int f = 0; f < forms.size(); ++f) {
        const SignOffForm& form = forms[f];
        QList<QList<Variant>> rows;
        db.query(sql, {form.formType, form.sheetNo, form.parameter3, form.parameter4},
                 [&](const QList<Variant>& cells) {
                     QList<Variant> row;
                     for (int c = 0; c < TextColumns; ++c)
                         row.append(Variant(platform::ScalarText(cells[c])));
                     // The LEFT JOIN keeps a step whose signer has no ADMSP row; SP003 is then
                     // null.
                     row.append(platform::IsNullValue(cells[TextColumns])
                                    ? Variant::null()
                                    : Variant(cells[TextColumns].toBytes()));
                     rows.append(row);
                 });
        QList<Variant> entry = {form.programId, form.formType, form.sheetNo, form.parameter3,
                                form.parameter4};
        if (!rows.isEmpty()) {
            // Bounds are inclusive: columns 0 to 13 make 14, and three steps make rows 0 to 2.
            Variant matrix = Variant::array2D({0, TextColumns}, {0, int(rows.size()) - 1});
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c <= TextColumns; ++c)
                    matrix.element(c, r) = rows[r][c];
            entry.append(matrix);
        }
        answer[f + 1] = Variant(entry);
    }
    return answer;
}

} // namespace host
