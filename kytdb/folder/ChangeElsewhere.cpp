#include "kytdb/folder/ChangeElsewhere.h"

#include <chrono>
#include <thread>

#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/CrewMemberLock.h"

namespace kytdb {

bool ChangeElsewhere::UnderWay(const QString& folder, const QString& name) {
    if (!CrewFolderListing::ChangeUnderWayIn(folder)) return false;
    CrewMemberLock lock(folder, name);
    return !lock.Look() && lock.Problem().isEmpty() && !lock.HeldByThisProgram();
}

bool ChangeElsewhere::ReadAfter(const QString& folder, const QString& name, const std::function<bool()>& read) {
    bool done = read();
    std::chrono::milliseconds wait{1};
    for (int round = 0; round < kRounds && !done && UnderWay(folder, name); ++round, wait *= 2) {
        std::this_thread::sleep_for(wait);
        done = read();
    }
    return done;
}

std::optional<DamagedCrewMember> ChangeElsewhere::DamageOf(const QString& folder, const QString& name, bool* changing) {
    std::optional<DamagedCrewMember> damaged;
    *changing = !ReadAfter(folder, name, [&] {
        damaged = DamagedCrewMember::FindIn(folder, name);
        return !damaged;
    }) && UnderWay(folder, name);
    if (*changing) damaged.reset();
    return damaged;
}

QString ChangeElsewhere::LeftOutText() {
    return QStringLiteral(
        "another program is changing them (an import, a restore, a rename or a delete); back them up once that "
        "change ends");
}

}  // namespace kytdb
