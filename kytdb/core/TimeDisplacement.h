#pragma once

#include <cstdint>

namespace kytdb {

enum LatitudeDirection : int32_t {
    dbDirectionWest = 0,
    dbDirectionEast = 1,
};

// How far, and which way, an off-duty period was displaced in time zones, and whether that was at the home base.
class TimeDisplacement {
public:
    LatitudeDirection Direction() const { return m_direction; }
    void setDirection(LatitudeDirection direction) { m_direction = direction; }

    bool AtHomeBase() const { return m_atHomeBase; }
    void setAtHomeBase(bool atHomeBase) { m_atHomeBase = atHomeBase; }

    float HoursOffset() const { return m_hoursOffset; }
    // Raises "Invalid argument Time offset" (library error 14) for a value IsValid refuses; keeps the old hours.
    void setHoursOffset(float hours);

    bool IsSpecified() const { return m_hoursOffset != 0.0f; }

    // 0 to 12 hours, both ends included.
    static bool IsValid(float hours) { return hours >= 0.0f && hours <= 12.0f; }

    // Loads direction and hours from the stored byte (bit 0x80 set = west, the low seven bits = tenths of an
    // hour). The hours are taken as stored, so a byte's 12.1 to 12.7 loads although the setter would refuse it.
    // AtHomeBase is kept elsewhere in the record and stays as it is.
    void Initialize(uint8_t databaseValue);

    // The stored byte of the present direction and hours; 0 for a direction that is neither east nor west.
    uint8_t Serialize() const;

private:
    uint8_t Tenths() const;

    LatitudeDirection m_direction = dbDirectionWest;
    bool m_atHomeBase = false;
    float m_hoursOffset = 0.0f;
};

}  // namespace kytdb
