#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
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
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/NewCrewFiles.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/kyt/support/KeptFilesRemoved.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/KeptPagesShare.h"
#include "tests/support/KilledAtEachEntry.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RefusedStepsCalls.h"
#include "tests/support/SecondMount.h"
#include "tests/support/StoppedMaking.h"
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
    // Dee in the data folder, and in the other folder with remarks that the data folder's Dee does not have.
    void MakeDeeWithOtherRemarksIn(const QTemporaryDir& other) {
        MakeCrewMember(QStringLiteral("Dee"));
        for (const QString& file : FilesOf(QStringLiteral("Dee")))
            QFile::copy(DataFolder() + file, other.filePath(file));
        kyttest::WriteAll(other.filePath("Dee.60R"), OtherRemarks());
    }
    // Yes to replacing the crew member's records, and their password.
    void AnswerReplaceWithPassword(const QString& password) {
        prompts->AnswerMessage(kytYes);
        prompts->AnswerModal([password](QDialog& dialog) {
            auto& prompt = static_cast<frmSecurity&>(dialog);
            prompt.txt(1)->setText(password);
            prompt.cmdOK->click();
        });
    }
    // Dee's files in the other folder, with a flight on VH-DEE, beside its register, which holds VH-OLD and VH-NEW
    // too; Dee is gone from the data folder, whose register numbers VH-HERE as the other numbers VH-DEE.
    void PutDeeInOtherFolder(const QTemporaryDir& other) {
        MakeCrewMember(QStringLiteral("Dee"));
        const QByteArray registerBefore = kyttest::ReadAll(DataFolder() + "Aircraft.dat");
        const int16_t flown = kyttest::AddAircraft(QStringLiteral("VH-DEE"));
        kyttest::Log(QStringLiteral("Dee"), flown);
        for (const QString& file : FilesOf(QStringLiteral("Dee")))
            QFile::copy(DataFolder() + file, other.filePath(file));
        kyttest::WriteAll(
            other.filePath("Aircraft.dat"),
            RegisterOf({{int16_t(flown - 1), "VH-OLD"}, {flown, "VH-DEE"}, {int16_t(flown + 1), "VH-NEW"}}));
        ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee"))));
        kyttest::WriteAll(DataFolder() + "Aircraft.dat", registerBefore + RegisterOf({{flown, "VH-HERE"}}));
        Database().Refresh();
    }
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

    // A name a new crew member may not take is told, and offered again as typed, as New and rename do; Cancel then
    // ends the command. The administrator's own file is never a crew member's, in any letter case, and a name of
    // dots alone is told by the rule on dots.
    kyttest::WriteAll(DataFolder() + "Cal.60R", "left behind");
    const auto withLeftFile = kyttest::FolderBytes(DataFolder());
    const struct {
        const char* name;
        QString told;
    } refused[] = {
        {"bob", "Crew member already exists."},
        {"Admin", "Admin is a reserved pilot name."},
        {"ADMIN", "Admin is a reserved pilot name."},
        {"admin", "Admin is a reserved pilot name."},
        {"..", "A pilot name cannot begin with a dot."},
        {".", "A pilot name cannot begin with a dot."},
        {"Cal", kytdb::Data::FilesLeftUnderRefusal(DataFolder() + "Cal.60R")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::size_t before = prompts->Records().size();
        prompts->AnswerInput(QString::fromLatin1(c.name));
        prompts->AnswerMessage(kytOK);
        prompts->AnswerInput(std::nullopt);
        CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
        ASSERT_EQ(prompts->Records().size(), before + 3);
        EXPECT_EQ(prompts->Records()[before + 1].text, c.told);
        EXPECT_EQ(prompts->Records()[before + 1].title, "Error");
        EXPECT_EQ(prompts->Records()[before + 2].kind, PromptKind::Input);
        EXPECT_EQ(prompts->Records()[before + 2].detail, QString::fromLatin1(c.name)) << "offered again as typed";
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), withLeftFile);

    // The name offered again and changed makes the copy.
    prompts->AnswerInput(QStringLiteral("Bob"));
    prompts->AnswerMessage(kytOK);
    prompts->AnswerInput(QStringLiteral("Bob Two"));
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Bob Two")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Bob Two");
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

// A copy made that then does not open (its password refused) is told as not opened. (A copy the library refuses is
// told by the library's reason alone: SaveAsAndAnotherProgramMakingTheSameNameMakeOneCrewMember.)
TEST_F(CMDialogTest, ACopyMadeThatDoesNotOpenIsToldAsNotOpened) {
    MakeCrewMember(QStringLiteral("Ann"));
    prompts->AnswerInput(QStringLiteral("Cy"));
    prompts->AnswerMessage(kytOK);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), [this](const QString& name, bool skip, bool notify) {
        opened.push_back({name, skip, notify});
        return false;
    });
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Cy")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Cy");
    EXPECT_EQ(LastText(), "The copied pilot could not be opened");
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
}

// The entries of a folder that belong to the name (in any letter case) or to an unfinished change, with the
// temporary files of a copy.
QStringList LeftOf(const QString& folder, const QString& name) {
    QStringList found;
    for (const QString& entry :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.endsWith(QStringLiteral("lock"))) continue;
        if (entry.startsWith(name + u'.', Qt::CaseInsensitive) || entry.startsWith(QStringLiteral(".kyt")) ||
            entry.endsWith(QStringLiteral(".copying")))
            found << entry;
    }
    return found;
}

// What another program is told when it makes the name as a new crew member and when it copies Ann to it, in other
// letter case each: empty where it went through.
QStringList AnotherProgramMaking(const QString& folder, const QString& name) {
    QStringList told;
    kyttest::OtherProgram(folder, [&](kytdb::KytDatabase& other) {
        const std::function<void()> makes[] = {
            [&] { other.Pilots()->Add(name.toUpper())->Save(); },
            [&] { kytdb::Data::CopyPilot(QStringLiteral("Ann"), name.toLower()); },
        };
        for (const auto& make : makes) {
            try {
                make();
                told << QString();
            } catch (const kytdb::KytError& error) {
                told << error.Description();
            }
        }
    });
    return told;
}

// Save As of Ann, and File > Open of another folder's copy of her files as Dan, killed at each entry they make, move
// or remove in the data folder: the next load finds the whole of Dan (every file as Ann's, her password among them),
// or nothing of Dan's and no change left behind; either way a new Dan can then be made.
TEST_F(CMDialogTest, SaveAsAndFileOpenKilledAtAnyPointLeaveTheWholeCrewMemberOrNothing) {
    MakeCrewMember(QStringLiteral("Ann"));
    Database().Pilots()->Item(QStringLiteral("Ann"))->SetPassword(QStringLiteral("secret"));
    Database().Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(kyttest::kLoggedFlightDay)->setRemarks("checked");
    std::map<QString, QByteArray> annFiles;
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Ann"))) {
        annFiles[file.mid(3)] = kyttest::ReadAll(DataFolder() + file);
        kyttest::WriteAll(other.filePath(QStringLiteral("Dan") + file.mid(3)), annFiles[file.mid(3)]);
    }
    ASSERT_EQ(annFiles.size(), 5u);
    QFile::copy(DataFolder() + "Aircraft.dat", other.filePath("Aircraft.dat"));
    const struct {
        const char* road;
        std::function<void()> run;
    } roads[] = {
        {"Save As", [&] { CMDialog::CopyPilotFiles(QStringLiteral("Ann"), QStringLiteral("Dan"), Opener()); }},
        {"File > Open",
         [&] {
             prompts->AnswerOpenFile(other.filePath("Dan.60D"));
             prompts->AnswerMessage(kytOK);
             CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        std::unique_ptr<QTemporaryDir> copy;
        int whole = 0;
        const int kills = kyttest::KillAtEachEntry(
            [&] {
                copy = std::make_unique<QTemporaryDir>();
                CopyFolder(DataFolder(), copy->path());
                return copy->path() + u'/';
            },
            [&](const QString& folder) {
                Main_module::setDataFolder(folder);
                Database().OpenDatabase(folder);
                road.run();
            },
            [&](const QString& folder, int entries) {
                SCOPED_TRACE("killed at entry " + std::to_string(entries));
                Database().OpenDatabase(folder);
                const QStringList left = LeftOf(folder, QStringLiteral("Dan"));
                if (Database().Pilots()->Exists(QStringLiteral("Dan"))) {
                    ++whole;
                    EXPECT_EQ(left.size(), 5) << left.join(u' ').toStdString();
                    for (const auto& [extension, bytes] : annFiles)
                        EXPECT_EQ(kyttest::ReadAll(folder + "Dan" + extension), bytes) << extension.toStdString();
                    EXPECT_TRUE(Database().Pilots()->Item(QStringLiteral("Dan"))->PasswordMatches("secret"));
                } else {
                    // A killed save's temporary file stays until the name's lock is next taken: by the making below.
                    QStringList changes = left;
                    changes.removeIf(
                        [](const QString& entry) { return entry.startsWith(QStringLiteral(".kyt-save-")); });
                    EXPECT_EQ(changes, QStringList());
                    EXPECT_NO_THROW(Database().Pilots()->Add(QStringLiteral("DAN"))->Save());
                    EXPECT_TRUE(LeftOf(folder, QStringLiteral("Dan")).filter(QStringLiteral(".kyt-save-")).isEmpty());
                }
            });
        Database().OpenDatabase(DataFolder());
        EXPECT_GE(kills, 5);
        EXPECT_GE(whole, 1) << "the road that ran whole";
    }
}

// Two programs making one name at once: the one that holds it first makes it; the other, whether it makes a new
// crew member, saves one as that name or brings one in, in any letter case, is refused and writes nothing, and the
// first is never overwritten.
TEST_F(CMDialogTest, SaveAsAndAnotherProgramMakingTheSameNameMakeOneCrewMember) {
    MakeCrewMember(QStringLiteral("Ann"));
    Database().Pilots()->Item(QStringLiteral("Ann"))->SetPassword(QStringLiteral("secret"));
    QStringList refusals;
    kytdb::NewCrewFiles::SetStepObserver([&](kytdb::NewCrewFiles::Step step) {
        if (step != kytdb::NewCrewFiles::Step::Begun || !refusals.isEmpty()) return;
        refusals = AnotherProgramMaking(DataFolder(), QStringLiteral("Dan"));
    });
    prompts->AnswerInput(QStringLiteral("Dan"));
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    kytdb::NewCrewFiles::SetStepObserver(nullptr);
    ASSERT_EQ(refusals.size(), 2);
    for (const QString& refusal : refusals)
        EXPECT_TRUE(refusal.endsWith(QStringLiteral(": a crew member of this name is being made there.")))
            << refusal.toStdString();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Dan");
    EXPECT_EQ(FilesOf(QStringLiteral("Dan")).size(), 5);
    for (const QString& file : FilesOf(QStringLiteral("Dan")))
        EXPECT_TRUE(file.startsWith(QStringLiteral("Dan."))) << file.toStdString();
    EXPECT_TRUE(Database().Pilots()->Item(QStringLiteral("Dan"))->PasswordMatches(QStringLiteral("secret")));

    // Held by another program that makes it: Save As under it is refused, Ann opens again and nothing is written.
    kyttest::CrewLockHolder maker(DataFolder(), QStringLiteral("eve"));
    ASSERT_TRUE(maker.Held());
    const auto before = DataFiles(DataFolder());
    opened.clear();
    prompts->AnswerInput(QStringLiteral("Eve"));
    prompts->AnswerMessage(kytOK);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    // The library's reason is told alone: nothing was copied, so nothing copied failed to open.
    EXPECT_TRUE(
        LastText().endsWith(", which holds this name: it may be making a crew member of it or have one of it "
                            "open, and the name can be used once it lets it go."))
        << LastText().toStdString();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Ann");
    EXPECT_EQ(DataFiles(DataFolder()), before);
    EXPECT_EQ(prompts->PendingAnswers(), QStringList()) << "one message only";
}

// Save As onto a name that another program is making at that moment is told as New tells it: being made there,
// not a making cut short; nothing is written, and the name is offered again.
TEST_F(CMDialogTest, SaveAsOntoANameAnotherProgramIsMakingSaysItIsBeingMadeThere) {
    MakeCrewMember(QStringLiteral("Ann"));
    Database().Administrator()->SetPassword(QString());
    kyttest::StoppedMaking making(DataFolder(), QStringLiteral("Dan"));
    const auto before = DataFiles(DataFolder());
    prompts->AnswerInput(QStringLiteral("dan"));
    prompts->AnswerMessage(kytOK);
    prompts->AnswerInput(std::nullopt);
    CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
    const auto during = DataFiles(DataFolder());
    making.Release();
    ASSERT_EQ(prompts->Records().size(), 3u);
    const QString told = prompts->Records()[1].text;
    EXPECT_TRUE(told.endsWith(QStringLiteral(": a crew member of this name is being made there.")))
        << told.toStdString();
    EXPECT_EQ(during, before);
    EXPECT_TRUE(opened.empty());
}

// A name another program made after this one read the folder is found under the new name's lock: the copy is
// refused and the other program's crew member stays as it made them.
TEST_F(CMDialogTest, ACopyNeverWritesOverACrewMemberAnotherProgramMadeMeanwhile) {
    MakeCrewMember(QStringLiteral("Ann"));
    kyttest::OtherProgram(DataFolder(), [](kytdb::KytDatabase& other) {
        const auto dan = other.Pilots()->Add(QStringLiteral("dan"));
        dan->setPassword(QStringLiteral("dans own"));
        dan->Save();
    });
    const auto before = DataFiles(DataFolder());
    ASSERT_FALSE(Database().Pilots()->Exists(QStringLiteral("Dan"))) << "read before the other program made it";
    try {
        kytdb::Data::CopyPilot(QStringLiteral("Ann"), QStringLiteral("Dan"));
        ADD_FAILURE() << "copied over the other program's crew member";
    } catch (const kytdb::KytError& error) {
        EXPECT_EQ(error.Description(), "Pilot already exists: Dan");
    }
    EXPECT_EQ(DataFiles(DataFolder()), before);
    EXPECT_TRUE(Database().Pilots()->Item(QStringLiteral("Dan"))->PasswordMatches(QStringLiteral("dans own")));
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

// The data folder reached through a link, a second mount or a mirror is the data folder: its crew member opens, nothing
// is copied over its own files and nothing is asked.
TEST_F(CMDialogTest, AFileOfTheDataFolderReachedByAnotherPathOpensItsCrewMember) {
    MakeCrewMember(QStringLiteral("Bob"));
    const kyttest::OtherPathsTo other(DataFolder());
    ASSERT_TRUE(other.Made());
    const QString& linked = other.Linked();
    const QString& mounted = other.Mounted();
    const kyttest::SecondMount& mount = other.Mount();
    QStringList paths = {linked + "/Bob.60D", linked + "/bob.60d"};
    if (mount.Why().isEmpty()) paths << mounted + "/Bob.60D";
    if (other.MirrorsMissing().isEmpty()) paths << other.Mirrored() + "/Bob.60D" << other.ParentMirrored() + "/BOB.60D";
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
    if (!other.MirrorsMissing().isEmpty())
        GTEST_SKIP() << "the mirrors' cases: " << other.MirrorsMissing().toStdString();
}

// A program that only views its data folder, through a mirror that only views: nothing can be made in either folder
// to tell, and the crew member still opens with nothing asked.
TEST_F(CMDialogTest, AViewerOpensItsCrewMemberThroughAMirrorWithNothingAsked) {
    MakeCrewMember(QStringLiteral("Bob"));
    QTemporaryDir other;
    for (const QString& folder : {other.path(), DataFolder()})
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString mirrored = other.filePath(QStringLiteral("mirror"));
    const kyttest::FuseMirror mirror(DataFolder(), mirrored, true);
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    const kyttest::FolderTakingNoLocks viewer(DataFolder());
    ASSERT_TRUE(mirror.ShowsLastChange(DataFolder()));
    prompts->AnswerOpenFile(mirrored + "/Bob.60D");
    CMDialog::OpenPilotFile(nullptr, QStringLiteral("Ann"), false, Opener());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Bob");
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 0u);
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

// Through a mount whose FUSE program keeps a file's pages across opens (KeptPagesShare), the copy holds Dee's day as
// the share holds it since another mount saved it, not as this mount read it before.
TEST_F(CMDialogTest, AFileOfAnotherFolderReadThroughAMountThatKeepsPagesIsCopiedAsTheShareHoldsIt) {
    MakeCrewMember(QStringLiteral("Dee"));
    QTemporaryDir other;
    QTemporaryDir mounts;
    for (const QString& file : FilesOf(QStringLiteral("Dee")))
        if (!file.endsWith(QStringLiteral(".60D"))) QFile::copy(DataFolder() + file, other.filePath(file));
    QFile::copy(DataFolder() + "Aircraft.dat", other.filePath("Aircraft.dat"));
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee"))));
    const kyttest::KeptPagesShare mount(other.path(), mounts.filePath(QStringLiteral("mine")));
    if (!mount.Why().isEmpty()) GTEST_SKIP() << mount.Why().toStdString();
    const QByteArray saved = kyttest::KeptPagesShare::Days(25);
    ASSERT_TRUE(mount.SavedBehind(QStringLiteral("Dee.60D"), kyttest::KeptPagesShare::Days(10), saved));

    prompts->AnswerOpenFile(mount.Mounted(QStringLiteral("Dee.60D")));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QStringLiteral("Ann"), false, Opener());
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Dee.60D")), saved) << LastText().toStdString();
}

// A folder shared by several crew members holds aircraft that Dee never flew: only Dee's aircraft join the
// register, under a number of their own where Dee's number names another aircraft here, and Dee's flight stays on it.
TEST_F(CMDialogTest, AFileOfAnotherFolderBringsOnlyTheAircraftItsLogbookNames) {
    QTemporaryDir other;
    PutDeeInOtherFolder(other);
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

// Another program removes what File > Open kept in its working folder (the other folder's register alone, or the
// working folder whole) before the merge has read it back: the copy is refused and the data folder stays as it was,
// never landed with the register read as none, which puts Dee's flight on the folder's VH-HERE of the same number.
TEST_F(CMDialogTest, AFileOfAnotherFolderWhoseKeptFilesAnotherProgramRemovedIsNeverMergedAsNone) {
    QTemporaryDir other;
    PutDeeInOtherFolder(other);
    const auto before = DataFiles(DataFolder());
    for (const auto& c : kyttest::KeptFilesRemovals(DataFolder())) {
        SCOPED_TRACE(std::string(c.what) + " removed at step " + std::to_string(static_cast<int>(c.at)));
        bool removed = false;
        CMDialog::SetOpenStepObserver([&](RestoreChange::Step step) {
            if (step == c.at && !removed) removed = c.remove();
        });
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        CMDialog::SetOpenStepObserver(nullptr);
        ASSERT_TRUE(removed);
        Database().Refresh();
        ASSERT_FALSE(Database().Pilots()->Exists(QStringLiteral("Dee")))
            << "copied with Dee's flight on " << kyttest::LoggedRegistration(QStringLiteral("Dee")).toStdString();
        EXPECT_EQ(prompts->Records().back().title, "Error");
        EXPECT_TRUE(LastText().contains("' that the change kept in its working folder could not be read: No such file"))
            << LastText().toStdString();
        EXPECT_EQ(DataFiles(DataFolder()), before);
        EXPECT_TRUE(opened.empty());
    }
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

// A file of the other folder swapped after File > Open judged it and before it is read (another file put in its
// place, a second name of another crew member's file, a link, none left) is not what was judged: nothing lands, and
// Cat's files here stay as they were. The same files left as judged land. The folder is opened where it lies and
// through a FUSE mirror of it (another device, whose looks show no birth time), the swaps made the same way.
TEST_F(CMDialogTest, AFileOfAnotherFolderSwappedAfterItWasJudgedIsNotCopied) {
    MakeCrewMember(QStringLiteral("Cat"));
    MakeCrewMember(QStringLiteral("Ann"));
    Database().Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(kyttest::kLoggedFlightDay)->setRemarks("Ann's");
    kyttest::Log(QStringLiteral("Ann"), 1);
    QTemporaryDir other;
    // The folder as this program reaches it: where it lies, or through the mirror.
    QString from = other.path() + u'/';
    std::map<QString, QByteArray> good;
    for (const QString& name : {QStringLiteral("Cat"), QStringLiteral("Ann")}) {
        for (const QString& file : FilesOf(name)) good[file] = kyttest::ReadAll(DataFolder() + file);
    }
    good[QStringLiteral("Cat.60R")] = OtherRemarks();
    good[QStringLiteral("Aircraft.dat")] = kyttest::ReadAll(DataFolder() + "Aircraft.dat");
    // Another file put at the name as a save puts it: written beside it, renamed over it.
    const auto renamedOver = [&](const char* file, const QByteArray& bytes) {
        kyttest::WriteAll(from + "swapped.tmp", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(from + "swapped.tmp"), QFile::encodeName(from + file)), 0);
    };
    const auto replacedBy = [&](const char* file, const std::function<bool(const QString&)>& make) {
        ASSERT_TRUE(QFile::remove(from + file));
        ASSERT_TRUE(make(from + file));
    };
    const struct {
        const char* swap;
        std::function<void()> run;
        const char* told;
    } swaps[] = {
        {"a damaged file renamed over the remarks", [&] { renamedOver("Cat.60R", "cut short"); },
         "The files of 'Cat' were not copied: the file 'Cat.60R' was replaced"},
        {"a copy of Ann's remarks renamed over Cat's", [&] { renamedOver("Cat.60R", good["Ann.60R"]); },
         "The files of 'Cat' were not copied: the file 'Cat.60R' was replaced"},
        {"a register that names no aircraft renamed over the register",
         [&] {
             renamedOver("Aircraft.dat", RegisterOf({{1, ""}}));
         },
         "The files of 'Cat' were not copied: the file 'Aircraft.dat' was replaced"},
        {"a second name of Ann's day file in place of Cat's",
         [&] {
             replacedBy("Cat.60D", [&](const QString& path) {
                 return ::link(QFile::encodeName(from + "Ann.60D"), QFile::encodeName(path)) == 0;
             });
         },
         "The files of 'Cat' were not copied: the file 'Cat.60D' was replaced"},
        // The same file, which no look can tell from the one judged where it has a birth time: its bytes decide.
        {"Cat's remarks cut short in place",
         [&] {
             QFile file(from + "Cat.60R");
             ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(7));
         },
         "The files of 'Cat' were not copied: the file 'Cat.60R' "},
        {"Cat's logbook removed", [&] { ASSERT_TRUE(QFile::remove(from + "Cat.60L")); },
         "The files of 'Cat' were not copied: the file 'Cat.60L' was replaced, removed"},
        {"a link to Ann's remarks in place of Cat's",
         [&] { replacedBy("Cat.60R", [&](const QString& path) { return QFile::link(from + "Ann.60R", path); }); },
         "Error copying file: "},
    };
    const auto putBack = [&] {
        for (const QString& file : QDir(from).entryList(QDir::Files | QDir::System | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(from + file));
        for (const auto& [file, bytes] : good) kyttest::WriteAll(from + file, bytes);
    };
    QTemporaryDir mirrors;
    const QString mirrored = mirrors.filePath(QStringLiteral("mirrored"));
    const kyttest::FuseMirror mirror(other.path(), mirrored);
    QStringList ways = {from};
    if (mirror.Why().isEmpty()) ways << mirrored + u'/';
    for (const QString& way : ways) {
        SCOPED_TRACE(way.toStdString());
        from = way;
        for (const auto& swap : swaps) {
            SCOPED_TRACE(swap.swap);
            putBack();
            const auto before = DataFiles(DataFolder());
            opened.clear();
            bool swapped = false;
            CMDialog::SetOpenStepObserver([&](RestoreChange::Step step) {
                if (step == RestoreChange::Step::Begun && !std::exchange(swapped, true)) swap.run();
            });
            prompts->AnswerOpenFile(from + "Cat.60D");
            prompts->AnswerMessage(kytYes);
            prompts->AnswerMessage(kytOK);
            CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
            CMDialog::SetOpenStepObserver(nullptr);
            EXPECT_TRUE(swapped);
            EXPECT_TRUE(LastText().startsWith(QString::fromLatin1(swap.told))) << LastText().toStdString();
            EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the data folder changed";
            EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
            EXPECT_TRUE(opened.empty());
        }
        // Left as judged, the same files land.
        putBack();
        prompts->AnswerOpenFile(from + "Cat.60D");
        prompts->AnswerMessage(kytYes);
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        EXPECT_TRUE(LastText().startsWith("The file: Cat.60D has been copied to: ")) << LastText().toStdString();
        EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Cat.60R"), OtherRemarks());
    }
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << "through a mirror: " << mirror.Why().toStdString();
}

TEST_F(CMDialogTest, AFileOfAnotherFolderReplacesAnExistingCrewMemberOnlyAfterTheQuestionAndThePassword) {
    QTemporaryDir other;
    MakeDeeWithOtherRemarksIn(other);
    Database().Pilots()->Item(QStringLiteral("Dee"))->SetPassword(QStringLiteral("secret"));
    const auto before = kyttest::FolderBytes(DataFolder());

    // No, Return's answer: nothing was copied, and the end says so.
    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytNo);
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    ASSERT_GE(prompts->Records().size(), 2u);
    EXPECT_EQ(prompts->Records()[prompts->Records().size() - 2].buttons & kytButtonsMask, kytYesNo);
    EXPECT_EQ(LastText(), "Nothing was copied: 'Dee' was kept as it is.");
    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    prompts->AnswerMessage(kytYes);
    prompts->AnswerModal([](QDialog& dialog) { static_cast<frmSecurity&>(dialog).cmdCancel->click(); });
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    EXPECT_TRUE(opened.empty());

    prompts->AnswerOpenFile(other.filePath("Dee.60D"));
    AnswerReplaceWithPassword(QStringLiteral("secret"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Dee.60R"), OtherRemarks());
    ASSERT_EQ(opened.size(), 1u);
}

// File > Open over a crew member of the data folder, refused at a step (a file open elsewhere on a file server, no
// right, a full disk, a failing disk), is taken back before it is told: the data folder as it was, no working folder
// left. Where a file cannot be put back either, the text says so and when the rest is, which the next open does.
TEST_F(CMDialogTest, AFileOfAnotherFolderRefusedAtAStepIsTakenBackOrToldWhenItWillBe) {
    QTemporaryDir other;
    MakeDeeWithOtherRemarksIn(other);
    const auto before = DataFiles(DataFolder());
    const auto bring = [&](const kyttest::RefusedSteps::Refusal& refusal, int messages) {
        const kyttest::RefusedSteps::Refused refused(refusal);
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytYes);
        for (int i = 0; i < messages; ++i) prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    };
    const auto workingFolders = [&] {
        return QDir(DataFolder()).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden);
    };
    for (const int error : {EBUSY, EACCES, ENOSPC, EIO}) {
        SCOPED_TRACE(strerror(error));
        // The remarks that the incoming ones replace cannot be set aside.
        bring(kyttest::RefusedSteps::Every(QStringLiteral("/Dee.60R"), error), 1);
        EXPECT_TRUE(LastText().contains(kytdb::ErrorDescriptions::MoveReason(error))) << LastText().toStdString();
        EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the data folder changed";
        EXPECT_EQ(workingFolders(), QStringList());
        EXPECT_TRUE(opened.empty());
    }
    // The incoming remarks (kept under their case-folded name) cannot land, nor the remarks set aside go back.
    bring(
        [](const QString& path, int) {
            return path.endsWith(QStringLiteral("incoming/dee.60r")) ||
                           path.endsWith(QStringLiteral("set-aside/Dee.60R"))
                       ? EIO
                       : 0;
        },
        2);
    EXPECT_TRUE(LastText().startsWith(
        QStringLiteral("The data folder could not be put back as it was: the file 'Dee.60R' could not be put back: ")))
        << LastText().toStdString();
    EXPECT_TRUE(LastText().endsWith(
        QStringLiteral(". The rest is put back the next time Kyt or the importer opens the data folder.")))
        << LastText().toStdString();
    EXPECT_EQ(workingFolders().size(), 1);
    Database().OpenDatabase(DataFolder());
    EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the next open did not put the data folder back";
    EXPECT_EQ(workingFolders(), QStringList());
    EXPECT_TRUE(opened.empty());
}

// A file of another folder whose working folder in the data folder cannot be made whole (its inner folder refused: a
// full disk, inodes run out, no right) is not copied, and the user is told what failed and the system's reason.
TEST_F(CMDialogTest, AFileOfAnotherFolderWhoseWorkingFolderCannotBeMadeIsToldWhy) {
    QTemporaryDir other;
    MakeDeeWithOtherRemarksIn(other);
    const auto before = DataFiles(DataFolder());
    for (const int error : {ENOSPC, EACCES}) {
        SCOPED_TRACE(strerror(error));
        const auto told = prompts->Records().size();
        {
            const kyttest::RefusedSteps::RefusedFolders refused(
                kyttest::RefusedSteps::EveryFolder(QStringLiteral("/set-aside"), error));
            prompts->AnswerOpenFile(other.filePath("Dee.60D"));
            prompts->AnswerMessage(kytYes);
            prompts->AnswerMessage(kytOK);
            CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        }
        ASSERT_GT(prompts->Records().size(), told);
        EXPECT_TRUE(LastText().contains(QStringLiteral("no working folder could be made: ")))
            << LastText().toStdString();
        EXPECT_TRUE(LastText().endsWith(QStringLiteral("set-aside: ") + kytdb::ErrorDescriptions::SystemReason(error)))
            << LastText().toStdString();
        EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the data folder changed";
        EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden), QStringList());
        EXPECT_TRUE(opened.empty());
    }
}

// File > Open refused at its working folder, its journal or the aircraft it notes (a full disk, inodes run out): the
// text says first what was not done, the crew member's records not replaced, or a new one's files not copied.
TEST_F(CMDialogTest, AFileOfAnotherFolderRefusedAtItsOwnStepsSaysWhatWasNotDone) {
    QTemporaryDir other;
    PutDeeInOtherFolder(other);
    using Install = std::function<std::shared_ptr<void>()>;
    const struct {
        const char* step;
        Install refuse;
        const char* told;
    } steps[] = {
        {"working folder",
         [] {
             return std::make_shared<kyttest::RefusedSteps::RefusedFolders>(
                 kyttest::RefusedSteps::EveryFolder(QStringLiteral("/set-aside"), ENOSPC));
         },
         "no working folder could be made: "},
        {"journal",
         [] {
             return std::make_shared<kyttest::RefusedSteps::Refused>([](const QString& path, int) {
                 return path.contains(QStringLiteral(".kyt-save-journal")) ? ENOSPC : 0;
             });
         },
         "The journal of the change in '"},
        {"aircraft noted",
         [] {
             return std::make_shared<kyttest::RefusedSteps::RefusedOpens>(
                 [](const QString& path, int) { return path.endsWith(QStringLiteral("/named-aircraft")) ? ENOSPC : 0; },
                 true);
         },
         "/named-aircraft' could not be written: "},
    };
    for (const bool replacing : {false, true}) {
        if (replacing) {
            prompts->AnswerOpenFile(other.filePath("Dee.60D"));
            prompts->AnswerMessage(kytOK);
            CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
            ASSERT_TRUE(Database().Pilots()->Exists(QStringLiteral("Dee"))) << LastText().toStdString();
            opened.clear();
        }
        const QString notDone = replacing ? QStringLiteral("The records of 'Dee' were not replaced: ")
                                          : QStringLiteral("The files of 'Dee' were not copied: ");
        const auto before = DataFiles(DataFolder());
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.step) + (replacing ? ", replacing" : ", new"));
            const auto told = prompts->Records().size();
            {
                const auto refused = step.refuse();
                prompts->AnswerOpenFile(other.filePath("Dee.60D"));
                if (replacing) prompts->AnswerMessage(kytYes);
                prompts->AnswerMessage(kytOK);
                CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
            }
            ASSERT_GT(prompts->Records().size(), told);
            EXPECT_TRUE(LastText().startsWith(notDone)) << LastText().toStdString();
            EXPECT_TRUE(LastText().contains(QString::fromLatin1(step.told))) << LastText().toStdString();
            EXPECT_TRUE(LastText().contains(kytdb::ErrorDescriptions::SystemReason(ENOSPC)))
                << LastText().toStdString();
            EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the data folder changed";
            EXPECT_TRUE(opened.empty());
        }
    }
}

// Another folder's files of a crew member spelt in other letter case land under the crew member's own spelling:
// the data folder never holds BOB's files beside Bob's, of which a load would list either.
TEST_F(CMDialogTest, AFileOfAnotherFolderInOtherLetterCaseReplacesTheCrewMemberUnderTheirOwnSpelling) {
    MakeCrewMember(QStringLiteral("Bob"));
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Bob")))
        QFile::copy(DataFolder() + file, other.filePath(QStringLiteral("BOB") + file.mid(3)));
    kyttest::WriteAll(other.filePath("BOB.60R"), OtherRemarks());
    Database().Pilots()->Item(QStringLiteral("Bob"))->SetPassword(QStringLiteral("secret"));
    // One file of Bob's is spelt in other letter case still, as an earlier version may have left it.
    ASSERT_TRUE(QFile::rename(DataFolder() + "Bob.60R", DataFolder() + "bob.60R"));
    prompts->AnswerOpenFile(other.filePath("BOB.60D"));
    AnswerReplaceWithPassword(QStringLiteral("secret"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    // Named as it landed, under Bob's own spelling.
    ASSERT_TRUE(LastText().startsWith("The file: Bob.60D has been copied to: ")) << LastText().toStdString();
    QStringList files = FilesOf(QStringLiteral("Bob"));
    files.sort();
    EXPECT_EQ(files, (QStringList{"Bob.60A", "Bob.60C", "Bob.60D", "Bob.60L", "bob.60R"}));
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "bob.60R"), OtherRemarks());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Bob");
}

// Two programs bringing in or making one new name at once: the other program, making it new or copying a crew
// member to it in other letter case while this one brings it in, is refused and writes nothing.
TEST_F(CMDialogTest, AFileOfAnotherFolderAndAnotherProgramMakingTheSameNewNameMakeOneCrewMember) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Eve"));
    QTemporaryDir other;
    for (const QString& file : FilesOf(QStringLiteral("Eve"))) QFile::copy(DataFolder() + file, other.filePath(file));
    kyttest::WriteAll(other.filePath("Eve.60R"), OtherRemarks());
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Eve"))));
    QStringList refusals;
    CMDialog::SetOpenStepObserver([&](RestoreChange::Step step) {
        if (step != RestoreChange::Step::Begun) return;
        refusals = AnotherProgramMaking(DataFolder(), QStringLiteral("Eve"));
    });
    prompts->AnswerOpenFile(other.filePath("Eve.60D"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    CMDialog::SetOpenStepObserver(nullptr);
    ASSERT_EQ(refusals.size(), 2);
    for (const QString& refusal : refusals)
        EXPECT_TRUE(refusal.endsWith(QStringLiteral(": a crew member of this name is being made there.")))
            << refusal.toStdString();
    EXPECT_EQ(FilesOf(QStringLiteral("Eve")).size(), 5);
    for (const QString& file : FilesOf(QStringLiteral("Eve")))
        EXPECT_TRUE(file.startsWith(QStringLiteral("Eve."))) << file.toStdString();
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Eve.60R"), OtherRemarks());

    // Held by another program that makes it: the files are not brought in, and nothing is written.
    ASSERT_TRUE(Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Eve"))));
    kyttest::CrewLockHolder maker(DataFolder(), QStringLiteral("EVE"));
    ASSERT_TRUE(maker.Held());
    const auto before = DataFiles(DataFolder());
    opened.clear();
    prompts->AnswerOpenFile(other.filePath("Eve.60D"));
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_TRUE(
        LastText().endsWith(", which holds this name: it may be making a crew member of it or have one of it "
                            "open, and the name can be used once it lets it go."))
        << LastText().toStdString();
    EXPECT_EQ(DataFiles(DataFolder()), before);
    EXPECT_TRUE(opened.empty());
}

// The merge adds the other folder's VH-AAA as the register's last number and fails on its VH-CCC, for which no
// number is left: at once, or because another program added an aircraft before the folder's lock was taken. Dee's files
// and the register are put back, keeping the other program's aircraft, and the user hears why once.
TEST_F(CMDialogTest, AFileOfAnotherFolderWhoseMergeFailsLeavesTheDataFolderAsItWas) {
    QTemporaryDir other;
    MakeDeeWithOtherRemarksIn(other);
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
        EXPECT_EQ(messages.back().text, "The records of 'Dee' were not replaced: Overflow");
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
    QTemporaryDir other;
    MakeDeeWithOtherRemarksIn(other);
    {
        kyttest::CrewLockHolder holder(DataFolder(), QStringLiteral("Dee"));
        ASSERT_TRUE(holder.Held());
        kytdb::CrewMemberLock probe(DataFolder(), QStringLiteral("Dee"));
        ASSERT_TRUE(probe.HeldElsewhere());
        const auto before = kyttest::FolderBytes(DataFolder());
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        EXPECT_EQ(LastText(), probe.HeldByText() + QStringLiteral(". Please close it there and try again."));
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
                              QStringLiteral("Dee.60R\" under this name, and the day file \"") + DataFolder() +
                              QStringLiteral("Dee.60D\" is missing: what stays of a crew member whose day file is "
                                             "gone, or of an earlier crew member. Move it out of the data folder, then "
                                             "restore 'Dee' from a backup with Archive / Transfer Data > Restore to "
                                             "bring that crew member back, or choose another name."));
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

// A damaged crew member of the data folder, whom no list shows, is named as damaged by File > Open and Save As in
// any letter case, with the load's text: a whole copy from another folder replaces a cut settings file after the
// question and the administrator; a folder in a file's place is to be moved out first, and nothing changes.
TEST_F(CMDialogTest, ADamagedCrewMemberIsToldAsDamagedByOpenAndSaveAsAndAWholeCopyReplacesThem) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Cat"));
    Database().Pilots()->Item(QStringLiteral("Cat"))->SetPassword(QStringLiteral("meow"));
    QTemporaryDir backup;
    for (const QString& file : FilesOf(QStringLiteral("Cat"))) QFile::copy(DataFolder() + file, backup.filePath(file));
    QFile::copy(DataFolder() + "Aircraft.dat", backup.filePath("Aircraft.dat"));
    const QByteArray wholeSettings = kyttest::ReadAll(DataFolder() + "Cat.60C");
    Database().Administrator()->SetPassword(QString());
    const struct {
        const char* damage;
        std::function<void()> make;
        bool replaced;
    } cases[] = {
        {"a folder at the remarks",
         [this] {
             QFile::remove(DataFolder() + "Cat.60R");
             QDir(DataFolder()).mkdir("Cat.60R");
         },
         false},
        {"a settings file cut short", [this] { QFile(DataFolder() + "Cat.60C").resize(100); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        c.make();
        Database().OpenDatabase(DataFolder());
        const QString damaged = Database().DamagedPilotText(QStringLiteral("Cat"));
        ASSERT_FALSE(damaged.isEmpty());
        const auto before = kyttest::FolderBytes(DataFolder());

        // Save As onto the name in other letter case: the name is told as a damaged crew member's, and offered again.
        prompts->AnswerInput(QStringLiteral("cAT"));
        prompts->AnswerMessage(kytOK);
        prompts->AnswerInput(std::nullopt);
        CMDialog::SavePilotAs(nullptr, QStringLiteral("Ann"), Opener());
        ASSERT_GE(prompts->Records().size(), 2u);
        const QString told = prompts->Records()[prompts->Records().size() - 2].text;
        EXPECT_TRUE(told.contains("damaged crew member") && told.contains(damaged)) << told.toStdString();
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);

        // File > Open of their own day file in the data folder: the load's text, and nobody is opened.
        prompts->AnswerOpenFile(DataFolder() + "Cat.60D");
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QStringLiteral("Ann"), false, Opener());
        EXPECT_TRUE(LastText().startsWith(damaged)) << LastText().toStdString();

        // File > Open of their whole copy in a backup folder, as CAT.
        QFile::rename(backup.filePath("Cat.60D"), backup.filePath("CAT.60D"));
        prompts->AnswerOpenFile(backup.filePath("CAT.60D"));
        if (c.replaced) prompts->AnswerMessage(kytNo);
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        if (c.replaced) {
            const PromptRequest question = prompts->Records()[prompts->Records().size() - 2];
            EXPECT_EQ(question.buttons & kytButtonsMask, kytYesNo);
            EXPECT_TRUE(question.text.contains("is damaged") && question.text.contains("Replace their files"))
                << question.text.toStdString();
            EXPECT_EQ(LastText(), "Nothing was copied: 'Cat' was kept as it is, damaged.");
        } else {
            EXPECT_TRUE(LastText().contains(damaged)) << LastText().toStdString();
        }
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        EXPECT_TRUE(opened.empty());
        QFile::rename(backup.filePath("CAT.60D"), backup.filePath("Cat.60D"));
        if (!c.replaced) QDir(DataFolder() + "Cat.60R").removeRecursively();
    }

    // Made whole by another program since the load: a replace of a whole crew member, which asks their password.
    kyttest::WriteAll(DataFolder() + "Cat.60C", wholeSettings);
    prompts->AnswerOpenFile(backup.filePath("Cat.60D"));
    prompts->AnswerMessage(kytNo);
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_TRUE(
        prompts->Records()[prompts->Records().size() - 2].text.startsWith("A crew member named 'Cat' exists already."));
    EXPECT_EQ(LastText(), "Nothing was copied: 'Cat' was kept as it is.");
    ASSERT_TRUE(QFile(DataFolder() + "Cat.60C").resize(100));
    Database().OpenDatabase(DataFolder());

    // Yes, and the administrator: the whole copy lands under their own spelling and opens with their password.
    prompts->AnswerOpenFile(backup.filePath("Cat.60D"));
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    EXPECT_TRUE(LastText().startsWith("The file: Cat.60D has been copied to: ")) << LastText().toStdString();
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Cat.60C"), wholeSettings);
    Database().OpenDatabase(DataFolder());
    EXPECT_TRUE(Database().DamagedPilotNames().isEmpty());
    ASSERT_TRUE(Database().Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_TRUE(Database().Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QStringLiteral("meow")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Cat");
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

// File > Open whose sync of the data folder the disk refuses (a failing disk), at any of them, the last before the
// change is done among them (the files moved in), is taken back before it is told, with the disk's reason: the data
// folder as it was, no working folder left. Past the last of them, the copy lands.
TEST_F(CMDialogTest, AFileOfAnotherFolderWhoseSyncTheDiskRefusesIsTakenBackBeforeItIsTold) {
    QTemporaryDir other;
    MakeDeeWithOtherRemarksIn(other);
    const auto before = DataFiles(DataFolder());
    const QString data = QDir(DataFolder()).absolutePath();
    int refused = 1;
    for (;; ++refused) {
        SCOPED_TRACE("sync of the data folder " + std::to_string(refused));
        bool fired = false;
        {
            int seen = 0;
            const kyttest::RefusedSteps::RefusedSyncs syncs([&](const QString& path, int) {
                if (path != data || ++seen != refused) return 0;
                fired = true;
                return EIO;
            });
            prompts->AnswerOpenFile(other.filePath("Dee.60D"));
            prompts->AnswerMessage(kytYes);
            prompts->AnswerMessage(kytOK);
            CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        }
        EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden), QStringList());
        if (!fired) break;
        EXPECT_TRUE(LastText().contains(kytdb::ErrorDescriptions::SyncReason(EIO))) << LastText().toStdString();
        EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the data folder changed";
        EXPECT_TRUE(opened.empty());
    }
    // At least the working folder's making, the remarks and the day file set aside, and the files moved in.
    EXPECT_GE(refused, 5);
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Dee.60R"), OtherRemarks());
    EXPECT_EQ(opened.size(), 1u);
}

// A File > Open refused on the way is told with what failed and the system's reason: the working folder's folder
// for the incoming copies, a kept copy whose write or sync the disk refused, and at every sync of the run, the file
// or folder the disk refused, never the system's words alone.
TEST_F(CMDialogTest, AFileOfAnotherFolderRefusedOnTheWayNamesWhatFailedAndWhy) {
    QTemporaryDir other;
    MakeDeeWithOtherRemarksIn(other);
    const auto before = DataFiles(DataFolder());
    const auto bring = [&] {
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytYes);
        prompts->AnswerMessage(kytOK);
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
    };
    const QString copyError = QStringLiteral("Error copying file: ") + other.filePath("Dee.60D") +
                              QStringLiteral(" to destination: ") + DataFolder() + QStringLiteral("Dee.60D. ");
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(strerror(error));
        {
            const kyttest::RefusedSteps::RefusedFolders refused(
                kyttest::RefusedSteps::EveryFolder(QStringLiteral("/incoming"), error));
            bring();
        }
        EXPECT_TRUE(LastText().startsWith(copyError + QStringLiteral("The folder '"))) << LastText().toStdString();
        EXPECT_TRUE(LastText().endsWith(QStringLiteral("/incoming' could not be made: ") +
                                        kytdb::ErrorDescriptions::SystemReason(error)))
            << LastText().toStdString();
        {
            const kyttest::RefusedSteps::RefusedSyncs refused([&](const QString& path, int) {
                return path.endsWith(QStringLiteral("/incoming/dee.60d")) ? error : 0;
            });
            bring();
        }
        EXPECT_TRUE(LastText().startsWith(copyError + QStringLiteral("The file '"))) << LastText().toStdString();
        EXPECT_TRUE(LastText().endsWith(QStringLiteral("/incoming/dee.60d' could not be written: ") +
                                        kytdb::ErrorDescriptions::SyncReason(error)))
            << LastText().toStdString();
        EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the data folder changed";
        EXPECT_TRUE(opened.empty());
    }
    // Every sync of the run refused in turn: what is told names the file or folder refused.
    int refused = 1;
    for (;; ++refused) {
        SCOPED_TRACE("sync " + std::to_string(refused));
        QString syncPath;
        const auto told = prompts->Records().size();
        {
            const kyttest::RefusedSteps::RefusedSyncs syncs([&](const QString& path, int call) {
                if (call != refused) return 0;
                syncPath = path;
                return EIO;
            });
            bring();
        }
        if (syncPath.isEmpty()) break;
        const QString name = QFileInfo(syncPath).fileName();
        bool named = false;
        for (auto at = told; at < prompts->Records().size(); ++at) {
            const QString& text = prompts->Records()[at].text;
            if (!text.contains(kytdb::ErrorDescriptions::SystemReason(EIO))) continue;
            named = true;
            // The entry refused, or the file whose step it was (moved into or out of the folder refused).
            EXPECT_TRUE(text.contains(u'\'' + name, Qt::CaseInsensitive) ||
                        text.contains(u'/' + name + u'\'', Qt::CaseInsensitive) || text.contains(DataFolder()))
                << syncPath.toStdString() << ": " << text.toStdString();
        }
        EXPECT_TRUE(named) << syncPath.toStdString();
        opened.clear();
    }
    EXPECT_GE(refused, 5);
}

// Every step of File > Open refused in turn (the N-th open that writes, write, sync, move or removal: a failing disk,
// a full one): each text that gives the system's reason names what failed, the file or the folder, beside the copy's
// own words.
TEST_F(CMDialogTest, AFileOfAnotherFolderRefusedAtAnyStepNamesWhatFailed) {
    QTemporaryDir other;
    PutDeeInOtherFolder(other);
    const QRegularExpression copyWords(QStringLiteral("^Error copying file: \\S+ to destination: \\S+\\. "));
    prompts->AnswerEveryMessage(kytOK);
    size_t told = 0;
    const auto bring = [&] {
        told = prompts->Records().size();
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        opened.clear();
    };
    const auto check = [&](const char* kind, int call, int error, const QString& path) {
        for (auto at = told; at < prompts->Records().size(); ++at) {
            const QString text = prompts->Records()[at].text;
            if (!text.contains(kytdb::ErrorDescriptions::SystemReason(error))) continue;
            EXPECT_TRUE(kyttest::RefusedSteps::NamesWhatFailed(QString(text).remove(copyWords)))
                << kind << ' ' << call << ' ' << strerror(error) << ' ' << path.toStdString() << ": "
                << text.toStdString();
        }
        // Dee brought in goes again, so that each run brings a new crew member.
        if (Database().Pilots()->Exists(QStringLiteral("Dee")))
            Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dee")));
    };
    kyttest::RefusedSteps::Sweep(
        {EIO, ENOSPC}, [] {}, bring, check);
    prompts->AnswerEveryMessage(std::nullopt);
}

// A read of a file of the other folder that the disk refuses as it is judged (its look went through) is told with the
// file and the system's reason, and nothing is copied: never a library error that escapes File > Open.
TEST_F(CMDialogTest, AFileOfAnotherFolderWhoseReadTheDiskRefusesIsToldByName) {
    QTemporaryDir other;
    PutDeeInOtherFolder(other);
    const auto before = DataFiles(DataFolder());
    for (const char* name : {"Dee.60D", "Dee.60R", "Dee.60L", "Aircraft.dat"}) {
        SCOPED_TRACE(name);
        prompts->AnswerOpenFile(other.filePath("Dee.60D"));
        prompts->AnswerMessage(kytOK);
        {
            // The judging's look opens the file first; its reading opens it again.
            int opens = 0;
            const kyttest::RefusedSteps::RefusedOpens refused([&](const QString& path, int) {
                return path == other.filePath(QString::fromLatin1(name)) && ++opens == 2 ? EIO : 0;
            });
            CMDialog::OpenPilotFile(nullptr, QString(), false, Opener());
        }
        EXPECT_TRUE(LastText().contains(QString::fromLatin1(name)) &&
                    LastText().contains(kytdb::ErrorDescriptions::SystemReason(EIO)))
            << LastText().toStdString();
        EXPECT_TRUE(DataFiles(DataFolder()) == before) << "the data folder changed";
        EXPECT_TRUE(opened.empty());
    }
}

}  // namespace
