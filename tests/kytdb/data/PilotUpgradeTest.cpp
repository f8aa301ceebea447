// The upgrades that loading runs on each crew member's files, by the data version in its settings.

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "kytdb/api/PilotViews.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CAOSetupEnum.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewWriteHold.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/regulation/ITotalItemLimit.h"
#include "kytdb/rulesets/BuiltInRegulationFactory.h"
#include "kytdb/rulesets/GenericRegulation.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr int kDayLength = DayRecord::kLength;
constexpr int kExtensionOffset = 104;

// Remembers the setting it was asked to set up for and leaves a mark that only a saved setup reaches the file.
class RecordingRegulation final : public GenericRegulation {
public:
    explicit RecordingRegulation(std::shared_ptr<std::vector<int32_t>> calls) : m_calls(std::move(calls)) {}
    void SetupForRegulation(PilotSettings& settings) override {
        m_calls->push_back(settings.CAOSetup());
        settings.setEmailAddress(QStringLiteral("set up"));
    }

private:
    std::shared_ptr<std::vector<int32_t>> m_calls;
};

// Holds the generic rule set and, unless `heldOnlyGeneric`, every other one as a recording stand-in.
class RecordingFactory final : public IRegulationFactory {
public:
    RecordingFactory(std::shared_ptr<std::vector<int32_t>> calls, bool heldOnlyGeneric)
        : m_calls(std::move(calls)), m_heldOnlyGeneric(heldOnlyGeneric) {}
    std::shared_ptr<ICAORegulation> CreateRegulation(int32_t setup) override {
        if (setup == dbGenericRegulation) return std::make_shared<GenericRegulation>();
        if (m_heldOnlyGeneric) {
            ErrorDescriptions::RaiseError(KytErrorCode::NotSupported,
                                          QStringLiteral("Regulation %1 has not been implemented").arg(setup));
        }
        return std::make_shared<RecordingRegulation>(m_calls);
    }
    std::shared_ptr<ITotalItemLimit> CreateDutyLimit(int32_t, int16_t) override { return nullptr; }

private:
    std::shared_ptr<std::vector<int32_t>> m_calls;
    bool m_heldOnlyGeneric;
};

class PilotUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetupOptionsAll::SetPasswordHashCost(4);
        m_previousFactory = SetRegulationFactory(std::make_shared<RecordingFactory>(calls, false));
        folder = m_dir.path() + QStringLiteral("/");
        Data::OpenDatabase(m_dir.path());
        NewPilots()->Add(kPilot)->Save();
    }
    void TearDown() override { SetRegulationFactory(m_previousFactory); }

    // Puts the crew member's settings back to an older data version and gives its day file two records whose
    // extension fields an older program left set.
    void MakeOlder(int16_t version, int32_t caoSetup) {
        const auto settings = Data::GetSetupOptions(kPilot);
        settings->setKYTDBDatabaseVersion(version);
        settings->setCAOSetup(caoSetup);
        const std::vector<int16_t> days{7, 0, 28, 365};
        for (int i = 1; i <= 4; ++i) {
            settings->setFlightTotalDays(i, days[static_cast<size_t>(i - 1)]);
            settings->setFlightTotalIsUserEditableFlags(i, 0);
            settings->setFlightTotalEnabled(i, 0);
        }
        settings->setEmailAddress(QString());
        settings->WriteOptions();
        QByteArray file = kyttest::ReadAll(DayPath());
        for (int32_t day : {45000, 45001}) {
            DayRecord record;
            record.DayNumber = day;
            record.ModifiedDateTimeUTC = day;
            record.ExtensionFields = 5;
            file += record.ToBytes();
        }
        kyttest::WriteAll(DayPath(), file);
    }

    QString DayPath() const { return folder + kPilot + QStringLiteral(".60D"); }
    QByteArray CrewFiles() const {
        QByteArray all;
        for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
            all += kyttest::ReadAll(folder + kPilot + QString::fromLatin1(extension)) + '|';
        return all;
    }
    // A load upgrades in memory and changes no file; the first save under the crew member's lock writes the
    // upgrades (a hold for a save is where every save starts).
    void LoadThenHoldForSave() {
        const QByteArray before = CrewFiles();
        Data::RefreshDatabase();
        EXPECT_EQ(CrewFiles(), before);
        { const CrewWriteHold hold = Data::HoldPilotForSave(kPilot); }
    }
    std::vector<int32_t> ExtensionFieldsInFile() const {
        const QByteArray file = kyttest::ReadAll(DayPath());
        std::vector<int32_t> values;
        for (qsizetype at = 0; at + kDayLength <= file.size(); at += kDayLength) {
            values.push_back(LittleEndian::Get<int32_t>(file.constData() + at + kExtensionOffset));
        }
        return values;
    }
    static std::shared_ptr<SetupOptionsAll> Settings() { return Data::GetSetupOptions(kPilot); }

    static inline const QString kPilot = QStringLiteral("Old");
    std::shared_ptr<std::vector<int32_t>> calls = std::make_shared<std::vector<int32_t>>();
    QString folder;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<IRegulationFactory> m_previousFactory;
};

TEST_F(PilotUpgradeTest, VersionTwoClearsExtensionFieldsAndOpensTheGenericFlightTotals) {
    MakeOlder(2, dbGenericRegulation);
    LoadThenHoldForSave();

    EXPECT_EQ(ExtensionFieldsInFile(), (std::vector<int32_t>{0, 0, 0}));
    const auto settings = Settings();
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(settings->FlightTotalIsUserEditableFlags(i), 0x7FFFFFFF);
        EXPECT_EQ(settings->FlightTotalEnabled(i), i == 2 ? 0 : -1);  // enabled exactly where it has days
    }
    EXPECT_EQ(settings->FlightTotalIsUserEditableFlags(5), 0);
    EXPECT_EQ(settings->KYTDBDatabaseVersion(), 4);
    EXPECT_TRUE(calls->empty());

    // What the upgrade did is in the files: a second load finds version 4 and changes nothing.
    Data::RefreshDatabase();
    EXPECT_EQ(Settings()->KYTDBDatabaseVersion(), 4);
}

TEST_F(PilotUpgradeTest, VersionThreeSetsUpTheCrewMembersOwnRuleSetAndSavesIt) {
    MakeOlder(3, dbCAO481Appendix4);
    LoadThenHoldForSave();

    // Once in memory at the load, once as written.
    EXPECT_EQ(*calls, (std::vector<int32_t>{dbCAO481Appendix4, dbCAO481Appendix4}));
    EXPECT_EQ(Settings()->EmailAddress(), QStringLiteral("set up"));
    EXPECT_EQ(Settings()->KYTDBDatabaseVersion(), 4);
    // Version 3 is past the clearing of the extension fields.
    EXPECT_EQ(ExtensionFieldsInFile(), (std::vector<int32_t>{0, 5, 5}));
}

TEST_F(PilotUpgradeTest, AStepThatCannotRunYetKeepsTheVersionForTheNextLoad) {
    // A rule set the library does not hold leaves the totals for a later load.
    SetRegulationFactory(std::make_shared<RecordingFactory>(calls, true));
    MakeOlder(2, dbCAO481Appendix4);
    LoadThenHoldForSave();
    EXPECT_EQ(ExtensionFieldsInFile(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Settings()->KYTDBDatabaseVersion(), 3);
    EXPECT_EQ(Settings()->EmailAddress(), QString());

    SetRegulationFactory(std::make_shared<RecordingFactory>(calls, false));
    LoadThenHoldForSave();
    EXPECT_EQ(*calls, (std::vector<int32_t>{dbCAO481Appendix4, dbCAO481Appendix4}));
    EXPECT_EQ(Settings()->KYTDBDatabaseVersion(), 4);
}

// With the library's own rule sets, a crew member under any of them has its totals set up at load.
TEST_F(PilotUpgradeTest, TheBuiltInRuleSetsSetUpTheirTotalsAtLoad) {
    struct Row {
        CAOSetupEnum setup;
        int16_t flightMax1, flightDays2;
    };
    const std::vector<Row> rows{
        {dbCAO481Appendix5, 50, 28},
        {dbCAO481Appendix6, 100, 365},
    };
    SetRegulationFactory(BuiltInRegulationFactory());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setup);
        MakeOlder(3, row.setup);
        LoadThenHoldForSave();
        EXPECT_EQ(Settings()->KYTDBDatabaseVersion(), 4);
        const auto settings = Data::GetPilotSettings(kPilot);
        EXPECT_EQ(settings->CAOSetup(), row.setup);
        // The older files had flight total 1 switched off and no days for flight total 2.
        EXPECT_TRUE(settings->FlightTotal(1)->Enabled());
        EXPECT_EQ(settings->FlightTotal(1)->MaxHours()->Value(nullptr, nullptr), row.flightMax1);
        EXPECT_EQ(settings->FlightTotal(2)->Days(), row.flightDays2);
        EXPECT_FALSE(settings->FlightTotal(1)->MaxHoursIsUserEditable());
    }
}

// A crew member of data version 0 kept its brought-forward totals as an aircraft type named "Brought Fwd".
TEST_F(PilotUpgradeTest, VersionZeroMovesTheBroughtForwardTypeIntoTheSettingsAndRunsEveryLaterStepOnce) {
    MakeOlder(0, dbCAO481Appendix4);
    const auto type = [](const char* name, float commandDay, float coPilotDay, float instructor1) {
        QByteArray record(736, '\0');
        record.replace(0, 20, QByteArray(name).leftJustified(20, ' '));
        record.replace(20, 100, QByteArray(100, ' '));
        LittleEndian::PutFloat(record.data() + 136, commandDay);
        LittleEndian::PutFloat(record.data() + 696, coPilotDay);
        LittleEndian::PutFloat(record.data() + 184, instructor1);
        return record;
    };
    const QByteArray b737 = type("B737", 5.0f, 0.0f, 0.0f);
    const QString typesPath = folder + kPilot + QStringLiteral(".60A");
    kyttest::WriteAll(typesPath, type("Brought Fwd", 120.5f, 3.0f, 2.0f) + b737);
    auto block = Settings()->AircraftTypesBroughtForwardHours();
    block->AircraftType = QStringLiteral("stale");
    block->setInstructor(5, 9.0f);
    Settings()->setAircraftTypesBroughtForwardHours(*block);
    Settings()->WriteOptions();
    LoadThenHoldForSave();

    const auto moved = Settings()->AircraftTypesBroughtForwardHours();
    EXPECT_EQ(moved->SingleEngineCommandDay, 120.5f);
    EXPECT_EQ(moved->SingleEngineCoPilotDay, 3.0f);
    EXPECT_EQ(moved->Instructor(1), 2.0f);
    EXPECT_EQ(moved->Instructor(5), 0.0f);
    EXPECT_EQ(moved->AircraftType, QString());
    EXPECT_EQ(kyttest::ReadAll(typesPath), b737);
    EXPECT_EQ(ExtensionFieldsInFile(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(*calls, (std::vector<int32_t>{dbCAO481Appendix4, dbCAO481Appendix4}));
    EXPECT_EQ(Settings()->KYTDBDatabaseVersion(), 4);

    const QByteArray settingsFile = kyttest::ReadAll(folder + kPilot + QStringLiteral(".60C"));
    Data::RefreshDatabase();
    EXPECT_EQ(kyttest::ReadAll(folder + kPilot + QStringLiteral(".60C")), settingsFile);
    EXPECT_EQ(calls->size(), 2u);
}

TEST_F(PilotUpgradeTest, ACurrentCrewMemberIsLeftAlone) {
    MakeOlder(4, dbGenericRegulation);
    Data::RefreshDatabase();
    EXPECT_EQ(ExtensionFieldsInFile(), (std::vector<int32_t>{0, 5, 5}));
    EXPECT_EQ(Settings()->FlightTotalIsUserEditableFlags(1), 0);
    EXPECT_TRUE(calls->empty());
}

}  // namespace
