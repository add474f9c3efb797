// tests/designer/StatusPositionTest.cpp — the status bar shows where the mouse is on the design in the
// report's own unit, whichever of the six it is: the same spot reads as the same length in each.
#include "tests/designer/DesignerWindowFixture.h"

using namespace ppUnitEnums;

namespace {

using namespace designertest;

class StatusPositionTest : public DesignerWindowTest
{
protected:
    // The status bar's x and y, and its unit name, with the mouse at spot of the detail band.
    struct Shown
    {
        double x = 0;
        double y = 0;
        QString unit;
    };

    Shown shownAt(TppUnitType unit, const QPoint &spot)
    {
        report()->SetUnits(unit);
        QTest::mouseMove(surface(), spot + QPoint(1, 0));
        QTest::mouseMove(surface(), spot);
        const QString text = window->findChild<QLabel *>(QStringLiteral("CursorPosition"))->text();
        // "Detail   x 12.3 mm   y 4.5 mm"
        const QRegularExpression format(
            QStringLiteral(R"(^Detail\s+x (-?[\d.]+) (.+?)\s+y (-?[\d.]+) (.+)$)"));
        const QRegularExpressionMatch match = format.match(text);
        EXPECT_TRUE(match.hasMatch()) << text.toStdString();
        EXPECT_EQ(match.captured(2), match.captured(4)) << text.toStdString();
        return {match.captured(1).toDouble(), match.captured(3).toDouble(), match.captured(2)};
    }
};

TEST_F(StatusPositionTest, TheMousePositionShowsInTheReportsUnit)
{
    const QPoint spot = bandArea("Detail").topLeft() + QPoint(180, 20);
    const Shown mm = shownAt(utMillimeters, spot);
    EXPECT_EQ(mm.unit, QStringLiteral("mm"));
    ASSERT_GT(mm.x, 10);
    ASSERT_GT(mm.y, 1);

    const struct
    {
        TppUnitType unit;
        const char *name;
        double perMillimetre;
        double tolerance; // what the shown decimals and the millimetres' own rounding allow
    } cases[] = {
        {utInches, "in", 1 / 25.4, 0.003},
        {utScreenPixels, "px", 96 / 25.4, 1},
        {utPrinterPixels, "printer px", 600 / 25.4, 4},
        {utMMThousandths, "mm/1000", 1000, 60},
        {utPoints, "pt", 72 / 25.4, 0.3},
    };
    for (const auto &c : cases) {
        const Shown shown = shownAt(c.unit, spot);
        EXPECT_EQ(shown.unit, QLatin1String(c.name));
        EXPECT_NEAR(shown.x, mm.x * c.perMillimetre, c.tolerance) << c.name;
        EXPECT_NEAR(shown.y, mm.y * c.perMillimetre, c.tolerance) << c.name;
    }
}

} // namespace
