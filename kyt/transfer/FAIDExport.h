#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace kyt {

// Writes the duty periods of chosen crew members over a date range as a roster file for FAID, the fatigue-analysis
// program: one line a period, "name,d Mmm yyyy HHMM,d Mmm yyyy HHMM".
class FAIDExport : public QObject {
    Q_OBJECT

public:
    explicit FAIDExport(QObject* parent = nullptr);

    // Whole days, both included.
    double BeginningDate = 0.0;
    double EndingDate = 0.0;
    QString ExportFilePath;

    // Writes the roster of the crew members, in the order given; false, with nothing written, when the file exists
    // and the user chose to keep it (ExportFile). A file of the data folder, or one that cannot be written, raises
    // the library's general error with the reason, and keeps what it held before.
    bool Export(const QStringList& colPilots);

    // The line of one duty period; the sign-off falls on the next day when it is earlier than the sign-on.
    static QString RosterLine(const QString& pilotName, double date, int signOn, int signOff);

signals:
    void Percentage(int intPercent);
};

}  // namespace kyt
