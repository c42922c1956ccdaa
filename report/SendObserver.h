#pragma once

#include <QString>

namespace report {

// Lets a caller without a user at the screen drive a send run of a layout: it answers the e-mail
// subject dialog and hears of the run's progress and of every send-log row. The run's own progress
// windows still open (and their Cancel buttons still work); the subject dialog does not.
class TSendObserver {
public:
    virtual ~TSendObserver() = default;

    // Stands in for the subject dialog: true with subject and body filled in, as its OK button
    // leaves them; false as a dialog closed without OK (the mails go out with neither).
    virtual bool AnswerSubject(const QString& proposedSubject, QString& subject, QString& body) = 0;

    // A receiver's turn begins: index counts from 1 to count, the lines of the send list.
    virtual void ReceiverStarted(const QString& /*receiver*/, int /*index*/, int /*count*/) {}
    // A page picture of the current receiver was made (index 1..count of its pages).
    virtual void PageConverted(int /*index*/, int /*count*/) {}
    // A picture was handed to the fax job (index 1..count of the receiver's pictures).
    virtual void FaxPageAdded(int /*index*/, int /*count*/) {}
    // The current receiver's mail or fax was handed over; its outcome row follows.
    virtual void HandedOver(const QString& /*receiver*/) {}
    // A send-log row was written (or its writing failed; see the "SendLog" alert log then).
    virtual void Logged(const QString& /*receiver*/, bool /*sent*/, const QString& /*message*/) {}
    // The receiver's mail went into the outbox, its fax into the spool: not sent yet, not failed.
    virtual void Queued(const QString& /*receiver*/, const QString& /*message*/) {}
};

} // namespace report
