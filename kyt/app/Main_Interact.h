#pragma once

// The checks that guard the commands acting on every crew member or on the installation's shared data.
namespace kyt::Main_Interact {

// True at once when the administrator's password is blank; otherwise asks for it until it is given (true) or the
// user cancels (false).
bool AuthorizeAdministrator();

}  // namespace kyt::Main_Interact
