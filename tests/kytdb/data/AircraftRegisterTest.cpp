// The aircraft register ("Aircraft.dat"), its aircraft types, logbook mode and the merge of another register with
// the remap of a crew member's logbook that follows it.

#include <gtest/gtest.h>
#include <QFile>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/AircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "tests/support/CrewDayFolder.h"

using namespace kytdb;
using kyttest::ExpectKytError;

namespace {

constexpr int32_t kInvalidName = static_cast<int32_t>(0x80040003);
constexpr int32_t kInvalidDataType = static_cast<int32_t>(0x80040004);
constexpr int32_t kInvalidIndex = static_cast<int32_t>(0x80040007);
constexpr int32_t kGeneral = static_cast<int32_t>(0x80040001);
constexpr int32_t kIndexOutOfBounds = static_cast<int32_t>(0x80040002);
constexpr int32_t kAircraftExists = static_cast<int32_t>(0x8004000A);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);
const QString kMustIntegrate =
    QStringLiteral("Must call the Aircraft.Integrate() function before integrating pilot data");

QByteArray RawAircraft(int16_t id, const char* registration, const char* type, int16_t engines = 0,
                       int16_t engineType = 0) {
    QByteArray bytes(46, '\0');
    LittleEndian::Put<int16_t>(bytes.data(), id);
    bytes.replace(2, 20, QByteArray(registration).leftJustified(20, ' '));
    bytes.replace(22, 20, QByteArray(type).leftJustified(20, ' '));
    LittleEndian::Put<int16_t>(bytes.data() + 42, engines);
    LittleEndian::Put<int16_t>(bytes.data() + 44, engineType);
    return bytes;
}

class AircraftRegisterTest : public kyttest::CrewDayTest {
protected:
    QString AircraftPath() const { return folder + QStringLiteral("Aircraft.dat"); }
    QByteArray AircraftFile() const { return kyttest::ReadAll(AircraftPath()); }
    static std::shared_ptr<AircraftSet> Register() { return NewAircraftSet(); }

    std::shared_ptr<Aircraft> SaveNew(const QString& registration, const QString& type,
                                      EngineConfigurationEnum engines = kytSingleEngine) {
        auto aircraft = Register()->Add(registration);
        aircraft->setTheType(type);
        aircraft->setEngines(engines);
        aircraft->Save();
        return aircraft;
    }

    // Writes the register and reloads the folder.
    void UseRegister(const std::vector<QByteArray>& records) {
        QByteArray file;
        for (const QByteArray& record : records) file += record;
        kyttest::WriteAll(AircraftPath(), file);
        Data::RefreshDatabase();
    }

    // Saves one logbook entry of the crew member on the aircraft.
    static void Log(const QString& pilot, double date, int16_t aircraftID) {
        auto entry = NewPilotLogbook(pilot)->Item(date)->Add();
        entry->setAircraftID(aircraftID);
        entry->Save();
    }

    static std::vector<int16_t> LoggedAircraftIDs(const QString& pilot, double date) {
        std::vector<int16_t> ids;
        const auto day = NewPilotLogbook(pilot)->Item(date);
        for (const auto& entry : *day) ids.push_back(entry->AircraftID());
        return ids;
    }
};

TEST_F(AircraftRegisterTest, AFreshFolderHoldsThePlaceholderAndANewAircraftIsAppended) {
    EXPECT_EQ(AircraftFile(), RawAircraft(1, "AAA", "C000"));
    KytDatabase root;
    EXPECT_FALSE(root.LogbookMode());
    EXPECT_EQ(root.Aircraft()->Count(), 1);
    EXPECT_EQ(root.AircraftTypes()->Count(), 1);

    const auto aircraft = SaveNew(QStringLiteral("VH-KYT"), QStringLiteral("B737"), kytMultiEngine);
    EXPECT_EQ(aircraft->ID(), 2);
    EXPECT_EQ(AircraftFile(), RawAircraft(1, "AAA", "C000") + RawAircraft(2, "VH-KYT", "B737", 1));
    EXPECT_TRUE(root.LogbookMode());

    // Saving the same object again updates its record rather than adding one.
    aircraft->setEngineType(kytTurbineEngine);
    aircraft->Save();
    EXPECT_EQ(Register()->Count(), 2);
    EXPECT_EQ(Register()->Item(int16_t{2})->EngineType(), kytTurbineEngine);
}

TEST_F(AircraftRegisterTest, LogbookModeTurnsOnOnceThePlaceholderIsChanged) {
    auto placeholder = Register()->Item(int16_t{1});
    placeholder->setTheType(QStringLiteral("c000"));  // letter case counts here
    placeholder->Save();
    EXPECT_TRUE(Data::GetLogbookMode());
    // An empty register file reads as the placeholder again, which the load keeps in memory: the register's next
    // change, under the folder's lock, writes it.
    UseRegister({});
    EXPECT_FALSE(Data::GetLogbookMode());
    EXPECT_EQ(AircraftFile().size(), 0);
    SaveNew(QStringLiteral("VH-ONE"), QStringLiteral("C172"));
    EXPECT_EQ(AircraftFile().left(46), RawAircraft(1, "AAA", "C000"));
    EXPECT_EQ(AircraftFile().size(), 92);
}

TEST_F(AircraftRegisterTest, BlankAndTakenRegistrationsAreRefusedOnEverySave) {
    SaveNew(QStringLiteral("VH-ONE"), QStringLiteral("C172"));
    ExpectKytError([&] { SaveNew(QStringLiteral("   "), QString()); }, kInvalidName, "Invalid Name: '' (null)");
    ExpectKytError([&] { SaveNew(QStringLiteral(" vh-one "), QString()); }, kAircraftExists,
                   "Aircraft already exists:  vh-one ");
    // An aircraft of the register may not take another's registration either, but keeps its own in any case.
    auto placeholder = Register()->Item(QStringLiteral("aaa"));
    placeholder->setRegistration(QStringLiteral("VH-ONE"));
    ExpectKytError([&] { placeholder->Save(); }, kAircraftExists, "Aircraft already exists: VH-ONE");
    placeholder->setRegistration(QStringLiteral("aaa"));
    placeholder->Save();
    EXPECT_EQ(Register()->Count(), 2);
    EXPECT_EQ(AircraftFile().left(46), RawAircraft(1, "aaa", "C000"));
}

TEST_F(AircraftRegisterTest, ItemsAreFoundByAnIntegerPositionOrATrimmedRegistration) {
    SaveNew(QStringLiteral("VH-ONE"), QStringLiteral("C172"));
    EXPECT_EQ(Register()->Item(int16_t{2})->Registration(), "VH-ONE");
    EXPECT_EQ(Register()->Item(QStringLiteral("vh-one"))->ID(), 2);
    EXPECT_TRUE(Register()->Exists(QStringLiteral("VH-one")));
    EXPECT_FALSE(Register()->Exists(QStringLiteral(" VH-ONE")));
    ExpectKytError([&] { Register()->Item(1); }, kInvalidDataType, "Invalid data type, expected Integer or String");
    ExpectKytError([&] { Register()->Item(2.0); }, kInvalidDataType, "Invalid data type, expected Integer or String");
    ExpectKytError([&] { Register()->Item(int16_t{3}); }, kInvalidIndex, "Invalid index: 3");
    ExpectKytError([&] { Register()->Item(QStringLiteral(" VH-ONE")); }, kInvalidIndex, "Invalid index:  VH-ONE");
    ExpectKytError([&] { Data::GetAircraft(7); }, kInvalidArgument,
                   "Invalid argument Aircraft ID 7. Aircraft and pilot data must be imported via the archive "
                   "facility and cannot be copied.");

    std::vector<QString> walked;
    const auto aircraftSet = Register();
    for (const auto& aircraft : *aircraftSet) walked.push_back(aircraft->Registration());
    EXPECT_EQ(walked, (std::vector<QString>{"AAA", "VH-ONE"}));
}

TEST_F(AircraftRegisterTest, AnAircraftThatAnyLogbookNamesOrTheOnlyOneCannotBeDeleted) {
    ExpectKytError([&] { Register()->Delete(Register()->Item(int16_t{1})); }, kGeneral, "Aircraft 1 is not deletable");
    const auto one = SaveNew(QStringLiteral("VH-ONE"), QStringLiteral("C172"));
    const auto two = SaveNew(QStringLiteral("VH-TWO"), QStringLiteral("PA28"));
    NewPilots()->Add(QStringLiteral("Bob"))->Save();
    Log(QStringLiteral("Bob"), kDay, one->ID());

    EXPECT_FALSE(one->IsDeletable());
    EXPECT_TRUE(two->IsDeletable());
    ExpectKytError([&] { Register()->Delete(one); }, kGeneral, "Aircraft 2 is not deletable");
    EXPECT_TRUE(Register()->Delete(Register()->Item(int16_t{1})));
    EXPECT_EQ(AircraftFile(), RawAircraft(2, "VH-ONE", "C172") + RawAircraft(3, "VH-TWO", "PA28"));

    // The highest ID is free again once its aircraft is gone; an ID that is not there deletes nothing.
    EXPECT_TRUE(Register()->Delete(two));
    EXPECT_EQ(SaveNew(QStringLiteral("VH-NEW"), QString())->ID(), 3);
    auto unknown = std::make_shared<Aircraft>();
    unknown->setID(9);
    EXPECT_FALSE(Register()->Delete(unknown));
}

TEST_F(AircraftRegisterTest, TypesAreGroupedByTrimmedNameInRegisterOrder) {
    SaveNew(QStringLiteral("VH-ONE"), QStringLiteral("B737"), kytMultiEngine);
    SaveNew(QStringLiteral("VH-TWO"), QStringLiteral(" C172"));
    SaveNew(QStringLiteral("VH-THREE"), QStringLiteral("b737"));
    AircraftTypeSet types;
    ASSERT_EQ(types.Count(), 3);
    EXPECT_EQ(types.Item(int16_t{1})->TheType(), "C000");
    EXPECT_EQ(types.Item(int16_t{2})->TheType(), "B737");
    EXPECT_EQ(types.Item(int16_t{2})->Engines(), kytMultiEngine);
    EXPECT_EQ(types.Item(QStringLiteral("c172"))->TheType(), "C172");
    EXPECT_EQ(types.Item(QStringLiteral("A380"))->TheType(), QString());
    ExpectKytError([&] { types.Item(int16_t{4}); }, kIndexOutOfBounds, "Index: 4 out of bounds");
    ExpectKytError([&] { types.Item(1); }, kInvalidDataType, "Invalid data type, expected Integer or String");
}

// Local register IDs 1, 2 and 5; the incoming one shares a registration under another ID, needs a new ID for a
// taken one, keeps a free one, and repeats a registration it brought itself.
TEST_F(AircraftRegisterTest, AMergeRemapsIDsAndACrewMembersLogbookTakesThemOnce) {
    UseRegister({RawAircraft(1, "AAA", "C000"), RawAircraft(2, "VH-ONE", "C172"), RawAircraft(5, "VH-TWO", "PA28")});
    const QString incomingPath = folder + QStringLiteral("incoming.dat");
    const QByteArray incoming = RawAircraft(3, "vh-one ", "C172") + RawAircraft(5, "VH-NEW", "B737", 1, 1) +
                                RawAircraft(7, "VH-SEVEN", "DHC8", 1, 1) + RawAircraft(2, "VH-NEW", "B737");
    kyttest::WriteAll(incomingPath, incoming);
    for (int16_t id : {3, 5, 7, 2, 9}) Log(kPilot, kDay, id);

    const auto remap = Data::IntegrateAircraft(incomingPath);
    EXPECT_EQ(remap, (std::vector<AircraftUnIntegrated>{{3, 2}, {5, 6}, {2, 6}}));
    EXPECT_EQ(AircraftFile(), RawAircraft(1, "AAA", "C000") + RawAircraft(2, "VH-ONE", "C172") +
                                  RawAircraft(5, "VH-TWO", "PA28") + RawAircraft(6, "VH-NEW", "B737", 1, 1) +
                                  RawAircraft(7, "VH-SEVEN", "DHC8", 1, 1));
    EXPECT_EQ(kyttest::ReadAll(incomingPath), incoming);
    EXPECT_EQ(AircraftTypeSet().Item(QStringLiteral("DHC8"))->TheType(), "DHC8");

    ExpectKytError([&] { NewPilots()->Item(kPilot)->Integrate(); }, kGeneral, kMustIntegrate);
    NewAircraftSet()->Integrate(incomingPath);  // the same file again: everything is known by now
    EXPECT_EQ(Register()->Count(), 5);
    NewPilots()->Item(QStringLiteral("ann"))->Integrate();
    // Each entry is remapped once, by the first line for its ID: 3 becomes 2 and stays 2.
    EXPECT_EQ(LoggedAircraftIDs(kPilot, kDay), (std::vector<int16_t>{2, 6, 7, 6, 9}));
    Data::RefreshDatabase();
    EXPECT_EQ(LoggedAircraftIDs(kPilot, kDay), (std::vector<int16_t>{2, 6, 7, 6, 9}));

    // The remap belonged to that import: neither a second application nor one after a reload is possible.
    ExpectKytError([&] { NewPilots()->Item(kPilot)->Integrate(); }, kGeneral, kMustIntegrate);
}

// Crew data from an old folder or a package without a register brings no aircraft: it merges as an empty register,
// and nothing is written into either folder.
TEST_F(AircraftRegisterTest, AMissingOrEmptyIncomingRegisterMergesAsAnEmptyOne) {
    UseRegister({RawAircraft(1, "VH-ONE", "C172")});
    Log(kPilot, kDay, 1);
    const QString missing = folder + QStringLiteral("missing.dat");
    const QString empty = folder + QStringLiteral("empty.dat");
    kyttest::WriteAll(empty, QByteArray(45, '\0'));
    for (const QString& path : {missing, empty}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(Data::IntegrateAircraft(path).empty());
        NewAircraftSet()->Integrate(path);
        NewPilots()->Item(kPilot)->Integrate();
        EXPECT_EQ(LoggedAircraftIDs(kPilot, kDay), std::vector<int16_t>{1});
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(kyttest::ReadAll(empty), QByteArray(45, '\0'));
    EXPECT_EQ(AircraftFile(), RawAircraft(1, "VH-ONE", "C172"));
    EXPECT_EQ(Register()->Count(), 1);
}

}  // namespace
