#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/ReportControl.h"
#include "platform/report/ReportTypes.h"

namespace kyt::platform {

// One of the five sections of a report layout: its height in twips and its controls, in the order they were added.
class ReportSection {
public:
    explicit ReportSection(ReportSectionKind kind) : m_kind(kind) {}

    ReportSectionKind Kind() const { return m_kind; }
    int Height() const { return m_height; }
    void setHeight(int twips) { m_height = twips; }
    // A hidden section takes no room.
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // An invalid colour leaves the section transparent.
    const QColor& BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color) { m_backColor = color; }

    ReportControl& AddLabel(const QString& name, const QRect& twips, const QString& caption);
    // A text box bound to a field of the record set; a blank field leaves it showing its caption.
    ReportControl& AddTextBox(const QString& name, const QRect& twips, const QString& dataField = QString());
    // A line from (x1, y1) to (x2, y2).
    ReportControl& AddLine(const QString& name, int x1, int y1, int x2, int y2);
    ReportControl& AddBox(const QString& name, const QRect& twips);

    // The control of that name (letter case ignored), or nullptr.
    ReportControl* Control(const QString& name) const;
    const std::vector<std::unique_ptr<ReportControl>>& Controls() const { return m_controls; }

private:
    ReportControl& Add(ReportControlKind kind, const QString& name, const QRect& twips);

    ReportSectionKind m_kind;
    int m_height = 0;
    bool m_visible = true;
    QColor m_backColor;
    std::vector<std::unique_ptr<ReportControl>> m_controls;
};

}  // namespace kyt::platform
