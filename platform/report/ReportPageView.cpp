/*
 * Draws one sheet at a zoom: the widget's fixed size follows the zoom, and the page's items are
 * painted in twips through a scaled painter.
 */
#include "platform/report/ReportPageView.h"

#include <QPainter>
#include <cmath>

#include "platform/report/ReportPage.h"
#include "platform/report/ReportPainter.h"

namespace kyt::platform {
namespace {

// Qt's device-independent pixel is a 96 dpi pixel.
constexpr double kTwipsPerPixel = 15.0;

}  // namespace

ReportPageView::ReportPageView(int pageWidthTwips, int pageHeightTwips, QWidget* parent)
    : QWidget(parent), m_pageWidth(pageWidthTwips), m_pageHeight(pageHeightTwips) {
    setObjectName(QStringLiteral("ReportPageView"));
    // paintEvent fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
}

void ReportPageView::setPage(const ReportPage* page) {
    m_page = page;
    update();
}

void ReportPageView::setZoom(double zoom) {
    m_zoom = zoom;
    setFixedSize(sizeHint());
    update();
}

// Portrait A4 at zoom 1 is 11906 / 15 by 16838 / 15, rounded to 794 by 1123 pixels.
QSize ReportPageView::sizeHint() const {
    return QSize(static_cast<int>(std::lround(m_pageWidth * m_zoom / kTwipsPerPixel)),
                 static_cast<int>(std::lround(m_pageHeight * m_zoom / kTwipsPerPixel)));
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::darkGray);
    // Drawn before the scaling, so the border stays one pixel wide at every zoom.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_page == nullptr) return;
    painter.scale(m_zoom / kTwipsPerPixel, m_zoom / kTwipsPerPixel);
    ReportPainter::PaintPage(painter, *m_page);
}

}  // namespace kyt::platform
