#include "kytdb/core/FileIdentity.h"

#include <QFile>
#include <QStringList>
#include <optional>

#include "kytdb/core/FileDigest.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/FileSystemLooks.h"

namespace kytdb {
namespace {

// A part the text does not give: no device ever, no number or birth time where they do not tell the file.
const QString kNone = QStringLiteral("-");

QString Number(int64_t value) {
    return QString::number(value);
}

std::optional<QString> DigestText(const QString& path) {
    const std::optional<quint64> digest = FileDigest::OfFile(path);
    if (!digest) return std::nullopt;
    return QString::number(*digest);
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
    if (parts[3] != Number(stamp.m_size) || parts[4] != Number(stamp.m_modifiedNs)) return false;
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
