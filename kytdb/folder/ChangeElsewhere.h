#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "kytdb/folder/DamagedCrewMember.h"

namespace kytdb {

// Another program's change of a crew member under way: a restore, an import, File > Open, a rename or a delete holds
// the crew member's lock from before its working folder is made until after it is gone, and sets each file it
// replaces aside before the new one lands. What a reader finds meanwhile (a settings file away for a moment) is no
// damage: it reads again once the change has landed, or leaves the crew member out for that change, never calling
// them damaged.
class ChangeElsewhere {
public:
    // How often a reader beside such a change reads again, after a wait that doubles from 1 ms: about a quarter of a
    // second in all.
    static constexpr int kRounds = 8;

    // Whether another program is changing the crew member's files in the folder now: a change's working folder stands
    // there and another program holds their lock. Lists the folder, and looks at the lock only where one stands.
    static bool UnderWay(const QString& folder, const QString& name);
    // Calls `read` (true where it read the crew member, or found what stays whatever anybody does) and, while it
    // answers false and such a change is under way, again after each of the waits; its last answer.
    static bool ReadAfter(const QString& folder, const QString& name, const std::function<bool()>& read);
    // DamagedCrewMember::FindIn for a reader that holds no lock of the crew member's, looked at again after the
    // waits while such a change is under way (ReadAfter). Where the change still is at the end, nothing is damaged:
    // `changing` says so, and the reader leaves the crew member out for that change.
    static std::optional<DamagedCrewMember> DamageOf(const QString& folder, const QString& name, bool* changing);
    // Why such a reader leaves the crew member out, as the end of a sentence that names them.
    static QString LeftOutText();
};

}  // namespace kytdb
