/*
 * Creates the day panes' controls and gives them their common fonts, colours and places. The
 * factories hand each new control to its Qt parent, which deletes it, so callers keep plain
 * pointers. NewTitle and NewValue start from NewLabel and then change the palette. A frame's bold
 * font passes down to its children, which is why the factories for controls inside it run
 * MakePlain.
 */
#include "kyt/panes/PaneLook.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "kyt/app/Main_module.h"
#include "kyt/toolkit/FittingLabel.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/WindowLook.h"

namespace kyt::PaneLook {
namespace {

// The frame's bold caption font is not meant for what lies inside it.
void MakePlain(QWidget& control) {
    // Starting from the control's own font keeps the family and size it inherited. Setting the
    // weight explicitly, even to not bold, stops the parent's bold from applying to it.
    QFont plain = control.font();
    plain.setBold(false);
    control.setFont(plain);
}

}  // namespace

QString Indexed(const char* name, int index) {
    // The second arg call fills the lowest marker still left, so a name that itself held a marker
    // such as %1 would be given the index in the wrong place.
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QString DaysTitle(int days) {
    return QString::number(days) + QStringLiteral(" Day");
}

QFont PaneFont() {
    return WindowLook::ProgramFont(8.4);
}

void SetUpPane(QWidget& pane, const QString& objectName, const Twips::Rect& place) {
    pane.setObjectName(objectName);
    pane.setFont(PaneFont());
    Twips::SetGeometry(pane, place);
}

QGroupBox* NewFrame(QWidget& pane, const QString& objectName, const QString& title, const Twips::Rect& place) {
    auto* frame = new QGroupBox(title, &pane);
    frame->setObjectName(objectName);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    Twips::SetGeometry(*frame, place);
    return frame;
}

QLabel* NewLabel(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place) {
    // Places were designed for one face; at another a caption is condensed to its place rather than cut.
    auto* label = new FittingLabel(text, &parent);
    label->setObjectName(objectName);
    MakePlain(*label);
    Twips::SetGeometry(*label, place);
    return label;
}

QLabel* NewTitle(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place) {
    QLabel* label = NewLabel(parent, objectName, text, place);
    SetTextColour(*label, kTitleBlue);
    return label;
}

QLabel* NewValue(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place) {
    QLabel* label = NewLabel(parent, objectName, text, place);
    MakeValue(*label);
    return label;
}

MaskedBox* NewMaskedBox(QWidget& parent, const QString& objectName, const QString& mask, const Twips::Rect& place) {
    auto* box = new MaskedBox(objectName, mask, &parent);
    MakePlain(*box);
    Twips::SetGeometry(*box, place);
    return box;
}

QLineEdit* NewHoursDisplay(QWidget& parent, const QString& objectName, const Twips::Rect& place) {
    auto* box = new QLineEdit(&parent);
    box->setObjectName(objectName);
    MakePlain(*box);
    Twips::SetGeometry(*box, place);
    // Disabling comes before the palette is read, so the copy includes whatever that call set and
    // only the disabled text colour is replaced.
    Main_module::DisableInputControl(*box);
    // The hours are the day's figures, not a choice that is off: they read as plainly as the value labels.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

QCheckBox* NewCheckBox(QWidget& parent, const QString& objectName, const QString& caption, const Twips::Rect& place) {
    auto* box = new QCheckBox(caption, &parent);
    box->setObjectName(objectName);
    MakePlain(*box);
    Twips::SetGeometry(*box, place);
    return box;
}

void MakeValue(QLabel& label) {
    // A label does not normally paint its own background; without this the grey set below would
    // not show.
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, kValueGrey);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setFrameStyle(QFrame::Box | QFrame::Plain);
    label.setAlignment(Qt::AlignCenter);
    // By default a QLabel guesses whether its text is rich text. Plain text shows the characters
    // as they are.
    label.setTextFormat(Qt::PlainText);
}

void SetTextColour(QWidget& control, const QColor& colour) {
    QPalette palette = control.palette();
    // WindowText is the role that labels draw their text with, and TextColour reads the same one;
    // a line edit draws with Text instead. MakeValue sets this role to black, so a special colour
    // for a value label has to be set after it.
    palette.setColor(QPalette::WindowText, colour);
    control.setPalette(palette);
}

QColor TextColour(const QWidget& control) {
    return control.palette().color(QPalette::WindowText);
}

}  // namespace kyt::PaneLook
