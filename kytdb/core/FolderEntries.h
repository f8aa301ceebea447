#pragma once

#include <dirent.h>

#include <QString>
#include <functional>

namespace kytdb {

// One pass over a folder's entries as the system lists them: no sort, no file information made and no entry looked
// at. A data folder holds thousands of files; a question about a few of them costs the listing and a comparison
// of each name, and only the entries that pass it cost more.
class FolderEntries {
public:
    // Calls `visit` with the listing's descriptor of the folder and each entry but "." and "..". False, having
    // visited nothing, when the folder cannot be listed.
    static bool Visit(const QString& folder, const std::function<void(int folderFd, const dirent& entry)>& visit);
    // Whether the entry is a regular file itself (a link is none, whatever it leads to): the listing tells the kind
    // where the file system does, and the entry is looked at only where it does not.
    static bool IsPlainFile(int folderFd, const dirent& entry);
};

}  // namespace kytdb
