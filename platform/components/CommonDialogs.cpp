#include "platform/components/CommonDialogs.h"

#include "platform/components/NestedLoop.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace platform {

namespace {
// A static inside a function is created on first use, so a responder can be set even while other
// static objects are still being built.
ColorDialogResponder& colorResponder() {
    static ColorDialogResponder r;
    return r;
}
FileDialogResponder& fileResponder() {
    static FileDialogResponder r;
    return r;
}
} // namespace

// Passing an empty function brings the real dialog back, since execute tests for one.
void setColorDialogResponder(ColorDialogResponder responder) {
    colorResponder() = std::move(responder);
}

void setFileDialogResponder(FileDialogResponder responder) {
    fileResponder() = std::move(responder);
}

ColorDialog::ColorDialog(Component* owner) : Component(owner) {}

bool ColorDialog::execute() {
    std::optional<TColor> chosen;
    if (colorResponder()) {
        chosen = colorResponder()(*this);
    } else {
        QColorDialog dialog(toQColor(m_color));
        QPointer<QColorDialog> guard(&dialog);
        // The form this belongs to waits for the dialog before it is freed.
        const NestedLoopScope scope(this, [guard] {
            if (guard)
                guard->reject();
        });
        if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
            chosen = fromQColor(dialog.selectedColor());
    }
    if (!chosen)
        return false;
    m_color = *chosen;
    return true;
}

const PropertyTable& ColorDialog::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TColorDialog"), &Component::staticProperties());
        t.add(QStringLiteral("Color"), QStringLiteral("TColor"), &ColorDialog::color, &ColorDialog::setColor);
        return t;
    }();
    return table;
}

FileDialog::FileDialog(Component* owner, FileDialogKind kind) : Component(owner), m_kind(kind) {}

QString FileDialog::qtFilter() const {
    const QStringList parts = m_filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts in pairs and drops a last description that has no pattern.
    // "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns));
    }
    return out.join(QStringLiteral(";;"));
}

// The dot is added here, so DefaultExt is held without one: "report" with "txt" gives
// "report.txt", while "report.csv" stays as it is.
QString FileDialog::withDefaultExt(const QString& name) const {
    if (name.isEmpty() || m_defaultExt.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + m_defaultExt;
}

bool FileDialog::execute() {
    std::optional<QString> chosen;
    if (fileResponder()) {
        chosen = fileResponder()(*this);
    } else {
        QFileDialog dialog(nullptr, m_title, m_fileName, qtFilter());
        const bool open = m_kind == FileDialogKind::Open;
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QPointer<QFileDialog> guard(&dialog);
        const NestedLoopScope scope(this, [guard] {
            if (guard)
                guard->reject();
        });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    if (!chosen || chosen->isEmpty())
        return false;
    m_fileName = withDefaultExt(*chosen);
    return true;
}

const PropertyTable& FileDialog::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TFileDialog"), &Component::staticProperties());
        t.add(QStringLiteral("FileName"), QStringLiteral("TFileName"), &FileDialog::fileName,
              &FileDialog::setFileName);
        t.add(QStringLiteral("Filter"), QStringLiteral("string"), &FileDialog::filter,
              &FileDialog::setFilter);
        t.add(QStringLiteral("DefaultExt"), QStringLiteral("string"), &FileDialog::defaultExt,
              &FileDialog::setDefaultExt);
        t.add(QStringLiteral("Title"), QStringLiteral("string"), &FileDialog::title, &FileDialog::setTitle);
        return t;
    }();
    return table;
}

} // namespace platform
