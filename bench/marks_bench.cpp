// Loading a shipping mark: the editor reading drawings of growing size, beside the bare cost of
// parsing the same bytes and of placing as many mark shapes on a panel.
//   marks_bench [--entities N]   (default: 250, 500, 1000 and 2000)
#include "BenchClock.h"

#include "marks/CanvasPanel.h"
#include "marks/KtEpsF_01.h"
#include "marks/MyEntity.h"
#include "marks/MyReader.h"

#include "platform/components/MarkShape.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/Panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

void usage(FILE* to) {
    std::fputs("usage: marks_bench [--entities N]\n"
               "  saves drawings of N shapes and texts (default 250, 500, 1000, 2000), loads each in the\n"
               "  mark editor and prints the time beside parsing the file and placing N bare shapes\n",
               to);
}

// A drawing of n entities, two shapes for every text label, saved to path.
QByteArray makeDrawing(int n, const QString& path) {
    marks::TfrmKTEpsF_01 editor(nullptr);
    marks::TCanvasPanel* page = editor.Page();
    for (int i = 0; i < n; ++i) {
        page->SetEntityKind(i % 3 == 2 ? marks::osLabel : marks::osShape);
        marks::TMyEntity* e = page->CreateEntity((i * 7) % 300, (i * 13) % 300, true, 40, 30);
        e->setCaption(QStringLiteral("C/NO. %1").arg(i));
        e->AfterLoad();
    }
    if (!editor.SaveMarkFile(path))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every list of the file read without a component: what the bytes alone cost.
double parseOnly(const QByteArray& data) {
    return millisecondsOf([&] {
        marks::TMyReader reader(data);
        reader.readHeader();
        while (!reader.atEnd())
            reader.readList();
    });
}

double bareShapes(int n) {
    platform::Panel panel(nullptr);
    panel.setBounds(0, 0, 400, 400);
    return millisecondsOf([&] {
        for (int i = 0; i < n; ++i) {
            auto* s = new platform::MarkShape(&panel);
            s->setParentControl(&panel);
            s->setBounds((i * 13) % 300, (i * 7) % 300, 40, 30);
            s->setCaption(QStringLiteral("C/NO. %1").arg(i));
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes{250, 500, 1000, 2000};
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            usage(stdout);
            return 0;
        } else if (args[i] == QLatin1String("--entities") && i + 1 < args.size() &&
                   args[i + 1].toInt(&ok) > 0 && ok && args[i + 1].toInt() <= marks::TMyReader::MaxEntities) {
            sizes = {args[++i].toInt()};
        } else {
            usage(stderr);
            return 2;
        }
    }
    // Messages of the editor go to standard error and take their first answer.
    platform::setMessageDialogResponder([](const platform::MessageDialogRequest& r) {
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        return int(platform::mrNo);
    });
    QTemporaryDir dir;
    std::printf("%9s %10s %12s %12s %12s %14s\n", "entities", "bytes", "load ms", "parse ms", "bare ms",
                "load us/entity");
    for (int n : sizes) {
        const QString path = dir.filePath(QStringLiteral("bench-%1.mrk").arg(n));
        const QByteArray data = makeDrawing(n, path);
        if (data.isEmpty()) {
            std::fprintf(stderr, "marks_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
        marks::TfrmKTEpsF_01 editor(nullptr);
        editor.SetLoadPauses(0, 0); // the 1 ms rest per entity is the progress bar's, not reading
        editor.show();              // as the user has it: on the screen
        QApplication::processEvents();
        bool loaded = false;
        const double load = millisecondsOf([&] { loaded = editor.LoadMarkFile(path); });
        if (!loaded || editor.Page()->Entities().size() != n) {
            std::fprintf(stderr, "marks_bench: the drawing of %d entities did not load whole\n", n);
            return 1;
        }
        std::printf("%9d %10lld %12.1f %12.1f %12.1f %14.1f\n", n, qlonglong(data.size()), load,
                    parseOnly(data), bareShapes(n), load * 1000.0 / n);
        std::fflush(stdout);
    }
    return 0;
}
