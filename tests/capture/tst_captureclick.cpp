/*
 * Presses the capture button on real windows and checks what the converter library received and
 * what the user was told. The first test captures inside the test process; the others start this
 * same executable again with --scenario, because each needs a module that has not captured yet. In
 * such a child, main passes the name to runScenario, which builds the installation, presses once
 * and prints the result as JSON for the parent to compare. A CaptureTool has to exist before the
 * windows do, since it sets the environment variables that name the registry store and the record
 * file.
 */
#include "CaptureFixture.h"

#include "platform/report/EmfPicture.h"

#include <QApplication>
#include <QJsonArray>
#include <QPicture>
#include <QProcess>

#include <dlfcn.h>

namespace {

// Compared as a whole with the message shown, so the line break must stay in this order, \n before
// \r.
const QString kOnlyOnce = QStringLiteral("擷取功能只能使用一次, 請關閉作業重新擷取,\n\r 謝謝!!");

// The click is delivered directly, not queued, so the button's handler has finished when this
// returns and its results can be checked at once.
void press(platform::Control* button) {
    QTest::mouseClick(button->widget(), Qt::LeftButton);
}

// RTLD_NOLOAD yields a handle only if the library is already loaded, so asking does not load it. A
// handle obtained this way adds a reference, which must be given back or the question itself would
// keep the library in memory.
bool libraryInMemory(const QString& path) {
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

QJsonArray toJson(const QList<QJsonObject>& records) {
    QJsonArray out;
    for (const QJsonObject& r : records)
        out.append(r);
    return out;
}

// One press in a module of its own (a capture runs once per loaded module), printed as
// {"messages": [...], "records": [...]}.
int runScenario(const QString& scenario) {
    CaptureTool tool;
    // Stays false for a name that no branch knows, so a misspelt scenario ends with exit code 2
    // instead of passing as a capture. For the background that cannot be saved, a plain file takes
    // the place of the Resource folder.
    bool ready = false;
    if (scenario == QLatin1String("missing library"))
        ready = tool.registerTool() && tool.writeSettings("[CAPTURE SETTINGS]\r\nENABLED=TRUE\r\n");
    else if (scenario == QLatin1String("missing entry"))
        ready = tool.install(QStringLiteral(TANDREL_WITHOUT_ENTRY));
    else if (scenario == QLatin1String("background cannot be saved"))
        ready = tool.install() && CaptureTool::writeFile(tool.resourceFolder(), "a file, not a folder");
    else if (scenario == QLatin1String("lists released"))
        ready = tool.install();
    // "library NAME...": the recording library under the first name, a library without the entry
    // under the others, and a file that is no library under a name written "!NAME".
    if (scenario.startsWith(QLatin1String("library "))) {
        ready = tool.registerTool() && tool.writeSettings("[CAPTURE SETTINGS]\r\nENABLED=TRUE\r\n");
        // Skips the eight characters of "library " and splits the rest: "library Tandrel.so
        // !Tandrel.dll" gives Tandrel.so, which gets the recording library, and !Tandrel.dll,
        // which becomes a text file named Tandrel.dll.
        const QStringList names = scenario.mid(8).split(QLatin1Char(' '));
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].startsWith(QLatin1Char('!')))
                ready =
                    ready && CaptureTool::writeFile(tool.libraryFolder() + QLatin1Char('/') + names[i].mid(1),
                                                    "not a library");
            else
                ready = ready && tool.installLibrary(i == 0 ? QStringLiteral(TANDREL_LIBRARY)
                                                            : QStringLiteral(TANDREL_WITHOUT_ENTRY),
                                                     names[i]);
        }
    }
    if (!ready)
        return 2;

    // Must be in place before the press: it answers each message box, so the child does not wait
    // for a user.
    MessageLog messages;
    auto* orders = new TfrmCaptureOrders;
    auto* layout = new TfrmCaptureLayout;
    // The windows register through posted events, so without this the press could come before they
    // are known.
    settle();
    // Frees the window before the press; the pointer is dangling from here on, which is why the
    // delete further down is skipped for this scenario.
    if (scenario == QLatin1String("lists released"))
        orders->free();
    layout->show();
    platform::Control* button = captureButton(layout);
    if (!button)
        return 3;
    press(button);
    // Looks at every file in the library folder, whatever its name. With no folder or no files it
    // stays true, as in the scenario without a library.
    bool unloaded = true;
    for (const QString& file : QDir(tool.libraryFolder()).entryList(QDir::Files))
        unloaded = unloaded && !libraryInMemory(tool.libraryFolder() + QLatin1Char('/') + file);
    delete layout;
    if (scenario != QLatin1String("lists released"))
        delete orders;

    const QJsonObject out{{"messages", QJsonArray::fromStringList(messages.texts)},
                          {"records", toJson(tool.records())},
                          {"unloaded", unloaded}};
    // The parent parses all of standard output as one JSON document, so nothing else may be
    // printed there.
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

} // namespace

class TestCaptureClick : public QObject {
    Q_OBJECT
private slots:
    void firstPressHandsTheWindowsAndTheirData();
    void failedPresses_data();
    void failedPresses();
    void converterLibraryNames_data();
    void converterLibraryNames();
};

// Makes the one capture this process can do; another test that captures here would get only the
// message about a single use.
void TestCaptureClick::firstPressHandsTheWindowsAndTheirData() {
    CaptureTool tool;
    QVERIFY(tool.install());
    MessageLog messages;
    auto orders = std::make_unique<TfrmCaptureOrders>();
    auto layout = std::make_unique<TfrmCaptureLayout>();
    settle();
    orders->show();
    layout->show();
    // Row 2 is the middle one of the three records, so a grid left on its first or last record
    // after being read would be noticed.
    orders->grid->setCurrent(2, 2);

    platform::Control* button = captureButton(orders.get());
    QVERIFY(button);
    press(button);
    QCOMPARE(messages.texts, QStringList());
    QVERIFY(capture::CaptureUsed());
    // The pressed button shrinks to a single pixel, while the one on the other window keeps its 55
    // x 20, as checked further down.
    QCOMPARE(button->boundsRect(), QRect(0, 22, 1, 1));
    QVERIFY(!libraryInMemory(tool.libraryFolder() + QStringLiteral("/libTandrel.so")));
    // The grid is back on the record (and field) it was on.
    QCOMPARE(orders->grid->currentRow(), 2);
    QCOMPARE(orders->grid->currentCol(), 2);

    const QList<QJsonObject> records = tool.records();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0]["event"].toString(), QStringLiteral("loaded"));
    const QJsonObject call = records[1];
    QCOMPARE(call["event"].toString(), QStringLiteral("call"));

    const QJsonObject pressed = call["button"].toObject();
    QCOMPARE(pressed["version"].toInt(), 1);
    QCOMPARE(pressed["name"].toString(), QStringLiteral("PALVENCaptureButton"));
    QCOMPARE(pressed["caption"].toString(), QStringLiteral("開始擷取"));
    QCOMPARE(pressed["window"].toInt(), 0);

    const QJsonArray windows = call["forms"].toObject()["windows"].toArray();
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows[0]["key"].toString(), QStringLiteral("TfrmCaptureOrders,模具訂單查詢,1,4"));
    QCOMPARE(windows[0]["class"].toString(), QStringLiteral("TfrmCaptureOrders"));
    QCOMPARE(windows[0]["name"].toString(), QStringLiteral("frmCaptureOrders"));
    QCOMPARE(windows[0]["handle"].toDouble(), double(orders->handle()));
    // Two handles of zero would also have compared equal.
    QVERIFY(orders->handle() != 0);
    QCOMPARE(windows[1]["key"].toString(), QStringLiteral("TfrmCaptureLayout,模具訂單,0,3"));
    QCOMPARE(windows[1]["caption"].toString(), QStringLiteral("模具訂單"));

    const QJsonObject data = call["data"].toObject();
    const QJsonArray grids = data["grids"].toArray();
    QCOMPARE(grids.size(), 1);
    // This number is an index into the windows array above: 0 is the order window, 1 the layout
    // window.
    QCOMPARE(grids[0]["window"].toInt(), 0);
    QCOMPARE(grids[0]["name"].toString(), QStringLiteral("grdOrders"));
    // Only the field cells appear, without the heading row and the record number column. Record 1
    // with A01 and 模具甲 gives "( ,, A01, 模具甲)"; the empty second field of record 3 still keeps its
    // comma and space.
    const QStringList rows{QStringLiteral("( ,, A01, 模具甲)"), QStringLiteral("( ,, A02, 模具乙)"),
                           QStringLiteral("( ,, B01, )")};
    QCOMPARE(grids[0]["rows"].toVariant().toStringList(), rows);

    // The report with a background, not the one without; the file is an EMF of the picture,
    // as another reader shows it.
    const QJsonArray backgrounds = data["backgrounds"].toArray();
    QCOMPARE(backgrounds.size(), 1);
    QCOMPARE(backgrounds[0]["window"].toInt(), 1);
    QCOMPARE(backgrounds[0]["report"].toString(), QStringLiteral("QuickRep1"));
    const QString file = backgrounds[0]["file"].toString();
    // A canonical path is empty for a file that does not exist, so two missing files would match
    // here; opening the file next rules that out.
    QCOMPARE(QFileInfo(file).canonicalFilePath(),
             QFileInfo(tool.resourceFolder() + QStringLiteral("/QuickRep1.emf")).canonicalFilePath());
    QFile emf(file);
    QVERIFY(emf.open(QIODevice::ReadOnly));
    QCOMPARE(platform::checkEmf(emf.readAll()), QString());
    QPicture picture = platform::loadEmfPicture(file);
    QImage replayed(80, 40, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    QPainter p(&replayed);
    picture.play(&p);
    p.end();
    QCOMPARE(replayed.pixelColor(10, 20), QColor(Qt::red));
    QCOMPARE(replayed.pixelColor(70, 20), QColor(Qt::blue));
    QCOMPARE(QDir(tool.resourceFolder()).entryList(QDir::Files), QStringList{"QuickRep1.emf"});

    // Any later press only tells the user, and the library is not loaded again.
    platform::Control* other = captureButton(layout.get());
    press(other);
    QCOMPARE(messages.texts, QStringList{kOnlyOnce});
    QCOMPARE(tool.records().size(), 2);
    QCOMPARE(other->boundsRect(), QRect(0, 22, 55, 20));
    press(button);
    QCOMPARE(messages.texts, (QStringList{kOnlyOnce, kOnlyOnce}));
    QCOMPARE(tool.records().size(), 2);
}

// The row names are also the scenario names handed to the child, so a row and its branch in
// runScenario must be renamed together.
void TestCaptureClick::failedPresses_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("wholeText");     // otherwise the message starts with it and goes on
    QTest::addColumn<QStringList>("events"); // what the library recorded

    QTest::newRow("missing library") << "DLL載入失敗!, 請洽軟體代工群人員." << true << QStringList();
    // That library records nothing at all.
    QTest::newRow("missing entry") << "找不到dll中的click func!" << true << QStringList();
    // The first window was destroyed before the press on another one.
    QTest::newRow("lists released") << "錯誤, form list 為null!" << true << QStringList{"loaded"};
    // The library is called all the same, with the windows and without data.
    QTest::newRow("background cannot be saved")
        << "get param出現問題, 請洽軟體代工人員! error message=" << false << QStringList{"loaded", "call"};
}

void TestCaptureClick::failedPresses() {
    QFETCH(QString, message);
    QFETCH(bool, wholeText);
    QFETCH(QStringList, events);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--scenario"), QString::fromUtf8(QTest::currentDataTag())});
    // Also false when the child could not be started at all.
    QVERIFY(child.waitForFinished(60000));
    // 2 would mean that the installation could not be set up, 3 that the window had no capture
    // button.
    QCOMPARE(child.exitCode(), 0);
    const QJsonObject out = QJsonDocument::fromJson(child.readAllStandardOutput()).object();

    const QStringList messages = out["messages"].toVariant().toStringList();
    QCOMPARE(messages.size(), 1);
    if (wholeText) {
        QCOMPARE(messages[0], message);
    } else {
        QVERIFY2(messages[0].startsWith(message), qPrintable(messages[0]));
        QVERIFY2(messages[0].contains(QStringLiteral("Resource")), qPrintable(messages[0]));
    }
    QVERIFY(out["unloaded"].toBool());

    const QJsonArray records = out["records"].toArray();
    QStringList recorded;
    for (const QJsonValue& r : records)
        recorded.append(r["event"].toString());
    QCOMPARE(recorded, events);
    if (events.contains(QStringLiteral("call"))) {
        const QJsonObject call = records.last().toObject();
        // True only if the key is there with a null value; a missing key would be undefined, not
        // null.
        QVERIFY(call["data"].isNull());
        QCOMPARE(call["forms"].toObject()["windows"].toArray().size(), 2);
    }
}

// The converter library is found under each of its names, in the order CaptureInterface.h gives;
// the recording library stands under the name that must win, others under the rest.
void TestCaptureClick::converterLibraryNames_data() {
    QTest::addColumn<QString>("scenario");
    QTest::newRow("the tool's name with the platform's suffix") << "library Tandrel.dll.so";
    QTest::newRow("the tool's name as it is") << "library Tandrel.dll";
    QTest::newRow("the platform's suffix in place of .dll") << "library Tandrel.so";
    QTest::newRow("the linker's name") << "library libTandrel.so";
    QTest::newRow("names in another case") << "library TANDREL.DLL.SO";
    // Only the first name holds the recording library. Choosing any other would bring a message
    // and no recorded call, so the checks on both prove the order.
    QTest::newRow("the tool's name before all others")
        << "library Tandrel.dll.so Tandrel.dll Tandrel.so libTandrel.so";
    QTest::newRow("the name as it is before the platform's")
        << "library Tandrel.dll Tandrel.so libTandrel.so";
    QTest::newRow("a file that is no library passes the turn")
        << "library Tandrel.so !Tandrel.dll.so !Tandrel.dll";
}

void TestCaptureClick::converterLibraryNames() {
    QFETCH(QString, scenario);
    QProcess child;
    // The scenario contains spaces but travels as one argument, since QProcess passes the list
    // without a shell.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scenario"), scenario});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QJsonObject out = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    QCOMPARE(out["messages"].toVariant().toStringList(), QStringList());
    QStringList recorded;
    for (const QJsonValue& r : out["records"].toArray())
        recorded.append(r["event"].toString());
    QCOMPARE(recorded, (QStringList{"loaded", "call"}));
    QVERIFY(out["unloaded"].toBool());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--scenario"));
    // With --scenario and a name the process does that one press and never reaches the test
    // runner. A bare --scenario at the end falls through to the normal run.
    if (at >= 0 && at + 1 < args.size())
        return runScenario(args[at + 1]);
    TestCaptureClick test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captureclick.moc"
