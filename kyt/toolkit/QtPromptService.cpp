#include "kyt/toolkit/QtPromptService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <array>

#include "kyt/toolkit/SaveFileName.h"

namespace kyt {
namespace {

struct ButtonSet {
    std::array<MsgBoxResult, 4> results;
    int count;
};

ButtonSet ButtonsOf(int32_t buttons) {
    switch (buttons) {
        case kytOKCancel:
            return {{kytOK, kytCancel, kytCancel}, 2};
        case kytAbortRetryIgnore:
            return {{kytAbort, kytRetry, kytIgnore}, 3};
        case kytYesNoCancel:
            return {{kytYes, kytNo, kytCancel}, 3};
        case kytYesNo:
            return {{kytYes, kytNo, kytNo}, 2};
        case kytRetryCancel:
            return {{kytRetry, kytCancel, kytCancel}, 2};
        case kytYesYesToAllNoCancel:
            return {{kytYes, kytYesToAll, kytNo, kytCancel}, 4};
        default:
            return {{kytOK, kytOK, kytOK}, 1};
    }
}

QMessageBox::StandardButton StandardButtonOf(MsgBoxResult result) {
    switch (result) {
        case kytCancel:
            return QMessageBox::Cancel;
        case kytAbort:
            return QMessageBox::Abort;
        case kytRetry:
            return QMessageBox::Retry;
        case kytIgnore:
            return QMessageBox::Ignore;
        case kytYes:
            return QMessageBox::Yes;
        case kytYesToAll:
            return QMessageBox::YesToAll;
        case kytNo:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(int32_t icon) {
    switch (icon) {
        case kytCritical:
            return QMessageBox::Critical;
        case kytQuestion:
            return QMessageBox::Question;
        case kytExclamation:
            return QMessageBox::Warning;
        case kytInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Texts end their lines with "\r\n" or a lone "\r" as well as "\n"; Qt's labels break lines at "\n" only.
QString WithLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// With KYT_PROMPT_LOG naming a file, every message is also appended to it as one line, title and text apart by " | ",
// so that a script driving the program's windows can tell what the user was told.
void LogMessage(const PromptRequest& request) {
    const QString path = qEnvironmentVariable("KYT_PROMPT_LOG");
    if (path.isEmpty()) return;
    QFile log(path);
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    const QString text = WithLineBreaks(request.text).replace(u'\n', QStringLiteral("\\n"));
    log.write((request.title + QStringLiteral(" | ") + text + u'\n').toUtf8());
}

}  // namespace

MsgBoxResult QtPromptService::AskMessage(const PromptRequest& request) {
    LogMessage(request);
    QMessageBox box(IconOf(request.icon), request.title, WithLineBreaks(request.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    if (!request.details.isEmpty()) box.setDetailedText(WithLineBreaks(request.details));
    const ButtonSet set = ButtonsOf(request.buttons);
    for (int i = 0; i < set.count; ++i) {
        QPushButton* button = box.addButton(StandardButtonOf(set.results[i]));
        if (i + 1 == request.defaultButton) box.setDefaultButton(button);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < set.count; ++i) {
        if (clicked && box.standardButton(clicked) == StandardButtonOf(set.results[i])) return set.results[i];
    }
    // Closed without a button: the box's cancel answer, or its only button.
    return set.count == 1 ? set.results[0] : set.results[set.count - 1];
}

std::optional<QString> QtPromptService::AskInput(const PromptRequest& request) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), request.title, WithLineBreaks(request.text),
                              request.hidden ? QLineEdit::Password : QLineEdit::Normal, request.detail, &ok);
    if (!ok) return std::nullopt;
    return text;
}

QString QtPromptService::AskPath(const PromptRequest& request, QWidget* owner) {
    switch (request.kind) {
        case PromptKind::OpenFile:
            return QFileDialog::getOpenFileName(owner, request.title, request.detail, request.filter);
        case PromptKind::SaveFile: {
            QFileDialog dialog(owner, request.title, request.detail, request.filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // The dialog's own question before it replaces a file is then about the file the name with its suffix
            // names.
            dialog.setDefaultSuffix(SaveFileName::DefaultSuffixOf(request.filter));
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        }
        default:
            return QFileDialog::getExistingDirectory(owner, request.title, request.detail, QFileDialog::ShowDirsOnly);
    }
}

bool QtPromptService::AskPrint(const PromptRequest& request, QPrinter& printer, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(request.title);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPromptService::DoOpenDocument(const PromptRequest&, const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

int QtPromptService::DoShowModal(const PromptRequest&, QDialog& dialog) {
    return dialog.exec();
}

QStringList QtPromptService::SystemPrinterNames() {
    // Qt's print dialog always offers printing to a PDF file, so a computer without a printer still prints.
    return QPrinterInfo::availablePrinterNames() << QStringLiteral("Print to File (PDF)");
}

QDateTime QtPromptService::CurrentDateTime() {
    return QDateTime::currentDateTime();
}

}  // namespace kyt
