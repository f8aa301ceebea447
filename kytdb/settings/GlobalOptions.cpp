#include "kytdb/settings/GlobalOptions.h"

#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsCache.h"
#include "kytdb/settings/GlobalOptionsMapping.h"

namespace kytdb {

void GlobalOptions::setSMTPServerPort(int32_t value) {
    if (value < 0 || value > 65535) {
        ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid SMTPServerPort: ") + QString::number(value));
    }
    m_smtpServerPort = value;
}

void GlobalOptions::Save() {
    m_modifiedDateTimeUTC = DateTimeExtensions::NowUtc();
    Data::SaveGlobalOptions(*this);
}

bool GlobalOptions::ReadMailAccount() {
    return Data::ReadMailAccount(*this);
}

int16_t GlobalOptions::DatabaseVersion() const {
    return Data::GetSetupOptions(SetupOptionsCache::kAdminName)->DatabaseVersion();
}

void GlobalOptions::setDatabaseVersion(int16_t value) {
    const auto admin = Data::GetSetupOptions(SetupOptionsCache::kAdminName);
    admin->setDatabaseVersion(value);
    admin->WriteOptions();
}

void GlobalOptions::setHandedOutCredential(const QString& userName, const QString& password) {
    m_handedOutUserName = userName;
    m_handedOutPassword = password;
}

bool GlobalOptions::CredentialChanged() const {
    return m_userName != m_handedOutUserName || m_password != m_handedOutPassword;
}

std::shared_ptr<GlobalOptions> NewGlobalOptions() {
    return std::make_shared<GlobalOptions>(GlobalOptions::Key{});
}

}  // namespace kytdb
