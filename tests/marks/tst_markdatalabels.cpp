/*
 * Drives the mark editor through its data labels: placing one, choosing its field in a dialog, and
 * following what it shows as a table opens, moves and closes. The settings given to the editor
 * supply the table and the list of lead texts with their fields. Because the dialog is modal, each
 * test arms an answer first and then makes the click that opens it; the answer also records what
 * the dialog offered. A label shows the field's value while it has data, and otherwise its lead
 * text in parentheses.
 */
#include "MarkTestSupport.h"

#include "marks/KtEpsZ_01.h"
#include "marks/MyDbLabel.h"

#include "platform/components/ComboBox.h"
#include "platform/components/Panel.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/StatusBar.h"
#include "platform/localdb/LocalTable.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace marks;
using namespace marktest;

namespace {

// Entries are split by "|", each a lead text and its field: index 1 is B=TA002, so picking it
// gives lead B and field TA002.
const QString Fields = QStringLiteral("_Filter2=A=TA001|B=TA002|品名=MJ002");

// What to do in the data-source dialog: pick an item, or cancel.
struct Choice {
    int pick = -1; // -1: Cancel
    QStringList listed;
    // Starts below the indexes the tests expect, so a dialog that never opened fails the
    // comparison.
    int preset = -2;
};

// Call this before the action that opens the dialog: the answer runs from a timer while the dialog
// is up. It writes through the pointer then, so the choice must outlive the dialog.
void answerDataField(Choice* choice) {
    onNextDialog([choice](platform::Form* f) {
        auto* d = qobject_cast<TfrmKTEpsZ_01*>(f);
        QVERIFY(d);
        choice->listed = d->cboDataField->items();
        choice->preset = d->cboDataField->itemIndex();
        QComboBox* list = d->cboDataField->comboBox();
        if (choice->pick < 0) {
            d->btnCancel->click();
        } else {
            // Picking closes it, also when the item picked is the one shown.
            list->setCurrentIndex(choice->pick);
            // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so it
            // is sent by hand. With preset 0 and pick 0 the index does not even change.
            emit list->activated(choice->pick);
        }
    });
}

// Relies on the click returning after the dialog is answered and on the page adding new entities
// at the end. Gives null if the last entity is of another type.
TMyDbLabel* newDataLabel(Editor& ed, Choice* choice) {
    answerDataField(choice);
    ed.form->sbDbText->click();
    return qobject_cast<TMyDbLabel*>(ed.page()->Entities().last());
}

// The colours of the ink of a label's text as drawn on the page.
bool hasInk(const QImage& page, const QRect& r, QColor colour) {
    // QRect's right and bottom are the last pixels inside, hence <=. One match is enough; for
    // silver, 192 per channel, the tolerance accepts 168 to 216, which leaves out a white
    // background.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (near(page.pixel(x, y), colour, 24))
                return true;
    return false;
}

// An installation whose registry names a folder with C_DATA/DBNRV2.db.
struct Installation {
    QTemporaryDir dir;
    // Member initialisers run before the constructor body, so this holds the value from before the
    // variable is overwritten.
    QByteArray previous = qgetenv("CORVANE_REGISTRY");
    // Create it before the Editor, which then finds the registry and the database in place and is
    // destroyed before the folder is removed.
    Installation() {
        QDir(dir.path()).mkpath(QStringLiteral("C_DATA"));
        platform::RegistryStoreWriter w(dir.filePath(QStringLiteral("registry.ini")));
        w.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"), dir.path());
        w.save();
        qputenv("CORVANE_REGISTRY", dir.filePath(QStringLiteral("registry.ini")).toUtf8());
        sqlite3* db = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("C_DATA/DBNRV2.db")).toUtf8().constData(), &db);
        // Two rows, so that a filter has something to leave out; the second holds binary data for
        // the label that cannot show its field.
        sqlite3_exec(db,
                     "CREATE TABLE imscj (MJ001 TEXT, MJ002 TEXT, MJ005 BLOB);"
                     "INSERT INTO imscj VALUES ('A01', 'Box one', NULL);"
                     "INSERT INTO imscj VALUES ('A02', 'Mold 7', x'0102');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~Installation() { qputenv("CORVANE_REGISTRY", previous); }
};

} // namespace

class tst_MarkDataLabels : public QObject {
    Q_OBJECT
private slots:
    void placedWithAChosenField();
    void dataSourceDialogWithAndWithoutTheCurrentLead_data();
    void dataSourceDialogWithAndWithoutTheCurrentLead();
    void boundToAnOpenTable();
    void tableThatCannotBeOpened();
};

void tst_MarkDataLabels::placedWithAChosenField() {
    Editor ed({Fields});
    QVERIFY(ed.ready());
    Choice choice;
    choice.pick = 1;
    TMyDbLabel* label = newDataLabel(ed, &choice);
    QVERIFY(label);
    QCOMPARE(choice.listed, (QStringList{"A", "B", "品名"}));
    QCOMPARE(choice.preset, 0); // no lead text yet: the first entry
    QCOMPARE(label->ObjStyle(), osDbLabel);
    QCOMPARE(label->LeadStr(), QStringLiteral("B"));
    QCOMPARE(label->FieldName(), QStringLiteral("TA002"));
    QCOMPARE(label->DataField(), QStringLiteral("TA002"));
    // The label is tied to the form's data source even while no table is open.
    QCOMPARE(label->DataSource(), ed.form->dsMain);
    // No table is open: the lead text in parentheses, in silver.
    QCOMPARE(label->caption(), QStringLiteral("( B )"));
    QCOMPARE(label->font().color(), platform::clSilver);
    QVERIFY(hasInk(ed.picture(), label->boundsRect(), QColor(0xC0, 0xC0, 0xC0)));
}

void tst_MarkDataLabels::dataSourceDialogWithAndWithoutTheCurrentLead_data() {
    QTest::addColumn<QString>("lead");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("newLead");
    QTest::addColumn<QString>("newField");
    // B stands at index 1 of the list, so the dialog must open with 1 selected.
    QTest::newRow("listed lead, cancel keeps it") << "B" << -1 << 1 << "B"
                                                  << "TA002";
    QTest::newRow("listed lead, another picked") << "B" << 2 << 1 << "品名"
                                                 << "MJ002";
    // Z is not in the list, so the dialog falls back to index 0, and cancelling leaves the label
    // without a field instead of keeping Z.
    QTest::newRow("unlisted lead, cancel") << "Z" << -1 << 0 << "Not Assigned"
                                           << "";
    // Picking the entry that is already selected must still count as a choice.
    QTest::newRow("unlisted lead, first picked") << "Z" << 0 << 0 << "A"
                                                 << "TA001";
}

void tst_MarkDataLabels::dataSourceDialogWithAndWithoutTheCurrentLead() {
    QFETCH(QString, lead);
    QFETCH(int, pick);
    QFETCH(int, preset);
    QFETCH(QString, newLead);
    QFETCH(QString, newField);
    Editor ed({Fields});
    QVERIFY(ed.ready());
    Choice first;
    first.pick = 1;
    TMyDbLabel* label = newDataLabel(ed, &first);
    label->SetLeadStr(lead);
    // Clears the changes made by placing the label and setting its lead, so the "Modified" checked
    // below comes from the dialog alone.
    ed.form->MarkUnchanged();

    Choice again;
    again.pick = pick;
    answerDataField(&again);
    QTest::mouseDClick(label->widget(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(again.preset, preset);
    QCOMPARE(label->LeadStr(), newLead);
    QCOMPARE(label->FieldName(), newField);
    QCOMPARE(label->DataField(), newField);
    QCOMPARE(label->caption(), QStringLiteral("( %1 )").arg(newLead));
    QCOMPARE(label->font().color(), platform::clSilver);
    QCOMPARE(label->EntityState(), esWaiting);
    // Expected in every row, also when a cancel keeps lead B.
    QCOMPARE(ed.form->StatusBar1->panels()->at(1)->text(), QStringLiteral("Modified"));
    // The label keeps the size of what it shows.
    const QFontMetrics fm(label->font().toQFont());
    QCOMPARE(label->width(), fm.horizontalAdvance(label->caption()));
}

void tst_MarkDataLabels::boundToAnOpenTable() {
    Installation inst;
    // The condition leaves one of the two rows, A02. In the list of fields, NOPE is a column the
    // table does not have.
    Editor ed({QStringLiteral("_Filter1=imscj.DB||256|MJ001 = 'A02'"),
               QStringLiteral("_Filter2=品名=MJ002|圖=MJ005|缺=NOPE")});
    QVERIFY(ed.ready());
    QVERIFY(ed.messages.shown.isEmpty());
    QVERIFY(ed.form->tbMain->active());
    QCOMPARE(ed.form->tbMain->recordCount(), 1);
    // Set before the labels are placed, as new labels take over the editor's current colour.
    ed.form->SetFontColor(platform::clBlue);

    Choice name;
    name.pick = 0;
    TMyDbLabel* bound = newDataLabel(ed, &name);
    QCOMPARE(bound->caption(), QStringLiteral("Mold 7"));
    QCOMPARE(bound->FontColor(), platform::clBlue);
    QCOMPARE(bound->font().color(), platform::clBlue);
    QVERIFY(hasInk(ed.picture(), bound->boundsRect(), Qt::blue));

    Choice picture;
    picture.pick = 1;
    TMyDbLabel* unreadable = newDataLabel(ed, &picture);
    QCOMPARE(unreadable->caption(), QStringLiteral("  ")); // binary data cannot be shown

    Choice missing;
    missing.pick = 2;
    // An open table is not enough: with an unknown column the label stays on its lead text.
    TMyDbLabel* unbound = newDataLabel(ed, &missing);
    QCOMPARE(unbound->caption(), QStringLiteral("( 缺 )"));
    QCOMPARE(unbound->font().color(), platform::clSilver);

    // Closing the table turns the bound label back to its lead text in silver.
    ed.form->tbMain->close();
    QCOMPARE(bound->caption(), QStringLiteral("( 品名 )"));
    QCOMPARE(bound->font().color(), platform::clSilver);
    // Without the filter the table opens on A01, so the label must read the new current row and
    // regain its blue from before the close.
    ed.form->tbMain->setFiltered(false);
    ed.form->tbMain->open();
    QCOMPARE(bound->caption(), QStringLiteral("Box one"));
    QCOMPARE(bound->font().color(), platform::clBlue);
    // Moving the table's cursor alone must refresh the label.
    ed.form->tbMain->next();
    QCOMPARE(bound->caption(), QStringLiteral("Mold 7"));
}

void tst_MarkDataLabels::tableThatCannotBeOpened() {
    Installation inst;
    Editor ed({QStringLiteral("_Filter1=nosuch.DB||256|"), Fields});
    QVERIFY(ed.ready());
    // The editor collects messages from before its form is built, so a warning raised during
    // loading is caught here, and it must be the only one.
    QCOMPARE(ed.messages.shown.size(), qsizetype(1));
    QCOMPARE(ed.messages.shown[0].type, platform::mtWarning);
    QVERIFY2(ed.messages.shown[0].text.startsWith(QStringLiteral("資料表開啟失敗! ")),
             qPrintable(ed.messages.shown[0].text));
    QVERIFY(ed.messages.shown[0].text.contains(QStringLiteral("has no table nosuch")));
    QVERIFY(!ed.form->tbMain->active());
    // The editor works on without data.
    Choice choice;
    choice.pick = 0;
    TMyDbLabel* label = newDataLabel(ed, &choice);
    QCOMPARE(label->caption(), QStringLiteral("( A )"));
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(tst_MarkDataLabels)
#include "tst_markdatalabels.moc"
