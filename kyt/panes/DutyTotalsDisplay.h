#pragma once

#include <QObject>
#include <array>

class QLabel;
class QWidget;

namespace kytdb {
class PilotSettings;
class PilotTotals;
}  // namespace kytdb

namespace kyt {

class LinkLabel;

// The duty totals columns of the duty times pane: per total a title, the hours completed and the hours remaining,
// the last carrying the limit's explanation when the rule set gave one. Four columns exist; the crew member's
// settings give the first two, and the other two are never shown.
class DutyTotalsDisplay : public QObject {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    // Makes the columns inside the frame.
    explicit DutyTotalsDisplay(QWidget& frame);

    void UpdateTitles(const kytdb::PilotSettings& settings);
    void DisplayTotals(const kytdb::PilotTotals& totals);

    // Columns from 1.
    QLabel& Title(int column) const { return *m_titles.at(column - 1); }
    QLabel& Completed(int column) const { return *m_completed.at(column - 1); }
    LinkLabel& Remaining(int column) const { return *m_remaining.at(column - 1); }

private:
    void ShowExplanation(const LinkLabel& label);

    QWidget& m_frame;
    std::array<QLabel*, kColumns> m_titles{};
    std::array<QLabel*, kColumns> m_completed{};
    std::array<LinkLabel*, kColumns> m_remaining{};
};

}  // namespace kyt
