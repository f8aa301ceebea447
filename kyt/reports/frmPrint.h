#pragma once

#include <QDialog>
#include <cstdint>

class QDateEdit;
class QLabel;
class QPushButton;

namespace kyt {

// The print dates window: asks one date or a date range for a report and tells the answer by a signal. OK leaves
// the window open, so that the report shows over it; the listener closes it. Cancel closes it and tells nothing.
// The pickers offer only days the library can store, and a range longer than reports may cover is refused at OK.
class frmPrint : public QDialog {
    Q_OBJECT

public:
    // What Initialize asks; any other style sets no date and hides nothing.
    enum Style : int32_t { kytPrintOneDate = 0, kytPrintDateRange = 1 };

    explicit frmPrint(QWidget* parent = nullptr);

    // One date (style 0): the working date. A range (style 1): the working date's calendar month. The caption
    // becomes the report's title.
    void Initialize(const QString& reportTitle, int32_t style, double workDate);

    QLabel* lblBeginDate = nullptr;
    QDateEdit* dtpBeginningDate = nullptr;
    QLabel* lblEndDate = nullptr;
    QDateEdit* dtpEndingDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // Whole dates (OLE dates without a time).
    void PrintReportWithDate(double workDate);
    void PrintReportWithDateRange(double startDate, double endDate);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOK_Click();

    int32_t m_style = kytPrintOneDate;
};

}  // namespace kyt
