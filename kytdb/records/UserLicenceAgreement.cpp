#include "kytdb/records/UserLicenceAgreement.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsCache.h"

namespace kytdb {

bool UserLicenceAgreement::HasAgreed() const {
    return SetupOptionsCache::GetSetupOptions(SetupOptionsCache::kAdminName)->UserLicenceAgreementHasAgreed() != 0;
}

void UserLicenceAgreement::Agree() {
    if (HasAgreed()) ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QStringLiteral("Already agreed"));
    const auto admin = SetupOptionsCache::GetSetupOptions(SetupOptionsCache::kAdminName);
    admin->setUserLicenceAgreementHasAgreed(-1);
    // Damaged settings are never written over: the answer holds for this run, until they are restored.
    if (admin->Damage().isEmpty()) admin->WriteOptions();
}

}  // namespace kytdb
