#pragma once

#include <QString>

namespace kytdb {
class CrewMemberLock;
}

// The checks that guard the commands acting on every crew member or on the installation's shared data.
namespace kyt::Main_Interact {

// True at once when the administrator's password is blank; otherwise asks for it until it is given (true) or the
// user cancels (false). False at once, with the text that tells why, while the administrator's settings are damaged.
bool AuthorizeAdministrator();

// False, with the text that tells why and how to restore them, while the administrator's settings are damaged: no
// password can be checked against them, and none written over them.
bool AdministratorSettingsWhole();

// False while the administrator's password is blank: the administrator's commands are then open to everyone, but
// nobody counts as having given the administrator's password.
bool AdministratorHasPassword();

// Tells the user that the program the lock names has the crew member open.
void TellCrewMemberInUse(const kytdb::CrewMemberLock& lock);

// True when the data folder holds no file under the name; otherwise tells the user of the first such file, left
// from an earlier crew member, which a new crew member of the name must never take over; or shows why the name is
// not free (a change not finished yet keeps it, or another program has made that crew member since).
bool NoFilesLeftUnder(const QString& name);

}  // namespace kyt::Main_Interact
