// tests/designer/ArrangeRectsTest.cpp — the layout toolbar's arrangements as rectangle arithmetic, and
// the order of components in their band for bring to front and send to back.
#include "Host/designer/DesignEdits.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QString rectsText(const QList<QRect> &rects)
{
    QStringList parts;
    for (const QRect &rect : rects)
        parts.append(
            QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
    return parts.join(QLatin1String("; "));
}

} // namespace

TEST(ArrangeRects, FollowsTheLeadAndKeepsTheListOrder)
{
    // The lead is first; the others differ from it in every coordinate.
    const QList<QRect> rects {QRect(100, 200, 400, 100), QRect(30, 50, 100, 40), QRect(700, 900, 250, 300)};
    const struct
    {
        TppArrangement arrangement;
        const char *expected;
    } cases[] = {
        {TppArrangement::AlignLeft, "100,200 400x100; 100,50 100x40; 100,900 250x300"},
        {TppArrangement::AlignRight, "100,200 400x100; 400,50 100x40; 250,900 250x300"},
        {TppArrangement::AlignTop, "100,200 400x100; 30,200 100x40; 700,200 250x300"},
        {TppArrangement::AlignBottom, "100,200 400x100; 30,260 100x40; 700,0 250x300"},
        {TppArrangement::AlignCentresHorizontally, "100,200 400x100; 250,50 100x40; 175,900 250x300"},
        {TppArrangement::AlignCentresVertically, "100,200 400x100; 30,230 100x40; 700,100 250x300"},
        {TppArrangement::SameWidth, "100,200 400x100; 30,50 400x40; 700,900 400x300"},
        {TppArrangement::SameHeight, "100,200 400x100; 30,50 100x100; 700,900 250x100"},
        {TppArrangement::SameSize, "100,200 400x100; 30,50 400x100; 700,900 400x100"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rectsText(ppArrangeRects(rects, c.arrangement)), QLatin1String(c.expected))
            << ppArrangementName(c.arrangement).toStdString();
}

TEST(ArrangeRects, SpacingKeepsTheOutermostAndSharesTheRoomByPositionNotByListOrder)
{
    // Listed out of position order; 70 of room over three gaps cannot be shared exactly.
    const QList<QRect> across {QRect(30, 5, 10, 10), QRect(0, 0, 10, 10), QRect(100, 9, 10, 10),
                               QRect(13, 7, 10, 10)};
    EXPECT_EQ(rectsText(ppArrangeRects(across, TppArrangement::SpaceAcross)),
              QLatin1String("67,5 10x10; 0,0 10x10; 100,9 10x10; 33,7 10x10"));
    const QList<QRect> down {QRect(0, 100, 5, 10), QRect(7, 0, 5, 20), QRect(3, 35, 5, 30)};
    EXPECT_EQ(rectsText(ppArrangeRects(down, TppArrangement::SpaceDown)),
              QLatin1String("0,100 5x10; 7,0 5x20; 3,45 5x30"));
    // Overlapping rectangles spread out evenly too (the room is negative).
    const QList<QRect> overlapping {QRect(0, 0, 50, 5), QRect(10, 0, 50, 5), QRect(40, 0, 50, 5)};
    EXPECT_EQ(rectsText(ppArrangeRects(overlapping, TppArrangement::SpaceAcross)),
              QLatin1String("0,0 50x5; 20,0 50x5; 40,0 50x5"));
}

TEST(ArrangeRects, TooFewRectanglesStayAsTheyAre)
{
    const QList<QRect> one {QRect(1, 2, 3, 4)};
    const QList<QRect> two {QRect(1, 2, 3, 4), QRect(50, 60, 7, 8)};
    EXPECT_EQ(ppArrangeRects(one, TppArrangement::AlignLeft), one);
    EXPECT_EQ(ppArrangeRects(two, TppArrangement::SpaceAcross), two);
    EXPECT_EQ(ppArrangeRects(two, TppArrangement::SpaceDown), two);
    EXPECT_TRUE(ppArrangeRects({}, TppArrangement::SameSize).isEmpty());
}

namespace {

// A detail band holding Label1 to Label4 in that order.
struct FourLabels
{
    FourLabels()
    {
        report->SetName(QStringLiteral("Report1"));
        band->SetName(QStringLiteral("Detail"));
        for (int i = 0; i < 4; ++i) {
            labels[i] = new TppLabel(band);
            labels[i]->SetName(QStringLiteral("Label%1").arg(i + 1));
        }
    }

    // The band's components as the template stores them, which is the order they print in.
    QString writtenOrder() const
    {
        const std::unique_ptr<TComponent> copy(ppReadComponent(ppWriteComponent(report.get())));
        QStringList names;
        for (const TppComponent *component : copy->findChild<TppBand *>()->Objects())
            names.append(component->Name());
        return names.join(QLatin1Char(' '));
    }

    std::unique_ptr<TppReport> report = std::make_unique<TppReport>();
    TppDetailBand *band = new TppDetailBand(report.get());
    TppLabel *labels[4] {};
};

} // namespace

TEST(ZOrder, BringToFrontAndSendToBackKeepTheChosenComponentsInTheirOwnOrder)
{
    {
        FourLabels design;
        // Chosen in the opposite order to the band's: the band's order among them is what stays.
        ppBringToFront({design.labels[2], design.labels[0]});
        EXPECT_EQ(design.writtenOrder(), QLatin1String("Label2 Label4 Label1 Label3"));
    }
    {
        FourLabels design;
        ppSendToBack({design.labels[1], design.labels[3]});
        EXPECT_EQ(design.writtenOrder(), QLatin1String("Label2 Label4 Label1 Label3"));
    }
    {
        FourLabels design;
        ppSendToBack({design.labels[3]});
        ppBringToFront({design.labels[1]});
        EXPECT_EQ(design.writtenOrder(), QLatin1String("Label4 Label1 Label3 Label2"));
    }
}
