/*
 * Builds the text from top to bottom: the date heading, the total hours, one line for each
 * aircraft type, then the instrument time. The totals come from the crew member's day at the date,
 * while each type works out its own hours for that same date.
 */
#include "kyt/app/ExperienceText.h"

#include "kyt/toolkit/DisplayFormat.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"

namespace kyt::ExperienceText {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString PastExperienceText(const kytdb::Pilot& pilot, double date) {
    const auto day = pilot.Days()->Item(date);
    QString text = QStringLiteral("FLIGHT HOURS as at '") + DisplayFormat::MediumDate(kytdb::OleDate::ToDate(date)) +
                   u'\'' + kCrLf + kCrLf;
    text += QStringLiteral("Total FLIGHT Hours: ") + DisplayFormat::OneDecimal(day->TotalFlightHours()) + kCrLf + kCrLf;
    // The set keeps its list: it must outlive the loop.
    const auto types = pilot.AircraftTypesKYT();
    for (const auto& type : *types->Enumerator()) {
        text += u'\'' + type->TheType() + QStringLiteral("' Total Hours: ") +
                DisplayFormat::OneDecimal(type->TotalFlightHours(date)) + kCrLf;
    }
    // Type lines end in a single break, so this line follows the last of them without a blank line
    // between.
    text += QStringLiteral("Total ENTERED Instrument Flight/Simulator Hours: ") +
            DisplayFormat::OneDecimal(day->TotalInstrumentTime()) + kCrLf + kCrLf;
    return text;
}

}  // namespace kyt::ExperienceText
