#include "kyt/app/Main_Interact.h"

#include "kyt/app/MKyt.h"
#include "kyt/dialogs/Security.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"

namespace kyt::Main_Interact {

bool AuthorizeAdministrator() {
    const auto administrator = MKyt::GetDatabase().Administrator();
    Security security;
    return security.Authorize(administrator, administrator);
}

}  // namespace kyt::Main_Interact
