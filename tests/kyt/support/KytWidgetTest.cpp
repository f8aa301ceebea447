#include "tests/kyt/support/KytWidgetTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include "kyt/toolkit/QtPromptService.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/UserLicenceAgreement.h"

namespace kyttest {

KytWidgetTest::KytWidgetTest() = default;
KytWidgetTest::~KytWidgetTest() = default;

QDateTime KytWidgetTest::StartTime() {
    return QDateTime(QDate(2024, 3, 15), QTime(10, 30));
}

void KytWidgetTest::SetUp() {
    ASSERT_TRUE(m_settingsFolder.isValid());
    ASSERT_TRUE(m_dataFolder.isValid());
    // Never the user's own store: each test writes into a folder of its own, which the store opens afresh.
    kyt::SettingsStore::Close();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    prompts = std::make_shared<ScriptedPromptService>();
    prompts->SetNow(StartTime());
    kyt::PromptService::Install(prompts);
    // A new data folder gets the administrator's password hash; the cheapest cost keeps the tests fast.
    kytdb::SetupOptionsAll::SetPasswordHashCost(4);
    m_database = std::make_unique<kytdb::KytDatabase>();
    m_database->OpenDatabase(m_dataFolder.path());
}

void KytWidgetTest::TearDown() {
    // Windows the test left open go before the service and the data folder they use.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QApplication::processEvents();
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty())
        << "scripted answers that no prompt took: " << prompts->PendingAnswers().join(u", ").toStdString();
    kyt::PromptService::Install(nullptr);
    m_database->CloseDatabase();
    // What the test changed goes to its own folder while it is there.
    kyt::SettingsStore::Close();
}

QString KytWidgetTest::MakeCrewMember(const QString& name) {
    m_database->Pilots()->Add(name)->Save();
    return m_database->Pilots()->Item(name)->Name();
}

void KytWidgetTest::MakeDamagedCrew(const QString& stem, int count) {
    const auto name = [&stem](int number) { return stem + QStringLiteral(" %1").arg(number, 2, 10, QChar(u'0')); };
    MakeCrewMember(name(1));
    const QStringList files = QDir(DataFolder()).entryList({name(1) + QStringLiteral(".*")}, QDir::Files);
    for (int number = 2; number <= count; ++number) {
        for (const QString& file : files)
            QFile::copy(DataFolder() + file, DataFolder() + name(number) + file.mid(name(1).size()));
    }
    for (int number = 1; number <= count; ++number)
        QFile(DataFolder() + name(number) + QStringLiteral(".60C")).resize(0);
}

bool KytWidgetTest::LicenceAgreed() const {
    return m_database->UserLicenceAgreement()->HasAgreed();
}

kytdb::KytDatabase& KytWidgetTest::Database() {
    return *m_database;
}

QString KytWidgetTest::Setting(const QString& section, const QString& key, const QString& defaultValue) {
    return kyt::SettingsStore::GetSetting(QString::fromLatin1(kyt::SettingsKeys::kAppName), section, key, defaultValue);
}

void KytWidgetTest::SaveSetting(const QString& section, const QString& key, const QString& value) {
    kyt::SettingsStore::SaveSetting(QString::fromLatin1(kyt::SettingsKeys::kAppName), section, key, value);
}

void KytWidgetTest::Screenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("KYT_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void KytWidgetTest::ExpectMessageFitsTheScreen(const kyt::PromptRequest& message, const QString& name) {
    // A title bar and borders as a window manager draws them.
    constexpr int kFrameWidth = 10;
    constexpr int kFrameHeight = 40;
    QRect shown;
    QRect screen;
    bool detailsOpened = false;
    // Runs once the box's own event loop turns: the box is then on the screen.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) != QMessageBox::ActionRole) continue;
            button->click();
            detailsOpened = true;
        }
        shown = box->frameGeometry();
        // The smallest screen the program is for, or the test's own where that is smaller.
        screen = box->screen()->availableGeometry().intersected(QRect(0, 0, 1024, 768));
        Screenshot(*box, name);
        box->done(0);
    });
    kyt::QtPromptService qt;
    qt.MsgBox(message.text, message.icon, message.title, message.details);
    ASSERT_FALSE(shown.isEmpty()) << "no message box showed";
    EXPECT_EQ(detailsOpened, !message.details.isEmpty());
    EXPECT_LE(shown.width() + kFrameWidth, screen.width()) << name.toStdString();
    EXPECT_LE(shown.height() + kFrameHeight, screen.height()) << name.toStdString();
}

}  // namespace kyttest
