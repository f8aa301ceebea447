#pragma once

#include "kyt/toolkit/PromptService.h"

namespace kyt {

// The prompt service of the running program: Qt's own dialogs and the desktop's services.
class QtPromptService : public PromptService {
protected:
    MsgBoxResult AskMessage(const PromptRequest& request) override;
    std::optional<QString> AskInput(const PromptRequest& request) override;
    QString AskPath(const PromptRequest& request, QWidget* owner) override;
    bool AskPrint(const PromptRequest& request, QPrinter& printer, QWidget* owner) override;
    bool DoOpenDocument(const PromptRequest& request, const QUrl& url) override;
    int DoShowModal(const PromptRequest& request, QDialog& dialog) override;
    QStringList SystemPrinterNames() override;
    QDateTime CurrentDateTime() override;
};

}  // namespace kyt
