#pragma once

#include <QByteArray>
#include <vector>

#include "fuzz/FolderHarness.h"

// Opens a data folder that holds the working folder of a change of crew files cut short (an import, a restore, a
// rename or a delete) with a given journal, beside whole crew members the library wrote, and does what the program
// does: the load that takes the change back or finishes it, the crew members opened under their locks, a save's look
// whether a change keeps their names. Shared by the fuzz target of the journals and by the test that replays every
// input that ever broke it.
namespace kytfuzz::journal {

// The input: its first byte is the layout (JournalLayout), the rest the journal's bytes.
// The layout byte: bits 0-1 the kind of change (import, restore, rename, delete); bit 2 the working folder named
// in other letter case; bit 3 a set-aside file for every name the journal notes as existing; bit 4 the set-aside
// folder a link to a folder outside the data folder; bit 5 the working folder a link to one outside; bit 6 the crew
// member's day file gone from the data folder, set aside; bit 7 files of the rename's new name in the data folder.

// Valid journals of each kind, with layouts that put their files in place: a start for fuzzing.
std::vector<QByteArray> Seeds();

// A fresh data folder with the input's working folder, opened and read. Besides a crash or a sanitizer report, a
// fault is: a file of a crew member the journal does not name, or anything outside the data folder, changed; a
// journal that stayed but was rewritten, or that the load did not name; a crew member that could not be opened.
OpenOutcome Open(const QByteArray& input);

}  // namespace kytfuzz::journal
