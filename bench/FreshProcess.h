#pragma once

#include <QString>

namespace kytbench {

// Measurements that only a fresh process gives: what a user waits for when the program starts on a folder (the
// memory it takes from the system, caches of the library still empty), and the memory the process holds at its
// peak, as the system counts it (the high-water mark of its resident memory). The benchmark binary starts itself
// again for each one.
class FreshProcess {
public:
    enum Task {
        kReadFloor,    // every file of the folder read whole into memory, all kept until the last is read
        kOpen,         // KytDatabase::OpenDatabase
        kOpenTotals,   // the open, then every crew member's totals on the date
        kOpenSummary,  // the open, then every crew summary column of every crew member on the date
    };
    struct Result {
        double seconds = 0;    // the task alone, not the start of the process
        double peakBytes = 0;  // the process's high-water mark (VmHWM) once the task is done
    };

    // Runs the task in a new process of this binary; aborts the benchmark run when that process fails.
    static Result Run(Task task, const QString& folder, double date);

    // In a process that Run started: runs the task, prints what it measured and gives true. False otherwise.
    static bool RunIfAsked(int argc, char** argv);
};

}  // namespace kytbench
