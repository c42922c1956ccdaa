#pragma once

#include <QString>

namespace platform {

// A PDF file that appears whole or not at all. The writer (a QPrinter) writes into a temporary
// file in the target's folder, one without a name where the file system has them (so that not
// even a killed program leaves it behind); commit checks that the file is whole, flushes it to
// the disk and puts it at the target's name. Before that, and when anything fails, an earlier file
// of the name stays as it was; an uncommitted temporary file goes with this object.
class AtomicPdf {
public:
    explicit AtomicPdf(QString target);
    ~AtomicPdf();
    AtomicPdf(const AtomicPdf&) = delete;
    AtomicPdf& operator=(const AtomicPdf&) = delete;

    // Makes the temporary file; false when the folder does not exist or refuses it. A file-size
    // limit of the process makes a write fail from now on instead of ending the program.
    bool open(QString* error);
    QString targetPath() const { return m_target; }
    // Where the writer writes, and where a reader finds what it wrote before the commit.
    QString temporaryPath() const { return m_temp; }
    // Whether what was written is a whole PDF; error says what the system said otherwise.
    bool check(QString* error);
    bool commit(QString* error);

private:
    QString m_target;
    QString m_temp;
    int m_fd = -1; // of the file without a name
};

// Whether the PDF file ends with its trailer and every object stands where the cross-reference
// table puts it: a write that was lost anywhere in the file shifts what follows. why says what
// is missing.
bool pdfIsWhole(const QString& path, QString* why = nullptr);

// The system's words for why a file of this size could not be written in folder: the file-size
// limit or a full disk; empty when it is neither.
QString unwrittenReason(const QString& folder, qint64 size);

// Keeps SIGXFSZ from ending the program: a write past the file-size limit then fails (EFBIG)
// and is reported as such. Called by every writer of print output.
void ignoreFileSizeSignal();

} // namespace platform
