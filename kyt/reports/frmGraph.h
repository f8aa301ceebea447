#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

#include "kyt/toolkit/FormRestore.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace kytdb {
class Pilot;
}

namespace kyt::platform {
class TextPrinter;
}

namespace kyt {

class GraphChart;

// The graph of one crew member's month: a point per day of the day's duty or flight hours, or of one of the duty
// or flight totals with its limit when that is a fixed number. Changing the graph type, the month or the year draws
// it again at once; Print puts it on A4 under a short header.
class frmGraph : public QDialog {
    Q_OBJECT

public:
    // What a graph type plots: the day's own value (total 0) or that duty or flight total.
    enum Kind : int { kDuty = 0, kFlight = 1 };

    explicit frmGraph(QWidget* parent = nullptr);

    // Sets the window up for the crew member and the month of the date and draws the first graph.
    void Initialize(std::shared_ptr<kytdb::Pilot> pilot, double workDate);
    // Draws the chart for the chosen graph type, month and year.
    void RefreshGraph();
    // One page per copy: the header at 1440 twips from the left, then the chart as wide as the page less two
    // inches and three quarters as high; each copy from a new page.
    void PrintGraphPages(platform::TextPrinter& printer, int copies, int pageWidthTwips, const QDate& today) const;

    // The shell's graph command: the window for the crew member, modal over the owner.
    static void ShowGraph(std::shared_ptr<kytdb::Pilot> pilot, double workDate, QWidget* owner);

    GraphChart* gphHours = nullptr;
    QGroupBox* fraGraph = nullptr;
    QComboBox* cmbGraphType = nullptr;
    QGroupBox* fraDate = nullptr;
    QComboBox* cmbMonths = nullptr;
    QSpinBox* udYear = nullptr;
    QPushButton* cmdPrint = nullptr;

private:
    void BuildControls();
    void AddGraphTypes();
    void DrawGraph(int kind, int total, int month, int year);
    void cmdPrint_Click();

    std::shared_ptr<kytdb::Pilot> m_pilot;
    FormRestore m_formRestore;
};

}  // namespace kyt
