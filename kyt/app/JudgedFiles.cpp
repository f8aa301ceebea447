#include "kyt/app/JudgedFiles.h"

#include <sys/stat.h>

#include "kytdb/core/FileStamp.h"

namespace kyt {

void JudgedFiles::Note(const QString& folder, const QString& name) {
    Noted noted;
    struct stat info {};
    int64_t bornNs = kytdb::FileStamp::kNoBirth;
    // Joined as text, without a QDir for each: the archive notes every file of every crew member.
    const QString path = folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    noted.exists = kytdb::FileStamp::Look(-1, path, false, info, bornNs);
    if (noted.exists) {
        noted.stamp.device = info.st_dev;
        noted.stamp.inode = info.st_ino;
        noted.stamp.links = info.st_nlink;
        static_assert(kytdb::FileStamp::kNoBirth == platform::WholeFileReader::Stamp::kNoBirth);
        noted.stamp.bornNs = bornNs;
        noted.stamp.changedNs = static_cast<qint64>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    }
    m_noted.insert(name, noted);
}

JudgedFiles::Verdict JudgedFiles::Of(const QString& name, const platform::WholeFileReader::Stamp& read) const {
    const auto noted = m_noted.constFind(name);
    if (noted == m_noted.cend() || !noted->exists) return Verdict::Unjudged;
    const platform::WholeFileReader::Stamp& then = noted->stamp;
    // Without a birth time on both, a number the file system handed out again to a new file is told by its change
    // time, which a save in place moves too: such a save meanwhile counts as another file as well.
    const bool born = then.bornNs != platform::WholeFileReader::Stamp::kNoBirth &&
                      read.bornNs != platform::WholeFileReader::Stamp::kNoBirth;
    const bool same = then.device == read.device && then.inode == read.inode && then.links == read.links &&
                      (born ? then.bornNs == read.bornNs : then.changedNs == read.changedNs);
    return same ? Verdict::Judged : Verdict::Replaced;
}

bool JudgedFiles::Stood(const QString& name) const {
    const auto noted = m_noted.constFind(name);
    return noted != m_noted.cend() && noted->exists;
}

}  // namespace kyt
