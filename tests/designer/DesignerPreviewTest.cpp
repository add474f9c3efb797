// tests/designer/DesignerPreviewTest.cpp — preview windows opened from the designer go when it closes,
// so no window keeps the program running after Exit.
#include "tests/designer/DesignerWindowFixture.h"

namespace {

using namespace designertest;

// Top-level widgets that are visible.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

TEST_F(DesignerWindowTest, ExitClosesThePreviewWindowsItOpened)
{
    // Opens a preview of the design from the designer.
    QPointer<TppPreviewWindow> preview = window->Preview();
    ASSERT_NE(preview, nullptr);
    QTest::qWait(50); // the pages are generated
    ASSERT_TRUE(preview->isVisible());
    ASSERT_GT(preview->Pages()->PageCount(), 0);

    window->Action(QStringLiteral("FileClose"))->trigger();
    QTest::qWait(20);
    EXPECT_FALSE(window->isVisible());
    // The QPointer is null only if the preview was deleted.
    EXPECT_TRUE(preview.isNull()) << "the preview is still open";
    EXPECT_TRUE(visibleWindows().isEmpty()) << "a window would keep the program running";
}

TEST_F(DesignerWindowTest, ExitWhileAPreviewGeneratesClosesItOnceTheRunStops)
{
    QPointer<TppPreviewWindow> preview = window->Preview();
    ASSERT_NE(preview, nullptr);
    bool closedDuringRun = false;
    // Closes the designer once, when the first page is done; the preview is the connection's
    // context, so the connection goes with it.
    QObject::connect(preview->Pages(), &TppPreviewPages::PageGenerated, preview, [&](int pageNo) {
        if (pageNo == 1 && !closedDuringRun) {
            closedDuringRun = true;
            window->close();
        }
    });
    // Polls up to 200 × 10 ms, stopping as soon as the preview is gone.
    for (int wait = 0; wait < 200 && preview; ++wait)
        QTest::qWait(10);
    EXPECT_TRUE(closedDuringRun);
    EXPECT_TRUE(preview.isNull()) << "the preview is still open";
    EXPECT_TRUE(visibleWindows().isEmpty());
}

} // namespace
