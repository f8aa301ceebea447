/*
 * Flows formatted sections down the pages in one pass that records where pages begin, then builds
 * a page's items when the page is asked for. Format turns a section into a block for one record,
 * Flow breaks the page when the block does not fit, and Place moves m_y on. LayOutPage runs the
 * same steps in a second engine with m_onePage set, starting from the recorded place, so both runs
 * must come to the same page breaks. Page numbers are filled in there, since the total is known by
 * then.
 */
#include "platform/report/ReportEngine.h"

#include <algorithm>
#include <numeric>

#include "platform/report/ReportText.h"

namespace kyt::platform {
namespace {

bool HasPageNumbers(const QString& text) {
    return text.contains(QStringLiteral("%p")) || text.contains(QStringLiteral("%P"));
}

ReportItem::Kind ItemKind(ReportControlKind kind) {
    switch (kind) {
        case ReportControlKind::Line:
            return ReportItem::Kind::Line;
        case ReportControlKind::Box:
            return ReportItem::Kind::Box;
        default:
            return ReportItem::Kind::Text;
    }
}

// Whether the block puts anything on paper: a line, a box, a fill or a text that is not empty.
bool PrintsAnything(const std::vector<ReportItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const ReportItem& item) {
        return item.kind != ReportItem::Kind::Text || item.backColor.isValid() || !item.Text().isEmpty();
    });
}

}  // namespace

ReportEngine::ReportEngine(const ReportLayout& layout) : m_layout(layout) {}

std::vector<ReportPage> ReportEngine::LayOut(const ReportLayout& layout) {
    ReportEngine engine(layout);
    return engine.Pages();
}

const ReportPage& ReportEngine::Page(int number) {
    while (!Step(1000)) {
    }
    for (const ReportPage& page : m_kept) {
        if (page.number == number) return page;
    }
    m_kept.push_back(LayOutPage(number));
    // Drops the page laid out longest ago: with four kept, asking for pages 1 to 5 in turn drops
    // page 1. A deque leaves references to the others valid.
    if (m_kept.size() > kPagesKept) m_kept.pop_front();
    return m_kept.back();
}

const std::vector<ReportPage>& ReportEngine::Pages() {
    while (!Step(1000)) {
    }
    if (m_all.empty()) {
        for (int number = 1; number <= PageCount(); ++number) m_all.push_back(LayOutPage(number));
    }
    return m_all;
}

ReportPage ReportEngine::LayOutPage(int number) const {
    // The starts run parallel to the pages, with page 1 at index 0; at() throws for a number
    // outside 1 to PageCount().
    const PageStart& start = m_starts.at(static_cast<size_t>(number - 1));
    ReportEngine again(m_layout);
    again.m_onePage = true;
    if (number > 1) {
        // As the page began: its page header, then the section that opened it, which breaks no page again.
        again.m_headerRecord = start.headerRecord;
        again.m_pageHeader = Format(m_layout.Section(ReportSectionKind::PageHeader), start.headerRecord);
        again.m_pageFooter = Format(m_layout.Section(ReportSectionKind::PageFooter), 0);
        again.StartPage(true);
        again.m_state = State::Details;
        again.m_nextRecord = start.record;
        again.m_noBreakAt = start.record;
    }
    while (!again.Step(1000) && !again.PageEnded()) {
    }
    // StartPage gave this page the number 1 in the fresh engine, so the real one must be set
    // before NumberPages reads it for "%p". The total comes from this engine, which has seen the
    // whole report.
    again.m_pages.front().number = number;
    again.NumberPages(PageCount());
    return std::move(again.m_pages.front());
}

int ReportEngine::RecordCount() const {
    return m_layout.DataSource() ? m_layout.DataSource()->RecordCount() : 0;
}

bool ReportEngine::Step(int records) {
    if (m_state == State::Done) return true;
    if (m_state == State::NotStarted) {
        m_pageHeader = Format(m_layout.Section(ReportSectionKind::PageHeader), 0);
        // The footer is formatted before anything flows, because FlowBottom subtracts its height.
        m_pageFooter = Format(m_layout.Section(ReportSectionKind::PageFooter), 0);
        // The first page opens with the report header and gets its page header below it, so
        // StartPage leaves the page header out.
        StartPage(false);
        Flow(Format(m_layout.Section(ReportSectionKind::ReportHeader), 0));
        Place(m_pageHeader, m_y);
        m_state = State::Details;
    }
    const ReportSection& detail = m_layout.Section(ReportSectionKind::Detail);
    for (int done = 0; done < records && m_nextRecord < RecordCount() && !PageEnded(); ++done) {
        const int record = m_nextRecord++;
        // Set before a break can happen, so that StartPage notes this record as the one that opens
        // the page.
        m_flowing = record;
        if (record != m_noBreakAt && BreaksPage(record)) {
            FinishPage();
            m_headerRecord = record;
            // A field break formats the page header for the new record; a page begun because a
            // section did not fit keeps the header in force.
            m_pageHeader = Format(m_layout.Section(ReportSectionKind::PageHeader), record);
            StartPage(true);
        }
        Flow(Format(detail, record));
    }
    if (m_nextRecord < RecordCount() && !PageEnded()) return false;
    if (!PageEnded()) {
        m_flowing = RecordCount();
        // The footer sees the last record; without records it gets 0, for which TextOf gives an
        // empty field text.
        Flow(Format(m_layout.Section(ReportSectionKind::ReportFooter), std::max(0, RecordCount() - 1)));
        // When one page is laid out again and the report footer moved on to the next, the page
        // wanted already has its page footer.
        if (!PageEnded()) FinishPage();
    }
    m_state = State::Done;
    return true;
}

QString ReportEngine::TextOf(const ReportControl& control, int record) const {
    if (control.Kind() != ReportControlKind::TextBox || control.DataField().isEmpty()) return control.Caption();
    const auto& records = m_layout.DataSource();
    if (!records || record >= records->RecordCount()) return QString();
    const int field = records->FieldIndex(control.DataField());
    return field < 0 ? QString() : records->Text(record, field);
}

ReportItem ReportEngine::ItemOf(const ReportControl& control, int record, QString& numberedText, double& growth) const {
    const QRect& rect = control.Geometry();
    ReportItem item;
    item.kind = ItemKind(control.Kind());
    item.name = control.Name();
    item.font = control.Font();
    item.foreColor = control.ForeColor();
    item.backColor = control.BackColor();
    item.alignment = control.Alignment();
    item.lineWidth = control.LineWidth();
    item.rect = QRectF(rect.left(), rect.top(), rect.width(), rect.height());
    growth = 0.0;
    if (!control.HasText()) return item;
    const QString text = TextOf(control, record);
    // The placeholders are fitted like other text, so growth and font are settled before the real
    // numbers are known.
    if (HasPageNumbers(text)) numberedText = text;
    // A heading or a figure that its box cannot hold at its font prints smaller rather than cut or broken.
    FittedText fitted = ReportText::Fit(text, control.Font(), rect.width(), rect.height(), control.CanGrow());
    item.font = std::move(fitted.font);
    item.lines = std::move(fitted.lines);
    item.lineHeight = fitted.lineHeight;
    if (control.CanGrow()) {
        // Three lines of 240 twips in a box 300 high need 720, so the control grows by 420.
        growth = std::max(0.0, item.lines.size() * item.lineHeight - rect.height());
        item.rect.setHeight(rect.height() + growth);
    }
    return item;
}

ReportEngine::Block ReportEngine::Format(const ReportSection& section, int record) const {
    Block block;
    if (!section.Visible()) return block;
    std::vector<const ReportControl*> controls;
    for (const auto& control : section.Controls()) {
        if (control->Visible()) controls.push_back(control.get());
    }
    // The push below looks at earlier entries alone, so the controls must run from top to bottom.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto* a, const auto* b) { return a->Geometry().top() < b->Geometry().top(); });
    std::vector<double> growth(controls.size(), 0.0);
    std::vector<double> offset(controls.size(), 0.0);
    double push = 0.0;
    for (size_t i = 0; i < controls.size(); ++i) {
        const QRect& rect = controls[i]->Geometry();
        // A control is pushed down as far as the growing controls that end above it were pushed and grew.
        for (size_t j = 0; j < i; ++j) {
            // Positions are compared as designed, before any push. If A grows by 420, B below it
            // moves by 420; if B grows by 100 as well, C below both moves by 520.
            const QRect& above = controls[j]->Geometry();
            if (growth[j] > 0 && above.top() + above.height() <= rect.top())
                offset[i] = std::max(offset[i], offset[j] + growth[j]);
        }
        QString numberedText;
        block.items.push_back(ItemOf(*controls[i], record, numberedText, growth[i]));
        block.items.back().rect.translate(0, offset[i]);
        block.numberedTexts.push_back(numberedText);
        push = std::max(push, offset[i] + growth[i]);
    }
    block.height = section.Height() + push;
    if (section.BackColor().isValid()) {
        ReportItem fill;
        fill.kind = ReportItem::Kind::Fill;
        fill.backColor = section.BackColor();
        fill.rect = QRectF(0, 0, m_layout.PrintWidth(), block.height);
        // Goes in first to lie behind the controls; both lists take an entry so that their indexes
        // still match.
        block.items.insert(block.items.begin(), fill);
        block.numberedTexts.insert(block.numberedTexts.begin(), QString());
    }
    return block;
}

bool ReportEngine::BreaksPage(int record) const {
    if (record == 0 || m_layout.PageBreakField().isEmpty()) return false;
    const auto& records = m_layout.DataSource();
    const int field = records->FieldIndex(m_layout.PageBreakField());
    // Neighbouring records are compared, so the values A, A, B, A break at records 2 and 3,
    // counted from 0. Step asks about existing records, so the data source is there.
    return field >= 0 && records->Text(record, field) != records->Text(record - 1, field);
}

double ReportEngine::FlowBottom() const {
    return m_layout.PageHeight() - m_layout.BottomMargin() - m_pageFooter.height;
}

void ReportEngine::Flow(const Block& block) {
    if (block.height <= 0 && block.items.empty()) return;
    // A page without content takes the block whatever its height, so a section taller than the
    // page runs past the foot instead of leaving an empty page behind.
    if (m_pageHasContent && m_y + block.height > FlowBottom()) {
        // Blank room needs no page of its own: a section that prints nothing (a report footer whose certification
        // is off) ends where the page does.
        if (!PrintsAnything(block.items)) return;
        FinishPage();
        StartPage(true);
    }
    Place(block, m_y);
    m_pageHasContent = true;
}

void ReportEngine::Place(const Block& block, double top) {
    if (m_onePage) {
        ReportPage& page = m_pages.back();
        for (size_t i = 0; i < block.items.size(); ++i) {
            // The index is taken before the item is added, so it points at the item pushed next.
            if (!block.numberedTexts[i].isEmpty())
                m_numbered.push_back({m_pages.size() - 1, page.items.size(), block.numberedTexts[i]});
            page.items.push_back(block.items[i]);
            page.items.back().rect.translate(m_layout.LeftMargin(), top);
        }
    }
    m_y = top + block.height;
}

void ReportEngine::StartPage(bool withPageHeader) {
    ReportPage page;
    page.number = PageCount() + 1;
    m_pages.push_back(std::move(page));
    if (!m_onePage) m_starts.push_back({m_flowing, m_headerRecord});
    m_y = m_layout.TopMargin();
    // The page header placed next does not count as content.
    m_pageHasContent = false;
    if (withPageHeader) Place(m_pageHeader, m_y);
}

void ReportEngine::FinishPage() {
    const double y = m_y;
    Place(m_pageFooter, FlowBottom());
    m_y = y;
}

void ReportEngine::NumberPages(int totalPages) {
    const QString total = QString::number(totalPages);
    for (Numbered& numbered : m_numbered) {
        ReportPage& page = m_pages[numbered.page];
        ReportItem& item = page.items[numbered.item];
        numbered.text.replace(QStringLiteral("%p"), QString::number(page.number)).replace(QStringLiteral("%P"), total);
        // Refits with the font chosen earlier and the grown rectangle, so the numbers change the
        // text but not the box: "Page %p of %P" becomes "Page 3 of 12".
        item.lines = ReportText::FitLines(numbered.text, item.font, item.rect.width(), item.rect.height());
    }
    m_numbered.clear();
}

}  // namespace kyt::platform
