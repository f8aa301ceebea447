#pragma once

#include <QString>

// How a copy that failed is told: the copy's words, then what failed on its way (the source's reading, a folder, the
// copy's write or sync) with the system's reason. The system's words alone do not tell the user which file failed.
namespace kyt::CopyFailure {

// "The file '<path>' could not be <failed>: <reason>"; a reason that names the file already is told as it is.
QString FileFailedText(const QString& path, const QString& failed, const QString& reason);

// "Error copying file: <source> to destination: <target>. <what failed and why>", told as a "Copying Error".
void Tell(const QString& source, const QString& target, const QString& failed);

}  // namespace kyt::CopyFailure
