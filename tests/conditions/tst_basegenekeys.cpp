/*
 * Opens an option form over a demo installation, sends it simulated key presses, and checks where
 * Enter in a grid takes the cell and the focus and which help requests F1 leaves with the host.
 * Each data row gets a fresh installation from init() and a form built in the test body, which
 * m_form remembers so that cleanup() can free it even after a failed check. The form goes first,
 * then pending work, the host services and last the installation. The module file name is a static
 * override that outlives a row, so init() sets it again each time.
 */
#include "ConditionTestForm.h"
#include "FormTestSupport.h"

#include "platform/components/PageControl.h"
#include "platform/components/StringGrid.h"

#include <QPointer>
#include <QTableWidget>
#include <QtTest>

using platform::Variant;

namespace {

// The option form with a grid of lines and a note after it on the first page. The page ends at
// the note, or at the grid when asked.
class TfrmGridTest : public TfrmZezTest {
public:
    platform::StringGrid* sgdLines;
    platform::Edit* edtNote;
    bool gridEndsPage = false;

    explicit TfrmGridTest(const QString& formName) : TfrmZezTest(formName) {
        sgdLines = new platform::StringGrid(this);
        sgdLines->setName(QStringLiteral("sgdLines"));
        sgdLines->setParentControl(tsOption1());
        sgdLines->setBounds(228, 4, 170, 100);
        sgdLines->setColCount(3);
        sgdLines->setRowCount(3);
        edtNote = new platform::Edit(this);
        edtNote->setName(QStringLiteral("edtNote"));
        edtNote->setParentControl(tsOption1());
        edtNote->setBounds(228, 110, 140, 22);
    }

    // The base call comes first so that this choice of the page's last control is the one that
    // stays. gridEndsPage is read at this moment, so a test has to set it before the form loads
    // its options; enterInAGrid() does so before OpenWithParams().
    void LoadSystemOptions() override {
        TfrmZezTest::LoadSystemOptions();
        SetPageEndControls({gridEndsPage ? static_cast<platform::Control*>(sgdLines) : edtNote});
    }
};

} // namespace

class tst_BaseGeneKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enterInAGrid_data();
    void enterInAGrid();
    void helpForTheProgram_data();
    void helpForTheProgram();

private:
    std::unique_ptr<DemoInstallation> m_inst;
    QPointer<TfrmZezTest> m_form;
};

// Answers each message dialog with OK, so that a message from the form cannot hold up an
// unattended run.
void tst_BaseGeneKeys::initTestCase() {
    platform::setMessageDialogResponder(
        [](const platform::MessageDialogRequest&) { return int(platform::mrOk); });
}

void tst_BaseGeneKeys::init() {
    TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    m_inst = std::make_unique<DemoInstallation>();
}

void tst_BaseGeneKeys::cleanup() {
    // The QPointer turns null when the form is destroyed, so a row that failed before making one
    // skips the call.
    if (m_form)
        m_form->free();
    formtest::drain();
    host::unregisterHostServices();
    m_inst.reset();
}

// toCol, toRow and rows are the current cell and the row count expected after Enter. The grid
// starts with three columns and three rows, and Enter treats column 1 as the first stop: from
// column 2 of row 1 it goes to column 1 of row 2, not to column 0. From column 2 of row 2 there is
// no next row, so one is added and the count goes from 3 to 4.
void tst_BaseGeneKeys::enterInAGrid_data() {
    QTest::addColumn<bool>("endsPage");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("toCol");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("one column right") << false << 1 << 1 << "" << 2 << 1 << 3 << false;
    QTest::newRow("last column to the next row") << false << 2 << 1 << "" << 1 << 2 << 3 << false;
    QTest::newRow("last cell adds a row") << false << 2 << 2 << "" << 1 << 3 << 4 << false;
    QTest::newRow("typed cell kept on moving right") << false << 1 << 2 << "abc" << 2 << 2 << 3 << false;
    QTest::newRow("typed last cell kept when a row is added")
        << false << 2 << 2 << "xyz" << 1 << 3 << 4 << false;
    // Here Enter leaves the current cell at column 1, row 1, adds no row and hands the focus to
    // edtNote.
    QTest::newRow("grid ending the page moves on") << true << 1 << 1 << "" << 1 << 1 << 3 << true;
}

void tst_BaseGeneKeys::enterInAGrid() {
    QFETCH(bool, endsPage);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, toCol);
    QFETCH(int, toRow);
    QFETCH(int, rows);
    QFETCH(bool, leaves);
    auto* f = new TfrmGridTest(QStringLiteral("frmZezTest"));
    m_form = f;
    f->SetHostServices(DemoInstallation::services());
    f->gridEndsPage = endsPage;
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY(formtest::showActive(f));
    f->sgdLines->setFocus();
    f->sgdLines->setCurrent(col, row);
    QVERIFY(f->sgdLines->focused());
    if (!typed.isEmpty()) {
        // The first key opens the cell's editor; the rest go to it.
        for (QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QVERIFY2(QApplication::focusWidget() != f->sgdLines->widget(), "typing opens the cell's editor");
    }
    // After typing, the focus is in the cell's editor and not in the grid, so this Enter has to
    // store the typed text as well as move on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    formtest::drain();

    QCOMPARE(f->pgOption()->activePage(), f->tsOption1());
    QCOMPARE(f->sgdLines->currentCol(), toCol);
    QCOMPARE(f->sgdLines->currentRow(), toRow);
    // The count is checked on the component and on the table widget below it, since an added row
    // has to reach both.
    QCOMPARE(f->sgdLines->rowCount(), rows);
    QCOMPARE(f->sgdLines->tableWidget()->rowCount(), rows);
    QCOMPARE(f->sgdLines->focused(), !leaves);
    QCOMPARE(f->edtNote->focused(), leaves);
    if (!typed.isEmpty())
        QCOMPARE(f->sgdLines->cell(col, row), typed);
    // The added row starts at the first editable column and is editable there.
    if (rows > 3)
        QVERIFY(f->sgdLines->tableWidget()->item(3, 1)->flags() & Qt::ItemIsEditable);
}

// An empty request means that F1 must leave nothing with the host.
void tst_BaseGeneKeys::helpForTheProgram_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("request");
    QTest::newRow("report program") << "/opt/erp/MTMR02Z.so"
                                    << "frmMtmTest"
                                    << "MTM:12020000";
    QTest::newRow("bill program with M") << "/opt/erp/MTMMB05Z.so"
                                         << "frmMtmTest"
                                         << "MTM:83050000";
    QTest::newRow("A program") << "/opt/erp/ADMAR11Z.so"
                               << "frmAdmTest"
                               << "ADM:62110000";
    QTest::newRow("no help letter") << "/opt/erp/Zeze02Z.so"
                                    << "frmZezTest"
                                    << "";
}

void tst_BaseGeneKeys::helpForTheProgram() {
    QFETCH(QString, module);
    QFETCH(QString, formName);
    QFETCH(QString, request);
    // Replaces the name set by init() before the form is built, because the help request follows
    // from the module's file name.
    TfrmBaseGene::SetModuleFileNameOverride(module);
    m_form = new TfrmZezTest(formName);
    m_form->SetHostServices(DemoInstallation::services());
    QVERIFY(m_form->OpenWithParams(m_form->openParams()));
    QVERIFY(formtest::showActive(m_form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // The loop runs between the array's own bounds; when the high bound is below the low one, seen
    // stays empty, as the row without a help letter expects.
    const Variant requests = platform::invoke(m_form->HostServices(), QStringLiteral("HelpRequests"));
    QStringList seen;
    for (int i = requests.lowBound(); i <= requests.highBound(); ++i)
        seen << requests.at(i).toText();
    QCOMPARE(seen, request.isEmpty() ? QStringList() : QStringList{request});
    QVERIFY(m_form->isVisible()); // F1 is no close
}

QTEST_MAIN(tst_BaseGeneKeys)
#include "tst_basegenekeys.moc"
