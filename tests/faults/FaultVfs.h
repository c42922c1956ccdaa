#pragma once

// An SQLite file system over the machine's own that fails chosen writes, for the test process:
// installed as the default, every database opened afterwards goes through it. Writes (xWrite) and
// syncs (xSync) of every file (database, journal, write-ahead log) are counted from the last
// count() or failAt(); failAt() makes the nth of its kind fail.
namespace faults {

enum class Fault {
    WriteError, // the nth write answers SQLITE_IOERR_WRITE, later ones succeed
    DiskFull,   // the nth write and every one after it answer SQLITE_FULL
    SyncError,  // the nth sync answers SQLITE_IOERR_FSYNC, later ones succeed
};

const char* faultName(Fault fault);

class FaultVfs {
public:
    static void install(); // the default VFS from now on; once is enough

    static void count();                    // counts from zero, fails nothing
    static void failAt(int n, Fault fault); // n counts from 1
    static void disarm();                   // fails nothing from now on (counting goes on)

    static int writes(); // counted since count() or failAt()
    static int syncs();
    static int failures(); // writes and syncs that were made to fail
};

} // namespace faults
