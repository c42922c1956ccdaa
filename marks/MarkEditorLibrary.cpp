// MarkEditor.so: the shipping-mark editor on its own, for the host program. Its one entry takes
// and gives plain C values; nothing it raises gets past it.
#include "marks/KtEpsF_01.h"
#include "marks/MarkEditorEntry.h"

#include "platform/components/MessageDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

void copyError(const QString& text, char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const QByteArray bytes = text.toUtf8();
    const int n = qMin(int(bytes.size()), size - 1);
    std::memcpy(buffer, bytes.constData(), size_t(n));
    buffer[n] = '\0';
}

int run(const QStringList& settings, const QString& screenshot, QString* error) {
    if (!screenshot.isEmpty()) {
        // Unattended: messages go to standard error and take their first answer.
        platform::setMessageDialogResponder([](const platform::MessageDialogRequest& r) {
            std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
            return (r.buttons & platform::mbYes) ? int(platform::mrNo) : int(platform::mrOk);
        });
    }
    QPointer<marks::TfrmKTEpsF_01> editor = marks::OpenMarkEditor(nullptr, settings);
    if (!screenshot.isEmpty()) {
        QApplication::processEvents();
        const bool saved = editor->widget()->grab().save(screenshot, "PNG");
        editor->free();
        platform::setMessageDialogResponder(nullptr);
        if (!saved)
            *error = QStringLiteral("cannot write %1").arg(screenshot);
        return saved ? 0 : 1;
    }
    QEventLoop loop;
    editor->OnHide = platform::NotifyEvent([&loop](platform::Component*) { loop.quit(); });
    loop.exec();
    if (editor)
        editor->free();
    return 0;
}

} // namespace

// settings: name=value lines separated by line feeds; screenshot: a PNG to write instead of
// waiting for the user (may be null). Returns 0, or 1 with a message in error.
extern "C" __attribute__((visibility("default"))) int
RunMarkEditor(const char* settings, const char* screenshot, char* error, int errorSize) {
    try {
        QString message;
        const int rc =
            run(QString::fromUtf8(settings ? settings : "").split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                QString::fromUtf8(screenshot ? screenshot : ""), &message);
        copyError(message, error, errorSize);
        return rc;
    } catch (const std::exception& e) {
        copyError(QString::fromUtf8(e.what()), error, errorSize);
        return 1;
    } catch (...) {
        copyError(QStringLiteral("the mark editor failed"), error, errorSize);
        return 1;
    }
}
