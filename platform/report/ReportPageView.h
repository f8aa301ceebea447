#pragma once

#include <QWidget>

namespace kyt::platform {

struct ReportPage;

// Shows one laid-out page on the screen at a zoom factor (1 is the sheet's real size).
class ReportPageView : public QWidget {
    Q_OBJECT

public:
    ReportPageView(int pageWidthTwips, int pageHeightTwips, QWidget* parent = nullptr);

    // The page to show; nullptr shows an empty sheet. The page must outlive its showing.
    void setPage(const ReportPage* page);
    double Zoom() const { return m_zoom; }
    void setZoom(double zoom);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ReportPage* m_page = nullptr;
    int m_pageWidth;
    int m_pageHeight;
    double m_zoom = 1.0;
};

}  // namespace kyt::platform
