/*
 * Damages one file of a seed folder at a time and checks what opening the folder then gives. A
 * table of cases pairs a file with a function that turns its seed bytes into broken ones, and with
 * the outcome due. The parameterised test first opens an intact folder, then has the harness open
 * a work folder holding the broken file, and compares error text, open folder and file bytes
 * afterwards. Two further tests look at the credential store after a refused options file and at
 * the record counts after partial records.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

#include "fuzz/FolderHarness.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/folder/CrewRemarks.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/AircraftFile.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/GlobalOptionsRecord.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/NotificationCrewRecord.h"
#include "kytdb/records/NotificationRecord.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
#include "kytdb/records/RemarksFile.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;
using kytfuzz::FolderFile;

namespace {

// NaN compares false with any bound, so a range check written as "below the least or above the
// greatest" lets it through. Cases that put it in a date or in hours reach the code behind such
// checks.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Mutation = std::function<QByteArray(const QByteArray& seed)>;

// What opening a folder with the broken file must give.
enum class Outcome {
    Opens,    // the folder opens; the file's readable part is used as the reader defines
    Refused,  // a library error whose text holds `errorPart`, and the folder open before stays open
};

// One row of the table. The last three fields have defaults, so a row can stop after the outcome.
// One that sets a later field must also spell out those before it, which is why some rows that
// open still give an error text.
struct MalformedCase {
    // Becomes the test's name once characters other than letters and digits are turned into
    // underscores, so two labels must differ in more than punctuation: GoogleTest refuses
    // duplicate names.
    const char* label;
    FolderFile file;
    // Gets the intact bytes and returns the broken ones. It runs in the test body and not while
    // the table is built, so building the table needs no seed folder.
    Mutation mutate;
    Outcome outcome;
    // Looked for anywhere in the error text, and read for refused cases alone.
    const char* errorPart = "";
    // The library's own handling of this file rewrites it (a repair it makes of any such file).
    bool fileRewritten = false;
    // Another file that this handling rewrites: a settings file that reads as an older version upgrades the day
    // file to the current one.
    const char* alsoRewritten = "";
};

QByteArray Cut(const QByteArray& bytes, qsizetype length) {
    return bytes.left(length);
}

// Record n (from 1) of a file of fixed-length records, decoded, changed and encoded again in place.
template <class Record>
Mutation EditRecord(int n, std::function<void(Record&)> edit) {
    // Both values are captured by copy because the mutation is stored in the table and runs long
    // after this function has returned.
    return [n, edit](const QByteArray& seed) {
        QByteArray bytes = seed;
        // Records are counted from 1 and offsets from 0: record 2 starts at one record length,
        // right behind record 1. The seed must hold at least n records, or there is nothing whole
        // to decode here.
        const qsizetype offset = static_cast<qsizetype>(n - 1) * Record::kLength;
        Record record = Record::FromBytes(bytes.mid(offset, Record::kLength));
        edit(record);
        // As many bytes go out as one record takes, so while the encoded record has that same
        // length, the records around it keep their place and their bytes. The damage is then in
        // the edited record alone.
        bytes.replace(offset, Record::kLength, record.ToBytes());
        return bytes;
    };
}

// The settings file, whose one record is its whole length, changed through its layout in place.
Mutation EditSettings(std::function<void(SetupOptionsRecord&)> edit) {
    return [edit](const QByteArray& seed) {
        QByteArray bytes = seed;
        SetupOptionsRecord record = DecodeRecord<SetupOptionsRecord>(bytes);
        edit(record);
        // The writer works on the copy that is returned below, so the walk over the fields is what
        // carries the edit into the result. Editing the decoded record alone would leave the bytes
        // as they were.
        RecordWriter writer(bytes);
        WalkFields(writer, record);
        return bytes;
    };
}

// Record n (from 1) made of 0xFF bytes only.
Mutation AllFF(int recordLength, int n = 1) {
    return [=](const QByteArray& seed) {
        QByteArray bytes = seed;
        // With all bits set, a signed integer reads as -1 and a float or double as NaN, so one
        // case upsets numbers, dates and texts together. The file's length does not change: for n
        // = 2 the bytes from one record length up to two are replaced.
        bytes.replace(static_cast<qsizetype>(n - 1) * recordLength, recordLength, QByteArray(recordLength, '\xFF'));
        return bytes;
    };
}

// Keeps the first bytes of the seed. The length must be below the seed's own, since a longer one
// gives the seed back unchanged and the case would test nothing. Two record lengths plus 50, for
// example, leave two whole records and a 50-byte stump.
Mutation CutTo(qsizetype length) {
    return [=](const QByteArray& seed) { return Cut(seed, length); };
}

// Adds bytes behind the seed's last record. The cases add a single one, too few for another
// record, so the whole records before it are still there to be read.
Mutation Append(qsizetype extra) {
    return [=](const QByteArray& seed) { return seed + QByteArray(extra, '\x5A'); };
}

// The first record repeated until the file holds one more than the 32767 records a crew member's file may hold.
Mutation OneRecordTooMany(int recordLength) {
    // The copies are all of a record the seed already holds, so what is out of range is their
    // number: 32768 is one above the largest signed 16-bit value. The result takes 32768 times the
    // record length in memory.
    return [=](const QByteArray& seed) { return seed.left(recordLength).repeated(32768); };
}

Mutation Empty() {
    return [](const QByteArray&) { return QByteArray(); };
}

// The five bytes to which the code page gives no character.
const QByteArray kUndefinedBytes("\x81\x8D\x8F\x90\x9D", 5);

// The bytes as the text's whole field, padded with blanks.
QByteArray WholeField(const QByteArray& bytes, int width) {
    // The cut comes first, so the number of blanks can't be negative: five bytes in a field of
    // width 8 get three blanks, and ten bytes are cut to eight and get none.
    QByteArray raw = bytes.left(width);
    raw.append(QByteArray(width - raw.size(), ' '));
    return raw;
}

// This overload asks the text for its width at run time, while the one below takes it from the
// type. The edits in the table can thus call SetRaw on either kind of field without giving a
// width.
void SetRaw(FixedText& text, const QByteArray& bytes) {
    text.SetRaw(WholeField(bytes, text.Width()));
}

template <int Width>
void SetRaw(InlineText<Width>& text, const QByteArray& bytes) {
    text.SetRaw(WholeField(bytes, Width));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Without it a failure would print the case as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.label;
}

// The short names stand for the record types in the rows below. They must be given to EditRecord
// explicitly, because the record type can't be deduced from a lambda.
std::vector<MalformedCase> Cases() {
    using R = DayRecord;
    using M = DayRemarksRecord;
    using L = LogbookEntryRecord;
    using A = AircraftRecord;
    using T = PilotAircraftTypeRecord;
    using N = NotificationRecord;
    using C = NotificationCrewRecord;
    // A row reads: label, file, mutation, outcome, then error text, whether the file itself is
    // rewritten, and the other file rewritten with it. Four rows are refused: three with one
    // record too many and the options file of 0xFF bytes. Edits of the day file and of the
    // register go to record 2, so that an intact record stands before the broken one.
    return {
        // ---- day file ----
        {"day file cut inside its third record", FolderFile::Day, CutTo(2 * R::kLength + 50), Outcome::Opens},
        {"day file one byte longer", FolderFile::Day, Append(1), Outcome::Opens},
        {"day file empty", FolderFile::Day, Empty(), Outcome::Opens, "", true},
        {"day file of 32768 records", FolderFile::Day, OneRecordTooMany(R::kLength), Outcome::Refused, "Overflow"},
        {"day record all 0xFF", FolderFile::Day, AllFF(R::kLength, 2), Outcome::Opens},
        {"day dated after 9999", FolderFile::Day, EditRecord<R>(2, [](R& r) { r.DayNumber = 3'000'000; }),
         Outcome::Opens},
        {"day dated before the year 100", FolderFile::Day, EditRecord<R>(2, [](R& r) { r.DayNumber = -700'000; }),
         Outcome::Opens},
        {"duty time 2460", FolderFile::Day, EditRecord<R>(2, [](R& r) { r.Duty1On = 2460; }), Outcome::Opens},
        {"duty time -1", FolderFile::Day, EditRecord<R>(2, [](R& r) { r.Duty1Off = -1; }), Outcome::Opens},
        {"day stamped NaN", FolderFile::Day, EditRecord<R>(2, [](R& r) { r.ModifiedDateTimeUTC = kNaN; }),
         Outcome::Opens},
        {"day flight time negative", FolderFile::Day, EditRecord<R>(2, [](R& r) { r.FlightTime = -5; }),
         Outcome::Opens},
        {"day duty info without characters", FolderFile::Day,
         EditRecord<R>(2, [](R& r) { SetRaw(r.DutyInfo, kUndefinedBytes); }), Outcome::Opens},
        // ---- remarks ----
        {"remarks cut inside a record", FolderFile::Remarks, CutTo(M::kLength / 2), Outcome::Opens},
        {"remarks one byte longer", FolderFile::Remarks, Append(1), Outcome::Opens},
        {"remark dated NaN", FolderFile::Remarks, EditRecord<M>(1, [](M& r) { r.TheDate = kNaN; }), Outcome::Opens},
        {"remark dated 1e300", FolderFile::Remarks, EditRecord<M>(1, [](M& r) { r.TheDate = 1e300; }), Outcome::Opens},
        {"remark without characters", FolderFile::Remarks,
         EditRecord<M>(1, [](M& r) { SetRaw(r.Remarks, kUndefinedBytes); }), Outcome::Opens},
        {"remarks file of 32768 records", FolderFile::Remarks, OneRecordTooMany(M::kLength), Outcome::Refused,
         "Overflow"},
        {"remark all 0xFF", FolderFile::Remarks, AllFF(M::kLength), Outcome::Opens},
        // ---- logbook ----
        {"logbook cut inside a record", FolderFile::Logbook, CutTo(L::kLength - 3), Outcome::Opens},
        {"logbook entry dated NaN", FolderFile::Logbook, EditRecord<L>(1, [](L& r) { r.TheDate = kNaN; }),
         Outcome::Opens},
        {"logbook entry dated -1e300", FolderFile::Logbook, EditRecord<L>(1, [](L& r) { r.TheDate = -1e300; }),
         Outcome::Opens},
        {"logbook entry number -1", FolderFile::Logbook, EditRecord<L>(1, [](L& r) { r.Index = -1; }), Outcome::Opens},
        {"logbook entry of an unknown aircraft", FolderFile::Logbook,
         EditRecord<L>(1, [](L& r) { r.AircraftID = 999; }), Outcome::Opens},
        {"logbook hours NaN", FolderFile::Logbook,
         EditRecord<L>(1, [](L& r) { r.CommandDay = std::numeric_limits<float>::quiet_NaN(); }), Outcome::Opens},
        {"logbook hours infinite", FolderFile::Logbook,
         EditRecord<L>(1, [](L& r) { r.ICUSNight = std::numeric_limits<float>::infinity(); }), Outcome::Opens},
        {"logbook entry all 0xFF", FolderFile::Logbook, AllFF(L::kLength), Outcome::Opens},
        // ---- aircraft register ----
        {"aircraft register cut inside a record", FolderFile::Aircraft, CutTo(A::kLength + 7), Outcome::Opens},
        {"aircraft register empty", FolderFile::Aircraft, Empty(), Outcome::Opens, "", true},
        {"aircraft register of 32768 aircraft", FolderFile::Aircraft, OneRecordTooMany(A::kLength), Outcome::Refused,
         "Overflow"},
        {"aircraft all 0xFF", FolderFile::Aircraft, AllFF(A::kLength, 2), Outcome::Opens},
        {"aircraft registration without characters", FolderFile::Aircraft,
         EditRecord<A>(2, [](A& r) { SetRaw(r.Registration, kUndefinedBytes); }), Outcome::Opens},
        {"two aircraft of one ID", FolderFile::Aircraft, EditRecord<A>(2, [](A& r) { r.ID = 1; }), Outcome::Opens},
        // ---- aircraft types ----
        // Each type the logbook flew gets a record again when its own is lost.
        {"aircraft types cut inside a record", FolderFile::AircraftTypes, CutTo(T::kLength - 1), Outcome::Opens, "",
         true},
        {"aircraft type all 0xFF", FolderFile::AircraftTypes, AllFF(T::kLength), Outcome::Opens, "", true},
        {"aircraft type name filling its field", FolderFile::AircraftTypes,
         EditRecord<T>(1, [](T& r) { SetRaw(r.TheType, QByteArray(T::kTypeWidth, 'W')); }), Outcome::Opens, "", true},
        {"aircraft type hours NaN", FolderFile::AircraftTypes,
         EditRecord<T>(1, [](T& r) { r.Hours.fill(std::numeric_limits<float>::quiet_NaN()); }), Outcome::Opens},
        // ---- settings ----
        {"settings cut short", FolderFile::Settings, CutTo(3000), Outcome::Opens, "", true, "Crew.60D"},
        {"settings one byte longer", FolderFile::Settings, Append(1), Outcome::Opens},
        {"settings all 0xFF", FolderFile::Settings, AllFF(SetupOptionsRecord::kFileLength), Outcome::Opens, "", true,
         "Crew.60D"},
        {"settings flags neither 0 nor -1", FolderFile::Settings,
         EditSettings([](SetupOptionsRecord& r) { r.FlightTotalEnabled.fill(5); }), Outcome::Opens},
        {"settings stamped NaN", FolderFile::Settings, EditSettings([](SetupOptionsRecord& r) { r.DateStamp = kNaN; }),
         Outcome::Opens},
        {"settings of an unknown rule set", FolderFile::Settings,
         EditSettings([](SetupOptionsRecord& r) { r.CAOSetup = 999; }), Outcome::Opens},
        // ---- global options ----
        {"global options cut short", FolderFile::GlobalOptions, CutTo(1000), Outcome::Opens, "", true},
        {"global options one byte longer", FolderFile::GlobalOptions, Append(1), Outcome::Opens},
        // Fifty summary entries in use leave no room for the columns the table must hold: found before anything
        // is written (see also ARefusedOptionsFileMovesNoMailAccount).
        {"global options all 0xFF", FolderFile::GlobalOptions, AllFF(GlobalOptionsRecord::kLength), Outcome::Refused,
         "Subscript out of range"},
        {"approach flags neither 0 nor -1", FolderFile::GlobalOptions,
         EditRecord<GlobalOptionsRecord>(1, [](GlobalOptionsRecord& r) { r.ApproachEnabled.fill(3); }), Outcome::Opens},
        // ---- notices ----
        {"notices cut inside a record", FolderFile::Notifications, CutTo(N::kLength - 100), Outcome::Opens},
        {"notice created NaN", FolderFile::Notifications, EditRecord<N>(1, [](N& r) { r.DateCreated = kNaN; }),
         Outcome::Opens},
        {"notice due 1e308", FolderFile::Notifications, EditRecord<N>(1, [](N& r) { r.AcceptanceDate = 1e308; }),
         Outcome::Opens},
        {"notice all 0xFF", FolderFile::Notifications, AllFF(N::kLength), Outcome::Opens},
        {"notice title without characters", FolderFile::Notifications,
         EditRecord<N>(1, [](N& r) { SetRaw(r.Title, kUndefinedBytes); }), Outcome::Opens},
        // ---- addressees of notices ----
        {"addressees cut inside a record", FolderFile::NotificationCrew, CutTo(C::kLength / 2), Outcome::Opens},
        {"addressee of notice -5", FolderFile::NotificationCrew,
         EditRecord<C>(1, [](C& r) { r.NotificationRecordNumber = -5; }), Outcome::Opens},
        {"addressee of a notice past the end", FolderFile::NotificationCrew,
         EditRecord<C>(1, [](C& r) { r.NotificationRecordNumber = 0x7FFFFFFF; }), Outcome::Opens},
        {"addressee accepted NaN", FolderFile::NotificationCrew, EditRecord<C>(1, [](C& r) { r.AcceptedDate = kNaN; }),
         Outcome::Opens},
        {"addressee name without characters", FolderFile::NotificationCrew,
         EditRecord<C>(1, [](C& r) { SetRaw(r.PilotName, kUndefinedBytes); }), Outcome::Opens},
        {"addressee name filling its field", FolderFile::NotificationCrew,
         EditRecord<C>(1, [](C& r) { SetRaw(r.PilotName, QByteArray(C::kNameWidth, 'N')); }), Outcome::Opens},
        {"addressee all 0xFF", FolderFile::NotificationCrew, AllFF(C::kLength), Outcome::Opens},
    };
}

// Gives each case a folder of its own that is already open, so that a refused open has something
// to fall back to.
class MalformedFiles : public ::testing::TestWithParam<MalformedCase> {
protected:
    void SetUp() override {
        // Without a valid temporary folder the seed files would go to some other path, so the case
        // ends here.
        ASSERT_TRUE(previous.isValid());
        // The files must be in place before the open below, which loads them.
        for (const auto& [name, bytes] : kytfuzz::SeedFiles()) kyttest::WriteAll(previous.filePath(name), bytes);
        // The folder a refused open must leave open.
        KytDatabase().OpenDatabase(previous.path());
    }

    QTemporaryDir previous;
};

// The order matters: the fixture has opened the earlier folder, the harness then tries the work
// folder, and the state is read before anything else is opened.
TEST_P(MalformedFiles, OpenGivesTheDefinedOutcomeAndWritesNoOtherFile) {
    const MalformedCase& c = GetParam();
    const QByteArray seed = kytfuzz::SeedBytes(c.file);
    // A mutation of no bytes would give a case that says nothing about its file, so a missing seed
    // ends the test rather than letting it pass.
    ASSERT_FALSE(seed.isEmpty());
    const QByteArray broken = c.mutate(seed);
    const kytfuzz::OpenOutcome outcome = kytfuzz::OpenWithFile(c.file, broken);

    if (c.outcome == Outcome::Opens) {
        EXPECT_TRUE(outcome.opened) << outcome.error.toStdString();
    } else {
        EXPECT_FALSE(outcome.opened);
        EXPECT_TRUE(outcome.error.contains(QString::fromLatin1(c.errorPart))) << outcome.error.toStdString();
        // The data directory is reported with a slash at its end, which the temporary folder's
        // path lacks. It must still be the earlier folder's.
        EXPECT_EQ(Data::GetDataDirectory(), previous.path() + QLatin1Char('/'));
        // The path alone would not show that the earlier folder's data is still loaded; the seed
        // folder's one crew member does.
        EXPECT_EQ(Data::GetPilotCount(), 1);
    }

    std::map<QString, QByteArray> expected = kytfuzz::SeedFiles();
    // The broken bytes take the seed's place here, so a file that the open must leave alone is
    // expected to stay broken, not to be mended.
    expected[kytfuzz::FileName(c.file)] = broken;
    // Lock files are no data: they stay once made, and say who took them last.
    std::erase_if(expected, [](const auto& file) { return file.first.endsWith(QStringLiteral("lock")); });
    // Lock files are taken out of the expected files only. The count at the end therefore agrees
    // only if this listing has none either.
    const std::map<QString, QByteArray> after = kyttest::FolderBytes(kytfuzz::WorkFolder());
    for (const auto& [name, bytes] : expected) {
        // A file that the library rewrites is not compared, as its new content is not laid down
        // here. It still counts in the number of files checked last.
        if (c.fileRewritten && name == kytfuzz::FileName(c.file)) continue;
        if (name == QString::fromLatin1(c.alsoRewritten)) continue;
        const auto found = after.find(name);
        // This has to end the test and not just note a failure, because the next line reads
        // through the iterator.
        ASSERT_NE(found, after.end()) << name.toStdString() << " is gone";
        EXPECT_TRUE(found->second == bytes) << name.toStdString() << " was written";
    }
    // The loop looks for expected names only, so a file that the open added would go unseen there.
    // The count shows it, and also shows a rewritten file that has gone missing.
    EXPECT_EQ(after.size(), expected.size());
}

// The bytes of a refused options file seem to hold an older file's mail account, which an open that went on would
// move to the credential store: the refusal comes first, so the store is left as it was.
TEST(MalformedOptionsFile, ARefusedOptionsFileMovesNoMailAccount) {
    kytfuzz::Prepare();  // before the store of this test, which the harness would otherwise replace
    // The new store starts out empty, so a credential found in it later could only have come from
    // the open.
    CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    const kytfuzz::OpenOutcome outcome =
        kytfuzz::OpenWithFile(FolderFile::GlobalOptions, QByteArray(GlobalOptionsRecord::kLength, '\xFF'));
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(NewCredentialManager()->TryReadCredential(), nullptr);
    // The store is shared beyond this test, so a new one takes its place. The checks above are of
    // the kind that carries on after a failure, so this line is reached even then.
    CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
}

// A file cut inside a record, or with bytes past its last whole record, loads its whole records and nothing of
// the part.
TEST(MalformedRecordFiles, OnlyWholeRecordsAreLoaded) {
    const QString crew = QStringLiteral("Crew");
    struct CountCase {
        FolderFile file;
        int recordLength;
        // Asks for the count when called, not when the table is made, since each open loads the
        // records anew.
        std::function<int()> held;
    };
    // Braces around the counts forbid narrowing, so a count of a type wider than int would not
    // compile. The lambdas refer to the local crew name and must not outlive this test.
    const std::vector<CountCase> cases{
        {FolderFile::Day, DayRecord::kLength, [&] { return int{Data::DayStoreOf(crew).Count()}; }},
        {FolderFile::Remarks, DayRemarksRecord::kLength,
         [&] { return int{Data::PilotRemarks(Data::GetPilotEntry(Data::FindPilotIndex(crew))).Count()}; }},
        {FolderFile::Logbook, LogbookEntryRecord::kLength, [&] { return int{Data::LogbookOf(crew).Count()}; }},
        {FolderFile::Aircraft, AircraftRecord::kLength, [] { return int{Data::GetAircraftRegister().Count()}; }},
    };
    for (const CountCase& c : cases) {
        const QByteArray seed = kytfuzz::SeedBytes(c.file);
        // For a seed of k whole records, one byte less must give k - 1 records and one byte more
        // must give k. One and a half record lengths must give 1, even where the seed is a single
        // record and is therefore not cut at all.
        for (const QByteArray& bytes :
             {seed.left(seed.size() - 1), seed + QByteArray("x"), seed.left(c.recordLength * 3 / 2)}) {
            SCOPED_TRACE(kytfuzz::KindName(c.file).toStdString() + " of " + std::to_string(bytes.size()) + " bytes");
            // If the open failed, the counts would be those of whatever was open before, so the
            // test stops here.
            ASSERT_TRUE(kytfuzz::OpenWithFile(c.file, bytes).opened);
            // Integer division drops the partial record: 150 bytes of 100-byte records make 1.
            EXPECT_EQ(c.held(), bytes.size() / c.recordLength);
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in a parameterised test's name, so "duty
// time -1" becomes "duty_time__1".
INSTANTIATE_TEST_SUITE_P(, MalformedFiles, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.label;
    for (char& ch : name) {
        // The cast is needed because isalnum is undefined for a negative value, which a plain char
        // may hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

}  // namespace
