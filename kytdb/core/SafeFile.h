#pragma once

#include <QByteArray>
#include <QString>

// Whole-file rewrites that a crash cannot leave half done: the bytes go to a temporary file in the same folder,
// are flushed to disk, and replace the old file by rename; then the folder itself is synced.
namespace kytdb::SafeFile {

// False (with a reason in *error when given) when the file could not be written; the old file is then
// untouched.
bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Moves a file to a new path on the same disk in one step, replacing a file already there (as the system's rename
// does; Qt's refuses an existing target), and syncs the folders of both so that the move stays after a power cut.
// False, with the system's reason in *error when given, when it could not.
bool Rename(const QString& from, const QString& to, QString* error = nullptr);

// Writes all of the bytes at the offset of an open file descriptor; false, with errno telling why, when the system
// stopped the write before its end (a full disk, a quota), which may leave part of them written.
bool WriteAllAt(int fd, qint64 offset, const QByteArray& bytes);

// Puts the folder holding `path` on the disk, so that a file created or renamed there stays after a power cut; a
// folder that cannot be synced is left as it is.
void SyncFolder(const QString& path);

// A rewrite cut short (a crash, a power cut) can leave its temporary file behind, named after the target, a dot
// and six letters ("C016.60C.hyQXYC"). Gives the target's name for a file name of that form, else the empty text.
QString LeftoverTarget(const QString& fileName);

}  // namespace kytdb::SafeFile
