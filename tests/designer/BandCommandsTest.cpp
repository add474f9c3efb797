// tests/designer/BandCommandsTest.cpp — bands added and removed from the Report menu and a band's pop-up
// menu, and bands that grow to hold what is put in them: each one step of undo.
#include "tests/designer/DesignerWindowFixture.h"

#include "Host/designer/DesignEdits.h"

using namespace designertest;
using namespace testing_support;

namespace {

// Chooses the entry with caption in the pop-up menu that the next event opens (it runs its own loop).
void whenPopupShows(const QString &caption)
{
    QTimer::singleShot(50, [caption] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *entry = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == caption)
                entry = action;
        }
        if (!entry)
            menu->close();
        ASSERT_NE(entry, nullptr) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    });
}

} // namespace

TEST_F(DesignerWindowTest, ReportMenuAddsTheBandsTheReportLacksAsOneStepEach)
{
    const QMap<QString, bool> offered
        = submenuEntries(QStringLiteral("&Report"), QStringLiteral("Add &Band"));
    EXPECT_EQ(offered,
              (QMap<QString, bool> {{QStringLiteral("&Title"), true},
                                    {QStringLiteral("&Header"), false},
                                    {QStringLiteral("&Detail"), false},
                                    {QStringLiteral("&Footer"), false},
                                    {QStringLiteral("&Summary"), true}}));

    const QString before = window->Document()->Text();
    chooseFromMenuBar({QStringLiteral("&Report"), QStringLiteral("Add &Band"), QStringLiteral("&Summary")});
    ASSERT_NE(report()->SummaryBand(), nullptr);
    EXPECT_EQ(window->Action(QStringLiteral("EditUndo"))->text(), QStringLiteral("&Undo Add Summary band"));
    // The surface shows it at once, below the footer, with its caption.
    EXPECT_FALSE(bandArea("Summary").isEmpty());
    EXPECT_GT(bandArea("Summary").top(), bandArea("Footer").bottom());

    chooseFromMenuBar({QStringLiteral("&Report"), QStringLiteral("Add &Band"), QStringLiteral("&Title")});
    ASSERT_NE(report()->TitleBand(), nullptr);
    EXPECT_LT(bandArea("Title").top(), bandArea("Header").top());

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Document()->Text(), before);
}

TEST_F(DesignerWindowTest, ABandsPopupMenuRemovesItWithItsComponents)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Footer").topLeft() + QPoint(80, 10));
    ASSERT_EQ(report()->FooterBand()->Objects().size(), 1);
    const QString before = window->Document()->Text();

    // A right click on the band away from its label.
    const QPoint at = bandArea("Footer").topRight() + QPoint(-20, 10);
    whenPopupShows(QStringLiteral("&Remove Footer Band"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
    QApplication::sendEvent(surface(), &event);
    EXPECT_EQ(report()->FooterBand(), nullptr);
    EXPECT_EQ(window->Document()->Root()->findChild<TComponent *>(QStringLiteral("Label1")), nullptr);
    for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands())
        EXPECT_NE(band.band->Name(), QStringLiteral("Footer"));

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Document()->Text(), before);
    EXPECT_NE(window->Document()->Root()->findChild<TComponent *>(QStringLiteral("Label1")), nullptr);
}

TEST_F(DesignerWindowTest, AReportWithoutBandsGetsThemFromTheReportMenu)
{
    window->Document()->Change(QStringLiteral("Clear"), [&] {
        for (TppBand *band : report()->Bands())
            ppRemoveBand(band);
    });
    window->Document()->UndoStack()->clear();
    ASSERT_TRUE(surface()->Layout().Bands().isEmpty());
    EXPECT_GT(surface()->height(), TppDesignLayout::DividerHeight);

    chooseFromMenuBar({QStringLiteral("&Report"), QStringLiteral("Add &Band"), QStringLiteral("&Detail")});
    ASSERT_NE(report()->DetailBand(), nullptr);
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    EXPECT_EQ(report()->DetailBand()->Objects().size(), 1);
}

TEST_F(DesignerWindowTest, AComponentMovedOrResizedPastItsBandsLowerEdgeMakesTheBandGrow)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    auto *label = component<TppLabel>("Label1");
    const int bandHeight = report()->DetailBand()->Height();
    const QString before = window->Document()->Text();

    // Dragged onto the divider below the band: it stays in the band, which grows to hold it.
    const QRect divider = surface()->Layout().AreaOf(report()->DetailBand())->divider;
    drag(onSurface(label).center(), QPoint(onSurface(label).center().x(), divider.center().y()));
    label = component<TppLabel>("Label1");
    ASSERT_NE(label, nullptr) << "the label stays in the detail band";
    EXPECT_GT(report()->DetailBand()->Height(), bandHeight);
    EXPECT_GE(report()->DetailBand()->Height(), label->Top() + label->Height());
    EXPECT_EQ(window->Document()->UndoStack()->count(), 2); // placing, then the move with the growth

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Document()->Text(), before);

    // Resized with its bottom handle below the band.
    label = component<TppLabel>("Label1");
    surface()->Select({label});
    const QRect rect = onSurface(label);
    drag(QPoint(rect.center().x(), rect.bottom()), QPoint(rect.center().x(), divider.bottom() + 30));
    label = component<TppLabel>("Label1");
    EXPECT_GE(report()->DetailBand()->Height(), label->Top() + label->Height());
    EXPECT_GT(report()->DetailBand()->Height(), bandHeight);

    // Moved left and up beyond the band with the keys: it stops at the band's edges.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    surface()->setFocus();
    surface()->Select({component<TppLabel>("Label1")});
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(surface(), Qt::Key_Left);
        QTest::keyClick(surface(), Qt::Key_Up);
    }
    EXPECT_EQ(component<TppLabel>("Label1")->Left(), 0);
    EXPECT_EQ(component<TppLabel>("Label1")->Top(), 0);
}
