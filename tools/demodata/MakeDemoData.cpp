// Writes a demonstration data folder through the library: a few crew members under different rule sets, each with
// some weeks of duties and flights up to a given day, and the licence agreement accepted.
//
//     kyt_demodata <empty or new folder> [last day yyyy-mm-dd] [crew member with a password]
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <memory>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "kytdb/settings/GlobalOptions.h"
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
    for (int index = 0; index < kDays; ++index) StoreDay(*pilot, crew, lastDay.addDays(-index), index);
    if (name == passwordHolder) pilot->SetPassword(QStringLiteral("demo"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: kyt_demodata <folder> [last day yyyy-mm-dd] [crew member with a password]\n");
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
        for (const CrewMember& crew : kCrew) MakeCrewMember(database, crew, lastDay, passwordHolder);
        database.CloseDatabase();
    } catch (const kytdb::KytError& error) {
        std::fprintf(stderr, "kyt_demodata: %s\n", qPrintable(error.Description()));
        return 1;
    }
    return 0;
}
