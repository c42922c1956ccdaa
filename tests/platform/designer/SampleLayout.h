/*
 * Gives the designer tests a window with known names and positions, a way to compare two designs
 * and a ready style file. The constructor of SampleLayout builds the same objects in the same
 * order on each call, so differences between two windows come from what a test did. designState()
 * turns a window's design into lines of text that can be compared directly. StoredStyle makes one
 * change to such a window and saves it, so that a test can start from a stored design.
 */
#pragma once

// A small layout window as a layout class builds one: a report with a page header, a detail band
// over two rows and a page footer, a designer over the report and its pop-up menu. Every window
// of the class starts with the same design.

#include "platform/components/Font.h"
#include "platform/components/Form.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PopupMenu.h"
#include "platform/designer/DesignedProperties.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/designer/StyleBaseline.h"
#include "platform/designer/StyleStorage.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportText.h"

#include <QFile>
#include <QTemporaryDir>

class SampleLayout : public platform::Form {
    Q_OBJECT
public:
    // The order of the steps matters: band() passes the report on, the labels need their band, and
    // the designer is given the finished report and menu. Tests rely on the numbers used here, so
    // changing a position changes their expected results.
    SampleLayout() {
        using namespace platform;
        setName(QStringLiteral("frmSample"));
        setBounds(0, 0, 900, 700);

        dataSet = new ClientDataSet(this);
        dataSet->setName(QStringLiteral("ClientDataSet1"));
        dataSet->setData({{"TA001", FieldType::String}}, {{QStringLiteral("A1")}, {QStringLiteral("B2")}});

        report = new Report(this);
        report->setName(QStringLiteral("QuickRep1"));
        report->setDataSet(dataSet);

        header = band(QStringLiteral("PageHeader1"), BandType::PageHeader, 80);
        // The title and the note share the left edge 16, while the date starts at 400. A selection
        // rectangle can therefore take the first two without touching the date.
        lblTitle = label(QStringLiteral("lblTitle"), header, QStringLiteral("TITLE"), 16, 8, 200, 24);
        lblDate = label(QStringLiteral("lblDate"), header, QStringLiteral("DATE"), 400, 8, 120, 20);
        lblNote = label(QStringLiteral("lblNote"), header, QStringLiteral("NOTE"), 16, 48, 120, 20);

        detail = band(QStringLiteral("QRDetailBand"), BandType::Detail, 40);
        txtTA001 = new ReportDBText(this);
        txtTA001->setName(QStringLiteral("txtTA001"));
        txtTA001->setBand(detail);
        txtTA001->setDataSet(dataSet);
        // The field name must match the column defined in the data set above.
        txtTA001->setDataField(QStringLiteral("TA001"));
        txtTA001->setBounds(16, 8, 100, 20);

        footer = band(QStringLiteral("PageFooter1"), BandType::PageFooter, 60);
        lblFooter = label(QStringLiteral("lblFooter"), footer, QStringLiteral("FOOTER"), 16, 8, 160, 20);

        menu = new PopupMenu(this);
        menu->setName(QStringLiteral("PopupMenu1"));
        auto* item = new MenuItem(this);
        item->setName(QStringLiteral("ShowObjectInsp1"));
        item->setCaption(QStringLiteral("顯示元件檢示器"));
        menu->items()->add(item);

        designer = new RuntimeDesigner(this);
        designer->setName(QStringLiteral("DreamDesigner1"));
        designer->setReport(report);
        designer->setPopupMenu(menu);
    }

    // A transparent label on a band.
    platform::ReportLabel* label(const QString& name, platform::ReportBand* band, const QString& caption,
                                 int left, int top, int width, int height) {
        auto* l = new platform::ReportLabel(this);
        l->setName(name);
        l->setBand(band);
        l->setCaption(caption);
        l->setTransparent(true);
        l->setBounds(left, top, width, height);
        return l;
    }

    // Direct handles to the objects, so that tests need not look them up by name. This class does
    // not delete them itself; each was made with this window as its constructor argument.
    platform::ClientDataSet* dataSet = nullptr;
    platform::Report* report = nullptr;
    platform::ReportBand* header = nullptr;
    platform::ReportBand* detail = nullptr;
    platform::ReportBand* footer = nullptr;
    platform::ReportLabel* lblTitle = nullptr;
    platform::ReportLabel* lblDate = nullptr;
    platform::ReportLabel* lblNote = nullptr;
    platform::ReportDBText* txtTA001 = nullptr;
    platform::ReportLabel* lblFooter = nullptr;
    platform::PopupMenu* menu = nullptr;
    platform::RuntimeDesigner* designer = nullptr;

private:
    // Reads the report member, so it may be called only after the report has been created.
    platform::ReportBand* band(const QString& name, platform::BandType type, int height) {
        auto* b = new platform::ReportBand(this, type, report);
        b->setName(name);
        b->setHeight(height);
        return b;
    }
};

// Every stored property of every designed object, and each band's order, as text.
inline QStringList designState(platform::Component* form) {
    QStringList out;
    // The lines follow the order in which the objects and properties are listed, so two windows
    // compare equal only if that order agrees as well.
    for (platform::Component* o : platform::designableObjects(form)) {
        for (const platform::DesignedProperty& p : platform::designedProperties(o)) {
            const QVariant v = p.info->get(*o);
            QString text = v.toString();
            // A QVariant has no built-in text for a custom type such as Font, so the parts that
            // count are written out one by one.
            if (p.kind == platform::ValueKind::Font) {
                const platform::Font f = v.value<platform::Font>();
                text = QStringLiteral("%1/%2/%3/%4/%5")
                           .arg(f.name())
                           .arg(f.size())
                           .arg(f.charset())
                           .arg(f.color())
                           .arg(f.style());
            } else if (p.kind == platform::ValueKind::TextList) {
                // QVariant turns a string list into text only if it has a single entry. Longer
                // lists would otherwise all look empty.
                text = v.toStringList().join(u'|');
            }
            out << o->name() + u'.' + p.info->name + u'=' + text;
        }
        // Stacking order is listed apart from the properties. Without this line, two bands whose
        // objects differ only in order would look the same, as in
        // PageHeader1.order=lblTitle,lblDate,lblNote.
        if (auto* band = qobject_cast<platform::ReportBand*>(o))
            out << o->name() + QStringLiteral(".order=") + platform::controlOrder(band).join(u',');
    }
    return out;
}

// A style file in a folder of its own, saved from a window in which lblNote was moved.
struct StoredStyle {
    explicit StoredStyle(int noteLeft) {
        // The baseline is requested while lblNote still stands at 16, before the move that is to
        // be stored.
        platform::StyleBaseline::of(&window);
        window.lblNote->setLeft(noteLeft);
        // The result is kept for the test to check, because a QVERIFY here would leave only this
        // constructor and not the test.
        saved = platform::SaveMyFormToFile(&window, path);
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    // Members are initialised in the order declared, so dir must come before path, which is built
    // from it. It is also destroyed after the window and takes the file with it.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("TfrmSample.dat"));
    SampleLayout window;
    bool saved = false;
    QByteArray bytes;
};
