#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kytdb {

// A folder held open, in which entries are looked at, read, moved and removed by their names relative to the open
// folder itself and never through a link: a link put in place of an entry, before or while the work goes on, is
// never followed, so that what a shared folder holds cannot make a change reach outside it.
class FolderHandle {
public:
    enum class EntryType { Missing, File, Folder, Link, Other };

    // The folder at the path, which may itself pass through links (a data folder may be reached through one).
    explicit FolderHandle(const QString& path);
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // False when the folder could not be opened: it is missing, no folder, or (for Sub) a link.
    bool IsOpen() const { return m_fd >= 0; }
    // Why the folder could not be opened: the system's error (ENOENT: it is missing), or 0 where it is open.
    int OpenFailure() const { return m_openFailure; }
    // A folder of this one by its bare name; not open when that entry is a link or no folder.
    FolderHandle Sub(const QString& name) const;
    EntryType TypeOf(const QString& name) const;
    // The same, asked of the file system afresh: a share's client (FUSE, a network file system) answers TypeOf from
    // what it saw a while ago, and another mount of the folder may have moved or removed the entry since. Asked before
    // a text tells that something stands where another program may have ended a change. Nothing where the look
    // failed (this folder not open, or an error other than "no such file"): only the file system's own answer about
    // the entry tells it missing, never a folder that could not be looked into.
    std::optional<EntryType> FreshTypeOf(const QString& name) const;
    // Whether a listing of this folder names the entry: what the file system lists, which no cached look at the
    // entry itself answers. Nothing where the folder could not be listed.
    std::optional<bool> Lists(const QString& name) const;
    // The names of this folder's folders (links are none) that begin with one of these prefixes, letter case
    // counting, sorted as QDir sorts names. One pass over the raw entries, which only a name that begins so costs
    // more than a comparison: a data folder holds thousands of files, and none of them is looked at.
    // With `others`, the names of the entries that begin so and are no folder (a file, a link) are put there. An entry
    // whose name is no text (TextOfName) is neither: no look by name reaches it. With `undecodable`, such names that
    // begin so are put there, as shown (ShownName).
    QStringList FoldersStartingWith(const QStringList& prefixes, QStringList* others = nullptr,
                                    QStringList* undecodable = nullptr) const;
    // The name of an entry as the system lists it, as text; the empty text where its bytes are not text of the
    // system's encoding (UTF-8). Every look by name encodes the text again, which then names another entry or none.
    static QString TextOfName(const char* nativeName);
    // The name of an entry as the user is shown it: its text where it is text (TextOfName), else the text it holds
    // with each byte that does not decode written as "\xE9"; a backslash is written "\x5C" in either, so that no two
    // names are shown alike ("Jos\xE9" spelt out in text is "Jos\x5CxE9"), and a user can find the entry. No look by
    // name takes this for the entry. A crew member's name, which holds no backslash, is shown as it is.
    static QString ShownName(const char* nativeName);
    // The same of a name that is text (TextOfName), as the system lists it.
    static QString ShownName(const QString& text);
    // The bytes of a plain file of this folder; nothing for a link, a folder, a file larger than maxBytes or one
    // that cannot be read. With `failure`, the system's reason where the open failed (ENOENT: the file is gone,
    // whatever a share's client remembered of it), else 0.
    std::optional<QByteArray> Read(const QString& name, qint64 maxBytes, int* failure = nullptr) const;
    // Moves an entry (a link as itself) to a name in another open folder on the same disk, replacing what is
    // there, and syncs both folders. False, with the system's reason in *error when given, when it could not, or when
    // a sync failed after the move (Sync): *moved, when given, then tells that the entry did move.
    bool MoveTo(const QString& name, const FolderHandle& to, const QString& toName, QString* error = nullptr,
                bool* moved = nullptr) const;
    // Removes a file, or a link itself; never a folder. False, with the reason, when it could not.
    bool Remove(const QString& name, QString* error = nullptr) const;
    // Removes a folder of this one with all it holds; links in it go as themselves, and what is gone already is
    // removed. An entry a file server keeps busy is waited on (SafeFile::WaitWhileBusy). False when not all of it
    // went, with the system's reason of the first entry that stayed in *error when given.
    bool RemoveTree(const QString& name, QString* error = nullptr) const;
    // Puts the folder's entries on the disk, so that what was renamed or removed in it stays after a power cut. False,
    // with ErrorDescriptions::SyncReason in *error when given, where the disk reported an error: what was done may not
    // be on it. A file system that offers no sync of a folder (ErrorDescriptions::IsSyncNotOffered) fails nothing.
    bool Sync(QString* error = nullptr) const;

private:
    // An open folder's descriptor, or -1 with the system's error in errno.
    explicit FolderHandle(int fd);

    int m_fd = -1;
    int m_openFailure = 0;
};

}  // namespace kytdb
