#pragma once

#include <QString>

// The lock files of the data folder (QLockFile) name their holder, its process and computer, and a lock whose holder
// on this computer has ended is taken over by QLockFile itself. A holder ended between making the file and writing
// its name in (a kill, a crash) leaves a lock file that names nobody, which QLockFile could only clear by its age:
// such a file is told apart here.
namespace kytdb::AbandonedLockFile {

// Removes the lock file when it names no holder once it is older than any holder takes to write its name (a younger
// one is waited for, less than a second) and no process of this computer holds it open; true when it was removed.
// A file another program holds is never touched.
bool RemoveIfAbandoned(const QString& path);

}  // namespace kytdb::AbandonedLockFile
