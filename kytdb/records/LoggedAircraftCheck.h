#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace kytdb {

// Whether a crew member's logbook may travel with a given aircraft register. A logbook names its aircraft by their
// number in the register it was written with, so a logbook with entries may go elsewhere only together with a
// register that holds every aircraft those entries name; anywhere else the same numbers are other aircraft. An entry
// of aircraft 0 names no aircraft. The files are only read, never created.
class LoggedAircraftCheck {
public:
    enum Outcome : uint8_t { kytTravels, kytNoRegister, kytEmptyRegister, kytAircraftMissing };

    // A missing logbook, or one without whole entries, travels with any register or none; `registerPath` may be
    // empty or name a missing file when there is no register.
    static LoggedAircraftCheck Of(const QString& logbookPath, const QString& registerPath);

    Outcome Result() const { return m_outcome; }
    bool Travels() const { return m_outcome == kytTravels; }
    // The aircraft numbers the entries name and the register lacks, in ascending order (kytAircraftMissing only).
    const std::vector<int16_t>& MissingIDs() const { return m_missing; }
    // Why not, as the end of a sentence about the logbook ("…, because " + Reason()); empty when it travels.
    QString Reason() const;

private:
    Outcome m_outcome = kytTravels;
    std::vector<int16_t> m_missing;
};

}  // namespace kytdb
