// `corvane marks` on a demo installation, as its README shows it, and on a terminal without a
// display; and the demo's table as the editor's data texts read it.
#include "MarkTestSupport.h"
#include "host/client/CorvaneProcess.h"

#include "marks/MyDbLabel.h"

#include "marks/KtEpsZ_01.h"
#include "platform/components/ComboBox.h"
#include "platform/components/SpeedButton.h"
#include "platform/localdb/LocalTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

using namespace marks;
using namespace marktest;

namespace {

const QStringList NoDisplay{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
// The fields the README's example names.
const QString ReadmeFields = QStringLiteral("客戶=MJ002|訂單=MJ001|模具=MJ004");

} // namespace

class tst_MarksCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutDisplay_data();
    void withoutDisplay();
    void theReadmeExampleOnADemoInstallation();
    void dataTextsShowTheDemoTable();

private:
    QTemporaryDir m_dir;
    QString m_registry;
};

void tst_MarksCommand::initTestCase() {
    const QString folder = m_dir.filePath(QStringLiteral("inst"));
    const CorvaneRun installed =
        corvane({QStringLiteral("install"), folder, QStringLiteral("--orders"), QStringLiteral("3")});
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.err));
    m_registry = QDir(folder).filePath(QStringLiteral("registry.ini"));
}

// Without a display the editor's window could never be closed: it is refused at once, while a
// screenshot is drawn offscreen.
void tst_MarksCommand::withoutDisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the error stream; empty: nothing there
    QTest::newRow("the window")
        << QStringList{"marks"} << 1
        << "corvane marks: no display to show the editor on; write it to a file with --screenshot FILE";
    QTest::newRow("the window, with a file and a table")
        << QStringList{"marks", "none.mrk", "--table", "imscj"} << 1
        << "corvane marks: no display to show the editor on; write it to a file with --screenshot FILE";
    QTest::newRow("a screenshot") << QStringList{"marks", "--screenshot", "SHOT"} << 0 << "";
}

void tst_MarksCommand::withoutDisplay() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("marks.png"));
    args.replaceInStrings(QStringLiteral("SHOT"), shot);
    const CorvaneRun r = corvane(args, m_registry, NoDisplay);
    QCOMPARE(r.exitCode, exitCode); // -1: it did not end
    QCOMPARE(r.err.trimmed(), message);
    QCOMPARE(QFileInfo::exists(shot), exitCode == 0);
}

// The README's example: the demo installation ships the table it names, so the editor opens it
// without a word.
void tst_MarksCommand::theReadmeExampleOnADemoInstallation() {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("marks.png"));
    const CorvaneRun r =
        corvane({QStringLiteral("marks"), QStringLiteral("--table"), QStringLiteral("imscj"),
                 QStringLiteral("--fields"), ReadmeFields, QStringLiteral("--screenshot"), shot},
                m_registry);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.err, QString());
    QVERIFY(!QImage(shot).isNull());
}

// A data text bound to the customer field shows the first order's customer, as the ERP data has it.
void tst_MarksCommand::dataTextsShowTheDemoTable() {
    qputenv("CORVANE_REGISTRY", QFile::encodeName(m_registry));
    const QString database = QFileInfo(m_registry).dir().filePath(QStringLiteral("C_DATA/DBNRV2.db"));
    platform::LocalTable table(nullptr);
    table.setDatabaseName(database);
    table.setTableName(QStringLiteral("imscj.DB"));
    table.open();
    QCOMPARE(table.recordCount(), 3); // one row per order
    table.first();
    const QString order = table.fieldText(QStringLiteral("MJ001"));
    const QString customer = table.fieldText(QStringLiteral("MJ002"));
    QVERIFY2(order.contains(QLatin1Char('-')), qPrintable(order));
    QVERIFY(!customer.trimmed().isEmpty());
    QVERIFY(!table.fieldText(QStringLiteral("MJ004")).isEmpty());
    table.close();

    Editor ed({QStringLiteral("_Filter1=imscj||256|"), QStringLiteral("_Filter2=") + ReadmeFields});
    QVERIFY(ed.ready());
    QVERIFY2(ed.messages.shown.isEmpty(), qPrintable(ed.messages.texts().join('\n')));
    onNextDialog([](platform::Form* f) {
        auto* d = qobject_cast<TfrmKTEpsZ_01*>(f);
        d->cboDataField->setItemIndex(0);
        d->btnOk->click();
    });
    ed.form->sbDbText->click();
    auto* label = qobject_cast<TMyDbLabel*>(ed.page()->Entities().last());
    QVERIFY(label);
    QCOMPARE(label->LeadStr(), QStringLiteral("客戶"));
    QCOMPARE(label->caption(), customer);
    qunsetenv("CORVANE_REGISTRY");
}

QTEST_MAIN(tst_MarksCommand)
#include "tst_markscommand.moc"
