#pragma once

#include <QString>
#include <array>
#include <memory>

#include "platform/report/ReportRecordset.h"
#include "platform/report/ReportSection.h"
#include "platform/report/ReportTypes.h"

namespace kyt::platform {

// A report's design: an A4 page with its orientation and margins, the five sections with their controls, and the
// record set whose records the detail section prints, one after another.
class ReportLayout {
public:
    // The A4 sheet in twips, portrait.
    static constexpr int kA4Width = 11906;
    static constexpr int kA4Height = 16838;

    ReportLayout();

    ReportSection& Section(ReportSectionKind kind) { return m_sections[static_cast<size_t>(kind)]; }
    const ReportSection& Section(ReportSectionKind kind) const { return m_sections[static_cast<size_t>(kind)]; }
    // The control of that name in any section (letter case ignored); std::invalid_argument when there is none,
    // since a report only asks for controls it made itself.
    ReportControl& Control(const QString& name) const;

    ReportOrientation Orientation() const { return m_orientation; }
    void setOrientation(ReportOrientation orientation) { m_orientation = orientation; }
    // Margins in twips.
    int LeftMargin() const { return m_leftMargin; }
    int TopMargin() const { return m_topMargin; }
    int RightMargin() const { return m_rightMargin; }
    int BottomMargin() const { return m_bottomMargin; }
    void setMargins(int left, int top, int right, int bottom);
    // The sheet as the orientation turns it, and the width between the margins.
    int PageWidth() const;
    int PageHeight() const;
    int PrintWidth() const { return PageWidth() - m_leftMargin - m_rightMargin; }

    // The name of the document, for the preview's caption, the print job and the exports.
    const QString& Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Without a record set the detail section prints no record.
    const std::shared_ptr<ReportRecordset>& DataSource() const { return m_dataSource; }
    void setDataSource(std::shared_ptr<ReportRecordset> records) { m_dataSource = std::move(records); }

    // A field whose change between two records starts a new page; the page header then shows the values of the
    // record that starts the page. Empty: pages break only when they are full.
    const QString& PageBreakField() const { return m_pageBreakField; }
    void setPageBreakField(const QString& field) { m_pageBreakField = field; }

private:
    std::array<ReportSection, 5> m_sections;
    ReportOrientation m_orientation = ReportOrientation::Portrait;
    int m_leftMargin = 1080;
    int m_topMargin = 1080;
    int m_rightMargin = 1080;
    int m_bottomMargin = 1080;
    QString m_title;
    QString m_pageBreakField;
    std::shared_ptr<ReportRecordset> m_dataSource;
};

}  // namespace kyt::platform
