#pragma once

#include <zip.h>

#include <QByteArray>
#include <QString>

namespace kyt::platform {

// The file a zip is written to, as libzip's own file does it (a new file beside the target, under the target's name,
// a dot and six letters or digits, with the earlier zip's permissions, less the umask's, renamed over the
// target at the end) and one step more: the new file is put on the disk before the rename, and the folder after it.
// libzip's own renames a file whose bytes may still be only in memory, so that a power cut could leave an empty or
// torn zip where the earlier one was. A sync the disk refuses before the rename leaves the earlier zip as it was and
// fails the write; one refused after it fails the write too, with the new zip in place, so that no one takes it for
// safe on the disk.
class SyncedZipFile {
public:
    explicit SyncedZipFile(const QString& path);
    // Removes the new file where the write never came to its rename.
    ~SyncedZipFile();
    SyncedZipFile(const SyncedZipFile&) = delete;
    SyncedZipFile& operator=(const SyncedZipFile&) = delete;

    // An empty zip to be written to the path, whatever is there now: its file is this object, which outlives it.
    // Null, with libzip's error in *error, when it could not be made.
    zip_t* Open(zip_error_t* error);
    // Why the write failed where libzip's words would not tell it: a sync the disk refused. Empty otherwise.
    QString Failure() const { return m_failure; }

private:
    static zip_int64_t OnCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t BeginWrite();
    zip_int64_t Write(const void* data, zip_uint64_t length);
    zip_int64_t SeekWrite(void* data, zip_uint64_t length);
    zip_int64_t TellWrite();
    zip_int64_t CommitWrite();
    void RollbackWrite();
    bool SyncFolder();
    zip_int64_t Fail(int zipError, int systemError);

    QByteArray m_target;
    // The new file's name until it is renamed over the target.
    QByteArray m_temporary;
    int m_fd = -1;
    // A zip was at the target when the write began.
    bool m_replacing = false;
    QString m_failure;
    zip_error_t m_error{};
};

}  // namespace kyt::platform
