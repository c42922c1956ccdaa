// The sign-off history of a voucher layout over the demo database: the request the application
// server gets, the signers' lines and signature pictures as a printed page shows them, damaged
// pictures, incomplete steps, and a server that cannot answer.
#include "VoucherFixture.h"

#include "host/data/SignaturePictures.h"
#include "report/SignaturePicture.h"

namespace {

// Follows a voucher's signers from the request sent to the server to the text and pixels of the
// printed page. A test stores orders, signers and steps in VoucherInstallation, calls
// FetchSignOffData on the layout and then GenerateReport; the recorder keeps the requests and
// statements that reached the server. Text is read through VoucherPage, while signatures are cut
// out of the page image and compared with the stored pictures. Vouchers without an answer fall
// back to the sign-in lines typed into the layout, and several tests check that path.
constexpr double Margin = 100 / 254.0 * 96;
constexpr int ChildTop = 114 + 40 + 90; // the foot's place on every page of the test voucher
// Left edges in pixels of the seven picture places. They are 83 to 85 apart, so boxes 80 wide do
// not overlap.
const int PictureLefts[] = {12, 96, 180, 265, 349, 432, 516};

// The three signers of the demo company, in the order they sign.
const QList<SignOffStep> ThreeSigners = {
    {QStringLiteral("AMY"), QStringLiteral("林美玲"), QStringLiteral("業務專員"),
     QStringLiteral("2005/03/07 10:20:30")},
    {QStringLiteral("DS"), QStringLiteral("陳大衛"), QStringLiteral("業務經理"),
     QStringLiteral("2005/03/08 11:00:00")},
    {QStringLiteral("JOHN"), QStringLiteral("王志明"), QStringLiteral("模具課長"),
     QStringLiteral("2005/03/09 14:30:00")},
};

// Fills up a column of the sign-in lines; the count is in single-byte blanks.
QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// Signature picture k (from 1) of a page as printed.
QImage printedPicture(const VoucherPage& page, int k) {
    // Margin is 10 mm at 96 pixels an inch, about 37.8, so the first box starts at qRound(37.8 +
    // 12) = 50. The pictures lie 128 pixels below the top of the foot band.
    const QRect box(qRound(Margin + PictureLefts[k - 1]), qRound(page.imageTop + ChildTop + 128), 80, 40);
    return page.image.copy(box).convertToFormat(QImage::Format_RGB32);
}

// How far apart two pictures of one size are: the mean difference of their channels.
double distance(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Gray values from 240 up pass as paper, so faint traces of smoothing do not count as a picture.
// The first darker pixel ends the search.
bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 240)
                return false;
    return true;
}

// Brings the stored picture to the printed size of 80 x 40, stretching it without regard to its
// proportions, and to the same pixel format as printedPicture, so that distance can compare the
// two.
QImage expectedPicture(const QByteArray& bytes) {
    return report::DecodeSignaturePicture(bytes)
        .scaled(80, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// A bitmap file whose header claims 65535 x 65535 pixels of 24 bits.
QByteArray hugeBitmap() {
    // 54 bytes are the file header of 14 and the info header of 40; 64 bytes of pixels follow. The
    // size claimed would need 196608 bytes for a row and about 12.9 billion in all, so a decoder
    // that reserves memory by the header alone would be in trouble.
    QByteArray b(54 + 64, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // The file size field tells the truth, 118 bytes, so the mismatch lies in the dimensions only.
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(65535, b.data() + 18);
    qToLittleEndian<qint32>(65535, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    return b;
}

} // namespace

// Each test has its own installation, so the requests, statements and log lines it checks come
// from its own actions.
class TestVoucherSignOff : public QObject {
    Q_OBJECT
private slots:
    void requestNamesEveryVoucherInDataOrder_data();
    void requestNamesEveryVoucherInDataOrder();
    void threeSignersPrintInColumnsLastSignerFirst();
    void aDamagedSignatureLeavesItsPictureEmpty_data();
    void aDamagedSignatureLeavesItsPictureEmpty();
    void anIncompleteStepIsLoggedWhole();
    void aServerWithoutSignOffWarnsAndTypedLinesPrint();
    void aVoucherWithoutHistoryPrintsTheTypedLines();
    void rowsArrivingForwardOnlyAskAsTheyCome();
};

void TestVoucherSignOff::requestNamesEveryVoucherInDataOrder_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("voucherType");
    QTest::addColumn<bool>("exportMode");
    QTest::addColumn<QString>("request"); // empty: no request at all
    const QString open = QStringLiteral("<FormSet> ");
    const QString close = QStringLiteral("</FormSet> ");
    // The request is compared character by character, so the doubled blanks, the quotes and the
    // line ends are part of what is expected.
    const QString two =
        QStringLiteral(" <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='T0001'  qmParameter3='' "
                       " qmParameter4='' /> \r\n"
                       " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='T0002'  qmParameter3='' "
                       " qmParameter4='' /> \r\n");
    // The parts of the group expression fill the request in order: the first gives the form type,
    // the second the sheet number, and a third, where there is one, goes into qmParameter3.
    const QString twoParts = QStringLiteral("ClientDataSet1.TA001 + ClientDataSet1.TA002");
    QTest::newRow("two vouchers") << twoParts << "A1" << false << open + two + close;
    // T0001 has two rows and T0002 one. With the item number in the key each row is a stage of its
    // own, which gives three elements.
    QTest::newRow("three key parts: one element a stage, no fourth parameter")
        << twoParts + QStringLiteral(" + ClientDataSet1.TB003") << "A1" << false
        << open +
               QStringLiteral(
                   " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='T0001'  qmParameter3='0001' /> \r\n"
                   " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='T0001'  qmParameter3='0002' /> \r\n"
                   " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='T0002'  qmParameter3='0001' /> "
                   "\r\n") +
               close;
    // A type without a sheet number does not name a voucher, so no request goes out, although the
    // type itself is registered.
    QTest::newRow("one key part") << QStringLiteral("ClientDataSet1.TA001") << "A1" << false << QString();
    QTest::newRow("type not registered for sign-off") << twoParts << "A2" << false << QString();
    QTest::newRow("no voucher type") << twoParts << "" << false << QString();
    // The layout's type is A2 and the request still says A1: the form type comes from the data
    // rows, not from VoucherType.
    QTest::newRow("export asks regardless of the type") << twoParts << "A2" << true << open + two + close;
}

void TestVoucherSignOff::requestNamesEveryVoucherInDataOrder() {
    QFETCH(QString, expression);
    QFETCH(QString, voucherType);
    QFETCH(bool, exportMode);
    QFETCH(QString, request);
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0001"), 2);
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0002"), 1);
    auto l = inst.layout();
    // Expression, type and mode all shape the request, so they are set before FetchSignOffData.
    l->QRGroup->setExpressionText(expression);
    l->VoucherType = voucherType;
    l->ExportMode = exportMode;
    l->FetchSignOffData();
    QCOMPARE(inst.recorder->requests, request.isEmpty() ? QStringList() : QStringList{request});
    // The type is looked up when there is one and the layout is not exporting. The other rows make
    // no claim about statements.
    if (!voucherType.isEmpty() && !exportMode)
        QCOMPARE(inst.recorder->statements,
                 QStringList{QStringLiteral("SELECT * FROM $$ADMMQ WHERE MQ002='%1'").arg(voucherType)});
    // This tells whether sign-off applies, not whether a request was sent: the row with one key
    // part expects true and no request.
    QCOMPARE(l->SignOffEnabled(), exportMode || voucherType == QLatin1String("A1"));
    // Writing the request walks through the rows; the data set must be back on the first one, or
    // the report would start in the middle.
    QCOMPARE(l->ClientDataSet1->recNo(), 1);
    // Without an answer for them, the vouchers print the typed lines.
    QVERIFY(l->GenerateReport());
    QCOMPARE(VoucherPage::of(*l->QuickRep1->printer(), 1).textAt(l->lblSignIn2, ChildTop),
             QStringLiteral("客戶簽認:"));
}

void TestVoucherSignOff::threeSignersPrintInColumnsLastSignerFirst() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0001"), 1);
    inst.addSignOff(QStringLiteral("A1"), QStringLiteral("T0001"), ThreeSigners);
    auto l = inst.layout();
    l->DateKind = 4;
    l->FetchSignOffData();
    // An array is the sign that the server answered with history.
    QVERIFY(l->SignOffData().isArray());
    QVERIFY(l->GenerateReport());

    // Each column 18 bytes of the interface code page: a Chinese character counts two.
    QCOMPARE(l->SignInLines(),
             QStringList({QStringLiteral("模具課長") + blanks(10) + QStringLiteral("業務經理") + blanks(10) +
                              QStringLiteral("業務專員") + blanks(10),
                          QStringLiteral("王志明") + blanks(12) + QStringLiteral("陳大衛") + blanks(12) +
                              QStringLiteral("林美玲") + blanks(12),
                          QStringLiteral("94/03/09") + blanks(10) + QStringLiteral("94/03/08") + blanks(10) +
                              QStringLiteral("94/03/07") + blanks(10)}));
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    // The columns run together because text read back from a page has no blanks; the padding is
    // checked on SignInLines above.
    QCOMPARE(page.textAt(l->lblSignIn1, ChildTop), QStringLiteral("模具課長業務經理業務專員"));
    QCOMPARE(page.textAt(l->lblSignIn2, ChildTop), QStringLiteral("王志明陳大衛林美玲"));
    QCOMPARE(page.textAt(l->lblSignIn3, ChildTop), QStringLiteral("94/03/0994/03/0894/03/07"));

    // Pictures 1, 2, 3 from the left are signers 3, 2, 1; the others stay empty.
    const QList<QImage> expected{expectedPicture(inst.pictureOf(QStringLiteral("JOHN"))),
                                 expectedPicture(inst.pictureOf(QStringLiteral("DS"))),
                                 expectedPicture(inst.pictureOf(QStringLiteral("AMY")))};
    // Picture k belongs to expected[k - 1], in the order from last signer to first.
    for (int k = 1; k <= 3; ++k) {
        const QImage printed = printedPicture(page, k);
        QVERIFY2(!blank(printed), qPrintable(QStringLiteral("picture %1 is empty").arg(k)));
        // Printing and smoothing change single pixels, so equality is no use. A picture has to be
        // nearer to its own signer than to either of the others, which also catches pictures that
        // print in the wrong order.
        for (int other = 0; other < 3; ++other) {
            if (other != k - 1)
                QVERIFY2(distance(printed, expected[k - 1]) < distance(printed, expected[other]),
                         qPrintable(QStringLiteral("picture %1 looks like signer %2").arg(k).arg(3 - other)));
        }
        // Being nearest is not enough, since a poor picture could still be nearest; the mean
        // difference must also stay below 12 of 255.
        QVERIFY(distance(printed, expected[k - 1]) < 12);
    }
    for (int k = 4; k <= 7; ++k)
        QVERIFY(blank(printedPicture(page, k)));
}

void TestVoucherSignOff::aDamagedSignatureLeavesItsPictureEmpty_data() {
    QTest::addColumn<QByteArray>("picture");
    using host::SignaturePictures::Format;
    const QByteArray jpeg = host::SignaturePictures::make(1, Format::Jpeg);
    const QByteArray bmp = host::SignaturePictures::make(2, Format::Bmp);
    // The start of the file is sound, and a decoder could return the upper part of the picture.
    // The box has to stay empty instead of showing half a signature.
    QTest::newRow("JPEG cut short") << jpeg.left(jpeg.size() / 2);
    // The headers are right and a single byte of pixels is missing, the smallest damage a check of
    // the length can find.
    QTest::newRow("bitmap without its last byte") << bmp.chopped(1);
    QTest::newRow("bitmap header of 65535 x 65535") << hugeBitmap();
    QTest::newRow("no picture at all") << QByteArray("signature");
}

void TestVoucherSignOff::aDamagedSignatureLeavesItsPictureEmpty() {
    QFETCH(QByteArray, picture);
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0001"), 1);
    inst.addSigner(QStringLiteral("BAD"), picture);
    // A copy, so that changing a step leaves ThreeSigners as it is for the other tests.
    QList<SignOffStep> steps = ThreeSigners;
    // Only the key of the middle signer changes; the name stays, so the sign-in line further down
    // still shows all three names. The middle one is picture 2 counted from either end.
    steps[1].signer = QStringLiteral("BAD");
    inst.addSignOff(QStringLiteral("A1"), QStringLiteral("T0001"), steps);
    auto l = inst.layout();
    l->FetchSignOffData();
    QVERIFY(l->GenerateReport());
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    QVERIFY(!blank(printedPicture(page, 1)));
    QVERIFY(blank(printedPicture(page, 2)));
    // The pictures on both sides still print: one that cannot be read does not stop the others or
    // shift them into its place.
    QVERIFY(!blank(printedPicture(page, 3)));
    QCOMPARE(page.textAt(l->lblSignIn2, ChildTop), QStringLiteral("王志明陳大衛林美玲"));
}

void TestVoucherSignOff::anIncompleteStepIsLoggedWhole() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0003"), 1);
    QList<SignOffStep> steps = ThreeSigners;
    // Takes the sign-off time from the middle step, so any gap left in the columns would lie
    // between two complete signers.
    steps[1].time.clear();
    inst.addSignOff(QStringLiteral("A1"), QStringLiteral("T0003"), steps);
    auto l = inst.layout();
    l->FetchSignOffData();
    QVERIFY(l->GenerateReport());
    // The step without a time is left out of the lines and written to the log column by column.
    QCOMPARE(l->SignInLines().value(1),
             QStringLiteral("王志明") + blanks(12) + QStringLiteral("林美玲") + blanks(12));
    // The log entry starts with the reason and the voucher key, followed by all thirteen columns
    // as number, name and value, counted from 0. Column 5 is the empty one that caused the entry.
    QCOMPARE(VoucherInstallation::alertLines(QStringLiteral("Tessel_ReturnValue")),
             QStringList({"Warrning:簽核時間為空", "Key 1=A1", "Key 2=T0003", "0:關號=F900001", "1:支號=01",
                          "2:流水號=002", "3:流程角色=主管", "4:收件時間=2005/03/06 09:00:00", "5:簽核時間=",
                          "6:簽核狀態=核准", "7:收件人ID=DS", "8:收件人姓名=陳大衛", "9:簽核人ID=DS",
                          "10:簽核人姓名=陳大衛", "11:部門職位代號=SALES-1", "12:簽核人職稱=業務經理"}));
}

void TestVoucherSignOff::aServerWithoutSignOffWarnsAndTypedLinesPrint() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0001"), 1);
    inst.addSignOff(QStringLiteral("A1"), QStringLiteral("T0001"), ThreeSigners);
    // The history is stored and could be found, but the call for it is refused. That separates a
    // server that cannot answer from a voucher that has no history.
    inst.recorder->failing << QStringLiteral("GetTSData");
    QList<platform::MessageDialogRequest> shown;
    // Answers the message box in place of a user; without it the test could not go on unattended.
    // The requests are collected so that text, type and buttons can be checked.
    platform::setMessageDialogResponder([&shown](const platform::MessageDialogRequest& r) {
        shown << r;
        return 7; // No: the answer changes nothing
    });
    auto l = inst.layout();
    l->FetchSignOffData();
    // One warning for the whole fetch, and it is already there before the report runs.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("無法Create GetTSData取得Tessel 的簽核資料,可能後端未更新,請更新VazeruvI.exe!!"));
    QCOMPARE(shown[0].type, platform::mtWarning);
    QCOMPARE(shown[0].buttons, platform::mbYes | platform::mbNo);
    QVERIFY(l->GenerateReport());
    // The layout's own lines are unchanged, so the failed call has left no half-filled columns
    // behind.
    QCOMPARE(l->SignInLines(), inst.typedSignIn);
    QCOMPARE(VoucherPage::of(*l->QuickRep1->printer(), 1).textAt(l->lblSignIn2, ChildTop),
             QStringLiteral("客戶簽認:"));
}

void TestVoucherSignOff::aVoucherWithoutHistoryPrintsTheTypedLines() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0001"), 1);
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0002"), 1);
    inst.addSignOff(QStringLiteral("A1"), QStringLiteral("T0001"), ThreeSigners);
    auto l = inst.layout();
    l->FetchSignOffData();
    QVERIFY(l->GenerateReport());
    const VoucherPage first = VoucherPage::of(*l->QuickRep1->printer(), 1);
    const VoucherPage second = VoucherPage::of(*l->QuickRep1->printer(), 2);
    QCOMPARE(first.textAt(l->lblSignIn2, ChildTop), QStringLiteral("王志明陳大衛林美玲"));
    // The answer for T0001 must not carry over: the second voucher goes back to the typed line
    // even though it prints right after one with signers.
    QCOMPARE(second.textAt(l->lblSignIn2, ChildTop), QStringLiteral("客戶簽認:"));
    // Its pictures are those of no one.
    for (int k = 1; k <= 3; ++k)
        QVERIFY(blank(printedPicture(second, k)));
    // A layout that leaves out the history prints the typed lines for every voucher.
    auto quiet = inst.layout();
    // Set before the fetch. The history of T0001 is still stored, so the typed line below is due
    // to this switch alone.
    quiet->SetSignOffAllowed(false);
    quiet->FetchSignOffData();
    QVERIFY(quiet->GenerateReport());
    QCOMPARE(VoucherPage::of(*quiet->QuickRep1->printer(), 1).textAt(quiet->lblSignIn2, ChildTop),
             QStringLiteral("客戶簽認:"));
}

// Rows that arrive packet by packet are not all fetched to write the request: each voucher is
// asked for once, when the run reaches rows held, and prints its own signers.
void TestVoucherSignOff::rowsArrivingForwardOnlyAskAsTheyCome() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0001"), 2);
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0002"), 1);
    inst.addOrder(QStringLiteral("A1"), QStringLiteral("T0003"), 2);
    inst.addSignOff(QStringLiteral("A1"), QStringLiteral("T0001"), ThreeSigners);
    // The first two steps only, AMY and DS, so that page 3 can be told from page 1 by its names.
    inst.addSignOff(QStringLiteral("A1"), QStringLiteral("T0003"), ThreeSigners.mid(0, 2));
    auto l = inst.layout();
    // Both settings come before the opening, since they decide how the rows arrive.
    l->ClientDataSet1->setUniDirectional(true);
    l->ClientDataSet1->setPacketRecords(2);
    QCOMPARE(l->OpenReportData(platform::Variant(inst.query())), 1);
    l->FetchSignOffData();
    // Nothing is asked yet: listing the vouchers now would mean reading ahead through rows that a
    // forward-only data set cannot go back to.
    QVERIFY(inst.recorder->requests.isEmpty());
    QCOMPARE(l->ClientDataSet1->recordCount(), 2); // still the first packet only
    QVERIFY(l->ClientDataSet1->moreRows());
    // Sign-off is already known to apply, although no voucher has been asked for.
    QVERIFY(l->SignOffEnabled());

    QVERIFY(l->GenerateReport());
    // One request may name several vouchers, so each request is searched for all three numbers. A
    // voucher asked for in two requests would appear twice here and fail the comparison.
    QStringList asked;
    for (const QString& r : inst.recorder->requests)
        for (const QString& n : {QStringLiteral("T0001"), QStringLiteral("T0002"), QStringLiteral("T0003")})
            if (r.contains(QStringLiteral("qmSheetNo ='%1'").arg(n)))
                asked << n;
    // How the vouchers are spread over the requests is left open, so the order is taken out before
    // comparing.
    asked.sort();
    QCOMPARE(asked, (QStringList{"T0001", "T0002", "T0003"}));
    // The vouchers have 2, 1 and 2 rows and a page holds three, so page n is voucher n. In packets
    // of two the rows of T0003 arrive in two different packets, and it must still be asked for
    // once.
    const auto names = [&](int page) {
        return VoucherPage::of(*l->QuickRep1->printer(), page).textAt(l->lblSignIn2, ChildTop);
    };
    QCOMPARE(names(1), QStringLiteral("王志明陳大衛林美玲"));
    QCOMPARE(names(2), QStringLiteral("客戶簽認:"));
    QCOMPARE(names(3), QStringLiteral("陳大衛林美玲"));
}

QTEST_MAIN(TestVoucherSignOff)
#include "tst_vouchersignoff.moc"
