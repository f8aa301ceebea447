#pragma once

#include <gtest/gtest.h>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "kyt/toolkit/SettingsKeys.h"
#include "tests/kyt/support/ScriptedPromptService.h"

namespace kytdb {
class KytDatabase;
}

namespace kyttest {

// Base of the widget tests: a settings store and a data folder of the test's own, the scripted prompt service
// with its clock set, and the library open on the data folder. A scripted answer that no prompt took fails the test.
class KytWidgetTest : public ::testing::Test {
protected:
    KytWidgetTest();
    ~KytWidgetTest() override;

    void SetUp() override;
    void TearDown() override;

    // The clock the test starts with: Friday 15 March 2024, 10:30 local time.
    static QDateTime StartTime();

    // A crew member made and saved through the library; its name as the library keeps it.
    QString MakeCrewMember(const QString& name);
    // Crew members "<stem> 01" to "<stem> <count>", each with an empty settings file, which a load lists as damaged;
    // made as copies of one, since a crew member made through the library costs a password hash.
    void MakeDamagedCrew(const QString& stem, int count);
    bool LicenceAgreed() const;
    kytdb::KytDatabase& Database();

    QString DataFolder() const { return m_dataFolder.path() + u'/'; }
    QString SettingsFolder() const { return m_settingsFolder.path(); }

    // Shorthands for the program's store.
    static QString Setting(const QString& section, const QString& key, const QString& defaultValue = QString());
    static void SaveSetting(const QString& section, const QString& key, const QString& value);

    // Renders the widget to a PNG in the folder named by KYT_SCREENSHOT_DIR, when that is set.
    static void Screenshot(QWidget& widget, const QString& name);
    // Shows the message as the program shows it (through the Qt prompt service), with its details open where it
    // has any, saves a screenshot of it by the name, and fails unless it fits a 1024x768 screen (or the test's
    // screen, where that is smaller) with room for a window manager's frame around it.
    static void ExpectMessageFitsTheScreen(const kyt::PromptRequest& message, const QString& name);

    std::shared_ptr<ScriptedPromptService> prompts;

private:
    QTemporaryDir m_settingsFolder;
    QTemporaryDir m_dataFolder;
    std::unique_ptr<kytdb::KytDatabase> m_database;
};

}  // namespace kyttest
