// Saving a drawing as a user meets it: what the editor accepts loads again, what could not be
// read back is not written, file names and links, and a changed drawing is not lost unasked.
#include "MarkTestSupport.h"

#include "marks/KtEpsX_01.h"
#include "marks/MyLabel.h"
#include "marks/MyReader.h"

#include "platform/components/ComboBox.h"
#include "platform/components/CommonDialogs.h"
#include "platform/components/MenuItem.h"
#include "platform/components/SpeedButton.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace marks;
using namespace marktest;

namespace {

const QString AskSave = QStringLiteral("嘜頭圖形已修改, 是否儲存?");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QString settingFile(const QString& file) {
    return QStringLiteral("_Filter1=|%1|256|").arg(file);
}

// Types into the style bar's size box as a user does, over what it held.
void typeFontSize(Editor& ed, const QString& text) {
    QLineEdit* size = ed.form->cboFontSize->comboBox()->lineEdit();
    size->selectAll();
    QTest::keyClicks(size, text);
}

// Places a text label through the tool button, answering the text dialog with caption.
TMyLabel* placeLabel(Editor& ed, const QString& caption) {
    onNextDialog([caption](platform::Form* f) {
        auto* d = qobject_cast<TfrmKTEpsX_01*>(f);
        d->cboInputCaption->setText(caption);
        d->btnOk->click();
    });
    ed.form->sbText->click();
    return qobject_cast<TMyLabel*>(ed.page()->Entities().last());
}

int timesAsked(const Messages& m) {
    return int(m.texts().count(AskSave));
}

} // namespace

class tst_MarkSaving : public QObject {
    Q_OBJECT
private slots:
    void whatTheEditorAcceptsLoadsWhole_data();
    void whatTheEditorAcceptsLoadsWhole();
    void whatCannotBeReadBackIsNotWritten_data();
    void whatCannotBeReadBackIsNotWritten();
    void saveAsNames_data();
    void saveAsNames();
    void savingOverALinkWritesItsTarget_data();
    void savingOverALinkWritesItsTarget();
    void aChangedDrawingWhenTheOwnerGoes_data();
    void aChangedDrawingWhenTheOwnerGoes();
    void aLoadedDrawingIsDrawnInItsOrder_data();
    void aLoadedDrawingIsDrawnInItsOrder();

private:
    QTemporaryDir m_dir;
};

// The user types sizes and texts; whatever the editor then shows is saved and loads again whole.
void tst_MarkSaving::whatTheEditorAcceptsLoadsWhole_data() {
    QTest::addColumn<QString>("kind");     // "shape", "label", "circled label", "bar" (style bar alone)
    QTest::addColumn<QString>("typed");    // into the size box
    QTest::addColumn<int>("captionChars"); // a label's caption of this many "W"
    QTest::addColumn<int>("size");         // the font size shown and saved
    QTest::newRow("shape, size typed above 1000") << "shape"
                                                  << "5000" << 0 << 1000;
    QTest::newRow("shape, size typed 0") << "shape"
                                         << "0" << 0 << 1;
    QTest::newRow("shape, size typed 1000") << "shape"
                                            << "1000" << 0 << 1000;
    QTest::newRow("style bar alone, size typed above 1000") << "bar"
                                                            << "99999" << 0 << 1000;
    QTest::newRow("label wider than a drawing holds") << "label"
                                                      << "1000" << 300 << 1000;
    QTest::newRow("label of a common size") << "label"
                                            << "48" << 12 << 48;
    // A shape item chose a circle for it: it keeps it through the size change, the save and the load.
    QTest::newRow("label in a circle") << "circled label"
                                       << "18" << 6 << 18;
}

void tst_MarkSaving::whatTheEditorAcceptsLoadsWhole() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, captionChars);
    QFETCH(int, size);
    const QString path = m_dir.filePath(QStringLiteral("accepted-%1.mrk").arg(QTest::currentDataTag()));
    const QString caption(captionChars, QLatin1Char('W'));
    QRect bounds;
    {
        Editor ed;
        QVERIFY(ed.ready());
        TMyEntity* e = nullptr;
        if (kind == QLatin1String("shape"))
            e = ed.shape(QRect(30, 30, 80, 60));
        else if (kind.endsWith(QLatin1String("label")))
            e = placeLabel(ed, caption);
        if (kind == QLatin1String("circled label"))
            ed.form->miShape->item(2)->click();
        typeFontSize(ed, typed);
        QCOMPARE(ed.form->cboFontSize->text(), QString::number(size));
        QCOMPARE(ed.form->FontSize(), size);
        if (e) {
            QCOMPARE(e->font().size(), size);
            QVERIFY(e->width() <= TMyReader::MaxExtent && e->height() <= TMyReader::MaxExtent);
            bounds = e->boundsRect();
        }
        QVERIFY(ed.form->SaveMarkFile(path));
        QVERIFY2(ed.messages.shown.isEmpty(), qPrintable(ed.messages.texts().join('\n')));
    }
    if (kind == QLatin1String("label") && captionChars > 100)
        QCOMPARE(bounds.width(), TMyReader::MaxExtent); // cut at what a drawing holds
    Editor again({settingFile(path)});
    QVERIFY(again.ready());
    QVERIFY2(again.form->IsLoaded(), qPrintable(again.messages.texts().join('\n')));
    QVERIFY(again.messages.shown.isEmpty());
    QCOMPARE(again.form->FontSize(), size);
    QCOMPARE(again.page()->Entities().size(), qsizetype(kind == QLatin1String("bar") ? 0 : 1));
    if (kind != QLatin1String("bar")) {
        TMyEntity* e = again.page()->Entities().first();
        QCOMPARE(e->font().size(), size);
        QCOMPARE(e->boundsRect(), bounds);
        if (kind.endsWith(QLatin1String("label")))
            QCOMPARE(e->caption(), caption);
        QCOMPARE(e->shapeType(), kind == QLatin1String("circled label") ? 5 : 0);
    }
}

// A drawing that holds what the reader refuses is not written: the message says why, the file
// there keeps its bytes, and the drawing stays changed.
void tst_MarkSaving::whatCannotBeReadBackIsNotWritten_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("entity far right of the page") << "left"
                                                  << "Left of";
    QTest::newRow("shape number out of range") << "shape number"
                                               << "ShapeType of";
    QTest::newRow("caption longer than a stored text") << "caption"
                                                       << "";
}

void tst_MarkSaving::whatCannotBeReadBackIsNotWritten() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("kept-%1.mrk").arg(QTest::currentDataTag()));
    Editor first;
    QVERIFY(first.ready());
    first.shape(QRect(20, 20, 50, 50));
    QVERIFY(first.form->SaveMarkFile(path));
    const QByteArray before = readFile(path);

    Editor ed({settingFile(path)});
    QVERIFY(ed.ready());
    QVERIFY(ed.form->IsLoaded());
    TMyEntity* e = ed.shape(QRect(40, 40, 60, 60));
    if (fault == QLatin1String("left"))
        e->setBounds(30000, 40, 60, 60);
    else if (fault == QLatin1String("shape number"))
        e->setShapeType(5000);
    else
        e->setCaption(QString(40000, QChar(0x6E2C))); // 120,000 bytes of text
    QVERIFY(ed.form->IsModified());
    QVERIFY(!ed.form->SaveMarkFile(path));
    QCOMPARE(ed.messages.shown.size(), qsizetype(1));
    QCOMPARE(ed.messages.shown[0].type, platform::mtError);
    const QString text = ed.messages.shown[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("檔案儲存失敗! ") + path + QLatin1Char('\n')), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(readFile(path), before);
    QVERIFY(ed.form->IsModified());
    QCOMPARE(ed.page()->Entities().size(), qsizetype(2));
}

// Save As with a name typed without an extension writes a mark file.
void tst_MarkSaving::saveAsNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "carton"
                                  << "carton.mrk";
    QTest::newRow("mark file") << "carton.mrk"
                               << "carton.mrk";
    QTest::newRow("another extension") << "carton.bak"
                                       << "carton.bak";
}

void tst_MarkSaving::saveAsNames() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    Editor ed;
    QVERIFY(ed.ready());
    ed.shape(QRect(20, 20, 50, 50));
    platform::setFileDialogResponder(
        [&dir, typed](const platform::FileDialog&) -> std::optional<QString> { return dir.filePath(typed); });
    ed.form->sbSaveAs->click();
    platform::setFileDialogResponder(nullptr);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(ed.form->DrawingName(), dir.filePath(written));
    Editor again({settingFile(dir.filePath(written))});
    QVERIFY(again.form->IsLoaded());
    QCOMPARE(again.page()->Entities().size(), qsizetype(1));
}

// A mark file reached through a link is saved into the file the link names; the link stays.
void tst_MarkSaving::savingOverALinkWritesItsTarget_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("throughTwoLinks");
    QTest::newRow("link to a mark file") << true << false;
    QTest::newRow("link to a link to a mark file") << true << true;
    QTest::newRow("link to a file not yet there") << false << false;
}

void tst_MarkSaving::savingOverALinkWritesItsTarget() {
    QFETCH(bool, targetExists);
    QFETCH(bool, throughTwoLinks);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QString target = dir.filePath(QStringLiteral("shared/carton.mrk"));
    if (targetExists)
        writeFile(target, "old");
    const QString middle = dir.filePath(QStringLiteral("middle.mrk"));
    const QString link = dir.filePath(QStringLiteral("carton.mrk"));
    if (throughTwoLinks) {
        QVERIFY(QFile::link(target, middle));
        QVERIFY(QFile::link(middle, link));
    } else {
        QVERIFY(QFile::link(target, link));
    }
    Editor ed;
    QVERIFY(ed.ready());
    ed.shape(QRect(20, 20, 50, 50));
    ed.shape(QRect(90, 90, 50, 50));
    QVERIFY(ed.form->SaveMarkFile(link));
    QVERIFY(QFileInfo(link).isSymLink());
    if (throughTwoLinks)
        QVERIFY(QFileInfo(middle).isSymLink());
    QVERIFY(!QFileInfo(target).isSymLink());
    QVERIFY(readFile(target).size() > 100);
    QCOMPARE(readFile(link), readFile(target));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), throughTwoLinks ? 2 : 1);
    Editor again({settingFile(target)});
    QVERIFY(again.form->IsLoaded());
    QCOMPARE(again.page()->Entities().size(), qsizetype(2));
}

// The form that owns the editor closes or frees it: a changed drawing is asked about once, and
// what the user answers is done.
void tst_MarkSaving::aChangedDrawingWhenTheOwnerGoes_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>(
        "how"); // "close" the owner, then free it; "free" it at once; its "destroy event" frees the editor
    QTest::addColumn<int>("answer");     // to the question
    QTest::addColumn<bool>("ownerOpen"); // after the close
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("saved");
    QTest::newRow("closed, cancelled") << true << "close" << int(platform::mrCancel) << true << 1 << false;
    QTest::newRow("closed, not saved") << true << "close" << int(platform::mrNo) << false << 1 << false;
    QTest::newRow("closed, saved") << true << "close" << int(platform::mrYes) << false << 1 << true;
    QTest::newRow("freed, saved") << true << "free" << int(platform::mrYes) << false << 1 << true;
    QTest::newRow("freed, not saved") << true << "free" << int(platform::mrNo) << false << 1 << false;
    // As the report option form does it: its destroy event frees the editor first.
    QTest::newRow("freed by the owner's destroy event, saved")
        << true << "destroy event" << int(platform::mrYes) << false << 1 << true;
    QTest::newRow("unchanged, closed") << false << "close" << int(platform::mrYes) << false << 0 << false;
    QTest::newRow("unchanged, freed") << false << "free" << int(platform::mrYes) << false << 0 << false;
}

void tst_MarkSaving::aChangedDrawingWhenTheOwnerGoes() {
    QFETCH(bool, changed);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, ownerOpen);
    QFETCH(int, asked);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.mrk"));
    Messages messages;
    messages.answer = answer;
    platform::setFileDialogResponder(
        [path](const platform::FileDialog&) -> std::optional<QString> { return path; });

    auto* owner = new platform::Form(nullptr);
    bool ownerCheckRan = false;
    owner->OnCloseQuery =
        platform::CloseQueryEvent([&ownerCheckRan](platform::Component*, bool&) { ownerCheckRan = true; });
    owner->show();
    QPointer<TfrmKTEpsF_01> editor = new TfrmKTEpsF_01(owner);
    if (how == QLatin1String("destroy event"))
        owner->OnDestroy = platform::NotifyEvent([editor](platform::Component*) {
            if (editor)
                editor->free();
        });
    editor->SetLoadPauses(0, 0);
    editor->show();
    if (changed) {
        editor->sbShape->click();
        QVERIFY(editor->IsModified());
    }
    if (how == QLatin1String("close")) {
        owner->close();
        QCOMPARE(owner->isVisible(), ownerOpen);
        QCOMPARE(ownerCheckRan, !ownerOpen); // the owner's own check runs once the drawing may go
        QVERIFY(editor);
        if (ownerOpen) {
            QCOMPARE(timesAsked(messages), asked);
            messages.answer = platform::mrNo; // the form goes after all
        }
    }
    owner->free();
    QVERIFY(!editor);
    platform::setFileDialogResponder(nullptr);
    QCOMPARE(timesAsked(messages), ownerOpen ? asked + 1 : asked);
    QCOMPARE(QFileInfo::exists(path), saved);
    if (saved) {
        Editor again({settingFile(path)});
        QVERIFY(again.form->IsLoaded());
        QCOMPARE(again.page()->Entities().size(), qsizetype(1));
    }
}

// What a loaded page shows: its entities stacked in the file's order, the page drawn again once
// the loading ends, whole or cut short.
void tst_MarkSaving::aLoadedDrawingIsDrawnInItsOrder_data() {
    QTest::addColumn<int>("keptBytes"); // of the file; 0: all
    QTest::addColumn<QColor>("onTop");
    QTest::newRow("whole drawing") << 0 << QColor(Qt::blue);
    QTest::newRow("cut inside the second shape's caption") << -4 << QColor(Qt::blue);
}

void tst_MarkSaving::aLoadedDrawingIsDrawnInItsOrder() {
    QFETCH(int, keptBytes);
    QFETCH(QColor, onTop);
    const QString path = m_dir.filePath(QStringLiteral("order-%1.mrk").arg(QTest::currentDataTag()));
    {
        Editor ed;
        QVERIFY(ed.ready());
        ed.form->SetFilled(true);
        ed.form->SetFillColor(platform::clRed);
        ed.shape(QRect(40, 40, 120, 120));
        ed.form->SetFillColor(platform::clBlue);
        ed.shape(QRect(100, 100, 120, 120));
        QVERIFY(ed.form->SaveMarkFile(path));
    }
    if (keptBytes < 0) {
        const QByteArray whole = readFile(path);
        writeFile(path, whole.left(whole.size() + keptBytes));
    }
    Editor ed({settingFile(path)});
    QVERIFY(ed.ready());
    QCOMPARE(ed.form->IsLoaded(), keptBytes == 0);
    QVERIFY(ed.pageWidget()->updatesEnabled());
    const QImage page = ed.picture();
    QVERIFY(near(page.pixel(70, 70), Qt::red));
    QVERIFY(near(page.pixel(130, 130), onTop));
    QVERIFY(near(page.pixel(200, 200), Qt::blue));
    QCOMPARE(ed.page()->Entities().size(), qsizetype(2));
    ed.page()->BringForward(ed.page()->Entities().first());
    QVERIFY(near(ed.picture().pixel(130, 130), Qt::red));
}

QTEST_MAIN(tst_MarkSaving)
#include "tst_marksaving.moc"
