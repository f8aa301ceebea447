#pragma once

#include <QDialog>
#include <QHash>
#include <memory>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"

class QPushButton;

namespace kytdb {
class SummaryItemSetup;
}

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

// Which summary columns the crew summary shows, and in which order: one row per column setup with a tick; the
// rows' order when OK is pressed becomes the column order. Cancel stores nothing.
class frmSummaryItemSetup : public QDialog {
    Q_OBJECT

public:
    enum Column : int { kName = 1, kDisplay = 2 };

    explicit frmSummaryItemSetup(QWidget* owner = nullptr);
    ~frmSummaryItemSetup() override;

    // Lists every column setup in its present order.
    void Form_Load();
    // The key of a setup: its type, "_" and its index.
    static QString SetupKey(const kytdb::SummaryItemSetup& setup);

    // Moves the selected row one place up (-1) or down (+1), keeping its tick.
    void MoveSelectedRow(int step);
    // Sorts the rows by the column, the other way from the sort before.
    void SortByColumn(int column);
    // Stores every row's tick and place, then closes.
    void SaveSetups();

    platform::KytGrid* grdSummaryItemsSetup = nullptr;
    QPushButton* cmdShiftUp = nullptr;
    QPushButton* cmdShiftDown = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void BuildControls();
    void ShowSetupRow(int row, const kytdb::SummaryItemSetup& setup);

    QHash<QString, std::shared_ptr<kytdb::SummaryItemSetup>> m_setups;
    int m_sortOrder = 0;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
};

}  // namespace kyt
