// Layout styles: any bytes either parse or are refused with a line inside the text and a reason,
// and a refused style changes nothing on a layout. A parsed style written again parses to the same
// style; applied to a layout, it leaves a design that, saved as a style and applied to a fresh
// layout, gives that layout the same design.
#include "FuzzSupport.h"

// The sample layout window of the designer's tests.
#include "platform/designer/SampleLayout.h"

#include "platform/designer/StyleFile.h"

using namespace platform;

namespace {

// The document as its texts are, not as UTF-8 (which a text may not survive).
QString shown(const StyleDocument& d) {
    QStringList out{QString::number(d.format), d.className};
    for (const StyleSection& s : d.sections) {
        out << QLatin1Char('[') + s.name + QLatin1Char(']');
        for (const StyleEntry& e : s.entries)
            out << e.key + (e.quoted ? QStringLiteral("=\"") + e.texts.join(QStringLiteral("\",\"")) +
                                           QLatin1Char('"')
                                     : QLatin1Char('=') + e.bare);
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    StyleDocument document;
    StyleFileError error;
    SampleLayout window;
    const QStringList designed = designState(&window);
    if (!parseStyleText(bytes, document, &error)) {
        fuzz::check(error.isError(), "a refused style gives no reason");
        fuzz::check(error.line >= 0 && error.line <= bytes.count('\n') + 1,
                    "a fault on a line the text lacks");
        fuzz::check(!applyStyleText(&window, bytes, &error), "a refused style applies");
        fuzz::check(designState(&window) == designed, "a refused style changed the layout");
        return 0;
    }
    StyleDocument again;
    if (!parseStyleText(writeStyleText(document), again, &error))
        fuzz::fail(
            QStringLiteral("a written style is refused on line %1: %2").arg(error.line).arg(error.message));
    fuzz::checkEqual(shown(again), shown(document), "a written style reads back differently");

    fuzz::check(applyStyleText(&window, bytes, &error), "a style that parses does not apply");
    const QStringList styled = designState(&window);
    const QByteArray saved = styleText(&window, designableObjects(&window), false);
    SampleLayout fresh;
    if (!applyStyleText(&fresh, saved, &error))
        fuzz::fail(
            QStringLiteral("a saved style is refused on line %1: %2").arg(error.line).arg(error.message));
    fuzz::checkEqual(designState(&fresh).join(QLatin1Char('\n')), styled.join(QLatin1Char('\n')),
                     "a saved style gives another design");
    return 0;
}
