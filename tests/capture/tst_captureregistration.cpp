/*
 * Checks when a window gets a capture button and enters the list of registered windows, and what
 * becomes of that list and the resource folder as windows come and go. Each test sets up its own
 * CaptureTool, creates windows, mostly through open(), which also lets the event loop complete
 * them, and then looks at the list, the button or the files. The list is shared by the whole
 * process, so cleanup() destroys the tracked windows after each test and requires the list to be
 * gone before the next one.
 */
#include "CaptureFixture.h"

#include "platform/components/Button.h"

#include <QImage>
#include <QWidget>

#include <memory>

using capture::RegisteredForms;
using capture::RegisteredKeys;

class TestCaptureRegistration : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void offWithoutToolOrSwitch_data();
    void offWithoutToolOrSwitch();
    void onUnlessFalse_data();
    void onUnlessFalse();
    void unreadableRegistryStore();
    void buttonOnTheWindow();
    void keyOfTheCompleteWindow();
    void sameWindowTwiceKeepsTheNewest();
    void destroyedWindowsLeaveTheList();
    void firstWindowReleasesTheLists();
    void resourceEmptiedOnce();
    void linksDeleteNothingOutside_data();
    void linksDeleteNothingOutside();

private:
    // Returns a window that is complete and registered, if the capture is on. It stays owned by
    // m_windows, so a test may free it early but need not. Tests that must act before the event
    // loop runs create the window themselves and append it.
    template <class F> F* open() {
        auto* f = new F;
        m_windows.append(f);
        settle();
        return f;
    }
    // A QPointer turns null when its window is destroyed, so windows a test has already freed are
    // harmless in cleanup().
    QList<QPointer<platform::Form>> m_windows;
};

// Qt Test calls this after each data row too. The row's CaptureTool is local to the test function
// and is gone by now, so the windows are destroyed without it.
void TestCaptureRegistration::cleanup() {
    for (const QPointer<platform::Form>& w : m_windows)
        delete w.data();
    m_windows.clear();
    QVERIFY(!capture::HasFormList());
}

// The rows leave out or switch off one part of the setup at a time, while the settings that are
// present would otherwise turn the capture on.
void TestCaptureRegistration::offWithoutToolOrSwitch_data() {
    QTest::addColumn<bool>("registry");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file

    const QByteArray on = "[CAPTURE SETTINGS]\r\nENABLED=TRUE\r\n";
    QTest::newRow("no registry store") << false << false << on;
    QTest::newRow("key without the tool value") << true << false << on;
    QTest::newRow("no settings file") << true << true << QByteArray();
    // Shows that the value is compared without regard to case: an exact comparison with FALSE
    // would take "false" for on.
    QTest::newRow("false in lower case")
        << true << true << QByteArray("[CAPTURE SETTINGS]\r\nENABLED=false\r\n");
    QTest::newRow("False") << true << true << QByteArray("[capture settings]\r\nenabled = False\r\n");
    QTest::newRow("no ENABLED: defaults to FALSE") << true << true << QByteArray("[CAPTURE SETTINGS]\r\n");
    QTest::newRow("ENABLED in another section") << true << true << QByteArray("[OTHER]\r\nENABLED=TRUE\r\n");
}

void TestCaptureRegistration::offWithoutToolOrSwitch() {
    QFETCH(bool, registry);
    QFETCH(bool, value);
    QFETCH(QByteArray, settings);
    CaptureTool tool;
    if (registry) {
        platform::RegistryStoreWriter w(tool.registryFile);
        // The key is created even when the value is not, which gives the row where the key exists
        // but names no tool.
        w.createKey(QStringLiteral("SOFTWARE\\NRV\\Quorlex"));
        if (value)
            w.writeString(QStringLiteral("SOFTWARE\\NRV\\Quorlex"), QStringLiteral("QuorlexPath"),
                          tool.toolFolder);
        QVERIFY(w.save());
    }
    if (!settings.isEmpty())
        QVERIFY(tool.writeSettings(settings));
    // An old file in the resource folder; it must survive, because the folder is emptied only when
    // the capture is on.
    const QString kept = tool.resourceFolder() + QStringLiteral("/old.emf");
    QVERIFY(CaptureTool::writeFile(kept, "old"));

    MessageLog messages;
    auto* window = open<TfrmCaptureOrders>();
    window->show();
    QVERIFY(!captureButton(window));
    // A tool that is absent or switched off is no error, so the user is told nothing.
    QCOMPARE(messages.texts, QStringList());
    QVERIFY(!capture::HasFormList());
    QVERIFY(RegisteredForms().isEmpty());
    QVERIFY(QFile::exists(kept));
}

// Whatever is not FALSE turns the capture on, even 0.
void TestCaptureRegistration::onUnlessFalse_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("windowsPath"); // the registry names the folder by a drive letter

    QTest::newRow("TRUE") << QByteArray("[CAPTURE SETTINGS]\r\nENABLED=TRUE\r\n") << "Quorlex.ini" << false;
    QTest::newRow("anything but FALSE")
        << QByteArray("[CAPTURE SETTINGS]\r\nENABLED=0\r\n") << "Quorlex.ini" << false;
    // A key with nothing after the equals sign counts as on, whereas a missing key, in the table
    // above, counts as off.
    QTest::newRow("empty value") << QByteArray("[CAPTURE SETTINGS]\r\nENABLED=\r\n") << "Quorlex.ini"
                                 << false;
    QTest::newRow("file name in other case")
        << QByteArray("[CAPTURE SETTINGS]\r\nENABLED=true\r\n") << "QUORLEX.INI" << false;
    QTest::newRow("Windows-style tool path")
        << QByteArray("[CAPTURE SETTINGS]\r\nENABLED=Y\r\n") << "quorlex.ini" << true;
}

void TestCaptureRegistration::onUnlessFalse() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, fileName);
    QFETCH(bool, windowsPath);
    CaptureTool tool;
    if (windowsPath) {
        qputenv("CORVANE_DRIVE_Q", tool.dir.path().toLocal8Bit());
        QVERIFY(tool.registerTool(QStringLiteral("Q:\\Quorlex\\")));
    } else {
        QVERIFY(tool.registerTool());
    }
    QVERIFY(tool.writeSettings(settings, fileName));

    MessageLog messages;
    auto* window = open<TfrmCaptureOrders>();
    // Removed before the checks, because a failing check returns at once and would leave the
    // mapping in place for later rows.
    qunsetenv("CORVANE_DRIVE_Q");
    QVERIFY(captureButton(window));
    QCOMPARE(RegisteredForms(), QList<platform::Form*>{window});
    QCOMPARE(messages.texts, QStringList());
}

void TestCaptureRegistration::unreadableRegistryStore() {
    CaptureTool tool;
    // The path exists but cannot be read as a file. That is reported, unlike a store that does not
    // exist, which passes silently.
    QDir().mkpath(tool.registryFile); // a folder where the store should be
    MessageLog messages;
    auto* window = open<TfrmCaptureOrders>();
    QCOMPARE(messages.texts.size(), 1);
    const QString prefix = QStringLiteral("GetRegistryValue發生Exception, 請洽軟體代工人員! error message=");
    QVERIFY2(messages.texts[0].startsWith(prefix), qPrintable(messages.texts[0]));
    // The reason for the failure must follow the fixed text.
    QVERIFY(messages.texts[0].size() > prefix.size());
    QVERIFY(!captureButton(window));
}

void TestCaptureRegistration::buttonOnTheWindow() {
    CaptureTool tool;
    QVERIFY(tool.install());
    // Not opened through open(), which would run the event loop before show() and hide a button
    // that arrives late.
    auto* window = new TfrmCaptureOrders;
    m_windows.append(window);
    // Shown before the event loop ran: the button is there as the window first shows.
    window->show();
    QVERIFY(captureButton(window));
    QVERIFY(QTest::qWaitForWindowExposed(window->widget()));

    auto* button = qobject_cast<platform::Button*>(captureButton(window));
    QVERIFY(button);
    QCOMPARE(button->owner(), window);
    QCOMPARE(button->parentControl(), window);
    QCOMPARE(button->boundsRect(), QRect(0, 22, 55, 20));
    QCOMPARE(button->caption(), QStringLiteral("開始擷取"));
    QCOMPARE(button->font().color(), int(platform::clRed));
    QCOMPARE(button->OnClick,
             platform::NotifyEvent(&capture::CaptureClick, nullptr, QStringLiteral("CaptureClick")));
    QVERIFY(button->showing());
    // Drawn over the panel that fills the window.
    QCOMPARE(window->widget()->childAt(20, 30), button->widget());

    // The caption is drawn in red.
    const QImage shot = button->widget()->grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Adds 1 for each clearly red pixel. Smoothed letter edges mix with the background, so
            // (255, 0, 0) counts and (255, 128, 128) does not; the check below needs just over
            // ten.
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    QVERIFY2(red > 10, qPrintable(QString::number(red)));
}

void TestCaptureRegistration::keyOfTheCompleteWindow() {
    CaptureTool tool;
    QVERIFY(tool.install());
    auto* orders = open<TfrmCaptureOrders>();
    auto* layout = open<TfrmCaptureLayout>();
    // Orders: the panel is its one child control; converter, panel, label and grid its components.
    // Layout: no child controls; converter and two reports. The capture buttons are not counted.
    const QStringList keys{QStringLiteral("TfrmCaptureOrders,模具訂單查詢,1,4"),
                           QStringLiteral("TfrmCaptureLayout,模具訂單,0,3")};
    QCOMPARE(RegisteredKeys(), keys);
    // Computed again now that the buttons exist. If they were counted, orders would have 2 child
    // controls and 5 components, and the key would no longer match the registered one.
    QCOMPARE(capture::WindowKey(orders), keys[0]);
    QCOMPARE(capture::WindowKey(layout), keys[1]);
}

void TestCaptureRegistration::sameWindowTwiceKeepsTheNewest() {
    CaptureTool tool;
    QVERIFY(tool.install());
    auto* first = open<TfrmCaptureOrders>();
    auto* layout = open<TfrmCaptureLayout>();
    auto* again = open<TfrmCaptureOrders>();
    // The newer window takes over the place of the one with the same key, index 0, instead of
    // going to the end. The replaced window stays open and keeps its button.
    QCOMPARE(RegisteredForms(), (QList<platform::Form*>{again, layout}));
    QCOMPARE(RegisteredKeys().size(), 2);
    QVERIFY(captureButton(first));
    QVERIFY(captureButton(again));

    // Another caption is another window.
    auto* other = new TfrmCaptureOrders;
    // The caption changes before settle(), so the window is registered under the new one and gets
    // a key of its own.
    other->setCaption(QStringLiteral("其他"));
    m_windows.append(other);
    settle();
    QCOMPARE(RegisteredForms(), (QList<platform::Form*>{again, layout, other}));
}

void TestCaptureRegistration::destroyedWindowsLeaveTheList() {
    CaptureTool tool;
    QVERIFY(tool.install());
    // Opened first and kept alive, because destroying the first window would release the whole
    // list instead of removing one entry.
    auto* orders = open<TfrmCaptureOrders>();
    auto* layout = open<TfrmCaptureLayout>();
    layout->free();
    QCOMPARE(RegisteredForms(), QList<platform::Form*>{orders});
    QCOMPARE(RegisteredKeys(), QStringList{capture::WindowKey(orders)});

    // A window destroyed before it was complete never enters the list.
    delete new TfrmCaptureLayout;
    // Gives a registration still queued for the deleted window the chance to run; it must add
    // nothing.
    settle();
    QCOMPARE(RegisteredForms(), QList<platform::Form*>{orders});
}

void TestCaptureRegistration::firstWindowReleasesTheLists() {
    CaptureTool tool;
    QVERIFY(tool.install());
    auto* orders = open<TfrmCaptureOrders>();
    auto* layout = open<TfrmCaptureLayout>();
    QVERIFY(capture::HasFormList());
    // Orders opened the list, so its end drops the list although layout is still open.
    orders->free();
    QVERIFY(!capture::HasFormList());
    QVERIFY(RegisteredForms().isEmpty());
    QVERIFY(captureButton(layout)); // the window works on

    // The next window starts a set of its own.
    QVERIFY(CaptureTool::writeFile(tool.resourceFolder() + QStringLiteral("/left.emf"), "x"));
    // Starting a new list empties the resource folder again, which removes the file written just
    // before. Layout is still open but does not return to the list.
    auto* next = open<TfrmCaptureOrders>();
    QCOMPARE(RegisteredForms(), QList<platform::Form*>{next});
    QVERIFY(!QFile::exists(tool.resourceFolder() + QStringLiteral("/left.emf")));
}

void TestCaptureRegistration::resourceEmptiedOnce() {
    CaptureTool tool;
    QVERIFY(tool.install());
    const QString res = tool.resourceFolder();
    for (const char* name : {"/QuickRep1.emf", "/.hidden", "/notes.txt", "/sub/kept.txt"})
        QVERIFY(CaptureTool::writeFile(res + QLatin1String(name), "old"));

    open<TfrmCaptureOrders>();
    // Only files directly in the folder are deleted, hidden ones included; subfolders and their
    // content stay. Without the Hidden filter a surviving .hidden would go unnoticed.
    QCOMPARE(QDir(res).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"sub"});
    QVERIFY(QFile::exists(res + QStringLiteral("/sub/kept.txt")));

    // Written after the first window emptied the folder. The second window joins the existing list
    // and must leave the file alone.
    QVERIFY(CaptureTool::writeFile(res + QStringLiteral("/QuickRep1.emf"), "new"));
    open<TfrmCaptureLayout>();
    QVERIFY(QFile::exists(res + QStringLiteral("/QuickRep1.emf")));
}

void TestCaptureRegistration::linksDeleteNothingOutside_data() {
    QTest::addColumn<QString>("link");   // below the tool folder
    QTest::addColumn<QString>("target"); // below the test folder, outside the tool
    QTest::addColumn<bool>("linkGone");

    // Only the link itself is removed, as any file in the folder would be; its target stays.
    QTest::newRow("link to a file outside") << "Resource/page.emf"
                                            << "outside/page.emf" << true;
    QTest::newRow("link to a folder outside") << "Resource/pictures"
                                              << "outside" << false;
    // The folder is not emptied through the link, since that would delete files outside the tool.
    QTest::newRow("Resource itself a link") << "Resource"
                                            << "outside" << false;
}

void TestCaptureRegistration::linksDeleteNothingOutside() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, linkGone);
    CaptureTool tool;
    QVERIFY(tool.install());
    const QString outside = tool.dir.filePath(QStringLiteral("outside"));
    QVERIFY(CaptureTool::writeFile(outside + QStringLiteral("/page.emf"), "keep"));
    QVERIFY(CaptureTool::writeFile(outside + QStringLiteral("/deep/more.txt"), "keep"));
    const QString linkPath = tool.toolFolder + QLatin1Char('/') + link;
    QDir().mkpath(QFileInfo(linkPath).absolutePath());
    // QFile::link does not replace an existing name, so in the last row this succeeds only while
    // there is no Resource folder yet.
    QVERIFY(QFile::link(tool.dir.filePath(target), linkPath));

    open<TfrmCaptureOrders>();
    QVERIFY(QFile::exists(outside + QStringLiteral("/page.emf")));
    QVERIFY(QFile::exists(outside + QStringLiteral("/deep/more.txt")));
    // isSymLink() looks at the link itself, whereas exists() would follow it to the target.
    QCOMPARE(!QFileInfo(linkPath).isSymLink(), linkGone);
}

QTEST_MAIN(TestCaptureRegistration)
#include "tst_captureregistration.moc"
