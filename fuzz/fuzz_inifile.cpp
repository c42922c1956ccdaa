// Ini files: whatever the bytes, reading answers every section and key it lists, and writing each
// value back, saving and reading again gives the same sections, keys and values.
#include "FuzzSupport.h"

#include "platform/system/IniFile.h"

#include <QStringList>

using platform::IniFile;

namespace {

// Sections, keys and the value each key reads as, in file order.
QStringList contents(const IniFile& ini) {
    QStringList out;
    for (const QString& section : ini.ReadSections()) {
        fuzz::check(ini.SectionExists(section), "a listed section does not exist");
        out << QLatin1Char('[') + section + QLatin1Char(']');
        for (const QString& key : ini.ReadSection(section)) {
            fuzz::check(ini.ValueExists(section, key), "a listed key does not exist");
            out << key + QLatin1Char('=') + ini.ReadString(section, key, QStringLiteral("<default>"));
            ini.ReadInteger(section, key, 0);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bytes that are not UTF-8 are read in the system code page: Big5, as an installation has it.
    qputenv("CORVANE_CODEPAGE", "950");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratchFile(QStringLiteral("input.ini"));
    fuzz::writeScratchFile(path, fuzz::bytes(data, size));
    IniFile ini(path);
    fuzz::check(ini.errorText().isEmpty(), "a small regular file is refused");
    const QStringList read = contents(ini);

    // Written back key by key (each keeps its first value), saved, read again.
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            ini.WriteString(section, key, ini.ReadString(section, key, QString()));
    fuzz::check(contents(ini) == read, "writing the values read changes what reads back");
    QString error;
    if (!ini.UpdateFile(&error))
        fuzz::fail(QStringLiteral("cannot save: %1").arg(error));
    const IniFile again(path);
    fuzz::checkEqual(contents(again).join(QLatin1Char('\n')), read.join(QLatin1Char('\n')),
                     "a saved file reads back differently");

    // A new key, a deleted key, an erased section: that changes, and nothing else does (for the
    // first sections, so that a file of many sections does not take long).
    const QStringList sections = again.ReadSections().mid(0, 4);
    for (const QString& section : sections) {
        IniFile added(path);
        added.WriteString(section, QStringLiteral("FuzzAdded"), QStringLiteral(" added = value "));
        if (!added.UpdateFile(&error))
            fuzz::fail(QStringLiteral("cannot save: %1").arg(error));
        const IniFile reread(path);
        fuzz::checkEqual(reread.ReadString(section, QStringLiteral("FuzzAdded"), QString()),
                         QStringLiteral(" added = value "),
                         "a key written into a section reads back otherwise");
        QStringList expected = read;
        if (!again.ValueExists(section, QStringLiteral("FuzzAdded"))) {
            const qsizetype header = expected.indexOf(QLatin1Char('[') + section + QLatin1Char(']'));
            qsizetype end = header + 1;
            while (end < expected.size() && !expected[end].startsWith(QLatin1Char('[')))
                ++end;
            expected.insert(end, QStringLiteral("FuzzAdded= added = value "));
        }
        fuzz::checkEqual(contents(reread).join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')),
                         "writing a key changed other keys");
        fuzz::writeScratchFile(path, fuzz::bytes(data, size));

        IniFile removed(path);
        const QStringList keys = removed.ReadSection(section);
        if (!keys.isEmpty()) {
            removed.DeleteKey(section, keys.first());
            fuzz::check(!removed.ValueExists(section, keys.first()), "a deleted key is still there");
        }
        removed.EraseSection(section);
        fuzz::check(!removed.SectionExists(section), "an erased section is still there");
        for (const QString& other : sections) {
            if (other.compare(section, Qt::CaseInsensitive) != 0)
                fuzz::check(removed.ReadSection(other) == again.ReadSection(other),
                            "erasing a section changed another");
        }
    }
    return 0;
}
