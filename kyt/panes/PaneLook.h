#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "kyt/toolkit/Twips.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kyt {
class MaskedBox;
}

// The look that the day panes share: bold frames, dark blue titles, and value labels on light grey with a single
// border and centred text. Places are twips within the parent.
namespace kyt::PaneLook {

inline const QColor kTitleBlue{0x00, 0x00, 0xC0};
inline const QColor kValueGrey{0xE0, 0xE0, 0xE0};
inline const QColor kBelowZeroRed{0xFF, 0x00, 0x00};

// Tahoma 8.4, or a face of about its width where the system lacks it.
QFont PaneFont();
// "lblTitle(2)": the name of a control of a numbered row or column.
QString Indexed(const char* name, int index);
// The title of a total over that many days: "90 Day".
QString DaysTitle(int days);

// Sizes the pane and gives it the panes' font.
void SetUpPane(QWidget& pane, const QString& objectName, const Twips::Rect& place);
QGroupBox* NewFrame(QWidget& pane, const QString& objectName, const QString& title, const Twips::Rect& place);
QLabel* NewLabel(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place);
QLabel* NewTitle(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place);
// A value label: light grey, single border, centred text.
QLabel* NewValue(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place);
// Turns a label into a value label.
void MakeValue(QLabel& label);
// A day-entry box with its input mask ("00", "xxxx"), in the plain font.
MaskedBox* NewMaskedBox(QWidget& parent, const QString& objectName, const QString& mask, const Twips::Rect& place);
// A box of hours that the pane shows but the user does not type into (the logbook fills it): disabled on grey.
// It has no mask, so a value of any length shows in full.
QLineEdit* NewHoursDisplay(QWidget& parent, const QString& objectName, const Twips::Rect& place);
QCheckBox* NewCheckBox(QWidget& parent, const QString& objectName, const QString& caption, const Twips::Rect& place);
void SetTextColour(QWidget& control, const QColor& colour);
QColor TextColour(const QWidget& control);

}  // namespace kyt::PaneLook
