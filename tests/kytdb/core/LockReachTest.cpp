#include "kytdb/core/LockReach.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/FuseMirror.h"

namespace {

// The mount table's lines as the kernel writes them for the file systems a data folder is kept on: FUSE keeps the
// locks on this computer unless it sits on a disk of this computer; the kernel's NFS and SMB clients carry them to
// the server unless mounted to keep them here.
TEST(LockReachTest, TheMountTableTellsWhichFileSystemsKeepTheirLocksOnThisComputer) {
    const struct {
        const char* line;
        const char* keptHereBy;
        // How the start message names it.
        const char* words = "";
    } cases[] = {
        {"29 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro", ""},
        {"120 29 0:52 / /mnt/kyt rw,nosuid,nodev,relatime shared:65 - fuse.sshfs ann@server:/srv/kyt "
         "rw,user_id=1000,group_id=1000",
         "fuse.sshfs", "a folder of another computer mounted over SSH (sshfs)"},
        {"131 29 0:57 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:70 master:3 - fuse.gvfsd-fuse gvfsd-fuse "
         "rw,user_id=1000,group_id=1000",
         "fuse.gvfsd-fuse", "a share that the file manager mounted (GNOME's gvfs)"},
        {"67 64 0:41 / /srv/mirror rw,nosuid,nodev,relatime - fuse /srv/kyt "
         "rw,user_id=0,group_id=0,default_permissions,allow_other",
         "fuse", "a folder mounted by a FUSE program (such as bindfs)"},
        {"140 29 0:63 / /home/ann/smb rw,nosuid,nodev,relatime - fuse.smbnetfs smbnetfs rw,user_id=1000,group_id=1000",
         "fuse.smbnetfs", "a Windows (SMB) share mounted by smbnetfs"},
        // A mount point with a blank, which the table writes escaped.
        {"70 29 0:60 / /home/ann/My\\040Drive rw,relatime - fuse.rclone drive: rw,user_id=1000,group_id=1000",
         "fuse.rclone", "a network or cloud drive mounted by rclone"},
        {"88 29 8:17 / /media/ann/USB rw,nosuid,nodev,relatime shared:80 - fuseblk /dev/sdb1 "
         "rw,user_id=0,group_id=0,default_permissions,allow_other,blksize=4096",
         ""},
        {"90 29 0:61 / /mnt/nfs rw,relatime shared:81 - nfs4 server:/srv rw,vers=4.2,rsize=1048576,hard,proto=tcp,"
         "timeo=600,retrans=2,sec=sys,clientaddr=10.0.0.2,local_lock=none,addr=10.0.0.1",
         ""},
        {"91 29 0:62 / /mnt/nfs3 rw,relatime - nfs server:/srv rw,vers=3,hard,nolock,proto=tcp,timeo=600,sec=sys,"
         "mountaddr=10.0.0.1,local_lock=all,addr=10.0.0.1",
         "nfs, local_lock=all", "an NFS share mounted without its lock service (local_lock=all)"},
        {"92 29 0:63 / /mnt/nfs4 rw,relatime - nfs4 server:/srv rw,vers=4.1,local_lock=posix,addr=10.0.0.1",
         "nfs4, local_lock=posix", "an NFS share mounted without its lock service (local_lock=posix)"},
        // BSD locks alone kept here: the record locks still reach the server.
        {"93 29 0:64 / /mnt/nfs4 rw,relatime - nfs4 server:/srv rw,vers=4.1,local_lock=flock,addr=10.0.0.1", ""},
        {"94 29 0:65 / /mnt/smb rw,relatime - cifs //server/kyt rw,vers=3.1.1,cache=strict,username=ann,uid=1000,"
         "soft,nounix,serverino,mapposix,rsize=4194304",
         ""},
        {"95 29 0:66 / /mnt/smb rw,relatime - cifs //server/kyt rw,vers=3.1.1,cache=strict,nobrl,soft", "cifs, nobrl",
         "a Windows (SMB) share mounted with 'nobrl'"},
        {"96 29 0:67 / /mnt/s3 rw,relatime - fuse.s3fs s3fs rw,user_id=0,group_id=0", "fuse.s3fs",
         "a folder mounted by the FUSE program 's3fs'"},
        {"", ""},
        {"not a line of the table", ""},
        {"1 2 0:41 / /mnt rw -", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(kytdb::LockReach::KeptHereIn(c.line), QString::fromUtf8(c.keptHereBy));
        if (*c.words != 0) EXPECT_EQ(kytdb::LockReach::KindInWords(c.keptHereBy), QString::fromUtf8(c.words));
        // rclone alone answers reads from copies of its own, whatever this program drops of the kernel's (sshfs's
        // kernel_cache keeps only the kernel's): its start message says what the check cannot see.
        EXPECT_EQ(kytdb::LockReach::OwnCopiesInWords(c.keptHereBy).contains(QStringLiteral("cannot look past")),
                  QByteArray(c.keptHereBy) == "fuse.rclone");
    }
}

// A folder seen through a FUSE mirror (bindfs) is named by its line of the thread's own mount table; the same folder
// reached directly keeps its locks for every computer.
TEST(LockReachTest, AFolderThroughAFuseMirrorIsNamedByItsMountAndTheFolderItselfIsNot) {
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("data"));
    const QString mirrored = parent.filePath(QStringLiteral("mirror"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const kyttest::FuseMirror mirror(folder, mirrored);
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    EXPECT_EQ(kytdb::LockReach::KeptHereBy(mirrored), "fuse");
    EXPECT_EQ(kytdb::LockReach::KeptHereBy(mirrored + "/"), "fuse");
    EXPECT_EQ(kytdb::LockReach::KeptHereBy(folder), "");
    EXPECT_EQ(kytdb::LockReach::KeptHereBy(parent.filePath(QStringLiteral("missing"))), "");
}

}  // namespace
