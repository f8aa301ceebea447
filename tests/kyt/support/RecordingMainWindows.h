#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "kyt/app/MainWindows.h"
#include "kytdb/core/KytError.h"

namespace kyttest {

// The main windows as start-up and shut-down see them, recording what they were asked; the member named by
// failingAt raises a library error.
class RecordingMainWindows : public kyt::MainWindows {
public:
    QStringList calls;
    bool opens = false;
    bool mainVisible = false;
    QString failingAt;
    std::function<void()> onUnload;

    void Load() override { Call(QStringLiteral("Load")); }
    bool OpenPilot(const QString& name) override {
        Call(QStringLiteral("OpenPilot"), name);
        return opens;
    }
    void ShowMainWindow() override {
        Call(QStringLiteral("ShowMainWindow"));
        mainVisible = true;
    }
    bool MainWindowVisible() const override { return mainVisible; }
    void ShowPilotSummary() override { Call(QStringLiteral("ShowPilotSummary")); }
    void Unload() override {
        calls.append(QStringLiteral("Unload"));
        if (onUnload) onUnload();
    }

private:
    void Call(const QString& member, const QString& argument = QString()) {
        calls.append(argument.isEmpty() ? member : member + u' ' + argument);
        if (member == failingAt) throw kytdb::KytError(0x80040001, QStringLiteral("window failed"));
    }
};

}  // namespace kyttest
