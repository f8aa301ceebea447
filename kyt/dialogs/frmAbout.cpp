/*
 * Builds a frameless window from a drawn banner, the title, version, data folder and a short
 * description. The constructor makes and places the controls; Initialise then fills in the title
 * and folder and decides whether the Close button shows, so it has to run before the window means
 * anything to the user. Labels have no click signal, so clicks on the banner and the folder arrive
 * through the event filter, while event() follows the window's activation. Escape, the button, the
 * banner and the loss of activation all end in close().
 */
#include "kyt/dialogs/frmAbout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"

namespace kyt {
namespace {

// The banner: a sky that darkens towards the top, with a horizon and a runway vanishing into it.
QPixmap BannerPicture(const QSize& size) {
    // A new pixmap holds undefined pixels; filling the whole of it with the sky first leaves none
    // of them showing.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(12, 36, 84));
    sky.setColorAt(0.7, QColor(46, 104, 170));
    sky.setColorAt(1.0, QColor(140, 182, 220));
    painter.fillRect(picture.rect(), sky);
    // The ground covers the lowest quarter: at a height of 400 the horizon lies at 300. The
    // gradient still runs over the full height, so its lightest shade, at the very bottom, is
    // painted over.
    const int horizon = size.height() * 3 / 4;
    painter.fillRect(0, horizon, size.width(), size.height() - horizon, QColor(52, 74, 60));
    QPainterPath runway;
    // The runway is centred two thirds of the way across. Its widths are fixed in pixels, 16 at
    // the horizon and 240 at the lower edge, and do not scale with the picture.
    const int centre = size.width() * 2 / 3;
    runway.moveTo(centre - 8, horizon);
    runway.lineTo(centre + 8, horizon);
    runway.lineTo(centre + 120, size.height());
    runway.lineTo(centre - 120, size.height());
    runway.closeSubpath();
    painter.fillPath(runway, QColor(70, 70, 76));
    painter.setPen(QPen(QColor(235, 235, 235), 3, Qt::DashLine));
    painter.drawLine(centre, horizon + 4, centre, size.height());
    return picture;
}

// The parent owns the label and deletes it, so callers keep a plain pointer.
QLabel* NewLabel(QWidget* parent, const char* name, const Twips::Rect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    Twips::SetGeometry(*label, place);
    return label;
}

// The font comes in by value, so the caller's own font stays as it is.
QFont SizedFont(QFont font, double points, bool bold) {
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

// Without a frame there is no title bar and no system close button, so the window needs the ways
// of closing that are set up here and in the handlers below.
frmAbout::frmAbout(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    WindowLook::SetWhiteBackground(*this);
    Twips::SetWindowSize(*this, 10335, 8745);

    picMain = NewLabel(this, "picMain", {0, 0, 10950, 5160});
    // The banner is drawn at the label's size, so the label must have been placed before. It is
    // 10950 twips wide in a window of 10335, and the window cuts off the rest.
    picMain->setPixmap(BannerPicture(picMain->size()));
    picMain->installEventFilter(this);

    // Made after picMain and so stacked above it; the transparent background lets the banner show
    // through. The text comes from Initialise.
    lblApplicationName = NewLabel(this, "lblApplicationName", {300, 180, 9840, 825});
    lblApplicationName->setFont(SizedFont(font(), 24.6, true));
    lblApplicationName->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    lblVersion = NewLabel(this, "lblVersion", {180, 5310, 9105, 555});
    lblVersion->setFont(SizedFont(font(), 9.6, true));
    lblVersion->setText(ProgramInfo::VersionText(ProgramInfo::VersionMajor(), ProgramInfo::VersionMinor(),
                                                 ProgramInfo::VersionRevision()));

    lblDataDirectory = NewLabel(this, "lblDataDirectory", {180, 6540, 8850, 255});
    lblDataDirectory->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    lblDataDirectory->setCursor(Qt::PointingHandCursor);
    lblDataDirectory->setToolTip(tr("Open the data folder"));
    lblDataDirectory->installEventFilter(this);

    txtDetails = new QPlainTextEdit(this);
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    Twips::SetGeometry(*txtDetails, {180, 7020, 4200, 1635});
    txtDetails->setFrameShape(QFrame::NoFrame);
    txtDetails->setReadOnly(true);
    // Disabled as well as read-only, so the text can be neither selected nor focused.
    txtDetails->setEnabled(false);
    txtDetails->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    txtDetails->setPlainText(
        tr("Kyt keeps the duty periods, flight times, logbook and recency checks of pilots and flight crew, "
           "checked against their flight and duty time limits."));

    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Twips::SetGeometry(*cmdClose, {9180, 8340, 1005, 330});
    // Stays hidden until Initialise is called for the About box.
    cmdClose->setVisible(false);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    WindowLook::CentreOnScreen(*this);
}

// A mode other than the two leaves the button as it was, which is hidden on a window just made.
void frmAbout::Initialise(int32_t eDisplayMode, const QString& strWorkingDirectory) {
    m_dataFolder = strWorkingDirectory;
    if (eDisplayMode == kytAboutSplash) cmdClose->setVisible(false);
    if (eDisplayMode == kytAboutBox) cmdClose->setVisible(true);
    lblDataDirectory->setText(strWorkingDirectory);
    lblApplicationName->setText(ProgramInfo::ShortProgramTitle());
}

// The folder is empty until Initialise has run, or when the caller passed none; a click then does
// nothing.
void frmAbout::OpenDataFolder() {
    if (!m_dataFolder.isEmpty()) Prompts().OpenDocument(QUrl::fromLocalFile(m_dataFolder));
}

bool frmAbout::event(QEvent* event) {
    // Set once and never cleared, since the first loss of activation after it closes the window.
    if (event->type() == QEvent::WindowActivate) m_wasActive = true;
    // Turning to another window closes the box; a box that was never active has not lost anything yet.
    if (event->type() == QEvent::WindowDeactivate && m_wasActive) close();
    // The event still goes to the base class after close(). That holds even with
    // Qt::WA_DeleteOnClose, because Qt then deletes the window later, from the event loop.
    return QDialog::event(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // The button is not looked at, so a release of any mouse button counts. The event is not
    // swallowed but passed on below.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == picMain) close();
        if (watched == lblDataDirectory) OpenDataFolder();
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Handled before QDialog sees the key, so that Escape takes the same close() as the other ways
    // out; other keys keep their usual meaning.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kyt
