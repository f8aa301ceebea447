/*
 * Holds the field checks and small helpers an export window calls before and after its run. Each
 * check returns true without a word when the field will do; otherwise the user has been told, the
 * focus is on the field, and the caller has only to stop. The checks keep no state and know
 * nothing of each other, so the caller chooses their order.
 */
#include "kyt/transfer/ExportDetails.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "kyt/app/ExportFile.h"
#include "kyt/app/Misc.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/ReportDateRange.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OleDate.h"

namespace kyt::ExportDetails {
namespace {

const QString kBrowsePrompt = QStringLiteral("Please select the path for the export file.");

// Selects the box's text once the focus has arrived; a mouse click would otherwise place the caret over it.
class SelectOnFocus : public QObject {
public:
    explicit SelectOnFocus(QLineEdit& box) : QObject(&box), m_box(box) {}

protected:
    // Watches without taking part: false lets the event go on to the box, which still handles its
    // own focus.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_box && event->type() == QEvent::FocusIn) {
            // A delay of 0 runs the selection once the events at hand are done. The box is the
            // timer's context, so nothing runs if it is destroyed before then.
            QTimer::singleShot(0, &m_box, [box = &m_box] { box->selectAll(); });
        }
        return false;
    }

private:
    QLineEdit& m_box;
};

void Refuse(QWidget& field, const QString& text, const QString& title) {
    Prompts().MsgBox(text, kytCritical, title);
    field.setFocus();
}

}  // namespace

QDateEdit* NewDatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    ReportDateRange::LimitPicker(*picker);
    return picker;
}

double WholeDate(const QDateEdit& picker) {
    return kytdb::OleDate::FromDate(picker.date());
}

void BrowseKeepingFileName(QWidget* owner, QLineEdit& location) {
    const QString folder = Misc::BrowseForFolder(owner, kBrowsePrompt, false);
    if (folder.isEmpty()) return;
    // With "D:\Out" chosen and "C:\Old\May.csv" in the box, the location becomes "D:\Out\May.csv".
    location.setText(kytdb::Misc::EnsureTrailingBackslash(folder) + kytdb::Misc::GetFileName(location.text()));
}

bool FolderExists(QLineEdit& location) {
    // The message is shown by the call itself, so only the focus is left to set here and Refuse is
    // not used.
    if (Misc::DirectoryExistsWithMessage(Misc::GetFolderOfPath(location.text()))) return true;
    location.setFocus();
    return false;
}

bool FileNameHasExtension(QLineEdit& location, const QString& title) {
    if (kytdb::Misc::IsValidFileName(kytdb::Misc::GetFileName(location.text()), true)) return true;
    Refuse(location, QStringLiteral("The export file name is not valid or does not contain an extension."), title);
    return false;
}

bool DatesInOrder(QDateEdit& beginning, const QDateEdit& ending, const QString& title) {
    // Equal dates pass, as an export of one day. The order is settled first, so the range check
    // below only sees a beginning that is not after its ending.
    if (beginning.date() > ending.date()) {
        Refuse(beginning, QStringLiteral("The beginning date can not be greater than the ending date."), title);
        return false;
    }
    const QString refusal = ReportDateRange::Refusal(beginning.date(), ending.date());
    if (refusal.isEmpty()) return true;
    Refuse(beginning, refusal, title);
    return false;
}

bool TargetAllowed(QLineEdit& location, const QString& title) {
    const QString refusal = ExportFile::Refusal(location.text());
    if (refusal.isEmpty()) return true;
    Refuse(location, refusal, title);
    return false;
}

// Ends in a space, like a sentence with more text to follow; 1 has its own wording for the
// singular.
QString ReplacedCharactersText(int replaced) {
    if (replaced == 0) return {};
    return (replaced == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(replaced)) +
           QStringLiteral(
               " of the remarks could not be written in the file's character set and were written as "
               "'?'. ");
}

void ShowExportFailed(const QString& reason, const QString& title) {
    Prompts().MsgBox(QStringLiteral("The export could not be completed. Please check that the file is currently not "
                                    "open by another program (for example Microsoft Excel) and then try again. ") +
                         reason,
                     kytExclamation, title);
}

void SelectAllOnFocus(QLineEdit& location) {
    // The filter is the box's child and is deleted with it, so the caller keeps nothing.
    location.installEventFilter(new SelectOnFocus(location));
}

}  // namespace kyt::ExportDetails
