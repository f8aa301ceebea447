/*
 * Checks how settings files of older layouts are brought up to the current one. The tests build a
 * byte image, mostly from OldestLayout with a few fields changed, write it to the data folder and
 * read it through SetupOptionsAll or the cache. A read converts in memory only; the file changes
 * at the next WriteOptions, which also marks or blanks the old data so that the conversion is not
 * repeated. Currency checks, passwords, flight hours and out-of-range numbers are covered in turn.
 */
#include "kytdb/core/Encrypt.h"
#include "tests/support/SettingsTestSupport.h"

using namespace kytdb;
using namespace settingstest;

namespace {

// Length of a file written in the current layout. The oldest one stops at 7528, so its first write
// also lengthens the file.
constexpr int kFileLength = 13937;

// A file of the oldest layout: only the main record, with checks in the first place, no intermediate or
// current checks and no hash.
QByteArray OldestLayout() {
    QByteArray bytes(7528, '\0');
    const std::array<const char*, 12> expiry = {"01/01/2001",     "02/02/2002", "",           "04/04/2004",
                                                "  05/05/2005  ", "06/06/2006", "07/07/2007", "08/08/2008",
                                                "09/09/2009",     "10/10/2010", "11/11/2011", "12/12/2012"};
    // The twelve expiry texts fill bytes 696 to 935, and the names start right after them at 936.
    // Entries 0 to 3 belong to the four fixed checks and entry 4 + j to named check j, so "Line
    // Check" (j = 0) expires on 05/05/2005 and "Security" (j = 7) on 12/12/2012.
    for (int i = 0; i < 12; ++i) PutText(bytes, 696 + 20 * i, 20, QString::fromLatin1(expiry[i]));
    // Named checks 1 to 8: kept, "_", blank, never written (NULs), too long, kept with blanks around, "_" with
    // blanks around, kept.
    const std::array<const char*, 8> names = {"Line Check",   "_",     "",        nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXY",
                                              "  Simulator ", "  _  ", "Security"};
    for (int j = 0; j < 8; ++j) {
        if (names[j]) PutText(bytes, 936 + 25 * j, 25, QString::fromLatin1(names[j]));
    }
    // This date becomes the reference date of the flight hours taken over from the older text.
    PutDouble(bytes, 48, 36000.0);
    return bytes;
}

// What the older program stored for a password: each character shifted up by the key's.
QString Encipher(const QString& plain) {
    const QByteArray key(Encrypt::kLegacyKey);
    QByteArray bytes = Windows1252::Encode(plain);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The sum is cut to eight bits, so it wraps at 256, and the key repeats when the text is
        // longer. A NUL adds nothing and is stored as the key's own character.
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) + static_cast<uint8_t>(key[i % key.size()]));
    }
    return Windows1252::Decode(bytes);
}

}  // namespace

using SetupOptionsConversion = SettingsTest;

TEST_F(SetupOptionsConversion, OldestCheckLayoutBecomesCurrentChecks) {
    WriteFile(QStringLiteral("Old"), OldestLayout());
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Old"));

    struct Expected {
        const char* name;
        const char* expiry;
        bool required;
    };
    // Four of the eight named checks are dropped: "_", the blank one, the one never written and "
    // _  ". The others close up into slots 5 to 8 but keep their own dates. The 25-letter name is
    // cut to 20, A to T. The four fixed checks are required even without a date, and slot 9 shows
    // that nothing follows.
    const std::vector<Expected> expected = {{"Command Rating", "01/01/2001", true},
                                            {"Medical Expiry", "02/02/2002", true},
                                            {"Dangerous Goods", "", true},
                                            {"Emergency Procedures", "04/04/2004", true},
                                            {"Line Check", "05/05/2005", false},
                                            {"ABCDEFGHIJKLMNOPQRST", "09/09/2009", false},
                                            {"Simulator", "10/10/2010", false},
                                            {"Security", "12/12/2012", false},
                                            {"", "", false}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto check = options.CurrencyCheck(static_cast<int>(i + 1));
        EXPECT_EQ(check->Name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(check->ExpiryDate, QString::fromLatin1(expected[i].expiry));
        EXPECT_EQ(check->IsRequired, expected[i].required);
        EXPECT_EQ(check->CompletedDate, QString());
    }
    // Reading writes nothing; the next write carries the conversion.
    EXPECT_EQ(FileOf(QStringLiteral("Old")), OldestLayout());
    options.WriteOptions();
    const QByteArray file = FileOf(QStringLiteral("Old"));
    ASSERT_EQ(file.size(), kFileLength);
    EXPECT_EQ(Int16At(file, 3264), 8);  // intermediate count
    EXPECT_EQ(Int16At(file, 7407), 8);  // current count
    // Marks the repair of the check slots as done; the next test shows what a read does while this
    // is still 0.
    EXPECT_EQ(Int16At(file, 7526), -1);
    EXPECT_EQ(Int16At(file, 10040), -1);
    // The intermediate slots keep the first expiry entries as stored, the named ones trimmed.
    EXPECT_EQ(TextAt(file, 2264 + 20 * 4, 20), Padded("05/05/2005", 20));
    EXPECT_EQ(TextAt(file, 2764 + 20 * 4, 20), Padded("0", 20));
}

TEST_F(SetupOptionsConversion, IntermediateSlotLeftBlankInCurrentLayoutIsRepairedOnce) {
    // With 0 the repair is still due, so the third check is copied into the current layout. With
    // -1 it has been done, and the empty third slot is left as it is.
    for (const int16_t repairFlag : {int16_t{0}, int16_t{-1}}) {
        SCOPED_TRACE(repairFlag);
        QByteArray bytes = OldestLayout();
        const std::array<const char*, 3> names = {"Command Rating", "Medical Expiry", "Night Check"};
        for (int i = 0; i < 3; ++i) {
            PutText(bytes, 1764 + 20 * i, 20, QString::fromLatin1(names[i]));
            PutText(bytes, 2264 + 20 * i, 20, QStringLiteral("0%1/01/2020").arg(i + 1));
            PutText(bytes, 2764 + 20 * i, 20, QStringLiteral("1"));
        }
        PutInt16(bytes, 3264, 3);
        // The current layout has slots 1 and 2 only.
        for (int i = 0; i < 2; ++i) PutText(bytes, 4407 + 20 * i, 20, QString::fromLatin1(names[i]));
        PutInt16(bytes, 7407, 2);
        PutInt16(bytes, 7526, repairFlag);
        WriteFile(QStringLiteral("Mid"), bytes);
        // Both passes use the same name, so without this the second would get the object cached in
        // the first and not read the new file.
        SetupOptionsCache::Clear();
        const auto options = SetupOptionsCache::GetSetupOptions(QStringLiteral("Mid"));
        EXPECT_EQ(FileOf(QStringLiteral("Mid")), bytes);
        options->WriteOptions();
        const QByteArray file = FileOf(QStringLiteral("Mid"));
        if (repairFlag == 0) {
            EXPECT_EQ(options->CurrencyCheck(3)->Name, QStringLiteral("Night Check"));
            EXPECT_EQ(options->CurrencyCheck(3)->ExpiryDate, QStringLiteral("03/01/2020"));
            EXPECT_EQ(Int16At(file, 7407), 3);
        } else {
            EXPECT_EQ(options->CurrencyCheck(3)->Name, QString());
            EXPECT_EQ(Int16At(file, 7407), 2);
        }
        // Both passes end at -1, so a slot emptied after the repair is not filled again by a later
        // read.
        EXPECT_EQ(Int16At(file, 7526), -1);
        // The required flags are set from the names, whatever the older flag texts said.
        EXPECT_TRUE(options->CurrencyCheck(2)->IsRequired);
        EXPECT_FALSE(options->CurrencyCheck(3)->IsRequired);
    }
}

TEST_F(SetupOptionsConversion, DamagedIntermediateCountFailsBeforeAnythingIsWritten) {
    QByteArray bytes = OldestLayout();
    // The intermediate names run from 1764 to 2263, which is 500 / 20 = 25 slots, so 26 is the
    // first count that is too large.
    PutInt16(bytes, 3264, 26);
    WriteFile(QStringLiteral("Bad"), bytes);
    kyttest::ExpectKytError([] { SetupOptionsCache::GetSetupOptions(QStringLiteral("Bad")); }, 9,
                            QStringLiteral("Subscript out of range"));
    EXPECT_EQ(FileOf(QStringLiteral("Bad")), bytes);
    // Not cached: the next use reads again and fails again.
    EXPECT_THROW(SetupOptionsCache::GetSetupOptions(QStringLiteral("bad")), KytError);
}

TEST_F(SetupOptionsConversion, LegacyPasswordBecomesAHash) {
    QByteArray bytes = OldestLayout();
    PutText(bytes, 3270, 20, Encipher(QStringLiteral("Secret9")));
    WriteFile(QStringLiteral("Pw"), bytes);
    // The counter is static and other tests can add to it, so only the difference from this value
    // counts.
    const int hashes = SetupOptionsAll::HashesMade();
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Pw"));
    // Checked as it stands: a read makes no hash, which costs a quarter of a second at the product's cost.
    EXPECT_NE(options.PasswordMatches(QStringLiteral("Secret9")), 0);
    EXPECT_EQ(options.PasswordMatches(QString()), 0);
    EXPECT_EQ(options.PasswordMatches(QStringLiteral("Secret")), 0);
    EXPECT_EQ(SetupOptionsAll::HashesMade(), hashes);
    EXPECT_TRUE(options.HasConversionsInMemory());
    EXPECT_EQ(FileOf(QStringLiteral("Pw")), bytes);
    options.WriteOptions();
    EXPECT_EQ(SetupOptionsAll::HashesMade(), hashes + 1);
    EXPECT_FALSE(options.HasConversionsInMemory());
    const QByteArray file = FileOf(QStringLiteral("Pw"));
    // The old field is blanked in the same write that stores the hash, so the password is not kept
    // in both forms.
    EXPECT_EQ(TextAt(file, 3270, 20), Padded("", 20));
    const QByteArray hash = TextAt(file, 10143, 60);
    // The prefix stands for bcrypt at cost 4, which is 2^4 = 16 rounds. Such a hash has 60
    // characters, so a blank within them would mean that it was cut short or padded.
    EXPECT_TRUE(hash.startsWith("$2b$04$"));
    EXPECT_FALSE(hash.contains(' '));

    // Read again: the hash is there, so nothing is converted or written.
    SetupOptionsAll again;
    again.ReadOptions(m_folder, QStringLiteral("Pw"));
    EXPECT_FALSE(again.HasConversionsInMemory());
    EXPECT_NE(again.PasswordMatches(QStringLiteral("Secret9")), 0);
    EXPECT_EQ(FileOf(QStringLiteral("Pw")), file);
}

// The older format's password is one whole text, NUL characters too (the fuzzer's file holds "K", the key's first
// character, which deciphers to a NUL alone, and no hash): checked as it stands before the first write and by its
// hash after, the same passwords open the crew member, and no other.
TEST_F(SetupOptionsConversion, ALegacyPasswordOpensWithTheSamePasswordsBeforeAndAfterItIsHashed) {
    // The size is passed because a NUL would otherwise end the text: "ab\0cd" has to arrive as
    // five characters.
    const auto text = [](const char* bytes, qsizetype size) { return QString::fromLatin1(bytes, size); };
    const auto oldest = [](const QString& stored) {
        QByteArray bytes = OldestLayout();
        PutText(bytes, 3270, 20, stored);
        return bytes;
    };
    ASSERT_FALSE(qEnvironmentVariable("KYT_SOURCE_DIR").isEmpty());
    // The passwords to refuse are near misses: the text up to its NUL, the right text with a NUL
    // and more after it, and in the first case the stored "K" itself. A comparison that stops at a
    // NUL would accept some of them.
    const struct {
        const char* label;
        QByteArray file;
        QString password;
        std::vector<QString> others;
    } cases[] = {
        {"K and blanks",
         kyttest::ReadAll(qEnvironmentVariable("KYT_SOURCE_DIR") +
                          QStringLiteral("/tests/fixtures/fuzz/settings/legacy-password-deciphering-to-a-nul")),
         text("\0", 1),
         {QString(), QStringLiteral("K")}},
        {"a NUL within",
         oldest(Encipher(text("ab\0cd", 5))),
         text("ab\0cd", 5),
         {QStringLiteral("ab"), text("ab\0c", 4)}},
        {"no NUL",
         oldest(Encipher(QStringLiteral("Secret9"))),
         QStringLiteral("Secret9"),
         {text("Secret9\0x", 9), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // With a hash in the file the old text would not be converted, so the first pass below
        // would not test it.
        ASSERT_EQ(TextAt(c.file, 10143, 60).trimmed(), QByteArray());
        WriteFile(QStringLiteral("Pw"), c.file);
        SetupOptionsAll options;
        options.ReadOptions(m_folder, QStringLiteral("Pw"));
        // The order matters: the first pass checks the old text as read, and the second writes and
        // reads again so that the stored hash has to answer.
        for (const bool hashed : {false, true}) {
            SCOPED_TRACE(hashed ? "hashed" : "as it stands");
            if (hashed) {
                options.WriteOptions();
                options.ReadOptions(m_folder, QStringLiteral("Pw"));
                ASSERT_FALSE(options.HasConversionsInMemory());
            }
            EXPECT_NE(options.PasswordMatches(c.password), 0);
            for (const QString& other : c.others) EXPECT_EQ(options.PasswordMatches(other), 0) << other.size();
        }
    }
}

TEST_F(SetupOptionsConversion, LegacyFlightHoursAreTakenOverOnce) {
    struct Case {
        const char* text;
        double hours;
    };
    // The number at the start is taken and the rest ignored. Blanks within it are skipped ("12 34
    // hrs" is 1234), a second point ends it ("1.5.6" is 1.5), e and d both start an exponent
    // ("+7d1" is 7 x 10 = 70), and text without a number gives 0.
    const std::vector<Case> cases = {{"1234.5", 1234.5}, {"  12 34 hrs", 1234}, {"-3.25", -3.25}, {".5", 0.5},
                                     {"1e2", 100},       {"1.5.6", 1.5},        {"abc", 0},       {"+7d1", 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray bytes = OldestLayout();
        PutText(bytes, 1136, 20, QString::fromLatin1(c.text));
        WriteFile(QStringLiteral("Hours"), bytes);
        SetupOptionsAll options;
        options.ReadOptions(m_folder, QStringLiteral("Hours"));
        EXPECT_EQ(options.TotalFlightHours(), c.hours);
        EXPECT_EQ(options.TotalFlightReferenceDate(), 36000.0);
    }

    // Hours the crew member later sets to 0 stay 0, and so does their date.
    SetupOptionsAll options;
    // The file is the one left by the loop's last case, so this read starts from 70 hours. The
    // write below blanks that old text, which leaves later reads nothing to put in place of the 0.
    options.ReadOptions(m_folder, QStringLiteral("Hours"));
    options.setTotalFlightHours(0);
    options.setTotalFlightReferenceDate(40000.0);
    options.WriteOptions();
    SetupOptionsAll again;
    again.ReadOptions(m_folder, QStringLiteral("Hours"));
    EXPECT_EQ(again.TotalFlightHours(), 0);
    EXPECT_EQ(again.TotalFlightReferenceDate(), 40000.0);
    EXPECT_EQ(TextAt(FileOf(QStringLiteral("Hours")), 1136, 20), Padded("", 20));
}

TEST_F(SetupOptionsConversion, StoredHoursAreNotReplacedByTheLegacyText) {
    QByteArray bytes = OldestLayout();
    PutText(bytes, 1136, 20, QStringLiteral("99"));
    // The stored values differ from the older ones, 12.5 against 99 and 41000 against the 36000 at
    // offset 48, so the results show which were used.
    PutDouble(bytes, 1598, 12.5);
    PutDouble(bytes, 1606, 41000.0);
    WriteFile(QStringLiteral("Both"), bytes);
    SetupOptionsAll options;
    options.ReadOptions(m_folder, QStringLiteral("Both"));
    EXPECT_EQ(options.TotalFlightHours(), 12.5);
    EXPECT_EQ(options.TotalFlightReferenceDate(), 41000.0);
}

TEST_F(SetupOptionsConversion, SmallRepairsOnRead) {
    struct Case {
        int16_t caoSetup;
        int16_t defaultIndex;
        int16_t notice;
        int32_t expectedCao;
        int16_t expectedIndex;
        int16_t expectedNotice;
    };
    // A setup of 0, 4 or -1 becomes 10, while 5 and 12 stay. An index below 1 becomes 1, and a
    // notice below 1 becomes 21, the same number as DefaultCurrencyCheckDaysNotice. The third row
    // holds the smallest index and notice that are kept, 1 and 1.
    const std::vector<Case> cases = {
        {0, 0, 0, 10, 1, 21}, {4, -2, -5, 10, 1, 21}, {5, 1, 1, 5, 1, 1}, {12, 3, 30, 12, 3, 30}, {-1, 2, 7, 10, 2, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caoSetup);
        QByteArray bytes = OldestLayout();
        PutInt16(bytes, 3300, c.caoSetup);
        PutInt16(bytes, 1596, c.defaultIndex);
        PutInt16(bytes, 1754, c.notice);
        WriteFile(QStringLiteral("Fix"), bytes);
        SetupOptionsAll options;
        options.ReadOptions(m_folder, QStringLiteral("Fix"));
        EXPECT_EQ(options.CAOSetup(), c.expectedCao);
        EXPECT_EQ(options.AircraftTypeDefaultIndex(), c.expectedIndex);
        EXPECT_EQ(options.CurrencyCheckPriorDaysNotice(), c.expectedNotice);
    }
}
