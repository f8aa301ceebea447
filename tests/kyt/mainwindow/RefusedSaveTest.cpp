#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "kyt/app/MKyt.h"
#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_module.h"
#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/LogbookRows.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/RemarksPane.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/kyt/support/RecordingMainWindows.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/TestSupport.h"

using namespace kyt;
using kyttest::FolderRefusingWrites;

namespace {

double March(int day) {
    return kytdb::OleDate::FromDate(QDate(2024, 3, day));
}

// The main window on crew member Ann at 4 March 2024, with a logbook entry on the 4th and one on the 6th, and each
// of those days' remarks stored; Bob is a second crew member. Whatever the window holds is typed while the folder
// still takes writes, and the command that stores it runs while it refuses them.
class RefusedSaveTest : public kyttest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        MakeCrewMember(QStringLiteral("Bob"));
        MakeAnnFlyingOn(March(4), {March(4), March(6)});
        for (int day : {4, 6}) Ann()->Days()->Item(March(day))->setRemarks(QStringLiteral("day %1").arg(day));
        mainWindows = std::make_shared<kyttest::RecordingMainWindows>();
        MainWindows::Install(mainWindows);
        // File > Open finds Bob in the folder the program has open.
        Main_module::setDataFolder(DataFolder());
    }
    void TearDown() override {
        window.reset();
        MainWindows::Install(nullptr);
        Main_module::setDataFolder(QString());
        MKyt::ResetExitingForTesting();
        MainWindowTest::TearDown();
    }

    // A new main window shown on Ann's working day; the program has not begun to end.
    void OpenAnn() {
        window.reset();
        // Ann's lock, let go while the folder refused writes, may have left its file behind: a file of this
        // process, which would count as held.
        QFile::remove(DataFolder() + kytdb::CrewMemberLock::FileName(QStringLiteral("Ann")));
        MKyt::ResetExitingForTesting();
        mainWindows->calls.clear();
        LoadWindow();
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
        Controller().setUsedAdminPassword(true);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }
    DutyTimesPane& Duty() { return dynamic_cast<DutyTimesPane&>(*window->DutyTimesPane); }
    QLineEdit& Remarks() { return *dynamic_cast<RemarksPane&>(*window->RemarksPane).txtRemarks; }

    // Duty 1 from 0800 to 1700, typed into the "Day Hours" tab.
    void TypeDuty() {
        window->ShowTab(0);
        for (auto [box, text] : {std::pair{Duty().mskDutyOn[0], "0800"}, std::pair{Duty().mskDutyOff[0], "1700"}}) {
            box->selectAll();
            box->insert(QString::fromLatin1(text));
        }
    }
    bool DutyKept() { return Duty().mskDutyOff[0]->text() == QStringLiteral("1700"); }

    // The details of the working day's logbook entry, typed into its cell on the "Logbook" tab.
    void TypeLogbookDetails() {
        window->ShowTab(1);
        platform::KytGrid& grid = *window->grdLogbook;
        ASSERT_TRUE(grid.StartEdit(EntryRow(4), kDetailsColumn));
        QWidget* editor = QApplication::focusWidget();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) editor = combo->lineEdit();
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        line->setText(QStringLiteral("Circuits"));
        grid.CommitEdit();
    }
    bool LogbookKept() {
        return window->grdLogbook->CellText(EntryRow(4), kDetailsColumn) == QStringLiteral("Circuits");
    }
    int EntryRow(int day) {
        for (int row = 1; row <= window->grdLogbook->RowCount(); ++row) {
            double date = 0.0;
            int index = 0;
            if (frmMain::LogbookRowTagData(window->grdLogbook->RowTag(row), date, index) && date == March(day))
                return row;
        }
        return 0;
    }

    // The Work Date box given the date by the keyboard: typed into, then Enter.
    void TypeWorkDate(const QDate& date) {
        QDateEdit& box = *window->dtpWorkingDate;
        box.setFocus();
        ASSERT_TRUE(box.hasFocus());
        box.setDate(date);
        QTest::keyClick(&box, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A date picked from the box's calendar, which hands it to the box as it tells of the click.
    void PickWorkDate(const QDate& date) {
        window->SetControlFocus();
        emit window->dtpWorkingDate->calendarWidget()->clicked(date);
        QApplication::processEvents();
    }

    // The critical or warning messages told since the given count of prompts.
    std::vector<PromptRequest> ToldSince(std::size_t before) const {
        std::vector<PromptRequest> told;
        for (std::size_t i = before; i < prompts->Records().size(); ++i) {
            const PromptRequest& record = prompts->Records()[i];
            if (record.kind == PromptKind::Message && (record.icon & (kytCritical | kytExclamation)))
                told.push_back(record);
        }
        return told;
    }

    static constexpr int kDetailsColumn = LogbookRows::kDetails;
    std::shared_ptr<kyttest::RecordingMainWindows> mainWindows;
};

// Whatever refuses the move, the Work Date box shows the date that the panes hold, and that date keeps what was
// typed; the error is told once.
TEST_F(RefusedSaveTest, AMoveWhoseSaveIsRefusedLeavesTheWorkDateBoxOnTheDayThePanesHold) {
    struct Case {
        const char* what;
        std::function<void()> type;
        std::function<void()> move;
        std::function<bool()> kept;
    };
    const auto typedDuty = [this] { TypeDuty(); };
    const auto typedLogbook = [this] { TypeLogbookDetails(); };
    const auto dutyKept = [this] { return DutyKept(); };
    const auto logbookKept = [this] { return LogbookKept(); };
    const std::vector<Case> cases = {
        {"Work Date box", typedDuty, [this] { TypeWorkDate(QDate(2024, 3, 6)); }, dutyKept},
        {"Previous day", typedDuty, [this] { window->ToolbarButton(QStringLiteral("Left"))->trigger(); }, dutyKept},
        {"Next record", typedDuty, [this] { window->mnuNextRecord->trigger(); }, dutyKept},
        {"calendar pick", typedDuty, [this] { PickWorkDate(QDate(2024, 3, 6)); }, dutyKept},
        {"Today panel", typedDuty, [this] { emit window->pnlDateToday->Click(); }, dutyKept},
        {"logbook cell, then Work Date box", typedLogbook, [this] { TypeWorkDate(QDate(2024, 3, 6)); }, logbookKept},
        {"logbook cell, then a row of another date", typedLogbook,
         [this] {
             window->grdLogbook->setCurrentCell(EntryRow(6), kDetailsColumn);
             QApplication::processEvents();
         },
         logbookKept},
    };
    OpenAnn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.type();
        const std::size_t before = prompts->Records().size();
        {
            const FolderRefusingWrites refusing(DataFolder());
            prompts->AnswerMessage(kytOK);
            c.move();
        }
        EXPECT_EQ(ToldSince(before).size(), 1u) << "the error is told once";
        EXPECT_EQ(Controller().WorkingDate(), March(4));
        EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 4)) << "the box shows the day the panes hold";
        EXPECT_EQ(Remarks().text(), QStringLiteral("day 4"));
        EXPECT_TRUE(c.kept()) << "what was typed stays";
        // Undone, and the window back on the 4th, for the next case.
        Controller().RedisplayWorkingDate();
        window->LogbookRefreshIfEnabled();
    }
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
}

// Closing the window, File > Exit and the roads to another crew member store the day first. When the library
// refuses it, the user is asked once: No keeps the window on the day with what was typed, Yes goes on without it,
// as a close or a change of crew member does.
TEST_F(RefusedSaveTest, LeavingADayThatCannotBeSavedAsksOnceAndGoesOnWithoutItOnYes) {
    struct Case {
        const char* what;
        // Runs the command; going on, the user answers what it asks next.
        std::function<void(bool goingOn)> command;
        const char* question;
        std::function<bool()> left;
    };
    const auto ended = [this] { return !window->isVisible() && mainWindows->calls == QStringList{"Unload"}; };
    const std::vector<Case> cases = {
        {"close box", [this](bool) { window->close(); }, "Close without saving it?", ended},
        {"File > Exit", [this](bool) { window->mnuExit->trigger(); }, "Close without saving it?", ended},
        {"File > Open",
         [this](bool goingOn) {
             if (goingOn) prompts->AnswerOpenFile(DataFolder() + "Bob.60D");
             window->mnuOpen->trigger();
         },
         "Go on without saving it?", [this] { return window->Pilot()->Name() == "Bob" && window->isVisible(); }},
        {"Pilot Summary", [this](bool) { window->mnuList->trigger(); }, "Go on without saving it?",
         [this] { return !window->isVisible() && mainWindows->calls == QStringList{"ShowPilotSummary"}; }},
    };
    const QByteArray days = kyttest::ReadAll(DataFolder() + "Ann.60D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAnn();
        TypeDuty();
        for (MsgBoxResult answer : {kytNo, kytYes}) {
            const std::size_t before = prompts->Records().size();
            {
                const FolderRefusingWrites refusing(DataFolder());
                prompts->AnswerMessage(answer);
                c.command(answer == kytYes);
                QApplication::processEvents();
            }
            const auto told = ToldSince(before);
            ASSERT_EQ(told.size(), 1u) << "asked once";
            EXPECT_TRUE(
                told[0].text.startsWith(QStringLiteral("The day could not be saved: An error occurred when "
                                                       "writing the pilot data.")))
                << told[0].text.toStdString();
            EXPECT_TRUE(told[0].text.endsWith(QStringLiteral("(Permission denied). ") + c.question))
                << told[0].text.toStdString();
            EXPECT_EQ(told[0].buttons, kytYesNo);
            EXPECT_EQ(told[0].defaultButton, 2);
            if (answer == kytNo) {
                EXPECT_TRUE(window->isVisible() && window->Pilot()->Name() == "Ann" && DutyKept()) << "No stays";
                EXPECT_TRUE(mainWindows->calls.isEmpty()) << mainWindows->calls.join(u',').toStdString();
            } else {
                EXPECT_TRUE(c.left()) << mainWindows->calls.join(u',').toStdString();
            }
        }
        EXPECT_TRUE(prompts->PendingAnswers().isEmpty()) << prompts->PendingAnswers().join(u',').toStdString();
        EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Ann.60D"), days) << "nothing of the day was written";
    }
}

// Each command that reads the stored days stores the working day first. When the library refuses it, the user is
// asked once: No keeps the window and what was typed, and opens nothing; Yes shows the day as stored and runs the
// command.
TEST_F(RefusedSaveTest, ACommandThatSavesFirstAsksOnceAndOnYesGoesOnWithTheStoredDay) {
    struct Case {
        QString what;
        std::function<void()> command;
        // What the command opens on Yes: a modal window's name, or "" for none.
        QString opens;
    };
    QStringList archived;
    const auto item = [](QAction* action) { return [action] { action->trigger(); }; };
    OpenAnn();
    window->setArchiveWindow([&archived](QWidget*, const QString& name) { archived << name; });
    prompts->SetPrinterNames({QStringLiteral("Office")});
    std::vector<Case> cases = {
        {"Edit > Aircraft", item(window->mnuAircraft), "frmAircraft"},
        {"Refresh", item(window->mnuRefresh), ""},
        {"Refresh button", item(window->ToolbarButton(QStringLiteral("Refresh"))), ""},
        {"Setup", item(window->mnuSetup), "frmSetup"},
        {"Archive", item(window->mnuArchive), ""},
        {"Pilot Currency", item(window->mnuPilotCurrency), "frmCurrency"},
        {"Print button", item(window->ToolbarButton(QStringLiteral("Print"))), "frmPrint"},
    };
    for (int16_t position = 1; position <= window->mnuReport->UBound(); ++position) {
        if (window->mnuReport->Item(position)->isEnabled())
            cases.push_back(
                {QStringLiteral("Reports item %1").arg(position), item(window->mnuReport->Item(position)), "frmPrint"});
    }
    const QByteArray days = kyttest::ReadAll(DataFolder() + "Ann.60D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        TypeDuty();
        for (MsgBoxResult answer : {kytNo, kytYes}) {
            const std::size_t before = prompts->Records().size();
            archived.clear();
            QStringList opened;
            {
                const FolderRefusingWrites refusing(DataFolder());
                prompts->AnswerMessage(answer);
                if (answer == kytYes && !c.opens.isEmpty())
                    prompts->AnswerModal([&opened](QDialog& dialog) {
                        opened << dialog.objectName();
                        dialog.reject();
                    });
                c.command();
                QApplication::processEvents();
            }
            const auto told = ToldSince(before);
            ASSERT_EQ(told.size(), 1u) << "asked once";
            EXPECT_TRUE(told[0].text.startsWith(QStringLiteral("The day could not be saved: ")));
            EXPECT_TRUE(told[0].text.endsWith(QStringLiteral(". Go on without saving it?")));
            EXPECT_EQ(told[0].buttons, kytYesNo);
            EXPECT_EQ(told[0].defaultButton, 2);
            if (answer == kytNo) {
                EXPECT_TRUE(DutyKept()) << "No keeps what was typed";
                EXPECT_TRUE(opened.isEmpty() && archived.isEmpty()) << "No opens nothing";
            } else {
                EXPECT_FALSE(DutyKept()) << "Yes shows the day as stored";
                EXPECT_FALSE(Controller().Panes().AnyPaneEdited());
                EXPECT_EQ(opened, c.opens.isEmpty() ? QStringList() : QStringList{c.opens});
                if (c.what == "Archive") EXPECT_EQ(archived, QStringList{"Ann"});
            }
        }
        EXPECT_TRUE(window->isVisible() && window->Pilot()->Name() == "Ann");
        EXPECT_EQ(Controller().WorkingDate(), March(4));
        EXPECT_TRUE(prompts->PendingAnswers().isEmpty()) << prompts->PendingAnswers().join(u',').toStdString();
    }
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Ann.60D"), days) << "nothing of the day was written";
}

// In a folder only viewed, Save tells why the folder is only viewed, and nothing of the file's permissions, which
// would send the user to the wrong place; a command that saves first asks with that reason. What was typed stays.
TEST_F(RefusedSaveTest, ASaveInAFolderOnlyViewedTellsThatReasonAlone) {
    window.reset();
    const kyttest::FolderTakingNoLocks viewer(DataFolder());
    Database().OpenDatabase(DataFolder());
    LoadWindow();
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
    window->show();
    const QString reason = kytdb::LockedWrites::ViewOnlyReason(DataFolder());
    ASSERT_FALSE(reason.isEmpty());
    TypeDuty();
    std::size_t before = prompts->Records().size();
    prompts->AnswerMessage(kytOK);
    window->mnuSave->trigger();
    auto told = ToldSince(before);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, reason + u'.');
    EXPECT_TRUE(DutyKept());

    before = prompts->Records().size();
    prompts->AnswerMessage(kytNo);
    window->mnuRefresh->trigger();
    told = ToldSince(before);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("The day could not be saved: ") + reason + ". Go on without saving it?");
    EXPECT_TRUE(DutyKept());
    window.reset();
}

// File > Open goes on to its file dialog on Yes; a dialog cancelled leaves the window on the day as stored, in the
// panes and in the logbook.
TEST_F(RefusedSaveTest, FileOpenCancelledAfterAYesKeepsTheCrewMemberOnTheStoredDay) {
    OpenAnn();
    TypeDuty();
    TypeLogbookDetails();
    {
        const FolderRefusingWrites refusing(DataFolder());
        prompts->AnswerMessage(kytYes);
        prompts->AnswerOpenFile(QString());
        window->mnuOpen->trigger();
    }
    EXPECT_EQ(prompts->RecordsOf(PromptKind::OpenFile).size(), 1u);
    EXPECT_EQ(window->Pilot()->Name(), "Ann");
    EXPECT_FALSE(DutyKept());
    EXPECT_FALSE(LogbookKept());
    EXPECT_FALSE(window->GridEdited());
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
}

// What was typed and then undone in its box (the box's own Ctrl+Z) leaves the day as stored: saving it writes
// nothing, so a folder that refuses writes tells no error.
TEST_F(RefusedSaveTest, TypingUndoneLeavesNothingToSave) {
    OpenAnn();
    const QByteArray days = kyttest::ReadAll(DataFolder() + "Ann.60D");
    const QByteArray remarks = kyttest::ReadAll(DataFolder() + "Ann.60R");
    TypeDuty();
    Remarks().setFocus();
    Remarks().insert(QStringLiteral(" more"));
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(Duty().mskDutyOff[0]), static_cast<QLineEdit*>(Duty().mskDutyOn[0]), &Remarks()}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    }
    ASSERT_FALSE(DutyKept());
    ASSERT_EQ(Remarks().text(), QStringLiteral("day 4"));
    const std::size_t before = prompts->Records().size();
    {
        const FolderRefusingWrites refusing(DataFolder());
        window->mnuSave->trigger();
        window->mnuRefresh->trigger();
    }
    EXPECT_TRUE(ToldSince(before).empty());
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Ann.60D"), days);
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Ann.60R"), remarks);
}

}  // namespace
