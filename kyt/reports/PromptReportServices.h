#pragma once

#include <memory>

#include "platform/report/ReportServices.h"

namespace kyt {

// The report layer's dialogs through the program's prompt service, so that reports ask the user the way every
// window does and tests answer for the user.
class PromptReportServices : public platform::ReportServices {
public:
    // The one the program's reports share.
    static std::shared_ptr<platform::ReportServices> Shared();

    bool AskPrint(QPrinter& printer, QWidget* owner) override;
    QString AskExportPath(QWidget* owner, const QString& title, const QString& suggestedPath,
                          const QString& filter) override;
    // As every export refuses: a file of the data folder or one of its names, a link, a read-only file.
    QString ExportRefusal(const QString& path) override;
    void ShowError(QWidget* owner, const QString& text) override;
    void ShowModal(QDialog& preview) override;
    std::unique_ptr<platform::ReportProgress> Progress(QWidget* owner, const QString& title) override;
    void ShowNotice(QWidget* owner, const QString& text) override;
};

}  // namespace kyt
