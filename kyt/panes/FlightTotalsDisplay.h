#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QWidget;

namespace kytdb {
class PilotSettings;
class PilotTotals;
}  // namespace kytdb

namespace kyt {

// The flight totals columns of the flight times pane: per total a title, the hours completed and the hours
// remaining. A total that starts afresh after days of rest tells in its title and tooltip when it did or will.
class FlightTotalsDisplay : public QObject {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    // Makes the columns inside the frame.
    explicit FlightTotalsDisplay(QWidget& frame);

    // Which columns show; the titles keep their captions until the totals come.
    void UpdateTitles(const kytdb::PilotSettings& settings);
    // A total without results keeps what its labels showed.
    void DisplayTotals(const kytdb::PilotTotals& totals, const kytdb::PilotSettings& settings);

    // The title of a total over `days` days: " Day" after the days and, when the total starts afresh after
    // `daysReset` days of rest, "/Reset" once it did (resetInDays -1) or "/" with the days until it will.
    static QString Title(int16_t days, int16_t daysReset, int16_t resetInDays);
    // The tooltip of a total that starts afresh: when it did, or when it will and when it last did.
    static QString ResetText(int16_t resetInDays, int16_t dynamicDays);

    // Columns from 1.
    QLabel& TitleLabel(int column) const { return *m_titles.at(column - 1); }
    QLabel& Completed(int column) const { return *m_completed.at(column - 1); }
    QLabel& Remaining(int column) const { return *m_remaining.at(column - 1); }

private:
    std::array<QLabel*, kColumns> m_titles{};
    std::array<QLabel*, kColumns> m_completed{};
    std::array<QLabel*, kColumns> m_remaining{};
};

}  // namespace kyt
