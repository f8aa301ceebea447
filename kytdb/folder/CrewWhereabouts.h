#pragma once

#include <QString>

#include "kytdb/folder/CrewFileStamps.h"

// What became of a crew member this program read, told when something it read of them is refused: another program,
// or this one, may have renamed or deleted them and made a new crew member of the name, and "try again" would then
// act on someone else. The crew member read is known by their day file, which a rename moves and a delete removes, so
// they are looked for by it in the table read again: only once a refusal is told, never on a road that passes. What
// was found, and this program's own renames and deletes, are kept (the last few) by the reading of the crew member
// (CrewReading), so that what a caller kept of them is refused with the same words.
namespace kytdb::CrewWhereabouts {

// What this program read of a crew member of the table.
struct Read {
    QString name;
    quint64 reading = 0;
    CrewFileStamps stamps;
};
// The crew member of the table by that name (any letter case) as read; an empty name where the table holds none.
Read Of(const QString& name);

// After the table was read again: "'<name>' was renamed '<new>' in another program" or "'<name>' was deleted in
// another program" ("'<name>' was renamed to '<new>' here", "… was deleted here" for this program's own), followed by
// "; the name '<name>' now holds a crew member made there" (or "here") where the name holds another crew member (a
// delete so told adds ", or their files replaced there": a restore leaves the same).
// `otherwise` where the name still holds the crew member read (only their files' contents changed), or where the
// table cannot tell (a crew member it left out, damaged or being changed, may be the one read).
QString Told(const Read& read, const QString& otherwise);
// The same for something made from that reading of the crew member of that name (CrewReading), which the table no
// longer holds: what was found or noted of that reading, else `otherwise`.
QString ToldOfReading(quint64 reading, const QString& otherwise);

// This program's own rename (to `newName`) or delete (an empty `newName`) of the crew member read.
void NoteChangedHere(const Read& read, const QString& newName);
// A crew member this program made under the name (a new crew member, Save As), as the table now holds them.
void NoteMadeHere(const QString& name);

// The last text Told or ToldOfReading gave other than their `otherwise`: the windows know the refusal by it.
QString LastTold();

// Whether the files stamped now, of the crew member of that stored name, are of the crew member read: the same day
// file, whatever became of its name.
bool SameCrewMember(const CrewFileStamps& read, const QString& storedName, const CrewFileStamps& now);

}  // namespace kytdb::CrewWhereabouts
