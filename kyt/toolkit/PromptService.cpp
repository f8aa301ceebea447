/*
 * Turns the program's questions into PromptRequest values and hands them to the Ask and Do methods
 * of the service in force. Blank titles, style bits, file suffixes and the question before a file
 * is replaced are dealt with here, so they work alike whichever service answers. Saving and
 * printing may ask more than once, looping until the file name is settled. The service is the only
 * state callers share, reached by Current and changed by Install.
 */
#include "kyt/toolkit/PromptService.h"

#include <QDialog>
#include <QPrinter>

#include "kyt/toolkit/Installed.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/QtPromptService.h"
#include "kyt/toolkit/SaveFileName.h"

namespace kyt {
namespace {

// The module's one piece of state: the service in force.
Installed<PromptService>& TheService() {
    // Built on the first call, so it is ready even for a caller that runs before main.
    static Installed<PromptService> service;
    return service;
}

// A title of spaces alone counts as none; any other is passed on with its spaces kept.
QString TitleOrProgramTitle(const QString& title) {
    return title.trimmed().isEmpty() ? ProgramInfo::ProgramTitle() : title;
}

int32_t DefaultButtonOf(int32_t style) {
    switch (style & kytDefaultButtonMask) {
        case kytDefaultButton2:
            return 2;
        case kytDefaultButton3:
            return 3;
        default:
            // Both default-button bits set (768) match no case and give the first button too.
            return 1;
    }
}

PromptRequest Request(PromptKind kind, const QString& text, const QString& title, const QString& detail = QString(),
                      const QString& filter = QString()) {
    PromptRequest request;
    request.kind = kind;
    request.text = text;
    request.title = title;
    request.detail = detail;
    request.filter = filter;
    return request;
}

}  // namespace

PromptService::~PromptService() = default;

PromptService& PromptService::Current() {
    return TheService().Get<QtPromptService>();
}

void PromptService::Install(std::shared_ptr<PromptService> service) {
    TheService().Set(std::move(service));
}

MsgBoxResult PromptService::MsgBox(const QString& text, int32_t style, const QString& title, const QString& details) {
    PromptRequest request = Request(PromptKind::Message, text, TitleOrProgramTitle(title));
    request.details = details;
    // Style 292 (4 + 32 + 256) comes apart as icon 32, buttons 4 and default button 2.
    request.icon = style & kytIconMask;
    request.buttons = style & kytButtonsMask;
    request.defaultButton = DefaultButtonOf(style);
    return AskMessage(request);
}

std::optional<QString> PromptService::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                               bool hideText) {
    PromptRequest request = Request(PromptKind::Input, prompt, TitleOrProgramTitle(title), defaultText);
    request.hidden = hideText;
    return AskInput(request);
}

QString PromptService::GetOpenFileName(QWidget* owner, const QString& title, const QString& startPath,
                                       const QString& filter) {
    return AskPath(Request(PromptKind::OpenFile, QString(), TitleOrProgramTitle(title), startPath, filter), owner);
}

QString PromptService::GetSaveFileName(QWidget* owner, const QString& title, const QString& startPath,
                                       const QString& filter) {
    PromptRequest request = Request(PromptKind::SaveFile, QString(), TitleOrProgramTitle(title), startPath, filter);
    // Taken once from the whole filter, so the pattern picked in the dialog does not change the
    // suffix.
    const QString suffix = SaveFileName::DefaultSuffixOf(filter);
    for (;;) {
        const QString chosen = AskPath(request, owner);
        const QString path = SaveFileName::WithSuffix(chosen, suffix);
        // A dialog asks before it replaces the file named as typed; the suffix may name another one. No asks again.
        if (path == chosen || SaveFileName::MayReplace(path, request.title)) return path;
        // After a no, the dialog opens again at the refused name, suffix included.
        request.detail = path;
    }
}

QString PromptService::BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    // The title serves as the request's text too, there without the fallback. Below, "/home/x/"
    // becomes "/home/x", while a lone "/" stays because the loop stops at one character.
    QString folder = AskPath(Request(PromptKind::Folder, title, TitleOrProgramTitle(title), startFolder), owner);
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
    return folder;
}

bool PromptService::PrintDialog(QPrinter& printer, QWidget* owner, const QString& title) {
    const PromptRequest request = Request(PromptKind::Print, QString(), TitleOrProgramTitle(title));
    for (;;) {
        if (!AskPrint(request, printer, owner)) return false;
        // Printed to a file, which Qt writes as PDF under the name as typed: the name gets the suffix a save gives.
        const QString chosen = printer.outputFileName();
        const QString path = SaveFileName::WithSuffix(chosen, QStringLiteral("pdf"));
        if (path == chosen) return true;
        // Set before the question: a yes returns with the printer ready, and a no shows the dialog
        // again with the suffixed name already on the printer.
        printer.setOutputFileName(path);
        if (SaveFileName::MayReplace(path, request.title)) return true;
    }
}

bool PromptService::OpenDocument(const QUrl& url) {
    return DoOpenDocument(Request(PromptKind::OpenDocument, QString(), QString(), url.toString()), url);
}

int PromptService::ShowModal(QDialog& dialog) {
    // The window's own title is used even when empty, without falling back on the program's.
    return DoShowModal(Request(PromptKind::Modal, dialog.objectName(), dialog.windowTitle()), dialog);
}

QStringList PromptService::PrinterNames() {
    return SystemPrinterNames();
}

QDateTime PromptService::Now() {
    return CurrentDateTime();
}

}  // namespace kyt
