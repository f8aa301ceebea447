#pragma once

#include <QString>
#include <memory>

namespace kytdb {
class Credential;
class GlobalOptions;
}  // namespace kytdb

// Between the global options object and "GlobalOptions.dat" with the mail account in the credential store.
namespace kytdb::Data {

// The options of the open data folder; the mail account only when an older file still keeps it (ReadMailAccount
// reads the one in the credential store).
std::shared_ptr<GlobalOptions> GetGlobalOptions();
// Fills the options' mail account from the credential store, waiting a bounded time; false when the store did not
// answer, the account then left as it was, so that Save writes nothing over the stored one.
bool ReadMailAccount(GlobalOptions& options);
// Writes the options to "GlobalOptions.dat", and the mail account to the credential store when it changed or an
// older file's account still waits to move there. Nothing in memory changes when a write fails.
void SaveGlobalOptions(GlobalOptions& options);
// The first steps of handing out the options: a new installation gets automatic backups, and a mail account
// still kept in the file moves to the credential store. Gives the credential read or moved; when the store
// refuses the move, the file keeps the account as it was and it is given as the file holds it. The store is only
// asked when `readStore` is set or a legacy account is waiting to move.
std::shared_ptr<Credential> PrepareGlobalOptions(bool readStore);
QString DecipherLegacyPassword(const QString& enciphered);

}  // namespace kytdb::Data
