/*
 * Sets up a whole report in the constructor from a list of groups; a test then adjusts it through
 * the public pointers. The dataset is filled first, then the bands are made and their controls
 * attached with setBand(). Components are created with `owner` as their owner, and the fixture
 * deletes none of them itself. The group footer has to exist before the group can be linked to it.
 */
#pragma once

// A small grouped report over an in-memory dataset: page header, group header on TA001 + TA002
// (with its footer), detail, page footer. Detail rows print their TB003 text ("R1", "R2", ...).

#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/ReportText.h"

#include <QStringList>

// Type and number are repeated on each row of the group; a group of 0 rows adds nothing to the
// dataset.
struct GroupSpec {
    QString type;
    QString number;
    int rows;
};

class ReportFixture {
public:
    explicit ReportFixture(const QList<GroupSpec>& groups) {
        using namespace platform;
        dataSet = new ClientDataSet(&owner);
        dataSet->setName(QStringLiteral("ClientDataSet1"));
        QList<QList<Variant>> rows;
        int n = 0;
        for (const GroupSpec& g : groups) {
            // The counter runs on across groups: one of two rows and one of one row give R1, R2
            // and R3, with TB005 at 0.25, 0.5 and 0.75. Braced lists are evaluated left to right,
            // so ++n takes effect before n is divided.
            for (int i = 0; i < g.rows; ++i)
                rows << QList<Variant>{g.type, g.number, QStringLiteral("R%1").arg(++n),
                                       Variant(double(n) / 4)};
        }
        // The fields must stand in the same order as the values in the rows above.
        dataSet->setData({{"TA001", FieldType::String},
                          {"TA002", FieldType::String},
                          {"TB003", FieldType::String},
                          {"TB005", FieldType::Float}},
                         rows);

        report = new Report(&owner);
        report->setName(QStringLiteral("QuickRep1"));
        report->setDataSet(dataSet);
        report->setReportTitle(QStringLiteral("Title"));

        pageHeader = new ReportBand(&owner, BandType::PageHeader, report);
        pageHeader->setHeight(40);
        label(pageHeader, QStringLiteral("HEADER"));

        group = new ReportGroup(&owner, report);
        group->setName(QStringLiteral("QRGroup"));
        group->setHeight(100);
        group->setExpressionText(QStringLiteral("ClientDataSet1.TA001 + ClientDataSet1.TA002"));
        group->setReprintOnNewPage(true);
        groupText = new ReportDBText(&owner);
        groupText->setBand(group);
        groupText->setDataSet(dataSet);
        groupText->setDataField(QStringLiteral("TA002"));
        // The prefix sets the group header's text apart from the bare field: number 0001 becomes
        // "G:0001".
        groupText->OnPrint = TextPrintEvent([](ReportControl*, QString& t) { t = QStringLiteral("G:") + t; });

        // The fixed heights make page breaks easy to work out: a group of two rows takes 100 + 2 *
        // 100 + 50 = 350, besides 40 each for the page header and footer.
        detail = new ReportBand(&owner, BandType::Detail, report);
        detail->setName(QStringLiteral("QRDetailBand"));
        detail->setHeight(100);
        detailText = new ReportDBText(&owner);
        detailText->setBand(detail);
        detailText->setDataSet(dataSet);
        detailText->setDataField(QStringLiteral("TB003"));
        detailText->setBounds(10, 5, 100, 20);

        groupFooter = new ReportBand(&owner, BandType::GroupFooter, report);
        groupFooter->setHeight(50);
        group->setFooterBand(groupFooter);
        label(groupFooter, QStringLiteral("END"));

        pageFooter = new ReportBand(&owner, BandType::PageFooter, report);
        pageFooter->setHeight(40);
        pageNumber = new ReportSysData(&owner);
        pageNumber->setBand(pageFooter);
        pageNumber->setText(QStringLiteral("P"));
        pageNumber->setData(SysDataKind::PageNumber);
    }

    // Public, so a test can put more captions on a band. The label is created under `owner`, so
    // the caller must not delete the returned pointer.
    platform::ReportLabel* label(platform::ReportBand* band, const QString& caption, int left = 0,
                                 int top = 0) {
        auto* l = new platform::ReportLabel(&owner);
        l->setBand(band);
        l->setCaption(caption);
        l->setBounds(left, top, 200, 20);
        return l;
    }

    platform::Component owner;
    platform::ClientDataSet* dataSet = nullptr;
    platform::Report* report = nullptr;
    platform::ReportBand* pageHeader = nullptr;
    platform::ReportGroup* group = nullptr;
    platform::ReportDBText* groupText = nullptr;
    platform::ReportBand* detail = nullptr;
    platform::ReportDBText* detailText = nullptr;
    platform::ReportBand* groupFooter = nullptr;
    platform::ReportBand* pageFooter = nullptr;
    platform::ReportSysData* pageNumber = nullptr;
};
