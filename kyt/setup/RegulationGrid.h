#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kyt/setup/ColumnRule.h"
#include "platform/grid/KytGrid.h"

namespace kytdb {
class ITotalItemLimit;
class PilotSettings;
}  // namespace kytdb

namespace kyt {

// A grid of the regulation setup dialog: its columns with the rule that every edit of a column must meet, its rows
// filled from the crew member's working settings, and its write-back into a settings object. The first column of
// every row names the total that the row shows.
class RegulationGrid : public platform::KytGrid {
    Q_OBJECT

public:
    explicit RegulationGrid(QWidget* parent = nullptr);

    // Adds the rows of the working settings; a grid may keep the settings to look at while the dialog is open.
    virtual void Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) = 0;
    // Writes every row into the target, in order. Before each row, writing is set to the name of the total that
    // it holds, so that a value the target refuses (with the library's error) can be told by its total.
    void Store(kytdb::PilotSettings& target, QString& writing) const;
    // The first whole number met twice in the column, going down the rows; zeros never count.
    std::optional<double> FindDuplicateDays(int column) const;

protected:
    int AddColumn(const QString& caption, int width, platform::GridAlignment alignment,
                  const ColumnRule& rule = ColumnRule());
    // Edits that pass their rule show the number they read as, in its shortest form.
    void ShowAcceptedNumbersShortest() { m_showShortest = true; }

    // A new row with its name in the first column, shown only.
    int AddNamedRow(const QString& name);
    // A right-aligned text box holding a whole number.
    void SetNumberCell(int row, int column, int value, bool enabled, int maxLength = 0);
    void SetTextCell(int row, int column, const QString& text, int maxLength);
    void SetCheckCell(int row, int column, bool checked, bool enabled,
                      platform::GridAlignment alignment = platform::GridAlignment::Left);
    // The cell's text read as a number and rounded for a whole-number setting.
    int16_t WholeCell(int row, int column) const;

    // A maximum of hours: a fixed one as a number the user may change, a rule that works it out for each day as
    // its explanation, shown only. A total without a maximum yet shows a fixed 0 (no maximum).
    void SetLimitCell(int row, int column, const std::shared_ptr<kytdb::ITotalItemLimit>& limit, bool enabled);
    // The new fixed maximum that the cell holds for a target maximum; none where the target's maximum is a rule,
    // which the user cannot change, or where the cell shows a rule's explanation rather than a number.
    std::shared_ptr<kytdb::ITotalItemLimit> LimitToStore(
        int row, int column, const std::shared_ptr<kytdb::ITotalItemLimit>& targetLimit) const;

    virtual void StoreRow(kytdb::PilotSettings& target, int row) const = 0;
    virtual QString TotalName(int row) const;

private:
    void CheckEdit(platform::GridEditEnding* edit);

    std::vector<ColumnRule> m_rules;
    bool m_showShortest = false;
};

}  // namespace kyt
