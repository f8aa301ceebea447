#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "kytdb/core/CredentialManager.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/credentials/InMemoryCredentialStore.h"

namespace kyttest {

// A credential store that holds every call until it is released, as a keyring that never answers does. Counts the
// calls that reached it, so that a test can tell a road that never asks the store from one that gave up waiting.
class SilentCredentialStore : public kyt::platform::CredentialStore {
public:
    std::optional<kyt::platform::StoredCredential> Read(const QString&) override {
        Hold();
        return std::nullopt;
    }
    bool Write(const QString&, const kyt::platform::StoredCredential&,
               kyt::platform::CredentialStoreError* error) override {
        Hold();
        if (error) *error = {1, QStringLiteral("released")};
        return false;
    }
    bool Remove(const QString&) override {
        Hold();
        return false;
    }

    // Lets every held call and every later one end.
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_releasedSignal.notify_all();
    }
    int Calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    void Hold() {
        std::unique_lock lock(m_mutex);
        ++m_calls;
        m_releasedSignal.wait(lock, [this] { return m_released; });
    }

    std::mutex m_mutex;
    std::condition_variable m_releasedSignal;
    int m_calls = 0;
    bool m_released = false;
};

// A keyring that answers reads at once but holds every write until released, and then stores it: a write given up
// meanwhile lands later.
class HeldWriteCredentialStore : public kyt::platform::InMemoryCredentialStore {
public:
    bool Write(const QString& target, const kyt::platform::StoredCredential& credential,
               kyt::platform::CredentialStoreError* error) override {
        {
            std::unique_lock lock(m_mutex);
            m_releasedSignal.wait(lock, [this] { return m_released; });
        }
        return InMemoryCredentialStore::Write(target, credential, error);
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_releasedSignal.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_releasedSignal;
    bool m_released = false;
};

// A keyring that never answers for the process while the object lives; then an empty in-memory one again, as the
// test binaries start with.
class ScopedSilentKeyring {
public:
    explicit ScopedSilentKeyring(std::chrono::milliseconds wait) {
        kytdb::CredentialManager::SetStoreForTesting(store, wait);
    }
    ~ScopedSilentKeyring() {
        store->Release();
        kytdb::CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    }
    ScopedSilentKeyring(const ScopedSilentKeyring&) = delete;
    ScopedSilentKeyring& operator=(const ScopedSilentKeyring&) = delete;

    std::shared_ptr<SilentCredentialStore> store = std::make_shared<SilentCredentialStore>();
};

}  // namespace kyttest
