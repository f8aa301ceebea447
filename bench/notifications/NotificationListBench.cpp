// The notification windows' lists on 200 notices, each addressed to every one of 200 crew members: the
// operator's list as it opens (every notice with its addressees read from the files) and one crew member's list.
#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include "kyt/notifications/frmNotificationsAdministration.h"
#include "kyt/notifications/frmNotificationsForCrewMember.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/records/NotificationCrewRecord.h"
#include "kytdb/records/NotificationRecord.h"
#include "platform/grid/KytGrid.h"

namespace {

// Times the lists of two notification windows against one temporary folder that both benchmarks
// share. The first call of Folder builds it: crew members are saved through the library, while
// notices and addressees are gathered as raw record bytes and written straight to their files.
// Both benchmarks call Folder before their loop, so the building is not timed, and both report an
// error unless all 200 notices are listed.
constexpr int kCrew = 200;
constexpr int kNotices = 200;

QString CrewName(int index) {
    // Padded to three digits, so 1 gives Crew001. Saved pilots, addressee records and the lookup
    // below must all use this same spelling.
    return QStringLiteral("Crew%1").arg(index, 3, 10, QLatin1Char('0'));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

// A data folder of its own, open in the library for the whole run. Half the addressees of each notice have accepted.
struct NoticeFolder {
    // Declared before the database, so it is destroyed after it and the folder outlives its user.
    QTemporaryDir dir;
    kytdb::KytDatabase database;

    NoticeFolder() {
        database.OpenDatabase(dir.path() + u'/');
        for (int crew = 1; crew <= kCrew; ++crew) database.Pilots()->Add(CrewName(crew))->Save();
        const double today = kytdb::OleDate::Today();
        QByteArray notices;
        QByteArray addressees;
        for (int notice = 1; notice <= kNotices; ++notice) {
            kytdb::NotificationRecord record;
            record.Title.SetText(QStringLiteral("Notice %1").arg(notice));
            record.Memo.SetText(QStringLiteral("Please read"));
            record.DateCreated = today - 30;
            // Spreads the dates from five days ago to fourteen days ahead: notice 20 gives today -
            // 5, notice 5 today, notice 19 today + 14.
            record.AcceptanceDate = today + notice % 20 - 5;
            notices += record.ToBytes();
            for (int crew = 1; crew <= kCrew; ++crew) {
                kytdb::NotificationCrewRecord member;
                // Ties the addressee to its notice by position, counted from 1 in the order the
                // notices are appended.
                member.NotificationRecordNumber = notice;
                member.PilotName.SetText(CrewName(crew));
                // Odd numbers keep 0, so Crew001, whose list is timed below, has accepted none.
                member.AcceptedDate = crew % 2 == 0 ? today - 1 : 0;
                addressees += member.ToBytes();
            }
        }
        WriteFile(dir.filePath(QStringLiteral("Notifications.dat")), notices);
        WriteFile(dir.filePath(QStringLiteral("NotificationsCrew.dat")), addressees);
    }
};

NoticeFolder& Folder() {
    static NoticeFolder folder;
    return folder;
}

void BM_NotificationsAdministrationList(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        // The rows are counted straight after construction, so the constructor itself has to fill
        // the grid.
        kyt::frmNotificationsAdministration window;
        if (window.grdNotifications->RowCount() != kNotices) state.SkipWithError("not every notice listed");
    }
}
BENCHMARK(BM_NotificationsAdministrationList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NotificationsForCrewMemberList(benchmark::State& state) {
    auto& folder = Folder();
    const auto pilot = folder.database.Pilots()->Item(CrewName(1));
    const auto notifications = folder.database.Notifications();
    for (auto _ : state) {
        kyt::frmNotificationsForCrewMember window;
        if (window.Load(notifications, pilot) != kNotices) state.SkipWithError("not every notice listed");
    }
}
BENCHMARK(BM_NotificationsForCrewMemberList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
