#include "kytdb/api/Administrator.h"

#include "kytdb/data/Data.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kytdb {

QString Administrator::Name() const {
    return Data::kAdminName;
}

void Administrator::SetPassword(const QString& strPassword) {
    const auto settings = Data::GetSetupOptions(Data::kAdminName);
    settings->SetPassword(strPassword);
    settings->WriteOptions();
}

QString Administrator::Damage() const {
    return Data::GetSetupOptions(Data::kAdminName)->Damage().isEmpty() ? QString() : Data::AdminSettingsText();
}

bool Administrator::PasswordMatches(const QString& strEnteredPassword) const {
    return Data::GetSetupOptions(Data::kAdminName)->PasswordMatches(strEnteredPassword) != 0;
}

}  // namespace kytdb
