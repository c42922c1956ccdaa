#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace report {

// What a host running the option form without a user at the screen asks of the outputs that
// follow: where prints go, what a preview leaves behind, who hears of the progress, how the
// e-mail subject dialog is answered and whether a send run goes only to the receivers whose last
// sending failed.
struct THostOutput {
    QString printFile;         // set: prints are written into this PDF file instead of a printer
    bool closePreview = false; // the preview closes itself once shown, after saving its pictures
    QString previewPictures;   // set: the preview saves each page as prefix0001.png, prefix0002.png...
    // The host's job object, or empty: Progress(step, done, total) during the run, Rows(count)
    // once the query answered, Sent(receiver, sent, message) after each send-log row; steps are
    // "query", "generate", "print", "preview", "export", "send".
    platform::Variant job;
    bool subjectGiven = false; // the subject dialog is answered with these instead of the proposal
    QString subject;
    QString body;
    bool resendFailed = false;
};

} // namespace report
