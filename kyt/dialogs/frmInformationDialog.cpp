/*
 * Shows a text, plain or converted from Markdown, above a coloured band with an OK button. The
 * constructor builds the controls at their design size with both icons hidden; Initialize then
 * ties them to the window's edges, fills in the text and picks the icons. Key presses of the
 * window and its focusable controls run through one event filter, which accepts the dialog on the
 * closing keys before a control can use them.
 */
#include "kyt/dialogs/frmInformationDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

#include "kyt/toolkit/MarkdownToRTF.h"
#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/RtfRenderer.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"

namespace kyt {
namespace {

// The place is given in twips, but the size is the style's own message box icon size in pixels, so
// the picture is not scaled. The icon starts hidden, and Initialize decides whether it shows.
QLabel* NewIcon(QWidget* parent, const char* name, QStyle::StandardPixmap which, int32_t left, int32_t top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(size, size));
    label->setGeometry(Twips::ToPixels(left), Twips::ToPixels(top), size, size);
    label->setVisible(false);
    return label;
}

}  // namespace

// The hints give a title bar without a close button, which leaves OK and the closing keys as the
// ways out.
frmInformationDialog::frmInformationDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmInformationDialog"));
    WindowLook::SetWhiteBackground(*this);
    Twips::SetWindowSize(*this, 9315, 6255);

    rtbInfo = new QTextEdit(this);
    rtbInfo->setObjectName(QStringLiteral("rtbInfo"));
    rtbInfo->setReadOnly(true);
    // Read-only text that the mouse may select but that shows no caret.
    rtbInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Twips::SetGeometry(*rtbInfo, {900, 300, 8235, 5055});

    picBottomBanner = new QWidget(this);
    picBottomBanner->setObjectName(QStringLiteral("picBottomBanner"));
    picBottomBanner->setAutoFillBackground(true);
    // The band fills itself from its Window colour, so that role is given the application's button
    // colour to set it off from the white window.
    QPalette band = picBottomBanner->palette();
    band.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    picBottomBanner->setPalette(band);
    // The band starts 120 twips left of the window and ends flush with it: -120 + 9435 = 9315, the
    // window's width, and 5520 + 735 = 6255, its height.
    Twips::SetGeometry(*picBottomBanner, {-120, 5520, 9435, 735});

    cmdOk = new QPushButton(tr("OK"), picBottomBanner);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    // Counted from the band, not the window: the right edge at 9315 lies at 9195 in the window,
    // 120 twips short of its border.
    Twips::SetGeometry(*cmdOk, {7920, 240, 1395, 375});
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    imgInfo = NewIcon(this, "imgInfo", QStyle::SP_MessageBoxInformation, 60, 180);
    imgWarning = NewIcon(this, "imgWarning", QStyle::SP_MessageBoxWarning, 120, 240);

    // The window sees the keys before its controls: Enter, Escape and Space close it wherever the focus is.
    CloseOnKey(this);
    CloseOnKey(rtbInfo);
    CloseOnKey(rtbInfo->viewport());
    CloseOnKey(cmdOk);
    WindowLook::CentreOnScreen(*this);
}

// The window is the filter for each widget passed in, itself included. A new control that uses
// Enter, Escape or Space itself needs its own call, or it would take the key first.
void frmInformationDialog::CloseOnKey(QWidget* widget) {
    widget->installEventFilter(this);
}

void frmInformationDialog::Initialize(const QString& strTitle, const QString& strInfo, int32_t eStyle,
                                      int32_t eFormat) {
    // Checked before anything is changed, so a refused format leaves the window as it was.
    if (eFormat != kytPlainText && eFormat != kytMarkdown) {
        ProgramErrors::RaiseInvalidArgument(QStringLiteral("Text format ") + QString::number(eFormat));
    }
    // The text box is held at all four edges and grows with the window; the band follows the width
    // and stays at the bottom. OK is a child of the band, so holding it at the right is enough.
    m_anchor.Initialize(this);
    m_anchor.AddControl(rtbInfo, kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(picBottomBanner, kytAnchorLeft | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdOk, kytAnchorRight);
    setWindowTitle(strTitle);
    if (eFormat == kytPlainText) {
        rtbInfo->setPlainText(strInfo);
    } else {
        // Set before rendering, so that text without a font of its own takes the box's font.
        rtbInfo->document()->setDefaultFont(rtbInfo->font());
        RtfRenderer::Render(MarkdownToRTF::Convert(strInfo), rtbInfo->document());
    }
    // Style 64 shows the information icon, 16, 32 or their sum 48 the warning, and 0 neither. The
    // two tests are independent, so 64 + 16 shows both.
    imgInfo->setVisible((eStyle & kytInformation) == kytInformation);
    imgWarning->setVisible((eStyle & kytCritical) != 0 || (eStyle & kytQuestion) != 0);
}

bool frmInformationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Space:
                accept();
                // Swallowed, so that Space or Enter does not also press the button that has the
                // focus.
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kyt
