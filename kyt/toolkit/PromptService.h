#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <optional>

#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/PromptRequest.h"

class QDialog;
class QPrinter;
class QWidget;

namespace kyt {

// The one way by which the program asks the user anything or hands something to the desktop: message boxes,
// input boxes, file, folder and print dialogs, modal windows, documents opened in other programs, and the
// current time. The program runs on the Qt dialogs; tests install a scripted service that answers instead.
class PromptService {
public:
    virtual ~PromptService();

    // The service in force: the Qt dialogs unless another one was installed.
    static PromptService& Current();
    // Puts a service in force; nullptr goes back to the Qt dialogs.
    static void Install(std::shared_ptr<PromptService> service);

    // A message box; a blank title gives the program's title. Returns the button pressed. Details, where given, are
    // the whole of what the text shortens (a long list), shown on a click (Show Details...).
    MsgBoxResult MsgBox(const QString& text, int32_t style = kytOKOnly, const QString& title = QString(),
                        const QString& details = QString());
    // An input box: the text entered, or nothing when the user cancelled.
    std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                    const QString& defaultText = QString(), bool hideText = false);
    // The chosen file, or an empty text when cancelled. The filter uses Qt's "Text (*.txt);;All (*)" form.
    QString GetOpenFileName(QWidget* owner, const QString& title, const QString& startPath,
                            const QString& filter = QString());
    QString GetSaveFileName(QWidget* owner, const QString& title, const QString& startPath,
                            const QString& filter = QString());
    // The chosen folder without a trailing separator, or an empty text when cancelled.
    QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder = QString());
    // The print dialog for the printer; true when the user chose to print.
    bool PrintDialog(QPrinter& printer, QWidget* owner, const QString& title);
    // Opens a file, folder or address in the desktop's program for it; true when that was started.
    bool OpenDocument(const QUrl& url);
    // Shows a window of the program modally and returns its result.
    int ShowModal(QDialog& dialog);

    // The printers the system has, by name.
    QStringList PrinterNames();
    // The current local date and time.
    QDateTime Now();

protected:
    virtual MsgBoxResult AskMessage(const PromptRequest& request) = 0;
    virtual std::optional<QString> AskInput(const PromptRequest& request) = 0;
    // For OpenFile, SaveFile and Folder.
    virtual QString AskPath(const PromptRequest& request, QWidget* owner) = 0;
    virtual bool AskPrint(const PromptRequest& request, QPrinter& printer, QWidget* owner) = 0;
    virtual bool DoOpenDocument(const PromptRequest& request, const QUrl& url) = 0;
    virtual int DoShowModal(const PromptRequest& request, QDialog& dialog) = 0;
    virtual QStringList SystemPrinterNames() = 0;
    virtual QDateTime CurrentDateTime() = 0;
};

// Shorthand for the service in force.
inline PromptService& Prompts() {
    return PromptService::Current();
}

}  // namespace kyt
