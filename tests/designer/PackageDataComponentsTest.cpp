// tests/designer/PackageDataComponentsTest.cpp — data components the component set offers in the Data
// menu: a calendar pipeline and a system pipeline made from an empty design, each in one step of undo,
// the first becoming what the report prints in the saved design.
#include "tests/designer/DesignerWindowFixture.h"

namespace {

using namespace designertest;

class PackageDataComponentsTest : public DesignerWindowTest
{
protected:
    // Chooses the Data menu's entry with that caption.
    void chooseNew(const QString &caption) { chooseFromMenuBar({QStringLiteral("&Data"), caption}); }

    TComponent *designComponent(const char *name) const
    {
        return window->Document()->Root()->findChild<TComponent *>(QLatin1String(name));
    }
};

TEST_F(PackageDataComponentsTest, TheDataMenuMakesTheSetsPipelinesFromAnEmptyDesign)
{
    const auto unload = loadComponentSet();
    window->Document()->New();
    ASSERT_EQ(report()->DataPipeline(), nullptr);

    chooseNew(QStringLiteral("New Calendar Pipeline"));
    TComponent *calendar = designComponent("Calendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(QLatin1String(calendar->metaObject()->className()), QLatin1String("TQxCalendarPipeline"));
    // A newcomer's first data is what the report prints.
    EXPECT_EQ(report()->DataPipeline(), calendar);
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Add calendar pipeline Calendar"));

    chooseNew(QStringLiteral("New System Pipeline"));
    TComponent *system = designComponent("SystemInfo");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(QLatin1String(system->metaObject()->className()), QLatin1String("TQxSystemPipeline"));
    EXPECT_EQ(report()->DataPipeline(), calendar) << "the report keeps the pipeline it prints";
    chooseNew(QStringLiteral("New System Pipeline"));
    EXPECT_NE(designComponent("SystemInfo2"), nullptr);

    // One undo each.
    window->Document()->UndoStack()->undo();
    window->Document()->UndoStack()->undo();
    EXPECT_EQ(designComponent("SystemInfo"), nullptr);
    EXPECT_NE(designComponent("Calendar"), nullptr);

    // The saved design holds the calendar as what its report prints.
    const QString saved = path("calendar.rtm");
    window->Document()->SaveAs(saved);
    const QString text = QString::fromUtf8(fileBytes(saved));
    EXPECT_TRUE(text.contains(QStringLiteral("object Calendar: TQxCalendarPipeline"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DataPipeline = Calendar"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SystemInfo")));
}

} // namespace
