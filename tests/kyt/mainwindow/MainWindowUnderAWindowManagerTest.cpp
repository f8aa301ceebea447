#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <utility>

#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/Twips.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"

using namespace kyt;

namespace {

std::string Told(const QRect& frame) {
    return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + "+" + std::to_string(frame.x()) +
           "+" + std::to_string(frame.y());
}

// Every frame the window shows with once the window manager has framed it, as the window system tells of it.
class FramesSeen : public QObject {
public:
    explicit FramesSeen(QWidget& window) : m_window(window) { m_window.installEventFilter(this); }

    std::vector<QRect> frames;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        QWindow* handle = m_window.windowHandle();
        if (type == QEvent::Show && handle != nullptr) handle->installEventFilter(this);
        if ((type == QEvent::Expose || type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize) &&
            handle != nullptr && handle->isExposed() && !handle->frameMargins().isNull())
            frames.push_back(m_window.frameGeometry());
        return false;
    }

private:
    QWidget& m_window;
};

// The window manager held back for a while, as a busy machine holds it back: what the program asks of it, and what it
// tells of the windows, waits meanwhile. A thread of its own lets it go, for the window manager may be held while it
// holds the display, where the program waits for the display's answers.
class HeldWindowManager {
public:
    // The window manager the script that runs the tests started; none where it told of none.
    static pid_t Running() { return static_cast<pid_t>(qEnvironmentVariableIntValue("KYT_TEST_WINDOW_MANAGER_PID")); }

    explicit HeldWindowManager(std::chrono::milliseconds held) {
        EXPECT_EQ(::kill(Running(), SIGSTOP), 0);
        m_letGo = std::thread([held] {
            std::this_thread::sleep_for(held);
            ::kill(Running(), SIGCONT);
        });
    }
    ~HeldWindowManager() { m_letGo.join(); }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

private:
    std::thread m_letGo;
};

// The main window as a user's desktop shows it: ctest runs these on Xvfb at 1024x768 under openbox
// (tests/support/run-under-window-manager.sh), which frames a window only after it shows. Elsewhere they skip.
class MainWindowUnderAWindowManagerTest : public kyttest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager (tests/support/run-under-window-manager.sh)";
        MakeCrewMember(QStringLiteral("Ann"));
        MakeCrewMember(QStringLiteral("Bob"));
    }

    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Shows the window, as the program does once a crew member is open in it, and gives back its frame once the
    // window manager has framed it and it has stopped moving; an empty one where no window manager frames it.
    QRect Show() {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (!QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, 3000)) return {};
        return Settled();
    }

    // The window's frame once it has stayed still for a while.
    QRect Settled() {
        QRect frame = window->frameGeometry();
        for (QElapsedTimer still; !still.isValid() || !still.hasExpired(300);) {
            QTest::qWait(50);
            if (!still.isValid() || window->frameGeometry() != frame) still.start();
            frame = window->frameGeometry();
        }
        return frame;
    }

    // Opens the crew member in the window, after a message shown over the window where asked.
    void OpenPilot(const QString& name, bool messageFirst = false) {
        if (messageFirst) {
            QDialog message(window.get());
            QTimer::singleShot(200, &message, &QDialog::accept);
            message.exec();
        }
        EXPECT_TRUE(Controller().OpenPilot(name, true, false));
    }

    // The crew list stood in for: shown and framed before the main window, as the program starts.
    void ShowCrewList() {
        crewList = std::make_unique<QWidget>();
        crewList->setObjectName(QStringLiteral("frmPilotSum"));
        crewList->resize(600, 400);
        crewListRestore.Initialize(crewList.get(), QStringLiteral("Kyt"), false, QString(), true);
        crewList->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(crewList.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !crewList->windowHandle()->frameMargins().isNull(); }, 3000));
        QTest::qWait(100);
    }

    void Close() {
        window->close();
        window.reset();
    }

    static void StorePlacement(const QString& name, const QRect& place) {
        const QString section = QStringLiteral("FormSizePositions\\frmMain\\") + name;
        SaveSetting(section, "WindowState", "0");
        SaveSetting(section, "Left", QString::number(Twips::FromPixels(place.x())));
        SaveSetting(section, "Top", QString::number(Twips::FromPixels(place.y())));
        SaveSetting(section, "Width", QString::number(Twips::FromPixels(place.width())));
        SaveSetting(section, "Height", QString::number(Twips::FromPixels(place.height())));
    }

    std::unique_ptr<QWidget> crewList;
    FormRestore crewListRestore;
};

// Left by the user away from the screen's left edge, the window's frame is there again at each opening: the program's
// next start, and the window shown again from the crew list for another crew member and for the same.
TEST_F(MainWindowUnderAWindowManagerTest, TheWindowOpensWhereItWasLeft) {
    LoadWindow();
    OpenPilot(QStringLiteral("Ann"));
    if (Show().isEmpty()) GTEST_SKIP() << "no window manager frames the windows";
    window->move(60, 40);
    const QRect left = Settled();
    ASSERT_TRUE(Screen().contains(left)) << Told(left);
    Close();

    LoadWindow();
    OpenPilot(QStringLiteral("Ann"));
    EXPECT_EQ(Told(Show()), Told(left)) << "the next start";
    for (const char* name : {"Bob", "Ann", "Bob"}) {
        window->hide();
        OpenPilot(QString::fromLatin1(name));
        EXPECT_EQ(Told(Show()), Told(left)) << "shown again for " << name;
    }
}

// Whatever place and size were stored (taller than the screen, below its foot, past its right edge, none), after
// the crew list and a message over the window, the window's frame opens whole on the screen, and is never taller
// than the screen from the moment the window manager frames it.
TEST_F(MainWindowUnderAWindowManagerTest, TheFrameIsWholeOnTheScreenFromItsFramingWhateverWasStored) {
    const QRect screen = Screen();
    const struct {
        const char* what;
        QRect stored;
    } cases[] = {
        {"taller than the screen", {100, 0, 792, screen.height() + 30}},
        {"taller than the screen, below its foot", {100, screen.height() - 100, 792, screen.height() + 30}},
        {"as tall as the screen", {100, 10, 792, screen.height()}},
        {"past the right edge", {screen.width() - 300, 20, 792, 600}},
        {"none", {}},
    };
    ShowCrewList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.stored.isNull()) StorePlacement(QStringLiteral("Ann"), c.stored);
        LoadWindow();
        OpenPilot(QStringLiteral("Ann"), true);
        FramesSeen seen(*window);
        const QRect frame = Show();
        if (frame.isEmpty()) GTEST_SKIP() << "no window manager frames the windows";
        EXPECT_TRUE(screen.contains(frame)) << Told(frame) << " on " << Told(screen);
        const auto tallest = std::max_element(seen.frames.begin(), seen.frames.end(),
                                              [](const QRect& a, const QRect& b) { return a.height() < b.height(); });
        if (tallest != seen.frames.end()) EXPECT_LE(tallest->height(), screen.height()) << "framed " << Told(*tallest);
        Close();
    }
}

// However late the window manager frames the window and tells of its frame, held back before the window shows or
// once it has framed it, for longer than a window manager on a quiet machine takes, the frame ends whole on the screen,
// at the program's next start and at the window's next showing, whatever place was stored.
TEST_F(MainWindowUnderAWindowManagerTest, TheFrameEndsWholeOnTheScreenHoweverLateTheWindowManagerAnswers) {
    if (HeldWindowManager::Running() <= 0) GTEST_SKIP() << "no window manager of the tests' own to hold back";
    // Longer than a window manager takes to answer on a quiet machine.
    constexpr std::chrono::milliseconds kHeld{3000};
    const QRect screen = Screen();
    const struct {
        const char* what;
        QRect stored;
    } places[] = {
        {"right of the screen", {1333, 0, 792, 743}},
        {"below the screen", {116, 800, 792, 743}},
        {"taller than the screen", {116, 0, 792, 1000}},
    };
    enum class Held { BeforeShowing, OnceFramed };
    ShowCrewList();
    for (const auto& place : places) {
        for (const Held held : {Held::BeforeShowing, Held::OnceFramed}) {
            SCOPED_TRACE(std::string(place.what) +
                         (held == Held::BeforeShowing ? ", held before showing" : ", held once framed"));
            StorePlacement(QStringLiteral("Ann"), place.stored);
            StorePlacement(QStringLiteral("Bob"), place.stored);
            LoadWindow();
            for (const char* name : {"Ann", "Bob"}) {
                if (window->isVisible()) window->hide();
                OpenPilot(QString::fromLatin1(name));
                std::optional<HeldWindowManager> windowManager;
                if (held == Held::BeforeShowing) windowManager.emplace(kHeld);
                window->show();
                if (held == Held::OnceFramed) {
                    ASSERT_TRUE(QTest::qWaitFor(
                        [&] {
                            const QWindow* handle = window->windowHandle();
                            return handle->isExposed() && !handle->frameMargins().isNull();
                        },
                        60000));
                    windowManager.emplace(kHeld);
                }
                QTest::qWait(static_cast<int>(kHeld.count()));
                windowManager.reset();
                // Judged once the window manager has done what it was asked: whole, and still for a while.
                static_cast<void>(QTest::qWaitFor([&] { return screen.contains(window->frameGeometry()); }, 60000));
                const QRect frame = Settled();
                EXPECT_TRUE(screen.contains(frame)) << name << ": " << Told(frame) << " on " << Told(screen);
            }
            Close();
        }
    }
}

}  // namespace
