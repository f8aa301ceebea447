#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace kytdb {
class KytDatabase;
class Pilot;
class PilotCurrencyCheck;
}  // namespace kytdb

namespace kyt {

// The main program's program-wide services: the one database object of the process, the currency checks due,
// the repair of a crew member's rule-set choice, the automatic backup, and the way out of the program.
namespace MKyt {

// The one database object of the process, made on first use (not opened: start-up opens it).
kytdb::KytDatabase& GetDatabase();

// True (after telling the user so) when a crew member of that name exists.
bool PilotAlreadyExists(const QString& name);

// Runs the automatic backup when the zip writer is available and the installation's option is on.
// A data folder that is only viewed gets no backup into it.
void RunAutomaticBackup();

// One currency check due, with the name of its crew member.
struct CurrencyCheckDue {
    std::shared_ptr<kytdb::PilotCurrencyCheck> check;
    QString pilotName;
};
// Every crew member's checks, in register order, whose alert level at the working date is not None.
std::vector<CurrencyCheckDue> CurrencyChecksDue(double workingDate);

// Gives a crew member whose regulation choice is not offered the default rule set (Appendix 4), saved.
void EnsurePilotRegulation(const kytdb::Pilot& pilot);

// The one way out of the program: closes the main windows, runs the automatic backup when it applies, and leaves
// the event loop. Runs once; later calls return at once.
void ExitProgram();
// Whether the program is on its way out.
bool Exiting();
// For tests: forgets that the program was leaving.
void ResetExitingForTesting();

}  // namespace MKyt
}  // namespace kyt
