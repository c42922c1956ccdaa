#pragma once

#include "platform/designer/DesignGeometry.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QLineEdit;

namespace platform {

class Component;
class ReportControl;
class RuntimeDesigner;

// The page the designer draws and the user works on with mouse and keys.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    DesignCanvas(RuntimeDesigner* designer, QWidget* parent);

    // Takes the report's current bands and sizes.
    void relayout();
    const DesignGeometry& geometry() const { return m_geometry; }
    // Opens the caption editor over a text object; false when it has no caption to edit.
    bool editCaption(ReportControl* control);
    void finishEditing() { closeCaptionEditor(true); } // keeps what the caption editor holds

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Drag { None, Move, Resize, Rubber };
    struct Start {
        ReportControl* control;
        QPoint place; // left and top in its band
    };

    int handleAt(const QPoint& p) const; // of the single selected object; -1 for none
    void dragMove(const QPoint& delta);
    void dragResize(const QPoint& delta);
    void finishRubberBand(const QPoint& end, bool extend);
    void closeCaptionEditor(bool keep);
    QString hintAt(const QPoint& p) const;

    RuntimeDesigner* m_designer;
    DesignGeometry m_geometry;
    Drag m_drag = Drag::None;
    bool m_dragStarted = false;
    bool m_extend = false;
    QPoint m_pressPos;
    QList<Start> m_starts;       // every selected control when a move began; the pressed one first
    QPointer<Component> m_sized; // the object a resize drags
    int m_handle = -1;
    QRect m_sizedStart; // its rectangle in its band (for a band: its height)
    QRect m_rubberBand;
    QPointer<QLineEdit> m_editor;
    QPointer<ReportControl> m_edited;
    QString m_editedProperty;
};

} // namespace platform
