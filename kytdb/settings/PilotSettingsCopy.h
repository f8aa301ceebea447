#pragma once

#include <QStringList>

namespace kytdb {
class PilotSettingsCopyOptions;
class SetupOptionsAll;
}  // namespace kytdb

// The storage side of copying chosen settings from one crew member to others (PilotSettings::CopyTo and its
// relatives). Library-internal.
namespace kytdb::PilotSettingsCopy {

// Copies what the options choose from one settings record into another, flag by flag in a fixed order.
void CopySelected(const PilotSettingsCopyOptions& options, const SetupOptionsAll& source, SetupOptionsAll& target);

// Copies into the settings file of each named crew member, in order: under their lock, into the file as it is
// then, changing only the copied settings and the time of the change (the current UTC time); this program's cached
// settings follow. A crew member that another program has open is skipped, never written: the texts returned name
// each such one ("'<name>' is in use on the computer ... by the user ...: his settings were not copied"). When a write
// fails, the files already written are put back, so a copy that fails leaves every target as it was; its error says
// whom the settings did not reach, why, and any target that could not be put back and keeps the copy, followed by the
// crew members skipped. "Pilot not found"
// for a name that is not in the crew table, before anything is read or written.
QStringList CopyToPilots(const PilotSettingsCopyOptions& options, const SetupOptionsAll& source,
                         const QStringList& names);

}  // namespace kytdb::PilotSettingsCopy
