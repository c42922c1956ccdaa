#pragma once

#include "platform/components/Font.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

enum DialogType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Button bits of a message dialog.
enum DialogButton {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbHelp = 1 << 10,
};

struct MessageDialogOptions {
    QString caption;          // empty: the type's own title ("Warning", "Error", ...)
    std::optional<Font> font; // the text and buttons are drawn in it
    bool stayOnTop = false;
    QWidget* parent = nullptr;
};

struct MessageDialogRequest {
    QString text;
    DialogType type = mtInformation;
    int buttons = mbOK;
    MessageDialogOptions options;
};

// Shows a modal message dialog and answers the button pressed as a modal result (1 OK, 2 Cancel,
// 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No, 8 All, 9 No to all, 10 Yes to all). Closing the window
// answers Cancel. No buttons at all means OK. Help does not close the dialog.
int messageDialog(const QString& text, DialogType type, int buttons,
                  const MessageDialogOptions& options = {});

// While a responder is set, messageDialog hands it the request and answers what it returns
// instead of showing anything (for tests and unattended runs). An empty function restores the dialog.
using MessageDialogResponder = std::function<int(const MessageDialogRequest&)>;
void setMessageDialogResponder(MessageDialogResponder responder);

// The caption of a dialog button (the bit's text, e.g. "&Yes") and its object name ("btnYes"),
// by which a test finds it.
QString messageDialogButtonCaption(DialogButton button);
QString messageDialogButtonName(DialogButton button);

} // namespace platform
