/*
 * Builds a password window with a message, three captioned masked fields and three buttons, and
 * leaves all decisions to whoever shows it. Clicks are passed on as the window's own signals, and
 * reject() is turned into Cancel, so nothing here checks a password or closes the window. The
 * owner reaches the captions and fields through lbl() and txt(), which count from 1.
 */
#include "kyt/dialogs/frmSecurity.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"

namespace kyt {
namespace {

QLabel* NewLabel(QWidget* parent, const QString& name, const Twips::Rect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    Twips::SetGeometry(*label, place);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, const Twips::Rect& place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::SetGeometry(*button, place);
    return button;
}

// The number goes into the object name, so the fields are txt1 to txt3. Input beyond the maximum
// length is cut off by the field itself.
QLineEdit* NewPasswordField(QWidget* parent, int index, int32_t top) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("txt%1").arg(index));
    Twips::SetGeometry(*field, {1500, top, 2415, 315});
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(frmSecurity::kMaxPasswordLength);
    return field;
}

// The style's question icon stands in where the desktop has no icon theme or the theme lacks this
// picture.
QIcon PasswordPicture(const QStyle& style) {
    return QIcon::fromTheme(QStringLiteral("dialog-password"), style.standardIcon(QStyle::SP_MessageBoxQuestion));
}

// Guards the array access in lbl() and txt(): 0 and 4 are raised as misuse before they are turned
// into a position.
void CheckIndex(int index) {
    if (index < 1 || index > 3) ProgramErrors::RaiseMisuse(QStringLiteral("frmSecurity has fields 1 to 3"));
}

}  // namespace

frmSecurity::frmSecurity(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSecurity"));
    // Keeps the closing of this window from ending the program when it is the only one open, as Qt
    // does after the last window by default.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(WindowLook::ProgramFont(8));
    // Every typed character shows as "*".
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Twips::SetWindowSize(*this, 5535, 2520);
    setFixedSize(size());

    lblMessage = NewLabel(this, QStringLiteral("lblMessage"), {180, 120, 4395, 735});
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each caption starts 60 twips below the top of its field, as 1080 against 1020, to bring
    // their text level. Both lists must change together.
    constexpr std::array<int32_t, 3> kFieldTops{1020, 1500, 1980};
    constexpr std::array<int32_t, 3> kCaptionTops{1080, 1560, 2040};
    for (int i = 0; i < 3; ++i) {
        m_lbl[i] = NewLabel(this, QStringLiteral("lbl%1").arg(i + 1), {180, kCaptionTops[i], 1215, 255});
        m_txt[i] = NewPasswordField(this, i + 1, kFieldTops[i]);
        // With a buddy set, a shortcut key marked by an ampersand in the caption moves the focus
        // to the field.
        m_lbl[i]->setBuddy(m_txt[i]);
    }

    cmdOK = NewButton(this, tr("&OK"), "cmdOK", {4200, 1020, 1155, 375});
    cmdOK->setDefault(true);
    cmdCancel = NewButton(this, tr("Cancel"), "cmdCancel", {4200, 1440, 1155, 375});
    cmdChange = NewButton(this, tr("&Change"), "cmdChange", {4200, 1920, 1155, 375});
    // Signals joined directly to signals: a click is only passed on, and without a listener
    // nothing happens.
    connect(cmdOK, &QPushButton::clicked, this, &frmSecurity::OK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSecurity::Cancel);
    connect(cmdChange, &QPushButton::clicked, this, &frmSecurity::Change);

    imgIcon = NewLabel(this, QStringLiteral("imgIcon"), {4800, 180, 384, 384});
    // The picture is made to the label's size, so the label has to be placed first.
    imgIcon->setPixmap(PasswordPicture(*style()).pixmap(imgIcon->size()));

    WindowLook::CentreOnScreen(*this);
}

// Index 1 gives array position 0.
QLabel* frmSecurity::lbl(int index) const {
    CheckIndex(index);
    return m_lbl[static_cast<size_t>(index - 1)];
}

QLineEdit* frmSecurity::txt(int index) const {
    CheckIndex(index);
    return m_txt[static_cast<size_t>(index - 1)];
}

// The base method is deliberately not called, as it would hide the window. QDialog also sends
// close() here and ignores the closing while the window stays visible, so the owner has to end it
// with accept(), done() or hide().
void frmSecurity::reject() {
    emit Cancel();
}

}  // namespace kyt
