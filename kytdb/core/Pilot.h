#pragma once

#include <QString>
#include <memory>

#include "kytdb/core/IPrincipal.h"

namespace kytdb {

// One crew member: a name (in the caller's letter case) through which every member finds the crew member's data
// again, so the object stays valid across reloads while the name exists.
class Pilot : public IPrincipal {
    struct Key {
        explicit Key() = default;
    };

public:
    Pilot(Key, const QString& name) : m_name(name) {}

    // The password reaches the settings (as a hash) at the next Save.
    void setPassword(const QString& value);
    bool PasswordMatches(const QString& strEnteredPassword) const override;
    QString Name() const override { return m_name; }
    // Reloads this crew member's entry of the table from its files.
    void Refresh();
    // Adds a new crew member (creating its files) or writes a saved one's settings with a new password.
    void Save();
    bool Equals(const std::shared_ptr<Pilot>& objOtherPilot) const;
    bool Equals(const Pilot* objOtherPilot) const;
    bool IsSaved() const;

    bool IsAdministrator() const override { return false; }
    // Takes the password and saves.
    void SetPassword(const QString& strPassword) override;

    // Library-internal.
    void setName(const QString& value) { m_name = value; }
    bool PasswordIsSet() const { return m_passwordIsSet; }
    QString PasswordText() const { return m_password; }
    // Only a crew member made by Pilots.Add, whose name was checked, may create files under its name.
    bool MayCreateFiles() const { return m_mayCreateFiles; }
    void setMayCreateFiles(bool value) { m_mayCreateFiles = value; }

private:
    friend std::shared_ptr<Pilot> NewPilot(const QString& name);

    QString m_name;
    QString m_password;
    bool m_passwordIsSet = false;
    bool m_mayCreateFiles = false;
};

// For the library's own use: a crew member of that name that may not create files.
std::shared_ptr<Pilot> NewPilot(const QString& name);

}  // namespace kytdb
