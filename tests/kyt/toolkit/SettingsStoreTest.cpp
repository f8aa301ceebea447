/*
 * Exercises a store of named values kept in nested sections of an ini file: what it reads back,
 * when it writes the file, and how stored text turns into a number. The tests save through the
 * store and read through it again; two also open Kyt.ini itself, which holds the changes only
 * after a Flush, a Close or a turn of the event loop. The last test stores nothing and pins the
 * section names and placement rules that SettingsKeys hands out.
 */
#include "kyt/toolkit/SettingsStore.h"

#include <QCoreApplication>

#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/TextNumber.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/ReplacementsOf.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

class SettingsStoreTest : public kyttest::KytWidgetTest {
protected:
    const QString app = QStringLiteral("Kyt");
};

TEST_F(SettingsStoreTest, ValuesNestAtBackslashesAndMissingOnesGiveTheDefault) {
    EXPECT_EQ(SettingsStore::GetSetting(app, "FormSizePositions\\frmMain\\Crew.7", "Top", "-1"), "-1");
    SettingsStore::SaveSetting(app, "FormSizePositions\\frmMain\\Crew.7", "Top", "1200");
    // A section may hold a key and a nested section side by side, so this Top must not replace the
    // one saved under Crew.7.
    SettingsStore::SaveSetting(app, "FormSizePositions\\frmMain", "Top", "300");
    EXPECT_EQ(SettingsStore::GetSetting(app, "FormSizePositions\\frmMain\\Crew.7", "Top", "-1"), "1200");
    // Saved with a backslash and read with a slash: both separate levels.
    EXPECT_EQ(SettingsStore::GetSetting(app, "FormSizePositions/frmMain", "Top"), "300");
    // The levels are groups of the store's file, under the organisation and application "Kyt".
    SettingsStore::Flush();
    const QString file = SettingsFolder() + "/Kyt/Kyt.ini";
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(kyttest::ReadAll(file).contains("[FormSizePositions]"));
    // Only the first level becomes the ini group; the deeper ones are joined to the key with
    // backslashes.
    EXPECT_TRUE(kyttest::ReadAll(file).contains("frmMain\\Crew.7\\Top=1200"));
}

// The file is rewritten once for all the changes made before the event loop turns, as a window's opening makes
// many, and not at all for values written again as they stand; what was written reads back at once, and from the
// file. The application's end writes what is left.
TEST_F(SettingsStoreTest, ChangesAreWrittenTogetherWhenTheEventLoopTurnsAndOnlyChangesAre) {
    // The watch must start before the first save, or the first count of 1 would miss a write.
    kyttest::ReplacementsOf writes(SettingsFolder() + "/Kyt", "Kyt.ini");
    ASSERT_TRUE(writes.Watching());
    const auto turn = [] { QCoreApplication::processEvents(); };
    const auto write = [this](const QString& value) {
        for (int column = 1; column <= 30; ++column)
            SettingsStore::SaveSetting(app, "HeaderWidths\\grdPilotSum", QString::number(column), value);
        // In the first two calls this section does not exist, so the delete is no change. In the
        // third it holds the entry saved just before, which must then be absent from the file.
        SettingsStore::DeleteSetting(app, "Lists\\Alice\\Details");
    };
    write("750");
    EXPECT_EQ(SettingsStore::GetSetting(app, "HeaderWidths\\grdPilotSum", "30"), "750");
    turn();
    EXPECT_EQ(writes.Count(), 1);
    write("750");
    turn();
    EXPECT_EQ(writes.Count(), 1) << "values written as they stand";
    SettingsStore::SaveSetting(app, "Lists\\Alice\\Details", "1", "00001_Charter");
    write("900");
    turn();
    EXPECT_EQ(writes.Count(), 2);
    const QByteArray file = kyttest::ReadAll(SettingsFolder() + "/Kyt/Kyt.ini");
    EXPECT_TRUE(file.contains("grdPilotSum\\30=900")) << file.toStdString();
    EXPECT_FALSE(file.contains("Alice\\Details")) << file.toStdString();
    // Closed, as at the application's end, the store writes what is left.
    SettingsStore::SaveSetting(app, "Options", "SelectAll", "True");
    // No event loop turn comes between the save and this call, so the third write is made by Close
    // itself.
    SettingsStore::Close();
    EXPECT_EQ(writes.Count(), 3);
}

TEST_F(SettingsStoreTest, AWholeSectionComesBackInTheOrderItWasWritten) {
    const QString section = "Lists\\Alice\\Details";
    EXPECT_TRUE(SettingsStore::GetAllSettings(app, section).isEmpty());
    // Twelve keys, because sorting them as text would put 10 to 12 before 2 and show up here.
    for (int k = 1; k <= 12; ++k) SettingsStore::SaveSetting(app, section, QString::number(k), QString("v%1").arg(k));
    SettingsStore::SaveSetting(app, section + "\\Nested", "1", "not a key of the section");
    const auto pairs = SettingsStore::GetAllSettings(app, section);
    ASSERT_EQ(pairs.size(), 12);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(pairs[k - 1], SettingsStore::KeyValue(QString::number(k), QString("v%1").arg(k)));

    SettingsStore::DeleteSetting(app, section);
    EXPECT_TRUE(SettingsStore::GetAllSettings(app, section).isEmpty());
    // Deleting a section takes the sections nested in it too.
    EXPECT_EQ(SettingsStore::GetSetting(app, section + "\\Nested", "1", "gone"), "gone");
    // A blank section names nothing: the store keeps everything else.
    SettingsStore::SaveSetting(app, "Options", "SelectAll", "True");
    SettingsStore::DeleteSetting(app, "  ");
    EXPECT_EQ(SettingsStore::GetSetting(app, "Options", "SelectAll"), "True");
}

TEST_F(SettingsStoreTest, StoredTextsReadAsTheirLeadingNumber) {
    struct Case {
        const char* stored;
        int32_t expected;
    };
    // Reading stops at the first character that fits no number, and halves round to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4. Text with no leading number, the empty one included,
    // gives 0 and not the default of 99, which is kept for a missing key.
    const std::vector<Case> cases{{"1200", 1200}, {"-1", -1}, {"abc", 0}, {"", 0},       {"12abc", 12},
                                  {"2.5", 2},     {"3.5", 4}, {" 7", 7},  {"1e3", 1000}, {"-", 0}};
    for (const Case& c : cases) {
        SettingsStore::SaveSetting(app, "Options", "CurrencyCheckSortIndex", c.stored);
        EXPECT_EQ(SettingsStore::GetNumber(app, "Options", "CurrencyCheckSortIndex", 99), c.expected) << c.stored;
    }
    EXPECT_EQ(SettingsStore::GetNumber(app, "Options", "Missing", 99), 99);
    // Stricter than GetNumber: blanks around the number are accepted, but trailing letters make
    // the whole text no number.
    EXPECT_TRUE(TextNumber::IsNumber(" -5 "));
    EXPECT_FALSE(TextNumber::IsNumber("12a"));
    EXPECT_FALSE(TextNumber::IsNumber(""));
}

TEST_F(SettingsStoreTest, SectionsOfTheTableAreBuiltInOnePlace) {
    EXPECT_EQ(SettingsKeys::FormSection("frmMain", ""), "FormSizePositions\\frmMain");
    EXPECT_EQ(SettingsKeys::FormSection("frmMain", "Crew.7"), "FormSizePositions\\frmMain\\Crew.7");
    EXPECT_EQ(SettingsKeys::HeaderSection("grdLogbook", "Crew7"), "HeaderWidths\\grdLogbook\\Crew7");
    EXPECT_EQ(SettingsKeys::CrewListSubSection("Alice", SettingsKeys::kListDetails), "Alice\\Details");
    EXPECT_EQ(SettingsKeys::AircraftLastUsedSection("Alice"), "Options\\Alice");
    EXPECT_TRUE(SettingsKeys::PlacementOf("frmMain").keepsPosition);
    // Position and size are kept independently, and a name without an entry keeps no size.
    EXPECT_FALSE(SettingsKeys::PlacementOf("frmCurrency").keepsPosition);
    EXPECT_TRUE(SettingsKeys::PlacementOf("frmCurrency").keepsSize);
    EXPECT_FALSE(SettingsKeys::PlacementOf("frmUnknown").keepsSize);
}

}  // namespace
