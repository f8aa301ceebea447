/*
 * Shows a report in a dialog that lays it out while the window is already usable. The constructor
 * builds the controls and queues the first slice of layout; each slice queues the next until the
 * report says it is finished. The finished flag then opens the way to paging, printing and
 * exporting, and to refitting the zoom on a resize. Every change of page goes through ShowPage,
 * which limits the number, copies the page for the view and refreshes the controls.
 */
#include "platform/report/ReportPreview.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/report/Report.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportServices.h"

namespace kyt::platform {
namespace {

// A slice of the layout between two looks at the window: short enough that it keeps drawing and Close is taken at
// once however slow the records are to lay out, long enough that laying out costs little more than in one go.
constexpr int kSliceMs = 40;
// These two are positions in kZoomChoices and, since the combo box is filled from that array in
// order, also its indexes. Moving the first two entries means changing these as well.
constexpr int kWholePage = 0;
constexpr int kPageWidth = 1;
constexpr double kTwipsPerPixel = 15.0;

struct ZoomChoice {
    const char* caption;
    double factor;  // 0 for the two fitted choices
};
constexpr ZoomChoice kZoomChoices[] = {{"Whole Page", 0}, {"Page Width", 0}, {"50%", 0.5}, {"75%", 0.75},
                                       {"100%", 1.0},     {"150%", 1.5},     {"200%", 2.0}};

QToolButton* NavigationButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

ReportPreview::ReportPreview(Report& report, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint), m_report(report) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.Layout().Title().isEmpty() ? tr("Print Preview") : report.Layout().Title());
    setSizeGripEnabled(true);
    BuildControls();
    // As tall as a page at a readable size, but never larger than the screen it opens on.
    QSize size(900, 1000);
    // On a screen with 1920 by 1040 pixels available the limit is 1728 by 936, so the window opens
    // at 900 by 936. Without a screen the size stays 900 by 1000.
    if (const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    UpdateControls();
    // A timer of 0 ms runs its slot from the event loop, so no page is laid out inside the
    // constructor.
    QTimer::singleShot(0, this, &ReportPreview::LayOutSlice);
}

void ReportPreview::BuildControls() {
    auto* bar = new QHBoxLayout;
    cmdPrint = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), tr("&Print..."), this);
    cmdExportPdf = new QPushButton(tr("Export P&DF..."), this);
    cmdExportHtml = new QPushButton(tr("Export &HTML..."), this);
    cmdFirst = NavigationButton(this, "cmdFirst", QStyle::SP_MediaSkipBackward, tr("First page"));
    cmdPrevious = NavigationButton(this, "cmdPrevious", QStyle::SP_MediaSeekBackward, tr("Previous page"));
    lblPage = new QLabel(this);
    // Room for a five-digit count is reserved, so the buttons beside the label don't shift as the
    // number grows.
    lblPage->setMinimumWidth(fontMetrics().horizontalAdvance(tr("Laying out: 00000 pages")));
    lblPage->setAlignment(Qt::AlignCenter);
    cmdNext = NavigationButton(this, "cmdNext", QStyle::SP_MediaSeekForward, tr("Next page"));
    cmdLast = NavigationButton(this, "cmdLast", QStyle::SP_MediaSkipForward, tr("Last page"));
    cmbZoom = new QComboBox(this);
    for (const ZoomChoice& choice : kZoomChoices) cmbZoom->addItem(tr(choice.caption));
    // Chosen before the signal is connected below, so ApplyZoom does not run while the scroll area
    // and the page view are still missing.
    cmbZoom->setCurrentIndex(kPageWidth);
    cmdClose = new QPushButton(tr("&Close"), this);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdPrint, cmdExportPdf, cmdExportHtml})
        bar->addWidget(control);
    bar->addSpacing(12);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdFirst, cmdPrevious, lblPage, cmdNext, cmdLast, cmbZoom})
        bar->addWidget(control);
    bar->addStretch();
    bar->addWidget(cmdClose);
    picPage = new ReportPageView(m_report.Layout().PageWidth(), m_report.Layout().PageHeight());
    scrPage = new QScrollArea(this);
    scrPage->setObjectName(QStringLiteral("scrPage"));
    scrPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPage->setBackgroundRole(QPalette::Dark);
    // The page view was made without a parent; the scroll area takes ownership of it here.
    scrPage->setWidget(picPage);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scrPage, 1);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { m_report.PrintReport(true, this); });
    connect(cmdExportPdf, &QPushButton::clicked, this,
            [this] { ExportTo(tr("Export PDF"), QStringLiteral(".pdf"), tr("PDF files (*.pdf)"), true); });
    connect(cmdExportHtml, &QPushButton::clicked, this,
            [this] { ExportTo(tr("Export HTML"), QStringLiteral(".html"), tr("HTML files (*.html *.htm)"), false); });
    // The four buttons may ask for a page outside the report, as ShowPage brings the number back
    // into range.
    connect(cmdFirst, &QToolButton::clicked, this, [this] { ShowPage(1); });
    connect(cmdPrevious, &QToolButton::clicked, this, [this] { ShowPage(m_page - 1); });
    connect(cmdNext, &QToolButton::clicked, this, [this] { ShowPage(m_page + 1); });
    connect(cmdLast, &QToolButton::clicked, this, [this] { ShowPage(m_report.PageCount()); });
    connect(cmbZoom, &QComboBox::currentIndexChanged, this, [this] { ApplyZoom(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The condition is tested after the work, so each slice makes at least one LayOutMore call even
// when that call alone takes longer than kSliceMs.
void ReportPreview::LayOutSlice() {
    QElapsedTimer slice;
    slice.start();
    do {
        m_done = m_report.LayOutMore(1);
    } while (!m_done && slice.elapsed() < kSliceMs);
    if (!m_done) {
        UpdateControls();
        // Returning to the event loop between slices lets painting and clicks through. With this
        // object as the timer's context, a pending slice is dropped if the preview is destroyed
        // first.
        QTimer::singleShot(0, this, &ReportPreview::LayOutSlice);
        return;
    }
    // Resizes during the layout left the zoom alone, so it is fitted to the window's present size
    // before the first page appears.
    ApplyZoom();
    ShowPage(1);
    // While the pages were laid out the print and export buttons were off, so the window gave its focus to the next
    // control it could (the zoom or Close), where Tab and Space would close it: the first button takes it back.
    if (focusWidget() == nullptr || focusWidget() == cmbZoom || focusWidget() == cmdClose) cmdPrint->setFocus();
}

// Out-of-range numbers are clamped: in a report of 12 pages, 0 shows page 1 and 13 shows page 12.
void ReportPreview::ShowPage(int number) {
    if (!m_done || m_report.PageCount() == 0) return;
    m_page = std::clamp(number, 1, m_report.PageCount());
    // The preview holds its own copy of the page shown: the report keeps only the few pages last asked for, and
    // printing or exporting asks for them all.
    m_shown = m_report.Page(m_page);
    // The view keeps only this pointer. The member's address stays the same from page to page, but
    // the call is still needed each time because it triggers the repaint.
    picPage->setPage(&m_shown);
    scrPage->verticalScrollBar()->setValue(0);
    UpdateControls();
}

// Until the layout is finished the count is the number of pages so far, so the label shows it as
// progress and the buttons that depend on it stay off.
void ReportPreview::UpdateControls() {
    const int count = m_report.PageCount();
    lblPage->setText(m_done ? tr("Page %1 of %2").arg(m_page).arg(count) : tr("Laying out: %1 pages").arg(count));
    for (QWidget* control : std::initializer_list<QWidget*>{cmdPrint, cmdExportPdf, cmdExportHtml})
        control->setEnabled(m_done);
    cmdFirst->setEnabled(m_done && m_page > 1);
    cmdPrevious->setEnabled(m_done && m_page > 1);
    cmdNext->setEnabled(m_done && m_page < count);
    cmdLast->setEnabled(m_done && m_page < count);
}

// Goes through the combo box, whose change signal runs ApplyZoom; choosing the index already set
// emits nothing.
void ReportPreview::setZoomChoice(int index) {
    cmbZoom->setCurrentIndex(index);
}

// Fitting divides the free pixels by the sheet's size at zoom 1. For portrait A4 in a viewport of
// 1000 by 700, the page width gives 992 / 793.7, about 1.25, while the whole page takes the
// smaller of that and 692 / 1122.5, about 0.62.
void ReportPreview::ApplyZoom() {
    const int choice = cmbZoom->currentIndex();
    // The clamp keeps the array access in bounds when the combo box has no selection and reports
    // -1.
    double zoom = kZoomChoices[std::clamp(choice, 0, static_cast<int>(std::size(kZoomChoices)) - 1)].factor;
    const QSize room = scrPage->viewport()->size() - QSize(8, 8);
    const double fullWidth = m_report.Layout().PageWidth() / kTwipsPerPixel;
    const double fullHeight = m_report.Layout().PageHeight() / kTwipsPerPixel;
    if (choice == kPageWidth) zoom = room.width() / fullWidth;
    if (choice == kWholePage) zoom = std::min(room.width() / fullWidth, room.height() / fullHeight);
    // A viewport smaller than the 8 pixels taken off would give a zoom of zero or less; the floor
    // keeps the sheet's size positive.
    picPage->setZoom(std::max(0.1, zoom));
}

void ReportPreview::ExportTo(const QString& title, const QString& extension, const QString& filter, bool pdf) {
    QString name = m_report.Layout().Title().isEmpty() ? tr("Report") : m_report.Layout().Title();
    // A title may hold characters that no file name may.
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    // A title of "Sales 3/4" exported as PDF is suggested as "Sales 3_4.pdf" in the home
    // directory.
    const QString suggested = QDir::home().filePath(name + extension);
    const QString path = m_report.Services().AskExportPath(this, title, suggested, filter);
    if (path.isEmpty()) return;
    // The refusal is asked for once the path is known and before the export starts, so a refused
    // path never reaches ExportPdf or ExportHtml.
    if (const QString refusal = m_report.Services().ExportRefusal(path); !refusal.isEmpty()) {
        m_report.Services().ShowError(this, refusal);
        return;
    }
    if (pdf) {
        m_report.ExportPdf(path);
    } else {
        m_report.ExportHtml(path);
    }
}

// Keys handled here return without reaching QDialog. Home and End count only with Ctrl; without it
// they go on to the base class like every other key, which keeps Escape closing the dialog.
void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            ShowPage(m_page + 1);
            return;
        case Qt::Key_PageUp:
            ShowPage(m_page - 1);
            return;
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier) return ShowPage(1);
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) return ShowPage(m_report.PageCount());
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the two fitted choices depend on the window's size; for a percentage this sets the same
    // factor again.
    if (m_done) ApplyZoom();
}

}  // namespace kyt::platform
