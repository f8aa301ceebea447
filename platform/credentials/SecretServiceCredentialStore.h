#pragma once

#include "platform/credentials/CredentialStore.h"

namespace kyt::platform {

// The desktop's Secret Service (the login keyring): one item per target, the user name and password held together
// in the item's secret. Every call blocks until the service answers; there is never a fallback to a file.
class SecretServiceCredentialStore : public CredentialStore {
public:
    std::optional<StoredCredential> Read(const QString& target) override;
    bool Write(const QString& target, const StoredCredential& credential, CredentialStoreError* error) override;
    bool Remove(const QString& target) override;

    // Reaches the service and opens a session for passing secrets; false, with the reason, when there is none.
    bool Connect(QString* error);
};

}  // namespace kyt::platform
