#include "bench/CrewFolderGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/HoursDayNight.h"
#include "kytdb/core/PilotFlightHours.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsApproachTotal.h"
#include "kytdb/settings/PilotSettingsFlightTotal.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"

using namespace kytdb;

namespace kytbench {
namespace {

struct AircraftKind {
    const char* registration;
    const char* type;
    EngineConfigurationEnum engines;
    EngineTypeEnum engineType;
};

constexpr std::array<AircraftKind, 6> kAircraft{{
    {"VH-KYA", "B737", kytMultiEngine, kytTurbineEngine},
    {"VH-KYB", "B737", kytMultiEngine, kytTurbineEngine},
    {"VH-KYC", "A320", kytMultiEngine, kytTurbineEngine},
    {"VH-KYD", "DHC8", kytMultiEngine, kytTurbineEngine},
    {"VH-KYE", "C172", kytSingleEngine, kytPistonEngine},
    {"VH-KYF", "PC12", kytSingleEngine, kytTurbineEngine},
}};

constexpr std::array<const char*, 8> kRemarks{
    "Positioning flight, crew rest in hotel",
    "Simulator check passed",
    "Delayed 2 hours by weather at destination",
    "Line check with training captain",
    "Standby at base, not called",
    "Medical certificate renewed",
    "Ground school: dangerous goods",
    "Diverted to alternate, fuel stop",
};

// The shape of one crew member's day, varied by day and crew member so that crew members differ.
struct DayPlan {
    bool rest = false;
    int16_t signOn = 0;
    int16_t signOff = 0;
    float flight = 0.0f;
    float night = 0.0f;
    float instrument = 0.0f;
    int16_t sectors = 0;
};

DayPlan PlanOf(int dayIndex, int crew) {
    const int n = dayIndex + crew * 13;
    DayPlan plan;
    plan.rest = n % 9 == 0 || n % 9 == 1;  // two days of rest in nine
    if (plan.rest) return plan;
    const int start = 5 + n % 6;         // signs on between 05:00 and 10:00
    const int length = 6 + (n * 7) % 6;  // for 6 to 11 hours
    plan.signOn = static_cast<int16_t>(start * 100 + (n % 4) * 15);
    plan.signOff = static_cast<int16_t>((start + length) * 100 + (n % 4) * 15);
    if (n % 3 == 0) return plan;  // a day of duty on the ground
    plan.flight = static_cast<float>(10 + (n * 11) % 50) / 10.0f;
    plan.night = n % 4 == 0 ? static_cast<float>(static_cast<int>(plan.flight * 10) / 3) / 10.0f : 0.0f;
    plan.instrument = static_cast<float>(static_cast<int>(plan.flight * 10) / 4) / 10.0f;
    plan.sectors = static_cast<int16_t>(1 + n % 4);
    return plan;
}

void SaveDay(const std::shared_ptr<PilotDays>& days, double date, const DayPlan& plan, int n) {
    const auto hours = days->Item(date)->Hours();
    if (!plan.rest) {
        hours->Duty(1)->setTimeOn(plan.signOn);
        hours->Duty(1)->setTimeOff(plan.signOff);
        hours->setFlightTime(plan.flight);
        hours->setNightFlightTime(plan.night);
        hours->setInstrumentFlightTime(plan.instrument);
        hours->setInstrumentGround(n % 17 == 0 ? 1.0f : 0.0f);
        hours->setSectors(plan.sectors);
        hours->setFlightTakeoffs(plan.sectors);
        hours->setFlightLandings(plan.sectors);
        hours->NightTakeOffs = plan.night > 0 ? 1 : 0;
        hours->NightLandings = plan.night > 0 ? 1 : 0;
        hours->InstrumentFlightCheck = n % 97 == 0;
        for (int16_t kind = 1; kind <= 6; ++kind) hours->setInstrumentApproach(kind, n % (11 + 5 * kind) == 0);
        hours->DutyInfo = QStringLiteral("RPT%1").arg(n % 7);
    }
    hours->Save(date + 0.75);
}

void SaveLogbookEntry(const std::shared_ptr<Pilot>& pilot, double date, const DayPlan& plan, int n) {
    const auto entry = pilot->Logbook()->Item(date)->Add();
    const AircraftKind& kind = kAircraft[static_cast<size_t>(n % 4)];
    entry->setAircraft(KytDatabase().Aircraft()->Item(QString::fromLatin1(kind.registration)));
    entry->setPilotInCommand(n % 2 == 0 ? pilot->Name() : QStringLiteral("Capt. R. Lindqvist"));
    entry->setOtherPilotOrCrew(QStringLiteral("F/O M. Okafor, C/C J. Brennan"));
    entry->setDetails(QStringLiteral("YSSY-YBBN-YSSY, %1 sectors").arg(plan.sectors));
    const auto& hours = n % 2 == 0 ? entry->Command() : entry->CoPilot();
    hours->setDay(plan.flight - plan.night);
    hours->setNight(plan.night);
    entry->setInstrumentFlight(plan.instrument);
    entry->Save();
}

void SetUpCrewMember(const std::shared_ptr<Pilot>& pilot, int crew) {
    const auto settings = pilot->Settings();
    const std::array<int16_t, 4> resets{0, 2, 0, 3};
    for (int16_t i = 1; i <= 4; ++i) {
        settings->FlightTotal(i)->setEnabled(true);
        settings->FlightTotal(i)->setDaysResetOnConsecutiveDaysRest(resets[static_cast<size_t>(i - 1)]);
    }
    for (int16_t i = 1; i <= 6; ++i) settings->InstrumentApproach(i)->setEnabled(true);
    settings->Details()->setFullName(QStringLiteral("Crew Member %1").arg(crew));
    settings->Details()->setLicenseNumber(QStringLiteral("ATPL %1").arg(100000 + crew * 37));
    settings->Details()->setPhone(QStringLiteral("+61 2 5550 %1").arg(1000 + crew));
    settings->Save();

    const auto types = pilot->AircraftTypes();
    for (int i = 0; i < 4; ++i) {
        const auto type = types->Add();
        type->setTheType(QString::fromLatin1(kAircraft[static_cast<size_t>(i)].type) + (i == 1 ? "-800" : ""));
        type->setRemarks(QStringLiteral("Endorsed %1").arg(1990 + (crew + i) % 10));
        type->PastExperience()->SingleEngineCommand()->setDay(static_cast<float>(50 + crew % 40));
        type->PastExperience()->setInstrumentFlight(static_cast<float>(10 + i));
        type->Save();
    }
}

void WriteCrewMember(int crew, int years) {
    const auto pilot = KytDatabase().Pilots()->Add(CrewFolderGenerator::CrewName(crew));
    pilot->Save();
    SetUpCrewMember(pilot, crew);
    const auto days = pilot->Days();
    for (int i = 0; i < years * 365; ++i) {
        const double date = CrewFolderGenerator::kFirstDay + i;
        const int n = i + crew * 13;
        const DayPlan plan = PlanOf(i, crew);
        SaveDay(days, date, plan, n);
        if (plan.flight > 0 && n % 6 == 2) SaveLogbookEntry(pilot, date, plan, n);
        if (n % 10 == 3) {
            days->Item(date)->setRemarks(QString::fromLatin1(kRemarks[static_cast<size_t>(n % kRemarks.size())]));
        }
    }
}

void WriteSharedData() {
    for (const AircraftKind& kind : kAircraft) {
        const auto aircraft = KytDatabase().Aircraft()->Add(QString::fromLatin1(kind.registration));
        aircraft->setTheType(QString::fromLatin1(kind.type));
        aircraft->setEngines(kind.engines);
        aircraft->setEngineType(kind.engineType);
        aircraft->Save();
    }
}

void ShowEveryColumn() {
    const auto setups = KytDatabase().SummaryItemSetups()->All();
    for (const auto& setup : *setups) {
        setup->setVisible(true);
        setup->Save();
    }
}

QString CacheRoot() {
    const QByteArray configured = qgetenv("KYT_BENCH_DATA");
    if (!configured.isEmpty()) return QString::fromLocal8Bit(configured);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data");
}

// Where the folder is written before it moves into the cache: memory when the system offers it, since every save
// is put on the disk and a disk takes milliseconds for each.
QString ScratchRoot(const QString& cache) {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : cache;
}

bool CopyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
    }
    return true;
}

}  // namespace

QString CrewFolderGenerator::CrewName(int n) {
    return QStringLiteral("Crew%1").arg(n, 3, 10, QLatin1Char('0'));
}

qint64 CrewFolderGenerator::BytesOnDisk(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) total += file.size();
    return total;
}

QString CrewFolderGenerator::Folder(int crew, int years) {
    const QString cache = QDir(CacheRoot()).absolutePath();
    const QString folder = cache + QStringLiteral("/crew%1-years%2").arg(crew).arg(years);
    if (QFileInfo(folder).isDir()) return folder;
    std::fprintf(stderr, "Writing a data folder of %d crew members with %d years each into %s ...\n", crew, years,
                 qPrintable(folder));
    QDir().mkpath(cache);
    QTemporaryDir scratch(ScratchRoot(cache) + QStringLiteral("/kyt-bench-XXXXXX"));
    Write(scratch.path(), crew, years);
    // Complete or not there at all: an interrupted run never leaves a folder that a later one would take.
    const QString partial = folder + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    if (!CopyFolder(scratch.path(), partial) || !QDir().rename(partial, folder)) {
        qFatal("Could not store the generated folder in %s", qPrintable(folder));
    }
    return folder;
}

void CrewFolderGenerator::Write(const QString& folder, int crew, int years) {
    // Cheap password hashes: the folder is written once, and settings are saved often while writing it.
    SetupOptionsAll::SetPasswordHashCost(4);
    KytDatabase database;
    database.OpenDatabase(folder);
    WriteSharedData();
    for (int c = 0; c < crew; ++c) WriteCrewMember(c, years);
    ShowEveryColumn();
    database.CloseDatabase();
}

}  // namespace kytbench
