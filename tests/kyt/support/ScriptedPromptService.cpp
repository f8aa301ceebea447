/*
 * Answers prompts in place of a user, from a queue the test fills beforehand. The Answer calls
 * append to it, and the prompt overrides draw on it through Take, which records the request and
 * hands over the front answer if its kind matches. Order counts across kinds: a message answer
 * queued behind a file answer is out of reach until a file prompt has taken the first. Where Take
 * yields nothing, the override returns a cancelled result, so the code under test goes on.
 */
#include "tests/kyt/support/ScriptedPromptService.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QPrinter>
#include <QTimer>

namespace kyttest {
namespace {

// Describes a request with nothing set but its kind and keeps the part before the first quotation
// mark, so the names in failure texts follow the wording of Describe.
QString KindName(kyt::PromptKind kind) {
    kyt::PromptRequest request;
    request.kind = kind;
    return kyt::Describe(request).section(u'"', 0, 0).trimmed();
}

// The answer of a message box that nobody scripted: its cancelling button.
kyt::MsgBoxResult CancellingButton(int32_t buttons) {
    // Cancel wins where the set of buttons has one; the sets without it fall back to No or Abort,
    // and any other value to OK.
    switch (buttons) {
        case kyt::kytOKCancel:
        case kyt::kytYesNoCancel:
        case kyt::kytRetryCancel:
        case kyt::kytYesYesToAllNoCancel:
            return kyt::kytCancel;
        case kyt::kytYesNo:
            return kyt::kytNo;
        case kyt::kytAbortRetryIgnore:
            return kyt::kytAbort;
        default:
            return kyt::kytOK;
    }
}

}  // namespace

void ScriptedPromptService::AnswerMessage(kyt::MsgBoxResult result) {
    m_answers.push_back({kyt::PromptKind::Message, result, {}, false, {}});
}

// A nullopt scripts a cancelled input box; an empty string is an input box confirmed with nothing
// typed.
void ScriptedPromptService::AnswerInput(std::optional<QString> text) {
    m_answers.push_back({kyt::PromptKind::Input, kyt::kytOK, std::move(text), false, {}});
}

void ScriptedPromptService::AnswerOpenFile(const QString& path) {
    m_answers.push_back({kyt::PromptKind::OpenFile, kyt::kytOK, path, false, {}});
}

void ScriptedPromptService::AnswerSaveFile(const QString& path) {
    m_answers.push_back({kyt::PromptKind::SaveFile, kyt::kytOK, path, false, {}});
}

void ScriptedPromptService::AnswerFolder(const QString& path) {
    m_answers.push_back({kyt::PromptKind::Folder, kyt::kytOK, path, false, {}});
}

// Flag and text together mark this case: AskPrint redirects the printer only when both are set.
// AnswerPrint leaves the text unset, so there the printer stays as it was passed in.
void ScriptedPromptService::AnswerPrintToFile(const QString& pdfPath) {
    m_answers.push_back({kyt::PromptKind::Print, kyt::kytOK, pdfPath, true, {}});
}

void ScriptedPromptService::AnswerPrint(bool print) {
    m_answers.push_back({kyt::PromptKind::Print, kyt::kytOK, {}, print, {}});
}

void ScriptedPromptService::AnswerOpenDocument(bool opened) {
    m_answers.push_back({kyt::PromptKind::OpenDocument, kyt::kytOK, {}, opened, {}});
}

void ScriptedPromptService::AnswerModal(ModalDriver driver) {
    m_answers.push_back({kyt::PromptKind::Modal, kyt::kytOK, {}, false, std::move(driver)});
}

std::vector<kyt::PromptRequest> ScriptedPromptService::RecordsOf(kyt::PromptKind kind) const {
    std::vector<kyt::PromptRequest> found;
    for (const kyt::PromptRequest& request : m_records) {
        if (request.kind == kind) found.push_back(request);
    }
    return found;
}

QStringList ScriptedPromptService::PendingAnswers() const {
    QStringList pending;
    for (const Answer& answer : m_answers) pending.append(KindName(answer.kind));
    return pending;
}

std::optional<ScriptedPromptService::Answer> ScriptedPromptService::Take(const kyt::PromptRequest& request) {
    // Recorded before any check, so Records also holds the prompts that failed the test.
    m_records.push_back(request);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected prompt: " << kyt::Describe(request).toStdString();
        return std::nullopt;
    }
    // A mismatch leaves the answer at the front: it stays among the pending ones and can still
    // serve a later prompt of its own kind.
    if (m_answers.front().kind != request.kind) {
        ADD_FAILURE() << "unexpected prompt: " << kyt::Describe(request).toStdString() << ", the script answers a "
                      << KindName(m_answers.front().kind).toStdString() << " next";
        return std::nullopt;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

kyt::MsgBoxResult ScriptedPromptService::AskMessage(const kyt::PromptRequest& request) {
    // Runs before the request is recorded, so Records does not hold this message yet while the
    // callback looks.
    if (m_whileMessage) m_whileMessage(request);
    // A message answer at the front still goes first. The standing answer steps in when the queue
    // is empty or its front is of another kind, which then stays queued. The request is recorded
    // here because Take is passed over.
    if (m_everyMessage && (m_answers.empty() || m_answers.front().kind != kyt::PromptKind::Message)) {
        m_records.push_back(request);
        return *m_everyMessage;
    }
    const auto answer = Take(request);
    return answer ? answer->result : CancellingButton(request.buttons);
}

std::optional<QString> ScriptedPromptService::AskInput(const kyt::PromptRequest& request) {
    const auto answer = Take(request);
    return answer ? answer->text : std::nullopt;
}

QString ScriptedPromptService::AskPath(const kyt::PromptRequest& request, QWidget*) {
    const auto answer = Take(request);
    return answer && answer->text ? *answer->text : QString();
}

bool ScriptedPromptService::AskPrint(const kyt::PromptRequest& request, QPrinter& printer, QWidget*) {
    const auto answer = Take(request);
    if (answer && answer->flag && answer->text) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*answer->text);
    }
    return answer && answer->flag;
}

bool ScriptedPromptService::DoOpenDocument(const kyt::PromptRequest& request, const QUrl&) {
    const auto answer = Take(request);
    return answer && answer->flag;
}

int ScriptedPromptService::DoShowModal(const kyt::PromptRequest& request, QDialog& dialog) {
    const auto answer = Take(request);
    // Without an answer the dialog is never run, so no event loop starts that nobody would end.
    if (!answer) return QDialog::Rejected;
    QTimer drive;
    drive.setSingleShot(true);
    QObject::connect(&drive, &QTimer::timeout, &dialog, [&dialog, driver = answer->driver] {
        if (driver) driver(dialog);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&dialog, request] {
        if (!dialog.isVisible()) return;
        ADD_FAILURE() << "the script never closed the " << kyt::Describe(request).toStdString();
        dialog.done(QDialog::Rejected);
    });
    // Both timers start before exec, which blocks. The zero timeout fires once the event loop of
    // exec runs, with the dialog already shown; the watchdog ends that loop through done if the
    // driver has not.
    drive.start(0);
    watchdog.start(m_modalTimeoutMs);
    return dialog.exec();
}

}  // namespace kyttest
