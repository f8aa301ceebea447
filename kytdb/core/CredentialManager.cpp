#include "kytdb/core/CredentialManager.h"

#include <mutex>
#include <utility>

#include "kytdb/core/ErrorDescriptions.h"
#include "platform/credentials/BoundedCredentialStore.h"
#include "platform/credentials/SecretServiceCredentialStore.h"

namespace kytdb {
namespace {

using kyt::platform::BoundedCredentialStore;
using kyt::platform::CredentialStore;

// The store every manager of the process talks to; made on first use so that a process that never touches
// credentials never connects to the Secret Service. Whether the store answers is the process's to know, so that a
// keyring that does not answer keeps no second caller waiting.
struct StoreState {
    std::mutex mutex;
    std::shared_ptr<BoundedCredentialStore> store;
    // A write given up while the store still held it: it may land later, so the next read asks the store again
    // (after that write ends, or the wait for it does) rather than answering nothing.
    bool unconfirmedWrite = false;
};

StoreState& State() {
    static StoreState state;
    return state;
}

// True once after a write was given up.
bool TakeUnconfirmedWrite() {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    return std::exchange(state.unconfirmedWrite, false);
}

void NoteUnconfirmedWrite() {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    state.unconfirmedWrite = true;
}

std::shared_ptr<BoundedCredentialStore> CurrentStore() {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.store) {
        state.store = std::make_shared<BoundedCredentialStore>(
            std::make_shared<kyt::platform::SecretServiceCredentialStore>(), CredentialManager::kStoreWait);
    }
    return state.store;
}

}  // namespace

void CredentialManager::Initialize(const QString& strTargetName) {
    m_targetName = strTargetName;
}

std::shared_ptr<Credential> CredentialManager::TryReadCredential() const {
    if (TakeUnconfirmedWrite()) CurrentStore()->AskAgain();
    const auto stored = CurrentStore()->Read(m_targetName);
    if (!stored) return nullptr;
    return NewCredential(stored->userName, stored->password);
}

void CredentialManager::WriteCredential(const Credential& objCredential) const {
    kyt::platform::CredentialStoreError error;
    const auto store = CurrentStore();
    // A store given up before is not asked: its write is refused at once, and nothing can land later.
    const bool asked = store->Answers();
    if (store->Write(m_targetName, {objCredential.UserName(), objCredential.Password()}, &error)) return;
    if (asked && error.code == BoundedCredentialStore::kNoAnswer) {
        NoteUnconfirmedWrite();
        ErrorDescriptions::RaiseError(KytErrorCode::General,
                                      QStringLiteral("The credential manager did not confirm that it saved the "
                                                     "credentials: it did not answer in time, and may save them "
                                                     "later. ") +
                                          QString::number(error.code));
    }
    ErrorDescriptions::RaiseError(
        KytErrorCode::General,
        QStringLiteral("Could not save credentials to credential manager. ") + QString::number(error.code));
}

bool CredentialManager::TryDelete() const {
    return CurrentStore()->Remove(m_targetName);
}

bool CredentialManager::WriteUnconfirmed() {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    return state.unconfirmedWrite;
}

bool CredentialManager::StoreAnswers() {
    return CurrentStore()->Answers();
}

void CredentialManager::AskStoreAgain() {
    CurrentStore()->AskAgain();
}

void CredentialManager::SetStoreForTesting(std::shared_ptr<CredentialStore> store, std::chrono::milliseconds wait) {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    state.store = store ? std::make_shared<BoundedCredentialStore>(std::move(store), wait) : nullptr;
    state.unconfirmedWrite = false;
}

std::shared_ptr<CredentialManager> NewCredentialManager() {
    auto manager = std::make_shared<CredentialManager>(CredentialManager::Key{});
    manager->Initialize(QString::fromLatin1(kMailCredentialTarget));
    return manager;
}

}  // namespace kytdb
