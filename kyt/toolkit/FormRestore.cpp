#include "kyt/toolkit/FormRestore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/toolkit/WindowState.h"

namespace kyt {
namespace {

// A window whose corner lies closer than this to the screen's right or bottom edge cannot be grabbed.
constexpr int32_t kOnScreenMargin = 1000;
// How long after its showing, and after its framing, a window manager may still be placing a window.
constexpr qint64 kPlacingMs = 2000;
// How often a window is looked at while it is placed.
constexpr int kWatchMs = 50;

// The place, or the screen's top left corner where the window's corner would lie off the screen or too near its
// right or bottom edge to be grabbed.
QPoint OnScreenOrCorner(const QPoint& place) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return place;
    const int32_t screenWidth = Twips::FromPixels(screen->geometry().width());
    const int32_t screenHeight = Twips::FromPixels(screen->geometry().height());
    const int32_t left = Twips::FromPixels(place.x());
    const int32_t top = Twips::FromPixels(place.y());
    if (left < 0 || left > screenWidth - kOnScreenMargin || top < 0 || top > screenHeight - kOnScreenMargin) return {};
    return place;
}

}  // namespace

FormRestore::FormRestore() {
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &FormRestore::FitIfFramed);
}

void FormRestore::Initialize(QWidget* frmForm, const QString& strRegAppName, bool bRestorePosition,
                             const QString& strUniqueID, bool bRestoreSize) {
    if (m_form) m_form->removeEventFilter(this);
    m_form = frmForm;
    m_appName = strRegAppName;
    m_restorePosition = bRestorePosition;
    m_uniqueId = strUniqueID;
    m_restoreSize = bRestoreSize;
    if (!m_form) return;
    m_form->installEventFilter(this);
    Apply();
}

void FormRestore::Restore(const QString& strUniqueID) {
    m_uniqueId = strUniqueID;
    if (m_form) Apply();
}

QString FormRestore::Section() const {
    return SettingsKeys::FormSection(m_form ? m_form->objectName() : QString(), m_uniqueId);
}

int32_t FormRestore::ReadNumber(const char* key, const char* defaultValue) const {
    return SettingsStore::GetNumber(m_appName, Section(), QString::fromLatin1(key),
                                    QString::fromLatin1(defaultValue).toInt());
}

void FormRestore::Write(const char* key, int32_t value) const {
    SettingsStore::SaveSetting(m_appName, Section(), QString::fromLatin1(key), QString::number(value));
}

void FormRestore::Apply() {
    const auto state =
        static_cast<WindowState::Value>(ReadNumber(SettingsKeys::kWindowState, SettingsKeys::kWindowStateDefault));
    WindowState::Set(*m_form, state);
    // A minimised or maximised window keeps its designed normal placement.
    if (WindowState::Of(*m_form) != WindowState::kytNormal) return;

    if (m_restorePosition) {
        const int32_t top = ReadNumber(SettingsKeys::kTop, SettingsKeys::kNotAppliedDefault);
        const int32_t left = ReadNumber(SettingsKeys::kLeft, SettingsKeys::kNotAppliedDefault);
        // The place a hidden window tells may be off by the frame it had: the one it was left at counts.
        QPoint place = m_givenPlace.value_or(m_form->pos());
        if (top >= 0) place.setY(Twips::ToPixels(top));
        if (left >= 0) place.setX(Twips::ToPixels(left));
        place = OnScreenOrCorner(place);
        if (place != m_form->pos()) m_form->move(place);
        if (!m_framed && m_form->testAttribute(Qt::WA_Moved)) m_givenPlace = place;
    }
    if (m_restoreSize) {
        const int32_t width = ReadNumber(SettingsKeys::kWidth, SettingsKeys::kNotAppliedDefault);
        const int32_t height = ReadNumber(SettingsKeys::kHeight, SettingsKeys::kNotAppliedDefault);
        if (width >= 0) Twips::SetWindowSize(*m_form, width, Twips::WindowHeight(*m_form));
        if (height >= 0) Twips::SetWindowSize(*m_form, Twips::WindowWidth(*m_form), height);
    }
    FitOnScreen();
}

// A size saved on a larger screen, or one that a window's content once widened, would put the window's edges, its
// menus among them, out of reach at every later start: it is brought down to the screen's, and the window onto it.
void FormRestore::FitOnScreen() {
    if (WindowState::Of(*m_form) != WindowState::kytNormal) return;
    m_fittedFrame = WindowLook::FrameOf(*m_form).size() - m_form->size();
    const QSize fitted = m_form->size().boundedTo(WindowLook::RoomOnScreen(*m_form));
    if (fitted != m_form->size()) m_form->resize(fitted);
    // A window that reaches past the right or bottom edge comes in whole; one on the screen stays where it is.
    WindowLook::KeepOnScreen(*m_form);
}

void FormRestore::StartPlacing() {
    m_framed = false;
    // A window the program never placed is where the window manager puts it.
    if (!m_givenPlace && m_form->testAttribute(Qt::WA_Moved)) m_givenPlace = m_form->pos();
    m_placing.start();
    m_watch.start();
}

void FormRestore::FitIfFramed() {
    if (!m_form || !m_form->isVisible()) {
        m_watch.stop();
        return;
    }
    const bool placing = m_placing.isValid() && !m_placing.hasExpired(kPlacingMs);
    if (!m_framed) {
        // Framed once it shows on the screen with a frame: a window shown again may tell the frame it had before it
        // was hidden, or none, and the window manager may tell passing places of it, until it has framed it again.
        const QWindow* handle = m_form->windowHandle();
        if (handle == nullptr || !handle->isExposed() || handle->frameMargins().isNull()) {
            if (!placing) m_watch.stop();
            return;
        }
        m_framed = true;
        m_placing.start();
        const std::optional<QPoint> place = std::exchange(m_givenPlace, std::nullopt);
        // A minimised or maximised window keeps its place for when it is normal again.
        if (place && WindowState::Of(*m_form) == WindowState::kytNormal) MoveFrameTo(*place);
        FitOnScreen();
        return;
    }
    const QSize frame = WindowLook::FrameOf(*m_form).size() - m_form->size();
    // Until the window manager has placed the window in its frame, whatever it tells may still be the place it
    // was given before (a title bar above the screen, a frame it had before it was last hidden): each word of it is
    // looked at. From then on only a frame of another size is, or a title bar above the screen, which no user can
    // drag there and no one could grab again: a window manager on a busy machine may tell it after any while. The
    // user may put the window anywhere else they like.
    if (frame != m_fittedFrame || placing || TitleBarAboveScreen()) FitOnScreen();
    if (!placing) m_watch.stop();
}

void FormRestore::MoveFrameTo(const QPoint& place) {
    // The window system may have put the window's own area where its frame was asked to go, and told nothing of it
    // where that is where the window was before it was hidden: the window then still has the place it was given,
    // and a move there alone would ask nothing. A step beside it first makes the move one the window manager hears.
    if (m_form->pos() == place) m_form->move(place + QPoint(0, 1));
    m_form->move(place);
}

bool FormRestore::TitleBarAboveScreen() const {
    const QScreen* screen = m_form->screen() != nullptr ? m_form->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr && WindowLook::FrameOf(*m_form).top() < screen->availableGeometry().top();
}

void FormRestore::Save() {
    if (!m_form) return;
    const WindowState::Value state = WindowState::Of(*m_form);
    Write(SettingsKeys::kWindowState, state);
    // The last placement written in the normal state stays.
    if (state != WindowState::kytNormal) return;
    if (m_restorePosition) {
        // A frame partly off the screen (a title bar above its top) is stored where it comes whole onto it, as the
        // next opening would bring it: a place off the screen would not be applied, and the window's own would be.
        const QPoint place = StoredPlace();
        Write(SettingsKeys::kTop, Twips::FromPixels(place.y()));
        Write(SettingsKeys::kLeft, Twips::FromPixels(place.x()));
    }
    if (m_restoreSize) {
        Write(SettingsKeys::kWidth, Twips::WindowWidth(*m_form));
        Write(SettingsKeys::kHeight, Twips::WindowHeight(*m_form));
    }
}

QPoint FormRestore::StoredPlace() const {
    const QScreen* screen = m_form->screen() != nullptr ? m_form->screen() : QGuiApplication::primaryScreen();
    QRect frame = WindowLook::FrameOf(*m_form);
    // Until the window manager has framed it again, the window is where it was left or put.
    if (m_givenPlace && !m_framed) frame.moveTopLeft(*m_givenPlace);
    if (screen == nullptr) return frame.topLeft();
    return WindowLook::KeptOnScreen(frame, screen->availableGeometry());
}

bool FormRestore::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window, or the program hiding it, is its unload: whatever the window does then, its placement
    // is written. A hide the system sends (minimising) is not.
    if (watched == m_form &&
        (event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous()))) {
        Save();
    }
    // Shown again, the window's frame goes where it was left, whatever the window system tells of its place while
    // it is hidden; a place the program gives it meanwhile, or before it is framed, goes in its stead.
    if (watched == m_form && event->type() == QEvent::Hide && !event->spontaneous()) {
        if (m_framed) m_givenPlace = WindowLook::FrameOf(*m_form).topLeft();
        m_framed = false;
    }
    // A hidden window's moves may be the window system's own reckoning of its frame.
    if (watched == m_form && event->type() == QEvent::Move && !event->spontaneous() && !m_framed &&
        m_form->isVisible())
        m_givenPlace = m_form->pos();
    // The frame is known once the window shows, or, where a window manager draws it, once the window is in it,
    // which the window system tells by no event of the window's own but by its showing on the screen: the window
    // is fitted again with it.
    if (watched == m_form && event->type() == QEvent::Show && !event->spontaneous()) {
        FitOnScreen();
        StartPlacing();
        if (QWindow* handle = m_form->windowHandle()) handle->installEventFilter(this);
    }
    // The window system's word of the window's place may follow its showing, and the frame's after that: looked at
    // once it is in.
    const bool placed = (m_form && watched == m_form->windowHandle() && event->type() == QEvent::Expose) ||
                        (watched == m_form && event->type() == QEvent::Move && event->spontaneous());
    if (placed) QTimer::singleShot(0, this, [this] { FitIfFramed(); });
    return QObject::eventFilter(watched, event);
}

}  // namespace kyt
