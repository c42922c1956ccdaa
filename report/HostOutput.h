#pragma once

#include "platform/report/PrintOptions.h"
#include "platform/variant/Variant.h"

#include <QString>

#include <optional>

namespace report {

// What a host running the option form without a user at the screen asks of the outputs that
// follow: where prints go, what a preview leaves behind, who hears of the progress, how the
// e-mail subject dialog is answered and whether a send run goes only to the receivers whose last
// sending failed.
struct THostOutput {
    QString printFile; // set: prints are written into this PDF file instead of a printer
    QString printer;   // set: prints go to this printer instead of the set-up's
    int copies = 0;    // above 0: instead of the set-up's copies
    std::optional<platform::PrintOptions::Duplex> duplex; // set: instead of the set-up's sides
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

    // The set-up's choices with what the host asks for instead.
    platform::PrintOptions applyTo(platform::PrintOptions options) const {
        if (!printFile.isEmpty()) {
            options.outputFileName = printFile;
        } else if (!printer.isEmpty()) {
            options.outputFileName.clear();
            options.printerName = printer;
        }
        if (copies > 0)
            options.copies = copies;
        if (duplex)
            options.duplex = *duplex;
        return options;
    }
};

} // namespace report
