/*
 * Checks the glyph buttons from outside: which pictures the built-in store yields, how a picture
 * number becomes a glyph or a caption, and how a lookup button places itself beside an edit,
 * claims it and reports clicks. A fake picture store and a dialog recorder replace program-wide
 * hooks, so each test that installs one has to put the old state back. Data flows from the store
 * through the button into the values compared, while errors arrive as recorded dialogs.
 */
#include "controls/F2Button.h"
#include "controls/pictures/BuiltInPictures.h"
#include "controls/pictures/PictureLibrary.h"

#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"

#include <QTest>

#include <memory>
#include <stdexcept>

using namespace controls;
using namespace platform;

namespace {
// A picture store with one 40 x 20 picture (number 3) and one that raises (number 5); highest 6.
class FakeLibrary : public PictureLibrary {
public:
    int GetMaxBmpID() const override { return 6; }
    bool LoadBmp(QImage& bmp, int number) const override {
        // Counted before the throw and the refusal, so failed attempts show up too and a repeated
        // load can't go unnoticed.
        ++loads;
        if (number == 5)
            throw std::runtime_error("broken store");
        // Number 4 ends here: it is within the highest number 6 but has no picture, and bmp stays
        // untouched.
        if (number != 3)
            return false;
        bmp = QImage(40, 20, QImage::Format_ARGB32);
        bmp.fill(Qt::red);
        return true;
    }
    mutable int loads = 0;
};

struct DialogRecorder {
    QList<MessageDialogRequest> shown;
    DialogRecorder() {
        // The responder holds this, so it must not outlive the recorder; the destructor therefore
        // replaces it with an empty one.
        setMessageDialogResponder([this](const MessageDialogRequest& r) {
            shown.append(r);
            return int(mrOk);
        });
    }
    ~DialogRecorder() { setMessageDialogResponder({}); }
};
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row.
class tst_GlyphButtons : public QObject {
    Q_OBJECT
private slots:
    void builtInPictures_data();
    void builtInPictures();
    void glyphIndex_data();
    void glyphIndex();
    void alignToEdit();
    void secondButtonForSameEdit();
    void clickSendsLookupRequest();
};

void tst_GlyphButtons::builtInPictures_data() {
    QTest::addColumn<int>("number");
    for (int n : {4, 8, 9, 47, 81, 85})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void tst_GlyphButtons::builtInPictures() {
    QFETCH(int, number);
    BuiltInPictures lib;
    QVERIFY(number <= lib.GetMaxBmpID());
    QImage img;
    QVERIFY(lib.LoadBmp(img, number));
    QCOMPARE(img.size(), QSize(32, 16)); // two square images: normal, disabled
    // Counts the pixels that aren't fully transparent in the 16 x 16 square starting at column x0:
    // 0 is the normal image, 16 the disabled one.
    auto inked = [&](int x0) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                n += qAlpha(img.pixel(x, y)) > 0;
        return n;
    };
    QVERIFY(inked(0) > 20);
    QCOMPARE(inked(16), inked(0)); // the disabled image has the same shape
    bool grey = true;
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) {
            const QRgb p = img.pixel(x, y);
            // Transparent pixels are skipped, since their colour is never seen; the rest must have
            // equal red, green and blue.
            if (qAlpha(p) > 0 && !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)))
                grey = false;
        }
    QVERIFY(grey);
    QImage none;
    // Numbers may have gaps: 2 is below the highest number, yet loading it must report false.
    QVERIFY(!lib.LoadBmp(none, 2));
}

void tst_GlyphButtons::glyphIndex_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("images"); // 0: no picture
    QTest::addColumn<int>("dialogs");
    // The image count comes from the shape: 40 wide by 20 high makes 40 / 20 = 2 square images,
    // and the caption stays empty. In the other rows the number itself becomes the caption.
    QTest::newRow("40 x 20 gives two images") << 3 << "" << 2 << 0;
    QTest::newRow("above the highest number") << 7 << "7" << 0 << 0;
    QTest::newRow("zero") << 0 << "0" << 0 << 0;
    QTest::newRow("missing picture") << 4 << "4" << 0 << 0;
    QTest::newRow("store raises") << 5 << "5" << 0 << 1;
}

void tst_GlyphButtons::glyphIndex() {
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(int, images);
    QFETCH(int, dialogs);
    auto lib = std::make_shared<FakeLibrary>();
    // The library is shared by the whole program, so the old one is kept and handed back after the
    // inner block has destroyed the button.
    auto previous = setPictureLibrary(lib);
    DialogRecorder dialogs_;
    {
        TGSpeedButton b(nullptr);
        b.setGlyphIndex(1); // start from another number so the setter runs
        b.setPropertyValue(QStringLiteral("GlyphIndex"), number);
        QCOMPARE(b.glyphIndex(), number);
        QCOMPARE(b.caption(), caption);
        QCOMPARE(b.glyph().isNull(), images == 0);
        if (images)
            QCOMPARE(b.numGlyphs(), images);
        QCOMPARE(int(dialogs_.shown.size()), dialogs);
        if (dialogs) {
            QCOMPARE(dialogs_.shown.first().text, QStringLiteral("讀取 BMP 發生錯誤"));
            QCOMPARE(dialogs_.shown.first().buttons, int(mbOK));
        }
        // Only the difference matters here, because the first assignment may already have tried to
        // load.
        const int loads = lib->loads;
        b.setGlyphIndex(number); // the same number again does nothing
        QCOMPARE(lib->loads, loads);
    }
    setPictureLibrary(previous);
}

void tst_GlyphButtons::alignToEdit() {
    Form form;
    auto* edit = new Edit(&form);
    edit->setParentControl(&form);
    edit->setBounds(115, 40, 65, 24);
    auto* button = new TF2Button(&form);
    button->setParentControl(&form);
    button->setBounds(300, 5, 23, 22);
    QCOMPARE(button->glyphIndex(), 8);
    QVERIFY(button->flat());

    button->setAutoAlign(false);
    // The property is set by name, so the edit travels in the variant as a plain QObject pointer.
    button->setPropertyValue(QStringLiteral("F2Control"), QVariant::fromValue(static_cast<QObject*>(edit)));
    QCOMPARE(button->boundsRect(), QRect(300, 5, 23, 22)); // keeps its designed place

    button->setAutoAlign(true);
    // The edit spans 115 + 65 = 180, so left 182 means a gap of 2. Top and height follow the edit,
    // and the width becomes 24 to keep the button square. With a gap of 5, left is 180 + 5 = 185.
    QCOMPARE(button->boundsRect(), QRect(182, 40, 24, 24));
    button->setGap(5);
    QCOMPARE(button->left(), 185);
}

void tst_GlyphButtons::secondButtonForSameEdit() {
    DialogRecorder dialogs;
    Form form;
    auto* edit = new Edit(&form);
    edit->setParentControl(&form);
    auto* first = new TF2Button(&form);
    first->setParentControl(&form);
    first->setF2Control(edit);
    first->setF2Control(edit); // itself: refused without a word
    QVERIFY(dialogs.shown.isEmpty());

    auto* second = new TF2Button(&form);
    second->setParentControl(&form);
    second->setBounds(1, 2, 23, 22);
    second->setF2Control(edit);
    // The refused button must keep no link and must not move, although auto-align was never
    // switched off; the first button keeps the edit.
    QCOMPARE(second->f2Control(), nullptr);
    QCOMPARE(second->boundsRect(), QRect(1, 2, 23, 22));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().text, QStringLiteral("不能同時有兩個 F2Button 指到同一個 Edit."));
    QCOMPARE(dialogs.shown.first().buttons, int(mbOK));
    QCOMPARE(first->f2Control(), edit);
}

void tst_GlyphButtons::clickSendsLookupRequest() {
    Form form;
    form.setBounds(0, 0, 300, 200);
    auto* edit = new Edit(&form);
    edit->setParentControl(&form);
    edit->setBounds(10, 10, 80, 24);
    auto* other = new Edit(&form);
    other->setParentControl(&form);
    other->setBounds(10, 60, 80, 24);
    auto* button = new TF2Button(&form);
    button->setParentControl(&form);
    button->setF2Control(edit);
    QStringList order;
    QList<qintptr> params;
    button->OnClick = NotifyEvent([&](Component*) { order << QStringLiteral("click"); });
    form.setMessageHandler(WM_LOOKUPREQUEST, [&](WindowMessage& m) {
        // Both handlers write to one list, which is what makes their order testable.
        order << QStringLiteral("request");
        params << m.lParam;
    });
    form.show();
    form.widget()->activateWindow();
    // Focus is compared below, and a widget only gains it in an active window.
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    // Focus starts on another edit, so finding it on the looked-up edit later proves that the
    // click moved it.
    other->setFocus();

    QTest::mouseClick(button->widget(), Qt::LeftButton);
    QCOMPARE(order, (QStringList{"click", "request"}));
    // The request carries the address of the edit in lParam, so the receiver can tell which field
    // asked.
    QCOMPARE(params, QList<qintptr>{reinterpret_cast<qintptr>(edit)});
    QVERIFY(edit->focused());

    // A disabled edit gets no request.
    edit->setEnabled(false);
    order.clear();
    // OnClick still runs for a disabled edit; only the request is left out.
    button->click();
    QCOMPARE(order, QStringList{"click"});
}

QTEST_MAIN(tst_GlyphButtons)
#include "tst_glyphbuttons.moc"
