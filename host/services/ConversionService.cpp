#include "host/services/ConversionService.h"

#include <opencc/opencc.h>

#include <QMutex>
#include <QMutexLocker>

namespace host {

using platform::Variant;

namespace {

// One OpenCC converter per direction, opened on first use and kept for the process.
class OpenccConverter {
public:
    explicit OpenccConverter(const char* config) : m_config(config) {}
    ~OpenccConverter() {
        if (m_handle != invalid())
            opencc_close(m_handle);
    }

    QString convert(const QString& text) {
        if (text.isEmpty())
            return text;
        QMutexLocker lock(&m_mutex);
        if (m_handle == invalid()) {
            m_handle = opencc_open(m_config);
            if (m_handle == invalid())
                throw platform::AutomationError(
                    QStringLiteral("Text conversion is unavailable: OpenCC cannot load \"%1\" (%2)")
                        .arg(QString::fromLatin1(m_config), QString::fromUtf8(opencc_error())));
        }
        const QByteArray in = text.toUtf8();
        char* out = opencc_convert_utf8(m_handle, in.constData(), size_t(in.size()));
        if (!out)
            throw platform::AutomationError(
                QStringLiteral("Text conversion failed: %1").arg(QString::fromUtf8(opencc_error())));
        QString result = QString::fromUtf8(out);
        opencc_convert_utf8_free(out);
        return result;
    }

private:
    static opencc_t invalid() { return reinterpret_cast<opencc_t>(-1); }
    const char* m_config;
    opencc_t m_handle = invalid();
    QMutex m_mutex;
};

OpenccConverter& simplifier() {
    static OpenccConverter c("tw2s.json");
    return c;
}

OpenccConverter& traditionaliser() {
    static OpenccConverter c("s2tw.json");
    return c;
}

template <class ConvertText> Variant convertValue(const Variant& value, const ConvertText& convert) {
    const Variant& v = value.deref();
    if (v.isText())
        return Variant(convert(v.toText()));
    if (!v.isArray())
        return v;
    Variant result = v;
    if (v.dimensions() == 1) {
        for (int i = v.lowBound(); i <= v.highBound(); ++i)
            result[i] = convertValue(v.at(i), convert);
    } else if (v.dimensions() == 2) {
        for (int i = v.lowBound(1); i <= v.highBound(1); ++i)
            for (int j = v.lowBound(2); j <= v.highBound(2); ++j)
                result.element(i, j) = convertValue(v.at(i, j), convert);
    }
    return result;
}

} // namespace

ConversionService::ConversionService() : DispatchObject(QStringLiteral("ConversionService")) {
    // Names are case-insensitive in the automation layer, so "Big5ToGB" and "GBToBig5" reach
    // these same members; a text argument gives a text back, as those callers expect.
    addMethod(QStringLiteral("BIG5toGB"), [this](platform::VariantArgs& a) {
        return convertValue(platform::argAt(a, 0, QStringLiteral("BIG5toGB")), [this](const QString& text) {
            const QString simplified = toSimplified(text);
            // Also a text the table leaves alone: the other table may change it (台北 -> 臺北).
            if (!text.isEmpty())
                m_traditionalOf.remember(simplified, text);
            return simplified;
        });
    });
    // The other way the tables agree (a Simplified text made Traditional and back is itself again).
    addMethod(QStringLiteral("GBtoBig5"), [this](platform::VariantArgs& a) {
        return convertValue(platform::argAt(a, 0, QStringLiteral("GBtoBig5")), [this](const QString& text) {
            const auto original = m_traditionalOf.originalOf(text);
            return original ? *original : toTraditional(text);
        });
    });
}

QString ConversionService::toSimplified(const QString& text) {
    return simplifier().convert(text);
}

QString ConversionService::toTraditional(const QString& text) {
    return traditionaliser().convert(text);
}

} // namespace host
