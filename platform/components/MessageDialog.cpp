/*
 * Shows a modal message box and turns the way it was closed into a modal result. The kButtons
 * table drives the captions, object names, order and results of the buttons, and the two lookup
 * functions read the same table. messageDialog hands the request to the responder when one is set;
 * otherwise it builds the dialog, registers a nested loop for the parent and runs it. Closing
 * without a button gives the result worked out while the buttons were made.
 */
#include "platform/components/MessageDialog.h"

#include "platform/components/Form.h"
#include "platform/components/NestedLoop.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace platform {

namespace {
struct ButtonInfo {
    DialogButton bit;
    const char* caption;
    const char* name;
    int result; // mrNone: does not close
};

// Buttons appear from left to right in this order. With neither OK nor Yes, the first one present
// becomes the default: Abort, Retry and Ignore together give Abort.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "&Yes", "btnYes", mrYes},
    {mbNo, "&No", "btnNo", mrNo},
    {mbOK, "OK", "btnOK", mrOk},
    {mbCancel, "Cancel", "btnCancel", mrCancel},
    {mbAbort, "&Abort", "btnAbort", mrAbort},
    {mbRetry, "&Retry", "btnRetry", mrRetry},
    {mbIgnore, "&Ignore", "btnIgnore", mrIgnore},
    {mbAll, "&All", "btnAll", mrAll},
    {mbNoToAll, "N&o to All", "btnNoToAll", mrNoToAll},
    {mbYesToAll, "Yes to &All", "btnYesToAll", mrYesToAll},
    {mbHelp, "&Help", "btnHelp", mrNone},
};

// The function-local static is built on first use, so a responder can be set even during static
// initialization. The returned reference lets the setter replace it in place.
MessageDialogResponder& responder() {
    static MessageDialogResponder r;
    return r;
}

QString typeTitle(DialogType type) {
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    case mtCustom:
        break;
    }
    return QApplication::applicationName();
}

QStyle::StandardPixmap typeIcon(DialogType type) {
    switch (type) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case mtCustom:
        break;
    }
    return QStyle::SP_CustomBase;
}

// Matches a single bit exactly: a combination such as mbYes | mbNo finds nothing and gives null,
// which the caption and name lookups turn into an empty string.
const ButtonInfo* infoOf(DialogButton b) {
    for (const ButtonInfo& i : kButtons)
        if (i.bit == b)
            return &i;
    return nullptr;
}
} // namespace

QString messageDialogButtonCaption(DialogButton button) {
    const ButtonInfo* i = infoOf(button);
    return i ? QString::fromLatin1(i->caption) : QString();
}

QString messageDialogButtonName(DialogButton button) {
    const ButtonInfo* i = infoOf(button);
    return i ? QString::fromLatin1(i->name) : QString();
}

void setMessageDialogResponder(MessageDialogResponder r) {
    responder() = std::move(r);
}

int messageDialog(const QString& text, DialogType type, int buttons, const MessageDialogOptions& options) {
    // 0x7FF covers bits 0 to 10, mbYes to mbHelp. A set such as 0x800 would give a dialog without
    // buttons, so it becomes OK, and the responder sees the set after this step.
    if ((buttons & 0x7FF) == 0)
        buttons = mbOK;
    if (responder()) {
        MessageDialogRequest request{text, type, buttons, options};
        return responder()(request);
    }

    // The dialog is nobody's child: freeing the window it belongs to must not free it under its
    // own loop. It stays in front of that window as its transient child.
    auto owned = std::make_unique<QDialog>(nullptr, Qt::Dialog);
    QDialog& dialog = *owned;
    QPointer<QWidget> parent(options.parent);
    dialog.setObjectName(QStringLiteral("MessageDialog"));
    dialog.setWindowTitle(options.caption.isEmpty() ? typeTitle(type) : options.caption);
    dialog.setModal(true);
    if (options.stayOnTop)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (options.font)
        dialog.setFont(options.font->toQFont());
    else if (parent)
        dialog.setFont(parent->font());

    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    if (type != mtCustom) {
        auto* icon = new QLabel(&dialog);
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        icon->setPixmap(dialog.style()->standardIcon(typeIcon(type)).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
    }
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("Message"));
    // Without this QLabel guesses the format, and a message containing tags could be rendered as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    layout->addLayout(row);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    int cancelResult = mrCancel;
    // The default is OK, else Yes, else the first button; Escape answers Cancel, else No, else OK.
    QPushButton* defaultButton = nullptr;
    QPushButton* firstButton = nullptr;
    // Yes with No makes Escape answer mrNo. Abort, Retry and Ignore leave 0 here, which matches no
    // table entry, so cancelResult stays mrCancel.
    int escapeBit = (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : (buttons & mbOK) ? mbOK : 0;
    for (const ButtonInfo& info : kButtons) {
        if (!(buttons & info.bit))
            continue;
        auto* b = new QPushButton(QString::fromLatin1(info.caption), &dialog);
        b->setObjectName(QString::fromLatin1(info.name));
        b->setAutoDefault(true);
        buttonRow->addWidget(b);
        if (!firstButton)
            firstButton = b;
        if (info.bit == mbOK || (info.bit == mbYes && !(buttons & mbOK)))
            defaultButton = b;
        if (info.bit == escapeBit)
            cancelResult = info.result;
        // Copied into the lambda, because the click arrives long after this pass of the loop has
        // ended.
        const int result = info.result;
        if (result != mrNone)
            QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
    }
    if (!defaultButton)
        defaultButton = firstButton;
    if (defaultButton) {
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }
    layout->addLayout(buttonRow);

    // A form already on its way out must not get a new loop. This check comes after the buttons
    // because cancelResult is settled there.
    if (Form* form = Form::ofWidget(parent); form && (form->isFreePending() || form->isDestroying()))
        return cancelResult;
    if (parent && parent->window()->windowHandle()) {
        // winId forces the native window into being; until then windowHandle returns null.
        // adjustSize then settles the size that the centring below relies on.
        dialog.winId();
        dialog.windowHandle()->setTransientParent(parent->window()->windowHandle());
        dialog.adjustSize();
        dialog.move(parent->window()->geometry().center() - dialog.rect().center());
    }
    // endNestedLoopsHolding calls copies of this callback, so one may run after the dialog is
    // gone; the guard makes that call do nothing.
    QPointer<QDialog> guard(&dialog);
    const NestedLoopScope scope(parent.data(), [guard] {
        if (guard)
            guard->reject();
    });
    // The buttons that close the dialog pass nonzero results to done, so 0 can stand for a
    // rejection alone.
    const int r = dialog.exec();
    // Escape and the window's close button reject the dialog (0).
    return r == QDialog::Rejected ? cancelResult : r;
}

} // namespace platform
