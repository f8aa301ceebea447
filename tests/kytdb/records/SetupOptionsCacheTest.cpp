/*
 * Checks how settings are shared, found and refused by name, the values of the program's limits,
 * and the licence agreement kept in the Admin settings. GetSetupOptions reads a name's .60C file
 * at first use and then hands out the same object however the name is capitalised, so a change
 * shows at once to every holder. The tests call Clear where the next answer must come from a new
 * object or from the file.
 */
#include <QDir>
#include <QFile>

#include "kytdb/records/Constants.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "tests/support/SettingsTestSupport.h"

using namespace kytdb;
using namespace settingstest;

using SetupOptionsCacheTest = SettingsTest;

TEST_F(SetupOptionsCacheTest, OneSharedObjectPerNameWhateverItsCase) {
    const auto admin = SetupOptionsCache::GetSetupOptions(QStringLiteral("Admin"));
    EXPECT_EQ(SetupOptionsCache::GetSetupOptions(QStringLiteral("admin")), admin);
    EXPECT_EQ(SetupOptionsCache::GetSetupOptions(QStringLiteral("ADMIN")), admin);
    admin->setDatabaseVersion(6);
    // The value set above is seen through another spelling with no write between, so the spellings
    // share one object in memory and not just a file.
    EXPECT_EQ(SetupOptionsCache::GetSetupOptions(QStringLiteral("aDmIn"))->DatabaseVersion(), 6);
    EXPECT_NE(SetupOptionsCache::GetSetupOptions(QStringLiteral("Smith")), admin);

    SetupOptionsCache::Clear();
    // admin still refers to the old object, so an unequal result means that a new one was made
    // after Clear.
    EXPECT_NE(SetupOptionsCache::GetSetupOptions(QStringLiteral("Admin")), admin);
    EXPECT_NE(SetupOptionsCache::NewSetupOptions(), SetupOptionsCache::NewSetupOptions());
}

TEST_F(SetupOptionsCacheTest, NameInAnotherCaseFindsTheStoredFile) {
    {
        // Written through a local object, past the cache, so the lookup below has to find the file
        // on disk by a differently spelled name.
        SetupOptionsAll first;
        first.ReadOptions(m_folder, QStringLiteral("Smith"));
        first.setFullName(QStringLiteral("John Smith"));
        first.WriteOptions();
    }
    const auto options = SetupOptionsCache::GetSetupOptions(QStringLiteral("SMITH"));
    EXPECT_EQ(options->FullName(), QStringLiteral("John Smith"));
    options->setPhone(QStringLiteral("555"));
    options->WriteOptions();
    // The write goes back to the file under its first spelling. Where file names are
    // case-sensitive, writing under the spelling asked for would leave a second file and split the
    // settings.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files), QStringList{QStringLiteral("Smith.60C")});
    EXPECT_EQ(TextAt(FileOf(QStringLiteral("Smith")), 536, 3), QByteArray("555"));
}

TEST_F(SetupOptionsCacheTest, NamesThatLeaveTheFolderAndAMissingFolderAreRefused) {
    for (const QString& name : {QStringLiteral("../Escape"), QStringLiteral("a/b"), QStringLiteral("a\\b")}) {
        SCOPED_TRACE(name.toStdString());
        // The name becomes part of a file name, so a separator in it could lead to another folder.
        // The call has to fail before a file is made, which the checks after the loop confirm.
        kyttest::ExpectKytError([&] { SetupOptionsCache::GetSetupOptions(name); },
                                ErrorNumber(KytErrorCode::InvalidName), QStringLiteral("Invalid Name: ") + name);
    }
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/../Escape.60C")));

    // Kept last because the data folder is static state of the cache: lookups after this fail
    // until a folder is set again.
    SetupOptionsCache::SetDataFolder(QString());
    EXPECT_THROW(SetupOptionsCache::GetSetupOptions(QStringLiteral("Admin")), KytError);
}

TEST(Constants, Values) {
    const Constants constants;
    struct Case {
        const char* name;
        int16_t value;
        int16_t expected;
    };
    // The expected numbers are written out and not taken from other code, so a changed limit shows
    // up here. The memo limit of 555 has to agree with the width of the memo field in the
    // notification record.
    const std::vector<Case> cases = {
        {"MaxDutyUnit", constants.MaxDutyUnit(), 16},
        {"DutyUnitNameMaxLength", constants.DutyUnitNameMaxLength(), 20},
        {"MaxFlightTakeoffAndLandingsTotals", constants.MaxFlightTakeoffAndLandingsTotals(), 1},
        {"MaxNightTakeoffAndLandingsTotals", constants.MaxNightTakeoffAndLandingsTotals(), 1},
        {"MaxNightFlightTotals", constants.MaxNightFlightTotals(), 1},
        {"MaxInstrumentApproaches", constants.MaxInstrumentApproaches(), 6},
        {"MaxInstrumentFlightTimeTotals", constants.MaxInstrumentFlightTimeTotals(), 1},
        {"MaxInstrumentFlightCheckDueTotals", constants.MaxInstrumentFlightCheckDueTotals(), 1},
        {"MaxInstrumentTimeTotals", constants.MaxInstrumentTimeTotals(), 1},
        {"MaxInstrumentGroundTotals", constants.MaxInstrumentGroundTotals(), 1},
        {"MaxDutyTotals", constants.MaxDutyTotals(), 2},
        {"MaxSectorTotals", constants.MaxSectorTotals(), 1},
        {"MaxAircraftTypeTotals", constants.MaxAircraftTypeTotals(), 2},
        {"MaxFlightTotals", constants.MaxFlightTotals(), 4},
        {"PilotNameLength", constants.PilotNameLength(), 20},
        {"PilotCommentsLength", constants.PilotCommentsLength(), 400},
        {"PilotCurrencyDetailsLength", constants.PilotCurrencyDetailsLength(), 80},
        {"PilotCurrencyNameLength", constants.PilotCurrencyNameLength(), 20},
        {"PilotCurrencyExpiryDateLength", constants.PilotCurrencyExpiryDateLength(), 20},
        {"PilotCurrencyCompletedDateLength", constants.PilotCurrencyCompletedDateLength(), 19},
        {"PilotCurrencyCommentsMaxLength", constants.PilotCurrencyCommentsMaxLength(), 50},
        {"MaxDuties", constants.MaxDuties(), 2},
        {"MaxInstructor", constants.MaxInstructor(), 3},
        {"MaxInstructorOnReports", constants.MaxInstructorOnReports(), 3},
        {"MaxKYTAircraft", constants.MaxKYTAircraft(), 4},
        {"MaxKYTNormalAircraft", constants.MaxKYTNormalAircraft(), 3},
        {"DefaultCurrencyCheckDaysNotice", constants.DefaultCurrencyCheckDaysNotice(), 21},
        {"MaxCurrencyChecks", constants.MaxCurrencyChecks(), 50},
        {"PilotInCommandLength", constants.PilotInCommandLength(), 30},
        {"OtherPilotOrCrewLength", constants.OtherPilotOrCrewLength(), 40},
        {"DetailsLength", constants.DetailsLength(), 100},
        {"AircraftTypeRemarkLength", constants.AircraftTypeRemarkLength(), 100},
        {"BaseOrLocationLength", constants.BaseOrLocationLength(), 80},
        {"ApproachNameMaxLength", constants.ApproachNameMaxLength(), 10},
        {"AircraftRegistrationLength", constants.AircraftRegistrationLength(), 20},
        {"AircraftTypeLength", constants.AircraftTypeLength(), 20},
        {"InstructorTitleLength", constants.InstructorTitleLength(), 50},
        {"NotificationLinkMaxLength", constants.NotificationLinkMaxLength(), 1024},
        {"NotificationMemoMaxLength", constants.NotificationMemoMaxLength(), 555},
    };
    // EXPECT lets the loop report every wrong constant, and the streamed name tells which one it
    // is.
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(constants.DataExtension(), QStringLiteral(".60D"));
    EXPECT_EQ(constants.ConfigExtension(), QStringLiteral(".60C"));
    EXPECT_EQ(SetupOptionsAll::ConfigExtension(), QStringLiteral(".60C"));
}

using UserLicenceAgreementTest = SettingsTest;

TEST_F(UserLicenceAgreementTest, AgreeOnceAndItIsKept) {
    // Made before the agreement and asked again after it: the changed answer shows that the object
    // keeps no copy of its own but looks in the shared settings.
    const UserLicenceAgreement agreement;
    EXPECT_FALSE(agreement.HasAgreed());
    // Reading writes nothing: the installation's settings are made by the first change of them.
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("Admin"))));

    UserLicenceAgreement().Agree();
    EXPECT_TRUE(agreement.HasAgreed());
    // The flag is stored as a 16-bit number, -1 for agreed; the last check below shows 0 where no
    // one agreed.
    EXPECT_EQ(Int16At(FileOf(QStringLiteral("Admin")), 10203), -1);
    kyttest::ExpectKytError([] { UserLicenceAgreement().Agree(); }, ErrorNumber(KytErrorCode::InvalidArgument),
                            QStringLiteral("Invalid argument Already agreed"));

    // Empties the cache so that the answer has to come from the file and not from the object that
    // Agree changed.
    SetupOptionsCache::Clear();
    EXPECT_TRUE(UserLicenceAgreement().HasAgreed());
    // Only the installation's settings hold the flag.
    EXPECT_EQ(SetupOptionsCache::GetSetupOptions(QStringLiteral("Smith"))->UserLicenceAgreementHasAgreed(), 0);
}
