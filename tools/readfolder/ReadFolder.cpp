// Prints a data folder as the library reads it: the aircraft register, then for each crew member every stored day
// that holds a duty or flight (its duty periods, flight time and the number of warnings the rule set gives) and
// every logbook entry. One line each, in a stable order, so that two folders with the same days print the same text.
// The folder itself is never written: opening a folder upgrades its files, takes back changes a kill cut short and
// writes the administrator's settings, so the tool opens a private copy of it instead (an archive folder read here
// stays as it was).
//
//     kyt_readfolder <data folder>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/HoursDayNight.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotHours.h"

namespace {

void Print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
}

QString DateText(double oleDate) {
    return kytdb::OleDate::ToDate(oleDate).toString(Qt::ISODate);
}

QString Hours(float hours) {
    return QString::number(static_cast<double>(hours), 'f', 1);
}

QString Duty(const std::shared_ptr<kytdb::TimeOnOff>& duty) {
    return QStringLiteral("%1-%2")
        .arg(duty->TimeOn(), 4, 10, QLatin1Char('0'))
        .arg(duty->TimeOff(), 4, 10, QLatin1Char('0'));
}

void PrintDays(kytdb::Pilot& pilot) {
    auto dates = pilot.Days()->ModifiedSince(0.0);
    std::sort(dates.begin(), dates.end());
    for (const double date : dates) {
        const auto day = pilot.Days()->Item(date);
        const auto hours = day->Hours();
        const auto first = hours->Duty(1);
        const auto second = hours->Duty(2);
        if (first->TimeOn() == first->TimeOff() && second->TimeOn() == second->TimeOff() && hours->FlightTime() == 0.0f)
            continue;
        Print(QStringLiteral("day %1 %2 duty %3 %4 flight %5 warnings %6")
                  .arg(pilot.Name(), DateText(date), Duty(first), Duty(second), Hours(hours->FlightTime()))
                  .arg(day->Warnings()->Count()));
    }
}

void PrintLogbook(kytdb::Pilot& pilot) {
    auto dates = pilot.Days()->ModifiedSince(0.0);
    std::sort(dates.begin(), dates.end());
    for (const double date : dates) {
        // The views live while their entries are read.
        const auto entries = pilot.Logbook()->Item(date);
        for (const auto& entry : *entries) {
            const auto aircraft = entry->Aircraft();
            Print(QStringLiteral("logbook %1 %2 %3 \"%4\" command %5 co-pilot %6")
                      .arg(pilot.Name(), DateText(date), aircraft ? aircraft->Registration() : QStringLiteral("-"),
                           entry->Details(), Hours(entry->Command()->Day() + entry->Command()->Night()),
                           Hours(entry->CoPilot()->Day() + entry->CoPilot()->Night())));
        }
    }
}

// Copies the folder's files, and the working folders of changes a kill cut short (hidden folders of files, never a
// link), into the copy; other folders (backups) are not the library's to read.
bool CopyFolder(const QString& from, const QString& to, bool withSubfolders) {
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            if (!withSubfolders || entry.isSymLink() || !entry.fileName().startsWith(u'.')) continue;
            if (!QDir().mkdir(target) || !CopyFolder(entry.filePath(), target, true)) return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            std::fprintf(stderr, "kyt_readfolder: cannot copy %s\n", qPrintable(entry.filePath()));
            return false;
        }
    }
    return true;
}

void PrintUsage(FILE* stream) {
    std::fprintf(stream,
                 "usage: kyt_readfolder <data folder>\n"
                 "Prints the aircraft register, the days and the logbook of every crew member as the library\n"
                 "reads them, from a copy of the folder: the folder itself is not written.\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && (arguments[1] == QStringLiteral("--help") || arguments[1] == QStringLiteral("-h"))) {
        PrintUsage(stdout);
        return 0;
    }
    if (arguments.size() != 2 || arguments[1].startsWith(u'-')) {
        PrintUsage(stderr);
        return 2;
    }
    if (!QFileInfo(arguments[1]).isDir()) {
        std::fprintf(stderr, "kyt_readfolder: %s is not a folder\n", qPrintable(arguments[1]));
        return 1;
    }
    QTemporaryDir copy;
    if (!copy.isValid() || !CopyFolder(arguments[1], copy.path(), true)) {
        std::fprintf(stderr, "kyt_readfolder: cannot copy the folder to read it\n");
        return 1;
    }
    try {
        auto database = std::make_shared<kytdb::KytDatabase>();
        database->OpenDatabase(copy.path());
        const auto fleet = database->Aircraft();
        for (const auto& aircraft : *fleet)
            Print(QStringLiteral("aircraft %1 %2").arg(aircraft->Registration(), aircraft->TheType()));
        const auto crew = database->Pilots();
        for (const auto& pilot : *crew) {
            Print(QStringLiteral("crew %1").arg(pilot->Name()));
            PrintDays(*pilot);
            PrintLogbook(*pilot);
        }
    } catch (const kytdb::KytError& error) {
        std::fprintf(stderr, "kyt_readfolder: %s\n", error.Description().toUtf8().constData());
        return 1;
    }
    return 0;
}
