/*
 * Pins the byte layout of GlobalOptions.dat and what opening a database folder does to that file.
 * The layout test works on a record in memory; the others call Data::OpenDatabase on a temporary
 * folder and compare the bytes or fields then on disk. A new installation's contents are built by
 * hand at literal offsets, so that an error in the record's own codec cannot hide itself. The
 * later tests cover the upgrade levels, driven by the version kept in the Admin options, and the
 * move of a mail account from two legacy fields into an in-memory credential store.
 */
#include "kytdb/records/GlobalOptionsRecord.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/Encrypt.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/data/Data.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/GlobalOptionsMapping.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// The value goes straight into existing bytes, so the array must already reach offset + 2.
void PutInt16(QByteArray& b, int offset, int16_t v) {
    LittleEndian::Put<int16_t>(b.data() + offset, v);
}
void PutInt32(QByteArray& b, int offset, int32_t v) {
    LittleEndian::Put<int32_t>(b.data() + offset, v);
}
// The text must not be longer than width: leftJustified leaves longer text whole, and replace
// would then lengthen the array and shift the offsets after it.
void PutText(QByteArray& b, int offset, int width, const QByteArray& text) {
    b.replace(offset, width, text.leftJustified(width, ' '));
}

// The documented summary table of a new installation: the six default columns shown, then every other
// catalogue pair hidden in catalogue order.
void PutFreshSummaryTable(QByteArray& b) {
    struct Pair {
        int16_t type, index;
    };
    // The order is part of the expectation, since a pair's place in this list decides its slot in
    // the file.
    std::vector<Pair> pairs{{-2, 1}, {-2, 2}, {-4, 1}, {-4, 2}, {-4, 3}, {-4, 4},
                            {-1, 1}, {-1, 2}, {-3, 1}, {-3, 2}, {-3, 3}, {-3, 4}};
    for (int16_t i = 1; i <= 6; ++i) pairs.push_back({-14, i});
    for (int16_t t : {-13, -12, -5,  -9,  -10, -11, -6,  -7,  -8,  -17, -18, -19,
                      -20, -21, -24, -25, -26, -27, -28, -29, -30, -31, -32}) {
        pairs.push_back({t, 1});
    }
    // Twelve pairs above, six of type -14 and 23 single ones make 41. The table has 50 slots, so
    // the last nine stay zero.
    ASSERT_EQ(pairs.size(), 41u);
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Slots are 108 bytes wide. The seventh pair, i = 6, lands at 259 + 648 = 907 with
        // position 7 and is the first one hidden.
        const int at = 259 + static_cast<int>(i) * 108;
        const auto position = static_cast<int16_t>(i + 1);
        PutInt16(b, at, pairs[i].type);
        PutInt16(b, at + 2, pairs[i].index);
        PutInt16(b, at + 4, position <= 6 ? -1 : 0);
        PutInt16(b, at + 6, position);
    }
}

QByteArray FreshFile() {
    // Starting from zeros means that a byte not set below is expected to be zero in a new file.
    QByteArray b(6397, '\0');
    PutInt16(b, 0, -1);
    PutInt16(b, 257, -1);
    PutFreshSummaryTable(b);
    const std::vector<std::pair<int, int16_t>> numbers{
        {5827, 7},  {5829, 14}, {5847, 7},  {5849, 14}, {5851, 28}, {5853, 365}, {5867, 35}, {5869, 70},
        {6215, 35}, {6217, 90}, {6219, 90}, {6221, 90}, {6223, 90}, {6225, 90},  {6335, -1}, {6337, -1},
        {6339, -1}, {6341, -1}, {6343, -1}, {6345, -1}, {6355, 90}, {6393, 3},   {6395, 90}};
    for (const auto& [offset, value] : numbers) PutInt16(b, offset, value);
    const QList<QByteArray> names{"ILS", "VOR", "NDB", "DGA", "GPS 1", "GPS 2"};
    // Six of the ten name slots are filled, from 6235 to 6285 in steps of 10. The other four stay
    // zero bytes, not blanks, a difference the byte comparison notices.
    for (int i = 0; i < names.size(); ++i) PutText(b, 6235 + 10 * i, 10, names[i]);
    PutInt32(b, 6367, 587);
    return b;
}

class GlobalOptionsFileTest : public ::testing::Test {
protected:
    // Hash cost and store must be set before a test opens a database. GoogleTest builds a new
    // fixture for each test, so each starts with an empty store and an empty folder.
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(store);
        ASSERT_TRUE(dir.isValid());
    }

    QString Path(const QString& name) const { return dir.path() + "/" + name; }
    // Reads the disk again at each call, so the checks see what was written and not what Data
    // holds in memory.
    QByteArray FileBytes() const { return kyttest::ReadAll(Path("GlobalOptions.dat")); }
    GlobalOptionsRecord FileRecord() const { return GlobalOptionsRecord::FromBytes(FileBytes()); }
    int16_t AdminVersion() const { return Data::GetSetupOptions("Admin")->DatabaseVersion(); }

    // Shared with CredentialManager, so a test can seed the store, make it fail or look inside it
    // while the database code uses it.
    std::shared_ptr<kyt::platform::InMemoryCredentialStore> store =
        std::make_shared<kyt::platform::InMemoryCredentialStore>();
    QTemporaryDir dir;
};

// No overlap, no gap and an end at 6397 together mean that the fields divide the record exactly.
TEST(GlobalOptionsRecordLayout, CoversEveryByteOnceAtTheDocumentedOffsets) {
    GlobalOptionsRecord record;
    RecordLayoutRecorder layout;
    WalkFields(layout, record);
    EXPECT_EQ(layout.FirstOverlap(), QString());
    EXPECT_EQ(layout.UncoveredBytes(GlobalOptionsRecord::kLength), 0);
    int end = 0;
    // The literal checks the size independently of kLength and would also expose a field reaching
    // past the end.
    for (const auto& span : layout.Spans()) end = std::max(end, span.offset + span.width);
    EXPECT_EQ(end, 6397);

    // Values whose bytes differ show the byte order as well as the place: 0x01020304 must be
    // stored as 04 03 02 01.
    record.SMTPServerPort = 0x01020304;
    record.SummaryItem(50).VisibleIndex = 0x0506;
    record.ModifiedDateTimeUTC = 1.5;
    record.InstrumentApproachesCurrentMinRequiredInDays = 0x0708;
    record.ApproachNames[9].SetText("LAST");
    const QByteArray bytes = record.ToBytes();
    ASSERT_EQ(bytes.size(), 6397);
    EXPECT_EQ(bytes.mid(5759, 4), QByteArray("\x04\x03\x02\x01", 4));
    // SummaryItem counts from 1, so item 50 is 49 slots in: 259 + 5292 + 6 = 5557. ApproachNames
    // counts from 0, so element 9 starts at 6235 + 90 = 6325.
    EXPECT_EQ(bytes.mid(259 + 49 * 108 + 6, 2), QByteArray("\x06\x05", 2));
    EXPECT_EQ(LittleEndian::GetDouble(bytes.constData() + 6207), 1.5);
    EXPECT_EQ(bytes.mid(6395, 2), QByteArray("\x08\x07", 2));
    EXPECT_EQ(bytes.mid(6325, 10), QByteArray("LAST      "));
    EXPECT_EQ(GlobalOptionsRecord::FromBytes(bytes), record);
}

TEST_F(GlobalOptionsFileTest, AFreshFolderGetsTheDocumentedFileAndVersionSix) {
    Data::OpenDatabase(dir.path());
    const QByteArray expected = FreshFile();
    const QByteArray actual = FileBytes();
    ASSERT_EQ(actual.size(), expected.size());
    // Stops at the first difference, so that a failure reports one offset to look up in place of
    // two dumps of 6397 bytes.
    for (int i = 0; i < expected.size(); ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }
    }
    const QByteArray admin = kyttest::ReadAll(Path("Admin.60C"));
    ASSERT_EQ(admin.size(), 13937);
    EXPECT_EQ(LittleEndian::Get<int16_t>(admin.constData() + 3298), 6);

    // Opening again changes nothing.
    Data::OpenDatabase(dir.path());
    EXPECT_EQ(FileBytes(), expected);
}

// The five bytes after the record belong to no field, yet must survive opening, and so must the
// reserved bytes at 6391.
TEST_F(GlobalOptionsFileTest, AShortFileReadsZerosPastItsEndAndALongOneKeepsItsTail) {
    GlobalOptionsRecord old;
    old.SMTPServerPort = 2525;
    old.Reserved6391 = QByteArray("\x11\x22", 2);
    kyttest::WriteAll(Path("GlobalOptions.dat"), old.ToBytes() + QByteArray("extra"));
    Data::OpenDatabase(dir.path());
    const QByteArray bytes = FileBytes();
    EXPECT_EQ(bytes.size(), 6397 + 5);
    EXPECT_TRUE(bytes.endsWith("extra"));
    EXPECT_EQ(bytes.mid(6391, 2), QByteArray("\x11\x22", 2));
    EXPECT_EQ(FileRecord().SMTPServerPort, 2525);

    // Ten bytes leave nearly the whole record past the end of the file, and those fields must read
    // as a default record's. The file is read directly, because opening the database could fill in
    // defaults.
    kyttest::WriteAll(Path("GlobalOptions.dat"), QByteArray(10, '\0'));
    const GlobalOptionsRecord read = Data::ReadGlobalOptionsFile();
    EXPECT_EQ(read, GlobalOptionsRecord{});
}

// A zero in the first duty total makes opening run the levels again, although Admin already says
// version 6. Values set by the user are overwritten on the way: the name Mine goes back to ILS,
// and item 40, made visible here, is hidden again.
TEST_F(GlobalOptionsFileTest, ALostDutyDayRerunsEveryLevelAtVersionSix) {
    Data::OpenDatabase(dir.path());
    GlobalOptionsRecord record = FileRecord();
    record.DutyTotalDays[0] = 0;
    record.ApproachNames[0].SetText("Mine");
    record.SummaryItem(40).Visible = -1;
    kyttest::WriteAll(Path("GlobalOptions.dat"), record.ToBytes());
    Data::OpenDatabase(dir.path());
    EXPECT_EQ(FileRecord().DutyTotalDays[0], 7);
    EXPECT_EQ(FileRecord().ApproachNames[0].Text(), "ILS");
    EXPECT_EQ(FileRecord().SummaryItem(40).Visible, 0);  // entries 33 on were cleared and refilled hidden
    EXPECT_EQ(AdminVersion(), 6);
}

// Two retired types are handled differently. The -16 entry is dropped and the later ones close up,
// so item 4 moves to slot 3. The -15 entry with index 1 becomes type -14 with index 5, and having
// stood in slot 7 it ends in slot 6.
TEST_F(GlobalOptionsFileTest, AVersionFourTableLosesItsRetiredColumnsOnLoad) {
    Data::OpenDatabase(dir.path());
    GlobalOptionsRecord record = FileRecord();
    record.SummaryItem(3).TheType = -16;
    record.SummaryItem(7).TheType = -15;
    record.SummaryItem(7).TypeIndex = 1;
    // A copy taken before the upgrade: slot 3 must later equal this entry in everything but its
    // position number.
    const SummaryItemSetupRecord fourth = record.SummaryItem(4);
    kyttest::WriteAll(Path("GlobalOptions.dat"), record.ToBytes());
    // The first opening stored version 6. It has to be set back to 4 and written before the next
    // opening, or the levels under test would have no reason to run.
    const auto admin = Data::GetSetupOptions("Admin");
    admin->setDatabaseVersion(4);
    admin->WriteOptions();

    Data::OpenDatabase(dir.path());
    const GlobalOptionsRecord read = FileRecord();
    SummaryItemSetupRecord moved = fourth;
    moved.VisibleIndex = 3;
    EXPECT_EQ(read.SummaryItem(3), moved);
    EXPECT_EQ(read.SummaryItem(6).TheType, -14);
    EXPECT_EQ(read.SummaryItem(6).TypeIndex, 5);
    EXPECT_EQ(read.SummaryItem(6).VisibleIndex, 6);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_NE(read.SummaryItem(n).TheType, -15) << n;
        EXPECT_NE(read.SummaryItem(n).TheType, -16) << n;
    }
    // The removed column's pair comes back hidden after the others.
    const int restored = [&] {
        for (int n = 1; n <= 50; ++n) {
            if (read.SummaryItem(n).TheType == -4 && read.SummaryItem(n).TypeIndex == 1) return n;
        }
        return 0;
    }();
    // The -16 was written over the pair -4, 1, so dropping that entry leaves the table without the
    // pair. Refilling adds it again from slot 33 on, hidden.
    EXPECT_GE(restored, 33);
    EXPECT_EQ(read.SummaryItem(restored).Visible, 0);
    EXPECT_EQ(AdminVersion(), 6);
}

// What the older program stored for a mail password: each character shifted up by the key's.
QByteArray EncipherLegacy(const QString& plain) {
    const QString key = QString::fromLatin1(Encrypt::kLegacyKey);
    QByteArray enciphered;
    // Encoding comes first because the shift works on single bytes: ä is one byte in Windows-1252
    // but two in UTF-8.
    const QByteArray plainBytes = Windows1252::Encode(plain);
    for (int i = 0; i < plainBytes.size(); ++i) {
        // The uint8_t cast keeps bytes above 127 from counting as negative where char is signed.
        // The key repeats for longer texts, and sums wrap: 228 + 65 = 293 would be stored as 37.
        enciphered += static_cast<char>((static_cast<uint8_t>(plainBytes[i]) + key[i % key.size()].unicode()) % 256);
    }
    return enciphered;
}

TEST_F(GlobalOptionsFileTest, ALegacyMailAccountMovesToTheCredentialStoreOnce) {
    const QString plain = QString::fromUtf8("pässword");
    const QByteArray enciphered = EncipherLegacy(plain);
    GlobalOptionsRecord old;
    old.Initialised = -1;
    old.LegacyMailUserName.SetText("olduser");
    // SetRaw is used because the enciphered bytes are not text. Eight bytes are followed by 22
    // blanks to fill the field, and those blanks must not come back as part of the password.
    old.LegacyMailPassword.SetRaw(enciphered.leftJustified(30, ' '));
    kyttest::WriteAll(Path("GlobalOptions.dat"), old.ToBytes());

    Data::OpenDatabase(dir.path());
    const auto stored = store->Read("KYT Email");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->userName, "olduser");
    EXPECT_EQ(stored->password, plain);
    // Moved fields hold 30 blanks, not zeros, so the account is no longer in the file and the read
    // below has to get it from the store.
    EXPECT_EQ(FileRecord().LegacyMailUserName.Raw(), QByteArray(30, ' '));
    EXPECT_EQ(FileRecord().LegacyMailPassword.Raw(), QByteArray(30, ' '));
    const auto options = Data::GetGlobalOptions();
    ASSERT_TRUE(options->ReadMailAccount());
    EXPECT_EQ(options->SMTPAuthenticationPassword(), plain);
}

// Blanks pad the field on the right, so a reader may strip trailing blanks but not leading ones.
// With a key character of 65, first would be 32 - 65 + 256 = 223, which enciphers to (223 + 65) %
// 256 = 32, a blank.
TEST_F(GlobalOptionsFileTest, ALegacyPasswordWhoseCipherStartsWithABlankKeepsItsFirstCharacter) {
    // The first character enciphers to a blank under the key's first character.
    const QChar first(static_cast<char16_t>(0x20 - static_cast<int>(Encrypt::kLegacyKey[0]) + 256));
    const QString plain = QString(first) + QStringLiteral("k9");
    const QByteArray enciphered = EncipherLegacy(plain);
    // Guards the construction: without a leading blank the test would pass without exercising the
    // case.
    ASSERT_EQ(enciphered[0], ' ');
    GlobalOptionsRecord old;
    old.Initialised = -1;
    old.LegacyMailUserName.SetText("olduser");
    old.LegacyMailPassword.SetRaw(enciphered.leftJustified(30, ' '));
    kyttest::WriteAll(Path("GlobalOptions.dat"), old.ToBytes());
    Data::OpenDatabase(dir.path());
    EXPECT_EQ(store->Read("KYT Email")->password, plain);
}

// Opening must not replace an existing credential with the legacy one. No move takes place then,
// so the legacy user name also stays in the file.
TEST_F(GlobalOptionsFileTest, ACredentialInTheStoreWinsOverLegacyFields) {
    store->Write("KYT Email", {"current", "now"}, nullptr);
    GlobalOptionsRecord old;
    old.Initialised = -1;
    old.LegacyMailUserName.SetText("olduser");
    old.LegacyMailPassword.SetText("xyz");
    kyttest::WriteAll(Path("GlobalOptions.dat"), old.ToBytes());
    Data::OpenDatabase(dir.path());
    const auto options = Data::GetGlobalOptions();
    EXPECT_EQ(options->SMTPAuthenticationUserName(), "current");
    EXPECT_EQ(FileRecord().LegacyMailUserName.Text(), "olduser");
    EXPECT_EQ(store->Read("KYT Email")->userName, "current");
}

TEST_F(GlobalOptionsFileTest, AStoreThatRefusesTheMoveKeepsTheLegacyAccountUntilAMoveSucceeds) {
    // As on a machine without a keyring.
    store->FailWritesWith(2);
    const QString plain = QStringLiteral("pw");
    GlobalOptionsRecord old;
    old.Initialised = -1;
    old.LegacyMailUserName.SetText("olduser");
    old.LegacyMailPassword.SetRaw(EncipherLegacy(plain).leftJustified(30, ' '));
    kyttest::WriteAll(Path("GlobalOptions.dat"), old.ToBytes());

    Data::OpenDatabase(dir.path());
    // Blanking the fields at this point would lose the account, since the store does not hold it.
    EXPECT_EQ(FileRecord().LegacyMailUserName.Raw(), old.LegacyMailUserName.Raw());
    EXPECT_EQ(FileRecord().LegacyMailPassword.Raw(), old.LegacyMailPassword.Raw());
    EXPECT_FALSE(store->Read("KYT Email").has_value());
    // The account still serves, read from where it is.
    const auto options = Data::GetGlobalOptions();
    EXPECT_EQ(options->SMTPAuthenticationUserName(), "olduser");
    EXPECT_EQ(options->SMTPAuthenticationPassword(), plain);
    // Other options are saved all the same.
    options->setSMTPServer("smtp.example.com");
    // This save happens while the store still refuses, so the legacy fields must be carried along
    // unchanged with the new server name.
    options->Save();
    EXPECT_EQ(FileRecord().SMTPServer.Text(), "smtp.example.com");
    EXPECT_EQ(FileRecord().LegacyMailUserName.Raw(), old.LegacyMailUserName.Raw());

    // Once the store takes it, a save moves it.
    store->FailWritesWith(0);
    options->Save();
    EXPECT_EQ(store->Read("KYT Email")->userName, "olduser");
    EXPECT_EQ(store->Read("KYT Email")->password, plain);
    EXPECT_EQ(FileRecord().LegacyMailUserName.Raw(), QByteArray(30, ' '));
    EXPECT_EQ(FileRecord().LegacyMailPassword.Raw(), QByteArray(30, ' '));
}

}  // namespace
