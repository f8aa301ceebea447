#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "kyt/setup/NewPilotDialog.h"
#include "kyt/setup/frmNewPilot.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/CrewGroup.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

class frmNewPilotTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        NewDialog();
    }

    void NewDialog() {
        dialog = std::make_unique<frmNewPilot>();
        EXPECT_TRUE(dialog->Initialize());
        QObject::connect(dialog.get(), &frmNewPilot::PilotCreated,
                         [this](std::shared_ptr<kytdb::Pilot> pilot) { created << pilot->Name(); });
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
    }

    // Types the name as the user does and presses OK.
    void Enter(const QString& name, const QString& group = QString()) {
        dialog->txtName->clear();
        dialog->txtName->insert(name);
        if (!group.isEmpty()) dialog->cmbCrewGroup->setCurrentText(group);
        dialog->cmdOK->click();
    }

    QStringList Files() const { return QDir(DataFolder()).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<frmNewPilot> dialog;
    QStringList created;
};

TEST_F(frmNewPilotTest, TheDialogOffersTheGroupsOfCrewMembersWithPilotsFirst) {
    EXPECT_EQ(dialog->windowTitle(), "New Crew Member");
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    QStringList groups;
    for (int i = 0; i < dialog->cmbCrewGroup->count(); ++i) groups << dialog->cmbCrewGroup->itemText(i);
    EXPECT_EQ(groups, QStringList({"Pilots", "Crew", "Engineers"}));
    EXPECT_EQ(dialog->cmbCrewGroup->currentText(), "Pilots");
    EXPECT_TRUE(dialog->cmdOK->isDefault());
    Screenshot(*dialog, "frmNewPilot");
}

TEST_F(frmNewPilotTest, ARefusedNameIsToldAndTheBoxEmptiedWithTheFocus) {
    MakeCrewMember(QStringLiteral("Ann"));
    const QString badCharacter = Database().Pilots()->NewNameIsValid(QStringLiteral("a/b"));
    ASSERT_FALSE(badCharacter.isEmpty());
    struct Case {
        QString typed;
        QString message;
        QString title;
    };
    const std::vector<Case> cases{
        {"   ", "Please enter a pilot name.", "Pilot"},        {"", "Please enter a pilot name.", "Pilot"},
        {"admin", "Admin is a reserved pilot name.", "Error"}, {" ADMIN ", "Admin is a reserved pilot name.", "Error"},
        {"  aNN ", "The pilot already exists.", "Error"},      {"a/b", badCharacter, "Error"},
    };
    const QStringList before = Files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts->AnswerMessage(kytOK);
        Enter(c.typed);
        const PromptRequest& told = prompts->Records().back();
        EXPECT_EQ(told.text, c.message);
        EXPECT_EQ(told.title, c.title);
        EXPECT_EQ(told.icon, kytExclamation);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->txtName->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), dialog->txtName);
    }
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(created.isEmpty());
}

// The name of a damaged crew member, whom no list shows, is told as theirs with the load's text, in any letter case:
// cut settings, or a folder in a file's place.
TEST_F(frmNewPilotTest, ADamagedCrewMembersNameIsToldAsDamaged) {
    MakeCrewMember(QStringLiteral("Cat"));
    MakeCrewMember(QStringLiteral("Ben Carter"));
    ASSERT_TRUE(QFile(DataFolder() + QStringLiteral("Cat.60C")).resize(100));
    QFile::remove(DataFolder() + QStringLiteral("Ben Carter.60R"));
    ASSERT_TRUE(QDir(DataFolder()).mkdir(QStringLiteral("Ben Carter.60R")));
    Database().OpenDatabase(DataFolder());
    const auto before = kyttest::FolderBytes(DataFolder());
    for (const char* typed : {"CAT", "cat", "ben carter"}) {
        SCOPED_TRACE(typed);
        const QString damaged = Database().DamagedPilotText(QString::fromLatin1(typed));
        ASSERT_FALSE(damaged.isEmpty());
        prompts->AnswerMessage(kytOK);
        Enter(QString::fromLatin1(typed));
        EXPECT_EQ(prompts->Records().back().text,
                  QStringLiteral("The name is taken by a damaged crew member of this folder, whom the crew summary's "
                                 "List... window names: ") +
                      damaged);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(frmNewPilotTest, OKCreatesTheTrimmedNameInTheGroupWithTodayAsLastEntry) {
    struct Case {
        QString typed;
        QString group;  // empty: the selection left as it opened
        QString name;
        kytdb::CrewGroupType type;
    };
    const std::vector<Case> cases{
        {"  Bob Lee ", "", "Bob Lee", kytdb::dbCrewGroupPilots},
        {"Cy", "Engineers", "Cy", kytdb::dbCrewGroupEngineers},
        {"Di", "Crew", "Di", kytdb::dbCrewGroupCrew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        NewDialog();
        created.clear();
        Enter(c.typed, c.group);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(created, QStringList{c.name});
        ASSERT_TRUE(Database().Pilots()->Exists(c.name));
        const auto settings = Database().Pilots()->Item(c.name)->Settings();
        EXPECT_EQ(settings->CrewGroup()->TheType(), c.type);
        // The test's clock, not the machine's.
        EXPECT_EQ(settings->LastEntryDate(), kytdb::OleDate::FromDate(StartTime().date()));
        EXPECT_EQ(settings->CAOSetup(), kytdb::dbGenericRegulation);
    }
}

// A name longer than the crew table holds is neither cut nor made: the limit is told, and the name stays as typed
// with what lies past the limit selected, for the user to shorten.
TEST_F(frmNewPilotTest, ANameLongerThanTheTableHoldsIsToldAndKeptAsTyped) {
    const struct {
        QString typed;
        QString past;
    } cases[] = {{"Abcdefghijklmnopqrstuvwxyz", "uvwxyz"}, {"  Abcdefghij klmnopqrst ", "t"}};
    const QStringList files = Files();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts->AnswerMessage(kytOK);
        const size_t before = prompts->Records().size();
        Enter(c.typed);
        ASSERT_EQ(prompts->Records().size(), before + 1) << "the limit was not told";
        const PromptRequest& told = prompts->Records().back();
        EXPECT_EQ(told.text, Database().Pilots()->NewNameIsValid(c.typed.trimmed()));
        EXPECT_TRUE(told.text.contains(QStringLiteral("20 characters"))) << told.text.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->txtName->text(), c.typed);
        EXPECT_EQ(dialog->txtName->selectedText(), c.past);
        EXPECT_EQ(QApplication::focusWidget(), dialog->txtName);
    }
    Screenshot(*dialog, "frmNewPilot-name-too-long");
    EXPECT_EQ(Files(), files);
    EXPECT_TRUE(created.isEmpty());
    Enter(QStringLiteral("Abcdefghijklmnopqrst"));
    EXPECT_EQ(created, QStringList{"Abcdefghijklmnopqrst"});
}

// A making the disk stops part-way (a file larger than the disk takes) is told as a crew member not made, then why;
// no file of theirs stays and the dialog stays open with the name.
TEST_F(frmNewPilotTest, AMakingTheDiskStopsIsToldAsNotMadeWithWhy) {
    prompts->AnswerMessage(kytOK);
    {
        kyttest::FileSizeLimit limit(100);
        Enter(QStringLiteral("Bob"));
    }
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    const QString told = prompts->Records().back().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("'Bob' was not made: "))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral(": File too large"))) << told.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtName->text(), "Bob");
    EXPECT_EQ(Files().filter(QStringLiteral("Bob")), QStringList());
    EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Bob")));
    EXPECT_TRUE(created.isEmpty());
}

// In a folder this program may only view, OK says so and what to do before anything is tried; the name stays.
TEST_F(frmNewPilotTest, AFolderOnlyViewedIsToldWithWhatToDo) {
    const QStringList before = Files();
    prompts->AnswerMessage(kytOK);
    {
        const kyttest::FolderRefusingWrites refusing(DataFolder());
        Enter(QStringLiteral("Bob"));
    }
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    const PromptRequest& told = prompts->Records().back();
    EXPECT_EQ(told.text, kyttest::ViewOnlyChangeText(DataFolder()));
    EXPECT_EQ(told.title, "New Crew Member");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtName->text(), "Bob");
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(created.isEmpty());
}

// New Crew Member, from either window, tells a folder only viewed before it asks for a name.
TEST_F(frmNewPilotTest, AFolderOnlyViewedIsToldBeforeANameIsAsked) {
    dialog.reset();
    const QStringList before = Files();
    prompts->AnswerMessage(kytOK);
    {
        const kyttest::FolderRefusingWrites refusing(DataFolder());
        EXPECT_EQ(ShowNewPilotDialog(nullptr), QString());
    }
    ASSERT_EQ(prompts->Records().size(), 1u);
    const PromptRequest& told = prompts->Records().back();
    EXPECT_EQ(told.kind, PromptKind::Message);
    EXPECT_EQ(told.text, kyttest::ViewOnlyChangeText(DataFolder()));
    EXPECT_EQ(told.title, "New Crew Member");
    EXPECT_EQ(Files(), before);
}

TEST_F(frmNewPilotTest, CancelWritesNothing) {
    const QStringList before = Files();
    dialog->txtName->setText(QStringLiteral("Bob"));
    dialog->cmdCancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Bob")));
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(frmNewPilotTest, FilesLeftUnderTheNameAreNeverTakenOver) {
    // A settings file with an old password hash, left by a delete that stopped part-way: a new person of that name
    // must not inherit it, and it stays where it is.
    for (const char* leftover : {"carol.60c", "Dave.60L.pending"}) {
        SCOPED_TRACE(leftover);
        const QString path = DataFolder() + QString::fromLatin1(leftover);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old settings");
        file.close();
        const QString name = QString::fromLatin1(leftover).section(u'.', 0, 0);
        prompts->AnswerMessage(kytOK);
        Enter(name.toUpper());
        const PromptRequest& told = prompts->Records().back();
        EXPECT_TRUE(told.text.contains(path)) << told.text.toStdString();
        EXPECT_EQ(told.title, "Error");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(Database().Pilots()->Exists(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "old settings");
    }
    EXPECT_TRUE(created.isEmpty());
}

// A crew member whose day file is gone leaves four files under the name: a new crew member of it is refused naming
// every file that stays, the day file missing, and the restore that brings the crew member back; once one is moved
// out, the rest; a folder at a crew file's name is told as a folder.
TEST_F(frmNewPilotTest, ANameWhoseDayFileIsGoneNamesEveryFileThatStaysAndTheRestore) {
    MakeCrewMember("Ann");
    ASSERT_TRUE(QFile::remove(DataFolder() + "Ann.60D"));
    Database().OpenDatabase(DataFolder());
    QTemporaryDir aside;
    const QString day = DataFolder() + "Ann.60D";
    QStringList staying = {"Ann.60A", "Ann.60C", "Ann.60L", "Ann.60R"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        prompts->AnswerMessage(kytOK);
        Enter(QStringLiteral("Ann"));
        const QString text = prompts->Records().back().text;
        for (const QString& file : staying) EXPECT_TRUE(text.contains(DataFolder() + file)) << text.toStdString();
        EXPECT_TRUE(text.contains(day + QStringLiteral("\" is missing"))) << text.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral("then restore 'Ann' from a backup with Archive / Transfer Data > "
                                         "Restore")))
            << text.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(created.isEmpty());
        const QString moved = staying.takeLast();
        ASSERT_TRUE(QFile::rename(DataFolder() + moved, aside.filePath(moved)));
    }
    ASSERT_TRUE(QDir(DataFolder()).mkdir(QStringLiteral("Ann.60R")));
    prompts->AnswerMessage(kytOK);
    Enter(QStringLiteral("Ann"));
    const QString text = prompts->Records().back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("the folder \"") + DataFolder() + QStringLiteral("Ann.60R\"")))
        << text.toStdString();
    EXPECT_TRUE(created.isEmpty());
}

// A name that another program is making (it holds the name's crew lock) is refused with what the library tells, and
// nothing is written; the dialog stays open for another name.
TEST_F(frmNewPilotTest, ANameBeingMadeElsewhereIsRefusedWithNothingWritten) {
    kytdb::CrewMemberLock making(DataFolder(), QStringLiteral("Dan"));
    ASSERT_TRUE(making.TryAcquire());
    const QStringList before = Files();
    prompts->AnswerMessage(kytOK);
    Enter(QStringLiteral("Dan"));
    const PromptRequest& told = prompts->Records().back();
    // Only the holder is known: no change names the name.
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("'Dan' was not made: 'Dan' is in use on the computer ")) &&
                told.text.endsWith(QStringLiteral(", which holds this name: it may be making a crew member of it or "
                                                  "have one of it open, and the name can be used once it lets it go.")))
        << told.text.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Dan")));
    EXPECT_TRUE(created.isEmpty());
}

}  // namespace
