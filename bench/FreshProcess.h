#pragma once

#include <QString>
#include <vector>

namespace kytbench {

// Measurements that only a fresh process gives: what a user waits for when the program starts on a folder (the
// memory it takes from the system, caches of the library still empty), and the memory the process holds at its
// peak, as the system counts it (the high-water mark of its resident memory). The benchmark binary starts itself
// again for each one.
class FreshProcess {
public:
    enum Task {
        kReadFloor,      // every file of the folder read whole into memory, all kept until the last is read
        kOpen,           // KytDatabase::OpenDatabase
        kOpenTotals,     // the open, then every crew member's totals on the date
        kOpenSummary,    // the open, then every crew summary column of every crew member on the date
        kRefresh,        // the open, then KytDatabase::Refresh on the folder as it is
        kChangeRefresh,  // the open, then one crew member's day file written by another program, then the refresh
    };
    struct Result {
        double seconds = 0;      // the task alone, not the start of the process; for a refresh, the refresh alone
        double peakBytes = 0;    // the process's high-water mark (VmHWM) once the task is done; for a refresh, the
                                 // mark from the end of the open on
        double openSeconds = 0;  // for a refresh, the open before it
    };

    // Runs the task in a new process of this binary; aborts the benchmark run when that process fails.
    static Result Run(Task task, const QString& folder, double date);

    // In a process that Run started: runs the task, prints what it measured and gives true. False otherwise.
    static bool RunIfAsked(int argc, char** argv);

    // This process's high-water mark of resident memory (VmHWM): the system's own count, which every page the
    // process ever touched at once enters, whoever allocated it.
    static double PeakResidentBytes();
    // The middle value (the upper one of an even count); 0 for none.
    static double Median(std::vector<double> values);
};

}  // namespace kytbench
