#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <initializer_list>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "kyt/app/CMDialog.h"
#include "kyt/app/Main_module.h"
#include "kyt/dialogs/frmSecurity.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/SharedFilesLock.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/SecondMount.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

// A folder's files, hidden ones among them, without the lock files, which a killed program leaves for the next one.
std::map<QString, QByteArray> DataFiles(const QString& folder) {
    auto files = kyttest::FolderBytes(folder);
    std::erase_if(files, [](const auto& file) { return file.first.endsWith(QStringLiteral("lock")); });
    return files;
}

// A copy of the folder with its working folders, as a kill at this moment leaves it on the disk; the locks are left
// out, as the next program takes over those whose holder is gone.
void CopyFolder(const QString& from, const QString& to) {
    QDirIterator entries(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (entries.fileInfo().isDir()) {
            EXPECT_TRUE(QDir().mkpath(target));
        } else if (!path.endsWith(QStringLiteral("lock"))) {
            EXPECT_TRUE(QDir().mkpath(QFileInfo(target).path()) && QFile::copy(path, target)) << path.toStdString();
        }
    }
}

// A remarks file of one remark, which the crew member of the data folder does not have.
QByteArray OtherRemarks() {
    kytdb::DayRemarksRecord remark;
    remark.TheDate = kyttest::kLoggedFlightDay;
    remark.Remarks.SetText(QStringLiteral("not Dee's remarks"));
    return remark.ToBytes();
}

// A register of these aircraft, by number and registration.
QByteArray RegisterOf(std::initializer_list<std::pair<int16_t, const char*>> aircraft) {
    QByteArray bytes;
    for (const auto& [id, registration] : aircraft) {
        kytdb::AircraftRecord record;
        record.ID = id;
        record.Registration.SetText(QString::fromLatin1(registration));
        bytes += record.ToBytes();
    }
    return bytes;
}

// The crew member file commands, with an opener that records what it was asked to open.
class CMDialogTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        Main_module::setDataFolder(DataFolder());
    }
    void TearDown() override {
        Main_module::setDataFolder(QString());
        KytWidgetTest::TearDown();
    }
    struct Opened {
        QString name;
        bool skipPassword;
        bool showNotifications;
    };
    CMDialog::PilotOpener Opener() {
        return [this](const QString& name, bool skip, bool notify) {
            opened.push_back({name, skip, notify});
            return true;
        };
    }
    QStringList FilesOf(const QString& name) const {
        return QDir(DataFolder()).entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }
    QString LastText() const { return prompts->Records().back().text; }
    std::vector<Opened> opened;
};

// A name longer than the crew table holds is not cut: the limit is told and the name offered again as typed.
TEST_F(CMDialogTest, SaveAsTellsANameTooLongOffersItAgainAsTypedAndOpensTheCopy) {
    MakeCrewMember(QStringLiteral("Ann"));
    const QString longName = QStringLiteral("Abcdefghijklmnopqrstuvwxy");
    const QString copy = QStringLiteral("Abcdefghijklmnopqrst");
    prompts->AnswerInput(longName);
    prompts->AnswerMessage(kytOK);
    prompts->AnswerInput(copy);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    const auto asked = prompts->RecordsOf(PromptKind::Input);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Enter the New Pilot Name:");
    EXPECT_EQ(asked[0].title, "Save As");
    EXPECT_EQ(asked[1].detail, longName) << "offered again as typed";
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message)[0].text, Database().Pilots()->NewNameIsValid(longName));
    EXPECT_TRUE(Database().Pilots()->Exists(copy));
    EXPECT_EQ(FilesOf(copy).size(), FilesOf(QStringLiteral("Ann")).size());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, copy);
    EXPECT_FALSE(opened[0].skipPassword);
    EXPECT_FALSE(opened[0].showNotifications);
}

TEST_F(CMDialogTest, SaveAsRefusesBadAndTakenNamesAndChangesNoFile) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Bob"));
    Database().Administrator()->SetPassword(QString());
    const auto before = kyttest::FolderBytes(DataFolder());
    // A path is asked again; the second answer, Cancel, ends the command.
    prompts->AnswerInput(QStringLiteral("a/b"));
    prompts->AnswerMessage(kytOK);
    prompts->AnswerInput(std::nullopt);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    ASSERT_EQ(prompts->Records().size(), 3u);
    EXPECT_EQ(prompts->Records()[1].text, "Not a valid filename: a/b\nDo not include the path and/or extension.");
    EXPECT_EQ(prompts->Records()[1].title, "Error");
    EXPECT_EQ(prompts->Records()[1].icon, kytExclamation);

    prompts->AnswerInput(QStringLiteral("bob"));
    prompts->AnswerMessage(kytOK);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    EXPECT_EQ(LastText(), "Crew member already exists.");

    // The administrator's own file is never a crew member's, in any letter case.
    for (const char* admin : {"Admin", "ADMIN", "admin"}) {
        prompts->AnswerInput(QString::fromLatin1(admin));
        prompts->AnswerMessage(kytOK);
        CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
        EXPECT_EQ(prompts->Records().back().title, "Error") << admin;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);

    // A name under which an earlier crew member left a file takes none of it.
    kyttest::WriteAll(DataFolder() + "Cal.60R", "left behind");
    const auto withLeftFile = kyttest::FolderBytes(DataFolder());
    prompts->AnswerInput(QStringLiteral("Cal"));
    prompts->AnswerMessage(kytOK);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    EXPECT_TRUE(LastText().startsWith("The data folder still holds the file ")) << LastText().toStdString();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), withLeftFile);
}

TEST_F(CMDialogTest, ACopyMissingAFileTypeLeavesNoFileBehindAndOpensTheCrewMemberAgain) {
    MakeCrewMember(QStringLiteral("Ann"));
    const QStringList annFiles = FilesOf(QStringLiteral("Ann"));
    ASSERT_GE(annFiles.size(), 3);
    QFile::remove(DataFolder() + annFiles.back());
    prompts->AnswerInput(QStringLiteral("Cy"));
    prompts->AnswerMessage(kytOK);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    EXPECT_EQ(LastText(), "The copied pilot could not be opened");
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
    EXPECT_TRUE(FilesOf(QStringLiteral("Cy")).isEmpty());
    EXPECT_TRUE(QDir(DataFolder()).entryList({QStringLiteral("*.copying")}, QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Ann");
}

// A file of the user's under the name a copy takes on its way is the user's: the copy stops and leaves it as it was.
TEST_F(CMDialogTest, ACopyNeverRemovesOrWritesOverAUsersFileOfItsTemporaryName) {
    MakeCrewMember(QStringLiteral("Ann"));
    kyttest::WriteAll(DataFolder() + "Cy.60R.copying", "mine");
    prompts->AnswerInput(QStringLiteral("Cy"));
    prompts->AnswerMessage(kytOK);
    prompts->AnswerMessage(kytOK);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    EXPECT_EQ(LastText(), "The copied pilot could not be opened");
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Cy.60R.copying"), "mine");
    EXPECT_EQ(FilesOf(QStringLiteral("Cy")), QStringList{"Cy.60R.copying"});
}

TEST_F(CMDialogTest, AFileOfTheDataFolderOpensItsCrewMemberUnlessItIsOpenAlready) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Bob"));
    prompts->AnswerOpenFile(DataFolder() + "Ann.60D");
    CMDialog::OpenPilotFile(nullptr, QStringLiteral("ann"), false, Opener());
    EXPECT_TRUE(opened.empty());
    prompts->AnswerOpenFile(DataFolder() + "Bob.60D");
    CMDialog::OpenPilotFile(nullptr, QStringLiteral("Ann"), true, Opener());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Bob");
    EXPECT_TRUE(opened[0].skipPassword) << "an administrator signed in";
    EXPECT_TRUE(opened[0].showNotifications);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 0u);
}

// The data folder reached through a link or a second mount is the data folder: its crew member opens, nothing is
// copied over its own files and nothing is asked.
TEST_F(CMDialogTest, AFileOfTheDataFolderReachedByAnotherPathOpensItsCrewMember) {
    MakeCrewMember(QStringLiteral("Bob"));
    const kyttest::OtherPathsTo other(DataFolder());
    ASSERT_TRUE(other.Made());
    const QString& linked = other.Linked();
    const QString& mounted = other.Mounted();
    const kyttest::SecondMount& mount = other.Mount();
    QStringList paths = {linked + "/Bob.60D", linked + "/bob.60d"};
    if (mount.Why().isEmpty()) paths << mounted + "/Bob.60D";
    const auto before = kyttest::FolderBytes(DataFolder());
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        opened.clear();
        prompts->AnswerOpenFile(path);
        CMDialog::OpenPilotFile(nullptr, QStringLiteral("Ann"), false, Opener());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name.toLower(), "bob");
        EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 0u);
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    }
    if (!mount.Why().isEmpty()) GTEST_SKIP() << "the second mount's case: " << mount.Why().toStdString();
}

TEST_F(CMDialogTest, AFileOfAnotherFolderIsCopiedInWithItsCrewMembersFilesAndOpened) {
    MakeCrewMember(QStringLiteral("Dee"));
    QTemporaryDir other;
    const QStringList files = FilesOf(QStringLiteral("Dee"));
    for (const QString& file : files) QFile::copy(DataFolder() + file, other.filePath(file));
    QFile::copy(DataFolder() + "Aircraft.dat", other.filePath("Aircraft.dat"));
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee"))));
    ASSERT_TRUE(FilesOf(QStringLiteral("Dee")).isEmpty());

    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QStringLiteral("Ann"), false, Opener());
    EXPECT_EQ(FilesOf(QStringLiteral("Dee")), files);
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Dee")));
    EXPECT_EQ(prompts->Records().back().title, "Copying");
    EXPECT_TRUE(LastText().startsWith("The file: Dee.60D has been copied to: ")) << LastText().toStdString();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Dee");
}

// A folder shared by several crew members holds aircraft that Dee never flew: only Dee's aircraft join the
// register, under a number of their own where Dee's number names another aircraft here, and Dee's flight stays on it.
TEST_F(CMDialogTest, AFileOfAnotherFolderBringsOnlyTheAircraftItsLogbookNames) {
    MakeCrewMember(QStringLiteral("Dee"));
    const QByteArray registerBefore = kyttest::ReadAll(DataFolder() + "Aircraft.dat");
    const int16_t flown = kyttest::AddAircraft(QStringLiteral("VH-DEE"));
    kyttest::Log(QStringLiteral("Dee"), flown);
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Dee"))) QFile::copy(DataFolder() + file, other.filePath(file));
    kyttest::WriteAll(other.filePath("Aircraft.dat"),
                      RegisterOf({{int16_t(flown - 1), "VH-OLD"}, {flown, "VH-DEE"}, {int16_t(flown + 1), "VH-NEW"}}));
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee"))));
    kyttest::WriteAll(DataFolder() + "Aircraft.dat", registerBefore + RegisterOf({{flown, "VH-HERE"}}));
    Database().Refresh();
    const int32_t aircraftBefore = Database().Aircraft()->Count();

    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    ASSERT_TRUE(LastText().startsWith("The file: Dee.60D has been copied to: ")) << LastText().toStdString();
    Database().Refresh();
    const auto aircraft = Database().Aircraft();
    EXPECT_EQ(aircraft->Count(), aircraftBefore + 1);
    EXPECT_TRUE(aircraft->Exists(QStringLiteral("VH-DEE")));
    EXPECT_TRUE(aircraft->Exists(QStringLiteral("VH-HERE")));
    EXPECT_FALSE(aircraft->Exists(QStringLiteral("VH-OLD")));
    EXPECT_FALSE(aircraft->Exists(QStringLiteral("VH-NEW")));
    EXPECT_EQ(kyttest::LoggedRegistration(QStringLiteral("Dee")), QStringLiteral("VH-DEE"));
    EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A link among the files of the other folder could carry a file from anywhere (another user's) into the data
// folder: it is refused, and nothing comes.
TEST_F(CMDialogTest, AFileOfAnotherFolderWithALinkAmongItsFilesIsNotCopied) {
    MakeCrewMember(QStringLiteral("Dee"));
    QTemporaryDir other;
    QTemporaryDir outside;
    for (const QString& file : FilesOf(QStringLiteral("Dee"))) QFile::copy(DataFolder() + file, other.filePath(file));
    kyttest::WriteAll(outside.filePath("Dee.60R"), OtherRemarks());
    QFile::remove(other.filePath("Dee.60R"));
    ASSERT_TRUE(QFile::link(outside.filePath("Dee.60R"), other.filePath("Dee.60R")));
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee"))));
    const auto before = kyttest::FolderBytes(DataFolder());
    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_FALSE(LastText().startsWith("The file: Dee.60D has been copied to: ")) << LastText().toStdString();
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Dee")));
}

TEST_F(CMDialogTest, AFileOfAnotherFolderReplacesAnExistingCrewMemberOnlyAfterTheQuestionAndThePassword) {
    MakeCrewMember(QStringLiteral("Dee"));
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Dee"))) QFile::copy(DataFolder() + file, other.filePath(file));
    kyttest::WriteAll(other.filePath("Dee.60R"), OtherRemarks());
    Database().Pilots()->Item(QStringLiteral("Dee"))->SetPassword(QStringLiteral("secret"));
    const auto before = kyttest::FolderBytes(DataFolder());

    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytNo);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_EQ(prompts->Records().back().buttons & kytButtonsMask, kytYesNo);
    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytYes);
    prompts->AnswerModal([](QDialog& dialog) { static_cast<frmSecurity&>(dialog).cmdCancel->click(); });
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    EXPECT_TRUE(opened.empty());

    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytYes);
    prompts->AnswerModal([](QDialog& dialog) {
        auto& prompt = static_cast<frmSecurity&>(dialog);
        prompt.txt(1)->setText(QStringLiteral("secret"));
        prompt.cmdOK->click();
    });
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Dee.60R"), OtherRemarks());
    ASSERT_EQ(opened.size(), 1u);
}

// The merge adds the other folder's VH-AAA as the register's last number and fails on its VH-CCC, for which no
// number is left: at once, or because another program added an aircraft before the folder's lock was taken. Dee's files
// and the register are put back, keeping the other program's aircraft, and the user hears why once.
TEST_F(CMDialogTest, AFileOfAnotherFolderWhoseMergeFailsLeavesTheDataFolderAsItWas) {
    MakeCrewMember(QStringLiteral("Dee"));
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Dee"))) QFile::copy(DataFolder() + file, other.filePath(file));
    kyttest::WriteAll(other.filePath("Dee.60R"), OtherRemarks());
    const QByteArray registerBefore = kyttest::ReadAll(DataFolder() + "Aircraft.dat");
    const QByteArray logbookBefore = kyttest::ReadAll(DataFolder() + "Dee.60L");
    const struct {
        int16_t highest;
        bool otherProgram;
    } cases[] = {{32766, false}, {32765, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherProgram ? "another program adds an aircraft meanwhile" : "alone");
        const size_t toldBefore = prompts->RecordsOf(PromptKind::Message).size();
        kytdb::AircraftRecord highest;
        highest.ID = c.highest;
        highest.Registration.SetText(QStringLiteral("VH-MAX"));
        kyttest::WriteAll(DataFolder() + "Aircraft.dat", registerBefore + highest.ToBytes());
        // VH-AAA's number is taken here, and VH-CCC's is the highest one; Dee flew both.
        kyttest::WriteAll(other.filePath("Aircraft.dat"), RegisterOf({{1, "VH-AAA"}, {c.highest, "VH-CCC"}}));
        kyttest::WriteAll(DataFolder() + "Dee.60L", logbookBefore);
        Database().Refresh();
        kyttest::Log(QStringLiteral("Dee"), 1);
        kyttest::Log(QStringLiteral("Dee"), c.highest);
        kyttest::WriteAll(other.filePath("Dee.60L"), kyttest::ReadAll(DataFolder() + "Dee.60L"));
        const auto before = kyttest::FolderBytes(DataFolder());
        bool added = !c.otherProgram;
        CMDialog::SetOpenStepObserver([&](RestoreChange::Step step) {
            if (step != RestoreChange::Step::Begun || std::exchange(added, true)) return;
            kyttest::OtherProgram(DataFolder(), [](kytdb::KytDatabase&) { kyttest::AddAircraft("VH-OTHER"); });
        });

        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytYes);
        prompts->AnswerMessage(kytOK);
        EXPECT_NO_THROW(CMDialog::OpenPilotFile(nullptr, QString(), false, Opener()));
        CMDialog::SetOpenStepObserver(nullptr);

        const auto messages = prompts->RecordsOf(PromptKind::Message);
        ASSERT_EQ(messages.size(), toldBefore + 2) << LastText().toStdString();
        EXPECT_EQ(messages.back().text, "Overflow");
        EXPECT_EQ(messages.back().title, "Error");
        EXPECT_TRUE(opened.empty());
        Database().Refresh();
        const auto aircraft = Database().Aircraft();
        EXPECT_EQ(aircraft->Exists(QStringLiteral("VH-OTHER")), c.otherProgram);
        EXPECT_TRUE(aircraft->Exists(QStringLiteral("VH-MAX")));
        EXPECT_FALSE(aircraft->Exists(QStringLiteral("VH-AAA")));
        EXPECT_FALSE(aircraft->Exists(QStringLiteral("VH-CCC")));
        auto now = kyttest::FolderBytes(DataFolder());
        if (c.otherProgram) {
            now.erase(QStringLiteral("Aircraft.dat"));
            EXPECT_EQ(now.size() + 1, before.size());
        } else {
            EXPECT_EQ(now, before);
        }
        for (const auto& [name, bytes] : now) EXPECT_EQ(bytes, before.at(name)) << name.toStdString();
        EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

// Killed at any step, bringing Dee's files in leaves a folder that its next load takes back to how it was: Dee's
// files that were set aside, and the register without the aircraft the merge added.
TEST_F(CMDialogTest, AFileOfAnotherFolderKilledAtAnyStepIsTakenBackByTheNextLoad) {
    MakeCrewMember(QStringLiteral("Dee"));
    kyttest::Log(QStringLiteral("Dee"), 1);
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Dee"))) QFile::copy(DataFolder() + file, other.filePath(file));
    kyttest::WriteAll(other.filePath("Dee.60R"), OtherRemarks());
    QFile::remove(other.filePath("Dee.60A"));
    kyttest::WriteAll(other.filePath("Aircraft.dat"), RegisterOf({{1, "VH-AAA"}}));
    const auto before = DataFiles(DataFolder());
    std::vector<std::pair<RestoreChange::Step, std::unique_ptr<QTemporaryDir>>> kills;
    // Whether another program could change the register or land files at each step.
    std::vector<bool> freeElsewhere;
    CMDialog::SetOpenStepObserver([&](RestoreChange::Step step) {
        kills.emplace_back(step, std::make_unique<QTemporaryDir>());
        CopyFolder(DataFolder(), kills.back().second->path());
        std::thread([&] { freeElsewhere.push_back(kytdb::SharedFilesLock::IsFree(DataFolder())); }).join();
    });
    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    CMDialog::SetOpenStepObserver(nullptr);
    ASSERT_TRUE(LastText().startsWith("The file: Dee.60D has been copied to: ")) << LastText().toStdString();
    EXPECT_EQ(kyttest::LoggedRegistration(QStringLiteral("Dee")), QStringLiteral("VH-AAA"));
    // The folder's lock is held from the look at the registers to the last file, and only then.
    std::vector<bool> expectedFree(kills.size(), false);
    if (!expectedFree.empty()) expectedFree.front() = true;
    EXPECT_EQ(freeElsewhere, expectedFree);
    EXPECT_TRUE(kytdb::SharedFilesLock::IsFree(DataFolder()));

    // Begun, the folder's lock taken, the register noted and merged, each of Dee's four files set aside and
    // written, the folder read again.
    using Step = RestoreChange::Step;
    std::vector<Step> steps;
    for (const auto& kill : kills) steps.push_back(kill.first);
    std::vector<Step> expected{Step::Begun, Step::Decided, Step::AircraftNoted, Step::AircraftMerged};
    for (int file = 0; file < 4; ++file) expected.insert(expected.end(), {Step::FileSetAside, Step::FileWritten});
    expected.push_back(Step::Merged);
    EXPECT_EQ(steps, expected);
    for (size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE("killed at the step " + std::to_string(i));
        const QString folder = kills[i].second->path() + u'/';
        Database().OpenDatabase(folder);
        EXPECT_EQ(DataFiles(folder), before);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
    Database().OpenDatabase(DataFolder());
}

// Files brought in from another folder never land under a crew member whom another program has open, nor on
// files that an earlier crew member of the name left behind: the user is told and nothing is copied.
TEST_F(CMDialogTest, AFileOfAnotherFolderIsNotCopiedOverACrewMemberInUseOrOverFilesLeftUnderItsName) {
    MakeCrewMember(QStringLiteral("Dee"));
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Dee"))) QFile::copy(DataFolder() + file, other.filePath(file));
    kyttest::WriteAll(other.filePath("Dee.60R"), OtherRemarks());
    {
        kyttest::CrewLockHolder holder(DataFolder(), QStringLiteral("Dee"));
        ASSERT_TRUE(holder.Held());
        kytdb::CrewMemberLock probe(DataFolder(), QStringLiteral("Dee"));
        ASSERT_TRUE(probe.HeldElsewhere());
        const auto before = kyttest::FolderBytes(DataFolder());
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        EXPECT_EQ(LastText(), probe.HeldByText() + QStringLiteral(".\r\rPlease close it there and then try again."));
        EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u) << "asked nothing before";
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        EXPECT_TRUE(opened.empty());
    }

    // Under a new name: the files that a deleted crew member of that name left stop it, as a new crew member.
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee"))));
    kyttest::WriteAll(DataFolder() + "Dee.60R", "left behind");
    const auto before = kyttest::FolderBytes(DataFolder());
    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_EQ(LastText(), QStringLiteral("The data folder still holds the file \"") + DataFolder() +
                              QStringLiteral("Dee.60R\" under this name, left from an earlier crew member. Please move "
                                             "it out of the data folder, or choose another name."));
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    EXPECT_TRUE(opened.empty());
}

// In a folder this program may only view, File > Open of another folder's crew member and Save As say so and what
// to do before they ask or read anything, where they said only "Permission denied" or that a copy failed.
TEST_F(CMDialogTest, BringingInOrCopyingInAFolderOnlyViewedSaysSoBeforeAnything) {
    MakeCrewMember(QStringLiteral("Ann"));
    QTemporaryDir other;
    kyttest::WriteAll(other.filePath("Dee.60D"), QByteArray());
    const auto before = kyttest::FolderBytes(DataFolder());
    const struct {
        const char* title;
        std::function<void()> command;
    } cases[] = {
        {"Open",
         [&] {
             prompts->AnswerOpenFile(other.filePath("Dee.60D"));
             prompts->AnswerMessage(kytOK);
             CMDialog::OpenPilotFile(nullptr, QStringLiteral("Ann"), false, Opener());
         }},
        {"Save As",
         [&] {
             prompts->AnswerMessage(kytOK);
             CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const size_t told = prompts->RecordsOf(PromptKind::Message).size();
        {
            const kyttest::FolderRefusingWrites refusing(DataFolder());
            c.command();
        }
        ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), told + 1);
        EXPECT_EQ(prompts->Records().back().title, c.title);
        EXPECT_EQ(LastText(), kyttest::ViewOnlyChangeText(DataFolder()));
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        EXPECT_TRUE(opened.empty());
    }
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Input).empty()) << "no name asked";
}

// A logbook names its aircraft by their number in its own folder's register: one with entries comes in only with a
// register that holds them all, or its flights would read here as flights on other aircraft.
TEST_F(CMDialogTest, AFileOfAnotherFolderWhoseLogbookHasNoRegisterOfItsAircraftIsNotCopied) {
    MakeCrewMember(QStringLiteral("Dee"));
    kyttest::Log(QStringLiteral("Dee"), kyttest::AddAircraft(QStringLiteral("VH-ONE")));
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Dee"))) QFile::copy(DataFolder() + file, other.filePath(file));
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee"))));
    kyttest::AddAircraft(QStringLiteral("VH-TWO"));
    const struct {
        const char* register_;
        const char* reason;
    } cases[] = {
        {nullptr, "its folder holds no aircraft register (Aircraft.dat)"},
        {"", "the aircraft register (Aircraft.dat) of its folder is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        QFile::remove(other.filePath("Aircraft.dat"));
        if (c.register_) kyttest::WriteAll(other.filePath("Aircraft.dat"), c.register_);
        const auto before = kyttest::FolderBytes(DataFolder());
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        EXPECT_EQ(LastText(), QStringLiteral("The files of 'Dee' were not copied: the logbook has entries, but ") +
                                  c.reason + u'.');
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        EXPECT_TRUE(opened.empty());
    }
}

// Only files the library reads whole come in from another folder: a damaged one, which would open as an empty
// crew member and stop every later reading of the folder, is refused before anything is asked or copied.
TEST_F(CMDialogTest, AFileOfAnotherFolderThatIsDamagedIsNotCopiedAndTheFolderStillOpens) {
    const QString name = MakeCrewMember(QStringLiteral("Bad Crew"));
    kyttest::Log(name, kyttest::AddAircraft(QStringLiteral("VH-ONE")));
    QTemporaryDir other;
    std::map<QString, QByteArray> good;
    for (const QString& file : FilesOf(name)) good[file] = kyttest::ReadAll(DataFolder() + file);
    good[QStringLiteral("Aircraft.dat")] = kyttest::ReadAll(DataFolder() + "Aircraft.dat");
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(name)));
    // A day of a calendar date whose duty begins at a time no day holds.
    const auto dutyTimeOutOfRange = [] {
        kytdb::DayRecord day;
        day.DayNumber = static_cast<int32_t>(kyttest::kLoggedFlightDay);
        day.Duty1On = 40000;
        return day.ToBytes();
    };
    QRandomGenerator random(61);
    const auto garbage = [&](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
        return bytes;
    };
    const struct {
        const char* file;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"Bad Crew.60D", garbage(3000), "it ends inside a record"},
        {"Bad Crew.60D", garbage(17 * 168), "a day in it has no calendar date"},
        {"Bad Crew.60D", good["Bad Crew.60D"] + dutyTimeOutOfRange(), "the program cannot read it: Overflow"},
        {"Bad Crew.60R", garbage(100), "it ends inside a record"},
        {"Bad Crew.60L", good["Bad Crew.60L"] + "x", "it ends inside a record"},
        {"Bad Crew.60A", garbage(700), "it ends inside a record"},
        {"Bad Crew.60C", good["Bad Crew.60C"].left(100), "a settings file is 13937 bytes long, this one 100"},
        {"Aircraft.dat", good["Aircraft.dat"] + "x", "it ends inside a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.why);
        for (const auto& [file, bytes] : good) kyttest::WriteAll(other.filePath(file), bytes);
        kyttest::WriteAll(other.filePath(QString::fromLatin1(c.file)), c.bytes);
        const auto before = kyttest::FolderBytes(DataFolder());
        const size_t toldBefore = prompts->Records().size();
        prompts->AnswerOpenFile(other.filePath("Bad Crew.60D"));
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        EXPECT_EQ(prompts->Records().size(), toldBefore + 2) << "asked nothing";
        EXPECT_EQ(LastText(), QStringLiteral("The files of 'Bad Crew' were not copied: the file '") +
                                  QString::fromLatin1(c.file) + QStringLiteral("' is damaged (") +
                                  QString::fromLatin1(c.why) + QStringLiteral(")."));
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        EXPECT_TRUE(opened.empty());
        EXPECT_NO_THROW(Database().OpenDatabase(DataFolder()));
        EXPECT_FALSE(Database().Pilots()->Exists(name));
    }
    // The same files whole come in.
    for (const auto& [file, bytes] : good) kyttest::WriteAll(other.filePath(file), bytes);
    prompts->AnswerOpenFile(other.filePath("Bad Crew.60D"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_TRUE(LastText().startsWith("The file: Bad Crew.60D has been copied to: ")) << LastText().toStdString();
    EXPECT_EQ(kyttest::LoggedRegistration(name), QStringLiteral("VH-ONE"));
}

// A file of the other folder that is no regular file of a data file's size is refused by its name at once: a FIFO
// is never waited on, nor a sparse file of gigabytes read.
TEST_F(CMDialogTest, AFileOfAnotherFolderThatIsNoRegularFileIsRefusedAtOnceByName) {
    const QString name = MakeCrewMember(QStringLiteral("Odd Crew"));
    kyttest::Log(name, kyttest::AddAircraft(QStringLiteral("VH-ONE")));
    QTemporaryDir other;
    for (const QString& file : FilesOf(name)) QFile::copy(DataFolder() + file, other.filePath(file));
    QFile::copy(DataFolder() + "Aircraft.dat", other.filePath("Aircraft.dat"));
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(name)));
    const auto before = kyttest::FolderBytes(DataFolder());
    for (const kyttest::OddFile& odd : kyttest::OddFiles()) {
        for (const char* file : {"Odd Crew.60R", "Aircraft.dat"}) {
            SCOPED_TRACE((odd.what + u' ' + QString::fromLatin1(file)).toStdString());
            const QString path = other.filePath(QString::fromLatin1(file));
            const QByteArray good = kyttest::ReadAll(path);
            ASSERT_TRUE(odd.make(path));
            prompts->AnswerOpenFile(other.filePath("Odd Crew.60D"));
            prompts->AnswerMessage(kytOK);
            QElapsedTimer clock;
            clock.start();
            CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
            // A second is what it may take; far more is allowed for a loaded machine, as a hang never ends.
            EXPECT_LT(clock.elapsed(), 10'000);
            EXPECT_TRUE(LastText().startsWith(QStringLiteral("The files of 'Odd Crew' were not copied: the file '") +
                                              QString::fromLatin1(file) + QStringLiteral("' is ")))
                << LastText().toStdString();
            EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
            EXPECT_TRUE(opened.empty());
            QFile::remove(path);
            kyttest::WriteAll(path, good);
        }
    }
}

TEST_F(CMDialogTest, ThePrinterDialogIsFalseOnCancelAndWithoutAPrinterWhichTheUserIsTold) {
    prompts->SetPrinterNames({});
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(CMDialog::ShowPrinterDialog(nullptr));
    EXPECT_EQ(LastText(), "There is no printer installed.");
    prompts->SetPrinterNames({"Office"});
    prompts->AnswerPrint(false);
    EXPECT_FALSE(CMDialog::ShowPrinterDialog(nullptr));
    prompts->AnswerPrint(true);
    EXPECT_TRUE(CMDialog::ShowPrinterDialog(nullptr));
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
}

TEST_F(CMDialogTest, HelpOpensTheProgramsOwnPagesNeverTheDataFolders) {
    kyttest::WriteAll(DataFolder() + "kytlogbook.html", "<html/>");
    prompts->AnswerMessage(kytOK);
    CMDialog::ShowHelp(nullptr, true);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(LastText().contains(Main_module::ProgramFolder() + "help/kytlogbook.html")) << LastText().toStdString();
    EXPECT_FALSE(LastText().contains(DataFolder()));
}

TEST_F(CMDialogTest, FileNamesRefuseSeparatorsWildcardsAndBlanks) {
    for (const char* name : {"a/b", "a\\b", "c:", "a*", "a?", "<a>", "a|b", "\"a\"", "", "  "})
        EXPECT_FALSE(CMDialog::IsValidFileName(QString::fromLatin1(name))) << name;
    for (const char* name : {"Ann", "Ann Lee", "O'Neil", "a.b"})
        EXPECT_TRUE(CMDialog::IsValidFileName(QString::fromLatin1(name))) << name;
}

}  // namespace
