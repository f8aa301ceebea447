#pragma once

#include <chrono>
#include <memory>

#include "platform/credentials/CredentialStore.h"

namespace kyt::platform {

// A store that never keeps its caller waiting past a bound: each call is put to the store on a thread of its own,
// and a store that leaves a call unanswered within the bound is given up. It is then not asked again, every call
// reading nothing and failing at once, until AskAgain; a call the store still holds is waited on again rather than
// joined by a second one.
class BoundedCredentialStore : public CredentialStore {
public:
    // The code of a write given up because the store did not answer.
    static constexpr int kNoAnswer = 110;

    BoundedCredentialStore(std::shared_ptr<CredentialStore> store, std::chrono::milliseconds bound);
    ~BoundedCredentialStore() override;

    std::optional<StoredCredential> Read(const QString& target) override;
    bool Write(const QString& target, const StoredCredential& credential, CredentialStoreError* error) override;
    bool Remove(const QString& target) override;

    // False once a call was given up, until AskAgain.
    bool Answers() const;
    void AskAgain();

private:
    struct Calls;

    std::shared_ptr<CredentialStore> m_store;
    std::chrono::milliseconds m_bound;
    std::shared_ptr<Calls> m_calls;
};

}  // namespace kyt::platform
