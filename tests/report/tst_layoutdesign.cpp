// Design mode of a layout: the designer's events, the style it loads and saves, the menu, and
// the document-to-picture tool.
#include "LayoutFixture.h"

#include "report/VRDesignKit.h"

#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PopupMenu.h"

#include <QFile>
#include <QImage>

#include <memory>

namespace {

// A designer kit that records what the layout asks of it.
class RecordingDesigner : public report::TLayoutDesigner {
public:
    using report::TLayoutDesigner::TLayoutDesigner;

    void setReport(platform::Report* r) override { report = r; }
    bool active() const override { return m_active; }
    void setActive(bool on) override {
        if (on == m_active)
            return;
        m_active = on;
        OnActiveChanged(this);
    }
    void setPopupMenu(platform::PopupMenu* m) override { menu = m; }
    QList<platform::Component*> selection() const override { return {}; }
    void showInspector() override { requests << QStringLiteral("showInspector"); }
    void alignToGrid() override { requests << QStringLiteral("alignToGrid"); }
    void bringToFront() override { requests << QStringLiteral("bringToFront"); }
    void sendToBack() override { requests << QStringLiteral("sendToBack"); }
    bool execAlignDialog(report::AlignChoice& c) override {
        requests << QStringLiteral("execAlignDialog");
        c.horizontal = 2;
        return dialogsChangeSomething;
    }
    void alignSelection(const report::AlignChoice& c) override {
        requests << QStringLiteral("alignSelection %1").arg(c.horizontal);
    }
    bool execSizeDialog(report::SizeChoice& c) override {
        requests << QStringLiteral("execSizeDialog");
        c.width = 40;
        return dialogsChangeSomething;
    }
    void applySize(const report::SizeChoice& c) override {
        requests << QStringLiteral("applySize %1").arg(c.width);
    }

    platform::Report* report = nullptr;
    platform::PopupMenu* menu = nullptr;
    QStringList requests;
    inline static bool dialogsChangeSomething = true;

private:
    bool m_active = false;
};

RecordingDesigner* designerOf(TfrmVRBaseFmt& layout) {
    return static_cast<RecordingDesigner*>(layout.DreamDesigner1);
}

} // namespace

class tst_LayoutDesign : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutInstallation> m_install;
    QList<platform::MessageDialogRequest> m_dialogs;
    int m_answer = platform::mrOk;
    QStringList m_storage; // "load path" / "save path"
    bool m_storageFails = false;

private slots:
    void init() {
        m_install = std::make_unique<LayoutInstallation>();
        m_dialogs.clear();
        m_storage.clear();
        m_storageFails = false;
        m_answer = platform::mrOk;
        RecordingDesigner::dialogsChangeSomething = true;
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            m_dialogs << r;
            return m_answer;
        });
        report::SetLayoutDesignerFactory([](platform::Form* owner) { return new RecordingDesigner(owner); });
        auto record = [this](const char* verb) {
            return [this, verb](platform::Component*, const QString& path, report::StyleFileError* error) {
                m_storage << QString::fromLatin1(verb) + QLatin1Char(' ') + path;
                if (m_storageFails && error)
                    *error = {3, QStringLiteral("disk full")};
                return !m_storageFails;
            };
        };
        report::SetStyleStorage({record("save"), record("load")});
    }
    void cleanup() {
        report::SetLayoutDesignerFactory({});
        report::SetStyleStorage({});
        platform::setMessageDialogResponder({});
        m_install.reset();
    }

    void theDesignerWorksOnTheLayoutsReportAndMenu() {
        TfrmTestFmt layout(nullptr, 1);
        RecordingDesigner* d = designerOf(layout);
        QVERIFY(d);
        QCOMPARE(d->name(), QStringLiteral("DreamDesigner1"));
        QCOMPARE(d->owner(), &layout);
        QCOMPARE(d->report, layout.QuickRep1);
        QCOMPARE(d->menu, layout.PopupMenu1);
    }

    void copyAndPasteKeysDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("passed");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+C") << 67 << ctrl << 7;
        QTest::newRow("Ctrl+c") << 99 << ctrl << 7;
        QTest::newRow("Ctrl+V") << 86 << ctrl << 7;
        QTest::newRow("Ctrl+v") << 118 << ctrl << 7;
        QTest::newRow("Ctrl+Shift+C") << 67 << int(ctrl | Qt::ShiftModifier) << 67;
        QTest::newRow("Ctrl+Alt+V") << 86 << int(ctrl | Qt::AltModifier) << 86;
        QTest::newRow("C alone") << 67 << 0 << 67;
        QTest::newRow("Ctrl+A") << 65 << ctrl << 65;
    }
    void copyAndPasteKeysDoNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, passed);
        TfrmTestFmt layout(nullptr, 1);
        layout.DreamDesigner1->OnKeyDown(layout.DreamDesigner1, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(key, passed);
    }

    void loadingTakesTheStyleAndTheSimplifiedBackground_data() {
        QTest::addColumn<QString>("uiCodePage");
        QTest::addColumn<QString>("styleFile");
        QTest::addColumn<QString>("picture");
        QTest::newRow("Traditional") << "950"
                                     << "C:\\ERP\\C_DATA\\TfrmTestFmt_Big.dat"
                                     << "";
        QTest::newRow("Simplified") << "936"
                                    << "C:\\ERP\\C_DATA\\CHS_TfrmTestFmt_Big.dat"
                                    << "C:\\ERP\\C_DATA\\CHS_TEST.emf";
    }
    void loadingTakesTheStyleAndTheSimplifiedBackground() {
        QFETCH(QString, uiCodePage);
        QFETCH(QString, styleFile);
        QFETCH(QString, picture);
        m_install.reset(); // its settings go away with it
        m_install = std::make_unique<LayoutInstallation>(uiCodePage);
        QImage background(40, 20, QImage::Format_RGB32);
        background.fill(Qt::blue);
        QDir().mkpath(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA")));
        QVERIFY(background.save(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA\\CHS_TEST.emf")),
                                "PNG"));

        TestOwnerForm owner;
        TfrmTestFmt layout(&owner, 1);
        layout.StyleName = QStringLiteral(" Big ");
        layout.show();
        bool handled = false;
        layout.DreamDesigner1->OnLoadChanges(layout.DreamDesigner1, handled);
        QVERIFY(handled);
        QCOMPARE(m_storage, QStringList{QStringLiteral("load ") + styleFile});
        QCOMPARE(layout.ChsPictureFile(), picture);
        QCOMPARE(layout.QuickRep1->backgroundImage().isNull(), picture.isEmpty());
        QVERIFY(!layout.isVisible());
        QVERIFY(m_dialogs.isEmpty());
    }

    void aStyleThatFailsToLoadLeavesTheDesignedLayout() {
        m_storageFails = true;
        TfrmTestFmt layout(nullptr, 1);
        bool handled = false;
        layout.DreamDesigner1->OnLoadChanges(layout.DreamDesigner1, handled);
        QVERIFY(handled);
        QCOMPARE(m_storage.size(), 1);
        QVERIFY(m_dialogs.isEmpty());
    }

    void aRefusedStyleNameIsSaidAndNothingIsTouched_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("load") << false;
        QTest::newRow("save") << true;
    }
    void aRefusedStyleNameIsSaidAndNothingIsTouched() {
        QFETCH(bool, saving);
        TfrmTestFmt layout(nullptr, 1);
        layout.StyleName = QStringLiteral("../../etc/x");
        m_answer = platform::mrYes;
        bool handled = false;
        if (saving)
            layout.DreamDesigner1->OnSaveChanges(layout.DreamDesigner1, handled);
        else
            layout.DreamDesigner1->OnLoadChanges(layout.DreamDesigner1, handled);
        QVERIFY(handled);
        QVERIFY(m_storage.isEmpty());
        QVERIFY(!m_dialogs.isEmpty());
        QVERIFY2(m_dialogs.last().text.contains(QStringLiteral("path separator")),
                 qPrintable(m_dialogs.last().text));
        QCOMPARE(m_dialogs.last().type, platform::mtError);
    }

    void savingAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes") << int(platform::mrYes) << false << true;
        QTest::newRow("no") << int(platform::mrNo) << false << false;
        QTest::newRow("yes, storage fails") << int(platform::mrYes) << true << true;
    }
    void savingAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, fails);
        QFETCH(bool, saved);
        m_answer = answer;
        m_storageFails = fails;
        TfrmTestFmt layout(nullptr, 1);
        layout.StyleName = QStringLiteral("Big");
        layout.show();
        bool handled = false;
        layout.DreamDesigner1->OnSaveChanges(layout.DreamDesigner1, handled);
        QVERIFY(handled);
        QVERIFY(!m_dialogs.isEmpty());
        const platform::MessageDialogRequest& question = m_dialogs.first();
        QCOMPARE(question.text, QStringLiteral("你是否想要存檔呢?"));
        QCOMPARE(question.type, platform::mtWarning);
        QCOMPARE(question.buttons, int(platform::mbYes | platform::mbNo));
        QCOMPARE(m_storage, saved ? QStringList{QStringLiteral("save C:\\ERP\\C_DATA\\TfrmTestFmt_Big.dat")}
                                  : QStringList());
        QCOMPARE(layout.isVisible(), !saved);
        if (fails) {
            QCOMPARE(m_dialogs.size(), 2);
            QVERIFY(m_dialogs.last().text.contains(QStringLiteral("disk full")));
        } else {
            QCOMPARE(m_dialogs.size(), 1);
        }
    }

    void designModeSwitchesTheDesignerAndItsEndTellsTheOwner() {
        TestOwnerForm owner;
        TfrmTestFmt layout(&owner, 1);
        layout.show();
        layout.SetDesignMode(true);
        QVERIFY(layout.DreamDesigner1->active());
        QCOMPARE(layout.windowState(), platform::WindowState::Maximized);
        QCOMPARE(owner.endDesignCalls, 0);
        layout.SetDesignMode(false);
        QVERIFY(!layout.DreamDesigner1->active());
        QCOMPARE(owner.endDesignCalls, 1);
    }

    void withoutADesignerKitDesignModeSaysSo() {
        report::SetLayoutDesignerFactory({});
        TfrmTestFmt layout(nullptr, 1);
        QVERIFY(!layout.DreamDesigner1);
        layout.SetDesignMode(true);
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY(m_dialogs.first().text.contains(QStringLiteral("designer is not installed")));
        layout.nuAlignSelected->click();
        layout.SetDesignMode(false);
        QCOMPARE(m_dialogs.size(), 1);
    }

    void menuItemsAskTheDesigner_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("changed"); // the dialog's answer
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("inspector") << "ShowObjectInsp1" << true << QStringList{"showInspector"};
        QTest::newRow("grid") << "nuAlignToGrid" << true << QStringList{"alignToGrid"};
        QTest::newRow("front") << "nuBringToFront" << true << QStringList{"bringToFront"};
        QTest::newRow("back") << "nuSendToBack" << true << QStringList{"sendToBack"};
        QTest::newRow("align") << "nuAlignSelected" << true
                               << QStringList{"execAlignDialog", "alignSelection 2"};
        QTest::newRow("align unchanged") << "nuAlignSelected" << false << QStringList{"execAlignDialog"};
        QTest::newRow("size") << "nuSize" << true << QStringList{"execSizeDialog", "applySize 40"};
        QTest::newRow("size unchanged") << "nuSize" << false << QStringList{"execSizeDialog"};
    }
    void menuItemsAskTheDesigner() {
        QFETCH(QString, item);
        QFETCH(bool, changed);
        QFETCH(QStringList, requests);
        RecordingDesigner::dialogsChangeSomething = changed;
        TfrmTestFmt layout(nullptr, 1);
        auto* menuItem = qobject_cast<platform::MenuItem*>(layout.findComponent(item));
        QVERIFY(menuItem);
        menuItem->click();
        QCOMPARE(designerOf(layout)->requests, requests);
    }

    void theDocumentToolStartsInTheBinFolder() {
        TfrmTestFmt layout(nullptr, 1);
        layout.mnuDOCtoEMF->click();
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs.first().text,
                 QStringLiteral(
                     "The document-to-picture tool doc2emf.exe is not installed in C:\\ERP\\C_KTBIN\\."));

        const QString bin = LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_KTBIN"));
        QVERIFY(QDir().mkpath(bin));
        QFile tool(bin + QStringLiteral("/doc2emf"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\npwd > started.txt\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        layout.mnuDOCtoEMF->click();
        QCOMPARE(m_dialogs.size(), 1);
        const auto started = [&bin] {
            QFile f(bin + QStringLiteral("/started.txt"));
            return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
        };
        QTRY_COMPARE(started(), QFileInfo(bin).canonicalFilePath());
    }
};

QTEST_MAIN(tst_LayoutDesign)
#include "tst_layoutdesign.moc"
