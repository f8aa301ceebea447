#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "kytdb/records/SetupOptionsAll.h"

// The settings objects of the open data folder, one shared object per name, read from its file on first use and
// kept until the database is loaded again. The storage module's `Data.GetSetupOptions` and `Data.NewSetupOptions`
// forward here; its load sets the folder and clears the cache. The state exists once per thread.
namespace kytdb::SetupOptionsCache {

// The reserved name of the installation-wide settings ("Admin.60C").
inline const QString kAdminName = QStringLiteral("Admin");

// Whether a name is a crew member of the open folder's table, whose own settings file must be there: the layer that
// holds the table installs it (without one, no name is).
using CrewMemberQuestion = bool (*)(const QString& name);
void InstallCrewMemberQuestion(CrewMemberQuestion question);

// The data folder that names are read from; set by the database load.
void SetDataFolder(const QString& folder);
QString DataFolder();

// Forgets every cached object (a load that fails, the first load of a folder).
void Clear();
// Forgets every cached object but those of these names (the crew members of the table a refresh starts from): a
// refresh keeps the object of a crew member whose entry it keeps, with what a read converted in memory, so that an
// unchanged crew member of the older format is neither read nor converted again.
void KeepOnly(const QStringList& names);
// The cached object of a name, or none; reads nothing.
std::shared_ptr<SetupOptionsAll> Cached(const QString& name);

// The one settings object of a name (names compare without regard to letter case), read on first use with every
// repair and conversion, in memory. A crew member of the table whose file is missing or damaged is refused (error
// 1); another name whose file is missing (a new crew member, "Admin") gets the defaults. When reading fails nothing is
// cached and the error reaches the caller. Raises error 5 while no data folder is set.
std::shared_ptr<SetupOptionsAll> GetSetupOptions(const QString& name);

// Forgets the object of one name, read again on next use (a crew member whose files changed while they were read).
void Forget(const QString& name);
// Caches an object read before under its name again (a crew member shown as before another program's change,
// whose reading forgot it); nothing where `options` is none.
void PutBack(const QString& name, std::shared_ptr<SetupOptionsAll> options);

// Reads the settings of these crew members that are not cached yet, side by side on the machine's cores, and caches
// them: a file of the older format is converted in memory as it is read (its password is hashed only when it is
// written), and a folder of many is opened in a fraction of the time. A name whose read fails is not cached, so that
// GetSetupOptions raises its error when the caller reaches it, in the caller's order. Returns the number each object
// it read carries (SetupOptionsAll::PreloadNumber), new at each call.
quint64 Preload(const QStringList& names);

// A new object that has read no file: only its fixed lengths and constants are meant to be used, and it cannot be
// written. Never cached.
std::shared_ptr<SetupOptionsAll> NewSetupOptions();

}  // namespace kytdb::SetupOptionsCache
