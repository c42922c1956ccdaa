#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

namespace platform {

class StatusBar;

// One field of a status bar.
class StatusPanel {
public:
    QString text() const { return m_text; }
    void setText(const QString& t);
    int width() const { return m_width; }
    void setWidth(int w);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a);
    int index() const;

private:
    friend class StatusPanels;
    explicit StatusPanel(StatusBar* bar) : m_bar(bar) {}
    StatusBar* m_bar;
    QString m_text;
    int m_width = 50;
    Alignment m_alignment = taLeftJustify;
};

class StatusPanels {
public:
    ~StatusPanels();
    int count() const { return int(m_panels.size()); }
    StatusPanel* at(int index) const { return m_panels.value(index); }
    StatusPanel* operator[](int index) const { return at(index); }
    StatusPanel* add();
    void remove(int index);
    void clear();
    void assign(const StatusPanels& other);

private:
    friend class StatusBar;
    friend class StatusPanel;
    explicit StatusPanels(StatusBar* bar) : m_bar(bar) {}
    StatusBar* m_bar;
    QList<StatusPanel*> m_panels;
};

// A bar of text fields along the bottom of a form; the last field takes what is left.
// With SimplePanel one text fills the whole bar.
class StatusBar : public Control {
    Q_OBJECT
public:
    explicit StatusBar(Component* owner);
    ~StatusBar() override;

    StatusPanels* panels() const { return m_panels; }
    void setPanels(StatusPanels* other);
    bool simplePanel() const { return m_simplePanel; }
    void setSimplePanel(bool on);
    QString simpleText() const { return m_simpleText; }
    void setSimpleText(const QString& t);
    // Where panel i is drawn, in the bar's coordinates.
    QRect panelRect(int index) const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    friend class StatusPanel;
    friend class StatusPanels;
    friend class StatusBarWidget;
    void panelsChanged();

    StatusPanels* m_panels;
    bool m_simplePanel = false;
    QString m_simpleText;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::StatusPanels*)
