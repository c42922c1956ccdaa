// Loading rows into a sorted list view: row by row, one begin and end update per row (as the
// selection panel adds them), and all rows in one update, beside the bare cost of sorting the
// captions and handing the rows to the tree widget.
//   listview_bench [--rows N]   (default 20000)
#include "BenchClock.h"

#include "platform/components/Form.h"
#include "platform/components/ListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

void usage(FILE* to) {
    std::fputs("usage: listview_bench [--rows N]\n"
               "  loads N rows (default 20000) into a sorted list view three ways and prints the time\n"
               "  of each beside sorting the captions and filling a bare tree widget\n",
               to);
}

// The time to load the captions into a fresh sorted list view with add.
double load(const QStringList& captions, const std::function<void(platform::ListView*, const QString&)>& add,
            bool oneUpdate) {
    platform::Form form;
    auto* view = new platform::ListView(&form);
    view->setParentControl(&form);
    view->setSortType(platform::stText);
    return millisecondsOf([&] {
        if (oneUpdate)
            view->items()->beginUpdate();
        for (const QString& c : captions)
            add(view, c);
        if (oneUpdate)
            view->items()->endUpdate();
    });
}

} // namespace

int main(int argc, char** argv) {
    // The list views need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 20000;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            usage(stdout);
            return 0;
        }
        bool ok = false;
        if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
            rows = args[++i].toInt(&ok);
        if (!ok || rows < 1) {
            usage(stderr);
            return 2;
        }
    }

    QStringList captions;
    QRandomGenerator random(1);
    for (int i = 0; i < rows; ++i)
        captions << QStringLiteral("%1").arg(random.bounded(1000000), 7, 10, QLatin1Char('0'));

    const auto plainAdd = [](platform::ListView* v, const QString& c) { v->items()->add()->setCaption(c); };
    const auto ownUpdate = [](platform::ListView* v, const QString& c) {
        v->items()->beginUpdate();
        v->items()->add()->setCaption(c);
        v->items()->endUpdate();
    };
    const double rowByRow = load(captions, plainAdd, false);
    const double perRowUpdate = load(captions, ownUpdate, false);
    const double oneUpdate = load(captions, plainAdd, true);

    const double bare = millisecondsOf([&] {
        QStringList sorted = captions;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QTreeWidget tree;
        QList<QTreeWidgetItem*> items;
        items.reserve(sorted.size());
        for (const QString& c : sorted)
            items << new QTreeWidgetItem(QStringList{c});
        tree.addTopLevelItems(items);
    });

    std::printf("rows: %d\n", rows);
    std::printf("sorted list, row by row:             %9.1f ms\n", rowByRow);
    std::printf("sorted list, an update per row:      %9.1f ms\n", perRowUpdate);
    std::printf("sorted list, all rows in one update: %9.1f ms\n", oneUpdate);
    std::printf("bare: sort captions, fill a tree:    %9.1f ms\n", bare);
    return 0;
}
