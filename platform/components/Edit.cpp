/*
 * Wraps a QLineEdit as a Control and adds a length limit, case folding and a password character.
 * Text set by program is cut and folded in setText(), while typed characters are folded one at a
 * time in keyPress(). Either way the line edit's textChanged signal leads to textChanged() and
 * from there to OnChange. The methods test widget() before using the line edit, because the base
 * class holds it in a QPointer that turns null once the Qt widget is destroyed.
 */
#include "platform/components/Edit.h"

#include "platform/components/PropertyHelpers.h"

#include <QLineEdit>

namespace platform {

Edit::Edit(Component* owner) : Control(owner, new QLineEdit) {
    init();
}

Edit::Edit(Component* owner, QLineEdit* edit) : Control(owner, edit) {
    init();
}

void Edit::init() {
    widget()->resize(121, 21);
    setColor(clWindow);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { textChanged(); });
}

// The static cast holds because both constructors hand a QLineEdit to Control. The result is null
// once the widget is gone, so callers check widget() first.
QLineEdit* Edit::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

void Edit::textChanged() {
    notifyChange();
}

QString Edit::text() const {
    return widget() ? lineEdit()->text() : QString();
}

void Edit::setText(const QString& text) {
    if (!widget())
        return;
    // The cut comes before the folding: with a limit of 3 and ecUpperCase, "abcd" becomes "abc"
    // and then "ABC".
    const QString t = applyCharCase(m_maxLength > 0 ? text.left(m_maxLength) : text);
    // Setting equal text again would still move the cursor and clear the modified flag in
    // QLineEdit, so it stops here.
    if (t == lineEdit()->text())
        return;
    lineEdit()->setText(t);
}

void Edit::setMaxLength(int n) {
    if (n == m_maxLength)
        return;
    m_maxLength = qMax(0, n);
    // Zero means no limit here, but QLineEdit would take 0 literally and accept no text, so it
    // gets its own default of 32767 instead.
    if (widget())
        lineEdit()->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

bool Edit::readOnly() const {
    return widget() && lineEdit()->isReadOnly();
}

void Edit::setReadOnly(bool on) {
    if (widget())
        lineEdit()->setReadOnly(on);
}

QString Edit::applyCharCase(const QString& s) const {
    switch (m_charCase) {
    case ecUpperCase:
        return s.toUpper();
    case ecLowerCase:
        return s.toLower();
    case ecNormal:
        break;
    }
    return s;
}

void Edit::setCharCase(EditCharCase c) {
    if (c == m_charCase)
        return;
    m_charCase = c;
    // Folds the text already present; OnChange fires only if that alters it. Going back to
    // ecNormal leaves the text as it is, since the earlier case is not kept.
    if (widget() && c != ecNormal)
        setText(lineEdit()->text());
}

void Edit::keyPress(QChar& ch) {
    if (m_charCase == ecUpperCase)
        ch = ch.toUpper();
    else if (m_charCase == ecLowerCase)
        ch = ch.toLower();
}

void Edit::setPasswordChar(const QString& c) {
    const QString pc = c.left(1);
    if (pc == m_passwordChar)
        return;
    m_passwordChar = pc;
    if (!widget())
        return;
    // An empty string or a null character turns masking off. The isEmpty() test must come first,
    // as at(0) needs a character.
    if (pc.isEmpty() || pc.at(0).isNull()) {
        lineEdit()->setEchoMode(QLineEdit::Normal);
        lineEdit()->setStyleSheet(QString());
    } else {
        lineEdit()->setEchoMode(QLineEdit::Password);
        // The style sheet property takes the character's code as a number, so "*" is written as
        // 42.
        lineEdit()->setStyleSheet(
            QStringLiteral("QLineEdit { lineedit-password-character: %1 }").arg(pc.at(0).unicode()));
    }
}

bool Edit::modified() const {
    return widget() && lineEdit()->isModified();
}

void Edit::setModified(bool on) {
    if (widget())
        lineEdit()->setModified(on);
}

void Edit::selectAll() {
    if (widget())
        lineEdit()->selectAll();
}

int Edit::selStart() const {
    if (!widget())
        return 0;
    // QLineEdit reports -1 as the selection start when nothing is selected; the cursor position
    // stands in for it.
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
}

void Edit::setSelStart(int pos) {
    // Moving the cursor drops the selection, so set the start first and the length after it.
    if (widget())
        lineEdit()->setCursorPosition(pos);
}

int Edit::selLength() const {
    return widget() ? int(lineEdit()->selectedText().size()) : 0;
}

void Edit::setSelLength(int n) {
    if (widget())
        lineEdit()->setSelection(selStart(), n);
}

QString Edit::selText() const {
    return widget() ? lineEdit()->selectedText() : QString();
}

const PropertyTable& Edit::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TEdit"), &Control::staticProperties());
        t.add(QStringLiteral("Text"), QStringLiteral("TCaption"), &Edit::text, &Edit::setText);
        t.add(QStringLiteral("MaxLength"), QStringLiteral("Integer"), &Edit::maxLength, &Edit::setMaxLength);
        t.add(QStringLiteral("ReadOnly"), QStringLiteral("Boolean"), &Edit::readOnly, &Edit::setReadOnly);
        addEnum(t, QStringLiteral("CharCase"), QStringLiteral("TEditCharCase"), &Edit::charCase,
                &Edit::setCharCase, editCharCaseNames());
        t.add(QStringLiteral("PasswordChar"), QStringLiteral("Char"), &Edit::passwordChar,
              &Edit::setPasswordChar);
        t.add(QStringLiteral("AutoSelect"), QStringLiteral("Boolean"), &Edit::autoSelect,
              &Edit::setAutoSelect);
        t.addEvent(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), &Control::OnChange);
        return t;
    }();
    return table;
}

} // namespace platform
