#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "kyt/toolkit/WindowLook.h"
#include "kyt/toolkit/WorkProgress.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

class WorkProgressTest : public kyttest::KytWidgetTest {};

// Tells the progress until the window shows and the text is in it.
QProgressDialog* ShownSaying(WorkProgress& progress, const QString& text) {
    QProgressDialog* window = nullptr;
    for (int tries = 0; tries < 200; ++tries) {
        progress.Reached(text, 1, 10);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<QProgressDialog*>(top);
            if (shown != nullptr && shown->isVisible() && shown->labelText() == text) window = shown;
        }
        if (window != nullptr) return window;
        QTest::qWait(20);
    }
    return nullptr;
}

// A window at the screen's right foot: its progress window goes above it, up to the screen's right edge. Texts that
// widen the progress window after it was placed leave it whole on the screen, Cancel and all.
TEST_F(WorkProgressTest, ALongerTextKeepsTheWindowWholeOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(300, 200);
    owner.move(screen.right() + 1 - 300, screen.bottom() + 1 - 200);
    owner.show();
    WorkProgress progress(QStringLiteral("Export"), 10, &owner);
    QProgressDialog* window = ShownSaying(progress, QStringLiteral("Laying out"));
    ASSERT_NE(window, nullptr) << "the progress window never showed";
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
    const int placedWidth = window->width();
    for (const QString& text :
         {QStringLiteral("Printing Crew002 (2 of 200): page 39 of 222 and a good deal more to say about it"),
          QStringLiteral("Writing page 1,234 of 5,678 to the PDF file, which takes a long while to write")}) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(ShownSaying(progress, text), window);
        EXPECT_GT(window->width(), placedWidth) << "the text did not widen the window";
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->frameGeometry().right();
        const QPushButton* cancel = window->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(screen.contains(QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size())));
    }
    // The screen as the user sees it: the window it came from and the widened progress window in their places.
    QPixmap picture(screen.size());
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(owner.frameGeometry().topLeft() - screen.topLeft(), owner.grab());
    painter.drawPixmap(window->frameGeometry().topLeft() - screen.topLeft(), window->grab());
    painter.end();
    QLabel shown;
    shown.setPixmap(picture);
    shown.resize(picture.size());
    Screenshot(shown, QStringLiteral("WorkProgress-widened-on-the-screen"));
}

TEST(WindowLookKeptOnScreen, AFrameOffTheScreenMovesTheLeastToLieWhole) {
    const QRect screen(0, 0, 1366, 768);
    const struct {
        const char* what;
        QRect frame;
        QPoint place;
    } cases[] = {
        {"whole already", {100, 100, 400, 150}, {100, 100}},
        {"8 px off the right edge", {974, 600, 400, 150}, {966, 600}},
        {"off the foot and the left", {-20, 700, 400, 150}, {0, 618}},
        {"wider than the screen: its left edge on it", {50, 0, 1500, 150}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowLook::KeptOnScreen(c.frame, screen), c.place);
    }
}

}  // namespace
