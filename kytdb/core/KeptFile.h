#pragma once

#include <QString>

// A file that a change of several files (an import, a restore, File > Open) wrote into its own working folder and
// reads back before it lands: a package's register, a file a restore brings. The change made it, so one that is not
// there, or cannot be opened, was removed or replaced by another program; it is never taken for an empty file, which
// would add no aircraft and renumber no logbook.
namespace kytdb::KeptFile {

// "The file '<path>' that the change kept in its working folder could not be read: <the system's reason>".
QString UnreadableText(const QString& path, int failure);
// Raises that text (error 1).
[[noreturn]] void RaiseUnreadable(const QString& path, int failure);
// Raises it unless a regular file of its own (no link) can be opened at the path; nothing is read.
void Require(const QString& path);

}  // namespace kytdb::KeptFile
