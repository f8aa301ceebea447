#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "kytdb/core/Credential.h"

namespace kyt::platform {
class CredentialStore;
}

namespace kytdb {

// One named credential in the system's credential store; the library keeps the mail account's login there.
class CredentialManager {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit CredentialManager(Key) {}

    void Initialize(const QString& strTargetName);

    // Nothing when there is no credential of the target or the store cannot be reached.
    std::shared_ptr<Credential> TryReadCredential() const;
    // Creates or replaces the credential of the target; raises an error when the store refuses it, or when it did
    // not answer within the wait ("did not confirm": the write may still land, and the next read asks the store
    // again, so that it tells what the store holds).
    void WriteCredential(const Credential& objCredential) const;
    // True from a write the store did not confirm until the next read.
    static bool WriteUnconfirmed();
    // True when a credential of the target existed and was deleted.
    bool TryDelete() const;

    // How long one call to the store may keep its caller waiting: a keyring that does not answer is given up.
    static constexpr std::chrono::milliseconds kStoreWait{3000};
    // False once the store left a call unanswered: every call then reads nothing and fails at once, without asking
    // it, until AskStoreAgain.
    static bool StoreAnswers();
    static void AskStoreAgain();

    // Replaces the store of the whole process (tests use an in-memory one); nullptr goes back to the system's.
    static void SetStoreForTesting(std::shared_ptr<kyt::platform::CredentialStore> store,
                                   std::chrono::milliseconds wait = kStoreWait);

private:
    friend std::shared_ptr<CredentialManager> NewCredentialManager();

    QString m_targetName;
};

// The target under which the mail account's login is kept.
inline constexpr const char* kMailCredentialTarget = "KYT Email";

// For the library's own use: a manager of the mail account's credential.
std::shared_ptr<CredentialManager> NewCredentialManager();

}  // namespace kytdb
