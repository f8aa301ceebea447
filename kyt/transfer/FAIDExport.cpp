/*
 * Gathers the duty periods of the chosen crew members into one roster in memory and writes it in a
 * single step at the end. Export settles the target file first, then goes crew member by crew
 * member and day by day, and RosterLine turns each period that is set into a line. Nothing reaches
 * the disk until every record has been read, so a failure on the way leaves an existing file as it
 * was.
 */
#include "kyt/transfer/FAIDExport.h"

#include <QDate>
#include <array>

#include "kyt/app/ExportFile.h"
#include "kyt/transfer/RecordCounter.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/settings/PilotHours.h"

namespace kyt {
namespace {

const QString kTitle = QStringLiteral("FAID Export");

// The reader parses the months in English, whatever the locale of the computer that wrote the roster.
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The time is a number such as 630 and is padded to four digits, "0630"; midnight as 0 gives
// "0000". The date must be valid, since its month picks the name.
QString RosterDateTime(const QDate& date, int hhmm) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(date.day())
        .arg(QLatin1String(kMonths[static_cast<size_t>(date.month() - 1)]))
        .arg(date.year())
        .arg(hhmm, 4, 10, QLatin1Char('0'));
}

}  // namespace

FAIDExport::FAIDExport(QObject* parent) : QObject(parent) {}

QString FAIDExport::RosterLine(const QString& pilotName, double date, int signOn, int signOff) {
    const QDate signOnDate = kytdb::OleDate::ToDate(date);
    // On 5 March 2019, 2200 to 600 ends on "6 Mar 2019 0600", while 800 to 1600 stays on the 5th.
    // Equal times count as the same day.
    const QDate signOffDate = signOff < signOn ? signOnDate.addDays(1) : signOnDate;
    // A comma would start a field of its own in the reader.
    QString name = pilotName;
    name.replace(u',', u' ');
    return name + u',' + RosterDateTime(signOnDate, signOn) + u',' + RosterDateTime(signOffDate, signOff);
}

bool FAIDExport::Export(const QStringList& colPilots) {
    ExportFile::Check(ExportFilePath);
    if (!ExportFile::MayReplace(ExportFilePath, kTitle)) return false;
    QByteArray roster;
    RecordCounter counter;
    connect(&counter, &RecordCounter::DonePercent, this, &FAIDExport::Percentage);
    // An estimate, one day short a crew member: the counter starts again when it runs past it.
    counter.setRecordCount(static_cast<int64_t>(
        kytdb::Rounding::HalfEven((EndingDate - BeginningDate) * static_cast<double>(colPilots.size()))));
    const auto pilots = kytdb::KytDatabase().Pilots();
    for (const QString& name : colPilots) {
        const auto pilot = pilots->Item(name);
        const auto days = pilot->Days();
        for (double date = BeginningDate; date <= EndingDate; date += 1.0) {
            const auto hours = days->Item(date)->Hours();
            bool any = false;
            for (int16_t period = 1; period <= 2; ++period) {
                const auto& duty = *hours->Duty(period);
                if (!duty.IsSet()) continue;
                roster += kytdb::Windows1252::Encode(RosterLine(pilot->Name(), date, duty.TimeOn(), duty.TimeOff()) +
                                                     QStringLiteral("\r\n"));
                any = true;
            }
            // Counts a day once, even when both its periods gave a line; days without duty are not
            // counted.
            if (any) counter.DoneRecord();
        }
    }
    ExportFile::Write(ExportFilePath, roster);
    // The counter rests on an estimate and may stop elsewhere, so the end is reported outright.
    emit Percentage(100);
    return true;
}

}  // namespace kyt
