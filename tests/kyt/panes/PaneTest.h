#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QTextEdit>
#include <memory>

#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/support/ScriptedPromptService.h"
#include "tests/support/CrewDays.h"

namespace kyttest {

// The base of the pane tests: the scripted prompt service, and a crew member of a data folder of its own under the
// rule set the test opens. A scripted answer that no prompt took fails the test.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        prompts = std::make_shared<ScriptedPromptService>();
        kyt::PromptService::Install(prompts);
    }
    void TearDown() override {
        EXPECT_TRUE(prompts->PendingAnswers().isEmpty())
            << "scripted answers that no prompt took: " << prompts->PendingAnswers().join(u", ").toStdString();
        kyt::PromptService::Install(nullptr);
    }

    void Open(kytdb::CAOSetupEnum setup) { crew = std::make_unique<CrewDays>(setup); }
    std::shared_ptr<kytdb::ICAORegulation> Regulation() const {
        return crew->Pilot()->Settings()->CAOSetupRegulation();
    }

    // What the user does: types a box's text, as the masked box takes it, then leaves the box.
    static void Type(kyt::MaskedBox& box, const QString& text) {
        box.selectAll();
        box.insert(text);
    }
    static void Leave(QWidget& box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
    }

    // The next information window: its title and text are kept, and it is closed.
    void CatchInformation() {
        prompts->AnswerModal([this](QDialog& dialog) {
            informationTitle = dialog.windowTitle();
            informationText = dialog.findChild<QTextEdit*>()->toPlainText();
            dialog.accept();
        });
    }

    // Renders the widget to a PNG in the folder named by KYT_SCREENSHOT_DIR, when that is set.
    static void Screenshot(QWidget& widget, const QString& name) {
        const QString folder = qEnvironmentVariable("KYT_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    std::shared_ptr<ScriptedPromptService> prompts;
    std::unique_ptr<CrewDays> crew;
    QString informationTitle;
    QString informationText;
};

}  // namespace kyttest
