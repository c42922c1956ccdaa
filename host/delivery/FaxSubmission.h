#pragma once

#include "host/delivery/FaxSettings.h"

#include <QDateTime>
#include <QStringList>

#include <atomic>

namespace delivery {

// One fax as the job hands it over.
struct FaxSubmission {
    QString faxNumber;   // as given
    QString dialString;  // from dialString()
    QString receiverKey; // the sender's reference of the receiver
    QString userId;
    QString tag;       // the sender's text for the job
    QStringList files; // absolute paths, in page order
    QDateTime created;
    QString reference; // the sender's note of the job, kept with a spooled one
};

// Writes the job into a new folder of the spool: a copy of each file and "job.ini" ([Job]
// FaxNumber, DialString, Receiver, User, Tag, Created, Reference, Files; [Files] 1=name ...). The
// folder is made under a temporary name and renamed when complete; it is the owner's alone. Gives
// its path; raises FaxError.
QString spoolFaxJob(const QString& spoolFolder, const FaxSubmission& job);
// A job of the spool as spoolFaxJob wrote it (the files with their paths in the job's folder).
FaxSubmission readSpooledFaxJob(const QString& jobFolder);

// Runs the sendfax program with an argument list (no shell):
//   -n -m [-h ADDRESS] [-o USER] [-i RECEIVER|TAG] -d DIALSTRING FILE...
// (without an address the program's own default server)
// stops it when it runs past the timeout, and gives the request id it printed (its whole output
// when it printed none). Raises FaxError with its error output when it fails.
// While it waits the caller's events run, so that a Cancel of the caller's window can set cancel;
// the program is then stopped within a tenth of a second and FaxError says so.
QString runSendFax(const FaxSettings& settings, const FaxServer& server, const FaxSubmission& job,
                   const std::atomic<bool>* cancel = nullptr);

} // namespace delivery
