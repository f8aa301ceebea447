#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "kyt/transfer/DataExport.h"
#include "kyt/transfer/FAIDExport.h"
#include "kyt/transfer/RecordCounter.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsApproachTotal.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

double Date(int year, int month, int day) {
    return kytdb::OleDate::FromDate(QDate(year, month, day));
}

std::shared_ptr<kytdb::TimeOnOff> Period(int16_t on, int16_t off) {
    auto period = std::make_shared<kytdb::TimeOnOff>();
    period->setTimeOn(on);
    period->setTimeOff(off);
    return period;
}

QList<int> Percents(const QSignalSpy& spy) {
    QList<int> percents;
    for (const QList<QVariant>& arguments : spy) percents << arguments.at(0).toInt();
    return percents;
}

class ExportTest : public kyttest::KytWidgetTest {
protected:
    QTemporaryDir output;
    QLocale previousLocale;

    void TearDown() override {
        QLocale::setDefault(previousLocale);
        kyttest::KytWidgetTest::TearDown();
    }

    std::shared_ptr<kytdb::Pilot> Crew(const QString& name) { return Database().Pilots()->Item(name); }

    void StoreDay(const QString& pilot, double date, const std::function<void(kytdb::PilotHours&)>& fill) {
        auto hours = Crew(pilot)->Days()->Item(date)->Hours();
        fill(*hours);
        hours->Save(date);
    }

    void SetRemarks(const QString& pilot, double date, const QString& text) {
        Crew(pilot)->Days()->Item(date)->setRemarks(text);
    }
};

// ---- comma-separated export ----

TEST_F(ExportTest, TheCommaSeparatedFileIsQuotedDatedWithWholeYearsAndReadableInAnyLocale) {
    // A comma for decimals and two-digit years in the user's short date.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MakeCrewMember(QStringLiteral("Ann"));
    auto settings = Crew(QStringLiteral("Ann"))->Settings();
    const QStringList approaches = {"ILS", "VOR", "NDB", "GPS", "RNAV", "Loc"};
    for (int16_t i = 1; i <= 6; ++i) settings->InstrumentApproach(i)->setName(approaches[i - 1]);
    settings->Save();
    const double day0 = Date(2019, 3, 5);
    StoreDay(QStringLiteral("Ann"), day0, [](kytdb::PilotHours& hours) {
        hours.setDuty(1, Period(530, 1415));
        hours.setFlightTime(1.5f);
        hours.setInstrumentApproach(1, true);
        hours.setInstrumentApproach(3, true);
    });
    SetRemarks(QStringLiteral("Ann"), day0, QString::fromUtf8("He said \"hi\", then \u00e9"));
    SetRemarks(QStringLiteral("Ann"), day0 + 1, QStringLiteral("a remark alone"));
    StoreDay(QStringLiteral("Ann"), day0 + 2, [](kytdb::PilotHours& hours) { hours.setDuty(1, Period(800, 1200)); });
    StoreDay(QStringLiteral("Ann"), day0 + 3, [](kytdb::PilotHours& hours) { hours.NightTakeOffs = 2; });

    DataExport exporter;
    QSignalSpy percentages(&exporter, &DataExport::Percentage);
    exporter.Pilot = Crew(QStringLiteral("Ann"));
    exporter.BeginningDate = day0;
    exporter.EndingDate = day0 + 3;
    exporter.ExportLocation = output.filePath(QStringLiteral("ann.csv"));
    kyttest::WriteAll(exporter.ExportLocation, "an older export, longer than the new one will be, replaced whole");
    exporter.Export();

    const QByteArray expected =
        "\"Date\",\"Duty1On\",\"Duty1Off\",\"Duty2On\",\"Duty2Off\",\"FlightTime\",\"InstrumentFlightTime\","
        "\"NightFlightTime\",\"NightTakeOffs\",\"NightLandings\",\"ILS\",\"VOR\",\"NDB\",\"GPS\",\"RNAV\",\"Loc\","
        "\"Remarks\"\r\n"
        "05.03.2019,530,1415,0,0,1.5,0,0,0,0,True,,True,,,,\"He said \"\"hi\"\", then \xe9\"\r\n"
        "07.03.2019,800,1200,0,0,0,0,0,0,0,,,,,,,\"\"\r\n";
    EXPECT_EQ(kyttest::ReadAll(exporter.ExportLocation), expected);
    EXPECT_EQ(Percents(percentages), (QList<int>{25, 50, 75, 100, 100}));
}

TEST_F(ExportTest, AllCrewMembersGoIntoOneFileEachAndAFailureStopsWithTheReason) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Bob"));
    DataExport exporter;
    exporter.ExportMode = DataExport::kytAllPilots;
    exporter.BeginningDate = exporter.EndingDate = Date(2019, 3, 5);
    exporter.ExportLocation = output.path();
    exporter.Export();
    EXPECT_TRUE(kyttest::ReadAll(output.filePath(QStringLiteral("Ann.csv"))).startsWith("\"Date\""));
    EXPECT_TRUE(kyttest::ReadAll(output.filePath(QStringLiteral("Bob.csv"))).startsWith("\"Date\""));

    // A folder where Bob's file goes: Ann's file is written, Bob's stops the run.
    QTemporaryDir second;
    QDir(second.path()).mkdir(QStringLiteral("Bob.csv"));
    exporter.ExportLocation = second.path();
    try {
        exporter.Export();
        ADD_FAILURE() << "no error";
    } catch (const kytdb::KytError& error) {
        EXPECT_EQ(error.Number(), kytdb::ErrorNumber(kytdb::KytErrorCode::General));
        EXPECT_TRUE(error.Description().contains(QStringLiteral("Bob.csv"))) << error.Description().toStdString();
    }
    EXPECT_TRUE(QFile::exists(second.filePath(QStringLiteral("Ann.csv"))));
}

// ---- roster export ----

TEST_F(ExportTest, RosterLinesNameThePeriodsWithEnglishMonthsWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    struct Case {
        QString name;
        double date;
        int on;
        int off;
        QString line;
    };
    const std::vector<Case> cases = {
        {"Crew1", Date(2019, 3, 5), 530, 1415, "Crew1,5 Mar 2019 0530,5 Mar 2019 1415"},
        {"Crew1", Date(2019, 3, 5), 2200, 200, "Crew1,5 Mar 2019 2200,6 Mar 2019 0200"},
        {"Crew1", Date(2019, 6, 30), 0, 500, "Crew1,30 Jun 2019 0000,30 Jun 2019 0500"},
        {"Crew1", Date(2019, 12, 31), 2300, 100, "Crew1,31 Dec 2019 2300,1 Jan 2020 0100"},
        {"Smith, J", Date(2019, 9, 1), 900, 1000, "Smith  J,1 Sep 2019 0900,1 Sep 2019 1000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FAIDExport::RosterLine(c.name, c.date, c.on, c.off), c.line);
}

TEST_F(ExportTest, TheRosterHoldsEverySetPeriodInCrewDayAndPeriodOrder) {
    MakeCrewMember(QStringLiteral("Crew1"));
    MakeCrewMember(QStringLiteral("Crew2"));
    const double day0 = Date(2019, 3, 5);
    StoreDay(QStringLiteral("Crew1"), day0, [](kytdb::PilotHours& hours) { hours.setDuty(1, Period(530, 1415)); });
    StoreDay(QStringLiteral("Crew1"), day0 + 1, [](kytdb::PilotHours& hours) { hours.setDuty(2, Period(2200, 200)); });
    StoreDay(QStringLiteral("Crew1"), day0 + 2, [](kytdb::PilotHours& hours) {
        hours.setDuty(1, Period(0, 500));
        hours.setDuty(2, Period(1800, 2000));
    });
    StoreDay(QStringLiteral("Crew1"), day0 + 4, [](kytdb::PilotHours& hours) { hours.setDuty(1, Period(900, 1000)); });
    FAIDExport exporter;
    QSignalSpy percentages(&exporter, &FAIDExport::Percentage);
    exporter.BeginningDate = day0;
    exporter.EndingDate = day0 + 3;
    exporter.ExportFilePath = output.filePath(QStringLiteral("roster.avr"));
    exporter.Export({"Crew2", "Crew1"});
    EXPECT_EQ(kyttest::ReadAll(exporter.ExportFilePath),
              "Crew1,5 Mar 2019 0530,5 Mar 2019 1415\r\n"
              "Crew1,6 Mar 2019 2200,7 Mar 2019 0200\r\n"
              "Crew1,7 Mar 2019 0000,7 Mar 2019 0500\r\n"
              "Crew1,7 Mar 2019 1800,7 Mar 2019 2000\r\n");
    // Three days of duty against an estimate of six records.
    EXPECT_EQ(Percents(percentages), (QList<int>{17, 33, 50, 100}));

    exporter.ExportFilePath = output.filePath(QStringLiteral("missing/roster.avr"));
    EXPECT_THROW(exporter.Export({"Crew1"}), kytdb::KytError);
}

TEST(RecordCounterTest, CountsWholePercentsAndStartsAgainPastTheEstimate) {
    RecordCounter counter;
    QSignalSpy spy(&counter, &RecordCounter::DonePercent);
    counter.setRecordCount(3);
    for (int i = 0; i < 3; ++i) counter.DoneRecord();
    EXPECT_EQ(Percents(spy), (QList<int>{33, 67, 100}));
    counter.DoneRecord();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(counter.RecordCount(), 500);
    EXPECT_EQ(counter.CurrentIndex(), 0);

    counter.setRecordCount(0);
    counter.DoneRecord();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(counter.CurrentIndex(), 0);
}

}  // namespace
