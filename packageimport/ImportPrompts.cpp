#include "packageimport/ImportPrompts.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kyt::packageimport {
namespace {

const QString kTitle = QStringLiteral("KYT Package Import");

QMessageBox::Icon BoxIcon(ImportPrompts::Icon icon) {
    switch (icon) {
        case ImportPrompts::Icon::Information:
            return QMessageBox::Information;
        case ImportPrompts::Icon::Exclamation:
            return QMessageBox::Warning;
        case ImportPrompts::Icon::Critical:
            break;
    }
    return QMessageBox::Critical;
}

}  // namespace

void MessageBoxPrompts::Tell(const QString& text, Icon icon) {
    QMessageBox box(BoxIcon(icon), kTitle, text, QMessageBox::Ok);
    box.exec();
}

bool MessageBoxPrompts::Ask(const QString& question) {
    QMessageBox box(QMessageBox::Question, kTitle, question, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxPrompts::AskPassword(const QString& request, QString* password) {
    bool ok = false;
    *password = QInputDialog::getText(nullptr, kTitle, request, QLineEdit::Password, QString(), &ok);
    return ok;
}

}  // namespace kyt::packageimport
