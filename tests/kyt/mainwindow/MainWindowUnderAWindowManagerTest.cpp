#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// The window manager the script that runs the tests started (tests/support/run-under-window-manager.sh); none
// where it told of none.
pid_t WindowManager() {
    return static_cast<pid_t>(qEnvironmentVariableIntValue("KYT_TEST_WINDOW_MANAGER_PID"));
}

// The window manager's process state as the system tells it ("R", "S", "T" where it is stopped), or why not known.
std::string WindowManagerState() {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(WindowManager()));
    if (!stat.open(QIODevice::ReadOnly)) return "not running";
    // The state follows the command's name, which is in parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 ? "unknown" : line.mid(end + 2, 1).toStdString();
}

// What the window system last told of the window, for a failure to say.
std::string Seen(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) return "no window of the window system";
    const QMargins margins = handle->frameMargins();
    return std::string(handle->isExposed() ? "exposed" : "not exposed") + ", frame margins " +
           std::to_string(margins.left()) + "," + std::to_string(margins.top()) + "," +
           std::to_string(margins.right()) + "," + std::to_string(margins.bottom()) + ", frame " +
           Told(window.frameGeometry()) + ", window manager's process state " + WindowManagerState();
}

// Shown and in the frame the window manager gave it.
bool Framed(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->isExposed() && !handle->frameMargins().isNull();
}

// The window manager held back for a while, as a busy machine holds it back: what the program asks of it, and what it
// tells of the windows, waits meanwhile. A thread of its own lets it go, for the window manager may be held while it
// holds the display, where the program waits for the display's answers.
class HeldWindowManager {
public:
    explicit HeldWindowManager(std::chrono::milliseconds held) {
        EXPECT_EQ(::kill(WindowManager(), SIGSTOP), 0);
        m_letGo = std::thread([held] {
            std::this_thread::sleep_for(held);
            ::kill(WindowManager(), SIGCONT);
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
// Every wait ends by a bound, and a failure says what it waited for and what the window system told meanwhile: a
// window manager that never answers fails the tests in good time, never the 300 s ctest gives them all.
class MainWindowUnderAWindowManagerTest : public kyttest::MainWindowTest {
protected:
    // The longest one wait may take: far longer than a window manager on a busy machine takes to answer.
    static constexpr qint64 kWaitMs = 30000;
    // The time the tests of the binary may take together, counted from the first one's start: well within ctest's
    // 300 s, with the display's and the window manager's start.
    static constexpr qint64 kAllTestsMs = 200000;
    // How long a frame keeps still before it counts as placed.
    static constexpr qint64 kStillMs = 300;

    void SetUp() override {
        MainWindowTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb") || WindowManager() <= 0)
            GTEST_SKIP() << "needs an X display with a window manager of the tests' own "
                            "(tests/support/run-under-window-manager.sh)";
        Clock();
        MakeCrewMember(QStringLiteral("Ann"));
        MakeCrewMember(QStringLiteral("Bob"));
    }

    // Since the first of the tests started.
    static const QElapsedTimer& Clock() {
        static const QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return clock;
    }

    // Waits until the condition holds, for one wait's bound at most and never past the tests' time; a failure tells
    // what the window system told of the window (the main window unless another is named).
    template <typename Condition>
    testing::AssertionResult WaitFor(Condition condition, const std::string& what, const QWidget* shown = nullptr) {
        if (shown == nullptr) shown = window.get();
        const qint64 left = std::clamp<qint64>(kAllTestsMs - Clock().elapsed(), 0, kWaitMs);
        QElapsedTimer waited;
        waited.start();
        if (QTest::qWaitFor(condition, static_cast<int>(left))) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "waited " << waited.elapsed() << " ms for " << what << " ("
                                           << Clock().elapsed() / 1000 << " s of the tests' " << kAllTestsMs / 1000
                                           << " s gone); the window: " << (shown != nullptr ? Seen(*shown) : "none");
    }

    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Shows the window, as the program does once a crew member is open in it, until the window manager has framed
    // it.
    testing::AssertionResult Show() {
        window->show();
        return WaitFor([&] { return Framed(*window); }, "the window shown and framed");
    }

    // The window's frame once it is as asked and has stayed still for a while: a window manager on a busy machine
    // may answer what the program asked of it after any while, and a frame still for a while alone may be one it
    // has not yet moved.
    template <typename Condition>
    testing::AssertionResult SettledWhen(Condition condition, const std::string& what, QRect& frame) {
        testing::AssertionResult reached = WaitFor([&] { return condition(window->frameGeometry()); }, what);
        if (!reached) return reached;
        return Settled(frame);
    }

    // The window's frame once it has stayed still for a while.
    testing::AssertionResult Settled(QRect& frame) {
        frame = window->frameGeometry();
        QElapsedTimer still;
        still.start();
        return WaitFor(
            [&] {
                if (window->frameGeometry() != frame) {
                    frame = window->frameGeometry();
                    still.start();
                }
                return still.hasExpired(kStillMs);
            },
            "the frame to keep still for " + std::to_string(kStillMs) + " ms");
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
        ASSERT_TRUE(WaitFor([&] { return Framed(*crewList); }, "the crew list shown and framed", crewList.get()));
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
    ASSERT_TRUE(Show());
    // The user's move: the frame's corner goes where it is put.
    const QPoint put(60, 40);
    window->move(put);
    QRect left;
    ASSERT_TRUE(SettledWhen([&](const QRect& frame) { return frame.topLeft() == put; },
                            "the frame moved to " + std::to_string(put.x()) + "," + std::to_string(put.y()), left));
    ASSERT_TRUE(Screen().contains(left)) << Told(left);
    Close();

    const auto whereLeft = [&](const QRect& frame) { return frame == left; };
    LoadWindow();
    OpenPilot(QStringLiteral("Ann"));
    ASSERT_TRUE(Show()) << "the next start";
    QRect frame;
    ASSERT_TRUE(SettledWhen(whereLeft, "the frame where it was left, " + Told(left), frame)) << "the next start";
    EXPECT_EQ(Told(frame), Told(left)) << "the next start";
    for (const char* name : {"Bob", "Ann", "Bob"}) {
        window->hide();
        OpenPilot(QString::fromLatin1(name));
        ASSERT_TRUE(Show()) << "shown again for " << name;
        ASSERT_TRUE(SettledWhen(whereLeft, "the frame where it was left, " + Told(left), frame))
            << "shown again for " << name;
        EXPECT_EQ(Told(frame), Told(left)) << "shown again for " << name;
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
    const auto whole = [&](const QRect& frame) { return screen.contains(frame); };
    ASSERT_NO_FATAL_FAILURE(ShowCrewList());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.stored.isNull()) StorePlacement(QStringLiteral("Ann"), c.stored);
        LoadWindow();
        OpenPilot(QStringLiteral("Ann"), true);
        FramesSeen seen(*window);
        ASSERT_TRUE(Show());
        QRect frame;
        ASSERT_TRUE(SettledWhen(whole, "the frame whole on " + Told(screen), frame));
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
    ASSERT_NO_FATAL_FAILURE(ShowCrewList());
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
                    ASSERT_TRUE(WaitFor([&] { return Framed(*window); }, "the window shown and framed")) << name;
                    windowManager.emplace(kHeld);
                }
                QTest::qWait(static_cast<int>(kHeld.count()));
                windowManager.reset();
                // Judged once the window manager has done what it was asked: whole, and still for a while.
                QRect frame;
                ASSERT_TRUE(SettledWhen([&](const QRect& now) { return screen.contains(now); },
                                        "the frame whole on " + Told(screen), frame))
                    << name;
                EXPECT_TRUE(screen.contains(frame)) << name << ": " << Told(frame) << " on " << Told(screen);
            }
            Close();
        }
    }
}

}  // namespace
