/*
 * Builds the controls of a section and finds them by name. The public Add methods all go through
 * the private Add, which refuses a repeated name and keeps ownership in the section; callers get a
 * reference to set up further.
 */
#include "platform/report/ReportSection.h"

#include <stdexcept>

namespace kyt::platform {

ReportControl& ReportSection::Add(ReportControlKind kind, const QString& name, const QRect& twips) {
    // Controls without a name may repeat; names differing only in letter case count as the same.
    if (!name.isEmpty() && Control(name) != nullptr)
        throw std::invalid_argument("report section: a second control named " + name.toStdString());
    // Held by pointer, so references handed out earlier stay valid when the vector grows.
    m_controls.push_back(std::make_unique<ReportControl>(kind, name, twips));
    return *m_controls.back();
}

ReportControl& ReportSection::AddLabel(const QString& name, const QRect& twips, const QString& caption) {
    ReportControl& label = Add(ReportControlKind::Label, name, twips);
    label.setCaption(caption);
    return label;
}

ReportControl& ReportSection::AddTextBox(const QString& name, const QRect& twips, const QString& dataField) {
    ReportControl& box = Add(ReportControlKind::TextBox, name, twips);
    box.setDataField(dataField);
    return box;
}

ReportControl& ReportSection::AddLine(const QString& name, int x1, int y1, int x2, int y2) {
    // The size carries the direction and may be negative: from x 100 to x 40 the width is -60.
    return Add(ReportControlKind::Line, name, QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1)));
}

ReportControl& ReportSection::AddBox(const QString& name, const QRect& twips) {
    return Add(ReportControlKind::Box, name, twips);
}

ReportControl* ReportSection::Control(const QString& name) const {
    for (const auto& control : m_controls) {
        if (control->Name().compare(name, Qt::CaseInsensitive) == 0) return control.get();
    }
    return nullptr;
}

}  // namespace kyt::platform
