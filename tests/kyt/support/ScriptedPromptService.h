#pragma once

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "kyt/toolkit/PromptService.h"

namespace kyttest {

// The prompt service of the widget tests: every prompt is recorded, and each is answered by the next answer of the
// script, which must be of the prompt's kind. A prompt with no answer left fails the test and is answered at once
// as if cancelled, so nothing ever waits for a user.
class ScriptedPromptService : public kyt::PromptService {
public:
    // What a scripted modal window is done with: the driver runs once the window shows.
    using ModalDriver = std::function<void(QDialog&)>;

    void AnswerMessage(kyt::MsgBoxResult result);
    void AnswerInput(std::optional<QString> text);
    void AnswerOpenFile(const QString& path);
    void AnswerSaveFile(const QString& path);
    void AnswerFolder(const QString& path);
    void AnswerPrint(bool print);
    // The print dialog answered with OK, the printer writing a PDF file at the path.
    void AnswerPrintToFile(const QString& pdfPath);
    void AnswerOpenDocument(bool opened = true);
    // A driver that leaves the window open fails the test once the modal timeout has passed, and the window is
    // closed as cancelled.
    void AnswerModal(ModalDriver driver);
    void SetModalTimeoutMs(int milliseconds) { m_modalTimeoutMs = milliseconds; }
    // While set, a message that the script has no answer for takes this one, not a failure: for runs whose
    // messages a test counts afterwards (a sweep of refused steps, each telling as much as it must).
    void AnswerEveryMessage(std::optional<kyt::MsgBoxResult> result) { m_everyMessage = result; }
    // Runs at every message while it waits on its answer: what a test looks at then (a lock still held).
    void WhileMessageShows(std::function<void(const kyt::PromptRequest&)> look) { m_whileMessage = std::move(look); }

    const std::vector<kyt::PromptRequest>& Records() const { return m_records; }
    // The prompts of one kind, in order.
    std::vector<kyt::PromptRequest> RecordsOf(kyt::PromptKind kind) const;
    // Descriptions of the answers that no prompt has taken yet.
    QStringList PendingAnswers() const;

    void SetNow(const QDateTime& now) { m_now = now; }
    void SetPrinterNames(const QStringList& names) { m_printers = names; }

protected:
    kyt::MsgBoxResult AskMessage(const kyt::PromptRequest& request) override;
    std::optional<QString> AskInput(const kyt::PromptRequest& request) override;
    QString AskPath(const kyt::PromptRequest& request, QWidget* owner) override;
    bool AskPrint(const kyt::PromptRequest& request, QPrinter& printer, QWidget* owner) override;
    bool DoOpenDocument(const kyt::PromptRequest& request, const QUrl& url) override;
    int DoShowModal(const kyt::PromptRequest& request, QDialog& dialog) override;
    QStringList SystemPrinterNames() override { return m_printers; }
    QDateTime CurrentDateTime() override { return m_now; }

private:
    struct Answer {
        kyt::PromptKind kind;
        kyt::MsgBoxResult result = kyt::kytOK;
        std::optional<QString> text;
        bool flag = false;
        ModalDriver driver;
    };

    // Records the prompt and takes the next answer when it is of the prompt's kind; fails the test otherwise.
    std::optional<Answer> Take(const kyt::PromptRequest& request);

    std::vector<kyt::PromptRequest> m_records;
    std::deque<Answer> m_answers;
    QDateTime m_now;
    QStringList m_printers;
    int m_modalTimeoutMs = 5000;
    std::function<void(const kyt::PromptRequest&)> m_whileMessage;
    std::optional<kyt::MsgBoxResult> m_everyMessage;
};

}  // namespace kyttest
