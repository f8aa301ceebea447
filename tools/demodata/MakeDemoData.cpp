// Writes a demonstration data folder through the library: a few crew members under different rule sets, each with
// some weeks of duties and flights up to a given day, their flights in the logbook on a small aircraft register,
// and the licence agreement accepted.
//
//     kyt_demodata <empty or new folder> [last day yyyy-mm-dd] [crew member with a password]
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <memory>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/PilotFlightHours.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotAircraftTypeKYT.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace {

struct CrewMember {
    const char* name;
    kytdb::CAOSetupEnum regulation;
    int firstSignOn;  // HHMM
};

constexpr CrewMember kCrew[] = {
    {"Alice Walker", kytdb::dbCAO481Appendix4, 600},
    {"Ben Carter", kytdb::dbCAO481Appendix5, 730},
    {"Chloe Nguyen", kytdb::dbGenericRegulation, 1000},
    // No base location: the earliest sign-on pane asks for it.
    {"Dan Brooks", kytdb::dbCAO481Appendix1, 800},
};
constexpr int kDays = 42;

// Minutes after midnight as HHMM.
int16_t Hhmm(int minutes) {
    minutes %= 24 * 60;
    return static_cast<int16_t>(minutes / 60 * 100 + minutes % 60);
}

// A roster of four days on and two off; the duty and its flying vary with the day.
void StoreDay(kytdb::Pilot& pilot, const CrewMember& crew, const QDate& date, int index) {
    if (index % 6 >= 4) return;
    auto hours = pilot.Days()->Item(kytdb::OleDate::FromDate(date))->Hours();
    auto duty = std::make_shared<kytdb::TimeOnOff>();
    const int signOn = (crew.firstSignOn / 100) * 60 + crew.firstSignOn % 100 + (index % 3) * 60;
    const int signOff = signOn + 8 * 60 + (index % 2) * 90;
    duty->setTimeOn(Hhmm(signOn));
    duty->setTimeOff(Hhmm(signOff));
    hours->setDuty(1, duty);
    hours->setFlightTime(2.5f + static_cast<float>(index % 4));
    hours->setNightFlightTime(index % 5 == 0 ? 1.0f : 0.0f);
    hours->setSectors(static_cast<int16_t>(2 + index % 3));
    hours->setFlightTakeoffs(static_cast<int16_t>(1 + index % 3));
    hours->setFlightLandings(static_cast<int16_t>(1 + index % 3));
    if (hours->NightFlightTime() > 0.0f) {
        hours->NightTakeOffs = 1;
        hours->NightLandings = 1;
    }
    // Every third day some instrument flying with an approach, now and then the check.
    if (index % 3 == 0) {
        hours->setInstrumentFlightTime(1.0f);
        hours->setInstrumentGround(index % 9 == 0 ? 0.5f : 0.0f);
        hours->setInstrumentApproach(static_cast<int16_t>(1 + index / 3 % 3), true);
        hours->InstrumentFlightCheck = index == 18;
    }
    hours->Save(kytdb::DateTimeExtensions::NowUtc());
    if (index % 7 == 0) pilot.Days()->Item(kytdb::OleDate::FromDate(date))->setRemarks(QStringLiteral("Line check"));
}

// The aircraft the crew members fly, besides the register's first.
void StoreAircraft(kytdb::KytDatabase& database) {
    const struct {
        const char* registration;
        const char* type;
        kytdb::EngineConfigurationEnum engines;
    } fleet[] = {{"VH-VXA", "B737", kytdb::kytMultiEngine},
                 {"VH-QOB", "DHC-8", kytdb::kytMultiEngine},
                 {"VH-SKY", "C208", kytdb::kytSingleEngine}};
    for (const auto& plane : fleet) {
        auto aircraft = database.Aircraft()->Add(QString::fromLatin1(plane.registration));
        aircraft->setTheType(QString::fromLatin1(plane.type));
        aircraft->setEngines(plane.engines);
        aircraft->setEngineType(kytdb::kytTurbineEngine);
        aircraft->Save();
    }
}

// The day's flying as two logbook entries, which add up to the day's flight, night and instrument times.
void StoreLogbook(kytdb::KytDatabase& database, kytdb::Pilot& pilot, const QDate& date, int index) {
    if (index % 6 >= 4) return;
    const double day = kytdb::OleDate::FromDate(date);
    const float flight = 2.5f + static_cast<float>(index % 4);
    const float night = index % 5 == 0 ? 1.0f : 0.0f;
    const char* routes[] = {"BNE-SYD", "SYD-BNE", "BNE-ROK", "ROK-BNE", "BNE-HTI", "HTI-BNE"};
    const char* aircraft[] = {"VH-VXA", "VH-QOB", "VH-SKY"};
    for (int leg = 0; leg < 2; ++leg) {
        auto entry = pilot.Logbook()->Item(day)->Add();
        entry->setAircraft(database.Aircraft()->Item(QString::fromLatin1(aircraft[(index + leg) % 3])));
        entry->setDetails(QString::fromLatin1(routes[(index * 2 + leg) % 6]));
        entry->setPilotInCommand(leg == 0 ? QString() : QStringLiteral("J. Smith"));
        entry->setOtherPilotOrCrew(leg == 0 ? QStringLiteral("K. Lee") : QString());
        const float legHours = flight / 2.0f;
        if (leg == 0) {
            entry->Command()->setDay(legHours - night);
            entry->Command()->setNight(night);
        } else {
            entry->CoPilot()->setDay(legHours);
        }
        if (index % 3 == 0 && leg == 0) {
            entry->setInstrumentFlight(1.0f);
            entry->setInstrumentGround(index % 9 == 0 ? 0.5f : 0.0f);
        }
        entry->Save();
    }
}

// Personal details, duty-time aircraft types and currency checks: one expired, one due within the notice, the
// rest later or without a date.
void StoreCurrency(kytdb::Pilot& pilot, const QDate& lastDay) {
    auto settings = pilot.Settings();
    const auto details = settings->Details();
    details->setFullName(pilot.Name());
    details->setSeniority(QStringLiteral("42"));
    details->setLicenseNumber(QStringLiteral("ATPL 512345"));
    details->setCommencedEmployment(QStringLiteral("1 July 2015"));
    details->setAddress(QStringLiteral("12 Runway Street, Eagle Farm QLD 4009"));
    details->setPhone(QStringLiteral("07 3860 0000"));
    details->setComments(QStringLiteral("Type rated on the B737 and the Dash 8.\r\nNext simulator session booked."));
    details->BaseLocation()->setName(QStringLiteral("Brisbane"));
    const struct {
        const char* name;
        int days;  // from the last day; 0 for no date
        const char* comments;
        bool required;
    } checks[] = {{"Medical Expiry", 160, "Class 1", true},      {"Command Rating", 300, "", true},
                  {"Dangerous Goods", -3, "Book course", false}, {"Emergency Procedures", 12, "", false},
                  {"Line Check", 45, "Ex BNE", false},           {"Security Card", 0, "N/A", false}};
    const auto list = settings->CurrencyChecks();
    for (const auto& check : checks) {
        // A new crew member has the built-in checks already, without dates.
        std::shared_ptr<kytdb::PilotCurrencyCheck> added;
        for (const auto& existing : *list) {
            if (existing->Name() == QString::fromLatin1(check.name)) added = existing;
        }
        if (!added) added = list->Add(QString::fromLatin1(check.name));
        added->setExpiryDate(check.days == 0 ? QStringLiteral("N/A")
                                             : lastDay.addDays(check.days).toString(Qt::ISODate));
        added->setCompletedDate(lastDay.addDays(check.days - 365).toString(Qt::ISODate));
        added->setComments(QString::fromLatin1(check.comments));
        added->setIsRequired(check.required);
    }
    settings->Save();
    const char* types[] = {"B737", "DHC-8", "C208"};
    for (int slot = 1; slot <= 3; ++slot) {
        const auto type = pilot.AircraftTypesKYT()->Item(slot);
        type->setTheType(QString::fromLatin1(types[slot - 1]));
        type->setStartingHours(1000.0 * slot + 12.5);
        type->setStartingHoursReferenceDate(kytdb::OleDate::FromDate(lastDay.addDays(-400)));
        type->Save();
    }
}

// Past experience per aircraft type, complete at the end of a day more than a year back, and a brought-forward
// total for the other mode.
void StoreExperience(kytdb::Pilot& pilot, const QDate& lastDay) {
    const auto settings = pilot.Settings();
    settings->setPastExperienceHoursTotalling(kytdb::dbPastExperienceAircraftTypeTotalsBroughtForward);
    settings->setPastExperienceReferenceDate(kytdb::OleDate::FromDate(lastDay.addDays(-400)));
    settings->setInstructorTitle(1, QStringLiteral("Check"));
    settings->setInstructorTitle(2, QStringLiteral("Training"));
    settings->setInstructorTitle(3, QStringLiteral("Sim"));
    settings->Save();
    const struct {
        const char* type;
        const char* remark;
        bool multiEngine;
        float command;
        float coPilot;
        float instrument;
    } types[] = {{"B737-800", "Line training captain since 2021", true, 2140.6f, 3210.2f, 310.5f},
                 {"DHC-8", "Q400 and Q300", true, 812.3f, 1420.8f, 120.0f},
                 {"C208", "", false, 655.1f, 0.0f, 40.2f}};
    for (const auto& entry : types) {
        const auto type = pilot.AircraftTypes()->Add();
        type->setTheType(QString::fromLatin1(entry.type));
        type->setRemarks(QString::fromLatin1(entry.remark));
        const auto hours = type->PastExperience();
        const auto command = entry.multiEngine ? hours->MultiEngineCommand() : hours->SingleEngineCommand();
        command->setDay(entry.command);
        command->setNight(entry.command / 5.0f);
        (entry.multiEngine ? hours->MultiEngineCoPilot() : hours->SingleEngineCoPilot())->setDay(entry.coPilot);
        hours->setInstrumentFlight(entry.instrument);
        hours->setInstructor(1, entry.command / 10.0f);
        type->Save();
    }
    const auto set = pilot.AircraftTypes();
    set->BroughtForward()->SingleEngineDual()->setDay(150.0f);
    set->BroughtForward()->MultiEngineCommand()->setDay(3608.0f);
    set->Save();
}

void MakeCrewMember(kytdb::KytDatabase& database, const CrewMember& crew, const QDate& lastDay,
                    const QString& passwordHolder) {
    const QString name = QString::fromLatin1(crew.name);
    database.Pilots()->Add(name)->Save();
    auto pilot = database.Pilots()->Item(name);
    auto settings = pilot->Settings();
    settings->SetupForRegulation(crew.regulation);
    settings->setInstrumentApproachesCurrentMinRequired(3);
    settings->setInstrumentApproachesCurrentMinRequiredInDays(90);
    settings->setLastEntryDate(kytdb::OleDate::FromDate(lastDay));
    settings->Save();
    // Counted back from the last day, which is a day of duty and flying.
    for (int index = 0; index < kDays; ++index) {
        StoreDay(*pilot, crew, lastDay.addDays(-index), index);
        StoreLogbook(database, *pilot, lastDay.addDays(-index), index);
    }
    StoreCurrency(*pilot, lastDay);
    StoreExperience(*pilot, lastDay);
    if (name == passwordHolder) pilot->SetPassword(QStringLiteral("demo"));
}

void PrintUsage(FILE* stream) {
    std::fprintf(stream,
                 "usage: kyt_demodata <folder> [last day yyyy-mm-dd] [crew member with a password]\n"
                 "Writes a demonstration data folder through the library into an empty or new folder.\n");
}

}  // namespace

// Two notices that all but one crew member (never opened by the screenshots) have accepted: a memo and a
// document change. Their dates follow today's, since the library refuses a due date in the past.
void StoreNotices(kytdb::KytDatabase& database) {
    const QString pending = QStringLiteral("Chloe Nguyen");
    const auto notices = database.Notifications();
    const auto memo = notices->Add();
    memo->setTitle(QStringLiteral("Fuel Policy"));
    memo->setMemo(
        QStringLiteral("The minimum fuel policy changes from 1 July. Please read the memo on the crew room "
                       "notice board and accept it here."));
    memo->setAcceptanceDate(kytdb::OleDate::Today() + 10);
    memo->Save();
    const auto manual = notices->Add();
    manual->setTitle(QStringLiteral("General Operations"));
    manual->setDocumentLink(QStringLiteral("/srv/kyt/docs/Operations Manual Amendment 12.pdf"));
    manual->setAcceptanceDate(kytdb::OleDate::Today() + 3);
    manual->Save();
    for (const auto& notice : {memo, manual}) {
        const auto members = notice->CrewMembers();
        for (const auto& member : *members) {
            if (member->Pilot()->Name() != pending) member->Accept();
        }
    }
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && (arguments[1] == QStringLiteral("--help") || arguments[1] == QStringLiteral("-h"))) {
        PrintUsage(stdout);
        return 0;
    }
    // A name that starts with a dash is an option this tool does not know, never a folder to make.
    if (arguments.size() < 2 || arguments.size() > 4 || arguments[1].startsWith(u'-')) {
        PrintUsage(stderr);
        return 2;
    }
    const QString folder = QDir(arguments[1]).absolutePath();
    const QDate lastDay = arguments.size() > 2 ? QDate::fromString(arguments[2], Qt::ISODate) : QDate::currentDate();
    const QString passwordHolder = arguments.size() > 3 ? arguments[3] : QString();
    if (!lastDay.isValid() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "kyt_demodata: bad day or folder\n");
        return 2;
    }
    try {
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        database.UserLicenceAgreement()->Agree();
        // Saved first, as the program's start-up saves them: a crew member's settings read for the first time after
        // that take over the options' totals once, which would replace the rule set's totals given below.
        database.Options()->Save();
        StoreAircraft(database);
        for (const CrewMember& crew : kCrew) MakeCrewMember(database, crew, lastDay, passwordHolder);
        StoreNotices(database);
        database.CloseDatabase();
    } catch (const kytdb::KytError& error) {
        std::fprintf(stderr, "kyt_demodata: %s\n", qPrintable(error.Description()));
        return 1;
    }
    return 0;
}
