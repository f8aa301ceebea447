#pragma once

#include <QByteArray>
#include <QString>

// Whole-file rewrites that a crash cannot leave half done: the bytes go to a temporary file in the same folder,
// are flushed to disk, and replace the old file by rename; then the folder itself is synced.
namespace kytdb::SafeFile {

// False (with a reason in *error when given) when the file could not be written; the old file is then
// untouched.
bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace kytdb::SafeFile
