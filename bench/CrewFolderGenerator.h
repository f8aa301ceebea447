#pragma once

#include <QString>

namespace kytbench {

// Data folders for the benchmarks, written through the library's public objects so that every file holds exactly
// what the program writes: crew members with every day of some years recorded (duty periods, flight, night and
// instrument time, take-offs and landings, approaches), a remark on about one day in ten, a logbook entry on about
// one flying day in six, aircraft types with past experience, the aircraft register and settings with every total
// and summary column switched on.
//
// Writing such a folder takes minutes (each save is put on the disk), so it is made once per size in a cache
// folder (KYT_BENCH_DATA, else "bench-data" beside the benchmark binary's folder) and found there by later runs.
class CrewFolderGenerator {
public:
    // The first recorded day: 1 January 2000.
    static constexpr int kFirstDay = 36526;

    // The cached folder of `crew` crew members with `years` years each (365 days a year), written when missing.
    static QString Folder(int crew, int years);

    // The name of crew member n (from 0), as the folder's files are named.
    static QString CrewName(int n);

    // Total bytes of the files of a folder.
    static qint64 BytesOnDisk(const QString& folder);

private:
    static void Write(const QString& folder, int crew, int years);
};

}  // namespace kytbench
