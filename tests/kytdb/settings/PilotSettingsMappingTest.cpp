/*
 * Checks how a pilot's settings travel between three places: the object a test gets from Load, the
 * cached record behind Record, and the file on disk. Saving goes from the object through the
 * record to the file, and Reload makes the next read start from the file again. A table of setters
 * and matching expectations drives the main round trip. The tests after it cover values that are
 * cut, refused or made anew, the one-time take-over of installation-wide totals, and the numbered
 * slots that hold currency checks.
 */
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/PilotSettingsMapping.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "kytdb/records/SetupOptionsCache.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotDetails.h"
#include "tests/support/PilotSettingsTestSupport.h"
#include "tests/support/SettingsTestSupport.h"

using namespace kytdb;
using namespace pilotsettingstest;

namespace {

// A rule-based limit reads as 0 here, so the hours expected in the table also prove that the limit
// came back as one of fixed hours.
int16_t LimitHours(const std::shared_ptr<ITotalItemLimit>& limit) {
    return Data::GetTotalLimitHours(limit);
}

// One mapped value: how to change it, and how to see the change after it went through the file.
struct MappedField {
    // Shown when an expectation fails. The entries made in loops share one label, which is why
    // several of them add the index to the message.
    const char* field;
    std::function<void(PilotSettings&)> set;
    std::function<void(const PilotSettings&)> expect;
};

// The setters all run on one object, in table order, before a single save, so an entry must not
// disturb what another one set. Values should differ from what a fresh record holds, or an entry
// would pass without being stored.
std::vector<MappedField> MappedFields() {
    std::vector<MappedField> fields = {
        {"CAOSetup", [](PilotSettings& s) { s.setCAOSetup(dbCAO481Appendix6); },
         [](const PilotSettings& s) { EXPECT_EQ(s.CAOSetup(), dbCAO481Appendix6); }},
        {"LastEntryDate", [](PilotSettings& s) { s.setLastEntryDate(Date(2021, 3, 4)); },
         [](const PilotSettings& s) { EXPECT_EQ(s.LastEntryDate(), Date(2021, 3, 4)); }},
        {"PastExperienceReferenceDate", [](PilotSettings& s) { s.setPastExperienceReferenceDate(Date(2019, 7, 1)); },
         [](const PilotSettings& s) { EXPECT_EQ(s.PastExperienceReferenceDate(), Date(2019, 7, 1)); }},
        {"PastExperienceHoursTotalling",
         [](PilotSettings& s) { s.setPastExperienceHoursTotalling(dbPastExperienceAircraftTypeTotalsBroughtForward); },
         [](const PilotSettings& s) {
             EXPECT_EQ(s.PastExperienceHoursTotalling(), dbPastExperienceAircraftTypeTotalsBroughtForward);
         }},
        {"CrewGroup", [](PilotSettings& s) { s.setCrewGroup(Data::NewCrewGroups()->Item(dbCrewGroupEngineers)); },
         [](const PilotSettings& s) { EXPECT_EQ(s.CrewGroup()->TheType(), dbCrewGroupEngineers); }},
        {"DisplayReportCertification", [](PilotSettings& s) { s.setDisplayReportCertification(true); },
         [](const PilotSettings& s) { EXPECT_TRUE(s.DisplayReportCertification()); }},
        {"StartingFlightHours", [](PilotSettings& s) { s.setStartingFlightHours(1234.75); },
         [](const PilotSettings& s) { EXPECT_EQ(s.StartingFlightHours(), 1234.75); }},
        {"StartingFlightHoursReferenceDate",
         [](PilotSettings& s) { s.setStartingFlightHoursReferenceDate(Date(2018, 12, 31)); },
         [](const PilotSettings& s) { EXPECT_EQ(s.StartingFlightHoursReferenceDate(), Date(2018, 12, 31)); }},
        {"CurrencyCheckPriorDaysNotice", [](PilotSettings& s) { s.setCurrencyCheckPriorDaysNotice(45); },
         [](const PilotSettings& s) { EXPECT_EQ(s.CurrencyCheckPriorDaysNotice(), 45); }},
        {"Part61DataUpgraded", [](PilotSettings& s) { s.setPart61DataUpgraded(true); },
         [](const PilotSettings& s) { EXPECT_TRUE(s.Part61DataUpgraded()); }},
        {"OpenToRecord", [](PilotSettings& s) { s.setOpenToRecord(TodaysRecord); },
         [](const PilotSettings& s) { EXPECT_EQ(s.OpenToRecord(), TodaysRecord); }},
        {"EmailAddress", [](PilotSettings& s) { s.setEmailAddress("smith@example.org"); },
         [](const PilotSettings& s) { EXPECT_EQ(s.EmailAddress(), "smith@example.org"); }},
        {"InstrumentApproachesCurrentMinRequired",
         [](PilotSettings& s) { s.setInstrumentApproachesCurrentMinRequired(5); },
         [](const PilotSettings& s) { EXPECT_EQ(s.InstrumentApproachesCurrentMinRequired(), 5); }},
        {"InstrumentApproachesCurrentMinRequiredInDays",
         [](PilotSettings& s) { s.setInstrumentApproachesCurrentMinRequiredInDays(120); },
         [](const PilotSettings& s) { EXPECT_EQ(s.InstrumentApproachesCurrentMinRequiredInDays(), 120); }},
        {"DutyTotal days and limits",
         [](PilotSettings& s) {
             // Four different numbers, so days and hours, or the first and second total, cannot be
             // exchanged without a failure.
             s.DutyTotal(1)->setDays(8);
             s.DutyTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(55));
             s.DutyTotal(2)->setDays(15);
             s.DutyTotal(2)->setMaxHours(KytCommon::NewTotalItemLimit(110));
         },
         [](const PilotSettings& s) {
             EXPECT_EQ(s.DutyTotal(1)->Days(), 8);
             EXPECT_EQ(LimitHours(s.DutyTotal(1)->MaxHours()), 55);
             EXPECT_EQ(s.DutyTotal(2)->Days(), 15);
             EXPECT_EQ(LimitHours(s.DutyTotal(2)->MaxHours()), 110);
         }},
        {"AircraftTypeTotal days",
         [](PilotSettings& s) {
             s.AircraftTypeTotal(1)->setDays(36);
             s.AircraftTypeTotal(2)->setDays(71);
         },
         [](const PilotSettings& s) {
             EXPECT_EQ(s.AircraftTypeTotal(1)->Days(), 36);
             EXPECT_EQ(s.AircraftTypeTotal(2)->Days(), 71);
         }},
        {"single totals",
         [](PilotSettings& s) {
             // The days run from 91 to 98 with no repeat. These totals are much alike, and equal
             // values would hide one being stored in another's place.
             s.SectorTotal(1)->setDays(91);
             s.NightFlightTotal(1)->setDays(92);
             s.FlightTakeoffAndLandingsTotal(1)->setDays(93);
             s.FlightTakeoffAndLandingsTotal(1)->setRequired(4);
             s.NightTakeoffAndLandingsTotal(1)->setDays(94);
             s.NightTakeoffAndLandingsTotal(1)->setRequired(5);
             s.InstrumentFlightTimeTotal(1)->setDays(95);
             s.InstrumentGroundTotal(1)->setDays(96);
             s.InstrumentTimeTotal(1)->setDays(97);
             s.InstrumentFlightCheckDue(1)->setDays(98);
         },
         [](const PilotSettings& s) {
             EXPECT_EQ(s.SectorTotal(1)->Days(), 91);
             EXPECT_EQ(s.NightFlightTotal(1)->Days(), 92);
             EXPECT_EQ(s.FlightTakeoffAndLandingsTotal(1)->Days(), 93);
             EXPECT_EQ(s.FlightTakeoffAndLandingsTotal(1)->Required(), 4);
             EXPECT_EQ(s.NightTakeoffAndLandingsTotal(1)->Days(), 94);
             EXPECT_EQ(s.NightTakeoffAndLandingsTotal(1)->Required(), 5);
             EXPECT_EQ(s.InstrumentFlightTimeTotal(1)->Days(), 95);
             EXPECT_EQ(s.InstrumentGroundTotal(1)->Days(), 96);
             EXPECT_EQ(s.InstrumentTimeTotal(1)->Days(), 97);
             EXPECT_EQ(s.InstrumentFlightCheckDue(1)->Days(), 98);
         }},
        {"Details",
         [](PilotSettings& s) {
             const auto& d = s.Details();
             d->setFullName("John Smith");
             d->setSeniority("12");
             d->setLicenseNumber("L-123");
             d->setCommencedEmployment("1 May 2001");
             d->setAddress("1 Main St");
             d->setPhone("555 1234");
             d->setFax("555 4321");
             d->setComments("Line 1");
             d->setParentOrGuardian("Jane Smith");
             d->BaseLocation()->setName("Cairns");
             d->BaseLocation()->setLatitude(-16.88);
             d->BaseLocation()->setLongitude(145.75);
         },
         [](const PilotSettings& s) {
             const auto& d = s.Details();
             EXPECT_EQ(d->FullName(), "John Smith");
             EXPECT_EQ(d->Seniority(), "12");
             EXPECT_EQ(d->LicenseNumber(), "L-123");
             EXPECT_EQ(d->CommencedEmployment(), "1 May 2001");
             EXPECT_EQ(d->Address(), "1 Main St");
             EXPECT_EQ(d->Phone(), "555 1234");
             EXPECT_EQ(d->Fax(), "555 4321");
             EXPECT_EQ(d->Comments(), "Line 1");
             EXPECT_EQ(d->ParentOrGuardian(), "Jane Smith");
             EXPECT_EQ(d->BaseLocation()->Name(), "Cairns");
             // Compared exactly. -16.88 has no exact binary form, so a trip through single
             // precision would change it and fail here.
             EXPECT_EQ(d->BaseLocation()->Latitude(), -16.88);
             EXPECT_EQ(d->BaseLocation()->Longitude(), 145.75);
             EXPECT_TRUE(d->BaseLocation()->LocationIsSet());
         }},
        {"CurrencyChecks",
         [](PilotSettings& s) {
             const auto check = s.CurrencyChecks()->Add("Medical");
             check->setExpiryDate("2030-05-06");
             check->setCompletedDate("2029-05-06");
             check->setIsRequired(true);
             check->setComments("Class 1");
         },
         [](const PilotSettings& s) {
             // Stops this check before Item(1) is asked for on an empty list. A count of exactly 1
             // also needs the stored checks to have been cleared before the settings were loaded.
             ASSERT_EQ(s.CurrencyChecks()->Count(), 1);
             const auto& check = s.CurrencyChecks()->Item(1);
             EXPECT_EQ(check->Name(), "Medical");
             EXPECT_EQ(check->ExpiryDate(), "2030-05-06");
             EXPECT_EQ(check->CompletedDate(), "2029-05-06");
             EXPECT_TRUE(check->IsRequired());
             EXPECT_EQ(check->Comments(), "Class 1");
         }},
    };
    for (int16_t i = 1; i <= 3; ++i) {
        const QString title = QStringLiteral("Title %1").arg(i);
        // The lambdas run long after the loop has ended, so index and title are captured by value.
        // A reference to either would dangle.
        fields.push_back({"InstructorTitle", [=](PilotSettings& s) { s.setInstructorTitle(i, title); },
                          [=](const PilotSettings& s) { EXPECT_EQ(s.InstructorTitle(i), title) << i; }});
    }
    for (int16_t i = 1; i <= 4; ++i) {
        fields.push_back({"FlightTotal",
                          [=](PilotSettings& s) {
                              const auto& t = s.FlightTotal(i);
                              t->setDays(static_cast<int16_t>(10 * i));
                              t->setMaxHours(KytCommon::NewTotalItemLimit(static_cast<int16_t>(100 * i)));
                              // Totals 1 and 3 are on, 2 and 4 off, so neither a constant nor a
                              // shifted index passes.
                              t->setEnabled(i % 2 == 1);
                              // Sets a bit above the low byte: for total 1 the value is 257. It
                              // would come back as 1 if the flags were stored in eight bits.
                              t->setUserEditableFlags(i | 0x100);
                              t->setInformation(QStringLiteral("Clause %1").arg(i));
                              t->setDaysResetOnConsecutiveDaysRest(static_cast<int16_t>(i + 1));
                          },
                          [=](const PilotSettings& s) {
                              const auto& t = s.FlightTotal(i);
                              EXPECT_EQ(t->Days(), 10 * i);
                              EXPECT_EQ(LimitHours(t->MaxHours()), 100 * i);
                              EXPECT_EQ(t->Enabled(), i % 2 == 1);
                              EXPECT_EQ(t->UserEditableFlags(), i | 0x100);
                              EXPECT_EQ(t->Information(), QStringLiteral("Clause %1").arg(i));
                              EXPECT_EQ(t->DaysResetOnConsecutiveDaysRest(), i + 1);
                          }});
    }
    for (int16_t i = 1; i <= 16; ++i) {
        const QString name = QStringLiteral("Unit %1").arg(i);
        fields.push_back({"DutyUnitTotal", [=](PilotSettings& s) { s.DutyUnitTotal(i)->setName(name); },
                          [=](const PilotSettings& s) { EXPECT_EQ(s.DutyUnitTotal(i)->Name(), name) << i; }});
    }
    for (int16_t i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("APP %1").arg(i);
        fields.push_back({"InstrumentApproach",
                          [=](PilotSettings& s) {
                              s.InstrumentApproach(i)->setName(name);
                              // The even approaches are on here, the opposite of the flight totals
                              // above.
                              s.InstrumentApproach(i)->setEnabled(i % 2 == 0);
                              s.InstrumentApproach(i)->setDays(static_cast<int16_t>(40 + i));
                          },
                          [=](const PilotSettings& s) {
                              EXPECT_EQ(s.InstrumentApproach(i)->Name(), name);
                              EXPECT_EQ(s.InstrumentApproach(i)->Enabled(), i % 2 == 0);
                              EXPECT_EQ(s.InstrumentApproach(i)->Days(), 40 + i);
                          }});
    }
    return fields;
}

class PilotSettingsMappingTest : public PilotSettingsTest {};

// Writes the whole table with one save and reads it through a new object after a reload, so a
// value that only stayed in memory cannot pass.
TEST_F(PilotSettingsMappingTest, EveryMappedFieldSurvivesSaveAndAFreshRead) {
    // Entries beyond the ones the settings map keep what the record holds.
    Record()->setDutyTotalDays(3, 77);
    Record()->setInstructorTitle(4, "Fourth");
    // The table adds one check and expects to find one, so checks already stored must go first.
    ClearStoredChecks();
    Record()->WriteOptions();

    const auto settings = Load();
    const auto fields = MappedFields();
    // All setters run before the save. Saving after each one would not show whether two fields
    // share the same place in the record.
    for (const auto& field : fields) field.set(*settings);
    settings->Save();
    // The save stamps the object itself. After the reload the same double has to come back from
    // the file, unrounded.
    const double saved = settings->ModifiedDateTimeUTC();
    EXPECT_NE(saved, 0.0);

    Reload();
    const auto reread = Load();
    for (const auto& field : fields) {
        SCOPED_TRACE(field.field);
        field.expect(*reread);
    }
    EXPECT_EQ(reread->ModifiedDateTimeUTC(), saved);
    // The settings map two duty totals and three instructor titles. Saving must change those
    // entries in the existing record and not build a new one, or the third total and fourth title
    // would be lost.
    EXPECT_EQ(Record()->DutyTotalDays(3), 77);
    EXPECT_EQ(Record()->InstructorTitle(4), "Fourth");
}

TEST_F(PilotSettingsMappingTest, TextsAreTrimmedOnLoadAndCutToTheirFieldOnSave) {
    // Changing the cached record is enough here, because Load reads from it. The trailing blanks
    // are gone in the loaded object.
    Record()->setDutyUnitNames(1, "Standby   ");
    Record()->setApproachNames(1, "RNP");
    const auto settings = Load();
    EXPECT_EQ(settings->DutyUnitTotal(1)->Name(), "Standby");
    EXPECT_EQ(settings->InstrumentApproach(1)->Name(), "RNP");

    // Text that is too long is not refused but cut on the way to the file: 25 characters become 20
    // for a duty unit name, and 120 become 100 for the e-mail address.
    settings->DutyUnitTotal(2)->setName(QString(25, QLatin1Char('u')));
    settings->setEmailAddress(QString(120, QLatin1Char('e')));
    settings->Save();
    Reload();
    const auto reread = Load();
    EXPECT_EQ(reread->DutyUnitTotal(2)->Name(), QString(20, QLatin1Char('u')));
    EXPECT_EQ(reread->EmailAddress(), QString(100, QLatin1Char('e')));
}

// An unknown group number must not make the settings unreadable. 7 falls back to the group of all,
// while a known number still finds its own group.
TEST_F(PilotSettingsMappingTest, AStoredGroupTypeThatNoGroupHasLoadsAsEveryone) {
    Record()->setCrewGroupType(7);
    EXPECT_EQ(Load()->CrewGroup()->TheType(), dbCrewGroupAll);
    Record()->setCrewGroupType(dbCrewGroupCrew);
    EXPECT_EQ(Load()->CrewGroup()->Name(), "Crew");
}

// A rule-based limit has no single number to store, so it is worked out again at load from the
// rule set and the days. The fixed 50 hours set first show both halves: they are stored as given,
// and the next load still replaces them with the rule's limit.
TEST_F(PilotSettingsMappingTest, ARuleBasedDutyLimitIsStoredAsZeroAndMadeAgainOnLoad) {
    auto settings = Load();
    settings->setCAOSetup(dbCAO481Appendix4B);
    settings->DutyTotal(1)->setDays(7);
    settings->DutyTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(50));
    settings->Save();
    // The object still holds the fixed limit it was given. Setting the rule set and the days does
    // not exchange it before the next load.
    EXPECT_EQ(Record()->DutyMaxHours1(), 50);

    settings = Load();
    const auto& limit = settings->DutyTotal(1)->MaxHours();
    // The cast gives null because the limit is no longer the fixed-hours type. The second duty
    // total, checked below, keeps that type.
    EXPECT_EQ(std::dynamic_pointer_cast<TotalItemLimit>(limit), nullptr);
    EXPECT_EQ(limit->Information(), "40 or 60 hours");
    EXPECT_TRUE(settings->DutyTotal(1)->RemainingVisible());  // without asking the rule for a value
    EXPECT_NE(std::dynamic_pointer_cast<TotalItemLimit>(settings->DutyTotal(2)->MaxHours()), nullptr);

    settings->Save();
    // The loaded limit is now rule-based, so this save overwrites the 50 with 0. The reload after
    // it shows that 0 is enough to get the same limit back.
    EXPECT_EQ(Record()->DutyMaxHours1(), 0);
    Reload();
    EXPECT_EQ(Load()->DutyTotal(1)->MaxHours()->Information(), "40 or 60 hours");
}

// A stored 0 therefore does not tell a missing limit from a rule-based one. As the test above
// shows, the second kind is made again without help from the stored hours.
TEST_F(PilotSettingsMappingTest, TotalLimitHoursAreZeroForNullAndRuleBasedLimits) {
    EXPECT_EQ(Data::GetTotalLimitHours(nullptr), 0);
    EXPECT_EQ(Data::GetTotalLimitHours(std::make_shared<DayRuleLimit>()), 0);
    EXPECT_EQ(Data::GetTotalLimitHours(KytCommon::NewTotalItemLimit(90)), 90);
}

// A refused value must not leave part of the change in the cached record, where a later write for another
// reason would carry it into the file.
TEST_F(PilotSettingsMappingTest, ARefusedSaveLeavesTheCachedRecordAsItWas) {
    struct Case {
        const char* label;
        // Puts in a value that the object accepts but the record has no room for, so the refusal
        // comes at the save and not at the setter.
        std::function<void(PilotSettings&)> spoil;
        int32_t number;
        QString description;
    };
    // 70000 is above 32767, the largest signed 16-bit number, and 300 is above 255, the largest
    // byte.
    const std::vector<Case> cases = {
        {"CAOSetup beyond 16 bits", [](PilotSettings& s) { s.setCAOSetup(static_cast<CAOSetupEnum>(70000)); }, 6,
         "Overflow"},
        {"OpenToRecord beyond a byte", [](PilotSettings& s) { s.setOpenToRecord(static_cast<OpenToRecordMode>(300)); },
         6, "Overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto settings = Load();
        // Two valid changes go in beside the bad one. If the save wrote fields into the cached
        // record as it went, one of them could be left there after the error.
        settings->setEmailAddress("changed@example.org");
        settings->DutyTotal(1)->setDays(9);
        c.spoil(*settings);
        kyttest::ExpectKytError([&] { settings->Save(); }, c.number, c.description);
        Record()->WriteOptions();  // a later write for some other reason
        Reload();
        // The values from before the change, read back from the file: an empty address and 7 days,
        // not 9.
        EXPECT_EQ(Record()->EmailAddress(), "");
        EXPECT_EQ(Record()->DutyTotalDays(1), 7);
    }
}

TEST_F(PilotSettingsMappingTest, AStoredZeroApproachCurrencyLoadsButIsRefusedOnSaveWithoutAnyChangeApplied) {
    // The database is closed while the bytes are edited and opened again afterwards, so the next
    // read has to take the edited file and not a cached record.
    Data::CloseDatabase();
    QByteArray bytes = kyttest::ReadAll(SettingsPath());
    // 10757 is the byte position in the file of the value read back below. It has to follow if the
    // record's layout changes.
    settingstest::PutInt16(bytes, 10757, 0);
    kyttest::WriteAll(SettingsPath(), bytes);
    Data::OpenDatabase(m_dir.path());

    const auto settings = Load();
    // The load lets 0 through although a save demands at least 1, so a file holding 0 can still be
    // opened and corrected.
    EXPECT_EQ(settings->InstrumentApproachesCurrentMinRequired(), 0);
    settings->setEmailAddress("changed@example.org");
    kyttest::ExpectKytError([&] { settings->Save(); }, kInvalidArgument,
                            "Invalid argument InstrumentApproachesCurrentMinRequired must be >= 1");
    EXPECT_EQ(Record()->EmailAddress(), "");

    // The refused object stays usable. Once the value is valid, the same object saves both this
    // change and the address that was held back before.
    settings->setInstrumentApproachesCurrentMinRequired(2);
    settings->Save();
    EXPECT_EQ(Record()->InstrumentApproachesCurrentMinRequired(), 2);
    EXPECT_EQ(Record()->EmailAddress(), "changed@example.org");
}

TEST_F(PilotSettingsMappingTest, AStoredValueThatASetterRefusesFailsTheLoad) {
    Data::CloseDatabase();
    QByteArray bytes = kyttest::ReadAll(SettingsPath());
    // Loading accepts 0 but nothing below it, so -2 fails already when the file's value is handed
    // to the setter.
    settingstest::PutInt16(bytes, 10757, -2);
    kyttest::WriteAll(SettingsPath(), bytes);
    Data::OpenDatabase(m_dir.path());
    kyttest::ExpectKytError([] { Load(); }, kInvalidArgument,
                            "Invalid argument InstrumentApproachesCurrentMinRequired must be >= 0");

    // The first bad value is replaced before the second is planted. Otherwise the load could stop
    // at -2 again and never show that 0 days are refused as well.
    Record()->setInstrumentApproachesCurrentMinRequired(3);
    Record()->setInstrumentFlightCheckDueDays(1, 0);
    kyttest::ExpectKytError([] { Load(); }, kInvalidArgument, "Invalid argument 0");
}

TEST_F(PilotSettingsMappingTest, AFailedWriteLeavesTheCachedRecordAsItWas) {
    // Held as the main window holds the crew member it shows: what the test then does to the file stands for what
    // no check under another hold would let through.
    kytdb::CrewMemberLock shown(m_folder, QStringLiteral("Smith"));
    ASSERT_TRUE(shown.TryAcquire());
    kytdb::Data::RefuseChangedPilot(QStringLiteral("Smith"));
    const auto settings = Load();
    settings->setEmailAddress("changed@example.org");
    // A folder where the file was makes the replacing rename fail, even for a privileged user.
    ASSERT_TRUE(QFile::remove(SettingsPath()));
    // The directory gets a child so that it is not empty. An empty one could be removed by a plain
    // rmdir to make way for the file.
    ASSERT_TRUE(QDir().mkpath(SettingsPath() + QStringLiteral("/blocker")));
    EXPECT_THROW(settings->Save(), KytError);
    // The record is as it was before the save. If it kept the new address, memory and disk would
    // disagree and a later write could bring the change back.
    EXPECT_EQ(Record()->EmailAddress(), "");
}

// Each Load gives an object with its own values. A save writes them all and not just the changed
// ones, so the second object puts back the empty address it was loaded with.
TEST_F(PilotSettingsMappingTest, TwoViewsDoNotSeeEachOthersChangesAndTheLastSaveWins) {
    const auto first = Load();
    const auto second = Load();
    first->setEmailAddress("first@example.org");
    EXPECT_EQ(second->EmailAddress(), "");
    first->Save();
    second->Save();
    EXPECT_EQ(Load()->EmailAddress(), "");
}

TEST_F(PilotSettingsMappingTest, TheSettingsOfAnUnknownCrewMemberCannotBeRead) {
    EXPECT_THROW(Load("Nobody"), KytError);
}

// ---- the one-time take-over of the installation-wide totals settings ----

class MigrationTest : public PilotSettingsTest {
protected:
    // Fills the installation-wide options in memory. Arrays count from 0 and the settings from 1,
    // so FlightTotalDays[3] turns up as FlightTotal(4) and ApproachDays[5] as
    // InstrumentApproach(6). The caller must set ModifiedDateTimeUTC as well, since that decides
    // whether the options count as saved.
    static void SetLegacyTotals(int16_t dutyDays) {
        GlobalOptionsRecord& options = Data::GetGlobalOptionsRecord();
        options.DutyTotalDays[0] = dutyDays;
        options.FlightTotalDays[3] = 300;
        options.AircraftTypeTotalDays[1] = 60;
        options.DutyUnitNames[0].SetText("Reserve");
        options.ApproachDays[5] = 45;
        options.ApproachNames[5].SetText("LOC");
        options.ApproachEnabled[5] = 0;
        options.NightFlightTotalDays[0] = 80;
        options.FlightTotalDaysResetOnConsecutiveDaysRest[1] = 3;
        options.InstrumentApproachesCurrentMinRequired = 6;
        // A value the settings record cannot hold is not taken over.
        options.InstrumentApproachesCurrentMinRequiredInDays = 0;
    }
    // Smith's settings file as one from before the totals moved to the crew member: not migrated yet.
    void MakeLegacy() const {
        QByteArray bytes = kyttest::ReadAll(SettingsPath());
        // Both bytes at 10205 and 10206 are written below, so the file must be at least 10207
        // bytes long.
        ASSERT_GT(bytes.size(), 10206);
        bytes[10205] = 0;
        bytes[10206] = 0;
        kyttest::WriteAll(SettingsPath(), bytes);
        Reload();
        // Confirms that the two bytes really are the marker. If the layout moved, the tests would
        // stop here and not go on with a file that still counts as migrated.
        ASSERT_EQ(Record()->MigratedSettingsFromGlobalOptions(), 0);
    }
};

TEST_F(MigrationTest, OptionsThatWereSavedAreTakenOverOnceAndTheFirstSaveRecordsIt) {
    MakeLegacy();
    // Kept to prove later that loading, which already shows the taken-over values, has not written
    // to the file.
    const QByteArray legacyFile = kyttest::ReadAll(SettingsPath());
    SetLegacyTotals(5);
    // A date other than 0 marks the options as having been saved, which the take-over requires.
    Data::GetGlobalOptionsRecord().ModifiedDateTimeUTC = Date(2015, 6, 1);
    const auto settings = Load();
    EXPECT_EQ(settings->DutyTotal(1)->Days(), 5);
    EXPECT_EQ(settings->FlightTotal(4)->Days(), 300);
    EXPECT_EQ(settings->AircraftTypeTotal(2)->Days(), 60);
    EXPECT_EQ(settings->DutyUnitTotal(1)->Name(), "Reserve");
    EXPECT_EQ(settings->InstrumentApproach(6)->Name(), "LOC");
    EXPECT_EQ(settings->InstrumentApproach(6)->Days(), 45);
    EXPECT_FALSE(settings->InstrumentApproach(6)->Enabled());
    EXPECT_EQ(settings->NightFlightTotal(1)->Days(), 80);
    EXPECT_EQ(settings->FlightTotal(2)->DaysResetOnConsecutiveDaysRest(), 3);
    EXPECT_EQ(settings->InstrumentApproachesCurrentMinRequired(), 6);
    // The options hold 0 here, which is not accepted, so the pilot's own 90 stays while the other
    // values are taken over.
    EXPECT_EQ(settings->InstrumentApproachesCurrentMinRequiredInDays(), 90);

    // Taken over in memory: reading writes nothing, and the first save records it.
    EXPECT_EQ(kyttest::ReadAll(SettingsPath()), legacyFile);
    settings->Save();
    Reload();
    EXPECT_NE(Record()->MigratedSettingsFromGlobalOptions(), 0);
    EXPECT_EQ(Record()->DutyTotalDays(1), 5);
    // Offers a different figure after the first save. A second take-over would give 6 days, but
    // the stored marker keeps the 5.
    SetLegacyTotals(6);
    Data::GetGlobalOptionsRecord().ModifiedDateTimeUTC = Date(2015, 6, 1);
    EXPECT_EQ(Load()->DutyTotal(1)->Days(), 5);
}

TEST_F(MigrationTest, OptionsThatWereNeverSavedAreNotTakenOver) {
    MakeLegacy();
    SetLegacyTotals(5);
    // With 0 the options count as never saved. The pilot keeps the 7 days of the settings record,
    // and the marker stays 0.
    Data::GetGlobalOptionsRecord().ModifiedDateTimeUTC = 0;
    EXPECT_EQ(Load()->DutyTotal(1)->Days(), 7);
    EXPECT_EQ(Record()->MigratedSettingsFromGlobalOptions(), 0);
}

// Saved settings are the crew member's own, whole: options saved only afterwards must not replace them with the
// installation-wide figures of old (a rule set's totals came back as 7 and 14 days so).
TEST_F(MigrationTest, SettingsSavedBeforeTheOptionsEverWereAreNeverTakenOverLater) {
    // The first round uses the settings file as the fixture made it, the second one with the
    // marker cleared. The outcome has to be the same, and the failure messages carry the flag to
    // tell the rounds apart.
    for (const bool legacy : {false, true}) {
        if (legacy) MakeLegacy();
        SetLegacyTotals(5);
        Data::GetGlobalOptionsRecord().ModifiedDateTimeUTC = 0;
        const auto settings = Load();
        settings->SetupForRegulation(dbCAO481Appendix4);
        // The save must set the marker even though there was nothing to take over, since the
        // options have no saved date yet. Without it, the load further down would bring in the old
        // figures.
        settings->Save();
        // The options are saved afterwards, as start-up saves them; a fresh read follows.
        Reload();
        SetLegacyTotals(5);
        Data::GetGlobalOptionsRecord().ModifiedDateTimeUTC = Date(2015, 6, 1);
        const auto loaded = Load();
        // These are the rule set's own totals. A take-over would show here as 5 days instead of 7,
        // and for the fourth flight total as 300 instead of 0.
        EXPECT_EQ(loaded->DutyTotal(1)->Days(), 7) << legacy;
        EXPECT_EQ(loaded->FlightTotal(1)->Days(), 28) << legacy;
        EXPECT_EQ(loaded->FlightTotal(2)->Days(), 365) << legacy;
        EXPECT_EQ(loaded->FlightTotal(4)->Days(), 0) << legacy;
        EXPECT_NE(Record()->MigratedSettingsFromGlobalOptions(), 0) << legacy;
        // Looks at the marker's first byte in the file itself, so a marker set merely in the
        // cached record would not pass.
        EXPECT_NE(kyttest::ReadAll(SettingsPath()).at(10205), 0) << legacy;
    }
}

// ---- currency-check slots ----

class CurrencyCheckSlotsTest : public PilotSettingsTest {
protected:
    void SetUp() override {
        PilotSettingsTest::SetUp();
        ClearStoredChecks();
    }

    // Fills slots from 1 on in the cached record, without writing the file. An empty name leaves a
    // gap in the middle, which the gap test uses.
    static void StoreChecks(const QStringList& names) {
        for (int i = 0; i < names.size(); ++i) {
            SetupOptionsCurrencyCheck check;
            check.Name = names[i];
            Record()->setCurrencyCheck(i + 1, check);
        }
    }
    // Reads the slots by number and keeps the empty ones, so the tests can see where a name sits
    // as well as whether it is there.
    static QStringList SlotNames(int count) {
        QStringList names;
        for (int slot = 1; slot <= count; ++slot) names << Record()->CurrencyCheck(slot)->Name;
        return names;
    }
};

TEST_F(CurrencyCheckSlotsTest, SavingFewerChecksEmptiesTheSlotsAfterThem) {
    StoreChecks({"A", "B", "C", "D", "E"});
    const auto settings = Load();
    ASSERT_EQ(settings->CurrencyChecks()->Count(), 5);
    const auto& checks = settings->CurrencyChecks();
    // Deletes from the back: item 4 is D, and taking it out leaves B at position 2. The other way
    // round, item 4 would be E after B had gone.
    checks->Delete(checks->Item(4));
    checks->Delete(checks->Item(2));
    settings->Save();
    // The three checks left move up to slots 1 to 3. Slots 4 and 5 held D and E before and must be
    // emptied, or E would be stored twice.
    EXPECT_EQ(SlotNames(6), QStringList({"A", "C", "E", "", "", ""}));
    EXPECT_EQ(Data::CountCurrencyChecks(*Record()), 3);
}

TEST_F(CurrencyCheckSlotsTest, ChecksAreNotSavedUntilTheSettingsAre) {
    const auto settings = Load();
    settings->CurrencyChecks()->Add("Medical");
    // The same name again on purpose. The list allows duplicates, and both are stored.
    settings->CurrencyChecks()->Add("Medical");
    EXPECT_EQ(Data::CountCurrencyChecks(*Record()), 0);
    settings->Save();
    EXPECT_EQ(SlotNames(3), QStringList({"Medical", "Medical", ""}));
}

TEST_F(CurrencyCheckSlotsTest, OnlyTheFirstFiftyChecksAreSaved) {
    const auto settings = Load();
    // The list itself takes all 52 without an error. The limit of 50 is applied when saving, and
    // the last two are dropped.
    for (int i = 1; i <= 52; ++i) settings->CurrencyChecks()->Add(QStringLiteral("Check %1").arg(i));
    settings->Save();
    EXPECT_EQ(Data::CountCurrencyChecks(*Record()), 50);
    EXPECT_EQ(Record()->CurrencyCheck(50)->Name, "Check 50");
}

TEST_F(CurrencyCheckSlotsTest, ANamedSlotAfterAGapIsNotLost) {
    StoreChecks({"A", "", "C"});
    const auto settings = Load();
    // Loading goes on past the empty slot, so C is found. The save then closes the gap, and C
    // moves from slot 3 to slot 2.
    ASSERT_EQ(settings->CurrencyChecks()->Count(), 2);
    settings->Save();
    EXPECT_EQ(SlotNames(3), QStringList({"A", "C", ""}));
}

TEST_F(CurrencyCheckSlotsTest, NameExistsTrimsBlanksAndIgnoresCase) {
    // The second slot is empty on purpose: a search for an empty or blank name must not match a
    // free slot.
    StoreChecks({"MEDICAL", ""});
    EXPECT_TRUE(Data::CurrencyCheckNameExists(*Record(), "  medical "));
    EXPECT_FALSE(Data::CurrencyCheckNameExists(*Record(), "Medica"));
    EXPECT_FALSE(Data::CurrencyCheckNameExists(*Record(), ""));
    EXPECT_FALSE(Data::CurrencyCheckNameExists(*Record(), "   "));
}

TEST_F(CurrencyCheckSlotsTest, DatesAreSavedInTheFixedFormAndOtherTextAsItIs) {
    // A QLocale made without arguments is the current default. It applies to the whole process, so
    // it is put back at the end for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    const auto settings = Load();
    const auto check = settings->CurrencyChecks()->Add("Medical");
    // With Australian settings the day comes first, so this is 1 February and is stored as
    // 2030-02-01. "pending" cannot be read as a date and is stored unchanged.
    check->setExpiryDate("1/2/2030");
    check->setCompletedDate("pending");
    settings->Save();
    EXPECT_EQ(Record()->CurrencyCheck(1)->ExpiryDate, "2030-02-01");
    EXPECT_EQ(Record()->CurrencyCheck(1)->CompletedDate, "pending");

    // Read back under a locale that puts the month first, the date is still 1 February.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // One day remains from 31 January to 1 February. Read with the month first, 1/2/2030 would
    // have been 2 January and already past.
    EXPECT_EQ(Load()->CurrencyChecks()->Item(1)->DaysDue(Date(2030, 1, 31)), 1);
    QLocale::setDefault(before);
}

}  // namespace
