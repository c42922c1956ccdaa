// fuzz_seeds FOLDER: writes the seeds of the binary formats into FOLDER/<target>/, made by the
// project's own writers: variants and frames by the wire codec, drawings by the mark editor,
// saved condition values by the condition codec, pictures by Qt's image writers and a small EMF
// writer. Text formats keep their seeds in fuzz/seeds/.
#include "ConditionSetForm.h"
#include "NetworkPeer.h"
#include "platform/report/EmfBuilder.h"
#include "tests/support/ImageBytes.h"

#include "conditions/UserDefCodec.h"
#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "host/services/VariantJson.h"
#include "marks/CanvasPanel.h"
#include "marks/KtEpsF_01.h"
#include "marks/MyDbLabel.h"
#include "marks/MyEntity.h"
#include "platform/components/ComboBox.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/StringGrid.h"
#include "platform/network/VariantCodec.h"
#include "platform/report/DataPacket.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cstdio>

using platform::Variant;
namespace Codec = platform::VariantCodec;

namespace {

// Set once in main before any of the seed functions runs, since seed and markSeeds both build
// their paths from it.
QString folder;
int written = 0;

// Names are fixed and files are truncated, so a second run into the same folder overwrites its
// seeds instead of adding to them. A folder that cannot be made shows up as a failed open, and a
// short write ends the program too.
void seed(const QString& target, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder + QLatin1Char('/') + target);
    QFile f(folder + QLatin1Char('/') + target + QStringLiteral("/seed-") + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    ++written;
}

// Each message gets its own length prefix and the frames follow each other without a gap, as the
// bytes of one connection. An empty list gives no bytes.
QByteArray frames(const QList<Variant>& messages) {
    QByteArray out;
    for (const Variant& m : messages)
        out += fuzz::frame(Codec::encode(m));
    return out;
}

Variant list(const QList<Variant>& v) {
    return Variant(v);
}

void wireSeeds() {
    // The pairs are the lowest and highest index of each dimension, so this is 2 by 2 with columns
    // 0 to 1 and rows 3 to 4. Only two opposite corners are filled; the other two elements keep
    // their initial value.
    Variant grid = Variant::array2D({0, 1}, {3, 4});
    grid.element(0, 3) = Variant(QStringLiteral("TA001"));
    grid.element(1, 4) = Variant(2.5);
    Variant one = Variant::array(1, 2);
    // 2 to the power of 40 does not fit 32 bits, so this element needs a 64-bit integer on the
    // wire.
    one[1] = Variant(qint64(1) << 40);
    one[2] = Variant::null();
    // The first of each pair becomes part of the file name and must stay unique, or a later seed
    // replaces an earlier one. The bytes value gives its length of 4 because the zero inside would
    // otherwise end it after two characters.
    const QList<std::pair<QString, Variant>> values = {
        {"empty", Variant()},
        {"integer", Variant(-7)},
        {"boolean", Variant(true)},
        {"float", Variant(0.1)},
        {"date", Variant::fromDayNumber(45351.5)},
        {"text", Variant(QStringLiteral("模具訂單 O'Neil"))},
        {"bytes", Variant(QByteArray("BM\x00\x01", 4))},
        {"grid", grid},
        {"bounds", one},
        {"nested", list({list({"TA001", "TA002"}), list({"String", "Integer"}), grid})},
    };
    // One bare encoded value per file, without the length prefix that the streams below carry.
    for (const auto& [name, value] : values)
        seed(QStringLiteral("variantcodec"), name, Codec::encode(value));

    // Every objectserver stream opens with an Authenticate message of this shape; the requests
    // after it are a name and a list of arguments.
    const Variant hello = list({"Authenticate", "fuzz-key", "Fuzz.Echo"});
    seed("objectserver", "hello", frames({hello}));
    seed("objectserver", "echo", frames({hello, list({"Echo", list({1, "two", grid})})}));
    seed("objectserver", "properties",
         frames({hello, list({"@Get", list({"Name"})}), list({"@Set", list({"Name", "x"})}),
                 list({"Fail", list({})}), list({"NoSuch", list({})})}));
    seed("objectserver", "wrong-key", frames({list({"Authenticate", "guess", "Fuzz.Echo"})}));
    // The same three values as hello, but indexed 1 to 3. A reader that took index 0 for the first
    // element would go wrong here, and again on the argument of Echo, which runs from 1 to 2.
    Variant later = Variant::array(1, 3); // arrays travel with their bounds
    later[1] = Variant("Authenticate");
    later[2] = Variant("fuzz-key");
    later[3] = Variant("Fuzz.Echo");
    seed("objectserver", "bounds", frames({later, list({"Echo", one})}));
    // The second frame is well formed but holds a bare text where a name with its arguments
    // belongs.
    seed("objectserver", "not-a-request", frames({hello, Variant("Echo")}));

    // The answering side's messages are pairs: 0 and the result, or 1 and the text of the refusal,
    // as in the two seeds after the next.
    const auto ok = [](const Variant& v) { return list({0, v}); };
    seed("remoteobject", "answers",
         frames({ok("Fuzz.Echo"), ok(list({1, "two"})), ok("echo"), ok(Variant()), ok(list({}))}));
    seed("remoteobject", "refusals", frames({ok("Fuzz.Echo"), list({1, "Fail fails"}), list({1, "no"})}));
    seed("remoteobject", "refused", frames({list({1, "wrong shared key"})}));
    // The pair that ok("Fuzz.Echo") makes, at indexes 5 and 6, so the status has to be looked up
    // from the array's lower bound.
    Variant status = Variant::array(5, 6);
    status[5] = Variant(0);
    status[6] = Variant("Fuzz.Echo");
    seed("remoteobject", "bounds", frames({status, status}));
}

void markSeeds() {
    // A passing file directly in the output folder, which exists by now because wireSeeds has
    // already made subfolders in it.
    const QString path = folder + QStringLiteral("/drawing.mrk");
    {
        // The inner block destroys the editor before the saved file is read back and removed.
        marks::TfrmKTEpsF_01 editor(nullptr);
        editor.SetPageWidth(12);
        editor.SetPageHeight(8);
        editor.SetFilled(true);
        editor.SetLineWidth(3);
        editor.SetCaption(QStringLiteral("正面"));
        marks::TCanvasPanel* page = editor.Page();
        int left = 20;
        // left takes the values 20, 130 and 240; the step of 110 is more than either 90 or 70, so
        // the shapes stay apart.
        for (int shape : {50, 10, 79}) {
            // The shape number is set on the editor first, because CreateEntity is not given one.
            editor.SetShapeType(shape);
            page->SetEntityKind(marks::osShape);
            page->CreateEntity(30, left, false, 90, 70);
            left += 110;
        }
        // As a file makes them: a label made by hand would ask for its text.
        page->SetEntityKind(marks::osLabel);
        marks::TMyEntity* text = page->CreateEntity(200, 30, true, 120, 24);
        text->SetCaptionText(QStringLiteral("C/NO. 1-100"));
        text->AfterLoad();
        page->SetEntityKind(marks::osDbLabel);
        // The cast is unchecked and holds only because the entity kind was set to osDbLabel just
        // before; change the two together.
        auto* label = static_cast<marks::TMyDbLabel*>(page->CreateEntity(240, 200, true, 70, 70));
        label->SetLeadStr(QStringLiteral("客戶:"));
        label->SetFieldName(QStringLiteral("TA004"));
        label->AfterLoad();
        if (!editor.SaveMarkFile(path)) {
            std::fprintf(stderr, "fuzz_seeds: the mark editor cannot save %s\n", qPrintable(path));
            std::exit(1);
        }
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray drawing = f.readAll();
    f.close();
    QFile::remove(path);
    // Two targets start from the same bytes.
    seed("markfile", "drawing", drawing);
    seed("markstream", "drawing", drawing);
}

void conditionSeeds() {
    // Kind 1 with "/" (byte 0) and kind 4 with "-" (byte 8).
    for (const int pick : {0, 8}) {
        ConditionSetForm form(pick % 5 + 1, pick / 5 == 1 ? QStringLiteral("-") : QStringLiteral("/"));
        // The results are cast and used without a test, so each name must exist on
        // ConditionSetForm and be of the class the caller casts to.
        auto part = [&form](const char* name) { return form.findComponent(QString::fromLatin1(name)); };
        qobject_cast<platform::Edit*>(part("edtTA001"))->setText(QStringLiteral("N01-0001"));
        const conditions::UserDefDates d = form.dates();
        // A row is the control's name, its value, a selection mode and a flag. The rows are
        // applied to the controls and encoded again below, so the seed holds what the codec writes
        // for a filled form.
        conditions::ApplyUserDefRow(&form, d, list({"medTA003", "20040305", "", ""}));
        conditions::ApplyUserDefRow(&form, d, list({"splTA004", "20040101~20041231", "sp_Range", ""}));
        // This range comes as a list of its two ends: "C~1" contains the tilde that separates the
        // ends in the text form.
        conditions::ApplyUserDefRow(&form, d, list({"splTA002", list({"C~1", "C9"}), "sp_Range", ""}));
        conditions::ApplyUserDefRow(
            &form, d, list({"splTA007", list({list({"M01", "一號"}), list({"M02"})}), "sp_Discrete", ""}));
        conditions::ApplyUserDefRow(&form, d, list({"splTA008", "1~9", "sp_UserChoice", "Y"}));
        qobject_cast<controls::TKtRadioGroup*>(part("rgTA005"))->setItemIndex(2);
        qobject_cast<platform::ComboBox*>(part("cboKind"))->setText(QStringLiteral("12"));
        qobject_cast<platform::StringGrid*>(part("grdMolds"))->setCell(1, 1, QStringLiteral("G01;G02"));
        // The form's settings lead the seed as one byte, the same number that chose the date kind
        // and separator above.
        QByteArray rows(1, char(pick));
        for (const QString& name : ConditionSetForm::fieldNames()) {
            const Variant row = conditions::EncodeUserDefRow(&form, d, name);
            const Variant value = row.at(1);
            // An array has no plain text form, so it is stored as JSON; the fifth field, A or T,
            // tells a reader which of the two it has.
            const bool json = value.isArray();
            const QStringList fields{row.at(0).toText(),
                                     json ? host::VariantJson::encode(value) : value.toText(),
                                     row.at(2).toText(), row.at(3).toText(), json ? "A" : "T"};
            // A size of 1 means that only the settings byte is there, so 0x1E goes between rows
            // and not before the first. Within a row 0x1F separates the five fields.
            if (rows.size() > 1)
                rows += '\x1e';
            rows += fields.join(QChar(0x1F)).toUtf8();
        }
        seed("userdef", QStringLiteral("kind%1").arg(pick % 5 + 1), rows);
    }
}

void mailSeeds() {
    // A zero byte follows each part and the last one is cut off again: "a" and "b" become a, zero,
    // b.
    const auto fields = [](const QList<QByteArray>& f) {
        QByteArray out;
        for (const QByteArray& part : f)
            out += part + '\0';
        out.chop(1);
        return out;
    };
    // The order is sender name, sender address, recipients, subject and body, then a name and the
    // content for each attachment; the seeds have one, two and none.
    seed("mime", "plain",
         fields({"Corvane Sales", "sales@example.com", "amy@example.com", "Order A1-0001",
                 "Dear customer,\r\nplease find the order attached.\r\n", "A1-0001_1.jpg",
                 QByteArray("\xff\xd8\xff\xe0", 4)}));
    seed("mime", "names",
         fields({"\"Sales\" \\ 營業部", "sales@example.com",
                 "Amy <amy@example.com>; \"Bob Jr\" <bob@example.org>", "模具訂單 第一聯 =?UTF-8?B?QQ==?=",
                 "請查收。\n謝謝", "模具訂單 第2頁.tif", QByteArray("II*\0", 4), "a (1).pdf", "%PDF-1.4"}));
    // Names and a subject typed as plain text that already have the look of encoded words.
    seed("mime", "looks-encoded",
         fields({"=?UTF-8?B?QQ==?=", "sales@example.com", "=?UTF-8?B?Qg==?= <b@example.org>",
                 "Order =?utf-8?b?QQ==?= A1", "x"}));
}

// A signature: a stroke across a white field.
QImage signature(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    // Painted in 32 bits and converted afterwards, because QPainter cannot draw on an Indexed8
    // image.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(20, 20, 160), 2));
    p.drawLine(2, h - 3, w - 3, 2);
    p.end();
    return image.convertToFormat(format);
}

void pictureSeeds() {
    const QByteArray bmp = imageBytes(signature(24, 10), "BMP");
    seed("signature", "bitmap", bmp);
    // BMP pads each row to a multiple of 4 bytes. The odd widths make that padding matter: 13
    // pixels of 8 bits take 16 bytes, and 9 pixels of 1 bit take 4.
    seed("signature", "bitmap-8bit", imageBytes(signature(13, 5, QImage::Format_Indexed8), "BMP"));
    seed("signature", "bitmap-1bit", imageBytes(signature(9, 4, QImage::Format_Mono), "BMP"));
    QByteArray topDown = bmp; // rows stored from the top
    // Offset 22 is the height in the BMP header, 14 bytes of file header plus 8. A negative height
    // means top-down rows, and 10 must match the height of bmp. The pixels stay as they are, and
    // data() detaches the copy, so bmp itself is unchanged for its later uses.
    qToLittleEndian<qint32>(-10, topDown.data() + 22);
    seed("signature", "bitmap-top-down", topDown);
    seed("signature", "jpeg", imageBytes(signature(24, 10), "JPG"));
    seed("signature", "jpeg-grey", imageBytes(signature(16, 16, QImage::Format_Grayscale8), "JPG"));

    // Sign-off answers: [count, entries...], an entry [program, keys 1-4, matrix [column, step]].
    const auto matrix = [&bmp](int firstRow, int steps, int lastColumn) {
        // Rows run from firstRow, so matrix(1, 2, 12) has columns 0 to 12 and rows 1 to 2.
        // lastColumn must be at least 12, since columns 5, 10 and 12 are written for every step.
        Variant m = Variant::array2D({0, lastColumn}, {firstRow, firstRow + steps - 1});
        const QStringList times{"2005/03/07 10:20:30", "20050308", "2005.03.09"};
        for (int r = 0; r < steps; ++r) {
            // Fills the text columns first; the lines below then overwrite columns 5, 10 and 12,
            // so this loop has to stay ahead of them.
            for (int c = 0; c <= std::min(lastColumn, 12); ++c)
                m.element(c, firstRow + r) = Variant(QStringLiteral("c%1").arg(c));
            m.element(5, firstRow + r) = Variant(times[r % 3]);
            m.element(10, firstRow + r) =
                Variant(r == 1 ? QStringLiteral("林美玲") : QStringLiteral("Amy Lin"));
            m.element(12, firstRow + r) = Variant(QStringLiteral("經理"));
            // Column 13 holds the signature picture and exists only in the wider matrix. A third
            // step gets null instead of a picture.
            if (lastColumn >= 13)
                m.element(13, firstRow + r) = r == 2 ? Variant::null() : Variant(bmp);
        }
        return m;
    };
    const auto entry = [](const QStringList& keys, const Variant& m) {
        QList<Variant> e{QStringLiteral("ZEZE02")};
        for (const QString& k : keys)
            e << Variant(k);
        e << m;
        return Variant(e);
    };
    // The settings byte: date kind 4, Big5, two keys; date kind 1, UTF-8, four keys.
    const QByteArray big5(1, char(4)), utf8Four(1, char(1 | 2 << 3 | 2 << 5));
    seed("signoffanswer", "one-voucher",
         big5 + Codec::encode(list({1, entry({"A1", "0001", "", ""}, matrix(0, 3, 13))})));
    // The leading 2 must agree with the number of entries after it. The two matrices differ in
    // first row, number of steps and picture column.
    seed("signoffanswer", "two-vouchers",
         utf8Four + Codec::encode(list({2, entry({"A1", "0001", "P", "Q"}, matrix(1, 2, 12)),
                                        entry({"A1", "0002", "", ""}, matrix(0, 1, 13))})));
    seed("signoffanswer", "no-history",
         big5 + Codec::encode(list({1, entry({"A1", "0003", "", ""}, Variant())})));

    // Query packets in both forms: rows by column with codes and numbers, and the older rows form.
    {
        const QList<platform::DataField> fields{{QStringLiteral("TA001"), platform::FieldType::String},
                                                {QStringLiteral("TA015"), platform::FieldType::Float}};
        // A1 occurs twice, so the column has fewer distinct texts than rows, and the second row
        // has an empty number.
        const platform::DataPacket packet =
            platform::DataPacket::fromRows(fields, {{Variant(QStringLiteral("A1")), Variant(12.5)},
                                                    {Variant(QStringLiteral("A1")), Variant()},
                                                    {Variant(QStringLiteral("A2")), Variant(3.0)}});
        seed("datapacket", "columns", Codec::encode(packet.toVariant()));
        seed("datapacket", "no-rows", Codec::encode(platform::DataPacket::fromRows(fields, {}).toVariant()));
    }
    EmfBuilder form;
    form.brush(1, qRgb(255, 0, 0)).rectangle(QRect(QPoint(100, 50), QPoint(300, 150)));
    form.font(2, -20, QStringLiteral("AR PL UMing TW")).text(20, 160, QStringLiteral("客戶名稱"));
    seed("emf", "form", form.bytes());
    seed("emf", "empty", EmfBuilder().bytes());
    seed("emf", "no-end", EmfBuilder().rectangle(QRect(1, 1, 5, 5)).bytes(false));
    // A finding of 120 bytes: the header's description lies past the header and the file.
    QByteArray described = EmfBuilder().bytes();
    // The 8 bytes at 60 are the description's length in characters and its offset. 40 characters
    // of 2 bytes from offset 100 end at 180, past the 120 bytes of the file.
    described.replace(60, 8, EmfBuilder::u32(40) + EmfBuilder::u32(100));
    seed("emf", "description-past-the-file", described);
    // A finding of 420 bytes: the form's text given as glyph numbers (ETO_GLYPH_INDEX), which the
    // drawing library writes past its buffers for.
    QByteArray glyphs = form.bytes();
    // 352 is the place of the text record's options in exactly this form. Any change to the
    // records before it, or to their sizes, moves that place. 0x7e includes the glyph index bit,
    // 0x10.
    glyphs.replace(352, 4, EmfBuilder::u32(0x7e));
    seed("emf", "text-as-glyph-numbers", glyphs);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    folder = QString::fromLocal8Bit(argv[1]);
    // Runs first because its seeds create the output folder that markSeeds saves its drawing into.
    wireSeeds();
    markSeeds();
    conditionSeeds();
    mailSeeds();
    pictureSeeds();
    // Reached only when every seed was written, since a failure exits with 1 on the spot.
    std::printf("fuzz_seeds: %d seeds in %s\n", written, qPrintable(folder));
    return 0;
}
