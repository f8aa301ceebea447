#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace kytdb {

enum SMTPAuthenticationEnum : int16_t {
    eSMTPAuthenticationNone = 0,
    eSMTPAuthenticationLogin = 1,
    eSMTPAuthenticationCRAM_MD5 = 2,
};

// The installation-wide options as the programs read and change them: automatic backups, the outgoing mail
// server and its account, and whether crew members may change their own setup. A snapshot: nothing is stored
// until Save.
class GlobalOptions {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit GlobalOptions(Key) {}

    bool RunAutomaticBackup() const { return m_runAutomaticBackup; }
    void setRunAutomaticBackup(bool value) { m_runAutomaticBackup = value; }
    QString AutomaticBackupFolder() const { return m_automaticBackupFolder; }
    void setAutomaticBackupFolder(const QString& value) { m_automaticBackupFolder = value; }
    SMTPAuthenticationEnum SMTPAuthentication() const { return m_smtpAuthentication; }
    void setSMTPAuthentication(SMTPAuthenticationEnum value) { m_smtpAuthentication = value; }
    QString SMTPAuthenticationUserName() const { return m_userName; }
    void setSMTPAuthenticationUserName(const QString& value) { m_userName = value; }
    QString SMTPAuthenticationPassword() const { return m_password; }
    void setSMTPAuthenticationPassword(const QString& value) { m_password = value; }
    bool SMTPUseSSL() const { return m_smtpUseSSL; }
    void setSMTPUseSSL(bool value) { m_smtpUseSSL = value; }
    int32_t SMTPUseSSLPort() const { return m_smtpUseSSLPort; }
    void setSMTPUseSSLPort(int32_t value) { m_smtpUseSSLPort = value; }
    bool AllowCrewToModifySetupOptions() const { return m_allowCrewToModifySetupOptions; }
    void setAllowCrewToModifySetupOptions(bool value) { m_allowCrewToModifySetupOptions = value; }

    int32_t SSLPortDefault() const { return kSSLPortDefault; }
    int32_t SMTPServerPortDefault() const { return kSMTPServerPortDefault; }

    QString SMTPServer() const { return m_smtpServer; }
    void setSMTPServer(const QString& value) { m_smtpServer = value; }
    int32_t SMTPServerPort() const { return m_smtpServerPort; }
    // 0 to 65535; any other value raises error number 1 "Invalid SMTPServerPort: <value>" and keeps the old one.
    void setSMTPServerPort(int32_t value);

    double ModifiedDateTimeUTC() const { return m_modifiedDateTimeUTC; }

    // Stamps the current UTC time, then stores the record, the file and (when it changed) the mail credential.
    void Save();
    // Reads the mail account (SMTPAuthenticationUserName and Password) from the credential store, which the
    // options handed out leave empty: false when the store did not answer within a few seconds or was given up
    // before (CredentialManager::AskStoreAgain asks it again); the account then stays empty, and Save leaves the
    // stored one alone unless a new one is set.
    bool ReadMailAccount();

    // Library-internal.
    void setModifiedDateTimeUTC(double value) { m_modifiedDateTimeUTC = value; }
    // The installation's database version, kept in the "Admin" settings; setting it writes them at once.
    int16_t DatabaseVersion() const;
    void setDatabaseVersion(int16_t value);
    // The mail account as handed out, so that Save writes the credential store only when the account changed.
    void setHandedOutCredential(const QString& userName, const QString& password);
    bool CredentialChanged() const;
    // True after a Save that stored every setting but the mail account, which the credential store refused or did
    // not confirm (the error Save raised tells which).
    bool AccountNotStored() const { return m_accountNotStored; }
    void setAccountNotStored(bool value) { m_accountNotStored = value; }

private:
    friend std::shared_ptr<GlobalOptions> NewGlobalOptions();

    static constexpr int32_t kSSLPortDefault = 587;
    static constexpr int32_t kSMTPServerPortDefault = 25;

    bool m_runAutomaticBackup = false;
    QString m_automaticBackupFolder;
    SMTPAuthenticationEnum m_smtpAuthentication = eSMTPAuthenticationNone;
    QString m_userName;
    QString m_password;
    bool m_accountNotStored = false;
    bool m_smtpUseSSL = false;
    int32_t m_smtpUseSSLPort = kSSLPortDefault;
    bool m_allowCrewToModifySetupOptions = false;
    QString m_smtpServer;
    int32_t m_smtpServerPort = kSMTPServerPortDefault;
    double m_modifiedDateTimeUTC = 0;
    QString m_handedOutUserName;
    QString m_handedOutPassword;
};

// For the library's own use: a new object with the initial values.
std::shared_ptr<GlobalOptions> NewGlobalOptions();

}  // namespace kytdb
