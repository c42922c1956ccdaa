// corvane marks [FILE.mrk]: opens the shipping-mark editor on its own. The editor is the library
// MarkEditor.so beside the program, reached through its one C entry as the host reaches a module.
#include "host/client/Command.h"

#include "platform/system/DynamicLibrary.h"
#include "platform/system/RegistryStore.h"

#include <QCoreApplication>

namespace corvane {
namespace {

// RunMarkEditor(settings, screenshot, error, error size): 0, or 1 with a message.
using RunMarkEditorFunc = int (*)(const char*, const char*, char*, int);

// Marks.ini of the installation lies in its folder; the settings name a path inside it.
QString exePath() {
    // The ClientPath value in the registry wins over the running program's own location, so the
    // editor works on the registered installation even when the program is started from another
    // folder.
    const platform::RegistryStore registry = platform::RegistryStore::open();
    const QString root =
        registry.readString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"));
    // Both branches give a folder followed by a file name. A ClientPath of C:\Corvane becomes
    // C:\Corvane\corvane.
    if (!root.isEmpty())
        return root + QStringLiteral("\\corvane");
    return QCoreApplication::applicationFilePath();
}

int runMarks(const QStringList& args) {
    QString file, table, filter, fields, screenshot;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString* target = a == QLatin1String("--table")        ? &table
                          : a == QLatin1String("--filter")     ? &filter
                          : a == QLatin1String("--fields")     ? &fields
                          : a == QLatin1String("--screenshot") ? &screenshot
                                                               : nullptr;
        if (target) {
            if (i + 1 >= args.size()) {
                err(QStringLiteral("corvane marks: %1 needs a value").arg(a));
                return 2;
            }
            *target = args[++i];
        } else if (a.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            err(QStringLiteral("corvane marks: unexpected argument \"%1\"").arg(a));
            return 2;
        } else {
            file = a;
        }
    }
    // A window shown until it is closed never is without a display.
    if (screenshot.isEmpty() && !canShowWindows()) {
        err(QStringLiteral("corvane marks: no display to show the editor on; write it to a file with "
                           "--screenshot FILE"));
        return 1;
    }
    const QStringList settings{
        QStringLiteral("_Filter1=%1|%2|256|%3").arg(table, file, filter),
        QStringLiteral("_Filter2=") + fields,
        QStringLiteral("_ExePath=") + exePath(),
    };

    platform::DynamicLibrary library;
    if (!library.load(QStringLiteral("MarkEditor.so"), {QCoreApplication::applicationDirPath()})) {
        err(QStringLiteral("corvane marks: %1").arg(library.errorText()));
        return 1;
    }
    auto run = library.function<RunMarkEditorFunc>("RunMarkEditor");
    if (!run) {
        err(QStringLiteral("corvane marks: %1").arg(library.errorText()));
        return 1;
    }
    char error[1024] = {};
    const int rc =
        run(settings.join(QLatin1Char('\n')).toUtf8().constData(),
            screenshot.isEmpty() ? nullptr : screenshot.toUtf8().constData(), error, int(sizeof error));
    if (rc != 0) {
        err(QStringLiteral("corvane marks: %1").arg(QString::fromUtf8(error)));
        return 1;
    }
    if (!screenshot.isEmpty())
        out(QStringLiteral("wrote %1").arg(screenshot));
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("marks"),
    QStringLiteral("[FILE.mrk] [--table NAME] [--filter TEXT] [--fields LEAD=FIELD|...] [--screenshot FILE]"),
    QStringLiteral("opens the shipping-mark editor; with --screenshot writes the window to a PNG and exits"),
    runMarks,
});

} // namespace
} // namespace corvane
