#pragma once

#include "platform/components/Edit.h"
#include "platform/components/MaskFormat.h"

namespace platform {

class MaskLineEdit;

// An edit with an input mask (see MaskFormat). Typing fills the mask's input positions and skips
// its literals; Text is the typed text with blanks as spaces, with the literals when the mask
// saves them ("2004/03/05", or "    /  /  " when empty). An empty EditMask makes a plain edit.
class MaskEdit : public Edit {
    Q_OBJECT
public:
    explicit MaskEdit(Component* owner);

    QString editMask() const { return m_editMask; }
    void setEditMask(const QString& mask);
    bool isMasked() const { return !m_format.isEmpty(); }
    const MaskFormat& maskFormat() const { return m_format; }

    QString text() const override;
    void setText(const QString& text) override;
    // The picture as shown, with the blank character where nothing was typed.
    QString editText() const;
    void setEditText(const QString& picture);

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    MaskLineEdit* maskLine() const;

    QString m_editMask;
    MaskFormat m_format;
};

} // namespace platform
