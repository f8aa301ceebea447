#pragma once

#include <QString>
#include <optional>

// A store of one user name and password pair per target name, kept outside the data folder.
namespace kyt::platform {

struct StoredCredential {
    QString userName;
    QString password;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Nothing when there is no such credential or the store cannot be reached.
    virtual std::optional<StoredCredential> Read(const QString& target) = 0;
    // Creates or replaces; on failure returns false and sets the error text.
    virtual bool Write(const QString& target, const StoredCredential& credential, QString* error) = 0;
    virtual bool Remove(const QString& target) = 0;
};

}  // namespace kyt::platform
