#include "kyt/app/StartupProbe.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "kyt/app/Main_module.h"

namespace kyt::StartupProbe {
namespace {

QString Mode() {
    return qEnvironmentVariable("KYT_TEST_EXIT_WHEN");
}

void Report(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Closes the program's window once the event loop runs, so that it leaves through its own unload.
void CloseProgramWindow() {
    QTimer::singleShot(0, qApp, [] {
        if (QWidget* window = Main_module::FindProgramWindow()) window->close();
    });
}

// What a modal window asks, reported and closed as a user's Escape would: a message by its text, another window by
// its name.
void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Report(QStringLiteral("message: ") + box->text().simplified());
        box->done(QMessageBox::Ok);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        Report(QStringLiteral("modal: ") + dialog->objectName());
        dialog->reject();
    }
}

}  // namespace

void AnswerModals() {
    if (Mode().isEmpty()) return;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [] { AnswerModal(); });
    timer->start(50);
}

void Arm() {
    const QString mode = Mode();
    if (mode.isEmpty()) return;
    const QWidget* window = Main_module::FindProgramWindow();
    Report(QStringLiteral("shown: ") + (window ? window->windowTitle() : QStringLiteral("(no window)")));
    // A start-up that showed nothing must not leave the test waiting.
    if (!window) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(2); });
    if (mode == QStringLiteral("shown")) CloseProgramWindow();
}

void SecondStart(const QString& commandLine) {
    const QString mode = Mode();
    if (mode.isEmpty()) return;
    Report(QStringLiteral("second start: ") + commandLine);
    if (mode == QStringLiteral("second-start")) CloseProgramWindow();
}

}  // namespace kyt::StartupProbe
