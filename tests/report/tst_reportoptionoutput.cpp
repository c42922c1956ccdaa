// Output from the report option form over a demo installation: preview and print by the
// conditions and for one voucher, what the user is told when nothing comes back or the query
// fails, picture export, the paper message, a design session started and ended from the form, and
// the layouts a report prints after its main one.
#include "ReportOptionFixture.h"
#include "tests/platform/designer/DesignerInput.h"

#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using platform::Variant;

namespace {

// The two parts go in as one list value, type first and number second, which is the form in which
// PrintVoucher and ExportVoucherPictures are given a voucher here.
Variant key(const QString& type, const QString& number) {
    return Variant(QList<Variant>{type, number});
}

// Builds the lines a previewed page is compared with: type A1 with numbers 001 and 002 gives
// "A1-001", "A1-002". The order of the numbers is kept, so a comparison also checks the order of
// the vouchers.
QStringList linesOf(const QString& type, const QStringList& numbers) {
    QStringList out;
    for (const QString& n : numbers)
        out << type + QLatin1Char('-') + n;
    return out;
}

// The text pdftotext reads from a PDF file, pages apart by form feeds.
QString pdfText(const QString& file) {
    QProcess p;
    // The closing "-" makes pdftotext write to standard output, where it is read below. If the
    // tool cannot start, the text is empty, and a caller that counts vouchers in it fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Hands the click straight to the button's widget, not through its window, so it also serves tests
// that have not shown the form.
void clickButton(platform::Button* b) {
    QTest::mouseClick(b->widget(), Qt::LeftButton, {}, b->widget()->rect().center());
}

// A click as the window system delivers it: a window that a modal one blocks does not get it.
void clickThroughWindow(platform::Button* b) {
    // The top window must have been shown before this, because windowHandle() is null until the
    // native window exists.
    QWidget* top = b->widget()->window();
    // The click goes to the window, so the button's centre has to be translated from the button's
    // coordinates into the window's.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      b->widget()->mapTo(top, b->widget()->rect().center()));
}

} // namespace

namespace {
// An empty file in the folder, as a stored style that changes nothing.
bool writeEmptyFile(const QString& folder, const QString& name) {
    // Gives true when the file exists afterwards. The folder is made first, since opening a file
    // for writing does not create the folder it lies in; the file is closed when f goes out of
    // scope.
    QFile f(folder + QLatin1Char('/') + name);
    return QDir().mkpath(folder) && f.open(QIODevice::WriteOnly);
}
} // namespace

// Qt Test runs init and cleanup around each test function and each of its data rows, so a row
// starts with its own installation, no recorded dialogs and the answer mrOk. The tests open the
// form with openForm, cause an output, and then compare what the watcher saw, what the form
// prepared, the print counts and the recorded dialogs.
class tst_ReportOptionOutput : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoInstallation> m_inst;
    // Turns null by itself when the form is deleted, so a test may free the form and cleanup does
    // not free it a second time.
    QPointer<TfrmOrderOpt> m_form;
    // The message dialogs raised since init, in the order they came. A test that expects silence
    // checks that this is empty.
    QList<platform::MessageDialogRequest> m_dialogs;
    // Returned for a dialog at the moment it is raised, so a test can set it midway, just before
    // the step that asks.
    int m_answer = platform::mrOk;

    // Gives null if the form refuses to open, hence the QVERIFY(form) in the callers. The form is
    // stored in m_form before that is known, so cleanup frees a refused one too. The sub-layouts
    // and the host services are set before opening.
    TfrmOrderOpt* openForm(const QList<TVRLayoutClass>& subLayouts = {}) {
        m_form = new TfrmOrderOpt;
        m_form->subLayouts = subLayouts;
        m_form->SetHostServices(DemoInstallation::services());
        if (!m_form->OpenWithParams(m_form->openParams()))
            return nullptr;
        return m_form;
    }
    // Comparing this whole list with an expected one checks the wording, the order and that no
    // further dialog came.
    QStringList dialogTexts() const {
        QStringList out;
        for (const auto& d : m_dialogs)
            out << d.text;
        return out;
    }
    // The counts follow the order of orderNumbers, so a list taken before an output and one taken
    // after it can be compared entry by entry.
    QList<int> printCounts(const QString& type) const {
        QList<int> out;
        for (const QString& n : orderNumbers(*m_inst, type))
            out << printCount(*m_inst, type, n);
        return out;
    }

private slots:
    void initTestCase() {
        TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
        // Installed once for the whole run. The responder reads the members when it is called, so
        // it serves the state of whichever test is running.
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            m_dialogs << r;
            return m_answer;
        });
    }
    void init() {
        // A new installation for each row keeps raised print counts and saved styles from reaching
        // the next one.
        m_inst = std::make_unique<DemoInstallation>();
        m_dialogs.clear();
        m_answer = platform::mrOk;
    }
    // The order matters: the form goes first, while the host services and the installation it was
    // opened on still exist, and the installation goes last.
    void cleanup() {
        if (m_form)
            m_form->free();
        formtest::drain();
        host::unregisterHostServices();
        m_inst.reset();
    }

    void aPreviewShowsTheOrdersAndCountsNoPrint() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        const QList<int> before = printCounts(QStringLiteral("A1"));
        // The watcher is made before the output starts. The previews are already in its list when
        // PrintByConditions returns, so the size is compared at once, without waiting.
        PreviewWatcher watcher(form);
        QVERIFY(form->PrintByConditions(true));
        QCOMPARE(watcher.seen.size(), 1);
        // The pages are joined into one list, so the test checks which vouchers appear and in what
        // order, but not where the pages break.
        QStringList lines;
        for (const QStringList& page : watcher.seen[0].pages)
            lines << page;
        QCOMPARE(lines, linesOf(QStringLiteral("A1"), orderNumbers(*m_inst, QStringLiteral("A1"))));
        // Company line 1 and the program's caption.
        QCOMPARE(watcher.seen[0].title, QStringLiteral("示範精密模具股份有限公司 - 模具訂單憑證列印"));
        // One entry "1" means that the main layout was prepared once, and no further layout with
        // it.
        QCOMPARE(form->prepared, QStringList{"1"});
        QCOMPARE(printCounts(QStringLiteral("A1")), before);
        QVERIFY(m_dialogs.isEmpty());
        // The layout may outlive the call by a few turns of the event loop, so its removal from
        // the form is waited for.
        QTRY_VERIFY(!form->findComponent(QStringLiteral("frmOrderLinesFmt")));
    }

    // This machine has no printer: the print fails, the user hears so, and no order counts as
    // printed (the counts are raised only once the printer took the pages).
    void aPrintThatFailsCountsNothing() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        const QList<int> before = printCounts(QStringLiteral("A1"));
        // A second order type is watched as well, to show that the failed print leaves orders
        // outside the conditions alone.
        const QList<int> others = printCounts(QStringLiteral("A2"));
        const bool printed = form->PrintByConditions(false);
        QCOMPARE(printCounts(QStringLiteral("A1")), before);
        QCOMPARE(printCounts(QStringLiteral("A2")), others);
        QCOMPARE(form->prepared, QStringList{"1"});
        QVERIFY(!printed);
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs[0].type, platform::mtError);
        QVERIFY2(m_dialogs[0].text.contains(QStringLiteral("printer")), qPrintable(m_dialogs[0].text));
    }

    // A print without preview and a picture export go forward through the rows, packet by packet,
    // and list no pages to send; a preview holds every row and lists them.
    void eachOutputReadsTheRowsItsWay_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("forward");
        QTest::newRow("preview") << "preview" << false;
        QTest::newRow("print") << "print" << true;
        QTest::newRow("picture export") << "export" << true;
    }
    void eachOutputReadsTheRowsItsWay() {
        QFETCH(QString, output);
        QFETCH(bool, forward);
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        QStringList seen;
        // The hook sees the layout when it is prepared, after its data set has been given its
        // reading mode. The flags are formatted as 0 or 1, so a print gives "forward 1, packets of
        // 500, send list 0".
        form->onPrepare = [&seen](TfrmOrderLinesFmt* layout) {
            const platform::ClientDataSet* rows = layout->ClientDataSet1;
            seen << QStringLiteral("forward %1, packets of %2, send list %3")
                        .arg(rows->uniDirectional())
                        .arg(rows->packetRecords())
                        .arg(layout->KeepSendList);
        };
        PreviewWatcher watcher(form);
        if (output == QLatin1String("preview"))
            QVERIFY(form->PrintByConditions(true));
        else if (output == QLatin1String("print"))
            form->PrintByConditions(false); // no printer here: what matters is how it read
        else
            QVERIFY(
                form->ExportVoucherPictures(key(QStringLiteral("A3"), orderNumbers(*m_inst, "A3").first()), 0,
                                            96, m_inst->dir.filePath(QStringLiteral("A3_")), QString()));
        // The expected list has one entry, so this also fails if a layout is prepared twice or not
        // at all. The -1 of a preview goes with holding all rows at once, the 500 with reading on
        // in portions.
        QCOMPARE(seen, QStringList{forward ? QStringLiteral("forward 1, packets of 500, send list 0")
                                           : QStringLiteral("forward 0, packets of -1, send list 1")});
    }

    void oneVoucherIsPrintedByItsKey_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("preview") << true;
        QTest::newRow("print") << false;
    }
    void oneVoucherIsPrintedByItsKey() {
        QFETCH(bool, preview);
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        const QStringList numbers = orderNumbers(*m_inst, QStringLiteral("A2"));
        // The second voucher is the one printed, so an output that ignored the key and took the
        // first would be noticed.
        QVERIFY(numbers.size() >= 2);
        const QList<int> before = printCounts(QStringLiteral("A2"));
        PreviewWatcher watcher(form);
        // The result is not compared, because it differs between the rows: the print has no
        // printer to go to. What both rows share is checked below.
        form->PrintVoucher(key(QStringLiteral("A2"), numbers[1]), preview);
        QCOMPARE(form->prepared, QStringList{"1"});
        if (preview) {
            QCOMPARE(watcher.seen.size(), 1);
            QCOMPARE(watcher.seen[0].pages, QList<QStringList>{{QStringLiteral("A2-") + numbers[1]}});
        } else {
            // Printed to no printer (this machine has none): nothing counts as printed.
            QVERIFY(watcher.seen.isEmpty());
        }
        QCOMPARE(printCounts(QStringLiteral("A2")), before);
    }

    void noRowsAndFailedQueriesAreTold_data() {
        QTest::addColumn<QString>("orderType");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("message");
        // A type without orders lets the query succeed with nothing in it, while the unknown name
        // NOSUCH in the other row makes the query itself fail. The two cases must give different
        // messages.
        QTest::newRow("no rows") << "ZZ"
                                 << "TA001, TA002"
                                 << "查無符合條件的資料!";
        // The server's address and port, and four empty arguments.
        QTest::newRow("the query fails") << "A1"
                                         << "NOSUCH, TA002"
                                         << "執行查詢失敗! 伺服器: 127.0.0.1 連接埠: 211 ";
    }
    void noRowsAndFailedQueriesAreTold() {
        QFETCH(QString, orderType);
        QFETCH(QString, select);
        QFETCH(QString, message);
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        // Set after opening and before the output, because the form takes its conditions from
        // these fields when it builds the query.
        form->orderType = orderType;
        form->select = select;
        PreviewWatcher watcher(form);
        QVERIFY(!form->PrintByConditions(true));
        QCOMPARE(dialogTexts(), QStringList{message});
        QVERIFY(watcher.seen.isEmpty());
        // In both cases the output stops before the layout is prepared, yet a layout may already
        // have been created, so its removal is checked as well.
        QVERIFY(form->prepared.isEmpty());
        QTRY_VERIFY(!form->findComponent(QStringLiteral("frmOrderLinesFmt")));
    }

    void aRefusedStyleNameStopsTheOutput_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("designs"); // the designer may still begin a style of that name
        const QString refused =
            QStringLiteral("格式名稱無法使用: The layout style name \"%1\" cannot be used: %2.");
        // The reason is part of the message: "a/b" gives the text with a/b in the quotes and "it
        // holds a path separator" after the colon. Such a name is refused for design too.
        QTest::newRow("separator") << "a/b" << refused.arg("a/b", "it holds a path separator") << false;
        QTest::newRow("backslash") << "..\\x" << refused.arg("..\\x", "it holds a path separator") << false;
        // Stored styles: Big, x..y and the default one.
        const QString unknown = QStringLiteral("列印格式 [%1] 不存在, 可使用的格式: (預設), Big, x..y");
        QTest::newRow("no such style") << "Small" << unknown.arg("Small") << true;
        // Two dots hold no separator, so this counts as an ordinary name that is not stored: the
        // output is refused with the list of styles, but a design may begin.
        QTest::newRow("parent folder, no such style") << ".." << unknown.arg("..") << true;
    }
    void aRefusedStyleNameStopsTheOutput() {
        QFETCH(QString, style);
        QFETCH(QString, message);
        QFETCH(bool, designs);
        // A stored style is found by its file name, the layout class, an underscore and the style:
        // TfrmOrderLinesFmt_Big.dat is the style Big. The file without a suffix is the default.
        for (const char* stored :
             {"TfrmOrderLinesFmt.dat", "TfrmOrderLinesFmt_Big.dat", "TfrmOrderLinesFmt_x..y.dat"})
            QVERIFY(writeEmptyFile(m_inst->dir.filePath(QStringLiteral("C_DATA")), QLatin1String(stored)));
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        form->cboFormStyleName()->setText(style);
        PreviewWatcher watcher(form);
        QVERIFY(!form->PrintByConditions(true));
        QCOMPARE(dialogTexts(), QStringList{message});
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(form->prepared.isEmpty());
        // The design starts only for a name that may become a new style.
        m_dialogs.clear();
        clickButton(form->btnDesign());
        QCOMPARE(bool(form->DesignLayout()), designs);
        // The dialogs were cleared after the refused output, so this counts what the design button
        // alone raised: one refusal, or none when design began.
        QCOMPARE(m_dialogs.size(), designs ? 0 : 1);
        // The form is disabled while a design session runs and stays usable when the session was
        // refused.
        QCOMPARE(form->enabled(), !designs);
        // Ends the session before cleanup frees the form. Nothing was moved in the layout.
        if (designs)
            form->EndDesign();
    }

    void aStyleNameMeansTheStoredStyle_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("used");
        QTest::newRow("as stored") << "Big"
                                   << "Big";
        QTest::newRow("other case") << "big"
                                    << "Big";
        // Blanks are trimmed and case is ignored in the match, but the stored spelling wins: " BIG
        // " becomes "Big".
        QTest::newRow("blanks around") << " BIG "
                                       << "Big";
        QTest::newRow("dots inside") << "x..y"
                                     << "x..y";
        QTest::newRow("the default") << ""
                                     << "";
    }
    void aStyleNameMeansTheStoredStyle() {
        QFETCH(QString, typed);
        QFETCH(QString, used);
        for (const char* stored : {"TfrmOrderLinesFmt_Big.dat", "TfrmOrderLinesFmt_x..y.dat"})
            QVERIFY(writeEmptyFile(m_inst->dir.filePath(QStringLiteral("C_DATA")), QLatin1String(stored)));
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        form->cboFormStyleName()->setText(typed);
        PreviewWatcher watcher(form);
        // A marker that no row expects, so the comparison fails if no layout is found among the
        // preview's owners.
        QString styleOfLayout = QStringLiteral("(none)");
        watcher.whileShown = [&styleOfLayout](TfrmVRPreview* p) {
            // The preview belongs to its layout, directly or through other components, so the
            // search climbs from owner to owner until it meets a layout.
            for (platform::Component* c = p->owner(); c; c = c->owner())
                if (auto* layout = dynamic_cast<TfrmVRBaseFmt*>(c)) {
                    styleOfLayout = layout->StyleName;
                    break;
                }
        };
        QVERIFY(form->PrintByConditions(true));
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(styleOfLayout, used);
        // The form writes the stored spelling back into the box, so the user sees which style was
        // really used.
        QCOMPARE(form->cboFormStyleName()->text(), used);
        QVERIFY(m_dialogs.isEmpty());
    }

    void theFormAnswersAfterItsPreviewClosed() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        // The form must be on screen, since the clicks below go through its native window.
        QVERIFY(formtest::showActive(form));
        PreviewWatcher watcher(form);
        clickThroughWindow(form->btnPreview());
        QTRY_COMPARE(watcher.seen.size(), 1);
        // The preview is gone: the form takes the next click, and the one after.
        for (int next = 2; next <= 3; ++next) {
            // A form still blocked by the closed preview would not get this click, and the count
            // would stay at the last value until the wait runs out. Clicking the widget directly
            // could hide that.
            clickThroughWindow(form->btnPreview());
            QTRY_COMPARE(watcher.seen.size(), next);
        }
        QVERIFY(m_dialogs.isEmpty());
    }

    void aReportThatCannotBeGeneratedIsNoOutput_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("preview") << true;
        QTest::newRow("print") << false;
    }
    void aReportThatCannotBeGeneratedIsNoOutput() {
        QFETCH(bool, preview);
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        // The second row fails while the report is laid out.
        // A print goes into a PDF file, so that no printer is needed to lay the vouchers out.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("none.pdf"));
        // The options are read, changed and set back, so the other print options stay as they
        // were. The band handler runs before each detail row: row 1 passes, and row 2 throws while
        // the report is being laid out.
        form->onPrepare = [pdf](TfrmOrderLinesFmt* layout) {
            platform::PrintOptions options = layout->QuickRep1->printer()->printOptions();
            options.outputFileName = pdf;
            layout->QuickRep1->printer()->setPrintOptions(options);
            layout->Detail->OnBeforePrint =
                platform::BandBeforePrintEvent([layout](platform::ReportBand*, bool&) {
                    if (layout->ClientDataSet1->recNo() == 2)
                        throw std::runtime_error("the row cannot be read");
                });
        };
        PreviewWatcher watcher(form);
        QVERIFY(!form->PrintByConditions(preview));
        QVERIFY(watcher.seen.isEmpty());
        // No file may be left behind, not even one with the first row in it.
        QVERIFY(!QFileInfo::exists(pdf));
        // The text of the exception reaches the user after a fixed opening, in a single message
        // for preview and print alike.
        QCOMPARE(dialogTexts(), QStringList{"The report could not be generated: the row cannot be read"});
    }

    void aPrinterChosenInThePreviewStaysChosen() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        QCOMPARE(form->PrinterIndex(), -1);
        PreviewWatcher watcher(form);
        // Stands for the user choosing a printer while the preview is open. The form takes the
        // index over from the report, going from -1 to 2.
        watcher.whileShown = [](TfrmVRPreview* p) { p->Report->setPrinterIndex(2); };
        QVERIFY(form->PrintByConditions(true));
        QCOMPARE(form->PrinterIndex(), 2);
        // The next layout prints on it.
        watcher.whileShown = [](TfrmVRPreview* p) { QCOMPARE(p->Report->printerIndex(), 2); };
        // The comparison sits inside the callback, so it counts only if a second preview is really
        // shown; the size of 2 below proves that.
        QVERIFY(form->PrintByConditions(true));
        QCOMPARE(watcher.seen.size(), 2);
    }

    // The choices of the form's print set-up (a file, two copies) hold for its next print.
    void thePrintSetUpsChoicesHoldForThePrint() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        QVERIFY(formtest::showActive(form));
        const QString file = m_inst->dir.filePath(QStringLiteral("setup.pdf"));
        bool driven = false;
        // Queued before the click, because the click does not return until the modal dialog
        // closes. The timer fires inside the dialog's own event loop and fills it in there.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(copies && name);
            copies->setValue(2);
            name->setText(file);
            driven = true;
            dialog->accept();
        });
        clickButton(form->btnPrintSetup());
        // Proves that the dialog was found and filled in; without it, a set-up that opened no
        // dialog would show up only as a puzzling failure further down.
        QVERIFY(driven);
        QVERIFY(m_dialogs.isEmpty());

        const QList<int> before = printCounts(QStringLiteral("A1"));
        QVERIFY(form->PrintByConditions(false));
        // pdftotext ends each page with a form feed, so the empty piece after the last one is
        // dropped to get the true number of pages.
        const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const QString first =
            linesOf(QStringLiteral("A1"), orderNumbers(*m_inst, QStringLiteral("A1"))).first();
        // The first voucher's line is found once in each copy, so two copies give 2. For the same
        // reason the number of pages must be even.
        QCOMPARE(pdfText(file).count(first), 2);
        QVERIFY(pages.size() >= 2);
        QCOMPARE(pages.size() % 2, 0);
        // Printed once, in two copies: each order counts once.
        QList<int> after = before;
        for (int& c : after)
            ++c;
        QCOMPARE(printCounts(QStringLiteral("A1")), after);
    }

    void theVouchersPagesBecomePictures() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        const QString number = orderNumbers(*m_inst, QStringLiteral("A3")).first();
        // The page number and the extension are added to this prefix: "pictures/A3" and page 1
        // give "pictures/A31.bmp".
        const QString prefix = m_inst->dir.filePath(QStringLiteral("pictures/A3"));
        QVERIFY(QDir().mkpath(m_inst->dir.filePath(QStringLiteral("pictures"))));
        const int count = printCount(*m_inst, QStringLiteral("A3"), number);
        QVERIFY(form->ExportVoucherPictures(key(QStringLiteral("A3"), number), 0, 96, prefix, QString()));
        QCOMPARE(QDir(m_inst->dir.filePath(QStringLiteral("pictures"))).entryList(QDir::Files),
                 QStringList{"A31.bmp"});
        const QImage page(prefix + QStringLiteral("1.bmp"));
        // 8.5 by 11 inches at 96 dots per inch are 816 by 1056 pixels.
        QCOMPARE(page.size(), QSize(816, 1056)); // Letter at 96 dots per inch
        // Pictures are no print: no count.
        QCOMPARE(printCount(*m_inst, QStringLiteral("A3"), number), count);

        // A voucher that is not there writes nothing.
        QVERIFY(!form->ExportVoucherPictures(key(QStringLiteral("A3"), QStringLiteral("none")), 0, 96,
                                             prefix + QStringLiteral("x"), QString()));
        // The list covers both exports, so it also shows that the successful one raised no
        // message.
        QCOMPARE(dialogTexts(), QStringList{"查無符合條件的資料!"});
        QCOMPARE(QDir(m_inst->dir.filePath(QStringLiteral("pictures"))).entryList(QDir::Files).size(), 1);
    }

    void thePaperButtonNamesThePaper() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        QVERIFY(formtest::showActive(form));
        clickButton(form->btnPaperSize());
        // Letter measures 11 by 8.5 inches; times 25.4 that is a length of 279.4 and a width of
        // 215.9 millimetres.
        QCOMPARE(dialogTexts(), QStringList{"紙張格式: Letter  長度: 279.4  寬度: 215.9  單位: MM"});
        QCOMPARE(m_dialogs[0].type, platform::mtInformation);
        // The paper is asked of a layout made for the purpose, which must not stay on the form
        // afterwards.
        QTRY_VERIFY(!form->findComponent(QStringLiteral("frmOrderLinesFmt")));
    }

    void aDesignSessionRunsFromTheForm_data() {
        QTest::addColumn<QString>("how"); // how design ends
        QTest::addColumn<int>("answer");  // to the question to save
        QTest::newRow("Ctrl+F12, saved") << "hot key" << int(platform::mrYes);
        QTest::newRow("the host ends design, saved") << "EndDesign" << int(platform::mrYes);
        QTest::newRow("the host ends design, not saved") << "EndDesign" << int(platform::mrNo);
        QTest::newRow("the layout window closed, saved") << "close" << int(platform::mrYes);
    }
    void aDesignSessionRunsFromTheForm() {
        QFETCH(QString, how);
        QFETCH(int, answer);
        // The folder is made here, before the session, because a saved style is written into it.
        QVERIFY(QDir().mkpath(m_inst->dir.filePath(QStringLiteral("C_DATA"))));
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        QVERIFY(formtest::showActive(form));
        QCOMPARE(form->cboFormStyleName()->items(), QStringList{});
        form->cboFormStyleName()->setText(QStringLiteral("Big"));
        clickButton(form->btnDesign());

        // A guarded pointer, so that the test can see the layout being deleted after design has
        // ended.
        QPointer<TfrmVRBaseFmt> layout = form->DesignLayout();
        QVERIFY(layout);
        QVERIFY(!form->enabled());
        QVERIFY(layout->isVisible());
        QCOMPARE(layout->StyleName, QStringLiteral("Big"));
        DesignerInput input;
        input.designer = layout->DreamDesigner1;
        QVERIFY(input.designer->active());
        auto* lines = static_cast<TfrmOrderLinesFmt*>(layout.data());
        input.click(lines->lblOrder);
        // Moves a label 40 pixels to the right, so that the layout really differs. Without a
        // change there would be no question to save.
        input.drag(input.centre(lines->lblOrder), input.centre(lines->lblOrder) + QPoint(40, 0));

        // However design ends, the changes are offered for saving.
        m_answer = answer;
        if (how == QLatin1String("hot key"))
            input.key(Qt::Key_F12, Qt::ControlModifier);
        else if (how == QLatin1String("EndDesign"))
            form->EndDesign();
        else
            layout->widget()->close();
        QCOMPARE(dialogTexts(), QStringList{"你是否想要存檔呢?"});
        QVERIFY(form->enabled());
        QVERIFY(!form->DesignLayout());
        // The form is free of the layout at once, but the layout object itself may be deleted
        // later, from the event loop, so this check waits.
        QTRY_VERIFY(layout.isNull());
        const bool saved = answer == platform::mrYes;
        // The answer decides: with mrYes the file for Big exists, with mrNo it does not and the
        // list of styles stays empty.
        QCOMPARE(QFile::exists(m_inst->dir.filePath(QStringLiteral("C_DATA/TfrmOrderLinesFmt_Big.dat"))),
                 saved);
        // The new style is in the list.
        QCOMPARE(form->cboFormStyleName()->items(), saved ? QStringList{"Big"} : QStringList{});
    }

    void closingTheFormEndsItsDesign() {
        TfrmOrderOpt* form = openForm();
        QVERIFY(form);
        QVERIFY(formtest::showActive(form));
        clickButton(form->btnDesign());
        QPointer<TfrmVRBaseFmt> layout = form->DesignLayout();
        QVERIFY(layout);
        QVERIFY(layout->DreamDesigner1->active());
        form->free();
        // Checked without waiting: freeing the form takes the layout with it at once, unlike a
        // design that ends while the form lives on. The form's guarded pointer is null as well by
        // now, so cleanup skips it.
        QVERIFY(layout.isNull());
        QVERIFY(m_dialogs.isEmpty()); // nothing was changed, nothing asked
    }

    void layoutsAfterTheMainOneRunWithIt() {
        const TVRLayoutClass lines = TVRLayoutClass::of<TfrmOrderLinesFmt>();
        // The same layout class is given twice, so the two later layouts can be told apart by
        // their data operations, not by their type.
        TfrmOrderOpt* form = openForm({lines, lines});
        QVERIFY(form);
        QVERIFY(formtest::showActive(form));
        QVERIFY(form->btnPreviewHAND()->visible());
        const QStringList numbers = orderNumbers(*m_inst, QStringLiteral("A1"));
        PreviewWatcher watcher(form);

        // The sub-header preview runs the layouts after the main one, with their data operations.
        clickButton(form->btnPreviewHAND());
        // The entry "1" of the main layout is absent: this button starts with the first layout
        // after it.
        QCOMPARE(form->prepared, (QStringList{"2", "3"}));
        QCOMPARE(watcher.seen.size(), 2);
        // value(0) gives an empty result when there is no page or line, so a blank preview fails
        // the comparison and does not index out of range.
        QCOMPARE(watcher.seen[1].pages.value(0).value(0), QStringLiteral("A1-") + numbers.first());

        // One voucher: its main layout, then the others.
        form->prepared.clear();
        QVERIFY(form->PrintVoucher(key(QStringLiteral("A1"), numbers.first()), true));
        QCOMPARE(form->prepared, (QStringList{"1", "2", "3"}));
        QCOMPARE(watcher.seen.size(), 5);
        QVERIFY(m_dialogs.isEmpty());
    }
};

QTEST_MAIN(tst_ReportOptionOutput)
#include "tst_reportoptionoutput.moc"
