// Shows the test option form offscreen against a demo installation and writes it as a PNG:
// conditionform_shot OUTPUT.png
#include "ConditionTestForm.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: conditionform_shot OUTPUT.png\n");
        return 2;
    }
    TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    DemoInstallation inst;
    auto* f = new TfrmZezTest();
    f->SetHostServices(DemoInstallation::services());
    if (!f->OpenWithParams(f->openParams())) {
        fprintf(stderr, "open failed: %s\n", qPrintable(f->ErrorCodes() + f->ErrorTexts()));
        return 1;
    }
    f->SetRequiredFields(QStringLiteral("splDate;Y;1"));
    f->show();
    f->edtTA001->setText(QStringLiteral("N01-0001"));
    QApplication::processEvents();
    const bool ok = f->widget()->grab().save(QString::fromLocal8Bit(argv[1]));
    f->free();
    return ok ? 0 : 1;
}
