#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "kytdb/api/Pilot.h"
#include "kytdb/core/Collection.h"

namespace kytdb {

// The crew members of the open data folder: a view over the crew-member table with no data of its own.
class Pilots {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit Pilots(Key) {}

    // The empty text when the name is acceptable for a new crew member, else the reason.
    QString NewNameIsValid(const QString& strNewName) const;
    // The files of the data folder that bear the name as a crew member's files do (any letter case), for a name
    // that passes the name checks and is no crew member's: left by a delete that stopped part-way or by a hand,
    // and never to be taken over by a new crew member of that name. Empty for any other name. A change not finished
    // yet that this program may end is ended first; a name such a change keeps (error 1) or that another program
    // made a crew member of since the folder was read (error 11, the crew list read again) is refused.
    QStringList FilesLeftUnder(const QString& strName) const;
    // Who has the crew member open in another program ("'<name>' is in use on the computer ... by the user ..."),
    // so that a rename or delete can say so before it is refused; empty when no other program holds them.
    QString InUseElsewhere(const QString& strName) const;
    // A new crew member per table position, in table order.
    std::shared_ptr<Collection<Pilot>> All() const;
    // A new crew member, not saved until Pilot.Save. Error 11 for a name that exists, error 3 with the reason
    // for a name that is not acceptable.
    std::shared_ptr<Pilot> Add(const QString& strPilotName);
    // Positions 1 to Count (error 2 outside; "Overflow" beyond 16 bits) or names (error 5 when not in the table).
    std::shared_ptr<Pilot> Item(int32_t index) const;
    std::shared_ptr<Pilot> Item(const QString& name) const;
    bool Exists(const QString& strPilotName) const;
    int32_t Count() const;
    // Deletes the crew member's files, blanks its unaccepted notices and reloads; true when it deleted. One change
    // under the crew member's lock: a delete cut short is finished by the next load.
    bool Delete(const std::shared_ptr<Pilot>& objPilot);
    // Renames every file of the crew member and its notices, then reloads. The new name is checked like a new
    // crew member's (a change of letter case alone is allowed); no file is ever overwritten, and a failure
    // leaves every file where it was. One change under both names' locks (refused while another program holds
    // either): a rename cut short is finished by the next load.
    void Rename(const QString& strOldName, const QString& strNewName);

    // Enumeration builds All and keeps it while the caller walks it.
    Collection<Pilot>::const_iterator begin();
    Collection<Pilot>::const_iterator end();

private:
    friend std::shared_ptr<Pilots> NewPilots();

    std::shared_ptr<Collection<Pilot>> m_enumerated;
};

// For the library's own use.
std::shared_ptr<Pilots> NewPilots();

}  // namespace kytdb
