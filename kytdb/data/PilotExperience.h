#pragma once

#include <QString>
#include <memory>

#include "kytdb/core/PilotFlightHours.h"

namespace kytdb {

// A crew member's grand totals as at a date or over a period, computed afresh from storage on every read.
class PilotExperience {
public:
    PilotExperience() = default;

    // As at the date: the past experience plus logbook hours after the reference date; over a period: the logbook
    // hours of the period. A new object on every read.
    std::shared_ptr<PilotFlightHours> GrandTotals() const;
    // The grand totals' flight hours with co-pilot time at one half.
    float TotalAeronauticalExperience() const;
    float GrandTotalFlyingHours() const;

    // Library-internal.
    const QString& PilotName() const { return m_pilotName; }
    void setPilotName(const QString& value) { m_pilotName = value; }
    // The as-at or end date first, then the start date (0 for none).
    void SetPeriod(double endDate, double startDate);

private:
    QString m_pilotName;
    double m_endDate = 0.0;
    double m_startDate = 0.0;
};

}  // namespace kytdb
