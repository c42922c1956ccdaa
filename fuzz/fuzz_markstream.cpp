// Component streams, the form of mark files: any bytes either read as property lists or raise
// StreamError at a byte inside them; lists read and written again read back the same, and in the
// same bytes from then on; and any text or list of texts the writer writes reads back unchanged.
#include "FuzzSupport.h"

#include "platform/components/ComponentStream.h"

using namespace platform;

namespace {

using List = std::vector<StreamProperty>;

QByteArray written(const QList<List>& lists) {
    PropertyListWriter w;
    for (const List& l : lists)
        w.writeList(l);
    return w.data();
}

QList<List> readAll(const QByteArray& bytes) {
    PropertyListReader r(bytes);
    r.readHeader();
    QList<List> lists;
    while (!r.atEnd())
        lists << r.readList();
    return lists;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);

    // The input as texts: one text, and its NUL-separated parts as a list of texts.
    const QString text = fuzz::text(data, size);
    const List texts{
        StreamProperty{QStringLiteral("Caption"), StreamValue::ofText(text), 0},
        StreamProperty{QStringLiteral("Lines"), StreamValue::ofStrings(text.split(QChar(0))), 0}};
    if (text.toUtf8().size() <= StreamLimits().maxTextBytes)
        fuzz::check(readAll(written({texts})) == QList<List>{texts}, "a text written does not read back");

    QList<List> lists;
    try {
        lists = readAll(bytes);
    } catch (const StreamError& e) {
        fuzz::check(e.offset() >= 0 && e.offset() <= bytes.size(), "a fault outside the stream");
        return 0;
    }
    const QByteArray once = written(lists);
    QList<List> again;
    try {
        again = readAll(once);
    } catch (const StreamError& e) {
        fuzz::fail(QStringLiteral("lists written again do not read: %1").arg(e.text()));
    }
    fuzz::check(again == lists, "lists written again read back differently");
    fuzz::checkEqual(written(again), once, "lists written twice give other bytes");
    return 0;
}
