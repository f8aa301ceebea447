#pragma once

#include <QString>

#include "kytdb/folder/HeldContents.h"
#include "kytdb/folder/PilotTableEntry.h"

// A view is checked at every lock, never trusted across it. What this program read of a crew member (their entry of
// the table: the records, the settings, the password) was read before it took their lock, and another program may
// have changed, renamed or deleted them since, or made a new crew member of the same name. So every change, delete
// and opening under the lock first compares the files under the name with those the entry was read from (their
// identity and stamps, CrewFileStamps), and is refused where they differ: the program reads the table again and the
// user tries again on what the files now hold. While this program holds the lock nobody else changes the files, so
// one check stands for the whole hold (the hold is kept with the entry), and when the hold ends the entry takes the
// stamps of what this program's own saves left; but on a share whose locks stay on this computer a program through
// another mount does not see the hold, and every save under it checks the files it replaces (RefuseChanged).
namespace kytdb::CrewViewCheck {

// "'<name>' was changed in another program: the crew summary is refreshed; try again"
QString ChangedText(const QString& name);

// Whether this program has held the crew member's lock without a break since their files were last found to be the
// ones the entry was read from, or were read under it: nobody else can have changed them.
bool HeldSinceChecked(const PilotTableEntry& entry);

// Under the crew member's lock, which the caller holds (or where none can be had, which refuses every write anyway):
// why nothing of what this program read of them may be written, or the empty text. Where the files under the stored
// name are not those their entry of the table was read from, with the contents it was read from
// (CrewFileStamps::Contents: a settled stamp that still matches, else the digest of the bytes read, else the bytes
// against what the entry holds): PilotGoneText where their day file is gone, else ChangedText. Where they are, the
// hold is kept with the entry. The empty text for a name the table does not hold.
QString Refusal(const QString& storedName);
// The same for a change that reads what it writes from the files under the lock and takes nothing of the view but
// whom it is made to (a copy of settings onto the crew member): refused only where the files under the name are not
// proved the crew member read, by their day file where its birth time or a stamp tells it (CrewFileStamps::
// SameDayFile), else by all their files as read (another crew member made under the name may be handed the numbers
// and the day file's bytes of the one read), or where none are there; the hold kept with the entry only where the
// files are also as read.
QString RefusalOfOther(const QString& storedName);
// The same for the crew member's entry, as error 1, after the table is read again (Reread), which replaces the
// entry, where their day file is still theirs; else what became of them (CrewWhereabouts::Told: renamed, deleted, the
// name holding a new crew member). Where the folder's locks stay on this computer (a share that forwards none,
// LockReach: another mount's program takes them apart from this one's), a crew member held since checked may have been
// changed, renamed or deleted through another mount all the same: each of their files of `replaced` (CrewFile bits:
// those the save replaces) is opened, which reaches the file itself where the share answers looks from what it saw a
// while before (sshfs: up to 20 s), and must hold what this program last read or wrote there (HeldContents), and their
// day file must still be found by an open; else the same refusal, and the hold's check is over. A hold on a folder
// whose locks reach every program asks nothing of the disk.
void RefuseChanged(PilotTableEntry& entry, uint8_t replaced = kEveryCrewFile);
// Reads the table again after a refusal, as SetReread installed; the reason where it could not be, else empty.
QString Reread();
// How many times this thread's table was read again after a refusal: a window whose list was filled before shows it
// again, as the refusal says.
quint64 Rereads();

// What a reading again of an entry keeps of it (KeepReading).
struct KeptReading {
    quint64 reading = 0;
    // The hold this program has had of the crew member without a break since their files were last found as read.
    CrewMemberLock::HoldMark hold;
    CrewFileStamps stamps;
};
// Before the entry is read again: its reading (CrewReading), hold and stamps.
KeptReading ReadingToKeep(const PilotTableEntry& entry);
// After: the entry read again is the same reading of the crew member, and what a caller kept of them stays theirs,
// where it was read under that same hold (only this program's own saves changed their files meanwhile) or from the
// very files with the contents the entry was read from (a reading again of files written a moment ago, whose stamps
// could not yet be trusted to tell a change, whose digests tell: CrewFileStamps::SameReading).
void KeepReading(const KeptReading& kept, PilotTableEntry& reread);

// How the table is read again after a refusal; gives the reason where it could not be. One for the library.
void SetReread(QString (*reread)());

}  // namespace kytdb::CrewViewCheck
