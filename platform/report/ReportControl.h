#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "platform/report/ReportTypes.h"

namespace kyt::platform {

// One control of a report section: a label, a text box, a line or a box. Its rectangle is in twips from the top
// left corner of its section; everything about it may be changed at run time, before the report is laid out.
class ReportControl {
public:
    ReportControl(ReportControlKind kind, const QString& name, const QRect& twips);

    ReportControlKind Kind() const { return m_kind; }
    const QString& Name() const { return m_name; }

    const QRect& Geometry() const { return m_rect; }
    void setGeometry(const QRect& twips) { m_rect = twips; }
    void setLeft(int twips) { m_rect.moveLeft(twips); }
    void setTop(int twips) { m_rect.moveTop(twips); }
    void setWidth(int twips) { m_rect.setWidth(twips); }
    void setHeight(int twips) { m_rect.setHeight(twips); }

    // The fixed text of a label, or of a text box without a field. "%p" prints the page number and "%P" the
    // number of pages.
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    // The record set field a text box shows in the detail section.
    const QString& DataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }

    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Sizes in points.
    const QFont& Font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    void setBold(bool bold) { m_font.setBold(bold); }
    const QColor& ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& color) { m_foreColor = color; }
    // An invalid colour leaves the control transparent.
    const QColor& BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color) { m_backColor = color; }
    ReportAlignment Alignment() const { return m_alignment; }
    void setAlignment(ReportAlignment alignment) { m_alignment = alignment; }
    // A growing control wraps its text and grows downwards to show all of it, pushing what lies below it in its
    // section down. A control that does not grow shows the lines that fit, the last one cut with "…".
    bool CanGrow() const { return m_canGrow; }
    void setCanGrow(bool canGrow) { m_canGrow = canGrow; }
    // The pen of a line or a box.
    int LineWidth() const { return m_lineWidth; }
    void setLineWidth(int twips) { m_lineWidth = twips; }

    bool HasText() const { return m_kind == ReportControlKind::Label || m_kind == ReportControlKind::TextBox; }

private:
    ReportControlKind m_kind;
    QString m_name;
    QRect m_rect;
    QString m_caption;
    QString m_dataField;
    bool m_visible = true;
    QFont m_font;
    QColor m_foreColor = Qt::black;
    QColor m_backColor;
    ReportAlignment m_alignment = ReportAlignment::Left;
    bool m_canGrow = false;
    int m_lineWidth = 15;
};

}  // namespace kyt::platform
