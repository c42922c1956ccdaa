/*
 * Exchanges the content of a plain text edit as lines, with LF inside the widget and CR LF in the
 * text handed out. Reading goes through lines(), and setLines, addLine and clear write through
 * setText. A change made by the user is reported from the widget's signal, one made by setText
 * from setText itself, with m_settingText keeping the two apart. Word wrap and scroll bars share
 * applyScrollBars because the wrap mode depends on both.
 */
#include "platform/components/Memo.h"

#include "platform/components/Button.h"
#include "platform/components/PropertyHelpers.h"
#include "platform/components/VirtualKeys.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>

namespace platform {

Memo::Memo(Component* owner) : Control(owner, new QPlainTextEdit) {
    widget()->resize(185, 89);
    setColor(clWindow);
    // Matches the initial m_wantTabs of false: Tab moves the focus.
    textEdit()->setTabChangesFocus(true);
    applyScrollBars();
    connect(textEdit(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            notifyChange();
    });
}

QPlainTextEdit* Memo::textEdit() const {
    return static_cast<QPlainTextEdit*>(widget());
}

// One trailing empty block at most is dropped: "a" and "a\n" both give one line, while "a\n\n"
// gives "a" and an empty line.
QStringList Memo::lines() const {
    if (!widget())
        return {};
    QStringList out;
    const QTextDocument* doc = textEdit()->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out.append(b.text());
    // An empty document, or a text ending in a line break, has no last line of its own.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

void Memo::setLines(const QStringList& lines) {
    setText(lines.join(u'\n'));
}

// The last line gets its CR LF too, so a document holding just "a" reads as "a\r\n"; an empty one
// reads as empty.
QString Memo::text() const {
    QString out;
    for (const QString& l : lines())
        out += l + QStringLiteral("\r\n");
    return out;
}

void Memo::setText(const QString& text) {
    if (!widget())
        return;
    // Brought to single LFs because toPlainText returns them that way and the comparison below
    // needs the same form.
    QString t = splitLines(text).join(u'\n');
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        t += u'\n';
    // Equal text fires no change and leaves the caret and undo history alone.
    if (t == textEdit()->toPlainText())
        return;
    // Mutes the widget's own signal during the replacement. The flag is down again before
    // notifyChange, so edits made by a change handler are still reported.
    m_settingText = true;
    textEdit()->setPlainText(t);
    m_settingText = false;
    notifyChange();
}

// Replaces the whole document, so the cost grows with the text and the caret and undo history are
// reset.
void Memo::addLine(const QString& line) {
    QStringList l = lines();
    l.append(line);
    setLines(l);
}

void Memo::setWordWrap(bool on) {
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    applyScrollBars();
}

void Memo::setScrollBars(ScrollStyle s) {
    if (s == m_scrollBars)
        return;
    m_scrollBars = s;
    applyScrollBars();
}

// Bars are either always shown or always hidden. m_wordWrap itself is not altered here: with
// ssBoth the text stops wrapping, and going back to ssVertical makes it wrap again.
void Memo::applyScrollBars() {
    if (!widget())
        return;
    const bool h = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
    const bool v = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
    textEdit()->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    textEdit()->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A horizontal scroll bar means long lines stay long.
    textEdit()->setLineWrapMode(m_wordWrap && !h ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// The widget's flag has the opposite sense: wanting tabs means Tab must not change the focus.
void Memo::setWantTabs(bool on) {
    m_wantTabs = on;
    if (widget())
        textEdit()->setTabChangesFocus(!on);
}

// The state lives in the widget alone, so without one this is false.
bool Memo::readOnly() const {
    return widget() && textEdit()->isReadOnly();
}

void Memo::setReadOnly(bool on) {
    if (widget())
        textEdit()->setReadOnly(on);
}

void Memo::setAlignment(Alignment a) {
    m_alignment = a;
    if (!widget())
        return;
    // The option is copied, changed and set back to keep its other settings.
    QTextOption o = textEdit()->document()->defaultTextOption();
    o.setAlignment(a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    textEdit()->document()->setDefaultTextOption(o);
}

// Counts text blocks, not wrapped rows. Behind a final line break it equals lineCount(), so check
// it before using it as an index into lines().
int Memo::caretLine() const {
    return widget() ? textEdit()->textCursor().blockNumber() : 0;
}

void Memo::selectAll() {
    if (widget())
        textEdit()->selectAll();
}

// Ctrl+Return does not take this branch.
bool Memo::keyDown(int& key, ShiftState shift) {
    if (key == VK_RETURN && !m_wantReturns && !(shift & int(ShiftFlag::Ctrl))) {
        // Return belongs to the form's default button then; without one it does nothing.
        pressDialogKey(this, VK_RETURN);
        return true;
    }
    return false;
}

// A refused character is replaced with the null character. A limit of 0 means none. Length is
// measured with one character for each line break, unlike text(), which has two. At the limit,
// typing still passes when a selection exists, since the new character replaces it.
void Memo::keyPress(QChar& ch) {
    if (ch == u'\r' && !m_wantReturns)
        ch = QChar();
    else if (m_maxLength > 0 && ch.isPrint() && textEdit()->toPlainText().size() >= m_maxLength &&
             !textEdit()->textCursor().hasSelection())
        ch = QChar();
}

// Built on the first call and then shared. Values set by name run the ordinary setters, with their
// side effects such as applyScrollBars.
const PropertyTable& Memo::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TMemo"), &Control::staticProperties());
        addStrings(t, QStringLiteral("Lines"), QStringLiteral("TStrings"), &Memo::lines, &Memo::setLines);
        t.add(QStringLiteral("Text"), QStringLiteral("TCaption"), &Memo::text, &Memo::setText);
        t.add(QStringLiteral("WordWrap"), QStringLiteral("Boolean"), &Memo::wordWrap, &Memo::setWordWrap);
        addEnum(t, QStringLiteral("ScrollBars"), QStringLiteral("TScrollStyle"), &Memo::scrollBars,
                &Memo::setScrollBars, scrollStyleNames());
        t.add(QStringLiteral("WantReturns"), QStringLiteral("Boolean"), &Memo::wantReturns,
              &Memo::setWantReturns);
        t.add(QStringLiteral("WantTabs"), QStringLiteral("Boolean"), &Memo::wantTabs, &Memo::setWantTabs);
        t.add(QStringLiteral("ReadOnly"), QStringLiteral("Boolean"), &Memo::readOnly, &Memo::setReadOnly);
        t.add(QStringLiteral("MaxLength"), QStringLiteral("Integer"), &Memo::maxLength, &Memo::setMaxLength);
        addEnum(t, QStringLiteral("Alignment"), QStringLiteral("TAlignment"), &Memo::alignment,
                &Memo::setAlignment, alignmentNames());
        t.addEvent(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), &Control::OnChange);
        return t;
    }();
    return table;
}

} // namespace platform
