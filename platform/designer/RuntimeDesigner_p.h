/*
 * Keeps the designer's settings and its references to the form, the report, the widgets and the
 * selected components in one struct. The objects are held through QPointer, so one that is deleted
 * elsewhere reads as null here and has to be tested before use. Two const helpers narrow the
 * selection and test report membership without changing the state.
 */
#pragma once

#include "platform/designer/RuntimeDesigner.h"

#include "platform/components/Form.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/VirtualKeys.h"
#include "platform/designer/DesignCanvas.h"
#include "platform/designer/PropertyPanel.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportControl.h"

#include <QPointer>
#include <QScrollArea>

namespace platform {

// The designer's state, shared by RuntimeDesigner.cpp (switching, requests, hot keys) and
// RuntimeDesignerEdits.cpp (the selection and what is done to it).
struct RuntimeDesigner::Private {
    QPointer<Form> form;
    QPointer<Report> report;
    QPointer<PopupMenu> popupMenu;
    bool active = false;
    int actions = daAll;
    bool snap = true;
    int grid = 8;
    bool hints = true;
    bool captions = true;
    bool inspectorEvents = false;
    bool inspectorOnStart = false;
    int startKey = scCtrl | VK_F12; // Ctrl+F12, 16507
    int stopKey = scCtrl | VK_F12;
    bool stores = true;
    QString storageFile;
    bool modified = false;
    bool loadPending = true;
    QList<QPointer<Component>> selection;
    QPointer<QScrollArea> surface;
    QPointer<DesignCanvas> canvas;
    QPointer<PropertyPanel> inspector;

    // A deleted component and one that is not a printed object both fail the cast and are left
    // out, so the result can be shorter than the selection.
    QList<ReportControl*> selectedControls() const {
        QList<ReportControl*> out;
        for (const QPointer<Component>& c : selection) {
            if (auto* rc = qobject_cast<ReportControl*>(c.data()))
                out << rc;
        }
        return out;
    }
    // A band is tested itself, a printed object through its band. A null object, or one without a
    // band, gives false.
    bool inReport(const Component* object) const {
        if (!report)
            return false;
        const ReportBand* band = qobject_cast<const ReportBand*>(object);
        if (!band) {
            const auto* c = qobject_cast<const ReportControl*>(object);
            band = c ? c->band() : nullptr;
        }
        return band && band->report() == report;
    }
};

} // namespace platform
