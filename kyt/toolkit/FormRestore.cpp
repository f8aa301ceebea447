#include "kyt/toolkit/FormRestore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/toolkit/WindowState.h"

namespace kyt {
namespace {

// A window whose corner lies closer than this to the screen's right or bottom edge cannot be grabbed.
constexpr int32_t kOnScreenMargin = 1000;
// How long after its showing a window manager may still be placing a window and framing it.
constexpr qint64 kPlacingMs = 2000;

}  // namespace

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
        if (top >= 0) m_form->move(m_form->pos().x(), Twips::ToPixels(top));
        if (left >= 0) m_form->move(Twips::ToPixels(left), m_form->pos().y());
    }
    if (m_restoreSize) {
        const int32_t width = ReadNumber(SettingsKeys::kWidth, SettingsKeys::kNotAppliedDefault);
        const int32_t height = ReadNumber(SettingsKeys::kHeight, SettingsKeys::kNotAppliedDefault);
        if (width >= 0) Twips::SetWindowSize(*m_form, width, Twips::WindowHeight(*m_form));
        if (height >= 0) Twips::SetWindowSize(*m_form, Twips::WindowWidth(*m_form), height);
    }
    if (m_restorePosition) MoveOnScreenIfOff();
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

void FormRestore::FitIfFramed() {
    if (!m_form || !m_form->isVisible()) return;
    const QSize frame = WindowLook::FrameOf(*m_form).size() - m_form->size();
    // Until the window manager has placed the window in its frame, whatever it tells may still be the place it
    // was given before (a title bar above the screen, a frame it had before it was last hidden): each word of it is
    // looked at. From then on only a frame of another size is, and the user may put the window where they like.
    if (frame != m_fittedFrame || (m_placing.isValid() && !m_placing.hasExpired(kPlacingMs))) FitOnScreen();
}

void FormRestore::MoveOnScreenIfOff() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const int32_t screenWidth = Twips::FromPixels(screen->geometry().width());
    const int32_t screenHeight = Twips::FromPixels(screen->geometry().height());
    const int32_t left = Twips::FromPixels(m_form->pos().x());
    const int32_t top = Twips::FromPixels(m_form->pos().y());
    if (left < 0 || left > screenWidth - kOnScreenMargin || top < 0 || top > screenHeight - kOnScreenMargin) {
        m_form->move(0, 0);
    }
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
    if (screen == nullptr) return m_form->pos();
    return WindowLook::KeptOnScreen(WindowLook::FrameOf(*m_form), screen->availableGeometry());
}

bool FormRestore::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window, or the program hiding it, is its unload: whatever the window does then, its placement
    // is written. A hide the system sends (minimising) is not.
    if (watched == m_form &&
        (event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous()))) {
        Save();
    }
    // The frame is known once the window shows, or, where a window manager draws it, once the window is in it,
    // which the window system tells by no event of the window's own but by its showing on the screen: the window
    // is fitted again with it.
    if (watched == m_form && event->type() == QEvent::Show && !event->spontaneous()) {
        FitOnScreen();
        m_placing.start();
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
