#include "kytdb/folder/CrewFolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kytdb/core/FileStamp.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/core/Misc.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/records/FileTypes.h"

namespace kytdb {
namespace {

const QString kDayExtension = QStringLiteral(".60D");

// An ASCII letter in lower case; any other character as it is.
char16_t AsciiLower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// The last letters, in lower case, of the crew file kinds other than the day file, all of which are ".60" and an
// ASCII letter.
const std::u16string& OtherKindLetters() {
    static const std::u16string letters = [] {
        std::u16string found;
        const auto fileTypes = NewFileTypes();
        for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
            const QString type = fileTypes->Item(i);
            if (type.compare(kDayExtension, Qt::CaseInsensitive) != 0) found += AsciiLower(type.back().unicode());
        }
        return found;
    }();
    return letters;
}

// A crew file of a kind other than the day file, by its name alone: a comparison of its last few characters, made
// for every entry of the folder.
bool IsOtherCrewFile(const QString& fileName) {
    const qsizetype size = fileName.size();
    if (size < 5 || fileName[size - 4] != u'.' || fileName[size - 3] != u'6' || fileName[size - 2] != u'0')
        return false;
    return OtherKindLetters().find(AsciiLower(fileName.back().unicode())) != std::u16string::npos;
}

// A hash of the name folded as names are compared without regard to letter case (Qt::CaseInsensitive): names equal
// so hash equal. Letters of ASCII, most names' only ones, are folded without the Unicode table.
// `from` and `to` hash a part of the name, `hash` the hash of what comes before it: a crew file's name is hashed once,
// its stem on the way.
constexpr uint64_t kEmptyHash = 14695981039346656037ULL;
uint64_t FoldedHash(const QString& name, qsizetype from = 0, qsizetype to = -1, uint64_t hash = kEmptyHash) {
    for (qsizetype at = from, end = to < 0 ? name.size() : to; at < end; ++at) {
        const QChar c = name[at];
        const char16_t unit = c.unicode() < 0x80 ? AsciiLower(c.unicode()) : c.toCaseFolded().unicode();
        hash = (hash ^ unit) * 1099511628211ULL;
    }
    return hash;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A table of folded hashes by open addressing, for `count` of them: 0 marks a free slot, so a hash of 0 takes 1's key
// (KeyOf; a meeting of the two is as unlikely as any other).
std::vector<uint64_t> HashTableFor(size_t count) {
    size_t capacity = 4;
    while (capacity < 2 * count) capacity *= 2;
    return std::vector<uint64_t>(capacity, 0);
}

uint64_t KeyOf(uint64_t hash) {
    return hash == 0 ? 1 : hash;
}

// The slot of the key in the table, or the free one where it would go.
size_t SlotOf(const std::vector<uint64_t>& table, uint64_t key) {
    const size_t mask = table.size() - 1;
    size_t slot = (key ^ (key >> 29)) & mask;
    while (table[slot] != 0 && table[slot] != key) slot = (slot + 1) & mask;
    return slot;
}

// Each hash that more than one name has, once. The hashes go into a table of their own: in a folder without such
// names, that is all it costs.
std::vector<uint64_t> RepeatedHashes(const std::vector<uint64_t>& hashes) {
    std::vector<uint64_t> repeated;
    if (hashes.size() < 2) return repeated;
    std::vector<uint64_t> table = HashTableFor(hashes.size());
    for (const uint64_t hash : hashes) {
        const uint64_t key = KeyOf(hash);
        uint64_t& slot = table[SlotOf(table, key)];
        if (slot == 0) {
            slot = key;
        } else if (std::find(repeated.begin(), repeated.end(), hash) == repeated.end()) {
            repeated.push_back(hash);
        }
    }
    return repeated;
}

// The crew files of the other kinds that `wanted` takes, found by a second pass over the folder's entries, in the
// order of names.
QStringList OtherCrewFilesWhere(DIR* dir, const std::function<bool(const QString& fileName)>& wanted) {
    QStringList files;
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const QString fileName = FolderHandle::TextOfName(entry->d_name);
        if (IsOtherCrewFile(fileName) && wanted(fileName)) files << fileName;
    }
    std::sort(files.begin(), files.end(), CrewFolderListing::NameOrder);
    return files;
}

// The crew files of the other kinds that stand in several spellings, each group in the order of names: of the names
// whose hashes repeat (rare: only where a hash repeats), those equal without regard to letter case. Names of one
// hash that differ are told apart here.
std::vector<QStringList> SpeltSeveralWays(DIR* dir, const std::vector<uint64_t>& repeated) {
    std::vector<QStringList> groups;
    if (repeated.empty()) return groups;
    const QStringList candidates = OtherCrewFilesWhere(dir, [&](const QString& fileName) {
        return std::find(repeated.begin(), repeated.end(), FoldedHash(fileName)) != repeated.end();
    });
    for (qsizetype a = 0, b = 0; a < candidates.size(); a = b) {
        for (b = a + 1; b < candidates.size() && SameName(candidates[a], candidates[b]);) ++b;
        if (b - a > 1) groups.push_back(candidates.mid(a, b - a));
    }
    return groups;
}

// The crew files of the other kinds whose stem's hash is among `stems` (which no day file's stem has), by their
// stems in the order of names: only where such a file stands.
QList<CrewFolderListing::NameSpellings> FilesOfStems(DIR* dir, const std::vector<uint64_t>& stems) {
    QList<CrewFolderListing::NameSpellings> found;
    if (stems.empty()) return found;
    const QStringList files = OtherCrewFilesWhere(dir, [&](const QString& fileName) {
        return std::binary_search(stems.begin(), stems.end(), FoldedHash(fileName, 0, fileName.size() - 4));
    });
    for (const QString& file : files) {
        const QString stem = Misc::RemoveExtension(file);
        if (found.isEmpty() || !SameName(found.back().Name, stem)) found.append({stem, {}});
        found.back().Files << file;
    }
    return found;
}

// The files of other kinds in several spellings whose stem is the name, in any letter case.
QStringList OtherKindsSpelt(const std::vector<QStringList>& groups, const QString& name) {
    QStringList files;
    for (const QStringList& group : groups) {
        if (SameName(Misc::RemoveExtension(group.first()), name)) files += group;
    }
    return files;
}

// Whether the entry is a regular file, or a link to one. The listing's own kind answers for all but links and
// entries of a file system that tells none.
bool IsRegular(int dirFd, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// The hashes of the stems of other crew files that no day file's stem (a regular one or not) has, sorted, once each.
// The day files' stems go into a table of their own, which answers each other file in a step or two: a folder whose
// every file has its day file, as most are at every refresh, pays no sort and no second pass. The installation's
// settings, which have no day file, stand in the table as if they had one.
std::vector<uint64_t> StemsWithoutDayFile(const std::vector<uint64_t>& stems, const std::vector<QString>& dayFiles,
                                          const QStringList& oddDayFiles) {
    std::vector<uint64_t> missing;
    if (stems.empty()) return missing;
    std::vector<uint64_t> table = HashTableFor(dayFiles.size() + static_cast<size_t>(oddDayFiles.size()) + 1);
    const auto addStem = [&](uint64_t stem) { table[SlotOf(table, KeyOf(stem))] = KeyOf(stem); };
    const auto add = [&](const QString& day) { addStem(FoldedHash(day, 0, day.size() - 4)); };
    std::for_each(dayFiles.begin(), dayFiles.end(), add);
    std::for_each(oddDayFiles.begin(), oddDayFiles.end(), add);
    static const uint64_t kAdminStem = FoldedHash(Data::kAdminName);
    addStem(kAdminStem);
    for (const uint64_t stem : stems) {
        if (table[SlotOf(table, KeyOf(stem))] == 0) missing.push_back(stem);
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

std::function<void()>& TestWhileListing() {
    static std::function<void()> change;
    return change;
}

}  // namespace

void CrewFolderListing::SetTestWhileListing(std::function<void()> change) {
    TestWhileListing() = std::move(change);
}

bool CrewFolderListing::NameOrder(const QString& a, const QString& b) {
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order < 0 || (order == 0 && a < b);
}

CrewFolderListing CrewFolderListing::Of(const QString& folder, int maxCount) {
    CrewFolderListing listing;
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    const FileStamp before = FileStamp::OfFresh(path);
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) return listing;
    bool first = true;
    const QString pendingSuffix = LogbookPendingDays::NamePattern().mid(1);
    std::vector<QString> dayFiles;
    std::vector<uint64_t> otherHashes;
    std::vector<uint64_t> otherStems;
    while (const dirent* entry = ::readdir(dir)) {
        if (first && TestWhileListing()) TestWhileListing()();
        first = false;
        // Hidden entries (the locks, the library's working files) are no crew member's.
        if (entry->d_name[0] == '.') {
            // Every working folder's name begins so: the many locks are passed over without a copy of their name.
            if (std::strncmp(entry->d_name, ".kyt", 4) == 0) {
                // A name that is no text is no change's (FolderHandle::TextOfName): a load tells it as a leftover.
                const QString name = FolderHandle::TextOfName(entry->d_name);
                if (ChangeJournal::IsWorkingFolderName(name) && ChangeJournal::MayBeUnderWay(path, name))
                    listing.WorkingFolders << name;
                listing.ChangeUnderWay = !listing.WorkingFolders.isEmpty();
            }
            continue;
        }
        const QString fileName = FolderHandle::TextOfName(entry->d_name);
        if (fileName.isEmpty()) {
            // A name that is no text is no crew member's: no look by name reaches the file, which two such names would
            // share as decoded. Told by the name as shown, which no look takes for it either.
            const QString shown = FolderHandle::ShownName(entry->d_name);
            if (shown.endsWith(kDayExtension, Qt::CaseInsensitive)) listing.LeftOut.append(shown);
            continue;
        }
        if (fileName.endsWith(pendingSuffix, Qt::CaseInsensitive)) listing.HasPendingLogbookDays = true;
        if (!fileName.endsWith(kDayExtension, Qt::CaseInsensitive)) {
            // Whatever stands there: a folder under another spelling of a file's name is that name spelt twice too.
            if (IsOtherCrewFile(fileName)) {
                const qsizetype stemEnd = fileName.size() - 4;
                otherStems.push_back(FoldedHash(fileName, 0, stemEnd));
                otherHashes.push_back(FoldedHash(fileName, stemEnd, -1, otherStems.back()));
            }
            continue;
        }
        if (IsRegular(::dirfd(dir), *entry)) {
            dayFiles.push_back(fileName);
        } else {
            listing.OddDayFiles.append(fileName);
        }
    }
    const std::vector<QStringList> otherSpellings = SpeltSeveralWays(dir, RepeatedHashes(otherHashes));
    listing.WithoutDayFile = FilesOfStems(dir, StemsWithoutDayFile(otherStems, dayFiles, listing.OddDayFiles));
    ::closedir(dir);
    listing.ChangedWhileListed = !before.Matches(FileStamp::OfFresh(path));
    const auto byName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(dayFiles.begin(), dayFiles.end(), NameOrder);
    std::sort(listing.OddDayFiles.begin(), listing.OddDayFiles.end(), byName);
    for (size_t first = 0, end = 0; first < dayFiles.size() && listing.Names.size() < maxCount; first = end) {
        // The sorted names of one name in any letter case stand together.
        for (end = first + 1; end < dayFiles.size() && SameName(dayFiles[first], dayFiles[end]);) ++end;
        const QString name = Misc::RemoveExtension(dayFiles[first]);
        // Files put in the folder by other means: such a name would build the paths the checks exist to keep out.
        if (!Data::IsCrewMemberName(name)) {
            for (size_t i = first; i < end; ++i) listing.LeftOut.append(FolderHandle::ShownName(dayFiles[i]));
            continue;
        }
        if (name.isEmpty()) continue;
        // Two stems that differ only in letter case would be one crew member where the data came from, and so would
        // two spellings of one of their other files: neither is listed, so that no road takes one's files for the
        // other's.
        QStringList spelt = otherSpellings.empty() ? QStringList() : OtherKindsSpelt(otherSpellings, name);
        if (end - first > 1 || !spelt.isEmpty()) {
            if (end - first > 1) {
                spelt += QStringList(dayFiles.begin() + static_cast<std::ptrdiff_t>(first),
                                     dayFiles.begin() + static_cast<std::ptrdiff_t>(end));
            }
            std::sort(spelt.begin(), spelt.end(), NameOrder);
            listing.Spellings.append({name, spelt});
            continue;
        }
        listing.Names.append(name);
    }
    std::sort(listing.LeftOut.begin(), listing.LeftOut.end(), NameOrder);
    // A group is named by its first stem that a crew member could have: another spelling that sorts first ("\u017fam"
    // beside "Sam", one name without regard to letter case) must not hide the files of a name that may be a crew
    // member's.
    for (NameSpellings& left : listing.WithoutDayFile) {
        for (const QString& file : std::as_const(left.Files)) {
            if (const QString stem = Misc::RemoveExtension(file); Data::IsCrewMemberName(stem)) {
                left.Name = stem;
                break;
            }
        }
    }
    // A stem whose hash only matched a day file's by chance is another name: those of a day file are not told here.
    listing.WithoutDayFile.removeIf([&](const NameSpellings& left) {
        const auto isDay = [&](const QString& day) { return SameName(Misc::RemoveExtension(day), left.Name); };
        return !Data::IsCrewMemberName(left.Name) || std::any_of(dayFiles.begin(), dayFiles.end(), isDay) ||
               std::any_of(listing.OddDayFiles.begin(), listing.OddDayFiles.end(), isDay);
    });
    return listing;
}

bool CrewFolderListing::ChangeUnderWayIn(const QString& folder) {
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, ".kyt", 4) != 0) continue;
        const QString name = FolderHandle::TextOfName(entry->d_name);
        if ((found = ChangeJournal::IsWorkingFolderName(name) && ChangeJournal::MayBeUnderWay(path, name))) break;
    }
    ::closedir(dir);
    return found;
}

}  // namespace kytdb
