#pragma once

#include <QString>

namespace kytdb {

// Someone who proves who they are with a password: a crew member or the installation's administrator. Made
// directly, it has no name and matches no password.
class IPrincipal {
public:
    IPrincipal() = default;
    virtual ~IPrincipal() = default;

    virtual QString Name() const { return {}; }
    virtual bool IsAdministrator() const { return false; }
    virtual void SetPassword(const QString&) {}
    virtual bool PasswordMatches(const QString&) const { return false; }

protected:
    IPrincipal(const IPrincipal&) = default;
    IPrincipal& operator=(const IPrincipal&) = default;
};

}  // namespace kytdb
