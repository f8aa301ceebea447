#include "kyt/app/BackupAdvice.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Main_module.h"
#include "kyt/toolkit/RankedRegistryList.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/data/CrewFileChecks.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/GlobalOptionsRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/GlobalOptions.h"
#include "platform/zip/ZipReader.h"

namespace kyt::BackupAdvice {
namespace {

// A settings file is a few kilobytes: more is no settings file.
constexpr qint64 kSettingsBytesMost = 1 << 20;

const QString kDayFile = QStringLiteral(".60D");
const QString kZipPattern = QStringLiteral("*KYT Pilot Data.zip");
const QString kRestore = QStringLiteral("Archive / Transfer Data > Restore");

bool IsPlainFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool SameFolder(const QString& one, const QString& other) {
    return QDir::cleanPath(QDir(one).absolutePath()) == QDir::cleanPath(QDir(other).absolutePath());
}

// Their day and settings files are there, and every file of theirs reads as the library reads it.
bool FolderHoldsWholeCopy(const QString& folder, const QString& name) {
    for (const QString& extension : {kDayFile, kytdb::SetupOptionsAll::ConfigExtension()}) {
        if (!IsPlainFile(kytdb::PathLookup::Resolve(folder, name + extension))) return false;
    }
    return kytdb::CrewFileChecks::CrewFilesProblem(folder, name).isEmpty();
}

// Of the folders the archive window backed up to or restored from, the one whose whole copy is newest (by the time
// of its day file).
std::optional<QString> NewestWholeFolder(const QString& name) {
    RankedRegistryList folders;
    folders.Initialize(QString::fromLatin1(SettingsKeys::kAppName), QString::fromLatin1(SettingsKeys::kArchivePathList),
                       SettingsKeys::kArchivePathListMaximum);
    std::optional<QString> newest;
    QDateTime newestTime;
    for (int32_t index = 1; index <= folders.Count(); ++index) {
        const QString folder = folders.Item(index);
        if (folder.trimmed().isEmpty() || SameFolder(folder, Main_module::DataFolder())) continue;
        if (!FolderHoldsWholeCopy(folder, name)) continue;
        const QDateTime time = QFileInfo(kytdb::PathLookup::Resolve(folder, name + kDayFile)).lastModified();
        if (!newest || time > newestTime) {
            newest = folder;
            newestTime = time;
        }
    }
    return newest;
}

// The zip holds a settings file the library reads whole, at its top, as the automatic backup writes it, and, of a
// crew member, their day file. Only the settings file, which a damage cuts most often, is unpacked to be looked at.
bool ZipHoldsWholeCopy(const QString& zipPath, const QString& name) {
    platform::ZipReader zip;
    if (!zip.Open(zipPath)) return false;
    const QString settingsName = name + kytdb::SetupOptionsAll::ConfigExtension();
    const bool admin = kytdb::Data::IsReservedPilotName(name);
    bool day = admin;
    int settings = -1;
    for (int index = 0; index < zip.Entries().size(); ++index) {
        const auto& entry = zip.Entries().at(index);
        if (entry.isFolder || entry.isLink) continue;
        if (entry.name.compare(name + kDayFile, Qt::CaseInsensitive) == 0) day = true;
        if (entry.name.compare(settingsName, Qt::CaseInsensitive) == 0) settings = index;
    }
    if (!day || settings < 0) return false;
    QTemporaryDir scratch;
    const QString unpacked = scratch.filePath(settingsName);
    if (!scratch.isValid() || !zip.Extract(settings, unpacked, kSettingsBytesMost)) return false;
    return admin ? kytdb::SetupOptionsAll::DamageOf(unpacked).isEmpty()
                 : kytdb::CrewFileChecks::CrewFileProblem(unpacked).isEmpty();
}

QString AutomaticBackupFolderNow() {
    try {
        const QString stored = MKyt::GetDatabase().Options()->AutomaticBackupFolder();
        return stored.isEmpty() ? QString() : AutomaticBackupFolder::Resolve(Main_module::DataFolder(), stored);
    } catch (const kytdb::KytError&) {
        return QString();
    }
}

// The automatic backup folder that the global options file of a folder no program here has open names, read from
// the file as a load reads it; empty where it names none or does not read.
QString AutomaticBackupFolderOf(const QString& dataFolder) {
    const QString path = kytdb::PathLookup::Resolve(dataFolder, kytdb::Data::kGlobalOptionsFileName);
    const auto bytes = kytdb::FolderHandle(dataFolder).Read(QFileInfo(path).fileName(), kSettingsBytesMost);
    if (!bytes) return QString();
    const QString stored = kytdb::Misc::TrimChar(
        kytdb::GlobalOptionsRecord::FromBytes(*bytes).AutomaticBackupFolder.Text(), QStringLiteral(" "));
    return stored.isEmpty() ? QString() : AutomaticBackupFolder::Resolve(dataFolder, stored);
}

// The automatic backups are named by their day, so the newest sorts last; a second of one day, "(2)", after it.
QStringList AutomaticBackupsNewestFirst(const QString& folder) {
    if (folder.isEmpty()) return {};
    QStringList zips = QDir(folder).entryList({kZipPattern}, QDir::Files, QDir::Name | QDir::Reversed);
    for (QString& zip : zips) zip = QDir(folder).filePath(zip);
    return zips;
}

// Of the automatic backups in the folder (none when it is empty).
std::optional<QString> NewestWholeZip(const QString& name, const QString& zipFolder) {
    for (const QString& zip : AutomaticBackupsNewestFirst(zipFolder)) {
        if (ZipHoldsWholeCopy(zip, name)) return zip;
    }
    return std::nullopt;
}

QString OrFolderNow(const QString& zipFolder) {
    return zipFolder.isEmpty() ? AutomaticBackupFolderNow() : zipFolder;
}

// A backup folder the archive window used that holds the crew member whole, else an automatic backup's zip that does.
struct WholeCopy {
    QString path;
    bool zip = false;
};
std::optional<WholeCopy> NewestWholeCopy(const QString& name, const QString& zipFolder) {
    if (auto folder = NewestWholeFolder(name)) return WholeCopy{std::move(*folder), false};
    if (auto zip = NewestWholeZip(name, OrFolderNow(zipFolder))) return WholeCopy{std::move(*zip), true};
    return std::nullopt;
}

QString AdminCopyTextIn(const QString& zipFolder) {
    const QString file = kytdb::Data::kAdminName + kytdb::SetupOptionsAll::ConfigExtension();
    // No restore brings the installation's settings: the file is put back by hand.
    if (const auto zip = NewestWholeZip(kytdb::Data::kAdminName, zipFolder)) {
        return QStringLiteral("The newest whole '") + file + QStringLiteral("' is in the automatic backup '") +
               QDir::toNativeSeparators(*zip) + QStringLiteral("': unpack '") + file +
               QStringLiteral(
                   "' from it into the data folder, in place of the damaged one, while no program has the "
                   "folder open.");
    }
    return QStringLiteral("No automatic backup holds a whole '") + file +
           QStringLiteral(
               "': move the damaged file out of the data folder, then set a new administrator's password "
               "with File > Change Admin Password in the crew summary.");
}

}  // namespace

QString DamagedText(const QString& name) {
    const QString text = MKyt::GetDatabase().DamagedPilotText(name);
    if (text.isEmpty()) return text;
    const kytdb::DamagedCrewMember* damaged = kytdb::Data::FindDamagedPilot(name);
    // Files of one name in two spellings are whole: no backup mends them, moving one spelling out does.
    if (damaged && !damaged->Spellings.isEmpty()) return text;
    const QString copy = WholeCopyText(damaged ? damaged->Name : name);
    return copy.isEmpty() ? text : text + u' ' + copy;
}

QString WholeCopyText(const QString& name, const QString& zipFolder) {
    const auto copy = NewestWholeCopy(name, zipFolder);
    if (!copy) return {};
    if (!copy->zip) {
        return QStringLiteral("The newest whole copy of '") + name + QStringLiteral("' is in the backup folder '") +
               QDir::toNativeSeparators(copy->path) + QStringLiteral("': restore from that folder.");
    }
    return QStringLiteral("The only whole copy of '") + name + QStringLiteral("' is in the automatic backup '") +
           QDir::toNativeSeparators(copy->path) + QStringLiteral("': ") + UnpackSteps(copy->path);
}

QString LastCopyText(const QString& name, const QString& zipFolder) {
    const auto copy = NewestWholeCopy(name, zipFolder);
    if (!copy) return {};
    return QStringLiteral("The newest whole copy of '") + name +
           (copy->zip ? QStringLiteral("' is in the automatic backup '")
                      : QStringLiteral("' is in the backup folder '")) +
           QDir::toNativeSeparators(copy->path) + QStringLiteral("'.");
}

QString AdminCopyText(const QString& zipFolder) {
    return AdminCopyTextIn(OrFolderNow(zipFolder));
}

QString AdminCopyTextOf(const QString& dataFolder) {
    return AdminCopyTextIn(AutomaticBackupFolderOf(dataFolder));
}

QString AdminText(const QString& text) {
    if (text.isEmpty() || text != kytdb::Data::AdminSettingsText()) return text;
    const QString copy = AdminCopyText();
    // The library's text ends with the road that needs no backup; a whole copy, which keeps the password, comes first.
    return copy.startsWith(QStringLiteral("No ")) ? text : text + u' ' + copy;
}

ListedMessage DamagedMessage(const QStringList& names) {
    ListedMessage message;
    message.separator = QStringLiteral("\n\n");
    message.more = QStringLiteral("damaged crew members");
    // Where a whole copy is is looked for only for the texts the message shows: a look may open every zip.
    for (const QString& name : names) {
        message.items << (message.items.size() < ListedMessage::kShown ? DamagedText(name)
                                                                       : MKyt::GetDatabase().DamagedPilotText(name));
    }
    if (names.size() > ListedMessage::kShown) {
        message.tail = QStringLiteral(
            "The crew summary lists each with where their whole copy is: the List... button in its status bar.");
    }
    return message;
}

ListedMessage WithoutDayFileMessage(const QStringList& texts) {
    ListedMessage message;
    message.items = texts;
    message.separator = QStringLiteral("\n\n");
    message.more = QStringLiteral("crew members without a day file");
    return message;
}

QStringList DamagedTexts(const QStringList& names) {
    QStringList texts;
    for (const QString& name : names) texts << DamagedText(name);
    return texts;
}

std::optional<kytdb::DamagedCrewMember> DamagedNow(const QString& name) {
    const kytdb::DamagedCrewMember* listed = kytdb::Data::FindDamagedPilot(name);
    if (!listed) return std::nullopt;
    if (!listed->Spellings.isEmpty()) return listed->SpellingsStanding();
    return kytdb::DamagedCrewMember::Find(QString(listed->Name));
}

QString ReplaceDamagedQuestion(const kytdb::DamagedCrewMember& damaged, const QString& folder) {
    return QStringLiteral("The crew member '") + damaged.Name +
           QStringLiteral("' of the data folder is damaged: the file '") + damaged.File + QStringLiteral("' ") +
           damaged.Reason + QStringLiteral(". Replace their files with the whole copy from '") +
           QDir::toNativeSeparators(QDir::cleanPath(folder)) + QStringLiteral("'?");
}

QString UnpackSteps(const QString& zipPath) {
    return QStringLiteral("unpack '") + QFileInfo(zipPath).fileName() + QStringLiteral("' into a new folder, then ") +
           kRestore + QStringLiteral(" from that folder.");
}

QString ZipRestoreText(const QString& path) {
    const QFileInfo chosen(path);
    if (chosen.isFile() && path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
        return QStringLiteral("'") + QDir::toNativeSeparators(path) +
               QStringLiteral("' is a zip file, such as an automatic backup, which no restore reads as it is: ") +
               UnpackSteps(path);
    }
    if (!chosen.isDir()) return QString();
    const QStringList zips = AutomaticBackupsNewestFirst(path);
    if (zips.isEmpty()) return QString();
    return QStringLiteral("The folder '") + QDir::toNativeSeparators(path) +
           QStringLiteral(
               "' holds automatic backups, zip files, which no restore reads as they are. To restore from "
               "the newest, ") +
           UnpackSteps(zips.first());
}

}  // namespace kyt::BackupAdvice
