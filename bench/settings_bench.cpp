// Reading settings files with many sections: the registry store and ini parsers beside the bare
// cost of reading the file and splitting it into lines.
//   settings_bench [--sections N]   (default 40000)
#include "BenchClock.h"

#include "platform/system/IniFile.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// The caller picks the stream: standard output when help was asked for, standard error for wrong
// arguments.
void usage(FILE* to) {
    std::fputs("usage: settings_bench [--sections N]\n"
               "  parses a registry store and an ini file of N sections (default 40000) and prints the\n"
               "  time of each beside the time of reading the file and splitting it into lines\n",
               to);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int sections = 40000;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            usage(stdout);
            return 0;
        }
        // Stays false unless --sections is followed by a number that parses. An unknown option, a
        // missing value and "abc" therefore all end in the usage text and exit code 2, as does a
        // number below 1.
        bool ok = false;
        if (args[i] == QLatin1String("--sections") && i + 1 < args.size())
            sections = args[++i].toInt(&ok);
        if (!ok || sections < 1) {
            usage(stderr);
            return 2;
        }
    }

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    QByteArray text;
    // Each round adds three lines; for i = 7 they are [Software\Vendor7], Path=C:\Program7 and
    // Version=1.
    for (int i = 0; i < sections; ++i)
        text += "[Software\\Vendor" + QByteArray::number(i) + "]\nPath=C:\\Program" + QByteArray::number(i) +
                "\nVersion=1\n";
    // The section looked up later stands after all the others, so a parser that stopped early
    // would not find it.
    text += "[Software\\NRV\\Corvane]\nClientPath=C:\\ERP\n";
    // Checked before anything is written, so that too large a number of sections ends with a clear
    // message instead of a failed lookup.
    if (text.size() > platform::MaxSettingsFileSize) {
        std::fprintf(stderr, "settings_bench: %d sections make %lld bytes, beyond the %lld-byte limit\n",
                     sections, qlonglong(text.size()), qlonglong(platform::MaxSettingsFileSize));
        return 2;
    }
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        std::fprintf(stderr, "settings_bench: cannot write %s\n", qPrintable(name));
        return 1;
    }
    // The file must be closed before the timings, since written bytes may still sit in the buffer
    // of f and the readers open the file by name.
    f.close();

    // The text has 3 line breaks per section and 2 for the last one. With 40000 sections that
    // makes 120002 breaks, and the split gives 120003 parts, counting the empty one after the
    // final break.
    qsizetype lines = 0;
    const double bare = millisecondsOf([&] {
        QByteArray bytes;
        platform::readSettingsFile(name, &bytes);
        lines = QString::fromUtf8(bytes).split(QLatin1Char('\n')).size();
    });
    QString path;
    // The time covers opening the store from the file and one lookup, not the lookup alone. The
    // ini measurement below is built the same way.
    const double store = millisecondsOf([&] {
        path = platform::RegistryStore::openFile(name).readString(QStringLiteral("Software\\NRV\\Corvane"),
                                                                  QStringLiteral("ClientPath"));
    });
    QString value;
    const double ini = millisecondsOf([&] {
        value = platform::IniFile(name).ReadString(QStringLiteral("Software\\NRV\\Corvane"),
                                                   QStringLiteral("ClientPath"), QString());
    });
    // Times mean nothing if the value was not read, so both parsers must return the expected path
    // before the table is printed.
    if (path != QLatin1String("C:\\ERP") || value != path) {
        std::fprintf(stderr, "settings_bench: the last section was not found\n");
        return 1;
    }
    std::printf("%d sections, %lld bytes, %lld lines\n", sections, qlonglong(text.size()), qlonglong(lines));
    std::printf("  read and split (bare limit)  %8.1f ms\n", bare);
    std::printf("  registry store               %8.1f ms\n", store);
    std::printf("  ini file                     %8.1f ms\n", ini);
    return 0;
}
