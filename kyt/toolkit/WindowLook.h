#pragma once

#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Small settings of look and place that several windows of the program share.
namespace kyt::WindowLook {

// The window, and the controls that show its background, become white.
void SetWhiteBackground(QWidget& window);
// The window's centre, its frame's where the window manager has given it one, goes to the centre of the primary
// screen's free area.
void CentreOnScreen(QWidget& window);
// The window's frame on the screen: its own area and the frame the window manager gave it, asked of the window
// system (a window manager may give the frame after the window shows, and tell no move of it).
QRect FrameOf(const QWidget& window);
// The size the window's own area may take on its screen's free area: less its frame, which the window manager gives
// the window once it shows; until then, less the frame it last gave a window of the program.
QSize RoomOnScreen(const QWidget& window);
// Where a window of that size stands on the screen's free area clear of the owner's frame: below it, else above,
// else right of it, else left of it; where none is clear, the place that covers least of the owner.
QPoint ClearOf(const QRect& owner, const QSize& size, const QRect& screen);
// Where a window's frame stands moved the least to lie whole on the screen's free area; its top left corner on a
// screen too small for it.
QPoint KeptOnScreen(const QRect& frame, const QRect& screen);
// Moves the window so on its own screen.
void KeepOnScreen(QWidget& window);
// Moves the window so, clear of its owner's window on the owner's screen.
void PlaceClearOf(QWidget& window, const QWidget& owner);
// Tahoma at that size where the system has it, else the desktop's own face at that size.
QFont ProgramFont(qreal pointSize);
// The font condensed just enough for the one-line text to fit the width in pixels: the same face and size, so that
// a text laid out for one face reads whole in another. The font itself when the text fits.
QFont CondensedToFit(const QFont& font, const QString& text, int width);
// The picture of the buttons that move a row: a green arrow of 32 by 32 pixels, pointing up or down.
QIcon ArrowPicture(bool up);

}  // namespace kyt::WindowLook
