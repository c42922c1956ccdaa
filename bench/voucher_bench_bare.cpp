// The bare voucher painter: what the main job is measured against. It reads the rows of the same
// query with one SQLite statement and paints each mold order by hand with QPainter onto a
// QPdfWriter: the printed form's grid and captions, the header fields, two-line stage rows, the
// page number n / m within the voucher and the totals masked on all but the voucher's last page,
// two voucher pages to a Letter sheet as the engine prints them. No report, no datasets, no
// metafiles.

#include "voucher_bench_bare.h"

#include "host/data/Database.h"
#include "host/data/Statement.h"
#include "platform/components/Font.h"
#include "platform/components/FontSubstitutes.h"
#include "platform/report/ReportControl.h"
#include "vouchers/zeze02/Zeze02Background.h"
#include "vouchers/zeze02/Zeze02FmtFields.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

// Lengths in tenths of a millimetre, 254 to the inch, turned into units of 1/96 inch: 2159 / 254 *
// 96 = 816 and 2794 / 254 * 96 = 1056, a Letter sheet. The margin of 10 mm becomes about 37.8.
constexpr double PaperWidth = 2159 / 254.0 * 96;
constexpr double PaperHeight = 2794 / 254.0 * 96;
constexpr double Margin = 100 / 254.0 * 96;
// The number of pages, the first row of a page and the place of its foot row are all computed from
// this one value.
constexpr int RowsPerPage = zeze02::FooterHeight / zeze02::DetailHeight + 1;
const QString Masked = QStringLiteral("************.**");

// layout points into the table that LayoutFields() gives and owns nothing, so that table must
// outlive the painter. column is -1 when the query has no column of that name; the field's text is
// then empty.
struct Field {
    const zeze02::LayoutField* layout;
    int column;
    QHash<QString, QString> codes; // code -> text of a coded field
};

// "20240131" becomes "2024/01/31". A text of any other length gives an empty one, which
// paintFields() does not draw; the characters themselves are not checked.
QString dateText(const QString& ymd) {
    if (ymd.size() != 8)
        return {};
    return ymd.left(4) + u'/' + ymd.mid(4, 2) + u'/' + ymd.mid(6, 2);
}

// "0.05" becomes "5%". Fifteen digits drop the noise of binary fractions: 0.07 * 100 is
// 7.000000000000001 and still prints as "7%". Text that is no number gives an empty result.
QString percentText(const QString& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? QString::number(v * 100, 'g', 15) + u'%' : QString();
}

// The constructor resolves the layout's column names once, so that painting works with indexes
// only. run() reads the statement forward to its end, so a Painter serves for one pass, and the
// statement must outlive it.
class Painter {
public:
    explicit Painter(host::Statement& rows) : m_rows(rows) {
        QHash<QString, int> columns;
        // Names are upper-cased here and at the lookup, so case does not matter. If two columns
        // share a name, insert() keeps the later one.
        for (int i = 0; i < rows.columnCount(); ++i)
            columns.insert(rows.columnName(i).toUpper(), i);
        for (const zeze02::LayoutField& f : zeze02::LayoutFields()) {
            if (!f.shown)
                continue;
            Field field{&f, columns.value(QString::fromLatin1(f.dataField).toUpper(), -1), {}};
            // "1=Text" gives the code "1" and the text "Text"; a further = stays in the text. An
            // item without = stands for itself, since left(-1) and mid(0) both give the whole
            // string.
            for (const QString& item : f.items) {
                const qsizetype eq = item.indexOf(u'=');
                field.codes.insert(item.left(eq), item.mid(eq + 1));
            }
            (f.band == zeze02::FieldBand::Detail   ? m_detail
             : f.band == zeze02::FieldBand::Header ? m_header
                                                   : m_foot)
                .push_back(field);
        }
        m_ta001 = columns.value(QStringLiteral("TA001"));
        m_ta002 = columns.value(QStringLiteral("TA002"));
        m_tb003 = columns.value(QStringLiteral("TB003"));
        m_font =
            platform::printFont(platform::Font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET));
        platform::Font company(QStringLiteral("新細明體"), 18, platform::CHINESEBIG5_CHARSET);
        company.setStyle(platform::fsBold);
        m_companyFont = platform::printFont(company);
    }

    // Paints every voucher of the rows; answers the sheets.
    int run(QPdfWriter& writer) {
        QPainter p(&writer);
        // From here on coordinates are in 1/96 inch: at 1200 dots per inch the factor is 12.5.
        p.scale(writer.resolution() / 96.0, writer.resolution() / 96.0);
        // The loop is always one row ahead: the row that ends a voucher is already the current one
        // and becomes the first of the next. With no rows at all nothing is painted and the answer
        // is 0.
        bool more = m_rows.step();
        while (more) {
            // One voucher's rows, then its pages.
            const QString key = m_rows.text(m_ta001) + m_rows.text(m_ta002);
            // All rows of the voucher are gathered before painting, because its first page already
            // prints the number of pages. Rows of one voucher must come one after another; a key
            // that came back later would count as a new voucher.
            std::vector<std::vector<QString>> rows;
            do {
                std::vector<QString> row(size_t(m_rows.columnCount()));
                for (int i = 0; i < m_rows.columnCount(); ++i)
                    row[size_t(i)] = m_rows.text(i);
                rows.push_back(std::move(row));
                more = m_rows.step();
            } while (more && m_rows.text(m_ta001) + m_rows.text(m_ta002) == key);
            // Rounds up: with 10 rows to a page, 21 rows give (21 + 9) / 10 = 3 pages. The do loop
            // stored at least one row, so there is at least one page.
            const int pages = int((rows.size() + RowsPerPage - 1) / RowsPerPage);
            for (int page = 1; page <= pages; ++page)
                paintPage(p, writer, rows, page, pages);
        }
        return m_sheets;
    }

private:
    // The code is replaced before the format is applied, and a code without an entry stays as it
    // is. An empty total stays empty on earlier pages too, so the mask appears only where there is
    // a figure to hide.
    QString fieldText(const Field& f, const std::vector<QString>& row, bool lastPage) const {
        QString text = f.column >= 0 ? row[size_t(f.column)] : QString();
        if (!f.codes.isEmpty())
            text = f.codes.value(text, text);
        switch (f.layout->format) {
        case zeze02::FieldFormat::Date:
            return dateText(text);
        case zeze02::FieldFormat::Percentage:
            return percentText(text);
        case zeze02::FieldFormat::Total:
            return lastPage || text.isEmpty() ? text : Masked;
        case zeze02::FieldFormat::AsItIs:
            break;
        }
        return text;
    }

    void paintFields(QPainter& p, const std::vector<Field>& fields, const std::vector<QString>& row,
                     double top, bool lastPage) const {
        // The opaque fields' white first, in one path; then their texts.
        QPainterPath fills;
        for (const Field& f : fields)
            fills.addRect(
                QRectF(Margin + f.layout->left, top + f.layout->top, f.layout->width, f.layout->height));
        p.fillPath(fills, Qt::white);
        // A second pass, so that no field's white can cover a text already drawn beside it. A
        // field with empty text has still had its white painted.
        for (const Field& f : fields) {
            const QString text = fieldText(f, row, lastPage);
            if (text.isEmpty())
                continue;
            const QRectF r(Margin + f.layout->left, top + f.layout->top, f.layout->width, f.layout->height);
            p.drawText(r,
                       Qt::TextDontClip | (f.layout->right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                       text);
        }
    }

    void paintPage(QPainter& p, QPdfWriter& writer, const std::vector<std::vector<QString>>& rows, int page,
                   int pages) {
        // m_onSheet is 1 while the lower half is free. Three pages go to the upper half of sheet
        // 1, its lower half and the upper half of sheet 2. The state carries over between
        // vouchers, so a one-page voucher shares its sheet with the next.
        const bool lower = m_onSheet == 1;
        // The writer opens the first page itself when painting begins; a newPage() there would
        // leave an empty sheet in front.
        if (!lower && m_sheets > 0)
            writer.newPage();
        if (!lower)
            ++m_sheets;
        m_onSheet = lower ? 0 : 1;
        const double top = lower ? PaperHeight / 2 : Margin;
        p.save();
        // The background is drawn from its own origin, so the painter is moved for it and then
        // restored. The fields below add Margin and top themselves.
        p.translate(Margin, top);
        zeze02::PaintZeze02Background(p);
        p.restore();

        const bool last = page == pages;
        // The header shows the first row of this page: with 10 rows to a page, page 2 takes index
        // 10.
        const std::vector<QString>& first = rows[size_t((page - 1) * RowsPerPage)];
        p.setPen(Qt::black);
        p.setFont(m_companyFont);
        p.drawText(QRectF(Margin + 73, top, 596, 26), Qt::AlignHCenter | Qt::AlignTop, m_company);
        p.setFont(m_font);
        p.drawText(QRectF(Margin + 670, top + 64, 25, 13), Qt::AlignRight | Qt::AlignTop,
                   QString::number(page));
        p.drawText(QRectF(Margin + 700, top + 64, 19, 13), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(pages));
        paintFields(p, m_header, first, top, last);
        for (int i = 0; i < RowsPerPage; ++i) {
            const size_t r = size_t((page - 1) * RowsPerPage + i);
            // Skips places past the last row and rows with an empty TB003. The position comes from
            // i, so a skipped row leaves a gap and the ones after it do not move up.
            if (r >= rows.size() || rows[r][size_t(m_tb003)].isEmpty())
                continue;
            paintFields(p, m_detail, rows[r], top + zeze02::HeaderHeight + i * zeze02::DetailHeight, last);
        }
        // The foot takes the page's last row: with 21 rows and 10 to a page, page 2 uses index 19
        // and page 3 the smaller of 20 and 29.
        paintFields(p, m_foot,
                    rows[size_t(std::min<qsizetype>(qsizetype(rows.size()) - 1, page * RowsPerPage - 1))],
                    top + zeze02::FootTop, last);
        if (!last)
            p.drawText(QRectF(Margin + 663, top + zeze02::FootTop + 132, 80, 13),
                       Qt::AlignLeft | Qt::AlignTop, QStringLiteral("接下頁..."));
    }

    host::Statement& m_rows;
    std::vector<Field> m_header;
    std::vector<Field> m_detail;
    std::vector<Field> m_foot;
    int m_ta001 = 0;
    int m_ta002 = 0;
    int m_tb003 = 0;
    QFont m_font;
    QFont m_companyFont;
    QString m_company = QStringLiteral("公司名稱");
    int m_sheets = 0;
    // Voucher pages on the current sheet that still has room: 0 or 1. It goes back to 0 once the
    // lower half is used.
    int m_onSheet = 0;
};

} // namespace

// Answers ok = false when no sheet was painted, as when no order lies in the range; sideBare()
// then ends with code 1.
BareRun paintVouchersBare(const QString& database, const QString& type, const QString& first,
                          const QString& last, const QString& pdf) {
    BareRun run;
    // The faces the module's windows print with.
    platform::installFontSubstitutes();
    QElapsedTimer clock;
    // Started after the fonts are set up and before the database is opened, so opening and query
    // count as part of the bare work.
    clock.start();
    host::Database db(database, host::Database::Mode::ReadOnly);
    // The rows and columns of the mold-order query, written for SQLite by hand.
    host::Statement rows = db.prepare(QStringLiteral(
        "SELECT MTMTA.*, MTMTB.*, TB009||'-'||TB010||'-'||TB011 AS TB009C, TA031+TA032 AS TA031C, "
        "TA020+TA033 AS TA020C, MB002 AS MTMMB002, MB003 AS MTMMB003, MB004 AS MTMMB004, MB005 AS MTMMB005, "
        "MB006 AS MTMMB006, MA002 AS COPMA002, MA008 AS COPMA008, MA009 AS COPMA009, MQ002 AS CMSMQ002 "
        "FROM MTMTA LEFT JOIN MTMTB ON TA001=TB001 AND TA002=TB002 LEFT JOIN CMSMQ ON TA001=MQ001 "
        "LEFT JOIN COPMA ON TA007=MA001 LEFT JOIN MTMMB ON TA006=MB001 "
        "WHERE TA001 = ?1 AND TA002 BETWEEN ?2 AND ?3"));
    rows.bind(1, type).bind(2, first).bind(3, last);
    QPdfWriter writer(pdf);
    // Resolution and page layout must be set before run() creates its QPainter, which opens the
    // first page with them. The margins are zero because the painter adds its own.
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    Painter painter(rows);
    run.sheets = painter.run(writer);
    // The QPainter inside run() is gone by now, which has ended the document: the time includes
    // writing its end, and the size read next is that of the whole file.
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    run.pdfBytes = QFileInfo(pdf).size();
    run.ok = run.sheets > 0;
    return run;
}

} // namespace bench
