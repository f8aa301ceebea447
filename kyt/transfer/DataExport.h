#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kytdb {
class Pilot;
}

namespace kyt {

// Writes crew members' day records over a date range as comma-separated files a spreadsheet opens: one crew member
// into a file, or every crew member into a folder, one "<name>.csv" each.
class DataExport : public QObject {
    Q_OBJECT

public:
    enum Mode : int32_t { kytAllPilots = 0, kytOnePilot = 1 };

    explicit DataExport(QObject* parent = nullptr);

    std::shared_ptr<kytdb::Pilot> Pilot;
    int32_t ExportMode = kytOnePilot;
    // Whole days, both included.
    double BeginningDate = 0.0;
    double EndingDate = 0.0;
    // A file for one crew member, a folder for all.
    QString ExportLocation;

    // Writes the file or files. A file that exists already is replaced only when the user says so (ExportFile);
    // one of the data folder is never written. The first failure stops the run with the library's general error and
    // the reason; a file that failed keeps what it held before, and files finished before it stay.
    void Export();

    // The files of the last run that the user chose to keep rather than replace.
    QStringList KeptFiles() const { return m_kept; }
    // How many files the last run wrote.
    int WrittenFiles() const { return m_written; }
    // How many characters of the texts the last run wrote as "?", which the file's code page cannot hold.
    int ReplacedCharacters() const { return m_replaced; }

signals:
    // Progress of the file being written; 100 when it is complete.
    void Percentage(int intPercent);

private:
    void WritePilotFile(const kytdb::Pilot& pilot, const QString& path);
    QByteArray Days(const kytdb::Pilot& pilot);

    QStringList m_kept;
    int m_written = 0;
    int m_replaced = 0;
};

}  // namespace kyt
