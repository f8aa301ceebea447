#include "kyt/panes/PaneLook.h"

#include <QGroupBox>
#include <QLabel>

namespace kyt::PaneLook {

QFont PaneFont() {
    QFont font;
    // A narrow face where Tahoma is missing, so that captions fit their places.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setPointSizeF(8.4);
    return font;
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
    auto* label = new QLabel(text, &parent);
    label->setObjectName(objectName);
    // The frame's bold caption font is not meant for what lies inside it.
    QFont plain = label->font();
    plain.setBold(false);
    label->setFont(plain);
    Twips::SetGeometry(*label, place);
    return label;
}

QLabel* NewTitle(QWidget& parent, const QString& objectName, const QString& text, const Twips::Rect& place) {
    QLabel* label = NewLabel(parent, objectName, text, place);
    SetTextColour(*label, kTitleBlue);
    return label;
}

void MakeValue(QLabel& label) {
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, kValueGrey);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setFrameStyle(QFrame::Box | QFrame::Plain);
    label.setAlignment(Qt::AlignCenter);
    label.setTextFormat(Qt::PlainText);
}

void SetTextColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

QColor TextColour(const QLabel& label) {
    return label.palette().color(QPalette::WindowText);
}

}  // namespace kyt::PaneLook
