#include "kyt/toolkit/WindowLook.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kyt::WindowLook {

void SetWhiteBackground(QWidget& window) {
    window.setAutoFillBackground(true);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // move() places the frame's top left corner.
        const QRect frame(QPoint(), FrameOf(window).size());
        window.move(screen->availableGeometry().center() - frame.center());
    }
}

namespace {

// The frame the window manager last gave a window of the program, which a window it has not framed yet is most
// likely to get: none until one is framed.
QMargins& LastFrameMargins() {
    static QMargins margins;
    return margins;
}

}  // namespace

QSize RoomOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QWindow* handle = window.windowHandle();
    QMargins margins = handle != nullptr ? handle->frameMargins() : QMargins();
    // Sized before the window manager has framed it, a window as tall as the screen would run its frame off it.
    if (!margins.isNull()) {
        LastFrameMargins() = margins;
    } else {
        margins = LastFrameMargins();
    }
    return screen->availableGeometry().size().shrunkBy(margins);
}

QRect FrameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || !window.isWindow()) return window.frameGeometry();
    return window.geometry().marginsAdded(handle->frameMargins());
}

QPoint ClearOf(const QRect& owner, const QSize& size, const QRect& screen) {
    constexpr int kGap = 8;
    const int across = owner.center().x() - size.width() / 2;
    const int down = owner.center().y() - size.height() / 2;
    const QPoint places[] = {{across, owner.bottom() + 1 + kGap},
                             {across, owner.top() - kGap - size.height()},
                             {owner.right() + 1 + kGap, down},
                             {owner.left() - kGap - size.width(), down}};
    QPoint best;
    qint64 leastCovered = -1;
    for (const QPoint& place : places) {
        // Kept on the screen, where it may come to cover part of the owner.
        const QPoint kept = KeptOnScreen(QRect(place, size), screen);
        const QRect covered = QRect(kept, size).intersected(owner);
        const qint64 area = covered.isEmpty() ? 0 : qint64{covered.width()} * covered.height();
        if (leastCovered < 0 || area < leastCovered) {
            best = kept;
            leastCovered = area;
        }
        if (area == 0) break;
    }
    return best;
}

QPoint KeptOnScreen(const QRect& frame, const QRect& screen) {
    return {std::clamp(frame.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width())),
            std::clamp(frame.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height()))};
}

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect frame = FrameOf(window);
    const QPoint kept = KeptOnScreen(frame, screen->availableGeometry());
    // The frame moves, and the window with it: move() places the frame's top left corner.
    if (kept != frame.topLeft()) window.move(kept);
}

void PlaceClearOf(QWidget& window, const QWidget& owner) {
    const QWidget& frame = *owner.window();
    const QScreen* screen = frame.screen() != nullptr ? frame.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QSize size = window.isVisible() ? window.frameGeometry().size() : window.sizeHint();
    window.move(ClearOf(frame.frameGeometry(), size, screen->availableGeometry()));
}

QFont ProgramFont(qreal pointSize) {
    // A fixed stand-in face would look foreign on the desktop and may lack its glyphs; the desktop's own face reads
    // as the user expects, and the windows make room for its texts.
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font =
        QFontDatabase::hasFamily(tahoma) ? QFont(tahoma) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(pointSize);
    return font;
}

QFont CondensedToFit(const QFont& font, const QString& text, int width) {
    // Narrower than this a text no longer reads as the same face.
    constexpr int kNarrowestStretch = 60;
    const auto needed = [&text](const QFont& candidate) { return QFontMetrics(candidate).horizontalAdvance(text); };
    if (text.isEmpty() || width <= 0 || needed(font) <= width) return font;
    QFont narrow = font;
    const int full = font.stretch() > 0 ? font.stretch() : 100;
    // The proportional guess, then down until the rounding of the glyphs lets the text fit; never past the narrowest.
    int stretch = std::clamp(full * width / needed(font), kNarrowestStretch, full - 1);
    narrow.setStretch(stretch);
    while (needed(narrow) > width && stretch > kNarrowestStretch) narrow.setStretch(--stretch);
    return narrow;
}

QIcon ArrowPicture(bool up) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(16, 3);
    arrow.lineTo(29, 17);
    arrow.lineTo(21, 17);
    arrow.lineTo(21, 29);
    arrow.lineTo(11, 29);
    arrow.lineTo(11, 17);
    arrow.lineTo(3, 17);
    arrow.closeSubpath();
    if (!up) painter.setTransform(QTransform(1, 0, 0, -1, 0, 32));
    painter.setPen(QPen(QColor(0, 100, 0), 1.5));
    painter.setBrush(QColor(0, 160, 0));
    painter.drawPath(arrow);
    return QIcon(picture);
}

}  // namespace kyt::WindowLook
