#include "kytdb/core/FileIdentity.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "kytdb/core/FileDigest.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/FileSystemLooks.h"

namespace kytdb {
namespace {

// A part the text does not give: no device ever, no number or birth time where they do not tell the file.
const QString kNone = QStringLiteral("-");
constexpr int64_t kSecondNs = 1000000000;

QString Number(int64_t value) {
    return QString::number(value);
}

std::optional<QString> DigestText(const QString& path) {
    const std::optional<quint64> digest = FileDigest::OfFile(path);
    if (!digest) return std::nullopt;
    return QString::number(*digest);
}

// The tick a time is shown in, as far as the time itself tells: the largest power of ten up to a second that divides
// it. Through SFTP (sshfs) a time is the disk's cut to whole seconds, through SMB to 100 ns; a time of the disk's own
// nanoseconds that happens to end in zeros is taken for a coarser one, which only loosens a comparison the digest
// decides.
int64_t TickOf(int64_t ns) {
    int64_t tick = 1;
    while (tick < kSecondNs && ns % (tick * 10) == 0) tick *= 10;
    return tick;
}

int64_t FloorTo(int64_t ns, int64_t tick) {
    const int64_t ticks = ns / tick;
    return ns % tick < 0 ? ticks - 1 : ticks;
}

// Whether the time noted and the time now are one time as the coarser of their two ticks shows it. Only a text with
// a digest is compared so: without bytes to decide, a time shown coarser could let a rewrite of the same length
// within that tick pass, so there the times must be equal.
bool SameTime(const QString& noted, int64_t now, bool digested) {
    if (noted == QString::number(now)) return true;
    bool number = false;
    const int64_t then = noted.toLongLong(&number);
    if (!digested || !number) return false;
    const int64_t tick = std::max(TickOf(then), TickOf(now));
    return FloorTo(then, tick) == FloorTo(now, tick);
}

}  // namespace

bool FileIdentity::NumberedPerMount(const QString& path) {
    return FileSystemLooks::IsFuse(path);
}

// "-:number:birth:length:time[:digest]": the parts where an earlier version kept them, its device left out, so that
// a text of either kind is read by one rule and an earlier version takes none of these for one of its own.
QString FileIdentity::Of(const QString& path, QString* earlier) {
    const FileStamp stamp = FileStamp::Of(path);
    if (stamp.IsEmpty()) return {};
    const bool perMount = NumberedPerMount(path);
    const bool born = stamp.HasBirth();
    const QString tail = u':' + Number(stamp.m_size) + u':' + Number(stamp.m_modifiedNs);
    std::optional<QString> digest;
    if (perMount || !born) {
        digest = DigestText(path);
        if (!digest) return {};
    }
    if (earlier) {
        // As an earlier version noted it: the digest only where no birth time is given.
        *earlier = QString::number(stamp.m_device) + u':' + QString::number(stamp.m_inode) + u':' +
                   (born ? Number(stamp.m_bornNs) : kNone) + tail + (born ? QString() : u':' + *digest);
    }
    if (perMount) return kNone + u':' + kNone + u':' + kNone + tail + u':' + *digest;
    return kNone + u':' + QString::number(stamp.m_inode) + u':' + (born ? Number(stamp.m_bornNs) : kNone) + tail +
           (born ? QString() : u':' + *digest);
}

bool FileIdentity::Is(const QString& path, const QString& noted) {
    const QStringList parts = noted.split(u':');
    if (parts.size() < 4 || parts.size() > 6) return false;
    const FileStamp stamp = FileStamp::Of(path);
    if (stamp.IsEmpty()) return false;
    const QString inode = QString::number(stamp.m_inode);
    // The journal of a version that noted no birth time: number, length and time, as that version compared them.
    if (parts.size() == 4)
        return parts[1] == inode && parts[2] == Number(stamp.m_size) && parts[3] == Number(stamp.m_modifiedNs);
    const QString& number = parts[1];
    const QString& born = parts[2];
    const bool digested = parts.size() == 6;
    // A journal noted through one mount is finished through another, or on the disk itself, whose times may be
    // finer or coarser: the digest decides where the times agree at the coarser tick.
    if (parts[3] != Number(stamp.m_size) || !SameTime(parts[4], stamp.m_modifiedNs, digested)) return false;
    // Length and time alone could be another file's.
    if (!digested && (number == kNone || born == kNone)) return false;
    // A number an earlier version noted through a mount that numbers files itself told the file on that mount
    // alone: through such a mount, the digest tells it.
    const bool numberTells = number != kNone && !(digested && NumberedPerMount(path));
    if (numberTells && number != inode) return false;
    if (born != kNone && (!stamp.HasBirth() || born != Number(stamp.m_bornNs))) return false;
    return !digested || DigestText(path) == parts[5];
}

bool FileIdentity::CanTell(const QString& folder, const QString& noted) {
    // Digested, or of a version that noted no birth time (which compared the number alone): told anywhere.
    if (noted.count(u':') != 4) return true;
    return !NumberedPerMount(folder) && FileStamp::Of(folder).HasBirth();
}

}  // namespace kytdb
