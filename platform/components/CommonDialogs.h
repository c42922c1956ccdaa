#pragma once

#include "platform/components/Colors.h"
#include "platform/components/Component.h"

#include <functional>
#include <optional>

namespace platform {

// The desktop's colour dialog: Execute shows it modally and, on OK, keeps the colour chosen.
class ColorDialog : public Component {
    Q_OBJECT
public:
    explicit ColorDialog(Component* owner);

    TColor color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }
    bool execute();

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    TColor m_color = clBlack;
};

enum class FileDialogKind { Open, Save };

// The desktop's open and save dialogs. Filter is "description|pattern|description|pattern...";
// DefaultExt is added to a chosen name that has no extension. Execute answers true on OK and
// keeps the name chosen in FileName.
class FileDialog : public Component {
    Q_OBJECT
public:
    FileDialog(Component* owner, FileDialogKind kind);

    FileDialogKind kind() const { return m_kind; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    QString filter() const { return m_filter; }
    void setFilter(const QString& f) { m_filter = f; }
    QString defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& e) { m_defaultExt = e; }
    QString title() const { return m_title; }
    void setTitle(const QString& t) { m_title = t; }
    bool execute();

    // The filter as Qt writes it ("description (pattern);;...").
    QString qtFilter() const;
    // A name with the default extension added when it has none.
    QString withDefaultExt(const QString& name) const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    FileDialogKind m_kind;
    QString m_fileName;
    QString m_filter;
    QString m_defaultExt;
    QString m_title;
};

// While a responder is set, the dialogs hand it their request instead of showing anything
// (tests and unattended runs): it answers the colour or file name chosen, or nothing for Cancel.
using ColorDialogResponder = std::function<std::optional<TColor>(const ColorDialog&)>;
void setColorDialogResponder(ColorDialogResponder responder);
using FileDialogResponder = std::function<std::optional<QString>(const FileDialog&)>;
void setFileDialogResponder(FileDialogResponder responder);

} // namespace platform
