#pragma once

#include <QDialog>

#include "platform/report/ReportPage.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kyt::platform {

class Report;
class ReportPageView;

// The modal preview of a report: one page at a time at a chosen zoom, moving between pages, printing through the
// print dialog and exporting as PDF or HTML. It lays the report out while it shows, a slice at a time, with the
// number of pages counting up, and offers the pages once the count is final.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    ReportPreview(Report& report, QWidget* owner);

    // The page shown, from 1; 0 while the report is being laid out.
    int CurrentPage() const { return m_page; }
    void ShowPage(int number);
    bool LayoutDone() const { return m_done; }
    // The zoom choices in order: whole page, page width, then the percentages.
    void setZoomChoice(int index);

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExportPdf = nullptr;
    QPushButton* cmdExportHtml = nullptr;
    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdPrevious = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;
    QLabel* lblPage = nullptr;
    QComboBox* cmbZoom = nullptr;
    QPushButton* cmdClose = nullptr;
    QScrollArea* scrPage = nullptr;
    ReportPageView* picPage = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void LayOutSlice();
    void UpdateControls();
    void ApplyZoom();
    void ExportTo(const QString& title, const QString& extension, const QString& filter, bool pdf);

    Report& m_report;
    ReportPage m_shown;
    int m_page = 0;
    bool m_done = false;
};

}  // namespace kyt::platform
