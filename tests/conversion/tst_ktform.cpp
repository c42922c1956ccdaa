/*
 * Checks a form that carries its own converter: what it looks like when newly built, how its
 * methods hand over to the converter and the message dialog, and that its texts are converted a
 * single time. Each test sets the code pages before it creates the form. The converting tests add
 * controls and a recording service before calling ConvertOnce, then check the texts, and in one
 * case also a saved picture.
 */
#include "ConversionFixture.h"

#include "conversion/KTForm.h"
#include "platform/components/ComboBox.h"
#include "platform/components/FontSubstitutes.h"
#include "platform/components/Label.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/StatusBar.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QtTest>

using conversion::TKTForm;
using platform::Variant;

namespace {

// Goes through the form's own setter instead of the converter's field, so the tests that use it
// also exercise that path. The returned object is the one the form calls.
std::shared_ptr<RecordingConversionService> attach(TKTForm& form) {
    auto service = std::make_shared<RecordingConversionService>();
    form.SetConverterService(Variant(std::static_pointer_cast<platform::AutomationObject>(service)));
    return service;
}

// Hands back the pointer with its own type, so creating, placing and keeping a control fits in one
// statement. The control needs the form as owner already; this only adds name, parent and bounds.
template <class C> C* place(TKTForm& form, C* c, const char* name, int x, int y, int w, int h) {
    c->setName(QString::fromUtf8(name));
    c->setParentControl(&form);
    c->setBounds(x, y, w, h);
    return c;
}

} // namespace

class TestKTForm : public QObject {
    Q_OBJECT
private slots:
    void formResource();
    void passThroughs();
    void convertOnce();
    void simplifiedScreenshot();
};

// Nothing is attached or converted here, so these values are what construction alone leaves
// behind.
void TestKTForm::formResource() {
    CodePageInstallation install(QStringLiteral("950"), QStringLiteral("950"), QStringLiteral("950"));
    TKTForm form;
    QCOMPARE(form.caption(), QStringLiteral("KTForm"));
    QCOMPARE(form.className(), QStringLiteral("TKTForm"));
    QVERIFY(form.inheritsFrom(QStringLiteral("TForm")));
    QCOMPARE(form.width(), 400);
    QCOMPARE(form.height(), 191);
    QCOMPARE(form.color(), platform::clBtnFace);
    QCOMPARE(form.font().name(), QStringLiteral("細明體"));
    QCOMPARE(form.font().charset(), int(platform::CHINESEBIG5_CHARSET));
    // By the Windows convention a negative height measures the characters without the internal
    // leading, so the sign matters as much as the number.
    QCOMPARE(form.font().height(), -16);
    QVERIFY(form.keyPreview());
    QCOMPARE(form.position(), platform::FormPosition::ScreenCenter);
    QVERIFY(form.showHint());
    // Equality with a freshly bound event shows that the handler is wired to this very instance
    // and method.
    QCOMPARE(form.OnCreate,
             platform::NotifyEvent::bind(&form, &TKTForm::FormCreate, QStringLiteral("FormCreate")));
    QVERIFY(!form.Converted);

    // A failed QVERIFY leaves the test at once, so the dereferences below are not reached with a
    // null pointer.
    QVERIFY(form.KtConverter);
    QCOMPARE(form.findComponent(QStringLiteral("KtConverter")), form.KtConverter);
    QCOMPARE(form.KtConverter->owner(), &form);
    QCOMPARE(form.KtConverter->propertyValue(QStringLiteral("DesignType")).toInt(),
             int(conversion::dtClient));

    // The Windows faces the forms name are drawn with the installed CJK faces.
    QCOMPARE(QFont::substitute(QStringLiteral("細明體")).toLower(),
             QString::fromLatin1(platform::kMingFace).toLower());
    QCOMPARE(QFont::substitute(QStringLiteral("SimSun")).toLower(),
             QString::fromLatin1(platform::kSongFace).toLower());
}

void TestKTForm::passThroughs() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("936"));
    TKTForm form;
    form.setCaption(QStringLiteral("單據列印"));
    // Interface and system are both 936 here, so an answer of 950 would mean that the middle
    // setting had been read by mistake.
    QCOMPARE(form.GetSystemCodePage(), QStringLiteral("936"));
    QCOMPARE(form.GetUICodePage(), QStringLiteral("936"));
    QCOMPARE(int(form.GetUIConversion()), 1);
    QVERIFY(form.GetConverterService().isEmpty());
    auto service = attach(form);
    // Compares addresses: the form must return the same object that was handed in, and the next
    // line expects the converter to hold it too.
    QCOMPARE(form.GetConverterService().toObject().get(), service.get());
    QCOMPARE(form.KtConverter->Service.toObject().get(), service.get());

    QString caption;
    QString text;
    // The responder stands in for the user and captures two locals by reference, so it must not
    // outlive this test.
    platform::setMessageDialogResponder([&](const platform::MessageDialogRequest& r) {
        caption = r.options.caption;
        text = r.text;
        return int(platform::mrNo);
    });
    const int answer = form.MessageDialog(QStringLiteral("是否列印"), platform::mtConfirmation,
                                          platform::mbYes | platform::mbNo);
    // Removed before the comparisons, because a failing QCOMPARE returns early and would leave a
    // responder that refers to dead locals.
    platform::setMessageDialogResponder({});
    QCOMPARE(answer, int(platform::mrNo));
    QCOMPARE(caption, QStringLiteral("單據列印"));
    // The dialog text is expected with spaces added at the end; a comparison without them would
    // fail.
    QCOMPARE(text, QStringLiteral("是否列印      "));
}

void TestKTForm::convertOnce() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    TKTForm form;
    auto* label = place(form, new platform::Label(&form), "lblTitle", 8, 8, 120, 20);
    label->setCaption(QStringLiteral("訂單日期"));
    auto service = attach(form);
    form.ConvertOnce();
    QVERIFY(form.Converted);
    QCOMPARE(label->caption(), QStringLiteral("订单日期"));
    const int calls = service->calls.size();
    // Without this check the comparison after the second pass could hold as 0 == 0 and prove
    // nothing.
    QVERIFY(calls > 0);
    // A second pass would convert converted texts again; it must not run.
    label->setCaption(QStringLiteral("訂單日期"));
    form.ConvertOnce();
    // Two signs that the second pass did nothing: the service saw no further call, and the
    // Traditional caption put back above is still there.
    QCOMPARE(service->calls.size(), calls);
    QCOMPARE(label->caption(), QStringLiteral("訂單日期"));
}

// Converts a small form to GB and keeps a picture of it for a person to look at; the checks are
// on the texts and fonts.
void TestKTForm::simplifiedScreenshot() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    TKTForm form;
    form.setCaption(QStringLiteral("模具訂單列印"));
    auto* label = place(form, new platform::Label(&form), "lblDate", 16, 16, 160, 24);
    label->setCaption(QStringLiteral("訂單日期區間"));
    auto* combo = place(form, new platform::ComboBox(&form), "cboState", 16, 48, 200, 26);
    combo->setItems({"已確認", "未確認", "全部"});
    auto* status = place(form, new platform::StatusBar(&form), "sbStatus", 0, 160, 400, 28);
    status->panels()->add()->setText(QStringLiteral("資料說明"));
    status->panels()->add()->setText(QStringLiteral("傳真與郵件"));
    attach(form);
    form.ConvertOnce();

    QCOMPARE(label->caption(), QStringLiteral("订单日期区间"));
    QCOMPARE(label->font().name(), QStringLiteral("SimSun"));
    QCOMPARE(label->font().charset(), int(platform::GB2312_CHARSET));
    // No item was selected beforehand, so this also shows that the first converted item, 已确认,
    // becomes the current one.
    QCOMPARE(combo->text(), QStringLiteral("已确认"));
    QCOMPARE(combo->style(), platform::csOwnerDrawFixed);
    QCOMPARE(status->panels()->at(0)->text(), QStringLiteral("资料说明"));
    QCOMPARE(status->panels()->at(1)->text(), QStringLiteral("传真与邮件"));
    // The window caption stays Traditional because the system page is 950, although the interface
    // is 936.
    QCOMPARE(form.caption(), QStringLiteral("模具訂單列印"));

    form.show();
    // The picture is taken only after the window is exposed, and a window that does not appear in
    // time fails the test here.
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    const QImage picture = form.widget()->grab().toImage();
    QVERIFY(!picture.isNull());
    const QString folder = QDir::temp().filePath(QStringLiteral("conversion-artefacts"));
    // mkpath also succeeds when the folder exists, so repeated runs work and write to the same
    // file name.
    QDir().mkpath(folder);
    QVERIFY(picture.save(folder + QStringLiteral("/ktform-ui936.png")));
    form.hide();
}

QTEST_MAIN(TestKTForm)
#include "tst_ktform.moc"
