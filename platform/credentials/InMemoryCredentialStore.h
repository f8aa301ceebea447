#pragma once

#include <QHash>
#include <mutex>

#include "platform/credentials/CredentialStore.h"

namespace kyt::platform {

// A credential store that lives only as long as the object: lets tests run without a Secret Service.
class InMemoryCredentialStore : public CredentialStore {
public:
    std::optional<StoredCredential> Read(const QString& target) override;
    bool Write(const QString& target, const StoredCredential& credential, CredentialStoreError* error) override;
    bool Remove(const QString& target) override;

    // Makes every later write fail with this code, as a store that refuses writes would; 0 lets writes succeed.
    void FailWritesWith(int code);

private:
    std::mutex m_mutex;
    QHash<QString, StoredCredential> m_credentials;
    int m_failureCode = 0;
};

}  // namespace kyt::platform
