#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "kyt/toolkit/Twips.h"

class QGroupBox;
class QLabel;
class QWidget;

// The look that the day panes share: bold frames, dark blue titles, and value labels on light grey with a single
// border and centred text. Places are twips within the parent.
namespace kyt::PaneLook {

inline const QColor kTitleBlue{0x00, 0x00, 0xC0};
inline const QColor kValueGrey{0xE0, 0xE0, 0xE0};
inline const QColor kBelowZeroRed{0xFF, 0x00, 0x00};

// Tahoma 8.4, or a face of about its width where the system lacks it.
QFont PaneFont();
// Sizes the pane and gives it the panes' font.
void SetUpPane(QWidget& pane, const QString& objectName, const Twips::Rect& place);
QGroupBox* NewFrame(QWidget& pane, const QString& objectName, const QString& title, const Twips::Rect& place);
QLabel* NewLabel(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place);
QLabel* NewTitle(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place);
// Turns a label into a value label.
void MakeValue(QLabel& label);
void SetTextColour(QLabel& label, const QColor& colour);
QColor TextColour(const QLabel& label);

}  // namespace kyt::PaneLook
