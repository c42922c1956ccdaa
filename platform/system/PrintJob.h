#pragma once

#include <QString>

namespace platform {

// A PDF file handed to a print queue of CUPS, with the options of the job.
struct PrintJobRequest {
    enum class Sides { OneSided, LongEdge, ShortEdge };

    QString queue;
    QString file;  // a whole PDF file
    QString title; // job-name
    QString user;  // requesting-user-name; empty: the user of this process
    int copies = 1;
    bool collate = true;
    Sides sides = Sides::OneSided;
    QString media; // "A4", "Letter", "Custom.210x148mm"; empty: the queue's default
};

// Hands the file to the queue and answers the job ID CUPS gave it (> 0). A queue CUPS does not
// know, one that is stopped or does not accept jobs, and a job CUPS refuses give 0 and an error
// naming the queue and CUPS's reason; nothing is left in the queue then.
int submitPrintJob(const PrintJobRequest& request, QString* error);

// The IPP keyword of a side choice ("one-sided", "two-sided-long-edge", ...).
const char* sidesKeyword(PrintJobRequest::Sides sides);

} // namespace platform
