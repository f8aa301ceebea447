#include "kytdb/settings/GlobalOptions.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/data/Data.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/SilentCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;
using namespace std::chrono_literals;

namespace {

// A store that can pretend to be unreachable, and counts what reaches it.
class CountingStore : public kyt::platform::InMemoryCredentialStore {
public:
    std::optional<kyt::platform::StoredCredential> Read(const QString& target) override {
        if (unreadable) return std::nullopt;
        return InMemoryCredentialStore::Read(target);
    }
    bool Write(const QString& target, const kyt::platform::StoredCredential& credential,
               kyt::platform::CredentialStoreError* error) override {
        ++writes;
        return InMemoryCredentialStore::Write(target, credential, error);
    }

    bool unreadable = false;
    int writes = 0;
};

class GlobalOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(store);
        ASSERT_TRUE(dir.isValid());
        root.OpenDatabase(dir.path());
    }

    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    QTemporaryDir dir;
    KytDatabase root;
};

TEST_F(GlobalOptionsTest, ANewInstallationHasItsDefaults) {
    const auto options = root.Options();
    EXPECT_EQ(options->SMTPServerPort(), 25);
    EXPECT_EQ(options->SMTPUseSSLPort(), 587);
    EXPECT_EQ(options->SSLPortDefault(), 587);
    EXPECT_EQ(options->SMTPServerPortDefault(), 25);
    EXPECT_TRUE(options->RunAutomaticBackup());
    EXPECT_TRUE(options->AllowCrewToModifySetupOptions());
    EXPECT_EQ(options->SMTPAuthenticationUserName(), QString());
    EXPECT_EQ(options->ModifiedDateTimeUTC(), 0);
    EXPECT_EQ(options->DatabaseVersion(), 6);
}

TEST_F(GlobalOptionsTest, TheServerPortStaysInItsRange) {
    const auto options = root.Options();
    options->setSMTPServerPort(65535);
    EXPECT_EQ(options->SMTPServerPort(), 65535);
    for (int32_t bad : {65536, -1}) {
        kyttest::ExpectKytError([&] { options->setSMTPServerPort(bad); }, 1,
                                "Invalid SMTPServerPort: " + QString::number(bad));
        EXPECT_EQ(options->SMTPServerPort(), 65535);
    }
    options->setSMTPUseSSLPort(-70000);
    EXPECT_EQ(options->SMTPUseSSLPort(), -70000);
}

TEST_F(GlobalOptionsTest, SavedValuesAndTheMailAccountComeBack) {
    const auto options = root.Options();
    options->setRunAutomaticBackup(false);
    options->setAutomaticBackupFolder("/backups/kyt");
    options->setSMTPServer("smtp.example.com");
    options->setSMTPServerPort(2525);
    options->setSMTPAuthentication(eSMTPAuthenticationCRAM_MD5);
    options->setSMTPUseSSL(true);
    options->setSMTPUseSSLPort(465);
    options->setAllowCrewToModifySetupOptions(false);
    options->setSMTPAuthenticationUserName(QString::fromUtf8("mailuser пилот"));
    options->setSMTPAuthenticationPassword(QString::fromUtf8("✈ pässwörd 日本"));
    const double before = DateTimeExtensions::NowUtc();
    options->Save();

    root.Refresh();
    const auto read = root.Options();
    EXPECT_FALSE(read->RunAutomaticBackup());
    EXPECT_EQ(read->AutomaticBackupFolder(), "/backups/kyt");
    EXPECT_EQ(read->SMTPServer(), "smtp.example.com");
    EXPECT_EQ(read->SMTPServerPort(), 2525);
    EXPECT_EQ(read->SMTPAuthentication(), eSMTPAuthenticationCRAM_MD5);
    EXPECT_TRUE(read->SMTPUseSSL());
    EXPECT_EQ(read->SMTPUseSSLPort(), 465);
    EXPECT_FALSE(read->AllowCrewToModifySetupOptions());
    // The account is read from the store only when asked for.
    EXPECT_EQ(read->SMTPAuthenticationUserName(), QString());
    EXPECT_TRUE(read->ReadMailAccount());
    EXPECT_EQ(read->SMTPAuthenticationUserName(), QString::fromUtf8("mailuser пилот"));
    EXPECT_EQ(read->SMTPAuthenticationPassword(), QString::fromUtf8("✈ pässwörd 日本"));
    EXPECT_EQ(read->ModifiedDateTimeUTC(), options->ModifiedDateTimeUTC());
    EXPECT_GE(read->ModifiedDateTimeUTC(), before);
    // The account never reaches the data folder.
    EXPECT_FALSE(kyttest::ReadAll(dir.path() + "/GlobalOptions.dat").contains("mailuser"));
}

TEST_F(GlobalOptionsTest, SavingWritesTheAccountOnlyWhenItChanged) {
    store->Write("KYT Email", {"user", "pw"}, nullptr);
    store->writes = 0;
    const auto options = root.Options();
    options->setSMTPServer("mail");
    options->Save();
    ASSERT_TRUE(options->ReadMailAccount());
    options->Save();
    EXPECT_EQ(store->writes, 0);

    options->setSMTPAuthenticationPassword("");
    options->Save();
    EXPECT_EQ(store->writes, 1);
    EXPECT_EQ(store->Read("KYT Email")->password, QString());
}

TEST_F(GlobalOptionsTest, AStoreThatCouldNotBeReadIsNeverWiped) {
    store->Write("KYT Email", {"user", "pw"}, nullptr);
    store->unreadable = true;
    store->writes = 0;
    const auto options = root.Options();
    EXPECT_TRUE(options->ReadMailAccount());
    EXPECT_EQ(options->SMTPAuthenticationUserName(), QString());
    options->setSMTPServer("mail");
    options->Save();
    EXPECT_EQ(store->writes, 0);
    store->unreadable = false;
    EXPECT_EQ(store->Read("KYT Email")->userName, "user");
}

// A keyring that refuses the account: the save raises the store's error once every other setting is stored, and the
// account stays as the keyring holds it.
TEST_F(GlobalOptionsTest, AStoreThatRefusesTheAccountFailsTheSaveAfterStoringTheOtherSettings) {
    store->FailWritesWith(1312);
    const auto options = root.Options();
    options->setSMTPServer("mail.example.com");
    options->setSMTPServerPort(2525);
    options->setSMTPAuthentication(eSMTPAuthenticationLogin);
    options->setSMTPAuthenticationUserName("user");
    options->setSMTPAuthenticationPassword("new");
    kyttest::ExpectKytError([&] { options->Save(); }, static_cast<int32_t>(0x80040001),
                            "Could not save credentials to credential manager. 1312");
    EXPECT_TRUE(options->AccountNotStored());
    EXPECT_TRUE(options->CredentialChanged());
    root.Refresh();
    const auto stored = root.Options();
    EXPECT_EQ(stored->SMTPServer(), "mail.example.com");
    EXPECT_EQ(stored->SMTPServerPort(), 2525);
    EXPECT_EQ(stored->SMTPAuthentication(), eSMTPAuthenticationLogin);
    EXPECT_FALSE(store->Read("KYT Email"));
    // The next save tries the account again.
    store->FailWritesWith(0);
    options->Save();
    EXPECT_FALSE(options->AccountNotStored());
    EXPECT_EQ(store->Read("KYT Email")->password, "new");
}

// A keyring that takes the write and answers only after the wait: the save says the account was not confirmed, the
// other settings are stored, and the next read of the account asks the keyring again and tells what it now holds.
TEST_F(GlobalOptionsTest, AWriteTheKeyringDoesNotConfirmInTimeIsToldSoAndTheNextReadTellsWhatItHolds) {
    auto held = std::make_shared<kyttest::HeldWriteCredentialStore>();
    CredentialManager::SetStoreForTesting(held, 200ms);
    const auto options = root.Options();
    options->setSMTPServer("mail.example.com");
    options->setSMTPAuthenticationUserName("user");
    options->setSMTPAuthenticationPassword("landed later");
    kyttest::ExpectKytError([&] { options->Save(); }, static_cast<int32_t>(0x80040001),
                            "The credential manager did not confirm that it saved the credentials: it did not answer "
                            "in time, and may save them later. 110");
    EXPECT_TRUE(options->AccountNotStored());
    EXPECT_TRUE(CredentialManager::WriteUnconfirmed());
    EXPECT_EQ(root.Options()->SMTPServer(), "mail.example.com");
    held->Release();
    const auto again = root.Options();
    EXPECT_TRUE(again->ReadMailAccount());
    EXPECT_EQ(again->SMTPAuthenticationPassword(), "landed later");
    EXPECT_FALSE(CredentialManager::WriteUnconfirmed());
}

TEST_F(GlobalOptionsTest, AFailedSaveChangesNothingThatALaterSaveCouldWrite) {
    const auto options = root.Options();
    options->setSMTPServer("unsaved");
    {
        kyttest::FileSizeLimit limit(100);
        kyttest::ExpectKytError([&] { options->Save(); }, static_cast<int32_t>(0x80040001),
                                "An error occurred when writing the global settings data. File " + dir.path() +
                                    "/GlobalOptions.dat: File too large");
    }
    EXPECT_EQ(root.Options()->SMTPServer(), QString());
    // Changing a summary column rewrites the same file.
    const auto setup = root.SummaryItemSetups()->All()->Item(1);
    setup->setVisible(!setup->Visible());
    setup->Save();
    root.Refresh();
    EXPECT_EQ(root.Options()->SMTPServer(), QString());
}

TEST_F(GlobalOptionsTest, AStoredPortOfZeroReadsAsTheDefault) {
    GlobalOptionsRecord& record = Data::GetGlobalOptionsRecord();
    record.SMTPServerPort = 0;
    EXPECT_EQ(root.Options()->SMTPServerPort(), 25);
    record.SMTPServerPort = 70000;
    kyttest::ExpectKytError([&] { root.Options(); }, 1, "Invalid SMTPServerPort: 70000");
}

// A keyring that never answers: the options are handed out and saved without asking it, and the mail account's
// read is given up after the bound, then not asked again until the program asks it again.
TEST_F(GlobalOptionsTest, AKeyringThatNeverAnswersHoldsNoOptionsAndIsGivenUpOnce) {
    auto silent = std::make_shared<kyttest::SilentCredentialStore>();
    CredentialManager::SetStoreForTesting(silent, 300ms);
    const auto options = root.Options();
    options->setSMTPServer("mail.example.com");
    options->setAllowCrewToModifySetupOptions(false);
    options->Save();
    root.Refresh();
    EXPECT_EQ(root.Options()->SMTPServer(), "mail.example.com");
    EXPECT_EQ(silent->Calls(), 0);

    EXPECT_FALSE(options->ReadMailAccount());
    EXPECT_FALSE(root.Options()->ReadMailAccount());
    EXPECT_EQ(silent->Calls(), 1);
    // Left unread, the account is never written over the stored one.
    options->setSMTPServer("other.example.com");
    options->Save();
    EXPECT_EQ(root.Options()->SMTPServer(), "other.example.com");
    // A new account cannot be stored now, and the keyring given up is not asked: the rest of the save is stored.
    options->setSMTPAuthenticationPassword("new");
    options->setSMTPServer("third.example.com");
    kyttest::ExpectKytError([&] { options->Save(); }, static_cast<int32_t>(0x80040001),
                            "Could not save credentials to credential manager. 110");
    EXPECT_EQ(root.Options()->SMTPServer(), "third.example.com");
    EXPECT_FALSE(CredentialManager::WriteUnconfirmed());
    EXPECT_EQ(silent->Calls(), 1);

    silent->Release();
    CredentialManager::AskStoreAgain();
    EXPECT_TRUE(root.Options()->ReadMailAccount());
    EXPECT_TRUE(CredentialManager::StoreAnswers());
}

}  // namespace
