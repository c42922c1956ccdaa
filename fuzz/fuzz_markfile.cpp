// Mark files opened in the shipping-mark editor: any bytes either load, or load nothing or part
// of a drawing with a message saying why; a drawing that loaded saves, loads again and saves to
// the same bytes.
#include "FuzzSupport.h"

#include "marks/KtEpsF_01.h"

#include "platform/components/MessageDialog.h"

#include <QFile>

namespace {

int messages = 0;

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two editors, made once (making one takes longer than a run): loading a file starts by
// deleting the drawing there was, and a file that loads sets every stored property again.
marks::TfrmKTEpsF_01& editor(int which) {
    static marks::TfrmKTEpsF_01* made[2] = {};
    if (!made[which]) {
        made[which] = new marks::TfrmKTEpsF_01(nullptr); // never destroyed: it would outlive Qt at exit
        made[which]->SetLoadPauses(0, 0);
    }
    return *made[which];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv);
    platform::setMessageDialogResponder([](const platform::MessageDialogRequest&) {
        ++messages;
        return int(platform::mrOk);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::scratchFile(QStringLiteral("input.mrk"));
    const QString saved = fuzz::scratchFile(QStringLiteral("saved.mrk"));
    const QString again = fuzz::scratchFile(QStringLiteral("again.mrk"));
    fuzz::writeScratchFile(input, fuzz::bytes(data, size));
    marks::TfrmKTEpsF_01& first = editor(0);
    messages = 0;
    if (!first.LoadMarkFile(input)) {
        fuzz::check(messages == 1, "a file that did not load gives no message");
        return 0;
    }
    fuzz::check(messages == 0, "a file that loaded gives a message");
    fuzz::check(first.SaveMarkFile(saved), "a loaded drawing does not save");
    marks::TfrmKTEpsF_01& reopened = editor(1);
    fuzz::check(reopened.LoadMarkFile(saved), "a saved drawing does not load");
    fuzz::check(reopened.SaveMarkFile(again), "a reloaded drawing does not save");
    fuzz::checkEqual(readFile(again), readFile(saved), "a drawing saved, loaded and saved again changed");
    return 0;
}
