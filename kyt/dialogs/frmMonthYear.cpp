/*
 * Offers a month list and a year field with up and down arrows, starting at the current month and
 * year. Typing and the arrows meet in the year field, whose change signal runs the check that puts
 * the current year back when the entry is unusable. OK and Cancel only emit signals, and Escape is
 * routed through the Cancel button, so the listener decides when the window goes away.
 */
#include "kyt/dialogs/frmMonthYear.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/TextNumber.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/UpDownButtons.h"

namespace kyt {
namespace {

// The highest year that typing and the arrows accept. It stays below 32767, so an accepted high
// year still fits the int16_t of MonthYearChosen.
constexpr double kMaximumYear = 32000;

}  // namespace

frmMonthYear::frmMonthYear(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMonthYear"));
    setWindowTitle(tr("Month and Year"));
    Twips::SetWindowSize(*this, 3945, 2445);
    setFixedSize(size());

    // The doubled ampersand shows as a single one; a lone one would mark a shortcut key.
    fraMain = Twips::Place(new QGroupBox(tr("Select Month && Year"), this), "fraMain", {120, 120, 3705, 1605});
    QFont bold = fraMain->font();
    bold.setBold(true);
    fraMain->setFont(bold);
    // Only the frame's caption is bold; its controls say so explicitly, or they would take the frame's font.
    QFont normal = font();
    normal.setBold(false);

    lblMonth = Twips::Place(new QLabel(tr("Month:"), fraMain), "lblMonth", {180, 420, 735, 315});
    cmbMonth = Twips::Place(new QComboBox(fraMain), "cmbMonth", {960, 360, 2565, 375});
    lblYear = Twips::Place(new QLabel(tr("Year:"), fraMain), "lblYear", {180, 1020, 735, 315});
    txtYear = Twips::Place(new QLineEdit(fraMain), "txtYear", {960, 960, 1095, 375});
    // Sits right against the year field, which ends at 960 + 1095 = 2055.
    udYear = Twips::Place(new UpDownButtons(fraMain), "udYear", {2055, 960, 255, 375});
    for (QWidget* child : {static_cast<QWidget*>(lblMonth), static_cast<QWidget*>(cmbMonth),
                           static_cast<QWidget*>(lblYear), static_cast<QWidget*>(txtYear)}) {
        child->setFont(normal);
    }
    txtYear->setAlignment(Qt::AlignRight);

    cmdOK = Twips::Place(new QPushButton(tr("OK"), this), "cmdOK", {1200, 1905, 1215, 375});
    cmdCancel = Twips::Place(new QPushButton(tr("Cancel"), this), "cmdCancel", {2610, 1905, 1215, 375});
    cmdOK->setDefault(true);

    // The stand-alone form is the one for a month named without a day, which differs from the
    // other form in some languages.
    const QLocale locale;
    for (int month = 1; month <= 12; ++month) cmbMonth->addItem(locale.standaloneMonthName(month));
    // The current time is taken from the prompt service here and in CurrentYearText, so both
    // follow the same clock.
    const QDate today = Prompts().Now().date();
    // List positions count from 0 and months from 1: March, month 3, is position 2. ChooseClicked
    // adds the 1 back.
    cmbMonth->setCurrentIndex(today.month() - 1);
    {
        const QSignalBlocker quiet(txtYear);
        txtYear->setText(CurrentYearText());
    }

    // Connected after the first values are in, so filling the field does not run the check.
    connect(txtYear, &QLineEdit::textChanged, this, &frmMonthYear::YearChanged);
    connect(udYear, &UpDownButtons::Up, this, [this] { StepYear(1); });
    connect(udYear, &UpDownButtons::Down, this, [this] { StepYear(-1); });
    connect(cmdOK, &QPushButton::clicked, this, &frmMonthYear::ChooseClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMonthYear::MonthYearCancelled);
}

QString frmMonthYear::CurrentYearText() const {
    return QString::number(Prompts().Now().date().year());
}

// Runs on each change of the text, typed or set by code. 20245 passes, while 202456 is above the
// limit and brings the message. Putting the current year back calls this method once more, and
// that call returns at the check.
void frmMonthYear::YearChanged() {
    const QString text = txtYear->text();
    if (TextNumber::IsNumber(text) && TextNumber::Leading(text) <= kMaximumYear) return;
    Prompts().MsgBox(tr("Invalid year entered"), kytInformation);
    txtYear->setText(CurrentYearText());
}

// The sum is made in int, so a step beyond either end cannot wrap round. At 32000 a step up gives
// 32001 and is ignored, as is a step down from -32768. An accepted year goes through YearChanged
// like a typed one.
void frmMonthYear::StepYear(int step) {
    const int year = TextNumber::Whole16(txtYear->text()) + step;
    if (year > kMaximumYear || year < INT16_MIN) return;
    txtYear->setText(QString::number(year));
}

void frmMonthYear::ChooseClicked() {
    emit MonthYearChosen(TextNumber::Whole16(txtYear->text()), cmbMonth->currentIndex() + 1);
}

void frmMonthYear::keyPressEvent(QKeyEvent* event) {
    // Escape is the Cancel button: it tells the listener and leaves the window open, like the button.
    if (event->key() == Qt::Key_Escape) {
        // Returning here keeps the key from QDialog, whose own handling of Escape would close the
        // window.
        event->accept();
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Done at each showing, so the window follows an owner that has moved since. Without a parent the
// position is left alone.
void frmMonthYear::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        const QWidget* window = owner->window();
        // Centres on the owner's top-level window, not on the owner widget: with that centre at
        // (800, 500), a window of 260 by 190 goes to (670, 405).
        move(window->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(event);
}

}  // namespace kyt
