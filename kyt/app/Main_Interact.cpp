/*
 * Answers yes-or-no questions that a command asks before it acts, and shows the reason for a
 * refusal over damaged settings or leftover files before returning false, so the caller need only
 * stop. Authorization passes the damage check first and only then reaches the password. No state
 * is kept here: each check asks the one database object again.
 */
#include "kyt/app/Main_Interact.h"

#include <QStringList>

#include "kyt/app/BackupAdvice.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/dialogs/Security.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewMemberLock.h"

namespace kyt::Main_Interact {

bool AdministratorSettingsWhole() {
    const QString damage = MKyt::GetDatabase().Administrator()->Damage();
    if (damage.isEmpty()) return true;
    Prompts().MsgBox(BackupAdvice::AdminText(damage), kytExclamation);
    return false;
}

bool AuthorizeAdministrator() {
    // Damaged settings hold no password to check: no entry opens the administrator's commands, and none is asked.
    if (!AdministratorSettingsWhole()) return false;
    const auto administrator = MKyt::GetDatabase().Administrator();
    Security security;
    return security.Authorize(administrator, administrator);
}

bool AdministratorHasPassword() {
    // Tests for a blank password by trying an empty one, so the user is asked nothing.
    return !MKyt::GetDatabase().Administrator()->PasswordMatches(QString());
}

void TellCrewMemberInUse(const kytdb::CrewMemberLock& lock) {
    Prompts().MsgBox(RefusedChange::HeldElsewhereText(lock), kytExclamation);
}

bool NoFilesLeftUnder(const QString& name) {
    QStringList files;
    // A library error must end here: the list would still be empty, and the next test would take
    // the name as free.
    if (!LibraryErrors::Run([&] { files = MKyt::GetDatabase().Pilots()->FilesLeftUnder(name); })) return false;
    if (files.isEmpty()) return true;
    Prompts().MsgBox(kytdb::Data::FilesLeftUnderRefusal(files), kytExclamation, QStringLiteral("Error"));
    return false;
}

}  // namespace kyt::Main_Interact
