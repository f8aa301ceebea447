#pragma once

#include <functional>
#include <vector>

#include "kyt/setup/RegulationGrid.h"

namespace kyt {

// A grid of totals that each hold a few whole numbers and nothing else (look-back days, and for take-offs and
// landings the number required): a name per row and a number cell per column, each read from and written to one
// setting of the row's total.
class NumberTotalsGrid : public RegulationGrid {
    Q_OBJECT

public:
    struct Column {
        QString caption;
        int width = 50;
        int maxLength = 0;  // 0: no limit
        ColumnRule rule;
    };
    // One number of a row's total.
    struct Setting {
        std::function<int16_t(const kytdb::PilotSettings&)> read;
        std::function<void(kytdb::PilotSettings&, int16_t)> write;
    };
    struct Row {
        QString name;
        std::vector<Setting> settings;  // one per number column
    };

    NumberTotalsGrid(const QString& nameCaption, int nameWidth, std::vector<Column> columns, std::vector<Row> rows,
                     QWidget* parent = nullptr);

    void Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) override;

protected:
    void StoreRow(kytdb::PilotSettings& target, int row) const override;

private:
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};

}  // namespace kyt
