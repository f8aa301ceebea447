#pragma once

#include "kytdb/core/IPrincipal.h"

namespace kytdb {

// The installation's administrator, whose password hash lives in the "Admin" settings.
class Administrator : public IPrincipal {
public:
    Administrator() = default;

    QString Name() const override;
    bool IsAdministrator() const override { return true; }
    // Stores the new hash and writes the "Admin" settings file at once.
    void SetPassword(const QString& strPassword) override;
    // False for every entry while the settings are damaged (Damage).
    bool PasswordMatches(const QString& strEnteredPassword) const override;
    // Why the administrator's settings are damaged (cut short, empty), with how to restore them; empty when whole.
    // Every administrator's road stays closed meanwhile: no password matches and SetPassword is refused.
    QString Damage() const;
};

}  // namespace kytdb
