// Linked into every test binary of the data library: no test may reach the real keyring of the person running
// the tests, so the credential store is an in-memory one unless a test installs another.
#include <gtest/gtest.h>

#include <memory>

#include "kytdb/core/CredentialManager.h"
#include "platform/credentials/InMemoryCredentialStore.h"

namespace {

class KytdbTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        kytdb::CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    }
    void TearDown() override { kytdb::CredentialManager::SetStoreForTesting(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new KytdbTestEnvironment);

}  // namespace
