#include "kytdb/core/CredentialManager.h"

#include <mutex>

#include "kytdb/core/ErrorDescriptions.h"
#include "platform/credentials/SecretServiceCredentialStore.h"

namespace kytdb {
namespace {

using kyt::platform::CredentialStore;

// The store every manager of the process talks to; made on first use so that a process that never touches
// credentials never connects to the Secret Service.
struct StoreState {
    std::mutex mutex;
    std::shared_ptr<CredentialStore> store;
};

StoreState& State() {
    static StoreState state;
    return state;
}

std::shared_ptr<CredentialStore> CurrentStore() {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.store) state.store = std::make_shared<kyt::platform::SecretServiceCredentialStore>();
    return state.store;
}

}  // namespace

void CredentialManager::Initialize(const QString& strTargetName) {
    m_targetName = strTargetName;
}

std::shared_ptr<Credential> CredentialManager::TryReadCredential() const {
    const auto stored = CurrentStore()->Read(m_targetName);
    if (!stored) return nullptr;
    return NewCredential(stored->userName, stored->password);
}

void CredentialManager::WriteCredential(const Credential& objCredential) const {
    kyt::platform::CredentialStoreError error;
    if (CurrentStore()->Write(m_targetName, {objCredential.UserName(), objCredential.Password()}, &error)) return;
    ErrorDescriptions::RaiseError(
        KytErrorCode::General,
        QStringLiteral("Could not save credentials to credential manager. ") + QString::number(error.code));
}

bool CredentialManager::TryDelete() const {
    return CurrentStore()->Remove(m_targetName);
}

void CredentialManager::SetStoreForTesting(std::shared_ptr<CredentialStore> store) {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    state.store = std::move(store);
}

std::shared_ptr<CredentialManager> NewCredentialManager() {
    auto manager = std::make_shared<CredentialManager>(CredentialManager::Key{});
    manager->Initialize(QString::fromLatin1(kMailCredentialTarget));
    return manager;
}

}  // namespace kytdb
