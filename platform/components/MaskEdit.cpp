/*
 * Masked editing rests on a picture: the line edit holds a string of the mask's length, and key
 * handling changes a copy of it through MaskFormat before replacePicture writes it back with a new
 * cursor. Text is derived from that picture on reading and turned into one on writing. The line
 * edit points at the MaskEdit's own m_format, so a mask assigned there reaches the key handling at
 * once. Without a mask, calls fall through to the plain edit.
 */
#include "platform/components/MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform {

// The line edit behind a masked edit: with a mask it edits the picture in place.
class MaskLineEdit : public QLineEdit {
public:
    // Points into the owning MaskEdit; null or an empty format leaves a plain line edit.
    const MaskFormat* format = nullptr;
    const Edit* edit = nullptr;

    bool masked() const { return format && !format->isEmpty(); }

    // setText leaves the cursor at the end, so the wanted position has to be set after it.
    void replacePicture(const QString& picture, int cursor) {
        setText(picture);
        setCursorPosition(qBound(0, cursor, int(picture.size())));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!masked() || isReadOnly())
            return QLineEdit::keyPressEvent(e);
        QString picture = text();
        const bool hasSel = hasSelectedText();
        // Without a selection both ends equal the cursor, and clearRange then clears nothing.
        const int selFrom = hasSel ? selectionStart() : cursorPosition();
        const int selTo = hasSel ? selectionEnd() : cursorPosition();
        if (e->matches(QKeySequence::Paste)) {
            format->clearRange(picture, selFrom, selTo);
            int pos = selFrom;
            // Refused characters are skipped without moving pos. Pasting 2004/03/05 into
            // 9999/99/99 drops both slashes, because pos has already jumped over the literal when
            // they arrive.
            for (QChar c : QApplication::clipboard()->text()) {
                const int next = format->typeChar(picture, pos, c);
                if (next >= 0)
                    pos = next;
            }
            replacePicture(picture, pos);
            return;
        }
        if (e->matches(QKeySequence::Cut)) {
            if (hasSel) {
                QApplication::clipboard()->setText(selectedText());
                format->clearRange(picture, selFrom, selTo);
                replacePicture(picture, selFrom);
            }
            return;
        }
        if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
            if (hasSel) {
                format->clearRange(picture, selFrom, selTo);
                replacePicture(picture, selFrom);
                return;
            }
            // Later characters keep their places; the emptied position just shows the blank.
            const int pos = e->key() == Qt::Key_Backspace ? format->backspace(picture, selFrom)
                                                          : format->deleteChar(picture, selFrom);
            if (pos >= 0)
                replacePicture(picture, pos);
            return;
        }
        const QString t = e->text();
        const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!t.isEmpty() && t.at(0).isPrint() && !command) {
            // The selection is blanked on a second copy, so a refused character leaves the text
            // and the selection as they were.
            QString trial = picture;
            format->clearRange(trial, selFrom, selTo);
            const int pos = format->typeChar(trial, selFrom, t.at(0));
            if (pos >= 0)
                replacePicture(trial, pos);
            return; // a character the position does not take is dropped
        }
        QLineEdit::keyPressEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        // After a click the cursor stays where the mouse put it, and after a popup closes the old
        // cursor or selection stays.
        if (!masked() || e->reason() == Qt::MouseFocusReason || e->reason() == Qt::PopupFocusReason)
            return;
        if (!edit || edit->autoSelect())
            selectAll();
        else
            setCursorPosition(qMax(0, format->firstInput()));
    }

    // The base class would insert composed text without passing it through the mask.
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (masked())
            return e->ignore();
        QLineEdit::inputMethodEvent(e);
    }
};

MaskEdit::MaskEdit(Component* owner) : Edit(owner, new MaskLineEdit) {
    maskLine()->format = &m_format;
    maskLine()->edit = this;
}

// The cast holds because the constructor hands Edit a MaskLineEdit.
MaskLineEdit* MaskEdit::maskLine() const {
    return static_cast<MaskLineEdit*>(widget());
}

void MaskEdit::setEditMask(const QString& mask) {
    if (mask == m_editMask)
        return;
    // Must be read before m_format changes, since text() decodes the picture with the current
    // mask.
    const QString old = text();
    m_editMask = mask;
    m_format = MaskFormat(mask);
    if (!widget())
        return;
    MaskLineEdit* e = maskLine();
    if (isMasked()) {
        // The length limit comes before the picture, which a shorter old limit would cut. The
        // context menu and drops are turned off because they change text without going through
        // keyPressEvent.
        e->setMaxLength(m_format.length());
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->setDragEnabled(false);
        e->setAcceptDrops(false);
        e->replacePicture(m_format.pictureFromText(old), 0);
    } else {
        // Lifts the mask's limit before the text returns; 32767 is the default of QLineEdit.
        e->setMaxLength(maxLength() > 0 ? maxLength() : 32767);
        e->setContextMenuPolicy(Qt::DefaultContextMenu);
        e->setAcceptDrops(true);
        e->setText(old);
    }
}

QString MaskEdit::text() const {
    if (!isMasked())
        return Edit::text();
    return m_format.textFromPicture(editText());
}

void MaskEdit::setText(const QString& text) {
    if (!isMasked())
        return Edit::setText(text);
    setEditText(m_format.pictureFromText(text));
}

QString MaskEdit::editText() const {
    return widget() ? lineEdit()->text() : QString();
}

void MaskEdit::setEditText(const QString& picture) {
    if (!widget())
        return;
    if (!isMasked())
        return Edit::setText(picture);
    // Normalise through the mask so that a picture always has the mask's shape.
    QString p = m_format.emptyPicture();
    for (int i = 0; i < m_format.length() && i < picture.size(); ++i)
        if (!m_format.isLiteral(i)) {
            // Position i is an input, so typeChar writes exactly there. For 9999/99/99,
            // "2004-03-05" becomes "2004/03/05": indexes 4 and 7 come from the mask, and a refused
            // character stays blank.
            QString trial = p;
            if (picture.at(i) != m_format.blank() && m_format.typeChar(trial, i, picture.at(i)) >= 0)
                p = trial;
        }
    // Skipping an equal picture keeps the cursor from jumping to the start.
    if (p != lineEdit()->text())
        maskLine()->replacePicture(p, 0);
}

const PropertyTable& MaskEdit::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TMaskEdit"), &Edit::staticProperties());
        t.add(QStringLiteral("EditMask"), QStringLiteral("TEditMask"), &MaskEdit::editMask,
              &MaskEdit::setEditMask);
        t.add(QStringLiteral("Text"), QStringLiteral("TMaskedText"), &MaskEdit::text, &MaskEdit::setText);
        return t;
    }();
    return table;
}

} // namespace platform
