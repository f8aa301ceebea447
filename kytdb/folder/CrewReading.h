#pragma once

#include <QString>
#include <QtGlobal>

namespace kytdb {

struct PilotTableEntry;

// Which reading of a crew member's files an object the library hands out (their settings, a day, a logbook entry, an
// aircraft type) was made from. Each time the table reads a crew member's files afresh, the entry gets a new number;
// this program's own saves, and readings again under the hold it found the files as read under, keep it. So an object
// a caller kept across another program's change of the crew member (a rename and a new crew member of the same name,
// a restore) holds another number than the entry, and its save is refused: what it holds is of files no longer there.
class CrewReading {
public:
    // None: the object was made for a name the table does not hold (a crew member not yet saved), and its saves are
    // checked as any save is.
    CrewReading() = default;
    // The reading the table now holds of the crew member by that name (any letter case), or none.
    static CrewReading Of(const QString& name);
    // A number no entry had before, for an entry read from the files.
    static quint64 Next();

    // Under the crew member's lock, after the table's own check (CrewViewCheck): error 1 with the true text where the
    // table no longer holds this reading of them, "'<name>' was changed in another program: …", or "'<name>' was
    // renamed or deleted in another program." where it holds nobody of the name.
    void RefuseOther(const QString& name) const;
    // The same where the caller has found the crew member's entry already (`entry`, or null for none by `name`).
    void RefuseOther(const PilotTableEntry* entry, const QString& name) const;

private:
    explicit CrewReading(quint64 number) : m_number(number) {}
    quint64 m_number = 0;
};

}  // namespace kytdb
