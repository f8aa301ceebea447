#include "kytdb/settings/GlobalOptionsMapping.h"

#include <optional>

#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/Encrypt.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/settings/GlobalOptions.h"

namespace kytdb::Data {
namespace {

constexpr int16_t kTrue = -1;

QString Trimmed(const FixedText& text) {
    return Misc::TrimChar(text.Text(), QStringLiteral(" "));
}

std::shared_ptr<CredentialManager> MailCredentials() {
    return NewCredentialManager();
}

// The mail account an older file still keeps, deciphered; nothing once it has moved to the credential store.
std::shared_ptr<Credential> LegacyAccount(const GlobalOptionsRecord& record) {
    const QString userName = Trimmed(record.LegacyMailUserName);
    if (userName.isEmpty()) return nullptr;
    // Only the padding after the enciphered text goes: a leading blank is an enciphered character.
    return NewCredential(userName, DecipherLegacyPassword(record.LegacyMailPassword.Text()));
}

void ClearLegacyAccount(GlobalOptionsRecord& record) {
    record.LegacyMailUserName.SetText(QString());
    record.LegacyMailPassword.SetText(QString());
}

// Writes the account to the credential store; false, with nothing changed, when the store refuses it (a machine
// without a keyring).
bool TryStoreCredential(const Credential& credential) {
    try {
        MailCredentials()->WriteCredential(credential);
        return true;
    } catch (const KytError&) {
        return false;
    }
}

void FillOptions(GlobalOptions& options, const GlobalOptionsRecord& r) {
    options.setRunAutomaticBackup(r.RunAutomaticBackup != 0);
    options.setAutomaticBackupFolder(Trimmed(r.AutomaticBackupFolder));
    options.setSMTPServer(Trimmed(r.SMTPServer));
    if (r.SMTPServerPort > 0) options.setSMTPServerPort(r.SMTPServerPort);
    options.setSMTPAuthentication(static_cast<SMTPAuthenticationEnum>(r.SMTPAuthentication));
    options.setSMTPUseSSL(r.SMTPUseSSL != 0);
    options.setSMTPUseSSLPort(r.SMTPUseSSLPort);
    options.setAllowCrewToModifySetupOptions(r.NotAllowCrewToModifySetupOptions == 0);
    options.setModifiedDateTimeUTC(r.ModifiedDateTimeUTC);
}

void FillRecord(GlobalOptionsRecord& r, const GlobalOptions& options) {
    r.RunAutomaticBackup = options.RunAutomaticBackup() ? kTrue : 0;
    r.AutomaticBackupFolder.SetText(options.AutomaticBackupFolder());
    r.SMTPServer.SetText(options.SMTPServer());
    r.SMTPServerPort = options.SMTPServerPort();
    r.SMTPAuthentication = options.SMTPAuthentication();
    r.SMTPUseSSL = options.SMTPUseSSL() ? kTrue : 0;
    r.SMTPUseSSLPort = options.SMTPUseSSLPort();
    r.NotAllowCrewToModifySetupOptions = options.AllowCrewToModifySetupOptions() ? 0 : kTrue;
    r.ModifiedDateTimeUTC = options.ModifiedDateTimeUTC();
}

void SetMailAccount(GlobalOptions& options, const Credential& credential) {
    options.setSMTPAuthenticationUserName(credential.UserName());
    options.setSMTPAuthenticationPassword(credential.Password());
    options.setHandedOutCredential(credential.UserName(), credential.Password());
}

}  // namespace

std::shared_ptr<Credential> PrepareGlobalOptions(bool readStore) {
    if (GetGlobalOptionsRecord().Initialised == 0) {
        GlobalOptionsRecord record = GetGlobalOptionsRecord();
        record.RunAutomaticBackup = kTrue;
        record.Initialised = kTrue;
        StoreGlobalOptionsChange(record);
    }
    const auto legacy = LegacyAccount(GetGlobalOptionsRecord());
    if (!readStore && !legacy) return nullptr;
    const auto stored = MailCredentials()->TryReadCredential();
    if (stored || !legacy) return stored;
    // A store that refuses the move leaves the account where it is, still in use, and the move is tried again at
    // the next load or options save: a machine without a keyring can still open its data and send mail.
    if (TryStoreCredential(*legacy)) {
        GlobalOptionsRecord record = GetGlobalOptionsRecord();
        ClearLegacyAccount(record);
        StoreGlobalOptionsChange(record);
    }
    return legacy;
}

// The options are handed out without the mail account unless an older file's account waits to move: what shows or
// saves a day, a crew member or a setting never waits on the keyring.
std::shared_ptr<GlobalOptions> GetGlobalOptions() {
    const auto credential = PrepareGlobalOptions(false);
    auto options = NewGlobalOptions();
    FillOptions(*options, GetGlobalOptionsRecord());
    if (credential) SetMailAccount(*options, *credential);
    return options;
}

bool ReadMailAccount(GlobalOptions& options) {
    const auto credential = PrepareGlobalOptions(true);
    if (credential) SetMailAccount(options, *credential);
    return CredentialManager::StoreAnswers();
}

void SaveGlobalOptions(GlobalOptions& options) {
    // Filled on a copy: what callers see changes only once the file holds it.
    GlobalOptionsRecord r = GetGlobalOptionsRecord();
    // The record as the options handed out would write it back: only what differs from it was changed here, so
    // a value that another program sharing the folder set meanwhile stays, even where this program would write
    // an unchanged value in another form (a port of 0 as the default port, a text without its leading blanks).
    GlobalOptionsRecord unchanged = r;
    const auto handedOut = NewGlobalOptions();
    FillOptions(*handedOut, r);
    FillRecord(unchanged, *handedOut);
    FillRecord(r, options);
    const auto account = NewCredential(options.SMTPAuthenticationUserName(), options.SMTPAuthenticationPassword());
    // An account an older file still keeps moves now, unless a credential in the store already won over it.
    const bool moveWaiting = LegacyAccount(r) && !MailCredentials()->TryReadCredential();
    // Writing only a changed account means a store that could not be read is never overwritten with nothing. The
    // other settings are stored whatever the store does with the account: a keyring that refuses it or does not
    // answer must not lose the server and port typed with it. Its error is raised once they are stored.
    std::optional<KytError> refused;
    if (options.CredentialChanged()) {
        try {
            MailCredentials()->WriteCredential(*account);
            if (moveWaiting) ClearLegacyAccount(r);
        } catch (const KytError& error) {
            refused = error;
        }
    } else if (moveWaiting && TryStoreCredential(*account)) {
        ClearLegacyAccount(r);
    }
    StoreGlobalOptionsChange(r, unchanged);
    options.setAccountNotStored(refused.has_value());
    if (refused) throw *refused;
    options.setHandedOutCredential(account->UserName(), account->Password());
}

QString DecipherLegacyPassword(const QString& enciphered) {
    Encrypt cipher;
    cipher.setEncrypting(false);
    cipher.setKey(QString::fromLatin1(Encrypt::kLegacyKey));
    return cipher.EncryptText(enciphered);
}

}  // namespace kytdb::Data
