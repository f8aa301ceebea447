#pragma once

#include <QString>

#include "kytdb/folder/ChangeJournal.h"

namespace kytdb {

// The journal of a package import of one crew member: the import unpacks the package into its working folder
// (".kytp-import-<crew member>-XXXXXX"), and its take-back (ChangeJournal::TakeBackInterrupted, reachable here as
// ImportJournal::TakeBackInterrupted) takes back restores cut short as well.
class ImportJournal : public ChangeJournal {
public:
    // Makes the working folder for an import of the crew member (whose lock the caller holds).
    ImportJournal(const QString& dataFolder, const QString& crewName)
        : ChangeJournal(Kind::Import, dataFolder, {crewName}) {}
};

}  // namespace kytdb
