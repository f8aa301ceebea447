/*
 * Exercises the window that edits the aircraft register in a grid. Cells are changed directly, and
 * SaveAndClose then checks the rows, stops at the first failure with a prompt and the cursor on a
 * cell, or writes the changes to the register. Deleting a stored aircraft, by contrast, takes
 * effect at once. The tests also cover the mode that adds a single aircraft and reports it by
 * signal, and the link between a row and its stored aircraft, which must survive a change of
 * registration because logbook entries refer to it. Prompt answers are queued before the call that
 * asks.
 */
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "kyt/setup/frmAircraft.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

// The register holds the library's first aircraft (row 1); the tests add "VH-AAA" (C172, single) and "VH-BBB"
// (BE76, multi) as rows 2 and 3.
class frmAircraftTest : public kyttest::KytWidgetTest {
protected:
    void AddAircraft(const char* registration, const char* type, kytdb::EngineConfigurationEnum engines) {
        auto aircraft = Database().Aircraft()->Add(QString::fromLatin1(registration));
        aircraft->setTheType(QString::fromLatin1(type));
        aircraft->setEngines(engines);
        aircraft->Save();
    }
    void AddTwo() {
        AddAircraft("VH-AAA", "C172", kytdb::kytSingleEngine);
        AddAircraft("VH-BBB", "BE76", kytdb::kytMultiEngine);
    }
    std::shared_ptr<kytdb::AircraftSet> Register() { return Database().Aircraft(); }
    // Columns as used by these tests: 1 is the type, 2 the registration, 3 the engine type and 4
    // the engine configuration. Rows count from 1.
    void Set(frmAircraft& window, int row, int column, const char* text) {
        window.grdAircraft->setCellText(row, column, QString::fromLatin1(text));
    }
    // Needs at least one recorded prompt. It returns the latest one, so after a step that should
    // have prompted but did not, it would show an older text.
    const kyt::PromptRequest& Last() { return prompts->Records().back(); }
};

// Each case breaks one rule in a fresh window and expects the message and the cell of that rule.
// When two rows conflict, the cursor goes to the upper one, row 2, even though the change was made
// in row 3 or 4.
TEST_F(frmAircraftTest, TheChecksStopAtTheFirstFailingRowOnItsCell) {
    AddTwo();
    const struct {
        const char* what;
        std::function<void(frmAircraft&)> change;
        const char* message;
        int row;
        int column;
    } cases[] = {
        {"empty type",
         [this](frmAircraft& w) {
             // Three aircraft are stored, so Add creates row 4. Its type is left empty while the
             // registration is filled in, which leaves the type as the failing cell.
             w.Add();
             Set(w, 4, 2, "VH-X");
         },
         "The aircraft type is invalid, please try again.", 4, 1},
        {"blank registration",
         [this](frmAircraft& w) {
             w.Add();
             Set(w, 4, 1, "T");
             Set(w, 4, 2, "  ");
         },
         "The aircraft registration number is invalid, please try again.", 4, 2},
        {"a new row's registration in the register, though its row was renamed",
         [this](frmAircraft& w) {
             // Renaming row 2 removes VH-AAA from the grid, so no two rows clash. The refusal
             // comes from the register, which still holds VH-AAA until the window saves, and the
             // comparison ignores letter case.
             Set(w, 2, 2, "VH-ZZZ");
             w.Add();
             Set(w, 4, 1, "C172");
             Set(w, 4, 2, "vh-aaa");
         },
         "The aircraft with the entered registration number already exists, please try again", 4, 2},
        {"letter case and blanks aside", [this](frmAircraft& w) { Set(w, 3, 2, " vh-aaa "); },
         "Duplicate registration number entered, please try again.", 2, 2},
        {"one type, other engines", [this](frmAircraft& w) { Set(w, 3, 1, "c172"); },
         "Aircraft type 'C172' has different engine configuration, please try again.", 2, 4},
        {"one type, other engine type alone",
         [this](frmAircraft& w) {
             // Only the engine type in column 3 is made to differ from row 2, yet the conflict is
             // still reported on column 4.
             w.Add();
             Set(w, 4, 1, "C172");
             Set(w, 4, 2, "VH-CCC");
             Set(w, 4, 3, "Turbine Engine");
         },
         "Aircraft type 'C172' has different engine configuration, please try again.", 2, 4},
    };
    for (const auto& c : cases) {
        // A new window for each case starts again from the register, so the edits of a failed case
        // do not carry over.
        frmAircraft window;
        c.change(window);
        prompts->AnswerMessage(kytOK);
        EXPECT_FALSE(window.SaveAndClose()) << c.what;
        EXPECT_EQ(Last().text, c.message) << c.what;
        EXPECT_EQ(Last().title, "Aircraft");
        EXPECT_EQ(Last().icon, kytInformation);
        EXPECT_EQ(window.grdAircraft->CurrentRow(), c.row) << c.what;
        EXPECT_EQ(window.grdAircraft->CurrentColumn(), c.column) << c.what;
    }
    // Nothing was written.
    EXPECT_TRUE(Register()->Exists(QStringLiteral("VH-AAA")));
    // One aircraft from the start plus the two added: the failed saves neither stored a row 4 nor
    // applied the rename of row 2.
    EXPECT_EQ(Register()->Count(), 3);
}

TEST_F(frmAircraftTest, DeletingAsksForStoredRowsOnlyAndKeepsTheLastAndTheUsedAircraft) {
    {
        frmAircraft window;
        // Runs before AddTwo, while row 1 is the only aircraft, because the rule on the last
        // aircraft can be reached only then.
        window.grdAircraft->setCurrentCell(1, 1);
        prompts->AnswerMessage(kytOK);
        window.Delete();
        EXPECT_EQ(Last().text, "There must be at least 1 aircraft available in the aircraft list");
        EXPECT_EQ(Last().icon, kytCritical);
    }
    AddTwo();
    MakeCrewMember(QStringLiteral("Ann"));
    auto entry = Database().Pilots()->Item(QStringLiteral("Ann"))->Logbook()->Item(45000.0)->Add();
    entry->setAircraft(Register()->Item(QStringLiteral("VH-AAA")));
    // The entry has to be saved before the deletion is tried, as it is what makes VH-AAA a
    // referenced aircraft.
    entry->Save();

    frmAircraft window;
    window.grdAircraft->setCurrentCell(2, 1);
    prompts->AnswerMessage(kytOK);
    window.Delete();
    EXPECT_EQ(Last().text,
              "The selected aircraft 'VH-AAA' can not be deleted because it has been referenced in the logbook.");

    const std::size_t before = prompts->Records().size();
    // The new row becomes the current one, so Delete removes it and the count returns to 3. No
    // answer is queued because an unsaved row goes without a question.
    window.Add();
    window.Delete();
    EXPECT_EQ(window.grdAircraft->RowCount(), 3);
    EXPECT_EQ(prompts->Records().size(), before);

    // Marks row 1 with an edit that is never saved. Deleting a stored aircraft fills the grid
    // again from the register, so this text must be gone afterwards.
    Set(window, 1, 1, "unsaved");
    window.grdAircraft->setCurrentCell(3, 2);
    prompts->AnswerMessage(kytYes);
    window.Delete();
    EXPECT_EQ(Last().text, "Are you sure you want to delete the aircraft 'VH-BBB'");
    EXPECT_EQ(Last().defaultButton, 2);
    EXPECT_FALSE(Register()->Exists(QStringLiteral("VH-BBB")));
    EXPECT_EQ(window.grdAircraft->RowCount(), 2);
    EXPECT_NE(window.grdAircraft->CellText(1, 1), "unsaved");

    window.grdAircraft->ClearCurrentCell();
    prompts->AnswerMessage(kytOK);
    window.Delete();
    EXPECT_EQ(Last().text, "Please select an aircraft to delete");
}

// The new row is the only one open and the only one checked. C172 is stored both as single and as
// multi engine here, a conflict that would stop an ordinary save, but the user cannot correct the
// closed rows and so must not be held up by them.
TEST_F(frmAircraftTest, AddOnlyModeReportsTheNewAircraftOrNoneAndChecksOnlyTheNewRow) {
    AddTwo();
    // A register that holds one type with two configurations, as a merge can leave it.
    AddAircraft("VH-DDD", "C172", kytdb::kytMultiEngine);
    const struct {
        const char* what;
        bool ok;
    } cases[] = {{"Cancel", false}, {"OK", true}};
    // Cancel has to come first: once the OK case has stored VH-NEW, another new row with that
    // registration would be refused as already existing.
    for (const auto& c : cases) {
        frmAircraft window;
        std::shared_ptr<kytdb::Aircraft> reported;
        int reports = 0;
        // Connected before the window is used, so that every report is counted. Cancelling also
        // reports, with a null aircraft, which lets a listener tell that no aircraft will follow.
        QObject::connect(&window, &frmAircraft::NewAircraft, [&](std::shared_ptr<kytdb::Aircraft> aircraft) {
            reported = std::move(aircraft);
            ++reports;
        });
        window.AddNewAircraft(QStringLiteral("VH-NEW"));
        EXPECT_TRUE(window.cmdAdd->isHidden());
        EXPECT_TRUE(window.cmdDelete->isHidden());
        EXPECT_FALSE(window.mnuAddAircraft->isEnabled());
        EXPECT_FALSE(window.mnuDeleteAircraft->isEnabled());
        EXPECT_FALSE(window.grdAircraft->CellEditable(2, 1));
        // The new row is the last one: four stored aircraft make it row 5.
        const int row = window.grdAircraft->RowCount();
        EXPECT_EQ(window.grdAircraft->CellText(row, 2), "VH-NEW");
        EXPECT_EQ(window.grdAircraft->CurrentRow(), row);
        EXPECT_EQ(window.grdAircraft->CurrentColumn(), 1);
        Set(window, row, 1, "PA31");
        Set(window, row, 4, "Multi Engine");
        if (c.ok) {
            EXPECT_TRUE(window.SaveAndClose());
        } else {
            window.reject();
        }
        EXPECT_EQ(reports, 1) << c.what;
        EXPECT_EQ(Register()->Exists(QStringLiteral("VH-NEW")), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(reported, nullptr);
            continue;
        }
        ASSERT_NE(reported, nullptr);
        EXPECT_EQ(reported->Registration(), "VH-NEW");
        EXPECT_EQ(reported->TheType(), "PA31");
        EXPECT_EQ(reported->Engines(), kytdb::kytMultiEngine);
        // Equal IDs show that the reported aircraft is the stored one and not merely a copy of the
        // typed values.
        EXPECT_EQ(Register()->Item(QStringLiteral("VH-NEW"))->ID(), reported->ID());
    }
}

// A stored row may take a registration that is still in the register, provided no other row shows
// it at the time of saving. A new row may not, as the checks above show. Matching rows to aircraft
// by registration instead of identity would exchange the types here rather than the registrations.
TEST_F(frmAircraftTest, RowsThatExchangedRegistrationsSaveIntoTheirOwnAircraft) {
    AddTwo();
    MakeCrewMember(QStringLiteral("Ann"));
    auto entry = Database().Pilots()->Item(QStringLiteral("Ann"))->Logbook()->Item(45000.0)->Add();
    entry->setAircraft(Register()->Item(QStringLiteral("VH-AAA")));
    entry->Save();

    frmAircraft window;
    Set(window, 2, 2, "VH-BBB");
    Set(window, 3, 2, "VH-AAA");
    ASSERT_TRUE(window.SaveAndClose());
    EXPECT_EQ(Register()->Count(), 3);
    // The type tells the aircraft apart: the C172 was VH-AAA and must now be found as VH-BBB.
    EXPECT_EQ(Register()->Item(QStringLiteral("VH-BBB"))->TheType(), "C172");
    EXPECT_EQ(Register()->Item(QStringLiteral("VH-AAA"))->TheType(), "BE76");
    // The logbook's aircraft is the same aircraft under its new registration.
    const auto stored = Database().Pilots()->Item(QStringLiteral("Ann"))->Logbook()->Item(45000.0)->Item(1);
    EXPECT_EQ(stored->Aircraft()->Registration(), "VH-BBB");
}

TEST_F(frmAircraftTest, TheCloseBoxSavesAsOkDoesAndEscSavesNothing) {
    AddTwo();
    {
        frmAircraft window;
        window.show();
        Set(window, 2, 1, "C182");
        // Closing the window counts as OK, so the edit is stored without a further call.
        window.close();
        EXPECT_EQ(Register()->Item(QStringLiteral("VH-AAA"))->TheType(), "C182");
        EXPECT_FALSE(window.isVisible());
    }
    {
        frmAircraft window;
        window.show();
        // The key press is meant for the active window, so the window is activated before Escape
        // is sent.
        QApplication::setActiveWindow(&window);
        Set(window, 2, 1, "C152");
        QTest::keyClick(&window, Qt::Key_Escape);
        // C182 is the type stored by the first half of the test; finding C152 here would mean that
        // Escape had saved.
        EXPECT_EQ(Register()->Item(QStringLiteral("VH-AAA"))->TheType(), "C182");
        EXPECT_FALSE(window.isVisible());
    }
}

}  // namespace
