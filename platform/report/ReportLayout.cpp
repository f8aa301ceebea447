/*
 * Sets up a report's five sections, searches them for a named control and works out the sheet's
 * size from its orientation.
 */
#include "platform/report/ReportLayout.h"

#include <stdexcept>

namespace kyt::platform {

// Section() indexes this array with the kind's numeric value, so the order here must match the
// enum's.
ReportLayout::ReportLayout()
    : m_sections{ReportSection(ReportSectionKind::ReportHeader), ReportSection(ReportSectionKind::PageHeader),
                 ReportSection(ReportSectionKind::Detail), ReportSection(ReportSectionKind::PageFooter),
                 ReportSection(ReportSectionKind::ReportFooter)} {}

ReportControl& ReportLayout::Control(const QString& name) const {
    for (const ReportSection& section : m_sections) {
        if (ReportControl* control = section.Control(name)) return *control;
    }
    throw std::invalid_argument("report layout: no control " + name.toStdString());
}

void ReportLayout::setMargins(int left, int top, int right, int bottom) {
    m_leftMargin = left;
    m_topMargin = top;
    m_rightMargin = right;
    m_bottomMargin = bottom;
}

// Landscape gives 16838 twips, and with the default margins of 1080 PrintWidth() is then 14678.
int ReportLayout::PageWidth() const {
    return m_orientation == ReportOrientation::Portrait ? kA4Width : kA4Height;
}

int ReportLayout::PageHeight() const {
    return m_orientation == ReportOrientation::Portrait ? kA4Height : kA4Width;
}

}  // namespace kyt::platform
