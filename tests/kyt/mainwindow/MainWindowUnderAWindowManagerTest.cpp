#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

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

}  // namespace
