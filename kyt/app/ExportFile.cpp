#include "kyt/app/ExportFile.h"

#include <QFileInfo>

#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kyt::ExportFile {
namespace {

const QString kPendingSuffix = QStringLiteral(".pending");

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The names the data folder's own files have or could have, whoever's they are, in any letter case: another
// program's next load would read what the export wrote as records.
bool IsDataFileName(const QString& name) {
    const kytdb::KytDatabase database;
    const QStringList shared = QStringList{kytdb::Data::kAircraftFileName, kytdb::Data::kGlobalOptionsFileName,
                                           kytdb::SharedFilesLock::FileName()} +
                               database.Notifications()->DataFileNames();
    for (const QString& file : shared)
        if (SameName(name, file)) return true;
    const auto types = database.FileTypes();
    for (int16_t i = 1; i <= types->Count(); ++i)
        if (name.endsWith(types->Item(i), Qt::CaseInsensitive)) return true;
    if (kytdb::CrewMemberLock::IsLockFileName(name)) return true;
    if (name.endsWith(kPendingSuffix, Qt::CaseInsensitive)) return IsDataFileName(name.chopped(kPendingSuffix.size()));
    const QString rewritten = kytdb::SafeFile::LeftoverTarget(name);
    return !rewritten.isEmpty() && IsDataFileName(rewritten);
}

// The folder as the system knows it, so that another spelling of its path, a link to it or a second mount of it is no
// way in.
bool InDataFolder(const QString& path) {
    return kytdb::Data::IsDataFolder(QFileInfo(path).absolutePath());
}

}  // namespace

QString Refusal(const QString& path) {
    const QFileInfo target(path);
    if (InDataFolder(path) && IsDataFileName(target.fileName())) {
        return QStringLiteral("'") + path +
               QStringLiteral(
                   "' is a file of the data folder, or has the name of one: an export never writes over "
                   "it. Please choose another file name or folder.");
    }
    if (kytdb::SafeFile::IsLink(path)) return kytdb::ErrorDescriptions::LinkRefusal(path);
    // By its permissions too: they say what the user meant even to an administrator, whom the system lets write.
    constexpr auto kWritable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (target.exists() && target.isFile() && (!target.isWritable() || !(target.permissions() & kWritable)))
        return QStringLiteral("'") + path + QStringLiteral("' is read-only: an export does not replace it.");
    return {};
}

void Check(const QString& path) {
    const QString refusal = Refusal(path);
    if (!refusal.isEmpty()) kytdb::ErrorDescriptions::RaiseError(kytdb::KytErrorCode::General, refusal);
}

bool MayReplace(const QString& path, const QString& title) {
    // A folder is not replaced: the write fails and tells so.
    const QFileInfo target(path);
    if (!target.exists() || target.isDir()) return true;
    return Prompts().MsgBox(QStringLiteral("'") + path + QStringLiteral("' already exists. Replace it?"),
                            kytQuestion | kytYesNo | kytDefaultButton2, title) == kytYes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (!kytdb::SafeFile::Write(path, bytes, &reason))
        kytdb::ErrorDescriptions::RaiseError(kytdb::KytErrorCode::General, path + QStringLiteral(": ") + reason);
}

}  // namespace kyt::ExportFile
