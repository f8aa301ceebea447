#pragma once

#include <QString>

// The temporary files of rewrites that a kill, a crash or a power cut left in a data folder, as a load's listing
// found them. A load only reads, so it removes none: each is noted under the lock that guards every rewrite of its
// file (the crew member's, or the folder's for the shared files), and removed by this program when it next takes that
// lock. Listed before the lock was taken, it is then no save's that can still be running: every save holds the lock
// from before it makes its temporary file until it has renamed it into place.
namespace kytdb::LeftoverFiles {

// Notes the file at `path` for removal under the lock at `lockPath`.
void Note(const QString& lockPath, const QString& path);

// Removes what was noted under the lock at `lockPath`, which the caller has just taken.
void RemoveUnder(const QString& lockPath);

}  // namespace kytdb::LeftoverFiles
