/*
 * Exercises the mark editor through whole files: a sample drawing is saved, reloaded, cut short
 * and altered byte by byte, and form, page, entities and messages are checked after each load.
 * init() makes the sample once and keeps its path, bytes and entity count in members that later
 * tests share. Files are opened in two ways: a setting line from settingFile() makes a new Editor
 * load at start, while LoadMarkFile() lets one Editor read many files in a row. Damaged data goes
 * to other file names in the same temporary folder, so the sample stays as it was saved.
 */
#include "MarkTestSupport.h"

#include "marks/KtEpsX_01.h"
#include "marks/MyDbLabel.h"
#include "marks/MyReader.h"

#include "controls/KtRadioGroup.h"
#include "platform/components/CommonDialogs.h"
#include "platform/components/ComponentStream.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/Ruler.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/StatusBar.h"
#include "platform/localdb/LocalTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace marks;
using namespace marktest;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// real bytes fails instead of stopping here.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY leaves just this helper when it fails; the failure is recorded, but the calling test
// runs on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // Tests rewrite one path with data of changing length. Truncating keeps the tail of a longer
    // earlier version from surviving behind shorter data.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The fields between the bars are table, mark file, page size and filter. With table and filter
// left empty, the editor falls back to its default table and sets no filter.
QString settingFile(const QString& file) {
    return QStringLiteral("_Filter1=|%1|256|").arg(file);
}

// Every stored property of an entity, as the stream holds it.
QList<platform::StreamProperty> storedValues(const TMyEntity* e) {
    // ObjStyle is added by hand because it is read outside StoredLists(). The last member is 0 in
    // every entry, so it cannot make two otherwise equal lists differ.
    QList<platform::StreamProperty> out{
        {QStringLiteral("ObjStyle"), platform::StreamValue::ofInteger(e->ObjStyle()), 0}};
    // The nested lists are flattened in their stored order, so two entities compare equal when
    // names, values and sequence all agree.
    for (const QStringList& list : e->StoredLists())
        for (const QString& name : list)
            out.append({name, platform::streamValueOf(*e, name), 0});
    return out;
}

// A drawing with every kind of entity and most of what they can look like.
void drawSample(Editor& ed) {
    ed.form->SetPageWidth(12);
    ed.form->SetPageHeight(8);
    // Button 1 is the inch choice. The next line confirms through the ruler caption that the
    // simulated click really hit it.
    QTest::mouseClick(ed.form->rgScaleUnit->button(1)->widget(), Qt::LeftButton, {}, QPoint(4, 6));
    QCOMPARE(ed.form->rlHort->caption(), QStringLiteral(" inch "));
    ed.form->SetFilled(true);
    ed.form->SetFillColor(platform::clYellow);
    ed.form->SetLineWidth(3);
    ed.form->SetPenStyle(platform::psDashDot);
    ed.form->SetCaption(QStringLiteral("正面"));
    const int numbers[] = {50, 10, 79};
    // The shapes start at x = 20, 130 and 240. Each is 90 wide and the step is 110, which leaves
    // gaps of 20 pixels.
    int x = 20;
    for (int n : numbers) {
        ed.form->SetShapeType(n);
        ed.shape(QRect(x, 30, 90, 70));
        x += 110;
        // Flipping after each shape gives the second one the opposite gradient setting to the
        // first and third.
        ed.form->SetGradient(!ed.form->Gradient());
    }
    ed.form->SetFontStyle(platform::fsBold | platform::fsItalic);
    ed.form->SetFontColor(platform::clNavy);
    // The handler has to be in place before sbText is clicked, because the dialog is opened and
    // answered within that click.
    onNextDialog([](platform::Form* f) {
        auto* d = qobject_cast<TfrmKTEpsX_01*>(f);
        d->cboInputCaption->setText(QStringLiteral("C/NO. 1-100"));
        d->btnOk->click();
    });
    ed.form->sbText->click();
    // The new text is the last entity in the list at this moment, so it must be placed and
    // captioned before the database labels are added.
    ed.page()->Entities().last()->setBounds(30, 200, 10, 10);
    static_cast<TMyLabel*>(ed.page()->Entities().last())->SetCaptionText(QStringLiteral("C/NO. 1-100"));
    // Field "A" gives a label at y = 200 with field name TA00A, field "B" one at y = 300 with
    // TA00B.
    for (const char* field : {"A", "B"}) {
        ed.page()->SetEntityKind(osDbLabel);
        auto* label =
            static_cast<TMyDbLabel*>(ed.page()->CreateEntity(240, field[0] == 'A' ? 200 : 300, true, 70, 70));
        label->SetLeadStr(QString::fromLatin1(field));
        label->SetFieldName(QStringLiteral("TA00") + QLatin1String(field));
        label->SetFontColor(platform::clRed);
        // Called by hand once the properties are set, since these labels are built in code and do
        // not come out of a file.
        label->AfterLoad();
    }
    ed.page()->BringForward(ed.page()->Entities().first());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name.
class tst_MarkFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstFilterSetting_data();
    void firstFilterSetting();
    void aPageOfTenCentimetres();
    void missingMarkFile_data();
    void missingMarkFile();
    // Has to stay ahead of the tests that write further .mrk files: it expects exactly three in
    // the shared folder, namely sample.mrk, equal.mrk and again.mrk.
    void savedAndReloadedEqual();
    void aFileWrittenListByListLoads();
    void modifiedState();
    void everyCutLoadsNothingOrPartWithAMessage();
    void mutatedCountsLoadNothingOrPart_data();
    void mutatedCountsLoadNothingOrPart();
    void everyMutatedByteLoadsOrFailsWithAMessage();
    void savingAPartlyReadDrawingAsksFirst();
    void failedSaveSaysSoAndKeepsTheDrawing();
    void fixedTextsFromMarksIni_data();
    void fixedTextsFromMarksIni();
    void statusBarAndProgressBar();

private:
    // Shared by all tests of the run and deleted, with everything in it, when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_sample; // a saved sample drawing
    // The content of m_sample, held in memory so that each cut or mutation starts from an intact
    // copy.
    QByteArray m_sampleBytes;
    // The upper bound for what a damaged copy may load, and the count that is encoded in the file.
    int m_sampleEntities = 0;
};

void tst_MarkFiles::init() {
    // init() runs before every test function and every data row. The stored path doubles as the
    // sign that the sample has been set up.
    if (!m_sample.isEmpty())
        return;
    m_sample = m_dir.filePath(QStringLiteral("sample.mrk"));
    Editor ed;
    QVERIFY(ed.ready());
    drawSample(ed);
    QVERIFY(ed.form->SaveMarkFile(m_sample));
    m_sampleBytes = readFile(m_sample);
    m_sampleEntities = int(ed.page()->Entities().size());
    // Three shapes, one text and two database labels. mutatedCountsLoadNothingOrPart() searches
    // the bytes for this very count, so a change to drawSample() must be carried over there.
    QCOMPARE(m_sampleEntities, 6);
}

void tst_MarkFiles::firstFilterSetting_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("filter");
    // A missing page size falls back to 256, while the table name in the first field still counts.
    QTest::newRow("no third field") << "marks.DB|" << 256 << "marks.DB"
                                    << "";
    QTest::newRow("a number") << "marks.DB||9|MJ001 = 'A'" << 9 << "marks.DB"
                              << "MJ001 = 'A'";
    // "A4" does not convert to a number, so the page size falls back to 256; the empty first field
    // selects the default table.
    QTest::newRow("not a number") << "||A4|" << 256 << "imscj.DB"
                                  << "";
    // Splitting ends after the third bar. Whatever follows belongs to the filter, including
    // further bars.
    QTest::newRow("filter holding a bar") << "t||1|MJ002 = 'a|b'" << 1 << "t"
                                          << "MJ002 = 'a|b'";
    QTest::newRow("absent") << "" << 256 << "imscj.DB"
                            << "";
}

void tst_MarkFiles::firstFilterSetting() {
    QFETCH(QString, value);
    QFETCH(int, pageSize);
    QFETCH(QString, table);
    QFETCH(QString, filter);
    Editor ed({QStringLiteral("_Filter1=") + value});
    QCOMPARE(ed.page()->PageSize(), pageSize);
    QCOMPARE(ed.form->tbMain->tableName(), table);
    QCOMPARE(ed.form->tbMain->filter(), filter);
    // Filtering is switched on exactly when there is a filter text.
    QCOMPARE(ed.form->tbMain->filtered(), !filter.isEmpty());
}

void tst_MarkFiles::aPageOfTenCentimetres() {
    Editor ed;
    QVERIFY(ed.ready());
    // 96 pixels per inch divided by 2.54 cm per inch is 37.7953 when rounded to four decimals.
    QCOMPARE(ed.form->PixelsPerCm(), 37.7953);
    QCOMPARE(ed.form->propertyValue(QStringLiteral("PixelsPerCm")).toDouble(), 37.7953);
    // 10 cm times 37.7953 is 377.953, and the fraction is cut off, not rounded, which gives 377.
    QCOMPARE(ed.page()->boundsRect().size(), QSize(377, 377));
    QCOMPARE(ed.form->PageWidth(), 10.0);
    QCOMPARE(ed.form->PageHeight(), 10.0);
    QCOMPARE(ed.form->rlHort->width(), 377);
    QCOMPARE(ed.form->rlVert->height(), 377);
    QCOMPARE(ed.form->rlHort->unitSize(), 37.7953);
    QCOMPARE(ed.form->caption(), QStringLiteral("嘜頭製圖 - No Name"));
    QCOMPARE(ed.form->windowState(), platform::WindowState::Maximized);
    // The unit switch measures in inches.
    QTest::mouseClick(ed.form->rgScaleUnit->button(1)->widget(), Qt::LeftButton, {}, QPoint(4, 6));
    QCOMPARE(ed.form->rlHort->caption(), QStringLiteral(" inch "));
    // The inch ruler has eight divisions to the inch, so tick 8 lies one full inch, or 96 pixels,
    // from the start.
    QCOMPARE(ed.form->rlVert->tickPosition(8), 96);
}

void tst_MarkFiles::missingMarkFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("missing") << "/nonexistent/mark.mrk"
                             << QStringList{"檔案開啟失敗! 找不到原嘜頭資料檔:/nonexistent/mark.mrk"};
    // A name made of spaces counts as no file at all, so the editor starts empty and shows no
    // message.
    QTest::newRow("blank") << "  " << QStringList{};
}

void tst_MarkFiles::missingMarkFile() {
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    // The load happens while the Editor is constructed, so its messages are already collected on
    // the next line.
    Editor ed({settingFile(name)});
    QCOMPARE(ed.messages.texts(), messages);
    if (!messages.isEmpty()) {
        QCOMPARE(ed.messages.shown[0].type, platform::mtInformation);
        QCOMPARE(ed.messages.shown[0].buttons, int(platform::mbOK));
    }
    // A failed open leaves a fresh, unnamed and unmodified drawing; the name that could not be
    // opened is not kept.
    QCOMPARE(ed.form->DrawingName(), QStringLiteral("No Name"));
    QCOMPARE(ed.form->caption(), QStringLiteral("嘜頭製圖 - No Name"));
    QVERIFY(!ed.form->IsModified());
}

void tst_MarkFiles::savedAndReloadedEqual() {
    Editor first;
    QVERIFY(first.ready());
    drawSample(first);
    const QString path = m_dir.filePath(QStringLiteral("equal.mrk"));
    QVERIFY(first.form->SaveMarkFile(path));
    QCOMPARE(first.form->caption(), QStringLiteral("嘜頭製圖 - ") + path);

    Editor second({settingFile(path)});
    QVERIFY(second.ready());
    QVERIFY(second.messages.shown.isEmpty());
    QVERIFY(second.form->IsLoaded());
    QCOMPARE(second.form->DrawingName(), path);
    QVERIFY(!second.form->IsModified());
    QCOMPARE(second.page()->boundsRect(), first.page()->boundsRect());
    QCOMPARE(second.form->PageWidth(), 12.0);
    QCOMPARE(second.form->rlHort->width(), second.page()->width());
    QCOMPARE(second.form->rgScaleUnit->itemIndex(), 1);
    QCOMPARE(second.form->rlHort->caption(), QStringLiteral(" inch "));
    // Entities are paired by index, so a change in their stacking order fails here just as a
    // changed property would.
    const QList<TMyEntity*> a = first.page()->Entities(), b = second.page()->Entities();
    QCOMPARE(b.size(), a.size());
    for (int i = 0; i < a.size(); ++i) {
        // QCOMPARE compares C strings by content. The class is checked first because the property
        // lists are comparable just between entities of one class.
        QCOMPARE(b[i]->metaObject()->className(), a[i]->metaObject()->className());
        QCOMPARE(storedValues(b[i]), storedValues(a[i]));
        QCOMPARE(b[i]->EntityState(), esIdle);
    }
    // What the user sees is the same page; and saving it again writes the same bytes.
    first.page()->PageEvent(0);
    QCOMPARE(second.picture(), first.picture());
    // Equal bytes from a second save also cover whatever the property and picture comparisons
    // above do not look at.
    const QString again = m_dir.filePath(QStringLiteral("again.mrk"));
    QVERIFY(second.form->SaveMarkFile(again));
    QCOMPARE(readFile(again), readFile(path));
    // Nothing but the drawing is left in the folder.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.mrk*")}, QDir::Files).size(), 3);
}

namespace {
using platform::StreamValue;
// Builds one property for the hand-written lists. Names are plain Latin-1, unlike text values,
// which go through t() as UTF-8 because captions hold Chinese characters.
platform::StreamProperty p(const char* name, StreamValue v) {
    return {QString::fromLatin1(name), std::move(v), 0};
}
StreamValue i(qint64 v) {
    return StreamValue::ofInteger(v);
}
StreamValue t(const char* v) {
    return StreamValue::ofText(QString::fromUtf8(v));
}
} // namespace

void tst_MarkFiles::aFileWrittenListByListLoads() {
    // The lists of a mark file as its format describes them, written one by one.
    platform::PropertyListWriter w;
    // These pixel sizes do not last: the PageWidth and PageHeight list further down turns the page
    // into 302 by 188.
    w.writeList({p("Width", i(300)), p("Height", i(200))});
    w.writeList({p("Color", i(platform::clWhite)), p("Orientation", i(1)), p("PageSize", i(9))});
    w.writeList({p("ItemIndex", i(0))});
    // The two rulers each have a list of their own, horizontal and vertical.
    for (int ruler = 0; ruler < 2; ++ruler)
        w.writeList(
            {p("Caption", t(" cm ")), p("UnitSize", StreamValue::ofDouble(37.7953)), p("Divisions", i(10))});
    w.writeList({p("PageWidth", StreamValue::ofDouble(8)), p("PageHeight", StreamValue::ofDouble(5))});
    // The form's own drawing settings. ShapeType 19 differs from the 21 of the entity below, so a
    // mix-up of the two would show.
    w.writeList({p("ShapeType", i(19)), p("PenStyle", i(1)), p("LineWidth", i(2)),
                 p("LineColor", i(platform::clRed)), p("FillColor", i(platform::clYellow)),
                 p("Gradient", StreamValue::ofBoolean(false)), p("Filled", StreamValue::ofBoolean(true)),
                 p("FontName", t("DejaVu Sans")), p("FontSize", i(14)), p("FontStyle", i(platform::fsItalic)),
                 p("FontColor", i(platform::clNavy))});
    // The number of entities that follow. It must match them: a smaller count leaves data over and
    // a larger one runs into the end of the stream.
    w.writeList({p("Tag", i(2))});
    const auto font = StreamValue::ofRecord({p("Name", t("DejaVu Sans")), p("Size", i(14))});
    w.writeList({p("ObjStyle", i(osShape))});
    // The centre follows from the bounds: 10 + 90 / 2 = 55 and 20 + 50 / 2 = 45.
    w.writeList({p("Left", i(10)), p("Top", i(20)), p("Width", i(90)), p("Height", i(50)),
                 p("ObjCenterPoint_X", i(55)), p("ObjCenterPoint_Y", i(45))});
    w.writeList({p("ShapeType", i(21)), p("Filled", StreamValue::ofBoolean(true)),
                 p("GradientColor", i(platform::clBlue))});
    // A record may name just some of its properties; here the pen gets a width and nothing else.
    w.writeList({p("Pen", StreamValue::ofRecord({p("Width", i(3))}))});
    // An empty list still has to be written. The reader goes by position, so leaving it out would
    // shift every later list by one place.
    w.writeList({});
    w.writeList({p("Font", font)});
    w.writeList({p("Caption", t("裝箱"))});
    // The database label takes the same sequence of lists as the shape, then one more of its own
    // at the end.
    w.writeList({p("ObjStyle", i(osDbLabel))});
    w.writeList({p("Left", i(120)), p("Top", i(100))});
    w.writeList({});
    w.writeList({});
    w.writeList({});
    w.writeList({p("Font", font)});
    w.writeList({});
    w.writeList({p("LeadStr", t("品名")), p("FieldName", t("MJ002")), p("FontColor", i(platform::clRed))});
    const QString path = m_dir.filePath(QStringLiteral("byhand.mrk"));
    writeFile(path, w.data());

    Editor ed({settingFile(path)});
    QVERIFY(ed.ready());
    QVERIFY2(ed.messages.shown.isEmpty(), qPrintable(ed.messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(ed.form->IsLoaded());
    QCOMPARE(ed.page()->PageSize(), 9);
    QCOMPARE(ed.page()->Orientation(), 1);
    QCOMPARE(ed.form->PageWidth(), 8.0);
    // 8 × 37.7953 is 302.36 and 5 × 37.7953 is 188.98; both are cut to whole pixels.
    QCOMPARE(ed.page()->boundsRect().size(), QSize(302, 188)); // 8 cm by 5 cm
    QCOMPARE(ed.form->rlVert->height(), 188);
    QCOMPARE(ed.form->ShapeType(), 19);
    QCOMPARE(ed.form->PenStyle(), platform::psDash);
    QCOMPARE(ed.form->LineWidth(), 2);
    QCOMPARE(ed.form->FillColor(), platform::clYellow);
    QCOMPARE(ed.form->FontStyle(), int(platform::fsItalic));
    const QList<TMyEntity*> entities = ed.page()->Entities();
    QCOMPARE(entities.size(), qsizetype(2));
    QCOMPARE(entities[0]->ObjStyle(), osShape);
    QCOMPARE(entities[0]->boundsRect(), QRect(10, 20, 90, 50));
    QCOMPARE(entities[0]->shapeType(), 21);
    QCOMPARE(entities[0]->pen().width(), 3);
    QCOMPARE(entities[0]->caption(), QStringLiteral("裝箱"));
    // The centre of the shape shows its gradient colour, blue, and not the yellow fill colour of
    // the form.
    QVERIFY(near(ed.picture().pixel(55, 45), Qt::blue));
    auto* label = qobject_cast<TMyDbLabel*>(entities[1]);
    QVERIFY(label);
    QCOMPARE(label->LeadStr(), QStringLiteral("品名"));
    QCOMPARE(label->DataField(), QStringLiteral("MJ002"));
    // The caption is made from LeadStr in brackets; the list written for the label's own caption
    // was empty.
    QCOMPARE(label->caption(), QStringLiteral("( 品名 )"));
    QCOMPARE(label->boundsRect().topLeft(), QPoint(120, 100));
    QCOMPARE(label->FontColor(), platform::clRed);
    // The stored red stays in FontColor while the font actually used for drawing is silver.
    QCOMPARE(label->font().color(), platform::clSilver); // no table open

    // A list out of its place stops the reading there: the entities before it stay.
    platform::PropertyListWriter caption;
    caption.writeList({p("Caption", t("x"))});
    const QByteArray good = w.data();
    // One byte opens the list, one gives the name length 8, eight hold the name, two hold the
    // integer 2 and one closes the list: 13 in all. The length is passed because the data ends in
    // a zero byte.
    const QByteArray head = QByteArray("\x01\x08ObjStyle\x02\x02\x00", 13);
    const qsizetype at = good.indexOf(head);
    QVERIFY(at > 0);
    // The caption list goes in right behind the second entity's ObjStyle, where its bounds are
    // expected. mid(6) drops what the writer puts ahead of its first list.
    const QByteArray swapped =
        good.left(at + head.size()) + caption.data().mid(6) + good.mid(at + head.size());
    writeFile(path, swapped);
    QVERIFY(!ed.form->LoadMarkFile(path));
    // The second entity counts as well: it was created from its ObjStyle before the reader met the
    // misplaced list.
    QCOMPARE(ed.page()->Entities().size(), qsizetype(2));
    QVERIFY2(ed.messages.shown.last().text.contains(QStringLiteral("has no stored property \"Caption\"")),
             qPrintable(ed.messages.shown.last().text));
}

void tst_MarkFiles::modifiedState() {
    Editor ed({settingFile(m_sample)});
    QVERIFY(ed.ready());
    platform::StatusPanel* panel = ed.form->StatusBar1->panels()->at(1);
    QCOMPARE(panel->text(), QString());
    QVERIFY(!ed.form->IsModified());
    // Clicking an entity selects it and changes nothing.
    QTest::mouseClick(ed.page()->Entities().first()->widget(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(ed.page()->Entities().first()->IsActive());
    QCOMPARE(panel->text(), QString());
    // The modified message, sent to the window, marks the drawing.
    ed.form->sendMessage(WM_MARK_MODIFIED);
    QCOMPARE(panel->text(), QStringLiteral("Modified"));
    QVERIFY(ed.form->IsModified());
    const QString path = m_dir.filePath(QStringLiteral("modified.mrk"));
    QVERIFY(ed.form->SaveMarkFile(path));
    QCOMPARE(panel->text(), QString());
    // Adding a shape is a real change, so the panel text that the save cleared comes back.
    ed.form->sbShape->click();
    QCOMPARE(panel->text(), QStringLiteral("Modified"));
    // Loading replaces the changed drawing and clears the mark, just as saving does.
    QVERIFY(ed.form->LoadMarkFile(path));
    QCOMPARE(panel->text(), QString());
    // A changed drawing is not closed without asking.
    ed.form->sbShape->click();
    // The answer is set before close() because the question is asked and answered inside that
    // call. Cancel keeps the window open; No, further down, lets it close.
    ed.messages.answer = platform::mrCancel;
    ed.form->close();
    QVERIFY(ed.form->isVisible());
    QCOMPARE(ed.messages.shown.last().text, QStringLiteral("嘜頭圖形已修改, 是否儲存?"));
    ed.messages.answer = platform::mrNo;
    ed.form->close();
    QVERIFY(!ed.form->isVisible());
}

void tst_MarkFiles::everyCutLoadsNothingOrPartWithAMessage() {
    // One Editor takes all the cuts, so each load starts from whatever the failed one before it
    // left behind.
    Editor ed;
    QVERIFY(ed.ready());
    const QString path = m_dir.filePath(QStringLiteral("cut.mrk"));
    // Runs from an empty file to one that lacks a single byte; the full length is left for the end
    // of the test.
    for (int cut = 0; cut < m_sampleBytes.size(); ++cut) {
        writeFile(path, m_sampleBytes.left(cut));
        const qsizetype before = ed.messages.shown.size();
        QVERIFY2(!ed.form->LoadMarkFile(path), qPrintable(QStringLiteral("cut at %1 loaded").arg(cut)));
        QCOMPARE(ed.messages.shown.size(), before + 1);
        const platform::MessageDialogRequest& m = ed.messages.shown.last();
        QCOMPARE(m.type, platform::mtWarning);
        QVERIFY2(m.text.startsWith(QStringLiteral("檔案開啟失敗! 嘜頭資料檔無法完整讀取:") + path +
                                   QLatin1Char('\n')),
                 qPrintable(m.text));
        // Very short cuts may not be recognised as a stream at all; the others report the byte
        // position where reading stopped.
        QVERIFY(m.text.contains(QStringLiteral("(at byte ")) ||
                m.text.contains(QStringLiteral("This is no")));
        QVERIFY(ed.page()->Entities().size() <= m_sampleEntities);
        QVERIFY(!ed.form->IsLoaded());
        QCOMPARE(ed.form->DrawingName(), QStringLiteral("No Name"));
        QVERIFY(!ed.form->IsModified());
    }
    // After all those failures the same Editor must still read the intact file completely.
    writeFile(path, m_sampleBytes);
    QVERIFY(ed.form->LoadMarkFile(path));
    QCOMPARE(ed.page()->Entities().size(), qsizetype(m_sampleEntities));
    QVERIFY(ed.form->IsLoaded());
}

void tst_MarkFiles::mutatedCountsLoadNothingOrPart_data() {
    QTest::addColumn<QByteArray>("count"); // the encoded value of the Tag property
    QTest::addColumn<int>("entities");
    QTest::addColumn<QString>("message");
    // The first byte gives the kind of value and the rest is the value, lowest byte first. 02 is
    // followed by one byte, 03 by two and 04 by four.
    QTest::newRow("none") << QByteArray("\x02\x00", 2) << 0 << "Unexpected data after the last entity";
    QTest::newRow("one fewer") << QByteArray("\x02\x05", 2) << 5 << "Unexpected data after the last entity";
    QTest::newRow("one more") << QByteArray("\x02\x07", 2) << 6
                              << "The stream ends where a property list was expected";
    // D0 07 is 0x07D0, or 2000, the largest count accepted. Reading starts, finds the six real
    // entities and then meets the end of the stream.
    QTest::newRow("as many as allowed")
        << QByteArray("\x03\xD0\x07", 3) << 6 << "The stream ends where a property list was expected";
    // D1 07 is 2001. It is refused before any entity is read, hence 0 entities instead of 6.
    QTest::newRow("one over the limit")
        << QByteArray("\x03\xD1\x07", 3) << 0 << "Tag of frmKTEpsF is 2001, outside 0 to 2000";
    QTest::newRow("huge") << QByteArray("\x04\xFF\xFF\xFF\x7F", 5) << 0
                          << "Tag of frmKTEpsF is 2147483647, outside";
    // The single byte is signed, so FF reads as -1.
    QTest::newRow("negative") << QByteArray("\x02\xFF", 2) << 0 << "is -1, outside";
    // A text value with a four-byte length of 1 and the character "6": the right digit, but of the
    // wrong kind.
    QTest::newRow("not a number") << QByteArray("\x09\x01\x00\x00\x00\x36", 6) << 0
                                  << "takes an integer, the stream holds a text";
}

void tst_MarkFiles::mutatedCountsLoadNothingOrPart() {
    QFETCH(QByteArray, count);
    QFETCH(int, entities);
    QFETCH(QString, message);
    // List start, name length 3, "Tag", the integer 6 in two bytes and the list end. The value
    // therefore begins at offset 5, where the replacement below goes in.
    const QByteArray tag("\x01\x03Tag\x02\x06\x00", 8);
    const qsizetype at = m_sampleBytes.indexOf(tag);
    QVERIFY(at > 0);
    // The pattern must be unique, or the replacement could hit something other than the entity
    // count.
    QCOMPARE(m_sampleBytes.indexOf(tag, at + 1), qsizetype(-1));
    QByteArray mutated = m_sampleBytes;
    mutated.replace(at + 5, 2, count);
    const QString path = m_dir.filePath(QStringLiteral("count.mrk"));
    writeFile(path, mutated);
    Editor ed({settingFile(path)});
    QCOMPARE(ed.page()->Entities().size(), qsizetype(entities));
    QCOMPARE(ed.messages.shown.size(), qsizetype(1));
    QVERIFY2(ed.messages.shown[0].text.contains(message), qPrintable(ed.messages.shown[0].text));
    QVERIFY(!ed.form->IsLoaded());
    QCOMPARE(ed.form->DrawingName(), QStringLiteral("No Name"));
}

void tst_MarkFiles::everyMutatedByteLoadsOrFailsWithAMessage() {
    Editor ed;
    QVERIFY(ed.ready());
    const QString path = m_dir.filePath(QStringLiteral("mutated.mrk"));
    int failed = 0;
    // Each byte in turn as the largest of its kind, and as the start of a huge four-byte count.
    for (int mode = 0; mode < 2; ++mode) {
        for (int i = 0; i < m_sampleBytes.size(); ++i) {
            // Each round starts from the intact bytes, so mutations do not add up. In the second
            // mode the last three positions have fewer than four bytes left, and the file grows a
            // little.
            QByteArray mutated = m_sampleBytes;
            if (mode == 0)
                mutated[i] = char(0xFF);
            else
                mutated.replace(i, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
            writeFile(path, mutated);
            const qsizetype before = ed.messages.shown.size();
            const bool loaded = ed.form->LoadMarkFile(path);
            // Some mutations, for instance within a text, may still give a readable drawing.
            // Either outcome is accepted as long as the return value, the form's state and the
            // message count agree.
            QCOMPARE(loaded, ed.form->IsLoaded());
            QCOMPARE(ed.messages.shown.size(), before + (loaded ? 0 : 1));
            QVERIFY(ed.page()->Entities().size() <= m_sampleEntities);
            failed += loaded ? 0 : 1;
        }
    }
    // There are two mutations for each byte, so this asks that more than half of them fail.
    QVERIFY(failed > m_sampleBytes.size()); // most mutations break the drawing, and say so
}

void tst_MarkFiles::savingAPartlyReadDrawingAsksFirst() {
    // The drawing cut after its second entity.
    Editor whole({settingFile(m_sample)});
    const QString path = m_dir.filePath(QStringLiteral("partial.mrk"));
    // Two thirds of the bytes; the check on partial below makes sure that the cut left some of the
    // entities but not all.
    const QByteArray cut = m_sampleBytes.left(m_sampleBytes.size() * 2 / 3);
    writeFile(path, cut);
    Editor ed({settingFile(path)});
    QVERIFY(ed.ready());
    QVERIFY(!ed.form->IsLoaded());
    const qsizetype partial = ed.page()->Entities().size();
    QVERIFY(partial > 0 && partial < m_sampleEntities);

    QStringList asked;
    // Records the name the dialog offers and answers with path. It refers to the local list, so it
    // has to be taken out again before the test ends.
    platform::setFileDialogResponder([&asked, path](const platform::FileDialog& d) -> std::optional<QString> {
        asked << d.fileName();
        return path;
    });
    ed.messages.answer = platform::mrNo;
    QVERIFY(!ed.form->Save());
    QVERIFY(!ed.form->SaveAs());
    // One warning from the partial load, then one question each from Save() and SaveAs().
    QCOMPARE(ed.messages.shown.size(), qsizetype(3));
    QCOMPARE(ed.messages.shown[1].type, platform::mtConfirmation);
    QCOMPARE(ed.messages.shown[1].buttons, int(platform::mbYes | platform::mbNo));
    QVERIFY2(ed.messages.shown[1].text.contains(path), qPrintable(ed.messages.shown[1].text));
    // Answering No ends the save before the file dialog comes up.
    QVERIFY(asked.isEmpty());
    QCOMPARE(readFile(path), cut); // nothing written

    ed.messages.answer = platform::mrYes;
    ed.form->sbSaveFile->click();
    platform::setFileDialogResponder(nullptr);
    QCOMPARE(asked, QStringList{path}); // it has no name: the dialog offers the file it came from
    QVERIFY(ed.form->IsLoaded());
    QCOMPARE(ed.form->DrawingName(), path);
    Editor reread({settingFile(path)});
    QVERIFY(reread.form->IsLoaded());
    // The new file is complete in itself: it holds the entities that were read and a count that
    // matches them.
    QCOMPARE(reread.page()->Entities().size(), partial);
}

void tst_MarkFiles::failedSaveSaysSoAndKeepsTheDrawing() {
    Editor ed({settingFile(m_sample)});
    QVERIFY(ed.ready());
    ed.form->sbShape->click();
    const QString bad = m_dir.filePath(QStringLiteral("sample.mrk/inside.mrk")); // a file is no folder
    QVERIFY(!ed.form->SaveMarkFile(bad));
    QCOMPARE(ed.messages.shown.size(), qsizetype(1));
    QCOMPARE(ed.messages.shown[0].type, platform::mtError);
    QVERIFY2(ed.messages.shown[0].text.startsWith(QStringLiteral("檔案儲存失敗! ") + bad + QLatin1Char('\n')),
             qPrintable(ed.messages.shown[0].text));
    // The drawing keeps its old name and stays modified, so the user can try again under another
    // name.
    QCOMPARE(ed.form->DrawingName(), m_sample);
    QVERIFY(ed.form->IsModified());
    QCOMPARE(readFile(m_sample), m_sampleBytes);
    // The sample's six entities plus the shape added by the click above.
    QCOMPARE(ed.page()->Entities().size(), qsizetype(m_sampleEntities + 1));
}

void tst_MarkFiles::fixedTextsFromMarksIni_data() {
    QTest::addColumn<QString>("exePath"); // below the test folder; "C:" stands for it
    QTest::addColumn<QString>("iniFolder");
    QTest::addColumn<QStringList>("texts");
    const QStringList sorted{"FRAGILE", "KEEP DRY", "MADE IN TAIWAN"};
    // The last part of the path is dropped to find the folder of Marks.ini: "Bin" in this row, the
    // program file in the next. Both lead to the same folder.
    QTest::newRow("a folder with a trailing backslash") << "C:\\Corvane\\Bin\\"
                                                        << "Corvane" << sorted;
    QTest::newRow("a program file") << "C:\\Corvane\\corvane.exe"
                                    << "Corvane" << sorted;
    QTest::newRow("no Marks.ini there") << "C:\\Elsewhere\\Bin\\"
                                        << "Corvane" << QStringList{};
    QTest::newRow("no setting") << ""
                                << "Corvane" << QStringList{};
}

void tst_MarkFiles::fixedTextsFromMarksIni() {
    QFETCH(QString, exePath);
    QFETCH(QString, iniFolder);
    QFETCH(QStringList, texts);
    QTemporaryDir drive;
    const QByteArray previous = qgetenv("CORVANE_DRIVE_C");
    // Maps drive C: to the temporary folder, so the Windows paths of the rows resolve on the test
    // machine. It must be set before the Editor reads its setting.
    qputenv("CORVANE_DRIVE_C", drive.path().toUtf8());
    QDir(drive.path()).mkpath(iniFolder);
    // The keys are the texts and their values do not matter: "KEEP DRY" is listed although its
    // value is empty. Keys of other sections are left out.
    writeFile(drive.filePath(iniFolder + QStringLiteral("/Marks.ini")),
              "[Other]\nIGNORED=1\n[ConstCaption]\nMADE IN TAIWAN=1\nFRAGILE=2\nKEEP DRY=\n");
    Editor ed({QStringLiteral("_ExePath=") + exePath});
    QVERIFY(ed.ready());
    QStringList listed;
    QString preset;
    // The dialog runs inside AskText(), so listed and preset are filled by the time it returns.
    // Cancelling makes AskText() return false.
    onNextDialog([&](platform::Form* f) {
        auto* d = qobject_cast<TfrmKTEpsX_01*>(f);
        QCOMPARE(d->caption(), QStringLiteral("文字"));
        listed = d->cboInputCaption->items();
        preset = d->cboInputCaption->text();
        d->btnCancel->click();
    });
    // A form caption different from the text passed below shows that the dialog starts with the
    // argument and not with the caption.
    ed.form->SetCaption(QStringLiteral("now"));
    QString answer;
    QVERIFY(!ed.form->AskText(QStringLiteral("current text"), answer));
    // Restored ahead of the comparisons, because a failing one leaves the function at once.
    qputenv("CORVANE_DRIVE_C", previous);
    QCOMPARE(listed, texts); // sorted
    QCOMPARE(preset, QStringLiteral("current text"));
}

void tst_MarkFiles::statusBarAndProgressBar() {
    Editor ed({settingFile(m_sample)});
    QVERIFY(ed.ready());
    platform::StatusPanels* panels = ed.form->StatusBar1->panels();
    QCOMPARE(panels->count(), 4);
    QCOMPARE(panels->at(0)->width(), 350);
    QCOMPARE(panels->at(1)->width(), 60);
    QCOMPARE(panels->at(2)->width(), 80);
    // The first three panels take 350 + 60 + 80 = 490 pixels; the last gets the rest of the bar
    // less 10.
    QCOMPARE(panels->at(3)->width(), ed.form->StatusBar1->width() - 490 - 10);
    platform::ProgressBar* bar = ed.form->ProgressBar1;
    QCOMPARE(bar->parentControl(), ed.form->StatusBar1);
    // The bar lies over the last panel: 490 + 5 = 495 from the left, and 4 pixels narrower than
    // the panel.
    QCOMPARE(bar->boundsRect(), QRect(495, 5, panels->at(3)->width() - 4, 13));
    QVERIFY(!bar->visible());
    // Loading counted the entities and ran to the end.
    QCOMPARE(bar->max(), m_sampleEntities);
    QCOMPARE(bar->position(), m_sampleEntities);
    ed.form->setWindowState(platform::WindowState::Normal);
    ed.form->setBounds(0, 0, 900, 500);
    // The new layout may arrive with later events, so the check is repeated until it holds or
    // times out. A status bar 900 wide would give 900 - 500 = 400.
    QTRY_COMPARE(panels->at(3)->width(), ed.form->StatusBar1->width() - 500);
    QCOMPARE(bar->width(), panels->at(3)->width() - 4);
    // The first panel shows the hint of what the mouse is over.
    QEvent enter(QEvent::Enter);
    // Sending the event straight to the button makes the test independent of where the real mouse
    // pointer is.
    QApplication::sendEvent(ed.form->sbSaveAs->widget(), &enter);
    QCOMPARE(panels->at(0)->text(), QStringLiteral("另存新檔"));
}

QTEST_MAIN(tst_MarkFiles)
#include "tst_markfiles.moc"
