/*
 * Checks two lists that load their entries from a section of the stored settings, work on them in
 * memory and write them back when released. Most tests seed the section, hold a list in an inner
 * block and read the section once the block has ended, because the destructor does the writing.
 * The ranked list also keeps a use count, stored as five digits and an underscore ahead of the
 * text.
 */
#include "kyt/toolkit/RankedRegistryList.h"
#include "kyt/toolkit/RegistryList.h"

#include "kyt/toolkit/SettingsStore.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

class RegistryListTest : public kyttest::KytWidgetTest {
protected:
    // What a section holds, as "key=value" in the order the keys were written.
    static QStringList Stored(const QString& section) {
        QStringList pairs;
        for (const auto& pair : SettingsStore::GetAllSettings("Kyt", section)) pairs << pair.first + "=" + pair.second;
        return pairs;
    }
};

TEST_F(RegistryListTest, BlankNamesAreRefused) {
    RegistryList list;
    kyttest::ExpectKytError([&] { list.Initialize("", "EmailPackageTo"); }, 1, "Invalid registry keys");
    kyttest::ExpectKytError([&] { list.Initialize("Kyt", "   "); }, 1, "Invalid registry keys");
    RankedRegistryList ranked;
    kyttest::ExpectKytError([&] { ranked.Initialize(" ", "Alice\\Details", 50); }, 1, "Invalid registry keys");
}

TEST_F(RegistryListTest, APlainListLoadsInOrderAndIsWrittenBackWhenReleased) {
    SaveSetting("EmailPackageTo", "1", "a@example.com");
    SaveSetting("EmailPackageTo", "2", "b@example.com");
    SaveSetting("EmailPackageTo", "3", "c@example.com");
    SaveSetting("EmailPackageTo", "4", "A@example.com");  // the same key once more: left out
    {
        RegistryList list;
        list.Initialize("Kyt", "EmailPackageTo");
        // Four values are stored but three load: keys compare without regard to case, and the
        // first spelling is the one kept.
        ASSERT_EQ(list.Count(), 3);
        EXPECT_EQ(list.Item(1), "a@example.com");
        EXPECT_TRUE(list.Exists("B@EXAMPLE.COM"));
        EXPECT_TRUE(list.DataExists("C@example.com"));
        EXPECT_EQ(list.Item("C@EXAMPLE.com"), "c@example.com");
        kyttest::ExpectKytError([&] { list.Item(4); }, 9, "Subscript out of range");
        kyttest::ExpectKytError([&] { list.Add("b@example.com"); }, 457,
                                "This key is already associated with an element of this collection");
        // Sending to the third address: it is removed and added again at the top.
        list.Delete("c@example.com");
        // The delete has to come first, since Add refuses a text already present with error 457.
        // From a, b, c the list goes to a, b and then c, a, b; adding d at 9 appends it, and e at
        // 3 lands before b.
        list.Add("c@example.com", 1);
        list.Add("d@example.com", 9);                   // beyond the last entry: appended
        list.Add("e@example.com", 3);                   // before the third
        EXPECT_EQ(Stored("EmailPackageTo").size(), 4);  // nothing written while the list is held
    }
    EXPECT_EQ(Stored("EmailPackageTo"), (QStringList{"1=c@example.com", "2=a@example.com", "3=e@example.com",
                                                     "4=b@example.com", "5=d@example.com"}));
}

TEST_F(RegistryListTest, AClearedListLeavesNoSectionBehind) {
    SaveSetting("EmailPackageTo", "1", "a@example.com");
    {
        RegistryList list;
        list.Initialize("Kyt", "EmailPackageTo");
        list.Clear();
    }
    EXPECT_TRUE(Stored("EmailPackageTo").isEmpty());
    // The third argument is the default, so getting "gone" back shows that the key itself no
    // longer exists.
    EXPECT_EQ(Setting("EmailPackageTo", "1", "gone"), "gone");
}

// Each case ranks its texts, one after the other, into the list that the stored values make, and checks what is
// stored when the list is released.
TEST_F(RegistryListTest, RankingOrdersByUseAndTrims) {
    struct Case {
        const char* what;
        QStringList before;
        // The most entries the list keeps; -1 sets no limit.
        int16_t maximum;
        QStringList ranked;
        QStringList after;
        // The texts as Item gives them, without the first six characters of the stored value, read
        // while the list is still held.
        QStringList shown;
    };
    // A new text starts at 0 and a known one gains 1. The entry then goes before the first one
    // with a lower count or, if there is none, just ahead of the last. So A, B, B, C run: A0; B0
    // A0; B1 A0; B1 C0 A0. The order is therefore not strictly by count: D0 can stand before B3.
    // Trimming comes after the insertion: with a maximum of 3, D makes A9 B8 D0 C7, and C drops
    // off.
    const std::vector<Case> cases{
        {"A, B, B, C into an empty list",
         {},
         50,
         {"A", "B", "B", "C"},
         {"00001_B", "00000_C", "00000_A"},
         {"B", "C", "A"}},
        {"a new text goes ahead of the last entry",
         {"00005_A", "00003_B"},
         50,
         {"D"},
         {"00005_A", "00000_D", "00003_B"},
         {"A", "D", "B"}},
        {"no lower count: ahead of the last entry",
         {"00005_A", "00003_B", "00001_C"},
         50,
         {"C"},
         {"00005_A", "00002_C", "00003_B"},
         {"A", "C", "B"}},
        {"an equal count stays ahead",
         {"00002_A", "00001_B", "00000_C", "00000_D"},
         50,
         {"C"},
         {"00002_A", "00001_B", "00001_C", "00000_D"},
         {"A", "B", "C", "D"}},
        {"the only entry", {"00007_A"}, 50, {"a"}, {"00008_a"}, {"a"}},
        {"letter case: one entry, spelt as ranked last",
         {"00002_BRISBANE", "00001_Sydney"},
         50,
         {"Brisbane"},
         {"00003_Brisbane", "00001_Sydney"},
         {"Brisbane", "Sydney"}},
        {"a full list drops its last entry",
         {"00009_A", "00008_B", "00007_C"},
         3,
         {"D"},
         {"00009_A", "00008_B", "00000_D"},
         {"A", "B", "D"}},
        {"without a maximum nothing is dropped",
         {"00009_A", "00008_B"},
         -1,
         {"C"},
         {"00009_A", "00000_C", "00008_B"},
         {"A", "C", "B"}},
        {"a value without the prefix counts 0",
         {"Melbourne", "00001_X"},
         50,
         {},
         {"Melbourne", "00001_X"},
         {"rne", "X"}},
        {"the count stays within 16 bits", {"32767_A", "00001_B"}, 50, {"A"}, {"32767_A", "00001_B"}, {"A", "B"}},
    };
    // The ranked list puts "Lists\" before the name it is given, so the test has to read and seed
    // the longer section.
    const QString section = "Lists\\Alice\\Details";
    for (const Case& c : cases) {
        // Without this, values left by the previous case would load along with those of this one.
        SettingsStore::DeleteSetting("Kyt", section);
        for (int k = 0; k < c.before.size(); ++k) SaveSetting(section, QString::number(k + 1), c.before[k]);
        {
            RankedRegistryList list;
            list.Initialize("Kyt", "Alice\\Details", c.maximum);
            for (const QString& text : c.ranked) list.RankItem(text);
            QStringList shown;
            for (int i = 1; i <= list.Count(); ++i) shown << list.Item(i);
            EXPECT_EQ(shown, c.shown) << c.what;
        }
        QStringList expected;
        for (int k = 0; k < c.after.size(); ++k) expected << QString::number(k + 1) + "=" + c.after[k];
        EXPECT_EQ(Stored(section), expected) << c.what;
    }
}

TEST_F(RegistryListTest, TwoListsOnOneSectionAreCopiesAndTheLastReleasedWins) {
    // Held by pointer so that the test decides which list is released first.
    auto first = std::make_unique<RankedRegistryList>();
    auto second = std::make_unique<RankedRegistryList>();
    first->Initialize("Kyt", "frmArchive\\PathList", 10);
    second->Initialize("Kyt", "frmArchive\\PathList", 10);
    first->RankItem("/media/backup");
    second->RankItem("A:");
    first.reset();
    EXPECT_EQ(Setting("Lists\\frmArchive\\PathList", "1"), "00000_/media/backup");
    second.reset();
    // The second list loaded before the first one wrote, so it did not see that path, and its own
    // entry takes over key 1.
    EXPECT_EQ(Setting("Lists\\frmArchive\\PathList", "1"), "00000_A:");
}

}  // namespace
