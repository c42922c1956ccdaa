/*
 * Draws a row of text fields, or one single text, and keeps the list of panels behind them. The
 * bar owns a StatusPanels list, which owns its panels; both point back to the bar, so that a
 * change to a panel or the list ends in panelsChanged and schedules a repaint. The widget stores
 * no field data: on each paint it asks the bar for the texts and for panelRect.
 */
#include "platform/components/StatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace platform {

class StatusBarWidget : public QWidget {
public:
    // Null until the StatusBar constructor sets it, as the widget is created before the
    // constructor's body runs; painting does nothing until then.
    StatusBar* bar = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!bar)
            return;
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        auto drawField = [&](const QRect& r, const QString& text, Alignment a) {
            p.setPen(palette().color(QPalette::Dark));
            // drawRect with a one-pixel pen covers one pixel more than the given width and height,
            // so the rectangle is shrunk to keep the frame inside the field.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::WindowText));
            const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight
                                    : a == taCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            p.drawText(r.adjusted(3, 1, -3, -1), int(h | Qt::AlignVCenter | Qt::TextSingleLine), text);
        };
        if (bar->simplePanel()) {
            drawField(rect(), bar->simpleText(), taLeftJustify);
            return;
        }
        for (int i = 0; i < bar->panels()->count(); ++i) {
            const StatusPanel* panel = bar->panels()->at(i);
            drawField(bar->panelRect(i), panel->text(), panel->alignment());
        }
    }
};

void StatusPanel::setText(const QString& t) {
    if (t == m_text)
        return;
    m_text = t;
    m_bar->panelsChanged();
}

void StatusPanel::setWidth(int w) {
    // A negative width would move the following fields to the left over this one.
    m_width = qMax(0, w);
    m_bar->panelsChanged();
}

void StatusPanel::setAlignment(Alignment a) {
    m_alignment = a;
    m_bar->panelsChanged();
}

int StatusPanel::index() const {
    // Looked up in the list each time, so it stays right after other panels are removed. The cast
    // is needed because the list holds non-const pointers.
    return int(m_bar->panels()->m_panels.indexOf(const_cast<StatusPanel*>(this)));
}

StatusPanels::~StatusPanels() {
    qDeleteAll(m_panels);
}

StatusPanel* StatusPanels::add() {
    auto* p = new StatusPanel(m_bar);
    m_panels.append(p);
    m_bar->panelsChanged();
    return p;
}

void StatusPanels::remove(int index) {
    if (index < 0 || index >= count())
        return;
    // The panel is deleted, so pointers to it end here, and later panels move down by one index.
    delete m_panels.takeAt(index);
    m_bar->panelsChanged();
}

void StatusPanels::clear() {
    qDeleteAll(m_panels);
    m_panels.clear();
    m_bar->panelsChanged();
}

void StatusPanels::assign(const StatusPanels& other) {
    // Without this check the panels would be deleted before they could be copied.
    if (&other == this)
        return;
    qDeleteAll(m_panels);
    m_panels.clear();
    for (const StatusPanel* o : other.m_panels) {
        // The copies are new panels tied to this bar, and the source list stays untouched. Fields
        // are written directly so that one repaint request at the end covers them all.
        auto* p = new StatusPanel(m_bar);
        p->m_text = o->m_text;
        p->m_width = o->m_width;
        p->m_alignment = o->m_alignment;
        m_panels.append(p);
    }
    m_bar->panelsChanged();
}

StatusBar::StatusBar(Component* owner)
    : Control(owner, new StatusBarWidget), m_panels(new StatusPanels(this)) {
    static_cast<StatusBarWidget*>(widget())->bar = this;
    widget()->setFocusPolicy(Qt::NoFocus);
    widget()->resize(200, 19);
    setAlign(Align::Bottom);
}

StatusBar::~StatusBar() {
    // From here on panelsChanged does nothing, so taking the panels down cannot request a repaint.
    markDestroying();
    delete m_panels;
}

void StatusBar::setPanels(StatusPanels* other) {
    // Copies the contents; the caller keeps its list, and null changes nothing.
    if (other)
        m_panels->assign(*other);
}

void StatusBar::setSimplePanel(bool on) {
    if (on == m_simplePanel)
        return;
    m_simplePanel = on;
    panelsChanged();
}

void StatusBar::setSimpleText(const QString& t) {
    if (t == m_simpleText)
        return;
    m_simpleText = t;
    panelsChanged();
}

QRect StatusBar::panelRect(int index) const {
    if (index < 0 || index >= m_panels->count() || !widget())
        return {};
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_panels->at(i)->width();
    // Three panels of width 50 in a bar 200 wide start at 0, 50 and 100, and the last gets 100
    // instead of its own 50. If the earlier ones already fill the bar, it gets 0.
    const int w = index == m_panels->count() - 1 ? qMax(0, width() - x) : m_panels->at(index)->width();
    return QRect(x, 0, w, height());
}

void StatusBar::panelsChanged() {
    // update() only schedules a paint, so several changes in a row can share one.
    if (widget() && !isDestroying())
        widget()->update();
}

const PropertyTable& StatusBar::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TStatusBar"), &Control::staticProperties());
        t.addRaw(
            QStringLiteral("Panels"), QStringLiteral("TStatusPanels"),
            [](const Component& c) { return QVariant::fromValue(static_cast<const StatusBar&>(c).panels()); },
            [](Component& c, const QVariant& v) {
                // A value of another type is refused with a PropertyError before the panels are
                // touched.
                if (!v.canConvert<StatusPanels*>())
                    throw PropertyError(QStringLiteral("Invalid value for property \"Panels\""));
                static_cast<StatusBar&>(c).setPanels(v.value<StatusPanels*>());
            });
        t.add(QStringLiteral("SimplePanel"), QStringLiteral("Boolean"), &StatusBar::simplePanel,
              &StatusBar::setSimplePanel);
        t.add(QStringLiteral("SimpleText"), QStringLiteral("string"), &StatusBar::simpleText,
              &StatusBar::setSimpleText);
        return t;
    }();
    return table;
}

} // namespace platform
