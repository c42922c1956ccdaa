/*
 * Reads the sign-off rows of each form asked for and packs them, with the signers' pictures, into
 * one nested array. One query runs per form, and its cells are taken by position, so the column
 * list and the two constants must change together.
 */
#include "host/appserver/SignOffHistory.h"

#include "host/data/SqlConnection.h"

#include <QHash>

namespace host {

using platform::Variant;

namespace {
// Cells 0 to 12 are text, so this count is also the index of SP003, the cell after them.
constexpr int TextColumns = 13; // TS006 .. TS018
constexpr int SignerColumn = 9; // TS015, the signer whose picture SP003 is
} // namespace

Variant signOffAnswer(SqlConnection& db, const QList<SignOffForm>& forms) {
    // The LEFT JOIN keeps a sign-off whose signer has no ADMSP row; its picture is then null.
    const QString sql =
        QStringLiteral("SELECT TS006, TS007, TS008, TS009, TS010, TS011, TS012, TS013, TS014, TS015, TS016, "
                       "TS017, TS018, SP003 "
                       "FROM ADMTS LEFT JOIN ADMSP ON SP001 = TS015 "
                       "WHERE TS001 = ?1 AND TS002 = ?2 AND TS003 = ?3 AND TS004 = ?4 ORDER BY TS005");
    // Slot 0 holds the number of forms and form f sits at f + 1, so an empty list still answers an
    // array holding 0.
    Variant answer = Variant::array(0, int(forms.size()));
    answer[0] = Variant(int(forms.size()));
    // A signer signs many vouchers with one picture: the answer holds it once.
    QHash<QString, Variant> pictures;
    for (int f = 0; f < forms.size(); ++f) {
        const SignOffForm& form = forms[f];
        QList<QList<Variant>> rows;
        db.query(sql, {form.formType, form.sheetNo, form.parameter3, form.parameter4},
                 [&](const QList<Variant>& cells) {
                     QList<Variant> row;
                     for (int c = 0; c < TextColumns; ++c)
                         row.append(Variant(platform::ScalarText(cells[c])));
                     const Variant& bytes = cells[TextColumns];
                     if (platform::IsNullValue(bytes)) {
                         row.append(Variant::null());
                     } else {
                         auto it = pictures.find(row[SignerColumn].toText());
                         // The bytes are compared as well, so a picture that differs from the one
                         // kept for that signer replaces it instead of being answered with the old
                         // one.
                         if (it == pictures.end() || it->toBytes() != bytes.toBytes())
                             it = pictures.insert(row[SignerColumn].toText(), Variant(bytes.toBytes()));
                         row.append(*it);
                     }
                     rows.append(row);
                 });
        QList<Variant> entry = {form.programId, form.formType, form.sheetNo, form.parameter3,
                                form.parameter4};
        // A form without rows keeps five elements and gets no matrix, whose upper row bound would
        // be -1.
        if (!rows.isEmpty()) {
            // The column index comes first and both bounds are inclusive: two rows give 0 to 13 by
            // 0 to 1, with the picture in column 13.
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
