// tests/designer/DesignerIconsTest.cpp — the designer's icons render at every button size, and every
// component button has a tip a user can read.
#include "Host/designer/DesignerIcons.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/HostComponents.h"
#include "tests/support/GuiTestApplication.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The share of pixels painted (not fully transparent).
double paintedShare(const QPixmap &pixmap)
{
    // The pixmap is turned into an image so each pixel's alpha can be read.
    const QImage image = pixmap.toImage();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    }
    // For example, a 16 by 16 pixmap has 256 pixels, so a share above 0.08 needs at least 21
    // painted.
    return double(painted) / (image.width() * image.height());
}

} // namespace

TEST(DesignerIcons, EveryDrawingRendersAtEveryButtonSizeAndOnHighDensityScreens)
{
    ensureGuiTestApplication();
    const QStringList names = ppDesignerIconNames();
    // At least 29 names are expected, and the listed ones must be present whatever else is added.
    ASSERT_GE(names.size(), 29);
    for (const char *needed :
         {"select", "TppLabel", "TppDBText", "TppMemo", "TppSystemVariable", "TppDBCalc", "TppShape",
          "TppLine", "format-text-bold", "align-left", "space-across", "bring-to-front", "send-to-back"})
        EXPECT_TRUE(names.contains(QLatin1String(needed))) << needed;
    for (const QString &name : names) {
        const QIcon icon = ppDesignerIcon(name);
        // At each button size the pixmap must come back at exactly that size and be more than 8%
        // painted, so an icon that draws almost nothing fails.
        for (const int size : {16, 24, 32}) {
            const QPixmap pixmap = icon.pixmap(QSize(size, size));
            ASSERT_FALSE(pixmap.isNull()) << name.toStdString() << " at " << size;
            EXPECT_EQ(pixmap.size(), QSize(size, size)) << name.toStdString();
            EXPECT_GT(paintedShare(pixmap), 0.08)
                << name.toStdString() << " at " << size << " is nearly blank";
        }
        // At a device pixel ratio of 2.0, a 24 by 24 request must give 48 by 48 pixels.
        const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
        EXPECT_EQ(sharp.size(), QSize(48, 48)) << name.toStdString() << " is drawn for a doubled screen";
    }
}

TEST(DesignerIcons, AClassWithoutADrawingGetsALetteredTile)
{
    ensureGuiTestApplication();
    // A class name that has no drawing still gets an icon, and more than half of it must be
    // painted.
    const QPixmap tile = ppDesignerIcon(QStringLiteral("TppNoSuchComponent")).pixmap(24, 24);
    ASSERT_FALSE(tile.isNull());
    EXPECT_GT(paintedShare(tile), 0.5);
}

TEST(ComponentToolbarButtons, TipsReadAsWordsWhereTheHintIsOnlyAName)
{
    // A hint that is already words is kept as the caption. A hint that is one name, empty, or only
    // spaces gives the words listed instead.
    const struct
    {
        const QMetaObject *componentClass;
        const char *hint;
        const char *caption;
    } cases[] = {
        {&TppDBText::staticMetaObject, "DB Text", "DB Text"}, // words already
        {&TppDBText::staticMetaObject, "QxDBText", "DB Text"}, // a name
        {&TppSystemVariable::staticMetaObject, "", "System Variable"}, // none at all
        {&TppLabel::staticMetaObject, "Label", "Label"},
        {&TppDBCalc::staticMetaObject, "  ", "DB Calc"},
    };
    for (const auto &c : cases) {
        TppToolbarButton button;
        button.componentClass = c.componentClass;
        button.hint = QLatin1String(c.hint);
        // The hint is streamed so a failure shows which case broke; the empty and blank hints show
        // as nothing.
        EXPECT_EQ(button.Caption(), QLatin1String(c.caption)) << c.hint;
    }
}
