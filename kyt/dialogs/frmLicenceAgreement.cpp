/*
 * Shows the agreement and turns the user's choice into the dialog's result. Agree either notes the
 * consent for this run, when the database is only viewed, or records it through the database, and
 * then accepts; Disagree rejects without touching the database. Agreed joins the two sources, so a
 * caller can ask it whichever way the consent was given. The database is held by reference and
 * must outlive the window.
 */
#include "kyt/dialogs/frmLicenceAgreement.h"

#include <QPushButton>
#include <QTextEdit>

#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/records/UserLicenceAgreement.h"

namespace kyt {
namespace {

// A free function has no tr() of its own, so the text is looked up under QObject's translation
// context.
QString AgreementText() {
    return QObject::tr(
        "Kyt is provided to help you keep your records of duty periods and flight times. It does not take the "
        "place of your own judgement, of your operator's procedures or of the regulations that apply to you.\n\n"
        "You remain responsible for the accuracy of the records that you enter and for checking every limit "
        "that Kyt works out.\n\n"
        "The publisher accepts no liability for any loss that arises from the use of Kyt, to the extent that "
        "the law allows.\n\n"
        "By choosing Agree you accept these terms.");
}

QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, const Twips::Rect& place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::SetGeometry(*button, place);
    return button;
}

}  // namespace

frmLicenceAgreement::frmLicenceAgreement(kytdb::KytDatabase& database, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_database(database) {
    setObjectName(QStringLiteral("frmLicenceAgreement"));
    setWindowTitle(tr("End User Licence Agreement"));
    // Closing this window must not count as closing the last one, which would let Qt end the
    // program when no other window is open yet.
    setAttribute(Qt::WA_QuitOnClose, false);
    Twips::SetWindowSize(*this, 5370, 4875);
    // Takes the size just set, so it has to follow SetWindowSize.
    setFixedSize(size());

    txtAgreement = new QTextEdit(this);
    txtAgreement->setObjectName(QStringLiteral("txtAgreement"));
    Twips::SetGeometry(*txtAgreement, {120, 120, 5115, 4035});
    QFont italic = font();
    italic.setPointSizeF(9.6);
    italic.setItalic(true);
    txtAgreement->setFont(italic);
    txtAgreement->setPlainText(AgreementText());
    // Alignment belongs to each paragraph, so it is merged over the whole document, and only once
    // the text is in.
    QTextCursor all(txtAgreement->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    // Typing changes nothing.
    txtAgreement->setReadOnly(true);

    cmdDisagree = NewButton(this, tr("Disagree"), "cmdDisagree", {120, 4320, 1215, 435});
    cmdAgree = NewButton(this, tr("Agree"), "cmdAgree", {4020, 4320, 1215, 435});
    // Escape ends in the same reject(), which QDialog calls by itself.
    connect(cmdDisagree, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAgree, &QPushButton::clicked, this, &frmLicenceAgreement::Agree);

    // Adds the program's short title to the caption set above.
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + ProgramInfo::ShortProgramTitle());
    WindowLook::CentreOnScreen(*this);
}

// Closes the window as accepted in three cases: the folder is only viewed, the consent was
// recorded, or recording failed but an earlier consent is on record. Otherwise the window stays
// open after the message.
void frmLicenceAgreement::Agree() {
    // The start has told why nothing is written in the folder: a write refused at every start would tell nothing more.
    if (!m_database.ViewOnlyReason().isEmpty()) {
        // The flag is what makes Agreed() true afterwards, as nothing is recorded in this case.
        m_agreedForThisRun = true;
        accept();
        return;
    }
    try {
        m_database.UserLicenceAgreement()->Agree();
    } catch (const kytdb::KytError& error) {
        Prompts().MsgBox(error.Description(), kytCritical, windowTitle());
        // Agreed before is agreed; any other failure leaves the choice open.
        if (!HasAgreed()) return;
    }
    accept();
}

// The flag is asked first, so a consent given for this run needs no query to the database.
bool frmLicenceAgreement::Agreed() const {
    return m_agreedForThisRun || HasAgreed();
}

// A library error while reading counts as not agreed, so a doubtful record leads to the question
// being asked and not to consent being assumed.
bool frmLicenceAgreement::HasAgreed() const {
    try {
        return m_database.UserLicenceAgreement()->HasAgreed();
    } catch (const kytdb::KytError&) {
        return false;
    }
}

}  // namespace kyt
