#pragma once

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "platform/zip/ZipLanding.h"

namespace kyt::platform {

// The file a zip is written to, as libzip's own file does it (a new file beside the target, under the target's name,
// a dot and six letters or digits, with the earlier zip's permissions, less the umask's, renamed over the
// target at the end, or put under a free name without replacing anything: TemporaryZip, ZipLanding) and one step
// more: the new file is put on the disk before the rename, and the folder after it.
// libzip's own renames a file whose bytes may still be only in memory, so that a power cut could leave an empty or
// torn zip where the earlier one was. A sync the disk refuses before the rename leaves the earlier zip as it was and
// fails the write; one refused after it fails the write too, with the new zip in place, so that no one takes it for
// safe on the disk. Its writes go through a buffer of its own, as libzip's stdio file did: libzip hands over each
// header and each piece of compressed data apart, and a call of the system for each costs a zip on a share dearly.
class SyncedZipFile {
public:
    // Where the whole zip goes: asked once it is on the disk, and again each time the name it gave was taken meanwhile.
    using Lander = std::function<ZipLanding()>;

    // Written beside the path, under a temporary name that begins its letters with `mark`, and put where `land` says;
    // without `land`, over the path, whatever is there.
    explicit SyncedZipFile(const QString& path, Lander land = {}, QByteArray mark = {});
    // Removes the new file where the write never came to its rename.
    ~SyncedZipFile();
    SyncedZipFile(const SyncedZipFile&) = delete;
    SyncedZipFile& operator=(const SyncedZipFile&) = delete;

    // An empty zip to be written to the path, whatever is there now: its file is this object, which outlives it.
    // Null, with libzip's error in *error, when it could not be made.
    zip_t* Open(zip_error_t* error);
    // The source Open writes through, for a caller that writes to it itself with libzip's source calls (the caller
    // frees it). Null, with libzip's error in *error, when it could not be made.
    zip_source_t* NewSource(zip_error_t* error);
    // Why the write failed where libzip's words would not tell it: a sync the disk refused. Empty otherwise.
    QString Failure() const { return m_failure; }
    // Where the zip was put; empty until it was.
    QString LandedPath() const { return m_landed; }

private:
    static zip_int64_t OnCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t BeginWrite();
    zip_int64_t Write(const void* data, zip_uint64_t length);
    zip_int64_t SeekWrite(void* data, zip_uint64_t length);
    zip_int64_t TellWrite();
    bool Flush();
    zip_int64_t CommitWrite();
    zip_int64_t Land();
    void RollbackWrite();
    bool SyncFolder();
    zip_int64_t Fail(int zipError, int systemError);

    QByteArray m_target;
    Lander m_land;
    QByteArray m_mark;
    // The new file's name until it is renamed over the target.
    QByteArray m_temporary;
    QString m_landed;
    int m_fd = -1;
    // The bytes not yet written, which stand at m_bufferAt in the file; the next write goes at m_position of them.
    // libzip goes back to complete each entry's header: where that header is still here it is completed here.
    std::unique_ptr<char[]> m_buffer;
    qint64 m_filled = 0;
    qint64 m_bufferAt = 0;
    qint64 m_position = 0;
    // The file's length on the disk.
    qint64 m_written = 0;
    // A zip was at the target when the write began.
    bool m_replacing = false;
    QString m_failure;
    zip_error_t m_error{};
};

}  // namespace kyt::platform
