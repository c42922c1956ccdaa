#include "SampleLayout.h"

#include "platform/components/Font.h"
#include "platform/designer/DesignedProperties.h"
#include "platform/designer/StyleBaseline.h"
#include "platform/designer/StyleFile.h"
#include "platform/designer/StyleStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file. A comparison
// with bytes known to be non-empty therefore fails when the file is gone.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFile closes when the function ends, so the bytes are on disk before a test loads them. QVERIFY
// and QCOMPARE return from this helper alone: the test is marked as failed, but its caller carries
// on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Malformed text gives a list of one entry holding the parser's message. The caller's QCOMPARE
// then fails and shows that message, so the caller needs no separate check.
QStringList sectionNames(const QByteArray& text) {
    StyleDocument doc;
    StyleFileError error;
    if (!parseStyleText(text, doc, &error))
        return {QStringLiteral("malformed: ") + error.message};
    QStringList out;
    for (const StyleSection& s : doc.sections)
        out << s.name;
    return out;
}

// Changes to lblTitle, lblDate, txtTA001, lblFooter and the page header; lblNote and the other
// bands keep their design.
void redesign(SampleLayout& w) {
    w.lblTitle->setBounds(40, 12, 220, 30);
    // The caption mixes what a quoted value must escape or carry: Chinese text, double quotes, a
    // backslash, a tab, a line break and a control character. The space after \x01 ends the
    // hexadecimal escape; without it the "e" of "end" would be read as another digit.
    w.lblTitle->setCaption(QStringLiteral("新標題 \"引號\" \\ tab\there\nline two \x01 end"));
    // The changes go to a copy of the font and take effect through setFont() below.
    Font f = w.lblTitle->font();
    f.setSize(18);
    f.setStyle(fsBold | fsItalic);
    f.setName(QStringLiteral("標楷體"));
    f.setColor(0x0000FF);
    w.lblTitle->setFont(f);
    w.lblDate->setEnabled(false);
    w.txtTA001->setWidth(150);
    w.lblFooter->setAlignment(TextAlignment::Center);
    // The height gives the header band a change of its own, so the band gets a section next to
    // those of its labels.
    w.header->setHeight(96);
    // lblTitle in front of the other two.
    w.lblTitle->setBand(nullptr);
    // Leaving the band and joining it again puts the label at the end of the control order. The
    // first test finds this in the file as "lblDate", "lblNote", "lblTitle".
    w.lblTitle->setBand(w.header);
}

// A style that sets lblTitle's left to 99 and then breaks on line 6 (when the fault is added).
const QByteArray kGoodStart = "[Layout Style]\nFormat=1\n\n[lblTitle]\nLeft=99\n";

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table of rows
// for the slot it is named after, which then runs once per row and gets its values with QFETCH.
class tst_StyleStorage : public QObject {
    Q_OBJECT
private slots:
    void savedChangesLoadIntoANewWindow();
    void windowsStylePathsAreMapped();
    void everyCaptionLoadsBack_data();
    void everyCaptionLoadsBack();
    void malformedStyleLoadsNothing_data();
    void malformedStyleLoadsNothing();
    void sizeIsBounded_data();
    void sizeIsBounded();
    void unreadableFileLoadsNothing();
    void whatTheLayoutLacksIsSkippedAndReported();
    void crashMidSaveLeavesTheOldFile();
    void failedWriteLeavesTheOldFileAndNoLitter();
};

// Takes one set of changes through the whole cycle: save, look at the text, load into an untouched
// window, compare, then save again and compare the bytes.
void tst_StyleStorage::savedChangesLoadIntoANewWindow() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TfrmSample_Big.dat"));
    SampleLayout designed;
    StyleBaseline::of(&designed);
    redesign(designed);
    StyleFileError error;
    QVERIFY2(SaveMyFormToFile(&designed, path, &error), qPrintable(error.message));
    QVERIFY(!error.isError());

    // Only what changed is stored: no section for lblNote, the detail band or the footer band.
    const QByteArray text = readAll(path);
    // The sections do not follow the order of the changes: redesign() alters the page header last,
    // yet PageHeader1 is expected first.
    QCOMPARE(sectionNames(text),
             (QStringList{"PageHeader1", "lblTitle", "lblDate", "txtTA001", "lblFooter"}));
    QVERIFY(text.startsWith("; Layout style"));
    QVERIFY(text.contains("[Layout Style]\nFormat=1\nClass=\"SampleLayout\"\n"));
    // The match runs from the section line to the blank line after it, which shows that Enabled is
    // the one property stored for lblDate. A stray second property would break it.
    QVERIFY(text.contains("\n[lblDate]\nEnabled=False\n\n"));
    QVERIFY(text.contains("Font.Style=\"Bold\",\"Italic\"\n"));
    QVERIFY(text.contains("ControlOrder=\"lblDate\",\"lblNote\",\"lblTitle\"\n"));

    SampleLayout reloaded;
    // The two states must differ before the load; otherwise the equality checked after it would
    // prove nothing.
    QVERIFY(designState(&reloaded) != designState(&designed));
    QVERIFY2(LoadMyFormFromFile(&reloaded, path, &error), qPrintable(error.message));
    QCOMPARE(error.skipped.size(), 0);
    QCOMPARE(designState(&reloaded), designState(&designed));

    // The reloaded window's baseline is its class's design, so saving it again stores the same.
    const QString again = dir.filePath(QStringLiteral("again.dat"));
    QVERIFY(SaveMyFormToFile(&reloaded, again, &error));
    // Byte equality also requires a fixed order of sections and properties, and nothing in the
    // file that varies from one save to the next.
    QCOMPARE(readAll(again), text);
}

// Shows that a path on drive C is led to a directory named by an environment variable, whichever
// kind of slash it uses.
void tst_StyleStorage::windowsStylePathsAreMapped() {
    QTemporaryDir dir;
    // With the variable set, "C:\" stands for the temporary directory. That directory starts out
    // empty, so the save below also has to create the two directories in the path.
    qputenv("CORVANE_DRIVE_C", dir.path().toLocal8Bit());
    SampleLayout w;
    StyleBaseline::of(&w);
    w.lblNote->setTop(50);
    StyleFileError error;
    QVERIFY2(SaveMyFormToFile(&w, QStringLiteral("C:\\Corvane\\C_DATA\\TfrmSample.dat"), &error),
             qPrintable(error.message));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Corvane/C_DATA/TfrmSample.dat"))));
    SampleLayout other;
    // The same file is named with forward slashes here, and reaching top 50 shows that both
    // spellings lead to one place.
    QVERIFY(LoadMyFormFromFile(&other, QStringLiteral("C:/Corvane/C_DATA/TfrmSample.dat"), &error));
    QCOMPARE(other.lblNote->top(), 50);
    // The later tests run in the same process and would otherwise inherit the mapping.
    qunsetenv("CORVANE_DRIVE_C");
}

void tst_StyleStorage::everyCaptionLoadsBack_data() {
    QTest::addColumn<QString>("caption");
    // U+1F600 takes two QChars, D83D followed by DE00, so this row covers a valid surrogate pair.
    QTest::newRow("a character outside the basic plane") << QStringLiteral("印 \U0001F600 章");
    // Surrogates without their partner, which a style can write as \uXXXX: UTF-8 cannot hold them.
    QTest::newRow("a high surrogate alone") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    QTest::newRow("a low surrogate alone") << QString(QChar(0xDC00));
    // These are the halves of U+1F600 in reverse order. Neither has its partner where it belongs,
    // so both have to be stored as single units.
    QTest::newRow("a pair the wrong way round") << QString(QChar(0xDE00)) + QChar(0xD83D);
}

void tst_StyleStorage::everyCaptionLoadsBack() {
    QFETCH(QString, caption);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TfrmSample.dat"));
    SampleLayout designed;
    StyleBaseline::of(&designed);
    designed.lblNote->setCaption(caption);
    StyleFileError error;
    QVERIFY2(SaveMyFormToFile(&designed, path, &error), qPrintable(error.message));
    SampleLayout reloaded;
    QVERIFY2(LoadMyFormFromFile(&reloaded, path, &error), qPrintable(error.message));
    // QString compares UTF-16 units, so a lone surrogate that came back as a replacement character
    // would be caught.
    QCOMPARE(reloaded.lblNote->caption(), caption);
}

void tst_StyleStorage::malformedStyleLoadsNothing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    const QByteArray g = kGoodStart;
    QTest::newRow("text not closed") << g + "Caption=\"abc\n"
                                     << 6 << "a text is not closed with a double quote";
    QTest::newRow("unknown escape") << g + "Caption=\"a\\qb\"\n" << 6 << "unknown escape \\q";
    QTest::newRow("short \\u escape") << g + "Caption=\"a\\u12\"\n"
                                      << 6 << "\\u must be followed by four hexadecimal digits";
    QTest::newRow("text after quote") << g + "Caption=\"a\" b\n"
                                      << 6 << "unexpected text after a closing quote";
    QTest::newRow("quote in bare value") << g + "Caption=a\"b\n"
                                         << 6 << "a value that holds a double quote must be quoted";
    QTest::newRow("no equals sign") << g + "Left 99\n" << 6 << "expected [object] or property=value";
    QTest::newRow("bad property name") << g + "Le ft=1\n" << 6 << "invalid property name \"Le ft\"";
    QTest::newRow("section not closed") << g + "[lblDate\n" << 6 << "a section name must end with \"]\"";
    QTest::newRow("bad object name") << g + "[lbl Date]\n" << 6 << "invalid object name \"lbl Date\"";
    QTest::newRow("object twice") << g + "[LBLTITLE]\nTop=1\n"
                                  << 6 << "object LBLTITLE appears twice (first on line 4)";
    QTest::newRow("property twice") << g + "left=5\n"
                                    << 6 << "left is given twice for lblTitle (first on line 5)";
    // The bytes FF and FE cannot occur in UTF-8 at all.
    QTest::newRow("not UTF-8") << g + "Caption=\"\xff\xfe\"\n" << 6 << "the line is not UTF-8 text";
    QTest::newRow("no header") << QByteArray("; style\n[lblTitle]\nLeft=99\n") << 2
                               << "not a layout style: it must begin with [Layout Style]";
    QTest::newRow("entry before header")
        << QByteArray("Left=99\n") << 1 << "not a layout style: it must begin with [Layout Style]";
    QTest::newRow("empty file") << QByteArray() << 1
                                << "not a layout style: it must begin with [Layout Style]";
    QTest::newRow("no format version") << QByteArray("[Layout Style]\nClass=\"X\"\n\n[lblTitle]\nLeft=99\n")
                                       << 1 << "the format version is missing";
    QTest::newRow("bad format version")
        << QByteArray("[Layout Style]\nFormat=one\n[lblTitle]\nLeft=99\n") << 2 << "invalid format version";
    QTest::newRow("newer format") << QByteArray("[Layout Style]\nFormat=2\n[lblTitle]\nLeft=99\n") << 2
                                  << "format version 2 is newer than this program reads (1)";
}

// Loads one faulty file and expects the exact line and message, with the window unchanged.
void tst_StyleStorage::malformedStyleLoadsNothing() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.dat"));
    writeAll(path, text);
    SampleLayout w;
    const QStringList before = designState(&w);
    StyleFileError error;
    QVERIFY(!LoadMyFormFromFile(&w, path, &error));
    QCOMPARE(error.line, line);
    QCOMPARE(error.message, message);
    QCOMPARE(designState(&w), before);
    // In the kGoodStart rows Left=99 stands before the fault. Finding the design's 16 here shows
    // that the file is checked to its end before anything is applied; a loader that applied lines
    // as it read them would leave 99.
    QCOMPARE(w.lblTitle->left(), 16);
}

// The limit itself is allowed and one byte more is not. The last row, at eight times the limit,
// covers a file far beyond it.
void tst_StyleStorage::sizeIsBounded_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("loads");
    QTest::newRow("at the limit") << kMaxStyleSize << true;
    QTest::newRow("one byte over") << kMaxStyleSize + 1 << false;
    QTest::newRow("far over") << kMaxStyleSize * 8 << false;
}

void tst_StyleStorage::sizeIsBounded() {
    QFETCH(qsizetype, size);
    QFETCH(bool, loads);
    QByteArray text = kGoodStart;
    // Comment lines fill the file up to the size.
    while (text.size() < size) {
        const qsizetype room = size - text.size();
        // A filler line is ";", up to 200 letters and a line break, so two bytes of the room are
        // kept for the ends. With 500 bytes to fill, the lines take 202, 202 and 96. If a single
        // byte is left, a bare line break fills it, as no comment line fits.
        text += room >= 2 ? QByteArray(";") + QByteArray(std::min<qsizetype>(room - 2, 200), 'x') + "\n"
                          : QByteArray("\n");
    }
    QCOMPARE(text.size(), size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.dat"));
    writeAll(path, text);
    SampleLayout w;
    StyleFileError error;
    QCOMPARE(LoadMyFormFromFile(&w, path, &error), loads);
    // The good lines stand at the very start of the file. A loader that read just the first part
    // of an oversized file and applied it would give 99 instead of 16.
    QCOMPARE(w.lblTitle->left(), loads ? 99 : 16);
    if (!loads) {
        QCOMPARE(error.line, 0);
        QCOMPARE(error.message, QStringLiteral("The style file %1 is larger than 1048576 bytes").arg(path));
    }
}

// A missing file makes the load return false, with the system's reason in the message and no line
// number.
void tst_StyleStorage::unreadableFileLoadsNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.dat"));
    SampleLayout w;
    StyleFileError error;
    QVERIFY(!LoadMyFormFromFile(&w, path, &error));
    QCOMPARE(error.line, 0);
    QCOMPARE(error.message, QStringLiteral("Cannot read %1: No such file or directory").arg(path));
}

// Loads text that is well formed but names things this layout cannot take. Such entries are
// skipped one by one and noted with their line, while the rest is applied and the load succeeds.
void tst_StyleStorage::whatTheLayoutLacksIsSkippedAndReported() {
    const QByteArray text = "[Layout Style]\n"                          // 1
                            "Format=1\n"                                // 2
                            "Writer=\"someone\"\n"                      // 3
                            "[lblGone]\n"                               // 4
                            "Left=5\n"                                  // 5
                            "[lblTitle]\n"                              // 6
                            "Left=40\n"                                 // 7
                            "Colour=3\n"                                // 8
                            "Top=abc\n"                                 // 9
                            "Font.Size=14\n"                            // 10
                            "Font.Shadow=1\n"                           // 11
                            "Font.Style=\"Bold\",\"Wavy\"\n"            // 12
                            "Alignment=7\n"                             // 13
                            "Name=\"lblOther\"\n"                       // 14
                            "OnPrint=\"handler\"\n"                     // 15
                            "Enabled=maybe\n"                           // 16
                            "Caption=\"新\"\n"                          // 17
                            "Font=\"Arial\"\n"                          // 18
                            "[PageHeader1]\n"                           // 19
                            "ControlOrder=\"lblNote\",\"lblMissing\"\n" // 20
                            "Font.Size=3\n"                             // 21
                            "[QRDetailBand]\n"                          // 22
                            "Height=55\n";                              // 23
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.dat"));
    writeAll(path, text);
    SampleLayout w;
    StyleFileError error;
    QVERIFY2(LoadMyFormFromFile(&w, path, &error), qPrintable(error.message));
    // Skipped entries alone do not make an error, so a caller that wants to know of them has to
    // look at error.skipped.
    QVERIFY(!error.isError());
    QStringList notes;
    for (const StyleFileNote& n : error.skipped)
        notes << QStringLiteral("%1: %2").arg(n.line).arg(n.message);
    QCOMPARE(notes, (QStringList{
                        "3: unknown header entry Writer",
                        "4: no object named lblGone in this layout",
                        "8: lblTitle has no property Colour",
                        "9: lblTitle.Top: a whole number was expected",
                        "11: lblTitle.Font.Shadow: a font has no part Shadow",
                        "12: lblTitle.Font.Style: unknown font style \"Wavy\"",
                        "13: lblTitle.Alignment: Invalid alignment 7",
                        "14: lblTitle.Name is not taken from a style",
                        "15: lblTitle.OnPrint is not taken from a style",
                        "16: lblTitle.Enabled: True or False was expected",
                        "18: lblTitle.Font: a font is given by its parts, such as Font.Name",
                        "20: PageHeader1 has no printed object lblMissing",
                        "21: PageHeader1 has no property Font.Size",
                    }));
    // What was valid is applied.
    QCOMPARE(w.lblTitle->left(), 40);
    // "Top=abc" was refused, so the design's 8 stays.
    QCOMPARE(w.lblTitle->top(), 8);
    QCOMPARE(w.lblTitle->font().size(), 14);
    // One unknown name spoils the whole list: with "Bold","Wavy" not even bold is set.
    QCOMPARE(w.lblTitle->font().style(), 0);
    QCOMPARE(w.lblTitle->caption(), QStringLiteral("新"));
    QCOMPARE(w.lblTitle->name(), QStringLiteral("lblTitle"));
    QVERIFY(w.lblTitle->enabled());
    // The named label that exists comes first, the missing one is left out, and the labels the
    // entry does not mention follow in the order they had.
    QCOMPARE(controlOrder(w.header), (QStringList{"lblNote", "lblTitle", "lblDate"}));
    QCOMPARE(w.detail->height(), 55);
}

// Kills a process in the middle of a save and expects the previous style file to be intact. This
// can hold only if the save does not write over the old file in place.
void tst_StyleStorage::crashMidSaveLeavesTheOldFile() {
    StoredStyle stored(60);
    QVERIFY(stored.saved && !stored.bytes.isEmpty());
    SampleLayout& w = stored.window;
    const QString& path = stored.path;
    const QByteArray& old = stored.bytes;

    // The next save is far larger than the old file; the process dies while it writes.
    w.lblTitle->setCaption(QString(20000, u'長'));
    // The save runs in a child process, which has its own copy of the window, so its death leaves
    // the test itself running.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The default action of SIGXFSZ may write a core file; a limit of zero prevents that.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // The limit lets the old size and 16 bytes more be written. The caption alone needs 60000
        // bytes as UTF-8 (20000 characters of three bytes), so the child dies after writing a part
        // and not at the start.
        const rlimit fileSize{rlim_t(old.size() + 16), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        SaveMyFormToFile(&w, path);
        // _exit() skips destructors and exit handlers, so a child that got this far would not
        // delete the temporary directory the parent still uses. Its normal exit would then fail
        // the WIFSIGNALED check.
        _exit(0); // not reached: writing past the limit kills the process
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    // The signal number shows that the child died from writing past the limit and not from some
    // other crash.
    QCOMPARE(WTERMSIG(status), SIGXFSZ);

    QCOMPARE(readAll(path), old);
    SampleLayout reloaded;
    StyleFileError error;
    QVERIFY2(LoadMyFormFromFile(&reloaded, path, &error), qPrintable(error.message));
    QCOMPARE(reloaded.lblNote->left(), 60);
    QCOMPARE(reloaded.lblTitle->caption(), QStringLiteral("TITLE"));
}

// Covers a write that fails while the process lives on: the save must report it, keep the old
// file, remove what it had begun, and work again later.
void tst_StyleStorage::failedWriteLeavesTheOldFileAndNoLitter() {
    StoredStyle stored(60);
    QVERIFY(stored.saved);
    SampleLayout& w = stored.window;
    const QString& path = stored.path;
    const QByteArray& old = stored.bytes;
    // Group read access makes the mode differ from that of a file private to its owner, so a
    // replacement created with such a mode would be noticed at the end.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The permissions are read back because QFile also reports flags for the current user, which
    // were not among those set.
    const QFile::Permissions permissions = QFile::permissions(path);

    w.lblTitle->setCaption(QString(20000, u'長'));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process as in the test before.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The hard limit stays as it was, which is what allows an ordinary process to raise the soft
    // limit again.
    small.rlim_cur = rlim_t(old.size() + 16);
    setrlimit(RLIMIT_FSIZE, &small);
    StyleFileError error;
    // The result is kept and checked later. A failing QVERIFY here would return with the size
    // limit and the ignored signal still in force for the rest of the run.
    const bool saved1 = SaveMyFormToFile(&w, path, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!saved1);
    QCOMPARE(error.line, 0);
    QVERIFY2(error.message.startsWith(QStringLiteral("Cannot write %1: ").arg(path)),
             qPrintable(error.message));
    QCOMPARE(readAll(path), old);
    // No other file may remain in the directory, so a partly written temporary file must have been
    // removed.
    QCOMPARE(QDir(stored.dir.path()).entryList(QDir::Files), QStringList{"TfrmSample.dat"});

    // Once there is room the save goes through and the file keeps its permissions.
    QVERIFY2(SaveMyFormToFile(&w, path, &error), qPrintable(error.message));
    SampleLayout reloaded;
    QVERIFY(LoadMyFormFromFile(&reloaded, path));
    QCOMPARE(reloaded.lblTitle->caption(), w.lblTitle->caption());
    QCOMPARE(QFile::permissions(path), permissions);
    QCOMPARE(QDir(stored.dir.path()).entryList(QDir::Files), QStringList{"TfrmSample.dat"});
}

// The test class is declared in a .cpp file, so the code moc generates for it is included below,
// after the class is complete.
QTEST_MAIN(tst_StyleStorage)
#include "tst_stylestorage.moc"
