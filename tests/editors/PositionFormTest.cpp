// tests/editors/PositionFormTest.cpp — where editors and dialogs open: beside the cursor, inside the
// work area, never off its top-left corner.
#include "Source/VandrelUtility.h"
#include "tests/support/GuiTestApplication.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

// Each case follows one rule: the form goes 20 pixels right of the cursor and 5 pixels above it.
// If its right edge would pass the work area's, it goes 20 pixels left of the cursor instead. Its
// bottom stays 5 pixels above the work area's bottom, and its left and top stay at least one pixel
// inside. For "one pixel too wide", 1521 + 400 = 1921 passes the right edge 1920, so x becomes
// 1501 - 20 - 400 = 1081.
TEST(PositionFormNearCursor, PlacesTheFormBesideTheCursorInsideTheWorkArea)
{
    // On this desktop the lowest top for a 300-pixel form is 1040 - 5 - 300 = 735, so a cursor at
    // y 900 gives 735 rather than 895, while a cursor at 735 keeps 735 - 5 = 730.
    const QRect desktop(0, 0, 1920, 1040);
    const QSize form(400, 300);
    const struct
    {
        const char *situation;
        QPoint cursor;
        QSize form;
        QRect workArea;
        QPoint expected;
    } cases[] = {
        {"room everywhere: right of and just above the cursor", {100, 100}, form, desktop, {120, 95}},
        {"exactly fits on the right", {1500, 100}, form, desktop, {1520, 95}},
        {"one pixel too wide: left of the cursor", {1501, 100}, form, desktop, {1081, 95}},
        {"near the bottom: 5 pixels above the work area's bottom", {100, 900}, form, desktop, {120, 735}},
        {"exactly fits above the bottom", {100, 735}, form, desktop, {120, 730}},
        {"bottom-right corner", {1900, 1030}, form, desktop, {1480, 735}},
        {"at the top: never above pixel 1", {2, 3}, form, desktop, {22, 1}},
        {"form larger than the work area: top-left pixel 1", {10, 10}, {2000, 1200}, desktop, {1, 1}},
        {"work area of a second screen", {3000, 500}, form, {1920, 40, 1280, 984}, {2580, 495}},
        {"second screen, near its bottom", {2000, 1000}, form, {1920, 40, 1280, 984}, {2020, 719}},
        {"narrow second screen: left of the cursor would be on the first",
         {1930, 500},
         form,
         {1920, 40, 420, 984},
         {1921, 495}},
        {"screen below another: never above its own top",
         {100, 1045},
         {400, 2000},
         {0, 1040, 1920, 1040},
         {120, 1041}},
    };
    // In the last two cases the inside-corner rule wins. Left of the cursor at 1930 gives 1510,
    // which is left of the narrow screen's 1920, so x becomes 1921. For the tall form, 2080 - 5 -
    // 2000 = 75 lies above the lower screen's top 1040, so y becomes 1041.
    for (const auto &c : cases)
        EXPECT_EQ(qxFormPositionNearCursor(c.cursor, c.form, c.workArea), c.expected) << c.situation;
}

TEST(PositionFormNearCursor, MovesARealFormAndKeepsItsSize)
{
    ensureGuiTestApplication();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The expectations are built from the primary screen's work area, so they hold whatever its
    // size and offset, as long as the form fits inside it.
    const QRect workArea = screen->availableGeometry();

    QWidget form;
    form.resize(200, 100);
    const struct
    {
        QPoint cursor;
        QPoint expected;
    } cases[] = {
        {workArea.topLeft() + QPoint(100, 100), workArea.topLeft() + QPoint(120, 95)},
        // Bottom-right corner of the work area: left of the cursor, bottom 5 pixels above the edge.
        {workArea.topLeft() + QPoint(workArea.width() - 10, workArea.height() - 10),
         workArea.topLeft() + QPoint(workArea.width() - 10 - 220, workArea.height() - 105)},
    };
    for (const auto &c : cases) {
        // Moving the cursor can be refused by the windowing system; the assert stops the case
        // there rather than checking a position computed from a cursor somewhere else.
        QCursor::setPos(c.cursor);
        ASSERT_EQ(QCursor::pos(), c.cursor) << "the platform does not move the cursor";
        // In the corner case the form lands at cursor x - 20 - 200 and at height - 5 - 100, both
        // counted from the work area's top-left corner.
        PositionFormNearCursor(&form);
        EXPECT_EQ(form.pos(), c.expected) << "cursor at " << c.cursor.x() << "," << c.cursor.y();
        // Placement must only move a form that fits; a resize here would also change what the next
        // case positions.
        EXPECT_EQ(form.size(), QSize(200, 100));
    }
}

TEST(PositionFormNearCursor, ShrinksAFormLargerThanTheWorkAreaToFitIt)
{
    ensureGuiTestApplication();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect workArea = screen->availableGeometry();
    QWidget form;
    // The form is 300 by 200 pixels larger than the work area, so no position alone can put it
    // inside; only a smaller form passes.
    form.resize(workArea.size() + QSize(300, 200));
    QCursor::setPos(workArea.center());
    PositionFormNearCursor(&form);
    // frameGeometry includes the window frame, so borders and title bar must fit inside the work
    // area too, not only the client area.
    EXPECT_TRUE(workArea.contains(form.frameGeometry()))
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " on " << workArea.width()
        << "x" << workArea.height();
}
