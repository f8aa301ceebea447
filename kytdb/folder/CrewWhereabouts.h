#pragma once

#include <QString>

#include "kytdb/folder/CrewFileStamps.h"

// What became of a crew member this program read, told when something it read of them is refused: another program,
// or this one, may have renamed or deleted them and made a new crew member of the name, or renamed another onto it,
// and "try again" would then act on someone else. The crew member read is known by their files: by their day file,
// which a rename moves and a delete removes, where its birth time (or a stamp that proves it unchanged) tells it, else
// by all their files holding what they held as read. They are looked for in the table read again, and so is who holds
// their name now among the crew members as read before: only once a refusal is told, never on a road that passes.
// What was found, and this program's own renames and deletes, are kept (the last few) by the reading of the crew
// member (CrewReading), so that what a caller kept of them is refused with the same words.
namespace kytdb::CrewWhereabouts {

// What this program read of a crew member of the table.
struct Read {
    QString name;
    quint64 reading = 0;
    CrewFileStamps stamps;
};
// The crew member of the table by that name (any letter case) as read; an empty name where the table holds none.
Read Of(const QString& name);

// Before the table is read again after a refusal (CrewViewCheck::Reread): the crew members as read, by whom Told
// finds where the one read went and who holds their name now. Where no birth time tells a crew member's files and
// their day file is no longer under their name as read, what their entry holds of the files goes with them, read
// from memory.
void NoteTableBeforeReread();
// After the table was read again: "'<name>' was renamed '<new>' in another program" or "'<name>' was deleted in
// another program" ("'<name>' was renamed to '<new>' here", "… was deleted here" for this program's own), followed,
// where the name holds another crew member, by who: "; the name '<name>' now holds '<other>', renamed there" (or
// "here") for a crew member of the table as read before, "… a crew member made there" (or "here") for one made there,
// "… a crew member renamed or made there" where no birth time tells which and the bytes did not (a delete so told,
// but for a rename onto the name, adds ", or their files replaced there": a restore leaves the same).
// `otherwise` where the name still holds the crew member read (only their files' contents changed), or where the
// table cannot tell (a crew member it left out, damaged or being changed, may be the one read).
QString Told(const Read& read, const QString& otherwise);
// The same for something made from that reading of the crew member of that name (CrewReading), which the table no
// longer holds: what was found or noted of that reading, else `otherwise`.
QString ToldOfReading(quint64 reading, const QString& otherwise);

// This program's own rename (to `newName`) or delete (an empty `newName`) of the crew member read.
void NoteChangedHere(const Read& read, const QString& newName);
// A crew member this program made under the name (a new crew member, Save As), or renamed to it from
// `renamedFrom`, as the table now holds them.
void NoteMadeHere(const QString& name, const QString& renamedFrom = QString());

// The last text Told or ToldOfReading gave other than their `otherwise`: the windows know the refusal by it.
QString LastTold();

}  // namespace kytdb::CrewWhereabouts
