#pragma once

#include <QString>

// File names in the data folder match without regard to letter case, as they did where the data came from.
namespace kytdb::PathLookup {

// The path of `fileName` in `folder` with the spelling stored on disk when a file of that name exists in any
// letter case; otherwise the folder joined with the name as given (for creating it).
QString Resolve(const QString& folder, const QString& fileName);

// The stored spelling of the name, or the name as given when no such file exists.
QString StoredName(const QString& folder, const QString& fileName);

// Resolve for a whole path: its last part takes the stored spelling. A path without a folder is kept as given.
QString ResolvePath(const QString& path);

}  // namespace kytdb::PathLookup
