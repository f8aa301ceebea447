/*
 * Checks that a pilot's unsaved settings reach other pilots' records part by part, and that
 * nothing else in those records moves. The fixture writes a known record for Jones and Lee, then
 * loads Smith as the source and changes it in memory without saving. A test sets copy flags, runs
 * a copy, and compares records flattened into maps of text, or the raw bytes of the files. A
 * record can be right in memory and wrong on disk, so the part-by-part test reloads before it
 * compares and the failure test looks at both.
 */
#include "kytdb/settings/PilotSettingsCopyOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <type_traits>

#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/CrewGroupMembers.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotDetails.h"
#include "tests/support/PilotSettingsTestSupport.h"

using namespace kytdb;
using namespace pilotsettingstest;

namespace {

using Snapshot = std::map<QString, QString>;

// Every setting that some flag copies, keyed by the part it belongs to ("duty." for CopyDutyTotals, ...), and a
// few that no flag copies ("kept."). Compared before and after, it shows what a copy changed and nothing else.
Snapshot SnapshotOf(const SetupOptionsAll& r) {
    Snapshot s;
    // Text goes in as it is and numbers go through QString::number, so one map type can hold them
    // all. A floating-point value is cut to six significant digits there, which is enough for
    // -23.7 and 133.9 but would hide a smaller difference.
    const auto put = [&](const QString& key, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
            s[key] = value;
        } else {
            s[key] = QString::number(value);
        }
    };
    // This key has no dot and so matches none of the part prefixes. The rule set a copy leaves
    // behind is not simply the source's, so the test sets its expected value by hand.
    put("rule", r.CAOSetup());
    for (int i = 1; i <= 2; ++i) put(QString("duty.days%1").arg(i), r.DutyTotalDays(i));
    put("duty.max1", r.DutyMaxHours1());
    put("duty.max2", r.DutyMaxHours2());
    for (int i = 1; i <= 2; ++i) put(QString("actype.days%1").arg(i), r.AircraftTypeTotalDays(i));
    put("flight.max1", r.FlightMaxHours1());
    put("flight.max2", r.FlightMaxHours2());
    put("flight.max3", r.FlightMaxHours3());
    put("flight.max4", r.FlightMaxHours4());
    for (int i = 1; i <= 4; ++i) {
        put(QString("flight.days%1").arg(i), r.FlightTotalDays(i));
        put(QString("flight.info%1").arg(i), r.FlightTotalInfo(i));
        put(QString("flight.enabled%1").arg(i), r.FlightTotalEnabled(i));
        put(QString("flight.flags%1").arg(i), r.FlightTotalIsUserEditableFlags(i));
        put(QString("flight.reset%1").arg(i), r.FlightTotalDaysResetOnConsecutiveDaysRest(i));
    }
    put("sectors.days", r.SectorDays(1));
    put("tl.days", r.FlightTakeoffAndLandingsDays(1));
    put("tl.required", r.FlightTakeoffAndLandingsRequired(1));
    put("instr.flight", r.InstrumentFlightTimeDays(1));
    put("instr.ground", r.InstrumentGroundDays(1));
    put("instr.time", r.InstrumentTimeDays(1));
    put("night.days", r.NightFlightTotalDays(1));
    put("nighttl.days", r.NightFlightTakeoffAndLandingsDays(1));
    put("nighttl.required", r.NightFlightTakeoffAndLandingsRequired(1));
    for (int i = 1; i <= 6; ++i) {
        put(QString("approach.days%1").arg(i), r.ApproachDays(i));
        put(QString("approach.name%1").arg(i), r.ApproachNames(i));
        put(QString("approach.enabled%1").arg(i), r.ApproachEnabled(i));
    }
    put("approach.min", r.InstrumentApproachesCurrentMinRequired());
    put("approach.mindays", r.InstrumentApproachesCurrentMinRequiredInDays());
    put("base.name", r.BaseLocation());
    put("base.lat", r.BaseLocationLatitude());
    put("base.long", r.BaseLocationLongitude());
    for (int i = 1; i <= 16; ++i) put(QString("units.name%1").arg(i), r.DutyUnitNames(i));
    put("notice.days", r.CurrencyCheckPriorDaysNotice());
    // Names are compared under a prefix that no case in the flag table lists. The source has "CRM"
    // in slot 1 and Jones has "Medical", so a leak of the check list would show at once.
    for (int slot = 1; slot <= 5; ++slot) put(QString("checks.name%1").arg(slot), r.CurrencyCheck(slot)->Name);
    put("kept.checkdue", r.InstrumentFlightCheckDueDays(1));
    put("kept.title", r.InstructorTitle(1));
    put("kept.group", r.CrewGroupType());
    put("kept.fullname", r.FullName());
    put("kept.email", r.EmailAddress());
    put("kept.expiry", r.CurrencyCheck(1)->ExpiryDate);
    return s;
}

class PilotSettingsCopyTest : public PilotSettingsTest {
protected:
    // The order matters: the base fixture comes first, then the targets get their stored state,
    // and the source is loaded and changed last.
    void SetUp() override {
        PilotSettingsTest::SetUp();
        for (const char* name : {"Jones", "Lee"}) {
            AddPilot(name);
            ClearStoredChecks(name);
            const auto record = Record(name);
            record->setCAOSetup(dbCAO481Appendix5);
            record->setCurrencyCheck(1, Check("Medical", "2030-01-01"));
            // A very old stamp, so the recent time expected after a copy stands out from it.
            record->setModifiedDateTimeUTC(1);
            // The record has to be in the file as well as in memory, because the tests reload and
            // compare file contents.
            record->WriteOptions();
        }
        // Emptied before the load, so that the source's list starts with nothing in it and "CRM",
        // added by ChangeEverything, is its first check.
        ClearStoredChecks();
        source = Load();
        ChangeEverything(*source);
    }

    static SetupOptionsCurrencyCheck Check(const QString& name, const QString& expiry = QString()) {
        SetupOptionsCurrencyCheck check;
        check.Name = name;
        check.ExpiryDate = expiry;
        return check;
    }

    // Unsaved values in every part of the source that a flag copies, and in some that none copies.
    static void ChangeEverything(PilotSettings& s) {
        // The days given to the totals and approaches are all different (11, 12, 21, 22, 31 to 34,
        // 41 to 47, 61 to 66, 99), so a value copied into the wrong field cannot pass unnoticed. A
        // new field needs a number of its own here and a key in SnapshotOf.
        s.setCAOSetup(dbCAO481Appendix4A);
        for (int16_t i = 1; i <= 2; ++i) {
            s.DutyTotal(i)->setDays(10 + i);
            s.DutyTotal(i)->setMaxHours(KytCommon::NewTotalItemLimit(50 + i));
            s.AircraftTypeTotal(i)->setDays(20 + i);
        }
        for (int16_t i = 1; i <= 4; ++i) {
            const auto& total = s.FlightTotal(i);
            total->setDays(30 + i);
            total->setMaxHours(KytCommon::NewTotalItemLimit(70 + i));
            total->setInformation(QString("info %1").arg(i));
            total->setEnabled(true);
            total->setIsUserEditable(true);
            total->setDaysResetOnConsecutiveDaysRest(i);
        }
        s.SectorTotal(1)->setDays(41);
        s.FlightTakeoffAndLandingsTotal(1)->setDays(42);
        s.FlightTakeoffAndLandingsTotal(1)->setRequired(4);
        s.InstrumentFlightTimeTotal(1)->setDays(43);
        s.InstrumentGroundTotal(1)->setDays(44);
        s.InstrumentTimeTotal(1)->setDays(45);
        s.NightFlightTotal(1)->setDays(46);
        s.NightTakeoffAndLandingsTotal(1)->setDays(47);
        s.NightTakeoffAndLandingsTotal(1)->setRequired(5);
        for (int16_t i = 1; i <= 6; ++i) {
            s.InstrumentApproach(i)->setName(QString("APP%1").arg(i));
            // Approaches 2, 4 and 6 are on and the odd ones off, so a copy that is one place out
            // fails.
            s.InstrumentApproach(i)->setEnabled(i % 2 == 0);
            s.InstrumentApproach(i)->setDays(60 + i);
        }
        s.setInstrumentApproachesCurrentMinRequired(7);
        s.setInstrumentApproachesCurrentMinRequiredInDays(77);
        s.Details()->BaseLocation()->setName("Alice Springs");
        s.Details()->BaseLocation()->setLatitude(-23.7);
        s.Details()->BaseLocation()->setLongitude(133.9);
        for (int16_t i = 1; i <= 16; ++i) s.DutyUnitTotal(i)->setName(QString("Unit %1").arg(i));
        s.setCurrencyCheckPriorDaysNotice(30);
        s.CurrencyChecks()->Add("CRM");
        // From here on the values belong to no flag. They differ from what the targets hold, and
        // if one got across, a "kept." key would change.
        s.InstrumentFlightCheckDue(1)->setDays(99);
        s.setInstructorTitle(1, "Check captain");
        s.Details()->setFullName("John Smith");
        s.setEmailAddress("smith@example.org");
    }

    // The source as a settings record, the way the copy sees it.
    Snapshot SourceSnapshot() const {
        // A new record filled in memory gives the unsaved values the same keys and number format
        // as a target's snapshot, without touching the source's stored record.
        SetupOptionsAll record;
        Data::PutPilotSettings(*source, record);
        Data::PutCurrencyChecks(*source->CurrencyChecks(), record);
        Data::PutPilotDetails(*source->Details(), record);
        return SnapshotOf(record);
    }

    // The pilots are made from their names alone and need not exist in the folder. The failure
    // test depends on that for "Ghost".
    static std::shared_ptr<Collection<Pilot>> Crew(std::initializer_list<const char*> names) {
        auto crew = std::make_shared<Collection<Pilot>>();
        for (const char* name : names) crew->Add(NewPilot(name));
        return crew;
    }

    // Takes pointers to the bool members, so a caller names just the parts it wants. Flags not
    // named keep their default, and the "nothing" case expects those defaults to copy nothing.
    static std::shared_ptr<PilotSettingsCopyOptions> Options(
        std::initializer_list<bool PilotSettingsCopyOptions::*> flags) {
        auto options = std::make_shared<PilotSettingsCopyOptions>();
        for (auto flag : flags) (*options).*flag = true;
        return options;
    }

    // Smith's settings with unsaved changes. No test here saves them, so whatever reaches a target
    // came from this object and not from Smith's file.
    std::shared_ptr<PilotSettings> source;
};

struct CopyCase {
    const char* label;
    std::vector<bool PilotSettingsCopyOptions::*> flags;
    // Key prefixes in the snapshot, not flag names. A key starting with one of them is expected to
    // hold the source's value afterwards.
    std::vector<QString> copiedParts;
    int32_t rule;  // the target's rule set afterwards
};

// Each case starts from the same stored record of Jones. The expected snapshot is that record with
// the copied parts replaced by the source's values, so one comparison proves both what was copied
// and what was left alone.
TEST_F(PilotSettingsCopyTest, EachFlagCopiesItsPartAndNothingElse) {
    using O = PilotSettingsCopyOptions;
    const int32_t own = dbCAO481Appendix5;
    const int32_t copied = dbCAO481Appendix4A;
    const int32_t generic = dbGenericRegulation;  // what the setup windows show as "(Custom)"
    // Totals that come without their rule set no longer match the target's own, so the target
    // falls back to the generic one: "flight" alone turns Appendix 5 into generic, while "flight"
    // together with the rule set gives Appendix 4A. Approaches, base, duty units and days of
    // notice leave the target's rule set as it was. The rule set on its own brings no totals with
    // it.
    const std::vector<CopyCase> cases = {
        {"nothing", {}, {}, own},
        {"rule set", {&O::CopyRegulation}, {}, copied},
        {"duty", {&O::CopyDutyTotals}, {"duty."}, generic},
        {"aircraft type", {&O::CopyAircraftTypeTotals}, {"actype."}, generic},
        {"flight", {&O::CopyFlightTotals}, {"flight."}, generic},
        {"sectors", {&O::CopySectors}, {"sectors."}, generic},
        {"take-offs", {&O::CopyFlightTakeoffsAndLandingsTotals}, {"tl."}, generic},
        {"instrument", {&O::CopyInstrumentTotals}, {"instr."}, generic},
        {"night", {&O::CopyNightFlightTotals}, {"night."}, generic},
        {"night take-offs", {&O::CopyNightFlightTakeoffsAndLandingsTotals}, {"nighttl."}, generic},
        {"approaches", {&O::CopyInstrumentApproaches}, {"approach."}, own},
        {"base", {&O::CopyBaseLocation}, {"base."}, own},
        {"duty units", {&O::CopyDutyUnits}, {"units."}, own},
        {"days of notice", {&O::CopyCurrencyChecksDaysNotice}, {"notice."}, own},
        {"rule set with flight", {&O::CopyRegulation, &O::CopyFlightTotals}, {"flight."}, copied},
    };
    const Snapshot from = SourceSnapshot();
    const QByteArray sourceFile = kyttest::ReadAll(SettingsPath());
    // A copy by value. The record behind Record("Jones") changes with each case and could not
    // serve as the starting point.
    const SetupOptionsAll baseline = *Record("Jones");
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto options = std::make_shared<PilotSettingsCopyOptions>();
        for (auto flag : c.flags) (*options).*flag = true;
        // The lower-case name must find the pilot stored as "Jones".
        source->CopyTo(options, NewPilot("jones"));

        Reload();  // what the file holds
        const auto after = Record("Jones");
        // Times count in days, so 1.0 / 24 allows one hour between the copy and this check.
        EXPECT_GE(after->ModifiedDateTimeUTC(), DateTimeExtensions::NowUtc() - 1.0 / 24);
        Snapshot expected = SnapshotOf(baseline);
        for (auto& [key, value] : expected) {
            for (const QString& part : c.copiedParts) {
                // The dot in the prefix keeps similar parts apart: "night." does not match
                // "nighttl.days", and "tl." does not match it either, because the match is at the
                // start of the key.
                if (key.startsWith(part)) value = from.at(key);
            }
        }
        expected["rule"] = QString::number(c.rule);
        EXPECT_EQ(SnapshotOf(*after), expected);
        EXPECT_EQ(kyttest::ReadAll(SettingsPath()), sourceFile);  // the source is not saved

        // Puts the stored record back so that the next case does not build on this one. The write
        // goes through a second copy because baseline is const, and the reload makes the cached
        // record follow the file.
        SetupOptionsAll restore = baseline;
        restore.WriteOptions();
        Reload();
    }
}

// The source's list is CRM, medical, Ditching. Jones has Medical already and slots 1 to 3 taken,
// so CRM and Ditching land in 4 and 5. Lee has slots 1 and 3 taken, so they land in 2 and 4. The
// third pilot has all 50 slots in use and stays unchanged without an error.
TEST_F(PilotSettingsCopyTest, CheckNamesTheTargetLacksGoIntoItsFreeSlotsInSourceOrder) {
    source->CurrencyChecks()->Add("medical");  // Jones has it as "Medical"
    source->CurrencyChecks()->Add("Ditching");
    const auto jones = Record("Jones");
    jones->setCurrencyCheck(2, Check("Line check"));
    jones->setCurrencyCheck(3, Check("Dangerous goods"));
    const auto lee = Record("Lee");
    lee->setCurrencyCheck(3, Check("Route check", "2031-05-01"));  // slot 2 left free
    const auto full = "Full";
    AddPilot(full);
    for (int slot = 1; slot <= 50; ++slot) Record(full)->setCurrencyCheck(slot, Check(QString("C%1").arg(slot)));
    // The copy goes into each file as it is.
    for (const char* name : {"Jones", "Lee", full}) Record(name)->WriteOptions();

    source->CopyToAll(Options({&PilotSettingsCopyOptions::CopyCurrencyCheckNames}), Crew({"Jones", "Lee", "Full"}));

    const auto names = [](const QString& name) {
        QStringList list;
        // Six slots reach past the last one expected to be filled, so a name added too many would
        // be seen.
        for (int slot = 1; slot <= 6; ++slot) list << Record(name)->CurrencyCheck(slot)->Name;
        return list;
    };
    EXPECT_EQ(names("Jones"), (QStringList{"Medical", "Line check", "Dangerous goods", "CRM", "Ditching", ""}));
    // The source's "medical" has no expiry date. A match by name must leave the target's own date
    // alone.
    EXPECT_EQ(Record("Jones")->CurrencyCheck(1)->ExpiryDate, "2030-01-01");
    const auto added = Record("Jones")->CurrencyCheck(4);
    EXPECT_EQ(added->ExpiryDate, QString());
    EXPECT_EQ(added->CompletedDate, QString());
    EXPECT_FALSE(added->IsRequired);
    EXPECT_EQ(names("Lee"), (QStringList{"Medical", "CRM", "Route check", "Ditching", "", ""}));
    EXPECT_EQ(Record("Lee")->CurrencyCheck(3)->ExpiryDate, "2031-05-01");
    EXPECT_EQ(Record(full)->CurrencyCheck(50)->Name, "C50");
    EXPECT_EQ(Data::CountCurrencyChecks(*Record(full)), 50);
}

TEST_F(PilotSettingsCopyTest, AGroupCopyLeavesOutTheSourceAndACollectionMayHoldIt) {
    const auto sectors = Options({&PilotSettingsCopyOptions::CopySectors});
    const auto sectorDays = [](const QString& name) { return Record(name)->SectorDays(1); };
    // The stored value. The source object already holds 41 unsaved, so a copy that included Smith
    // would show up in this record.
    const int16_t smithBefore = sectorDays("Smith");

    source->CopyToOthersInGroup(sectors, CrewGroups().Default());
    EXPECT_EQ(sectorDays("Jones"), 41);
    EXPECT_EQ(sectorDays("Lee"), 41);
    EXPECT_EQ(sectorDays("Smith"), smithBefore);

    // A group the source is not in: all its members.
    const auto lee = Load("Lee");
    // Lee moves to another group and is saved there, after the first copy has given both targets
    // 41. Of the two, Lee alone should now take the 12.
    lee->setCrewGroup(CrewGroups().Item("Engineers"));
    lee->Save();
    source->SectorTotal(1)->setDays(12);
    source->CopyToOthersInGroup(sectors, CrewGroups().Item("Engineers"));
    EXPECT_EQ(sectorDays("Lee"), 12);
    EXPECT_EQ(sectorDays("Jones"), 41);

    // Unlike the group copy, this one takes the collection as it is given, so the source's own
    // record receives the new value too.
    source->CopyToAll(sectors, Crew({"Smith"}));
    EXPECT_EQ(sectorDays("Smith"), 12);
}

TEST_F(PilotSettingsCopyTest, AFailedCopyLeavesEveryTargetAsItWas) {
    AddPilot("Kim");
    const auto options = Options({&PilotSettingsCopyOptions::CopyDutyUnits, &PilotSettingsCopyOptions::CopyRegulation});
    const QStringList names = {"Jones", "Lee", "Kim"};
    std::map<QString, QByteArray> files;
    // The cached records are kept beside the file bytes because undoing a copy has to restore
    // both. A stale cached record would reach the file with the next write.
    std::map<QString, Snapshot> cached;
    for (const QString& name : names) {
        files[name] = kyttest::ReadAll(SettingsPath(name));
        cached[name] = SnapshotOf(*Record(name));
    }
    const auto unchanged = [&] {
        for (const QString& name : names) {
            // In the later checks Kim's path is a directory or is empty, so there are no bytes to
            // compare, but the cached record still has to match.
            if (QFileInfo(SettingsPath(name)).isFile()) {
                EXPECT_EQ(kyttest::ReadAll(SettingsPath(name)), files[name]) << name.toStdString();
            }
            EXPECT_EQ(SnapshotOf(*Record(name)), cached[name]) << name.toStdString();
        }
    };

    // A crew member outside the folder, "Admin" among them, or a null one is refused before anything is written.
    kyttest::ExpectKytError(
        [&] {
            // Jones is valid and comes first. If names were looked up one at a time while writing,
            // Jones would be changed before "Ghost" was refused.
            source->CopyToAll(options, Crew({"Jones", "Ghost"}));
        },
        static_cast<int32_t>(0x80040005), "Pilot not found: Ghost");
    kyttest::ExpectKytError(
        [&] {
            source->CopyToAll(options, Crew({"Jones", "Admin"}));
        },
        static_cast<int32_t>(0x80040005), "Pilot not found: Admin");
    kyttest::ExpectKytError([&] { source->CopyTo(options, nullptr); }, kObjectIsNothing, "Object is Nothing");
    unchanged();

    // The last target's file cannot be replaced: the two written before it are put back.
    QFile::remove(SettingsPath("Kim"));
    // The file has to be removed first, since mkdir cannot create a directory where a file of that
    // name stands.
    QDir().mkdir(SettingsPath("Kim"));
    EXPECT_THROW(source->CopyToAll(options, Crew({"Jones", "Lee", "Kim"})), KytError);
    unchanged();

    // Settings the source cannot store fail before any target is touched.
    QDir().rmdir(SettingsPath("Kim"));
    // Zero is accepted here but refused when the source is turned into a record. The options ask
    // for duty units and the rule set alone, so this also shows that the source is checked as a
    // whole, whatever the flags say.
    source->LoadInstrumentApproachesCurrency(0, 10);
    kyttest::ExpectKytError(
        [&] {
            source->CopyToAll(options, Crew({"Jones", "Lee"}));
        },
        kInvalidArgument, "Invalid argument InstrumentApproachesCurrentMinRequired must be >= 1");
    unchanged();
}

}  // namespace
