#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>

#include "kytdb/core/Collection.h"

namespace kytdb {
class KytTime;
}

// Small stateless helpers shared by storage, settings, the day model and the rule sets.
namespace kytdb::Misc {

// Attribute mask of FileExists: normal files always match; each flag widens the match.
enum FileAttribute : int32_t {
    kytAttrNormal = 0,
    kytAttrHidden = 2,     // names starting with "."
    kytAttrSystem = 4,     // sockets, pipes, devices, dangling links
    kytAttrDirectory = 16  // folders as well as files
};

// Folder, one "/", then the name; separators of either kind are trimmed at the join so a folder kept with a
// trailing separator or a name given with a leading one never gives a doubled or missing separator.
QString PathCombine(const QString& folder, const QString& fileName);

// The trim character must be exactly one character; the others accept any text and simply never match a
// longer one.
QString TrimChar(const QString& text, const QString& trimChar, Qt::CaseSensitivity cs = Qt::CaseSensitive);
QString TrimTrailingChar(const QString& text, const QString& trimChar, Qt::CaseSensitivity cs = Qt::CaseSensitive);
QString TrimLeadingChar(const QString& text, const QString& trimChar, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// True when at least one entry matches the path (which may hold "*" and "?" in its last part) with the given
// attributes; any failure counts as no match. Wildcard patterns ignore letter case; an exact name is matched as
// the file system does, so callers that look up data-folder files resolve the stored spelling first.
bool FileExists(const QString& pathOrPattern, int32_t attributes = kytAttrNormal);

// Deletes every normal file that matches; true when something matched and every delete succeeded.
bool DeleteFile(const QString& pathOrPattern);

// The part after the last "/", "\" or ":"; the whole text when there is none.
QString GetFileName(const QString& path);

// The path without the text from its last "." on, when that "." lies in the last part of the path.
QString RemoveExtension(const QString& path);

// The path with a trailing "/" added unless it ends with one; "" gives "/".
QString EnsureTrailingBackslash(const QString& path);

// True when every character is a blank or a NUL (so also for "").
bool IsBlank(const QString& text);

// A name that can be used as a file name on every system: no path or wildcard characters, not blank.
bool IsValidFileName(const QString& name, bool dotRequired);

// A fixed-width field as the program uses it: trailing blanks and NULs removed, "" for padding only.
QString TrimNulls(const QString& text);

// The texts of the collection in order.
QStringList CollectionToArray(const Collection<QString>& collection);

template <typename T>
bool CollectionHasKey(const Collection<T>& collection, const QString& key) {
    return collection.Exists(key);
}

// Summary cells show "Now" / "NA" in place of a zero but keep other numbers as numbers (they sort as numbers).
std::variant<int32_t, QString> DaysOrNow(int32_t days);

template <typename T>
std::variant<T, QString> ValueOrNA(T value) {
    if (value == 0) return QStringLiteral("NA");
    return value;
}

// Rule sets rely on a tie giving the second argument.
template <typename A, typename B>
std::common_type_t<A, B> MinValue(A a, B b) {
    using R = std::common_type_t<A, B>;
    return static_cast<R>(a) < static_cast<R>(b) ? static_cast<R>(a) : static_cast<R>(b);
}

template <typename A, typename B>
std::common_type_t<A, B> MaxValue(A a, B b) {
    using R = std::common_type_t<A, B>;
    return static_cast<R>(a) > static_cast<R>(b) ? static_cast<R>(a) : static_cast<R>(b);
}

// The smallest whole number not below the value; outside the 16-bit range raises "Overflow".
int16_t Ceiling(double value);

int16_t HHMMToMinutes(int16_t hhmm);

// Minutes from start to end, wrapping once past midnight.
int16_t MinutesBetween(int16_t endHHMM, int16_t startHHMM);

std::shared_ptr<KytTime> NewKytTime(int16_t hhmm, int16_t dayOffset);

// Hours as messages show them: no decimal when the fraction is below 0.049, else one decimal.
QString FormatHours(float hours);

}  // namespace kytdb::Misc
