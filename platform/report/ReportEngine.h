#pragma once

#include <deque>
#include <vector>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPage.h"

namespace kyt::platform {

// Lays a report out into pages: the report header, then on every page the page header, the detail section once per
// record while it fits above the page footer, the report footer after the last record, and the page footer at the
// foot of every page. A section is never split: one that does not fit starts the next page. Page numbers ("%p",
// "%P") are filled in by a second pass once the number of pages is known.
//
// The layout may be done piece by piece (Step), so that a window can show its progress; the layout must not change
// meanwhile. Step keeps only where each page begins, not what stands on it: a page is laid out again from there when
// it is asked for (Page), so that the memory a report takes is that of its records and of the few pages in use,
// whatever its length.
class ReportEngine {
public:
    explicit ReportEngine(const ReportLayout& layout);

    // Lays out at most that many more records (with the sections before and after them); true once the whole
    // report is laid out.
    bool Step(int records);
    bool Done() const { return m_state == State::Done; }
    // The pages begun so far.
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // The records laid out so far, of the records.
    int RecordsLaidOut() const { return m_nextRecord; }
    int RecordCount() const;
    // The page of that number, from 1, once Done. The reference holds until a few other pages were asked for.
    const ReportPage& Page(int number);
    // Every page, held at once; lays out the rest of the report first.
    const std::vector<ReportPage>& Pages();

    // The whole report at once.
    static std::vector<ReportPage> LayOut(const ReportLayout& layout);

private:
    enum class State { NotStarted, Details, Done };
    // Where a page begins: the record whose detail section opens it (the record count for the report footer) and
    // the record its page header was formatted for. The first page begins with the report header.
    struct PageStart {
        int record;
        int headerRecord;
    };
    // Pages laid out again and kept for those who show or print them one after another.
    static constexpr size_t kPagesKept = 4;
    // A section formatted for one record, its items placed from y = 0.
    struct Block {
        std::vector<ReportItem> items;
        // Beside each item: its text while it waits for the page numbers, else empty.
        std::vector<QString> numberedTexts;
        double height = 0.0;
    };
    // An item placed on a page whose text waits for the page numbers.
    struct Numbered {
        size_t page;
        size_t item;
        QString text;
    };

    Block Format(const ReportSection& section, int record) const;
    // The control's item before its section pushes it down; growth is how much taller it grew.
    ReportItem ItemOf(const ReportControl& control, int record, QString& numberedText, double& growth) const;
    QString TextOf(const ReportControl& control, int record) const;
    // Places the block where the last one ended, beginning a new page first when it does not fit.
    void Flow(const Block& block);
    // Whether the record starts a new page because the layout's page break field changed with it.
    bool BreaksPage(int record) const;
    void Place(const Block& block, double top);
    void StartPage(bool withPageHeader);
    void FinishPage();
    void NumberPages(int totalPages);
    // The page laid out again from where it begins, with its page numbers.
    ReportPage LayOutPage(int number) const;
    // Only while a page is laid out again: true once the next page began.
    bool PageEnded() const { return m_onePage && m_pages.size() > 1; }
    double FlowBottom() const;

    const ReportLayout& m_layout;
    State m_state = State::NotStarted;
    int m_nextRecord = 0;
    // The record whose section is being placed, and that of the page header in force.
    int m_flowing = -1;
    int m_headerRecord = 0;
    // Laying out one page again: what stands on the pages is kept, and the record that opens it breaks no page.
    bool m_onePage = false;
    int m_noBreakAt = -1;
    double m_y = 0.0;
    // Whether anything but the page header stands on the current page.
    bool m_pageHasContent = false;
    Block m_pageHeader;
    Block m_pageFooter;
    // Every page begun, without what stands on it unless one page is laid out again.
    std::vector<ReportPage> m_pages;
    std::vector<PageStart> m_starts;
    std::vector<Numbered> m_numbered;
    std::deque<ReportPage> m_kept;
    std::vector<ReportPage> m_all;
};

}  // namespace kyt::platform
