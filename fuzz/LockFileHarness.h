#pragma once

#include <QByteArray>
#include <vector>

#include "fuzz/FolderHarness.h"

// Opens a data folder whose lock file holds given bytes, beside a whole crew member the library wrote, and does what
// the program does: the load, which only looks at the locks, the crew member opened under their lock, a change of the
// shared files under the folder's lock. Shared by the fuzz target of the lock files and by the test that
// replays every input that ever broke it.
namespace kytfuzz::lockfile {

// The input: its first byte is the layout, the rest the lock file's bytes. The layout byte: bits 0-1 the file (the
// crew member's lock, the folder's lock, or the removal lock that earlier versions took beside either); bits 2-3 its
// last change (an hour ago, two seconds ago, an hour ahead, a year ahead), which decides nothing; bit 4 a file this
// user may not write.

// Lock files as earlier versions and this one write them, and of nobody: a start for fuzzing.
std::vector<QByteArray> Seeds();

// A fresh data folder with the input's lock file, opened. Besides a crash, a hang or a sanitizer report, a fault is:
// a lock that nobody holds refused though this user may write its file, whatever the file says, or a crew file
// changed.
OpenOutcome Open(const QByteArray& input);

}  // namespace kytfuzz::lockfile
