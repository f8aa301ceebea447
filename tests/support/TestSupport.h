#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "kytdb/core/KytError.h"

namespace kyttest {

// Runs the call and checks that it raises a KytError with this number and exactly this description.
template <typename F>
void ExpectKytError(F&& call, int32_t number, const QString& description) {
    try {
        call();
        ADD_FAILURE() << "expected KytError " << number << " \"" << description.toStdString() << "\"";
    } catch (const kytdb::KytError& error) {
        EXPECT_EQ(error.Number(), number);
        EXPECT_EQ(error.Description(), description);
    }
}

QByteArray ReadAll(const QString& path);
// Every file of the folder (hidden ones too) by name, with its bytes; not the lock files.
std::map<QString, QByteArray> FolderBytes(const QString& folder);
// Everything under the folder (hidden entries too), by path below it, without following links: a file as its
// bytes, a folder as "<folder>", a link as "<link to TARGET>"; as text, so that a failure shows it readably. Lock
// files of the library as "<lock file>" (what they say changes at each taking), or left out when asked.
std::map<QString, std::string> TreeBytes(const QString& folder, bool withLockFiles = true);
void WriteAll(const QString& path, const QByteArray& bytes);

// Makes a socket's entry at the path (bound, then let go, so that nothing answers there); false where it cannot.
bool MakeSocket(const QString& path);

// What a helper program said after the word that starts one of its lines, or "(not said)".
QString Said(const QStringList& lines, const QString& word);

// What another folder may hold under a data file's name that is no regular file of a size a data file can have,
// each with what puts it at a path: a FIFO, a device node (a link to one where the test may not make one), a
// socket, a sparse file of 2 GB in whole day records, and a link to a good file beside it.
struct OddFile {
    QString what;
    std::function<bool(const QString& path)> make;
};
std::vector<OddFile> OddFiles();

// While it lives, no file of this process may grow past `bytes`: a write that would stops part-way and fails with
// "File too large", as on a full disk or a quota, also for a user whom permissions do not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

}  // namespace kyttest

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
