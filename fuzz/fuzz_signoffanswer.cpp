// The sign-off answer as the layout walks it for one voucher. The input is one byte of settings
// (date kind, code page, which keys) and the answer in the variant wire form, as it comes from
// the application server. Whatever the answer holds, the walk gives three lines and seven
// picture places; a voucher not found leaves them empty; every line is columns of at least 18
// bytes; and the walk gives the same again.
#include "FuzzSupport.h"

#include "report/SignOffAnswer.h"

#include "platform/network/NetworkError.h"
#include "platform/network/VariantCodec.h"
#include "platform/system/CodePage.h"

using platform::Variant;

namespace {

const int CodePages[] = {950, 936, 65001, 1252};

// The keys of the answer's first entry, so the walk finds a voucher in most answers; the keys a
// voucher of the demo has when the entry has none.
QStringList keysOf(const Variant& answer, int count) {
    QStringList keys;
    if (answer.isArray() && answer.dimensions() == 1 && answer.count() > 1) {
        const Variant& entry = answer.at(answer.lowBound() + 1);
        if (entry.isArray() && entry.dimensions() == 1) {
            for (int i = 1; i <= count && i <= entry.highBound(); ++i) {
                if (i >= entry.lowBound() && entry.at(i).isText())
                    keys << entry.at(i).toText();
            }
        }
    }
    if (keys.size() < 2)
        keys = QStringList{QStringLiteral("A1"), QStringLiteral("0001"), QString(), QString()}.mid(0, count);
    return keys;
}

bool sameVoucher(const report::SignOffVoucher& a, const report::SignOffVoucher& b) {
    if (a.found != b.found || a.lines != b.lines || a.log != b.log || a.pictures.size() != b.pictures.size())
        return false;
    for (qsizetype i = 0; i < a.pictures.size(); ++i) {
        if (a.pictures[i] != b.pictures[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv); // signature bitmaps are read by a Qt image plugin
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int dateKind = data[0] % 8; // the five kinds and some that are none
    const int codePage = CodePages[(data[0] >> 3) % 4];
    const int keyCount = 2 + (data[0] >> 5) % 3;
    Variant answer;
    try {
        answer = platform::VariantCodec::decode(fuzz::bytes(data + 1, size - 1));
    } catch (const platform::NetworkError&) {
        return 0;
    }
    const QStringList keys = keysOf(answer, keyCount);
    const report::SignOffVoucher v =
        report::LookUpSignOff(answer, keys, dateKind, QStringLiteral("/"), codePage);
    fuzz::check(v.lines.size() == 3, "the sign-off lines are not three");
    fuzz::check(v.pictures.size() == report::SignOffVoucher::Pictures, "the picture places are not seven");
    if (!v.found) {
        fuzz::check(v.lines.join(QString()).isEmpty(), "a voucher not found has sign-off lines");
        fuzz::check(v.log.isEmpty(), "a voucher not found writes to the log");
        for (const QImage& p : v.pictures)
            fuzz::check(p.isNull(), "a voucher not found has a signature picture");
    }
    // Each complete row adds one column of at least 18 bytes to every line.
    const qsizetype columnBytes = report::SignOffVoucher::ColumnWidth;
    for (const QString& line : v.lines)
        fuzz::check(platform::encodedLength(line, codePage) >= columnBytes * (v.lines[0].isEmpty() ? 0 : 1),
                    "a sign-off line is shorter than its column");
    fuzz::check(v.lines[0].isEmpty() == v.lines[1].isEmpty() && v.lines[1].isEmpty() == v.lines[2].isEmpty(),
                "a row gives one sign-off line without the others");
    const report::SignOffVoucher again =
        report::LookUpSignOff(answer, keys, dateKind, QStringLiteral("/"), codePage);
    fuzz::check(sameVoucher(again, v), "the same answer walks to another result");
    return 0;
}
