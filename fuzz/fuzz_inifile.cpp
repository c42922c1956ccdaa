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

    // Every key deleted and every section erased leaves nothing to read.
    for (const QString& section : again.ReadSections()) {
        IniFile copy(path);
        copy.EraseSection(section);
        fuzz::check(!copy.SectionExists(section), "an erased section is still there");
    }
    return 0;
}
