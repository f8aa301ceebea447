#pragma once

#include <QString>

namespace kytdb {

// The crew member's base: a place name and its coordinates in decimal degrees (north and east positive).
class PilotBaseLocation {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    double Longitude() const { return m_longitude; }
    void setLongitude(double value) { m_longitude = value; }
    double Latitude() const { return m_latitude; }
    void setLatitude(double value) { m_latitude = value; }
    // Both coordinates 0 means the base was never set; the name plays no part.
    bool LocationIsSet() const { return m_latitude != 0.0 || m_longitude != 0.0; }

private:
    friend class PilotDetails;
    PilotBaseLocation() = default;

    QString m_name;
    double m_longitude = 0.0;
    double m_latitude = 0.0;
};

}  // namespace kytdb
