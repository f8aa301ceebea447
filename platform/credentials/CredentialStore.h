#pragma once

#include <QString>
#include <optional>

// A store of one user name and password pair per target name, kept outside the data folder.
namespace kyt::platform {

struct StoredCredential {
    QString userName;
    QString password;
};

// Why a write failed. The code is never 0, so it can be shown to the user as a number.
struct CredentialStoreError {
    int code = 0;
    QString message;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Nothing when there is no such credential or the store cannot be reached.
    virtual std::optional<StoredCredential> Read(const QString& target) = 0;
    // Creates or replaces; on failure returns false, stores nothing and fills error when it is given.
    virtual bool Write(const QString& target, const StoredCredential& credential, CredentialStoreError* error) = 0;
    // True when a credential of the target existed and was removed.
    virtual bool Remove(const QString& target) = 0;
};

}  // namespace kyt::platform
