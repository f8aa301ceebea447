#include "kytdb/records/CrewNotificationFile.h"

#include <QFileInfo>
#include <functional>

#include "kytdb/core/RecordFile.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/records/SharedFilesHold.h"

namespace kytdb::CrewNotificationFile {
namespace {

constexpr int kLength = NotificationCrewRecord::kLength;

const QString kWhat = QStringLiteral("crew notification");

RecordFile File(const QString& path) {
    return RecordFile(path, kLength, kWhat);
}

bool NameIs(const NotificationCrewRecord& record, const QString& name) {
    return record.PilotName.Text().compare(name, Qt::CaseInsensitive) == 0;
}

// Lets `change` rewrite each whole record; the file is replaced in one piece when any record changed, so a
// failure part-way never leaves some records changed and others not. The file is read under the folder's lock, so
// that records another program wrote meanwhile stay. A missing file holds no record to change and is not made: a
// change refused after this step leaves nothing it did not find.
void ChangeRecords(const QString& path, const std::function<bool(NotificationCrewRecord&)>& change) {
    const SharedFilesHold lock(QFileInfo(path).path());
    const RecordFile file = File(path);
    // What stands at the name but is no file (a folder, a FIFO) is named by the read, never taken for none.
    QByteArray bytes = file.ReadBytesOrNone();
    bool changed = false;
    for (qsizetype offset = 0; offset + kLength <= bytes.size(); offset += kLength) {
        NotificationCrewRecord record = NotificationCrewRecord::FromBytes(bytes.mid(offset, kLength));
        if (!change(record)) continue;
        bytes.replace(offset, kLength, record.ToBytes());
        changed = true;
    }
    // Made within a change of crew files, which tells a disk error with the change's outcome (it reads the file again
    // to learn whether the change stands): raised here as the write error, with the disk's reason.
    WriteFailure failure;
    if (changed && SafeFile::Write(path, bytes, failure, SafeFile::CallerTellsDiskError) != SafeFile::Written)
        file.RaiseWriteError(failure);
}

}  // namespace

void RenamePilot(const QString& path, const QString& oldName, const QString& newName) {
    ChangeRecords(path, [&](NotificationCrewRecord& record) {
        if (!NameIs(record, oldName)) return false;
        record.PilotName.SetText(newName);
        return true;
    });
}

void RemovePilot(const QString& path, const QString& name) {
    ChangeRecords(path, [&](NotificationCrewRecord& record) {
        if (!NameIs(record, name) || record.AcceptedDate != 0) return false;
        record = NotificationCrewRecord{};
        return true;
    });
}

std::vector<NotificationCrewRecord> ReadAll(const QString& path) {
    return Open(path).ReadAll();
}

NumberedRecordFile<NotificationCrewRecord> Open(const QString& path) {
    return NumberedRecordFile<NotificationCrewRecord>(path, kWhat);
}

}  // namespace kytdb::CrewNotificationFile
