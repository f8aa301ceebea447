/*
 * Builds a comma-separated file of a crew member's days, in memory first and on disk last. Export
 * hands one crew member, or each in turn, to WritePilotFile, which checks the target and asks
 * about replacing it before Days reads any record. HeaderRow and DayRow must add the same columns
 * in the same order, since only its position ties a value to its heading. The lists and counts of
 * a run add up over its files and start again at the next Export.
 */
#include "kyt/transfer/DataExport.h"

#include "kyt/app/ExportFile.h"
#include "kyt/transfer/CsvRow.h"
#include "kyt/transfer/RecordCounter.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsApproachTotal.h"

namespace kyt {
namespace {

const QString kCsvExtension = QStringLiteral(".csv");
const QString kTitle = QStringLiteral("Data Export");

CsvRow HeaderRow(const kytdb::Pilot& pilot, const kytdb::Constants& constants) {
    CsvRow row;
    row.AddText(QStringLiteral("Date"));
    for (int16_t duty = 1; duty <= constants.MaxDuties(); ++duty) {
        row.AddText(QStringLiteral("Duty%1On").arg(duty));
        row.AddText(QStringLiteral("Duty%1Off").arg(duty));
    }
    for (const char* name :
         {"FlightTime", "InstrumentFlightTime", "NightFlightTime", "NightTakeOffs", "NightLandings"}) {
        row.AddText(QString::fromLatin1(name));
    }
    const auto settings = pilot.Settings();
    for (int16_t approach = 1; approach <= constants.MaxInstrumentApproaches(); ++approach) {
        row.AddText(settings->InstrumentApproach(approach)->Name());
    }
    row.AddText(QStringLiteral("Remarks"));
    return row;
}

// With 2 duties and 3 approaches a row has 1 + 4 + 5 + 3 + 1 = 14 fields, as many as the header.
CsvRow DayRow(const kytdb::PilotDay& day, const kytdb::PilotHours& hours, const kytdb::Constants& constants) {
    CsvRow row;
    row.AddDate(day.TheDate());
    for (int16_t duty = 1; duty <= constants.MaxDuties(); ++duty) {
        row.AddNumber(hours.Duty(duty)->TimeOn());
        row.AddNumber(hours.Duty(duty)->TimeOff());
    }
    row.AddHours(hours.FlightTime());
    row.AddHours(hours.InstrumentFlightTime());
    row.AddHours(hours.NightFlightTime());
    row.AddNumber(hours.NightTakeOffs);
    row.AddNumber(hours.NightLandings);
    for (int16_t approach = 1; approach <= constants.MaxInstrumentApproaches(); ++approach) {
        // An approach not flown still adds its empty field, so the remarks stay in the last
        // column.
        row.AddBoolean(hours.InstrumentApproach(approach));
    }
    row.AddText(day.Remarks());
    return row;
}

}  // namespace

DataExport::DataExport(QObject* parent) : QObject(parent) {}

void DataExport::Export() {
    m_kept.clear();
    m_written = 0;
    m_replaced = 0;
    if (ExportMode == kytOnePilot) {
        if (!Pilot) kytdb::ErrorDescriptions::RaiseError(kytdb::KytErrorCode::ObjectIsNothing);
        WritePilotFile(*Pilot, ExportLocation);
        return;
    }
    // Names from the crew table passed the name checks, so each file stays in the chosen folder.
    const auto pilots = kytdb::KytDatabase().Pilots()->All();
    for (const auto& pilot : *pilots) {
        WritePilotFile(*pilot, kytdb::Misc::PathCombine(ExportLocation, pilot->Name() + kCsvExtension));
    }
}

void DataExport::WritePilotFile(const kytdb::Pilot& pilot, const QString& path) {
    // Comes before the question, so that the user is not asked about replacing a file that is
    // refused anyway.
    ExportFile::Check(path);
    if (!ExportFile::MayReplace(path, kTitle)) {
        m_kept << path;
        return;
    }
    // Days has finished before Write is entered: a record that cannot be read stops the run with
    // the old file untouched.
    ExportFile::Write(path, Days(pilot));
    ++m_written;
    emit Percentage(100);
}

QByteArray DataExport::Days(const kytdb::Pilot& pilot) {
    const auto constants = kytdb::KytDatabase().Constants();
    RecordCounter counter;
    connect(&counter, &RecordCounter::DonePercent, this, &DataExport::Percentage);
    // Both ends count: dates 43466 to 43468 give 2 + 1 = 3 records, one for each pass of the loop
    // below.
    counter.setRecordCount(static_cast<int64_t>(EndingDate - BeginningDate) + 1);
    const CsvRow header = HeaderRow(pilot, *constants);
    QByteArray bytes = header.Bytes();
    m_replaced += header.Replaced();
    const auto days = pilot.Days();
    for (double date = BeginningDate; date <= EndingDate; date += 1.0) {
        const auto day = days->Item(date);
        const auto hours = day->Hours();
        // Night take-offs or a remark alone make no working day.
        if (hours->DutyDay() != 0.0f || hours->FlightTime() != 0.0f || hours->InstrumentFlightTime() != 0.0f) {
            const CsvRow row = DayRow(*day, *hours, *constants);
            bytes += row.Bytes();
            m_replaced += row.Replaced();
        }
        // Days that gave no row count too, because the total is of calendar days.
        counter.DoneRecord();
    }
    return bytes;
}

}  // namespace kyt
