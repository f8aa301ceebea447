#pragma once

#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/WriteGate.h"
#include "kytdb/records/SharedFilesHold.h"

namespace kytdb {

// A file of records that others refer to by number (the notice files): records are appended, rewritten in place
// and deleted by zeroing, so a number, once given, stays with its record. Each write holds the folder's lock, so
// that two programs appending at once never give one number to two records.
template <class Record>
class NumberedRecordFile {
public:
    // `what` names the file's kind in the write-failure text.
    NumberedRecordFile(const QString& path, const QString& what) : m_file(path, Record::kLength, what) {}

    // All whole records in file order (record n is element n - 1); the file is created empty when missing, except in
    // a folder this program only views, where a missing file holds no records all the same and nothing is written.
    std::vector<Record> ReadAll() const {
        // What stands at the name but is no file (a folder, a FIFO) is named by the read below.
        if (!m_file.Exists() && EntryKind::OddEntry(m_file.Path()).isEmpty()) {
            if (!WriteGate::Refusal(m_file.Path()).isEmpty()) return {};
            m_file.EnsureExists();
        }
        std::vector<Record> records;
        for (const QByteArray& bytes : m_file.ReadAll()) records.push_back(Record::FromBytes(bytes));
        return records;
    }

    // Writes the record at its number, or appends it when the number is 0; gives the number it was written at.
    // Each write first drops a partial record that a write stopped by a kill left at the end, which no reader reads.
    // With `replaced`, what the record held before, read under the same lock (none for a record appended), so that a
    // change of several records that fails part-way can put this one back.
    int32_t Write(int32_t recordNumber, const Record& record, std::optional<Record>* replaced = nullptr) const {
        const SharedFilesHold lock(Folder());
        m_file.DropPartialRecord();
        if (replaced) *replaced = StoredAt(recordNumber);
        return m_file.WriteOrAppend(recordNumber, record.ToBytes());
    }

    // Writes the record over a stored one only while the record at that number still passes `stillThere`, looked at
    // under the same lock as the write, so that no other program's change comes in between; false, with nothing
    // written, when it does not or the number is past the file's end.
    bool Rewrite(int32_t recordNumber, const Record& record,
                 const std::function<bool(const Record& stored)>& stillThere) const {
        return ChangeIf(recordNumber, stillThere, [&] { m_file.Write(recordNumber, record.ToBytes()); });
    }
    // Blanks the record in the same way, only while it still passes `stillThere`.
    bool BlankIf(int32_t recordNumber, const std::function<bool(const Record& stored)>& stillThere) const {
        return ChangeIf(recordNumber, stillThere, [&] { m_file.Blank(recordNumber); });
    }

    // Zeroes the record; with `replaced`, what it held before, as Write gives it.
    void Blank(int32_t recordNumber, std::optional<Record>* replaced = nullptr) const {
        const SharedFilesHold lock(Folder());
        m_file.DropPartialRecord();
        if (replaced) *replaced = StoredAt(recordNumber);
        m_file.Blank(recordNumber);
    }

    // Takes back a record this program appended: cut off while it is still the last (which needs no room on a full
    // disk, and leaves the file as it was), else blanked, its number never used again.
    void TakeBackAppended(int32_t recordNumber) const {
        const SharedFilesHold lock(Folder());
        m_file.DropPartialRecord();
        if (recordNumber == m_file.Count()) return m_file.Truncate(recordNumber - 1);
        m_file.Blank(recordNumber);
    }

private:
    QString Folder() const { return QFileInfo(m_file.Path()).path(); }
    std::optional<Record> StoredAt(int32_t recordNumber) const {
        if (recordNumber < 1 || recordNumber > m_file.Count()) return std::nullopt;
        return Record::FromBytes(m_file.Read(recordNumber));
    }

    bool ChangeIf(int32_t recordNumber, const std::function<bool(const Record& stored)>& stillThere,
                  const std::function<void()>& change) const {
        const SharedFilesHold lock(Folder());
        m_file.DropPartialRecord();
        if (recordNumber < 1 || recordNumber > m_file.Count()) return false;
        if (!stillThere(Record::FromBytes(m_file.Read(recordNumber)))) return false;
        change();
        return true;
    }

    RecordFile m_file;
};

}  // namespace kytdb
