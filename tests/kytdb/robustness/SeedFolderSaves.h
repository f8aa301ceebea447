#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"

// The saves a user makes in the seed folder (fuzz/FolderHarness), each with the file it writes: the tables of
// writes that fail and of files that are links run every one of them.
namespace kyttest {

inline const QString kSeedCrew = QStringLiteral("Crew");
inline constexpr double kSeedFirstDay = 45000;  // the seed folder's first saved day, with a logbook entry

struct WriteCase {
    const char* label;
    std::function<void(kytdb::KytDatabase&)> save;
    // The file the save writes (none: the save creates its files).
    const char* file;
};

void PrintTo(const WriteCase& c, std::ostream* os);
// The text with every character but letters and digits made '_', as test names must be.
std::string AsTestName(std::string text);
// The case and its file, as a test name.
std::string CaseName(const ::testing::TestParamInfo<WriteCase>& info);

std::shared_ptr<kytdb::Pilot> SeedCrew(kytdb::KytDatabase& db);
// A day saved with these flight hours.
void SaveFlightTime(kytdb::KytDatabase& db, double day, float hours);

// Every save, one for each file of the folder at least.
std::vector<WriteCase> SeedFolderSaves();

}  // namespace kyttest
