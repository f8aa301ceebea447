#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fuzz/FolderHarness.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/folder/DataFolder.h"
#include "packageimport/PackageImport.h"
#include "platform/zip/ZipWriter.h"
#include "tests/kytdb/robustness/SeedFolderSaves.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/TestSupport.h"

using kyt::packageimport::PackageImport;
using kyttest::WriteCase;

namespace {

// What a write of a file of the folder that is a link gives; of one that leads nowhere, what names it.
QString Refusal(const QString& path, bool dangling = false) {
    if (dangling) {
        return u'\'' + path +
               QStringLiteral("' is a link that leads nowhere, not a data file of Kyt: move it out of the data folder");
    }
    return QStringLiteral("The file '") + path +
           QStringLiteral(
               "' is a link: Kyt does not write through links. Put a copy of the file in place of the link.");
}

// A package of crew member Cat, who flew VH-BBB, from a folder of its own; made once.
QString CatPackage() {
    static QTemporaryDir sender;
    static const QString package = [] {
        kytdb::KytDatabase().OpenDatabase(sender.path());
        kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
        kyttest::Log(QStringLiteral("Cat"), kyttest::AddAircraft(QStringLiteral("VH-BBB")));
        kytdb::KytDatabase().CloseDatabase();
        kyt::platform::ZipWriter writer(kytdb::EntryKind::OpenRegularAt);
        writer.ZipFileName = QDir(sender.path()).filePath(QStringLiteral("Cat.kytp"));
        writer.BaseFolder = sender.path();
        for (const char* name : {"Aircraft.dat", "Cat.60D", "Cat.60R", "Cat.60C", "Cat.60L", "Cat.60A"}) {
            writer.AddFilePattern(QDir(sender.path()).filePath(QString::fromLatin1(name)));
        }
        EXPECT_TRUE(writer.Run()) << writer.LastError().toStdString();
        return writer.ZipFileName;
    }();
    return package;
}

// Where a planted link points: at a copy of the file it stands for, at a file that the load would have to complete
// (empty), or at nothing (a new file made through it would appear outside).
enum class Target { Copy, Empty, Dangling };

// Under a scratch root, a copy of the seed folder ("data") and a folder of files outside it ("outside"): a copy of
// every seed file and a letter. A link planted in the data folder points into the outside folder, whose files must
// stay as they are whatever the library or the importer does with the data folder.
class LinkedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        package = CatPackage();
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("outside")));
        for (const auto& [name, bytes] : kytfuzz::SeedFiles()) {
            kyttest::WriteAll(InData(name), bytes);
            kyttest::WriteAll(Outside(name), bytes);
        }
        kyttest::WriteAll(Outside(QStringLiteral("letter.txt")), "not Kyt's");
    }

    QString DataFolder() const { return QDir(root.path()).filePath(QStringLiteral("data")); }
    QString InData(const QString& name) const { return DataFolder() + u'/' + name; }
    QString Outside(const QString& name) const { return QDir(root.path()).filePath(QStringLiteral("outside/") + name); }

    // Puts a link in place of the data folder's file, then takes the outside folder's bytes.
    void Plant(const QString& name, Target target) {
        QString pointee = Outside(name);
        if (target == Target::Empty) {
            pointee = Outside(QStringLiteral("empty-") + name);
            kyttest::WriteAll(pointee, QByteArray());
        } else if (target == Target::Dangling) {
            pointee = Outside(QStringLiteral("missing-") + name);
        } else if (!QFileInfo::exists(pointee)) {
            kyttest::WriteAll(pointee, "someone else's file");
        }
        QFile::remove(InData(name));
        ASSERT_TRUE(QFile::link(pointee, InData(name)));
        dangling = target == Target::Dangling;
        outsideBefore = kyttest::FolderBytes(Outside(QString()));
    }

    void ExpectOutsideUntouched() const {
        EXPECT_TRUE(kyttest::FolderBytes(Outside(QString())) == outsideBefore) << "the outside folder changed";
    }

    // The importer on the data folder: it goes through, or, when it must write the linked file (empty: none), it
    // is refused with the message naming it; the outside folder stays as it was either way. Of the folder's files it
    // reads and writes only the register and the package's crew member's: a link at any other name (a day file
    // whose logbook change a load would complete, options a load would make) is left alone.
    void ImportIntoData(const QString& refusedFile) const {
        PackageImport import(DataFolder(), package);
        const bool imported = import.Read() && import.Import().IsDone();
        if (refusedFile != kytdb::Data::kAircraftFileName) {
            EXPECT_TRUE(imported) << import.Problem().toStdString();
        } else {
            // The register the import merges into is looked at before its first step.
            EXPECT_EQ(import.Problem(),
                      QStringLiteral("the import could not be noted: ") + Refusal(InData(refusedFile), dangling));
        }
        ExpectOutsideUntouched();
    }

    QTemporaryDir root;
    QString package;
    std::map<QString, QByteArray> outsideBefore;
    bool dangling = false;
};

// ---- saves ----

// A save of a file planted as a link to a copy of it: the link is only read, so the folder opens; the save is
// refused with a message naming the file, and the file stays a link.
struct SaveCase {
    WriteCase write;
    Target target;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.write.label << ' ' << c.write.file;
}

std::vector<SaveCase> SaveCases() {
    std::vector<SaveCase> cases;
    for (const WriteCase& save : kyttest::SeedFolderSaves()) {
        if (*save.file) cases.push_back({save, Target::Copy});
        if (QByteArray(save.label) == "notice added") {
            cases.push_back({{save.label, save.save, "NotificationsCrew.dat"}, Target::Copy});
        }
        // The file a logbook change notes its days in is made new by each change (one that is there already is
        // the rest of a change cut short, which the change completes first).
        if (QByteArray(save.label).startsWith("logbook entry")) {
            cases.push_back({{save.label, save.save, "Crew.60L.pending"}, Target::Dangling});
        }
        // A new crew member's files are made new: one that a dangling link already names is not made through it.
        if (!*save.file) {
            for (const char* file : {"Second.60D", "Second.60R", "Second.60C", "Second.60L", "Second.60A"}) {
                cases.push_back({{save.label, save.save, file}, Target::Dangling});
            }
        }
    }
    return cases;
}

class LinkedFileSaves : public LinkedFiles, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(LinkedFileSaves, AreRefusedNamingTheFileAndLeaveTheOutsideFolderAsItWas) {
    const SaveCase& c = GetParam();
    const QString file = QString::fromLatin1(c.write.file);
    Plant(file, c.target);
    kytdb::KytDatabase db;
    db.OpenDatabase(DataFolder());
    auto dataBefore = kyttest::FolderBytes(DataFolder());
    if (file == QStringLiteral("Crew.60C")) {
        // A settings file that is a link makes its crew member damaged: no save reaches them.
        EXPECT_FALSE(db.DamagedPilotText(QStringLiteral("Crew")).isEmpty());
        EXPECT_THROW(c.write.save(db), kytdb::KytError);
    } else if (const QString damaged = db.DamagedPilotText(QFileInfo(file).completeBaseName()); !damaged.isEmpty()) {
        // A day file that is a link to nothing lists its name as a damaged crew member's: a new crew member of the
        // name is refused as theirs.
        try {
            c.write.save(db);
            ADD_FAILURE() << "saved";
        } catch (const kytdb::KytError& error) {
            EXPECT_TRUE(error.Description().contains(damaged)) << error.Description().toStdString();
        }
    } else {
        kyttest::ExpectKytError([&] { c.write.save(db); }, kytdb::ErrorNumber(kytdb::KytErrorCode::General),
                                Refusal(InData(file), c.target == Target::Dangling));
    }
    EXPECT_TRUE(QFileInfo(InData(file)).isSymLink());
    auto dataAfter = kyttest::FolderBytes(DataFolder());
    // A new notice whose addressees cannot be written stays as a deleted notice's record.
    if (file == QStringLiteral("NotificationsCrew.dat")) {
        dataBefore.erase(QStringLiteral("Notifications.dat"));
        dataAfter.erase(QStringLiteral("Notifications.dat"));
    }
    EXPECT_TRUE(dataAfter == dataBefore) << "the data folder changed";
    ExpectOutsideUntouched();
    // The folder opens as it was: a refused new crew member left no file of theirs behind. A settings file that is a
    // link makes its crew member damaged (it could lend them another's password).
    db.OpenDatabase(DataFolder());
    EXPECT_EQ(db.Pilots()->Count(), file == QStringLiteral("Crew.60C") ? 0 : 1);
    db.CloseDatabase();
    ImportIntoData(file == kytdb::Data::kAircraftFileName ? file : QString());
}

std::string SaveCaseName(const ::testing::TestParamInfo<SaveCase>& info) {
    return kyttest::AsTestName(std::string(info.param.write.label) + "_" + info.param.write.file + "_" +
                               (info.param.target == Target::Dangling ? "dangling" : "copy"));
}

INSTANTIATE_TEST_SUITE_P(, LinkedFileSaves, ::testing::ValuesIn(SaveCases()), SaveCaseName);

// ---- second names ----

// A file of the folder that has a second name (a hard link), outside the data folder or as another data file of it
// that comes after it: the folder opens with the crew member whole, and every save writes the file as a copy of its
// own, renamed in, so that the second name keeps its bytes.
struct SecondNameCase {
    WriteCase write;
    bool outside;
};

void PrintTo(const SecondNameCase& c, std::ostream* os) {
    *os << c.write.label << ' ' << c.write.file << (c.outside ? " outside" : " inside");
}

std::vector<SecondNameCase> SecondNameCases() {
    std::vector<SecondNameCase> cases;
    for (const WriteCase& save : kyttest::SeedFolderSaves()) {
        if (!*save.file) continue;
        for (const bool outside : {true, false}) cases.push_back({save, outside});
    }
    return cases;
}

class SecondNameSaves : public LinkedFiles, public ::testing::WithParamInterface<SecondNameCase> {};

TEST_P(SecondNameSaves, GiveTheFileACopyOfItsOwnAndLeaveTheOtherNamesBytes) {
    const SecondNameCase& c = GetParam();
    const QString file = QString::fromLatin1(c.write.file);
    // Inside, a crew file's second name is another crew member's file of the same kind ("Zed.60R"), after it.
    const QString second = c.outside ? Outside(QStringLiteral("second-") + file)
                           : file.startsWith(kyttest::kSeedCrew + u'.')
                               ? InData(QStringLiteral("Zed") + file.mid(kyttest::kSeedCrew.size()))
                               : InData(QStringLiteral("Zed-") + file);
    QFile::remove(second);
    ASSERT_EQ(::link(QFile::encodeName(InData(file)).constData(), QFile::encodeName(second).constData()), 0);
    const QByteArray secondBytes = kyttest::ReadAll(second);
    kytdb::KytDatabase db;
    db.OpenDatabase(DataFolder());
    EXPECT_TRUE(db.DamagedPilotText(kyttest::kSeedCrew).isEmpty())
        << db.DamagedPilotText(kyttest::kSeedCrew).toStdString();
    c.write.save(db);
    EXPECT_EQ(kyttest::ReadAll(second), secondBytes) << "the save wrote through the second name";
    EXPECT_NE(kyttest::ReadAll(InData(file)), secondBytes) << "the save wrote nothing";
    EXPECT_EQ(QFileInfo(InData(file)).permissions(), QFileInfo(second).permissions());
    db.CloseDatabase();
}

std::string SecondNameCaseName(const ::testing::TestParamInfo<SecondNameCase>& info) {
    return kyttest::AsTestName(std::string(info.param.write.label) + "_" + info.param.write.file +
                               (info.param.outside ? "_outside" : "_inside"));
}

INSTANTIATE_TEST_SUITE_P(, SecondNameSaves, ::testing::ValuesIn(SecondNameCases()), SecondNameCaseName);

// ---- opens ----

// A link that the open itself would have to write through (days of a logbook change it completes, a shared file it
// makes): the open fails with the message naming the file and the folder open before stays open. One it only reads
// opens. A crew file that is a link to nothing, or a settings file that is a link, makes the crew member damaged
// (the open writes nothing of theirs): the folder opens without them, and a package brings them back, replacing the
// link.
struct OpenCase {
    const char* label;
    const char* file;
    Target target;
    bool refused;
    int crew = 1;  // after an open that went through
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.label;
}

const OpenCase kOpenCases[] = {
    {"options_made", "GlobalOptions.dat", Target::Dangling, true},
    {"register_made", "Aircraft.dat", Target::Dangling, true},
    {"remarks_dangling", "Crew.60R", Target::Dangling, false, 0},
    {"settings_dangling", "Crew.60C", Target::Dangling, false, 0},
    {"settings_linked", "Crew.60C", Target::Empty, false, 0},
    {"logbook_dangling", "Crew.60L", Target::Dangling, false, 0},
    {"types_dangling", "Crew.60A", Target::Dangling, false, 0},
    {"types_read", "Crew.60A", Target::Copy, false},
    {"notices_read", "Notifications.dat", Target::Copy, false},
    {"addressees_read", "NotificationsCrew.dat", Target::Copy, false},
    // Notices are read, and their files made, only when they are asked for.
    {"notices_missing", "Notifications.dat", Target::Dangling, false},
    {"addressees_missing", "NotificationsCrew.dat", Target::Dangling, false},
    // A day file that is not there makes no crew member, as when there is no link.
    {"days_missing", "Crew.60D", Target::Dangling, false, 0},
};

class LinkedFileOpens : public LinkedFiles, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(LinkedFileOpens, WriteNothingOutsideAndRefuseWhatTheyWouldWriteThroughALink) {
    const OpenCase& c = GetParam();
    Plant(QString::fromLatin1(c.file), c.target);
    QTemporaryDir previous;
    kytdb::KytDatabase db;
    db.OpenDatabase(previous.path());
    const QString previousFolder = kytdb::Data::GetDataDirectory();
    if (c.refused) {
        kyttest::ExpectKytError([&] { db.OpenDatabase(DataFolder()); },
                                kytdb::ErrorNumber(kytdb::KytErrorCode::General),
                                Refusal(InData(QString::fromLatin1(c.file)), c.target == Target::Dangling));
        EXPECT_EQ(kytdb::Data::GetDataDirectory(), previousFolder);
    } else {
        db.OpenDatabase(DataFolder());
        EXPECT_EQ(db.Pilots()->Count(), c.crew);
    }
    ExpectOutsideUntouched();
    db.CloseDatabase();
    ImportIntoData(c.refused ? QString::fromLatin1(c.file) : QString());
}

INSTANTIATE_TEST_SUITE_P(, LinkedFileOpens, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.label); });

// The dates of a logbook change that a crash cut short, as the pending file holds them.
QByteArray PendingDate(double date) {
    QByteArray bytes(8, '\0');
    kytdb::LittleEndian::PutDouble(bytes.data(), date);
    return bytes;
}

// A pending file that is a link is read like any other, and what the open writes is the day file, not the link's
// target; the link is then let go as the file would be.
TEST_F(LinkedFiles, APendingFileThatIsALinkIsOnlyReadByTheOpen) {
    kyttest::WriteAll(Outside(QStringLiteral("Crew.60L.pending")), PendingDate(kyttest::kSeedFirstDay));
    Plant(QStringLiteral("Crew.60L.pending"), Target::Copy);
    kytdb::KytDatabase db;
    db.OpenDatabase(DataFolder());
    const QFileInfo pending(InData(QStringLiteral("Crew.60L.pending")));
    EXPECT_FALSE(pending.isSymLink() || pending.exists());
    ExpectOutsideUntouched();
    db.CloseDatabase();
    ImportIntoData(QString());
}

// The days of a logbook change cut short must be written to the day file: when that is a link, the open is refused
// and the pending file stays for an open that can complete it.
TEST_F(LinkedFiles, ALogbookChangeCutShortIsNotCompletedThroughALinkedDayFile) {
    kyttest::WriteAll(InData(QStringLiteral("Crew.60L.pending")), PendingDate(kyttest::kSeedFirstDay + 3));
    Plant(QStringLiteral("Crew.60D"), Target::Copy);
    kyttest::ExpectKytError([&] { kytdb::KytDatabase().OpenDatabase(DataFolder()); },
                            kytdb::ErrorNumber(kytdb::KytErrorCode::General),
                            Refusal(InData(QStringLiteral("Crew.60D"))));
    EXPECT_TRUE(QFileInfo::exists(InData(QStringLiteral("Crew.60L.pending"))));
    ExpectOutsideUntouched();
    // Another crew member's import reads no file of Crew's: it goes through, and the pending file stays.
    ImportIntoData(QString());
    EXPECT_TRUE(QFileInfo::exists(InData(QStringLiteral("Crew.60L.pending"))));
}

}  // namespace
