#include "platform/credentials/InMemoryCredentialStore.h"

namespace kyt::platform {

std::optional<StoredCredential> InMemoryCredentialStore::Read(const QString& target) {
    std::lock_guard lock(m_mutex);
    const auto it = m_credentials.constFind(target);
    if (it == m_credentials.constEnd()) return std::nullopt;
    return *it;
}

bool InMemoryCredentialStore::Write(const QString& target, const StoredCredential& credential,
                                    CredentialStoreError* error) {
    std::lock_guard lock(m_mutex);
    if (m_failureCode != 0) {
        if (error) *error = {m_failureCode, QStringLiteral("Writes are set to fail")};
        return false;
    }
    m_credentials.insert(target, credential);
    return true;
}

bool InMemoryCredentialStore::Remove(const QString& target) {
    std::lock_guard lock(m_mutex);
    return m_credentials.remove(target) > 0;
}

void InMemoryCredentialStore::FailWritesWith(int code) {
    std::lock_guard lock(m_mutex);
    m_failureCode = code;
}

}  // namespace kyt::platform
