// corvane open: loads the print module, opens its option form and reports what the module did.
#include "host/client/Command.h"
#include "host/client/HostSetup.h"
#include "host/client/ModuleLoader.h"
#include "host/client/commands/SignInOptions.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"
#include "platform/system/Console.h"

#include <QApplication>
#include <QEventLoop>

#include <exception>

using platform::Variant;

namespace corvane {
namespace {

// Runs the print module once from the command line: signs in, loads the module, gets a controller
// from it, has the controller open the option form and prints what happens. The controller's
// notifications come back through OnNotify, where notificationName turns their codes into words
// and the destroyed code ends the event loop that a shown form waits in. The handler therefore has
// to be set before OpenForm, and the controller has to go before the loop and the loader do. With
// --show the run waits for the form to be destroyed; otherwise it answers message dialogs itself
// and releases the controller right away.
QString notificationName(int code) {
    switch (code) {
    case DLLN_FormCreated:
        return QStringLiteral("form created");
    case DLLN_FormShown:
        return QStringLiteral("form shown");
    case DLLN_FormHidden:
        return QStringLiteral("form hidden");
    case DLLN_FormDestroyed:
        return QStringLiteral("form destroyed");
    case DLLN_Reserved:
        return QStringLiteral("reserved");
    default:
        return QStringLiteral("unknown");
    }
}

// Gives exit status 2 for a bad option or sign-in options that do not resolve, 1 when a later step
// fails, and 0 once the form has opened, even if GetFormInfo gave nothing.
int runOpen(const QStringList& args) {
    QString modulePath = ModuleLoader::defaultModulePath();
    QString user, company, database, passwordFile;
    bool show = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it
        // again as an option. A next argument that starts with "--" counts as a missing value:
        // "--user --show" is refused instead of giving a user called "--show".
        auto value = [&](QString& target, const char* what) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                err(QStringLiteral("corvane open: %1 needs %2").arg(a, QLatin1String(what)));
                return false;
            }
            target = args[++i];
            return true;
        };
        if (a == QLatin1String("--module")) {
            if (!value(modulePath, "a file name"))
                return 2;
        } else if (a == QLatin1String("--user")) {
            if (!value(user, "a user code"))
                return 2;
        } else if (a == QLatin1String("--company")) {
            if (!value(company, "a company code"))
                return 2;
        } else if (a == QLatin1String("--db")) {
            if (!value(database, "a database name"))
                return 2;
        } else if (a == QLatin1String("--password-file")) {
            if (!value(passwordFile, "a file name"))
                return 2;
        } else if (a == QLatin1String("--show")) {
            show = true;
        } else {
            err(QStringLiteral("corvane open: unknown option %1").arg(a));
            return 2;
        }
    }

    SignInOptions signIn;
    QString signInError;
    if (!signIn.resolve(user, company, database, passwordFile, &signInError)) {
        err(QStringLiteral("corvane open: %1").arg(signInError));
        return 2;
    }
    if (!signIn.signIn(&signInError)) {
        err(QStringLiteral("corvane open: %1").arg(signInError));
        return 1;
    }
    // An option left out is still an empty string here, so the module gets the values the sign-in
    // holds, not the raw arguments.
    user = signIn.user;
    company = signIn.company;
    database = signIn.database;

    // Tested before the module is loaded, so a run that could not show its form ends without
    // opening one.
    if (show && !canShowWindows()) {
        err(QStringLiteral("corvane open: no display to show the option form on (--show needs one)"));
        return 1;
    }

    // Locals are destroyed in reverse order, so the loader outlives the controller it creates on
    // every return path.
    ModuleLoader loader;
    if (!loader.load(modulePath)) {
        err(QStringLiteral("corvane open: %1").arg(loader.error()));
        return 1;
    }
    out(QStringLiteral("loaded %1").arg(loader.path()));

    // Declared before the controller, so that it outlives it: the form destroyed with the
    // controller still notifies the handler, which quits this loop.
    QEventLoop untilDestroyed;
    // The module says why on standard error when it has no controller to give.
    std::unique_ptr<TDLLBaseController> controller = loader.createController();
    if (!controller) {
        err(QStringLiteral("corvane open: GetController gave no controller"));
        return 1;
    }
    controller->OnNotify = [&](int code, TDLLBaseController*) {
        out(QStringLiteral("notify %1 (%2)").arg(code).arg(notificationName(code)));
        if (code == DLLN_FormDestroyed)
            untilDestroyed.quit();
    };
    // The host's services and the application server, when an installation is configured.
    QString setupError;
    // A failure here does not end the run: the reason is printed and the form is opened without
    // HostServices.
    if (registerInstallationServices(user, &setupError))
        controller->HostServices =
            Variant(platform::CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
    else
        out(QStringLiteral("no installation services: %1; %2").arg(setupError, installationHint()));

    // Unattended, the module's message dialogs are written out and answered OK.
    if (!show)
        platform::setMessageDialogResponder([](const platform::MessageDialogRequest& r) {
            // Carriage returns become spaces before the escaping, so they do not show up as
            // escapes: "a\rb" is written as "message: a b". The replacement works on a copy and
            // leaves the request's text alone.
            out(QStringLiteral("message: %1")
                    .arg(platform::escapeControls(
                        QString(r.text).replace(QLatin1Char('\r'), QLatin1Char(' ')))));
            return int(platform::mrOk);
        });
    const Variant params(QList<Variant>{user, company, database, Variant(0)});
    const QString login = QStringLiteral("user %1, company %2, database %3 (--user, --company, --db)")
                               .arg(user, company, database);
    int status = -1;
    // The form can fail to open in two ways, by an exception or by a status other than 0. Both
    // release the controller first, so notifications sent while it goes are printed before the
    // error, and both end with 1.
    try {
        status = controller->OpenForm(params);
    } catch (const std::exception& e) {
        controller.reset();
        err(QStringLiteral("corvane open: the option form did not open for %1: %2")
                .arg(login, QString::fromUtf8(e.what()).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return 1;
    }
    out(QStringLiteral("OpenForm returned %1").arg(status));
    if (status != 0) {
        controller.reset(); // frees the form while the handler's event loop still exists
        err(QStringLiteral("corvane open: the option form did not open for %1").arg(login));
        return 1;
    }

    Variant info;
    // The items come as user, company, and then the two program texts, so the line prints items 2
    // and 3 before 0 and 1.
    if (controller->GetFormInfo(info) == 0)
        out(QStringLiteral("program %1 (%2), user %3, company %4")
                .arg(info.at(2).toText(), info.at(3).toText(), info.at(0).toText(), info.at(1).toText()));
    if (show) {
        controller->SetFormVisible(1);
        // A form that is already gone has sent its destroyed notification, and quit does nothing
        // on a loop that is not running yet. Entering the loop then would wait for a notification
        // that does not come again.
        if (!controller->HasNoForm())
            untilDestroyed.exec();
    }
    // Released by hand so that the notifications of the form's end are printed before "done".
    controller.reset();
    out(QStringLiteral("done"));
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("open"),
    QStringLiteral("[--module PATH] [--user U] [--company C] [--db NAME] [--password-file FILE] [--show]"),
    QStringLiteral("load the print module, open its option form (and show it until closed)"),
    runOpen,
});

} // namespace
} // namespace corvane
