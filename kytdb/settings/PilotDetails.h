#pragma once

#include <QString>
#include <memory>

#include "kytdb/settings/PilotBaseLocation.h"

namespace kytdb {

// The personal details of a crew member. Texts longer than their field are cut when the settings are saved.
class PilotDetails {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit PilotDetails(Key);

    QString FullName() const { return m_fullName; }
    void setFullName(const QString& value) { m_fullName = value; }
    QString Seniority() const { return m_seniority; }
    void setSeniority(const QString& value) { m_seniority = value; }
    QString LicenseNumber() const { return m_licenseNumber; }
    void setLicenseNumber(const QString& value) { m_licenseNumber = value; }
    // The date employment commenced, as the user wrote it.
    QString CommencedEmployment() const { return m_commencedEmployment; }
    void setCommencedEmployment(const QString& value) { m_commencedEmployment = value; }
    QString Address() const { return m_address; }
    void setAddress(const QString& value) { m_address = value; }
    QString Phone() const { return m_phone; }
    void setPhone(const QString& value) { m_phone = value; }
    QString Fax() const { return m_fax; }
    void setFax(const QString& value) { m_fax = value; }
    QString Comments() const { return m_comments; }
    void setComments(const QString& value) { m_comments = value; }
    QString ParentOrGuardian() const { return m_parentOrGuardian; }
    void setParentOrGuardian(const QString& value) { m_parentOrGuardian = value; }
    // The same object on every read.
    const std::shared_ptr<PilotBaseLocation>& BaseLocation() const { return m_baseLocation; }

private:
    friend std::shared_ptr<PilotDetails> NewPilotDetails();

    QString m_fullName;
    QString m_seniority;
    QString m_licenseNumber;
    QString m_commencedEmployment;
    QString m_address;
    QString m_phone;
    QString m_fax;
    QString m_comments;
    QString m_parentOrGuardian;
    std::shared_ptr<PilotBaseLocation> m_baseLocation;
};

// Library-internal: empty details with a base that was never set.
std::shared_ptr<PilotDetails> NewPilotDetails();

}  // namespace kytdb
