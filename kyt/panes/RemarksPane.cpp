/*
 * Shows the day's remarks in a single-line box and writes them back to the day. Display loads the
 * text under the guard, later changes set the edited flag, and Save trims the text and compares it
 * with the day's before writing.
 */
#include "kyt/panes/RemarksPane.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "kyt/panes/PaneLook.h"
#include "kyt/toolkit/CodePageValidator.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kytdb/api/PilotDay.h"

namespace kyt {
namespace {

// Blanks only, as the remarks file pads with them; other white space is the user's text.
QString WithoutOuterBlanks(const QString& text) {
    // For two blanks, "ab" and one blank, first stops at 2 and last at 4, which leaves "ab". Text
    // of blanks alone moves first up to last and gives an empty string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

}  // namespace

RemarksPane::RemarksPane(QWidget* parent) : IRemarksPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("remarksPane"), {0, 0, 11355, 450});
    lblRemarks =
        PaneLook::NewLabel(*this, QStringLiteral("lblRemarks"), QStringLiteral("&Remarks:"), {0, 120, 735, 255});
    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    Twips::SetGeometry(*txtRemarks, {960, 60, 10365, 315});
    txtRemarks->setMaxLength(kMaxLength);
    txtRemarks->setValidator(new CodePageValidator(txtRemarks));
    // The filter sees the box's events before the box does, which eventFilter relies on.
    txtRemarks->installEventFilter(this);
    // With the buddy set, the mnemonic in "&Remarks:" moves the focus to the box.
    lblRemarks->setBuddy(txtRemarks);
    connect(txtRemarks, &QLineEdit::textChanged, this, [this] {
        if (!m_loading.Loading()) m_edited = true;
    });
}

void RemarksPane::Initialize() {
    show();
}

void RemarksPane::Display(const kytdb::PilotDay& day) {
    {
        LoadingGuard::Scope loading(m_loading);
        txtRemarks->setText(day.Remarks());
    }
    m_edited = false;
}

void RemarksPane::Save(kytdb::PilotDay& day) {
    const QString text = WithoutOuterBlanks(txtRemarks->text());
    // Typing that was undone writes nothing.
    if (text != day.Remarks()) day.setRemarks(text);
}

void RemarksPane::SetFocus() {
    txtRemarks->setFocus();
}

bool RemarksPane::eventFilter(QObject* watched, QEvent* event) {
    // Selected before the box takes the focus, which keeps a selection it finds.
    if (watched == txtRemarks && event->type() == QEvent::FocusIn) WindowHelpers::SelectAllText(*txtRemarks);
    // The focus event is passed on rather than consumed here, since the box still has to handle
    // it.
    return IRemarksPane::eventFilter(watched, event);
}

}  // namespace kyt
