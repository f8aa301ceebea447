#include "platform/credentials/BoundedCredentialStore.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace kyt::platform {

// Shared with the threads of the calls, which may outlive the store object when the store never answers.
struct BoundedCredentialStore::Calls : std::enable_shared_from_this<Calls> {
    std::mutex mutex;
    std::condition_variable finished;
    bool busy = false;
    bool silent = false;

    // Runs the call on a thread of its own; false when it did not end within the bound, or the store is given up.
    // What a call given up writes when it ends at last is never read.
    bool Run(std::chrono::milliseconds bound, std::shared_ptr<CredentialStore> store,
             std::function<void(CredentialStore&)> call) {
        std::unique_lock lock(mutex);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        if (silent || !finished.wait_until(lock, deadline, [this] { return !busy; })) return GiveUp();
        auto done = std::make_shared<bool>(false);
        if (!Start(std::move(store), std::move(call), done)) return false;
        if (finished.wait_until(lock, deadline, [&done] { return *done; })) return true;
        return GiveUp();
    }

    // With the mutex held: the thread of the call, which tells its end under the mutex.
    bool Start(std::shared_ptr<CredentialStore> store, std::function<void(CredentialStore&)> call,
               std::shared_ptr<bool> done) {
        busy = true;
        try {
            std::thread([self = shared_from_this(), store = std::move(store), call = std::move(call), done] {
                call(*store);
                std::lock_guard lock(self->mutex);
                *done = true;
                self->busy = false;
                self->finished.notify_all();
            }).detach();
            return true;
        } catch (const std::system_error&) {
            busy = false;
            return false;
        }
    }

    bool GiveUp() {
        silent = true;
        return false;
    }
};

BoundedCredentialStore::BoundedCredentialStore(std::shared_ptr<CredentialStore> store, std::chrono::milliseconds bound)
    : m_store(std::move(store)), m_bound(bound), m_calls(std::make_shared<Calls>()) {}

BoundedCredentialStore::~BoundedCredentialStore() = default;

std::optional<StoredCredential> BoundedCredentialStore::Read(const QString& target) {
    auto answer = std::make_shared<std::optional<StoredCredential>>();
    const bool answered =
        m_calls->Run(m_bound, m_store, [answer, target](CredentialStore& store) { *answer = store.Read(target); });
    return answered ? *answer : std::nullopt;
}

bool BoundedCredentialStore::Write(const QString& target, const StoredCredential& credential,
                                   CredentialStoreError* error) {
    auto written = std::make_shared<bool>(false);
    auto why = std::make_shared<CredentialStoreError>();
    const bool answered = m_calls->Run(
        m_bound, m_store, [=](CredentialStore& store) { *written = store.Write(target, credential, why.get()); });
    if (answered && *written) return true;
    if (error) {
        *error =
            answered ? *why : CredentialStoreError{kNoAnswer, QStringLiteral("The credential store does not answer")};
    }
    return false;
}

bool BoundedCredentialStore::Remove(const QString& target) {
    auto removed = std::make_shared<bool>(false);
    const bool answered =
        m_calls->Run(m_bound, m_store, [removed, target](CredentialStore& store) { *removed = store.Remove(target); });
    return answered && *removed;
}

bool BoundedCredentialStore::Answers() const {
    std::lock_guard lock(m_calls->mutex);
    return !m_calls->silent;
}

void BoundedCredentialStore::AskAgain() {
    std::lock_guard lock(m_calls->mutex);
    m_calls->silent = false;
}

}  // namespace kyt::platform
