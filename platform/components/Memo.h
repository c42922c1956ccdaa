#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

class QPlainTextEdit;

namespace platform {

// A multi-line text field. Lines is its text line by line; OnChange fires on every real change.
class Memo : public Control {
    Q_OBJECT
public:
    explicit Memo(Component* owner);

    QStringList lines() const;
    void setLines(const QStringList& lines);
    QString text() const override;
    void setText(const QString& text) override; // line breaks CR LF, LF or CR
    void addLine(const QString& line);
    int lineCount() const { return int(lines().size()); }

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    ScrollStyle scrollBars() const { return m_scrollBars; }
    void setScrollBars(ScrollStyle s);
    // Without WantReturns the Return key is left to the form (its default button).
    bool wantReturns() const { return m_wantReturns; }
    void setWantReturns(bool on) { m_wantReturns = on; }
    bool wantTabs() const { return m_wantTabs; }
    void setWantTabs(bool on);
    bool readOnly() const;
    void setReadOnly(bool on);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int n) { m_maxLength = qMax(0, n); }
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a);

    // The line the caret is on (0-based).
    int caretLine() const;
    void clear() { setText(QString()); }
    void selectAll();

    QPlainTextEdit* textEdit() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    bool keyDown(int& key, ShiftState shift) override;
    void keyPress(QChar& ch) override;

private:
    void applyScrollBars();

    bool m_wordWrap = true;
    ScrollStyle m_scrollBars = ssNone;
    bool m_wantReturns = true;
    bool m_wantTabs = false;
    int m_maxLength = 0;
    Alignment m_alignment = taLeftJustify;
    bool m_settingText = false;
};

} // namespace platform
