#include "kyt/app/ExportFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SaveFileName.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/FileTypes.h"

namespace kyt::ExportFile {
namespace {

const QString kPendingSuffix = QStringLiteral(".pending");

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The names the data folder's own files have or could have, whoever's they are, in any letter case: another
// program's next load would read what the export wrote as records.
class DataFileNames {
public:
    DataFileNames() {
        const kytdb::KytDatabase database;
        m_shared = QStringList{kytdb::Data::kAircraftFileName, kytdb::Data::kGlobalOptionsFileName,
                               kytdb::SharedFilesLock::FileName()} +
                   database.Notifications()->DataFileNames();
        const auto types = database.FileTypes();
        for (int16_t i = 1; i <= types->Count(); ++i) m_endings.append(types->Item(i));
    }

    bool Has(const QString& name) const {
        for (const QString& file : m_shared)
            if (SameName(name, file)) return true;
        for (const QString& ending : m_endings)
            if (name.endsWith(ending, Qt::CaseInsensitive)) return true;
        if (kytdb::CrewMemberLock::IsLockFileName(name)) return true;
        if (name.endsWith(kPendingSuffix, Qt::CaseInsensitive)) return Has(name.chopped(kPendingSuffix.size()));
        const QString rewritten = kytdb::SafeFile::LeftoverTarget(name);
        return !rewritten.isEmpty() && Has(rewritten);
    }

private:
    QStringList m_shared;
    QStringList m_endings;
};

// The folder as the system knows it, so that another spelling of its path, a link to it, a second mount or a mirror of
// it is no way in.
bool InDataFolder(const QString& path) {
    return kytdb::Data::IsDataFolder(QFileInfo(path).absolutePath());
}

// Whether the folder holds a file with a data file's name besides the target: the data folder however it is reached
// (also where nothing else tells that it is, as through a mirror that only views and has not yet shown the folder's
// last change), a copy of it or a backup, whose next reader would take what the export wrote for records. The target
// alone is the user's file of that name.
bool HoldsDataFiles(const QFileInfo& target, const DataFileNames& names) {
    const QDir folder = target.absoluteDir();
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry != target.fileName() && names.Has(entry)) return true;
    return false;
}

}  // namespace

QString Refusal(const QString& path) {
    const QFileInfo target(path);
    const DataFileNames names;
    if (names.Has(target.fileName())) {
        if (InDataFolder(path)) {
            return QStringLiteral("'") + path +
                   QStringLiteral(
                       "' is a file of the data folder, or has the name of one: an export never writes over "
                       "it. Please choose another file name or folder.");
        }
        if (HoldsDataFiles(target, names)) {
            return QStringLiteral("'") + path +
                   QStringLiteral(
                       "' has the name of a file of the data folder, and its folder holds such files (a data "
                       "folder, however it is reached, or a copy or backup of one): an export never writes it "
                       "there. Please choose another file name or folder.");
        }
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
    return SaveFileName::MayReplace(path, title);
}

bool AskPrint(QPrinter& printer, QWidget* owner, const QString& title) {
    if (!Prompts().PrintDialog(printer, owner, title)) return false;
    // The printer writes its file in place, and a stopped job removes it: never over the data.
    const QString file = printer.outputFileName();
    const QString refusal = file.isEmpty() ? QString() : Refusal(file);
    if (refusal.isEmpty()) return true;
    Prompts().MsgBox(refusal, kytExclamation, title);
    return false;
}

void Write(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (!kytdb::SafeFile::Write(path, bytes, &reason))
        kytdb::ErrorDescriptions::RaiseError(kytdb::KytErrorCode::General, path + QStringLiteral(": ") + reason);
}

}  // namespace kyt::ExportFile
