/*
 * Checks that a setup options object and its 13937-byte file agree byte for byte. One test walks
 * the record's field layout without any file; the others work on files by way of SetupOptionsAll.
 * ReadOptions takes a folder and a name and must come first, as WriteOptions takes no path and
 * refuses to run without a prior read. Reading changes only memory, even when it puts in defaults,
 * and the file changes at the next WriteOptions. Expected bytes are given as literal offsets, so
 * the tests don't depend on the layout code they check.
 */
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <random>

#include "kytdb/core/FileDigest.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/OleDate.h"
#include "tests/support/SettingsTestSupport.h"

using namespace kytdb;
using namespace settingstest;

namespace {

// Spelled out here and compared with SetupOptionsRecord::kFileLength in the layout test, so a
// change of length in the record alone fails. The last field is the ten two-byte
// FlightTotalEnabled values from 13917, which end at 13917 + 20 = 13937.
constexpr int kFileLength = 13937;

// A file of arbitrary bytes whose marker fields say that every conversion has already run, so reading it
// changes nothing and writing it must give the same bytes back.
QByteArray SettledFile(unsigned seed) {
    // The standard fixes the sequence of mt19937 for a given seed, so a failing test sees the same
    // bytes on the next run.
    std::mt19937 random(seed);
    QByteArray bytes(kFileLength, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    // The markers must be put in after the random fill, which would overwrite them. Left random,
    // some could change what a read gives: a zero at 10247 brings in defaults, and a zero at 10761
    // reads as 365.
    PutInt16(bytes, 1596, 2);                           // default aircraft slot
    PutDouble(bytes, 3456, 40000.0);                    // date stamp
    PutText(bytes, 1136, 20, QString());                // legacy flight hours, already taken over
    PutInt16(bytes, 3264, 5);                           // intermediate check count
    PutInt16(bytes, 7407, 5);                           // current check count
    PutInt16(bytes, 7526, -1);                          // check repair done
    PutInt16(bytes, 1754, 14);                          // days of notice
    PutInt16(bytes, 10040, -1);                         // required flags set
    PutInt16(bytes, 3300, 8);                           // rule set
    PutText(bytes, 10143, 60, QStringLiteral("$2b$"));  // some hash
    PutInt16(bytes, 10247, 35);                         // aircraft-type total 1
    PutInt16(bytes, 10761, 30);                         // sector days 1
    return bytes;
}

}  // namespace

// Overlap, gaps and the end are checked separately because each misses what the others find: two
// fields could overlap without leaving a gap, and a field could be missing without any overlap.
TEST(SetupOptionsLayout, FieldsCoverTheFileOnceWithoutOverlap) {
    SetupOptionsRecord record;
    RecordLayoutRecorder recorder;
    WalkFields(recorder, record);
    EXPECT_EQ(recorder.FirstOverlap(), QString());
    EXPECT_EQ(recorder.UncoveredBytes(kFileLength), 0);
    int end = 0;
    // The highest offset plus width is the end of the layout. A field that reached past
    // kFileLength would leave no byte below it uncovered, so only this comparison shows it.
    for (const auto& span : recorder.Spans()) end = std::max(end, span.offset + span.width);
    EXPECT_EQ(end, kFileLength);
    EXPECT_EQ(SetupOptionsRecord::kFileLength, kFileLength);
}

using SetupOptionsFile = SettingsTest;

// Reading a name that has no file gives defaults in memory and leaves the folder alone. The
// defaults are then checked twice, through the getters and as raw bytes in the file that the first
// write creates.
TEST_F(SetupOptionsFile, NewNameGetsDefaultsWrittenByTheFirstWrite) {
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Smith"));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("Smith"))));
    options.WriteOptions();
    const QByteArray file = FileOf(QStringLiteral("Smith"));
    ASSERT_EQ(file.size(), kFileLength);

    // The four names stand in slot order. Slots count from 1 and the array from 0, hence the i - 1
    // below.
    const std::array<const char*, 4> builtIn = {"Command Rating", "Medical Expiry", "Dangerous Goods",
                                                "Emergency Procedures"};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const auto check = options.CurrencyCheck(i);
        EXPECT_EQ(check->Name, QString::fromLatin1(builtIn[i - 1]));
        EXPECT_TRUE(check->IsRequired);
        EXPECT_EQ(check->ExpiryDate, QString());
        EXPECT_EQ(check->CompletedDate, QString());
    }
    // Slot 5 is the first one after the built-in checks, so it shows that the defaults stop at
    // four.
    EXPECT_EQ(options.CurrencyCheck(5)->Name, QString());
    EXPECT_FALSE(options.CurrencyCheck(5)->IsRequired);
    EXPECT_EQ(options.CurrencyCheckPriorDaysNotice(), 21);
    EXPECT_EQ(options.AircraftTypeDefaultIndex(), 1);
    EXPECT_EQ(options.CAOSetup(), 10);
    EXPECT_NE(options.PasswordMatches(QString()), 0);
    EXPECT_EQ(options.SectorDays(1), 90);

    // The defaults where the file keeps them.
    struct Int16Case {
        int offset;
        int16_t value;
    };
    // Pairs of byte offset and expected value. Neighbouring slots of an array are two bytes apart:
    // 10227, 10229, 10231 and 10233 are FlightTotalDays 1 to 4, with 7, 14, 28 and 365. The 4 at
    // both 3264 and 7407 is the check count, which agrees with the four built-in checks.
    const std::vector<Int16Case> numbers = {
        {0, 0},      {4, 90},     {6, 1000},    {10, 100},   {22, 28},    {10207, 7},  {10209, 14}, {10227, 7},
        {10229, 14}, {10231, 28}, {10233, 365}, {10247, 35}, {10249, 70}, {10587, 35}, {10589, 90}, {10597, 90},
        {10707, -1}, {10717, -1}, {10719, 0},   {10727, 90}, {10757, 3},  {10759, 90}, {10761, 90}, {10781, 90},
        {10791, 3},  {10801, 90}, {10811, 3},   {10821, 90}, {10831, 90}, {10841, 90}, {10851, 90}, {1596, 1},
        {1754, 21},  {3300, 10},  {3264, 4},    {7407, 4},   {7526, -1},  {10040, -1}, {10203, 0}};
    for (const Int16Case& c : numbers) {
        // Every pair fails at the same source line, so the offset in the trace is what tells them
        // apart.
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(Int16At(file, c.offset), c.value);
    }
    // This default takes a single byte, just before the text at 28, so it can't go in the table of
    // two-byte values.
    EXPECT_EQ(static_cast<uint8_t>(file[27]), 1);
    EXPECT_EQ(TextAt(file, 28, 10), Padded("RNAV", 10));
    EXPECT_EQ(TextAt(file, 38, 10), Padded("", 10));
    EXPECT_EQ(TextAt(file, 10607, 10), Padded("ILS", 10));
    EXPECT_EQ(TextAt(file, 10657, 10), Padded("GPS 2", 10));
    EXPECT_EQ(TextAt(file, 4407, 20), Padded("Command Rating", 20));
    // The 20 bytes hold the required flag as a digit, followed by the completed date. Check 1 is
    // required and has no date, which leaves "1" alone; check 5, at 6407 + 80 = 6487, is not
    // required and gives "0".
    EXPECT_EQ(TextAt(file, 6407, 20), Padded("1", 20));
    EXPECT_EQ(TextAt(file, 6407 + 4 * 20, 20), Padded("0", 20));
    EXPECT_EQ(TextAt(file, 3270, 20), Padded("", 20));
    // Only the bcrypt version and cost are compared. The salt that follows differs from one hash
    // to the next, so the full text can't be predicted.
    EXPECT_TRUE(TextAt(file, 10143, 7) == QByteArray("$2b$04$"));
    EXPECT_EQ(DoubleAt(file, 3456), OleDate::Today());
    // Reserved bytes that no default names stay zero.
    EXPECT_EQ(TextAt(file, 3464, 64), QByteArray(64, '\0'));
}

// With random content, a field that is trimmed, normalised or re-encoded on its way through memory
// would come back with other bytes. This holds for text and floating-point fields as well, whose
// random bytes need not form sensible values.
TEST_F(SetupOptionsFile, SettledFileIsReadWithoutWritingAndWrittenBackByteForByte) {
    const QByteArray original = SettledFile(7);
    WriteFile(QStringLiteral("Jones"), original);
    // Taken before the read and compared after it, since a rewrite with identical bytes would get
    // past the content check alone.
    const QDateTime before = QFileInfo(PathOf(QStringLiteral("Jones"))).lastModified();

    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Jones"));
    EXPECT_EQ(FileOf(QStringLiteral("Jones")), original);
    EXPECT_EQ(QFileInfo(PathOf(QStringLiteral("Jones"))).lastModified(), before);

    options.WriteOptions();
    EXPECT_EQ(FileOf(QStringLiteral("Jones")), original);
}

// The five bytes lie beyond the last field, from 13937 on. Changing the name at 56 makes the write
// a real one, and the file must keep its length of 13942 and its tail.
TEST_F(SetupOptionsFile, LongerFileKeepsItsExtraBytes) {
    QByteArray original = SettledFile(11);
    original.append("extra", 5);
    WriteFile(QStringLiteral("Jones"), original);
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Jones"));
    options.setFullName(QStringLiteral("Ann Jones"));
    options.WriteOptions();
    const QByteArray file = FileOf(QStringLiteral("Jones"));
    ASSERT_EQ(file.size(), original.size());
    EXPECT_EQ(file.right(5), QByteArray("extra"));
    EXPECT_EQ(TextAt(file, 56, 80), Padded("Ann Jones", 80));
}

// A written object stands for the bytes its last write put in the file, the kept tail among them, whatever is set in
// memory after it: their digest proves the file while its stamp has not settled. A write that failed stands for none.
TEST_F(SetupOptionsFile, WrittenObjectStandsForTheDigestOfItsLastWrite) {
    const QString name = QStringLiteral("Jones");
    // The tail is part of the digest: one taken over the 13937 bytes of the fields alone would not
    // match the file.
    WriteFile(name, SettledFile(13) + QByteArray("tail"));
    SetupOptionsAll options;
    options.ReadOptions(m_folder, name);
    options.setFullName(QStringLiteral("First"));
    options.WriteOptions();
    // Two writes with different names show that the digest follows the latest write and is not
    // kept from the first.
    options.setFullName(QStringLiteral("Second"));
    options.WriteOptions();
    const QByteArray written = FileOf(name);
    ASSERT_TRUE(written.endsWith("tail"));
    // This changes memory only. A digest worked out from the current fields instead of the written
    // bytes would fail the next check.
    options.setFullName(QStringLiteral("Not written"));
    EXPECT_EQ(options.StoodForDigest(), FileDigest::Of(written));
    EXPECT_TRUE(options.HoldsWhatStoodFor(FileStamp::Of(PathOf(name))));
    // Asked a second time because HoldsWhatStoodFor has run in between, and it must leave the
    // digest as it was.
    EXPECT_EQ(options.StoodForDigest(), FileDigest::Of(written));

    options.WriteOptions();
    // Makes sure that the pending name reached the file. If the bytes had stayed the same, the
    // digest check below would pass even with a stale digest.
    ASSERT_NE(FileOf(name), written);
    EXPECT_EQ(options.StoodForDigest(), FileDigest::Of(FileOf(name)));

    options.WriteOptions();
    // With the folder gone the write can't succeed. The object stood for a digest until now, so
    // the empty result below comes from the failed write, which must drop the old digest instead
    // of keeping it.
    ASSERT_TRUE(QDir(m_folder).removeRecursively());
    EXPECT_THROW(options.WriteOptions(), KytError);
    EXPECT_EQ(options.StoodForDigest(), std::nullopt);
}

// Sets every field through its member, checks the bytes at each field's offset, and reads them all back.
TEST_F(SetupOptionsFile, EveryFieldRoundTripsAtItsOffset) {
    SetupOptionsAll options;
    // No file exists for this name. The read is still needed, because a write without one is
    // refused, and it also tells the object where to write.
    options.ReadOptions(m_folder, QStringLiteral("Pilot"));

    using GetIdx = int16_t (SetupOptionsAll::*)(int) const;
    using SetIdx = void (SetupOptionsAll::*)(int, int16_t);
    // One row ties a getter and a setter to the offset of element 1. Elements count from 1 and are
    // two bytes apart, so element 3 of DutyTotalDays is at 10207 + 2 * 2 = 10211.
    struct Indexed {
        GetIdx get;
        SetIdx set;
        int offset;
        int count;
    };
    // A row's position sets the values it is given, but setting and checking both use
    // indexedValue, so a row can be added anywhere. The count must match the field:
    // NightFlightTotalDays has 5 elements from 10727 and ends at 10737, where the next array
    // begins.
    const std::vector<Indexed> indexed = {
        {&SetupOptionsAll::FlightTotalEnabled, &SetupOptionsAll::setFlightTotalEnabled, 13917, 10},
        {&SetupOptionsAll::SectorDays, &SetupOptionsAll::setSectorDays, 10761, 10},
        {&SetupOptionsAll::DutyTotalDays, &SetupOptionsAll::setDutyTotalDays, 10207, 10},
        {&SetupOptionsAll::FlightTotalDays, &SetupOptionsAll::setFlightTotalDays, 10227, 10},
        {&SetupOptionsAll::AircraftTypeTotalDays, &SetupOptionsAll::setAircraftTypeTotalDays, 10247, 10},
        {&SetupOptionsAll::ApproachDays, &SetupOptionsAll::setApproachDays, 10587, 10},
        {&SetupOptionsAll::ApproachEnabled, &SetupOptionsAll::setApproachEnabled, 10707, 10},
        {&SetupOptionsAll::NightFlightTotalDays, &SetupOptionsAll::setNightFlightTotalDays, 10727, 5},
        {&SetupOptionsAll::FlightTotalDaysResetOnConsecutiveDaysRest,
         &SetupOptionsAll::setFlightTotalDaysResetOnConsecutiveDaysRest, 10737, 10},
        {&SetupOptionsAll::FlightTakeoffAndLandingsDays, &SetupOptionsAll::setFlightTakeoffAndLandingsDays, 10781, 5},
        {&SetupOptionsAll::FlightTakeoffAndLandingsRequired, &SetupOptionsAll::setFlightTakeoffAndLandingsRequired,
         10791, 5},
        {&SetupOptionsAll::NightFlightTakeoffAndLandingsDays, &SetupOptionsAll::setNightFlightTakeoffAndLandingsDays,
         10801, 5},
        {&SetupOptionsAll::NightFlightTakeoffAndLandingsRequired,
         &SetupOptionsAll::setNightFlightTakeoffAndLandingsRequired, 10811, 5},
        {&SetupOptionsAll::InstrumentFlightTimeDays, &SetupOptionsAll::setInstrumentFlightTimeDays, 10821, 5},
        {&SetupOptionsAll::InstrumentGroundDays, &SetupOptionsAll::setInstrumentGroundDays, 10831, 5},
        {&SetupOptionsAll::InstrumentTimeDays, &SetupOptionsAll::setInstrumentTimeDays, 10841, 5},
        {&SetupOptionsAll::InstrumentFlightCheckDueDays, &SetupOptionsAll::setInstrumentFlightCheckDueDays, 10851, 5},
    };
    // Row 0 gets 101 to 110 and row 16 gets 1601 to 1605, so no two elements share a value and a
    // swapped offset or index shows. None is zero, which matters on reading back: zero in
    // AircraftTypeTotalDays 1 would bring in defaults, and zero in SectorDays 1 would read as 365.
    const auto indexedValue = [](size_t row, int i) { return static_cast<int16_t>(100 * (row + 1) + i); };
    for (size_t row = 0; row < indexed.size(); ++row) {
        for (int i = 1; i <= indexed[row].count; ++i) (options.*indexed[row].set)(i, indexedValue(row, i));
    }

    using GetInt = int16_t (SetupOptionsAll::*)() const;
    using SetInt = void (SetupOptionsAll::*)(int16_t);
    struct Scalar {
        GetInt get;
        SetInt set;
        int offset;
    };
    // The numbered names are not all neighbours in the file: FlightMaxHours1 to 4 lie at 0 to 6,
    // but FlightMaxHours5 is at 4364, behind DutyMaxHours3 and 4.
    const std::vector<Scalar> scalars = {
        {&SetupOptionsAll::FlightMaxHours1, &SetupOptionsAll::setFlightMaxHours1, 0},
        {&SetupOptionsAll::FlightMaxHours2, &SetupOptionsAll::setFlightMaxHours2, 2},
        {&SetupOptionsAll::FlightMaxHours3, &SetupOptionsAll::setFlightMaxHours3, 4},
        {&SetupOptionsAll::FlightMaxHours4, &SetupOptionsAll::setFlightMaxHours4, 6},
        {&SetupOptionsAll::FlightMaxHours5, &SetupOptionsAll::setFlightMaxHours5, 4364},
        {&SetupOptionsAll::DutyMaxHours1, &SetupOptionsAll::setDutyMaxHours1, 8},
        {&SetupOptionsAll::DutyMaxHours2, &SetupOptionsAll::setDutyMaxHours2, 10},
        {&SetupOptionsAll::DutyMaxHours3, &SetupOptionsAll::setDutyMaxHours3, 4360},
        {&SetupOptionsAll::DutyMaxHours4, &SetupOptionsAll::setDutyMaxHours4, 4362},
        {&SetupOptionsAll::AircraftTypeDefaultIndex, &SetupOptionsAll::setAircraftTypeDefaultIndex, 1596},
        {&SetupOptionsAll::CurrencyCheckPriorDaysNotice, &SetupOptionsAll::setCurrencyCheckPriorDaysNotice, 1754},
        {&SetupOptionsAll::DatabaseVersion, &SetupOptionsAll::setDatabaseVersion, 3298},
        {&SetupOptionsAll::KYTDBDatabaseVersion, &SetupOptionsAll::setKYTDBDatabaseVersion, 4354},
        {&SetupOptionsAll::PastExperienceHoursTotalling, &SetupOptionsAll::setPastExperienceHoursTotalling, 4356},
        {&SetupOptionsAll::DisplayReportCertification, &SetupOptionsAll::setDisplayReportCertification, 10028},
        {&SetupOptionsAll::Part61Upgraded, &SetupOptionsAll::setPart61Upgraded, 10038},
        {&SetupOptionsAll::UserLicenceAgreementHasAgreed, &SetupOptionsAll::setUserLicenceAgreementHasAgreed, 10203},
        {&SetupOptionsAll::MigratedSettingsFromGlobalOptions, &SetupOptionsAll::setMigratedSettingsFromGlobalOptions,
         10205},
        {&SetupOptionsAll::InstrumentApproachesCurrentMinRequired,
         &SetupOptionsAll::setInstrumentApproachesCurrentMinRequired, 10757},
        {&SetupOptionsAll::InstrumentApproachesCurrentMinRequiredInDays,
         &SetupOptionsAll::setInstrumentApproachesCurrentMinRequiredInDays, 10759},
    };
    // The twenty rows give 3000 to 3019, above the 1605 where the indexed values end, so a scalar
    // written over an array element is noticed too.
    const auto scalarValue = [](size_t row) { return static_cast<int16_t>(3000 + row); };
    for (size_t row = 0; row < scalars.size(); ++row) (options.*scalars[row].set)(scalarValue(row));

    using GetDouble = double (SetupOptionsAll::*)() const;
    using SetDouble = void (SetupOptionsAll::*)(double);
    struct Real {
        GetDouble get;
        SetDouble set;
        int offset;
    };
    const std::vector<Real> reals = {
        {&SetupOptionsAll::CurrencyChecksLastUpdated, &SetupOptionsAll::setCurrencyChecksLastUpdated, 48},
        {&SetupOptionsAll::TotalFlightHours, &SetupOptionsAll::setTotalFlightHours, 1598},
        {&SetupOptionsAll::TotalFlightReferenceDate, &SetupOptionsAll::setTotalFlightReferenceDate, 1606},
        {&SetupOptionsAll::PastExperienceReferenceDate, &SetupOptionsAll::setPastExperienceReferenceDate, 3530},
        {&SetupOptionsAll::ModifiedDateTimeUTC, &SetupOptionsAll::setModifiedDateTimeUTC, 10030},
        {&SetupOptionsAll::BaseLocationLongitude, &SetupOptionsAll::setBaseLocationLongitude, 10861},
        {&SetupOptionsAll::BaseLocationLatitude, &SetupOptionsAll::setBaseLocationLatitude, 10869},
    };
    // A quarter has an exact binary form, so these doubles can be compared with EXPECT_EQ after
    // the round trip.
    const auto realValue = [](size_t row) { return 45000.25 + static_cast<double>(row); };
    for (size_t row = 0; row < reals.size(); ++row) (options.*reals[row].set)(realValue(row));
    options.setLastEntryDate(44000.5);
    options.setCAOSetup(dbCAO481Appendix4B);
    options.setCrewGroupType(2);
    options.setOpenToRecord(3);

    using GetText = QString (SetupOptionsAll::*)() const;
    using SetText = void (SetupOptionsAll::*)(const QString&);
    struct Text {
        GetText get;
        SetText set;
        int offset;
        int width;
    };
    const std::vector<Text> texts = {
        {&SetupOptionsAll::FullName, &SetupOptionsAll::setFullName, 56, 80},
        {&SetupOptionsAll::Seniority, &SetupOptionsAll::setSeniority, 136, 80},
        {&SetupOptionsAll::LicenseNumber, &SetupOptionsAll::setLicenseNumber, 216, 80},
        {&SetupOptionsAll::CommencedEmployment, &SetupOptionsAll::setCommencedEmployment, 296, 80},
        {&SetupOptionsAll::Address, &SetupOptionsAll::setAddress, 376, 80},
        {&SetupOptionsAll::ParentOrGuardian, &SetupOptionsAll::setParentOrGuardian, 456, 80},
        {&SetupOptionsAll::Phone, &SetupOptionsAll::setPhone, 536, 80},
        {&SetupOptionsAll::Fax, &SetupOptionsAll::setFax, 616, 80},
        {&SetupOptionsAll::Comments, &SetupOptionsAll::setComments, 1196, 400},
        {&SetupOptionsAll::BaseLocation, &SetupOptionsAll::setBaseLocation, 3538, 80},
        {&SetupOptionsAll::EmailAddress, &SetupOptionsAll::setEmailAddress, 10043, 100},
    };
    // The accented letter is one byte in Windows-1252 and two in UTF-8, so a wrong encoding
    // changes both the bytes and the padding after them. The row number keeps the texts distinct.
    const auto textValue = [](size_t row) { return QStringLiteral("T\u00E9xt %1").arg(row); };
    for (size_t row = 0; row < texts.size(); ++row) (options.*texts[row].set)(textValue(row));
    // The five titles of 50 bytes lie in two runs, three from 3306 and two from 7426, so a single
    // start and stride would not find titles 4 and 5.
    const std::array<int, 5> titleOffsets = {3306, 3356, 3406, 7426, 7476};
    for (int i = 1; i <= 5; ++i) options.setInstructorTitle(i, QStringLiteral("Title %1").arg(i));
    for (int i = 1; i <= 10; ++i) {
        options.setFlightTotalInfo(i, QStringLiteral("Info %1").arg(i));
        options.setApproachNames(i, QStringLiteral("Appr %1").arg(i));
        // Values above 70000 don't fit in 16 bits, so these flags come back intact only if all
        // four bytes are stored.
        options.setFlightTotalIsUserEditableFlags(i, 70000 + i);
    }
    for (int i = 1; i <= 16; ++i) options.setDutyUnitNames(i, QStringLiteral("Unit %1").arg(i));
    // All 50 slots are filled, with the even ones required. The expiry is kept as plain text: slot
    // 50 gets "01/50/2030", which is no calendar date and must still come back unchanged.
    for (int i = 1; i <= 50; ++i) {
        options.setCurrencyCheck(
            i, SetupOptionsCurrencyCheck{QStringLiteral("Check %1").arg(i), QStringLiteral("01/%1/2030").arg(i),
                                         i % 2 == 0, QStringLiteral("02/03/2029"), QStringLiteral("C%1").arg(i)});
    }
    // Aircraft types count from 0, unlike the other indexed fields, which start at 1. Over the
    // four slots the two flags take all four combinations.
    for (int n = 0; n < 4; ++n) {
        options.setAircraftType(
            n, SetupOptionsAircraftType{QStringLiteral("Type %1").arg(n), n % 2 == 1, n >= 2, 100.5 + n, 43000.0 + n});
    }
    SetupOptionsAircraftTypeHours hours;
    hours.AircraftType = QStringLiteral("B737");
    hours.Remarks = QStringLiteral("Brought forward");
    hours.SingleEngineICUSDay = 1.5f;
    hours.InstrumentGround = 16.5f;
    hours.SingleEngineCoPilotDay = 17.5f;
    hours.SingleEngineCoPilotNight = 18.5f;
    // Instructors 1 to 5 get 21 to 25. These numbers and the halves above are exact in a float, so
    // the comparisons below need no tolerance.
    for (int i = 1; i <= 5; ++i) hours.setInstructor(i, 20.0f + static_cast<float>(i));
    options.setAircraftTypesBroughtForwardHours(hours);
    options.SetPassword(QStringLiteral("pw"));
    options.WriteOptions();

    const QByteArray file = FileOf(QStringLiteral("Pilot"));
    ASSERT_EQ(file.size(), kFileLength);
    for (size_t row = 0; row < indexed.size(); ++row) {
        for (int i = 1; i <= indexed[row].count; ++i) {
            EXPECT_EQ(Int16At(file, indexed[row].offset + 2 * (i - 1)), indexedValue(row, i)) << row << "/" << i;
        }
    }
    for (size_t row = 0; row < scalars.size(); ++row) {
        EXPECT_EQ(Int16At(file, scalars[row].offset), scalarValue(row)) << scalars[row].offset;
    }
    for (size_t row = 0; row < reals.size(); ++row) {
        EXPECT_EQ(DoubleAt(file, reals[row].offset), realValue(row)) << reals[row].offset;
    }
    EXPECT_EQ(DoubleAt(file, 3290), 44000.5);
    // The file holds the number 8 for dbCAO481Appendix4B, the same rule set value that SettledFile
    // puts here.
    EXPECT_EQ(Int16At(file, 3300), 8);
    // This field and the one at 10042 are a single byte wide; a two-byte write would spill into
    // the field behind it.
    EXPECT_EQ(file[7409], 2);
    EXPECT_EQ(file[10042], 3);
    for (size_t row = 0; row < texts.size(); ++row) {
        // The whole width is compared, so the padding after the text counts as well as the encoded
        // text.
        EXPECT_EQ(TextAt(file, texts[row].offset, texts[row].width),
                  Padded(Windows1252::Encode(textValue(row)).constData(), texts[row].width))
            << texts[row].offset;
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(TextAt(file, titleOffsets[i - 1], 50), Padded(qPrintable(QStringLiteral("Title %1").arg(i)), 50));
    }
    // The last slot of each array is checked because an error in the stride grows with the index.
    // Info 10 starts at 10877 + 2700 = 13577 and ends at 13877, exactly where the editable flags
    // begin.
    EXPECT_EQ(TextAt(file, 10877 + 300 * 9, 300), Padded("Info 10", 300));
    EXPECT_EQ(TextAt(file, 10607 + 10 * 9, 10), Padded("Appr 10", 10));
    EXPECT_EQ(Int32At(file, 13877 + 4 * 9), 70010);
    EXPECT_EQ(TextAt(file, 10267 + 20 * 15, 20), Padded("Unit 16", 20));
    EXPECT_EQ(TextAt(file, 4407 + 20 * 49, 20), Padded("Check 50", 20));
    EXPECT_EQ(TextAt(file, 5407 + 20 * 49, 20), Padded("01/50/2030", 20));
    // The digit of the required flag comes directly before the date: check 50 is required and
    // gives "1" + "02/03/2029", while check 49 on the next line is not and gives "0" +
    // "02/03/2029".
    EXPECT_EQ(TextAt(file, 6407 + 20 * 49, 20), Padded("102/03/2029", 20));
    EXPECT_EQ(TextAt(file, 6407 + 20 * 48, 20), Padded("002/03/2029", 20));
    EXPECT_EQ(TextAt(file, 7528 + 50 * 49, 50), Padded("C50", 50));
    // An aircraft type takes 35 bytes: 15 of name, two flags of 2 and two doubles of 8. Slot 3
    // starts at 1614 + 105 = 1719 and ends at 1754, where the days of notice follow.
    EXPECT_EQ(TextAt(file, 1614 + 35 * 3, 15), Padded("Type 3", 15));
    EXPECT_EQ(Int16At(file, 1614 + 35 * 3 + 15), -1);  // turbine
    EXPECT_EQ(Int16At(file, 1614 + 35 * 3 + 17), -1);  // multi
    // Slot 0 shows that a false flag is stored as 0, next to the -1 for true above.
    EXPECT_EQ(Int16At(file, 1614 + 35 * 0 + 17), 0);
    EXPECT_EQ(DoubleAt(file, 1614 + 35 * 3 + 19), 103.5);
    EXPECT_EQ(DoubleAt(file, 1614 + 35 * 3 + 27), 43003.0);
    EXPECT_EQ(TextAt(file, 3618, 20), Padded("B737", 20));
    EXPECT_EQ(TextAt(file, 3638, 100), Padded("Brought forward", 100));
    // The floats begin after 20 bytes of type name and 100 of remarks, hence 3618 + 120.
    EXPECT_EQ(FloatAt(file, 3618 + 120), 1.5f);
    EXPECT_EQ(FloatAt(file, 3618 + 180), 16.5f);
    // The instructor hours are split like the titles: 1 to 3 lie from +184 and 4 and 5 from +704,
    // behind the two co-pilot values.
    EXPECT_EQ(FloatAt(file, 3618 + 184), 21.0f);
    EXPECT_EQ(FloatAt(file, 3618 + 192), 23.0f);
    EXPECT_EQ(FloatAt(file, 3618 + 696), 17.5f);
    EXPECT_EQ(FloatAt(file, 3618 + 700), 18.5f);
    EXPECT_EQ(FloatAt(file, 3618 + 704), 24.0f);
    EXPECT_EQ(FloatAt(file, 3618 + 708), 25.0f);
    EXPECT_EQ(TextAt(file, 10143, 7), QByteArray("$2b$04$"));

    // A fresh object reads back what was written, and writing it again changes no byte.
    SetupOptionsAll again;
    again.ReadOptions(m_folder, QStringLiteral("Pilot"));
    for (size_t row = 0; row < indexed.size(); ++row) {
        for (int i = 1; i <= indexed[row].count; ++i) EXPECT_EQ((again.*indexed[row].get)(i), indexedValue(row, i));
    }
    for (size_t row = 0; row < scalars.size(); ++row) EXPECT_EQ((again.*scalars[row].get)(), scalarValue(row));
    for (size_t row = 0; row < reals.size(); ++row) EXPECT_EQ((again.*reals[row].get)(), realValue(row));
    for (size_t row = 0; row < texts.size(); ++row) EXPECT_EQ((again.*texts[row].get)(), textValue(row));
    EXPECT_EQ(again.LastEntryDate(), 44000.5);
    EXPECT_EQ(again.CAOSetup(), dbCAO481Appendix4B);
    EXPECT_EQ(again.CrewGroupType(), 2);
    EXPECT_EQ(again.OpenToRecord(), 3);
    EXPECT_EQ(again.InstructorTitle(5), QStringLiteral("Title 5"));
    EXPECT_EQ(again.FlightTotalInfo(10), QStringLiteral("Info 10"));
    // Approach and duty unit names come back with their padding, here 7 characters filled up to 10
    // and below 7 filled up to 20, while titles and infos come back trimmed. Code that compares
    // these names has to allow for the blanks.
    EXPECT_EQ(again.ApproachNames(10), QStringLiteral("Appr 10   "));
    EXPECT_EQ(again.DutyUnitNames(16), QStringLiteral("Unit 16") + QString(13, QLatin1Char(' ')));
    EXPECT_EQ(again.FlightTotalIsUserEditableFlags(10), 70010);
    const auto check = again.CurrencyCheck(50);
    EXPECT_EQ(check->Name, QStringLiteral("Check 50"));
    EXPECT_TRUE(check->IsRequired);
    EXPECT_EQ(check->CompletedDate, QStringLiteral("02/03/2029"));
    EXPECT_EQ(check->Comments, QStringLiteral("C50"));
    EXPECT_FALSE(again.CurrencyCheck(49)->IsRequired);
    const auto type = again.AircraftType(3);
    EXPECT_EQ(type->Name, QStringLiteral("Type 3"));
    EXPECT_TRUE(type->Turbine);
    EXPECT_TRUE(type->Multi);
    EXPECT_EQ(type->StartHours, 103.5);
    const auto back = again.AircraftTypesBroughtForwardHours();
    EXPECT_EQ(back->AircraftType, QStringLiteral("B737"));
    EXPECT_EQ(back->InstrumentGround, 16.5f);
    EXPECT_EQ(back->SingleEngineCoPilotNight, 18.5f);
    EXPECT_EQ(back->Instructor(5), 25.0f);
    // PasswordMatches returns a number, and anything but zero is a match.
    EXPECT_NE(again.PasswordMatches(QStringLiteral("pw")), 0);
    // The comparison includes the password hash. Hashing again on read or write would use a new
    // salt and change the bytes, so the stored hash has to be carried through as it is.
    again.WriteOptions();
    EXPECT_EQ(FileOf(QStringLiteral("Pilot")), file);
}

// The file ends at 10143, just before the password hash, so AircraftTypeTotalDays 1 at 10247 is
// missing too and the defaults come in. They replace the fields they name, even those that were in
// the file, and leave the others alone.
TEST_F(SetupOptionsFile, FileWithoutItsTailGetsDefaultsInMemoryAndTheNextWriteWritesThem) {
    QByteArray full = SettledFile(3);
    PutText(full, 56, 80, QStringLiteral("Kept Name"));
    PutInt16(full, 0, 555);    // FlightMaxHours1: a default overwrites it
    PutInt16(full, 4360, 77);  // DutyMaxHours3: not a default, kept
    // A new name has blanks here as well, so the comparison from 48 on holds whether or not a
    // default lands on this field.
    PutText(full, 3270, 20, QString());
    WriteFile(QStringLiteral("Short"), full.left(10143));

    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Short"));
    EXPECT_EQ(options.FullName(), QStringLiteral("Kept Name"));
    EXPECT_EQ(options.DutyMaxHours3(), 77);
    EXPECT_EQ(options.FlightMaxHours1(), 0);
    EXPECT_EQ(options.AircraftTypeTotalDays(1), 35);
    EXPECT_EQ(options.SectorDays(1), 90);
    EXPECT_NE(options.PasswordMatches(QString()), 0);
    EXPECT_EQ(FileOf(QStringLiteral("Short")), full.left(10143));

    options.WriteOptions();
    const QByteArray file = FileOf(QStringLiteral("Short"));
    ASSERT_EQ(file.size(), kFileLength);
    // Only the defaults changed the sections that were there.
    EXPECT_EQ(file.mid(12, 10), full.mid(12, 10));
    // Bytes 0 to 11 and 22 to 47 are left out because defaults land there. The range compared
    // includes the default aircraft slot, which stays at 2, and the days of notice, which stay at
    // 14: a short file does not get the 1 and 21 of a new name.
    EXPECT_EQ(file.mid(48, 10143 - 48), full.mid(48, 10143 - 48));
    EXPECT_EQ(Int16At(file, 10247), 35);
    EXPECT_EQ(TextAt(file, 10143, 7), QByteArray("$2b$04$"));
}

// The cut at 10250 comes after AircraftTypeTotalDays 1, which is still 35. The missing tail
// therefore reads as zeros and does not bring in defaults, unlike in the test before.
TEST_F(SetupOptionsFile, FileEndingInsideAFieldReadsTheRestAsZeros) {
    QByteArray full = SettledFile(5);
    PutInt16(full, 10249, 0x0146);  // AircraftTypeTotalDays 2, cut after its first byte
    WriteFile(QStringLiteral("Cut"), full.left(10250));
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Cut"));
    EXPECT_EQ(options.AircraftTypeTotalDays(1), 35);
    // The value is stored low byte first. 0x46 is still in the file, the 0x01 behind it was cut
    // off and counts as 0, so 0x0146 reads as 0x0046.
    EXPECT_EQ(options.AircraftTypeTotalDays(2), 0x46);
    // The missing bytes give 0, which a read turns into 365. Had defaults been put in, this would
    // be 90.
    EXPECT_EQ(options.SectorDays(1), 365);
    EXPECT_EQ(options.FlightTotalEnabled(10), 0);
    // Nothing asked for a rewrite, so the file was left as it was.
    EXPECT_EQ(FileOf(QStringLiteral("Cut")).size(), 10250);
    options.WriteOptions();
    const QByteArray file = FileOf(QStringLiteral("Cut"));
    ASSERT_EQ(file.size(), kFileLength);
    EXPECT_EQ(file.left(10249), full.left(10249));
    EXPECT_EQ(Int16At(file, 10249), 0x46);
    // The range stops short of 10761, since SectorDays 1 no longer holds zero in memory after the
    // read.
    EXPECT_EQ(file.mid(10251, 10761 - 10251), QByteArray(10761 - 10251, '\0'));
}

// SettledFile keeps 35 at 10247, so no defaults come in and the 365 is the result of the zero
// alone.
TEST_F(SetupOptionsFile, SectorDaysZeroInAFileReadsAs365) {
    QByteArray bytes = SettledFile(9);
    PutInt16(bytes, 10761, 0);
    WriteFile(QStringLiteral("Sector"), bytes);
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Sector"));
    EXPECT_EQ(options.SectorDays(1), 365);
}

TEST_F(SetupOptionsFile, ZeroAircraftTypeTotalPutsDefaultsInAndKeepsTheRest) {
    QByteArray bytes = SettledFile(13);
    // A zero here is enough to bring in defaults, even though the file has its full length and all
    // its other markers are settled.
    PutInt16(bytes, 10247, 0);
    PutInt16(bytes, 10207, 3);   // DutyTotalDays 1: a default
    PutInt16(bytes, 10211, 33);  // DutyTotalDays 3: not a default
    PutInt16(bytes, 10757, 9);   // a default
    WriteFile(QStringLiteral("Zero"), bytes);
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Zero"));
    EXPECT_EQ(options.DutyTotalDays(1), 7);
    EXPECT_EQ(options.DutyTotalDays(3), 33);
    EXPECT_EQ(options.InstrumentApproachesCurrentMinRequired(), 3);
    // The file holds 30 here, so the 90 shows that a default replaces a value that was already
    // set, not just a zero.
    EXPECT_EQ(options.SectorDays(1), 90);
    EXPECT_EQ(FileOf(QStringLiteral("Zero")), bytes);
    options.WriteOptions();
    const QByteArray file = FileOf(QStringLiteral("Zero"));
    EXPECT_EQ(Int16At(file, 10247), 35);
    EXPECT_EQ(Int16At(file, 10211), 33);
    // Apart from the defaults, the file is unchanged.
    EXPECT_EQ(file.mid(3618, 736), bytes.mid(3618, 736));
}

TEST_F(SetupOptionsFile, WritingBeforeReadingIsRefused) {
    SetupOptionsAll options;
    kyttest::ExpectKytError([&] { options.WriteOptions(); }, ErrorNumber(KytErrorCode::NotSupported),
                            QStringLiteral("Method or property is not supported or deprecated: Must read before "
                                           "writing options"));
    // A new object handed out by the cache has not been read either, and must refuse in the same
    // way.
    kyttest::ExpectKytError([] { SetupOptionsCache::NewSetupOptions()->WriteOptions(); },
                            ErrorNumber(KytErrorCode::NotSupported),
                            QStringLiteral("Method or property is not supported or deprecated: Must read before "
                                           "writing options"));
    // The refusal has to come before any file is created, so the folder must still be empty.
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files).isEmpty());
}

TEST_F(SetupOptionsFile, ReadOnlyFolderGivesTheWriteErrorAndLosesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Locked"));
    // Reading a new name creates no file, so this is what FileOf gives for a missing one. The same
    // answer at the end shows that the failed write left nothing behind.
    const QByteArray stored = FileOf(QStringLiteral("Locked"));
    options.setFullName(QStringLiteral("Changed"));
    // Read and execute permission still let the folder be entered and listed, but no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    kyttest::ExpectKytError([&] { options.WriteOptions(); }, ErrorNumber(KytErrorCode::General),
                            QStringLiteral("An error occurred when writing the configuration data. Check the "
                                           "permissions for file ") +
                                PathOf(QStringLiteral("Locked")) + QStringLiteral(" (Permission denied)"));
    // Entries can't be removed from a folder without write permission, so it is given back before
    // the test ends.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The failed write must not reset the object, so that the change can still be written once the
    // folder allows it.
    EXPECT_EQ(options.FullName(), QStringLiteral("Changed"));
    EXPECT_EQ(FileOf(QStringLiteral("Locked")), stored);
}

TEST_F(SetupOptionsFile, FolderTakenAwayGivesTheWriteErrorAndKeepsValues) {
    QTemporaryDir other;
    // A folder inside the temporary one can be removed while QTemporaryDir keeps its own. The
    // slash at the end matters: the expected message has the file name directly after the folder.
    const QString folder = other.path() + QStringLiteral("/data/");
    ASSERT_TRUE(QDir().mkpath(folder));
    SetupOptionsAll options;
    options.ReadOptions(folder, QStringLiteral("Away"));
    options.setFullName(QStringLiteral("Changed"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A missing folder is reported in other words than a refused permission: the path comes first,
    // followed by the system's text after a colon.
    kyttest::ExpectKytError([&] { options.WriteOptions(); }, ErrorNumber(KytErrorCode::General),
                            QStringLiteral("An error occurred when writing the configuration data. File ") + folder +
                                QStringLiteral("Away.60C: No such file or directory"));
    EXPECT_EQ(options.FullName(), QStringLiteral("Changed"));

    // A new name there reads as the defaults, and fails at the write that creates its file.
    SetupOptionsAll fresh;
    // Reading does not mind that the folder is gone, since a missing file just means defaults. The
    // write does not create the folder, so the error appears only there.
    fresh.ReadOptions(folder, QStringLiteral("New"));
    EXPECT_THROW(fresh.WriteOptions(), KytError);
}
