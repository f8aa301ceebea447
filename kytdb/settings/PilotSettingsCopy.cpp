#include "kytdb/settings/PilotSettingsCopy.h"

#include <memory>
#include <tuple>
#include <vector>

#include "kytdb/core/CAOSetupEnum.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"
#include "kytdb/settings/PilotSettingsMapping.h"

namespace kytdb::PilotSettingsCopy {
namespace {

// A refusal as the sentence before "His settings were not copied."
QString NotCopied(const QString& refusal) {
    return refusal + (refusal.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) +
           QStringLiteral("His settings were not copied.");
}

using Record = SetupOptionsAll;

// Indexed members 1 to count, index by index.
template <class Get, class Set>
void CopyEach(const Record& source, Record& target, int count, Get get, Set set) {
    for (int i = 1; i <= count; ++i) (target.*set)(i, (source.*get)(i));
}

void CopyDutyTotals(const Record& s, Record& t) {
    CopyEach(s, t, 2, &Record::DutyTotalDays, &Record::setDutyTotalDays);
    t.setDutyMaxHours1(s.DutyMaxHours1());
    t.setDutyMaxHours2(s.DutyMaxHours2());
}

void CopyAircraftTypeTotals(const Record& s, Record& t) {
    CopyEach(s, t, 2, &Record::AircraftTypeTotalDays, &Record::setAircraftTypeTotalDays);
}

void CopyFlightTotals(const Record& s, Record& t) {
    t.setFlightMaxHours1(s.FlightMaxHours1());
    t.setFlightMaxHours2(s.FlightMaxHours2());
    t.setFlightMaxHours3(s.FlightMaxHours3());
    t.setFlightMaxHours4(s.FlightMaxHours4());
    for (int i = 1; i <= 4; ++i) {
        t.setFlightTotalDays(i, s.FlightTotalDays(i));
        t.setFlightTotalInfo(i, s.FlightTotalInfo(i));
        t.setFlightTotalEnabled(i, s.FlightTotalEnabled(i));
        t.setFlightTotalIsUserEditableFlags(i, s.FlightTotalIsUserEditableFlags(i));
        t.setFlightTotalDaysResetOnConsecutiveDaysRest(i, s.FlightTotalDaysResetOnConsecutiveDaysRest(i));
    }
}

void CopySectors(const Record& s, Record& t) {
    t.setSectorDays(1, s.SectorDays(1));
}

void CopyFlightTakeoffsAndLandings(const Record& s, Record& t) {
    t.setFlightTakeoffAndLandingsDays(1, s.FlightTakeoffAndLandingsDays(1));
    t.setFlightTakeoffAndLandingsRequired(1, s.FlightTakeoffAndLandingsRequired(1));
}

void CopyInstrumentTotals(const Record& s, Record& t) {
    t.setInstrumentFlightTimeDays(1, s.InstrumentFlightTimeDays(1));
    t.setInstrumentGroundDays(1, s.InstrumentGroundDays(1));
    t.setInstrumentTimeDays(1, s.InstrumentTimeDays(1));
}

void CopyNightFlightTotals(const Record& s, Record& t) {
    t.setNightFlightTotalDays(1, s.NightFlightTotalDays(1));
}

void CopyNightFlightTakeoffsAndLandings(const Record& s, Record& t) {
    t.setNightFlightTakeoffAndLandingsDays(1, s.NightFlightTakeoffAndLandingsDays(1));
    t.setNightFlightTakeoffAndLandingsRequired(1, s.NightFlightTakeoffAndLandingsRequired(1));
}

void CopyInstrumentApproaches(const Record& s, Record& t) {
    CopyEach(s, t, 6, &Record::ApproachDays, &Record::setApproachDays);
    CopyEach(s, t, 6, &Record::ApproachNames, &Record::setApproachNames);
    CopyEach(s, t, 6, &Record::ApproachEnabled, &Record::setApproachEnabled);
    t.setInstrumentApproachesCurrentMinRequired(s.InstrumentApproachesCurrentMinRequired());
    t.setInstrumentApproachesCurrentMinRequiredInDays(s.InstrumentApproachesCurrentMinRequiredInDays());
}

void CopyBaseLocation(const Record& s, Record& t) {
    t.setBaseLocation(s.BaseLocation());
    t.setBaseLocationLatitude(s.BaseLocationLatitude());
    t.setBaseLocationLongitude(s.BaseLocationLongitude());
}

void CopyDutyUnits(const Record& s, Record& t) {
    CopyEach(s, t, 16, &Record::DutyUnitNames, &Record::setDutyUnitNames);
}

// The first slot without a name. Checks normally fill slots 1 to their count, but a file with a gap must not
// have a check overwritten.
int16_t FirstFreeCheckSlot(const Record& record) {
    for (int16_t slot = 1; slot <= Record::MaximumCurrencyChecks(); ++slot) {
        if (record.CurrencyCheck(slot)->Name.isEmpty()) return slot;
    }
    return 0;
}

// The target gets each check name it lacks (blanks and letter case ignored), in source order, as a bare check.
void CopyCurrencyCheckNames(const Record& s, Record& t) {
    for (int16_t slot = 1; slot <= Record::CurrencyCheckSlotCount(); ++slot) {
        const QString name = s.CurrencyCheck(slot)->Name;
        if (name.isEmpty() || Data::CurrencyCheckNameExists(t, name)) continue;
        if (Data::CountCurrencyChecks(t) >= Record::MaximumCurrencyChecks()) continue;
        SetupOptionsCurrencyCheck check;
        check.Name = name;
        t.setCurrencyCheck(FirstFreeCheckSlot(t), check);
    }
}

void CopyCurrencyChecksDaysNotice(const Record& s, Record& t) {
    t.setCurrencyCheckPriorDaysNotice(s.CurrencyCheckPriorDaysNotice());
}

// The flags after the rule set, in the order they are applied.
struct Part {
    bool PilotSettingsCopyOptions::*flag;
    void (*copy)(const Record&, Record&);
};
constexpr Part kParts[] = {
    {&PilotSettingsCopyOptions::CopyDutyTotals, &CopyDutyTotals},
    {&PilotSettingsCopyOptions::CopyAircraftTypeTotals, &CopyAircraftTypeTotals},
    {&PilotSettingsCopyOptions::CopyFlightTotals, &CopyFlightTotals},
    {&PilotSettingsCopyOptions::CopySectors, &CopySectors},
    {&PilotSettingsCopyOptions::CopyFlightTakeoffsAndLandingsTotals, &CopyFlightTakeoffsAndLandings},
    {&PilotSettingsCopyOptions::CopyInstrumentTotals, &CopyInstrumentTotals},
    {&PilotSettingsCopyOptions::CopyNightFlightTotals, &CopyNightFlightTotals},
    {&PilotSettingsCopyOptions::CopyNightFlightTakeoffsAndLandingsTotals, &CopyNightFlightTakeoffsAndLandings},
    {&PilotSettingsCopyOptions::CopyInstrumentApproaches, &CopyInstrumentApproaches},
    {&PilotSettingsCopyOptions::CopyBaseLocation, &CopyBaseLocation},
    {&PilotSettingsCopyOptions::CopyDutyUnits, &CopyDutyUnits},
    {&PilotSettingsCopyOptions::CopyCurrencyCheckNames, &CopyCurrencyCheckNames},
    {&PilotSettingsCopyOptions::CopyCurrencyChecksDaysNotice, &CopyCurrencyChecksDaysNotice},
};

// One crew member's settings file as it was read under their lock, and the copy that takes the changes until
// every file is written.
struct Target {
    QString name;
    std::unique_ptr<CrewMemberLock> lock;
    Record before;
    Record working;
};

// The stored names of the targets, in order and each once; "Pilot not found" before anything is read or written.
// Never "Admin"'s settings, which the settings lookup would give for that name.
QStringList StoredNames(const QStringList& names) {
    QStringList stored;
    for (const QString& name : names) {
        if (!Data::PilotExists(name)) Data::RaisePilotNotFound(name);
        const QString storedName = Data::StoredPilotName(name);
        if (!stored.contains(storedName, Qt::CaseInsensitive)) stored << storedName;
    }
    return stored;
}

// Puts back the files written before a write failed; the names of those that keep the copy.
QStringList PutBack(std::vector<Target>& targets, size_t written) {
    QStringList kept;
    for (size_t i = 0; i < written; ++i) {
        try {
            targets[i].before.WriteOptions();
        } catch (...) {
            // The file keeps the copy, and so does this program's view of it.
            *Data::GetSetupOptions(targets[i].name) = targets[i].working;
            kept << targets[i].name;
        }
    }
    return kept;
}

// What stands after a write failed: whom the settings did not reach, why, and the targets whose settings could not
// be put back, which keep the copy; then the crew members skipped before any write.
QString NotAllCopiedText(const std::vector<Target>& targets, const QStringList& kept, const QString& why,
                         const QStringList& skipped) {
    QStringList notCopied;
    for (const Target& target : targets) {
        if (!kept.contains(target.name)) notCopied << target.name;
    }
    QString text = QStringLiteral("The settings were not copied to '") + notCopied.join(QStringLiteral("', '")) +
                   QStringLiteral("': ") + why;
    if (!kept.isEmpty()) {
        text += QStringLiteral(" The settings could not be put back as they were for '") +
                kept.join(QStringLiteral("', '")) + QStringLiteral("', which keep the copied settings.");
    }
    for (const QString& each : skipped) text += QStringLiteral("\r\n") + each;
    return text;
}

}  // namespace

void CopySelected(const PilotSettingsCopyOptions& options, const SetupOptionsAll& source, SetupOptionsAll& target) {
    if (options.CopyRegulation) {
        target.setCAOSetup(source.CAOSetup());
    } else if (options.CopyRegulationDetails()) {
        target.setCAOSetup(dbGenericRegulation);
    }
    for (const Part& part : kParts) {
        if (options.*part.flag) part.copy(source, target);
    }
}

QStringList CopyToPilots(const PilotSettingsCopyOptions& options, const SetupOptionsAll& source,
                         const QStringList& names) {
    const QStringList stored = StoredNames(names);
    std::vector<Target> targets;
    targets.reserve(static_cast<size_t>(stored.size()));
    QStringList skipped;
    bool rereadTable = false;
    // The skipped crew members whose files are not those read, with what was read of them and the refusal: told once
    // the list is read again, with what became of them.
    std::vector<std::tuple<qsizetype, CrewWhereabouts::Read, QString>> notAsRead;
    for (const QString& name : stored) {
        auto lock = std::make_unique<CrewMemberLock>(Data::GetDataDirectory(), name);
        if (lock->HeldElsewhere()) {
            skipped << lock->CauseText() + QStringLiteral(": his settings were not copied");
            continue;
        }
        // Settings are copied only onto a crew member whose day file is there (it leaves first in a rename or a
        // delete: a settings file written before moves with the rest), whom no unfinished change names, and whose
        // files are still those the list the user chose from was read from (not a crew member another program made
        // under the name since).
        QString refusal = ChangeJournal::KeptForChange(Data::GetDataDirectory(), name);
        if (refusal.isEmpty()) {
            refusal = CrewViewCheck::RefusalOfOther(name);
            if (!refusal.isEmpty()) notAsRead.emplace_back(skipped.size(), CrewWhereabouts::Of(name), refusal);
            rereadTable = rereadTable || !refusal.isEmpty();
        }
        if (refusal.isEmpty() && !Data::PilotFilesPresent(name, false)) refusal = Data::PilotGoneText(name);
        if (!refusal.isEmpty()) {
            skipped << NotCopied(refusal);
            continue;
        }
        Record file;
        file.ReadOptions(Data::GetDataDirectory(), name);
        targets.push_back({name, std::move(lock), file, file});
        // A target named twice is copied to once: a second copy of the same settings would change nothing more.
        CopySelected(options, source, targets.back().working);
        targets.back().working.setModifiedDateTimeUTC(DateTimeExtensions::NowUtc());
    }
    size_t written = 0;
    try {
        for (; written < targets.size(); ++written) targets[written].working.WriteOptions();
    } catch (const KytError& error) {
        // A write that raised is taken for not written; those before it are put back.
        const QStringList kept = PutBack(targets, written);
        throw KytError(error.Number(), NotAllCopiedText(targets, kept, error.Description(), skipped));
    } catch (...) {
        PutBack(targets, written);
        throw;
    }
    for (Target& target : targets) *Data::GetSetupOptions(target.name) = std::move(target.working);
    // The list the user chose from is read again, with what was copied, once the targets' locks are let go.
    if (rereadTable) {
        targets.clear();
        CrewViewCheck::Reread();
        for (const auto& [index, read, refusal] : notAsRead)
            skipped[index] = NotCopied(CrewWhereabouts::Told(read, refusal));
    }
    return skipped;
}

}  // namespace kytdb::PilotSettingsCopy
