// Loads saved condition values of growing size into a grid and a selection panel's list, as the
// condition form does when a saved set is loaded, and prints the time of each beside the bare
// work of splitting the stored text (or building the rows) the loading cannot do without. Twice
// the values should take about twice the time.
//
//   userdef_bench [--fields N]   (largest size; the runs take N/4, N/2 and N; default 200000)
#include "conditions/UserDefCodec.h"
#include "controls/SelectPnl.h"
#include "platform/components/Form.h"
#include "platform/components/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using platform::Variant;

namespace {

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void gridRun(platform::Form* form, int fields) {
    auto* grid = new platform::StringGrid(form);
    grid->setName(QStringLiteral("grdBench"));
    grid->setParentControl(form);
    grid->setColCount(2);
    grid->setRowCount(fields + 1);
    QString text;
    for (int i = 0; i < fields; ++i)
        text += QStringLiteral("G%1;").arg(i);

    QElapsedTimer bare;
    bare.start();
    const qsizetype pieces = text.split(QLatin1Char(';')).size();
    const double bareMs = msSince(bare);

    QElapsedTimer load;
    load.start();
    conditions::ApplyUserDefRow(form, {}, Variant(QList<Variant>{"grdBench", text, "", ""}));
    const double loadMs = msSince(load);
    std::printf("grid   %7d fields: load %9.1f ms   split alone %7.1f ms (%lld pieces)\n", fields, loadMs,
                bareMs, qlonglong(pieces));
    delete grid;
}

void listRun(platform::Form* form, int rows) {
    auto* panel = new controls::TSelectPanel(form);
    panel->setName(QStringLiteral("splBench"));
    panel->setParentControl(form);
    panel->setStyle(controls::sp_Discrete);
    QElapsedTimer bare;
    bare.start();
    QList<Variant> stored;
    for (int i = 0; i < rows; ++i)
        stored << Variant(QList<Variant>{QStringLiteral("M%1").arg(i), QStringLiteral("mold %1").arg(i)});
    const double bareMs = msSince(bare);

    QElapsedTimer load;
    load.start();
    conditions::LoadListRows(panel, Variant(stored));
    const double loadMs = msSince(load);
    std::printf("list   %7d rows:   load %9.1f ms   rows alone  %7.1f ms (%d listed)\n", rows, loadMs, bareMs,
                panel->ListBox->items()->count());
    delete panel;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int fields = 200000;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            std::printf("usage: userdef_bench [--fields N]\n");
            return 0;
        }
        if (args[i] == QLatin1String("--fields") && i + 1 < args.size() && args[i + 1].toInt() > 0) {
            fields = args[++i].toInt();
        } else {
            std::fprintf(stderr, "userdef_bench: unknown option %s (try --help)\n", qPrintable(args[i]));
            return 2;
        }
    }
    platform::Form form;
    for (int n : {fields / 4, fields / 2, fields})
        gridRun(&form, n);
    for (int n : {fields / 40, fields / 20, fields / 10})
        listRun(&form, n);
    return 0;
}
