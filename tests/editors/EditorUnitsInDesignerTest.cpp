// tests/editors/EditorUnitsInDesignerTest.cpp — a text's editor open in the designer while the user
// changes the report's Units in the inspector: the editor shows the lengths, the unit names and the
// decimals of the new unit at once, and undoing the change builds the design again without trouble.
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelTextPropertiesForm.h"
#include "tests/editors/EditorInDesignerFixture.h"

using namespace ppUnitEnums;
using namespace editortest;

namespace {

// A text one inch from the band's left edge, two inches wide, with a tab stop at half an inch.
const char *const greeting = R"(      object Greeting: TQxText
        Left = 25400
        Top = 2000
        Width = 50800
        Height = 6000
        Caption = 'Hello'
        TabStops.Strings = (
          '12700')
      end
)";

class EditorUnitsInDesignerTest : public EditorInDesignerTest
{
protected:
    template<typename Widget> Widget *control(const char *name) const
    {
        auto *widget = FEditor ? FEditor->findChild<Widget *>(QLatin1String(name)) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString shown(const char *edit) const
    {
        const auto *widget = control<TQxNumericEdit>(edit);
        return widget ? widget->text() : QString();
    }

    // The report's Units chosen in the inspector, nothing selected so that it shows the report.
    void chooseReportUnits(const QString &caption)
    {
        backToDesigner();
        surface()->Select({});
        chooseInInspector("Units", caption);
    }

    QPointer<TVandrelTextProperties> FEditor;
};

} // namespace

TEST_F(EditorUnitsInDesignerTest, TheOpenEditorFollowsTheReportsUnitsChosenInTheInspector)
{
    openDetail(QLatin1String(greeting), utInches);
    TQxText *text = component<TQxText>("Greeting");
    FEditor = openProperties<TVandrelTextProperties>(text);
    ASSERT_NE(FEditor, nullptr);
    ASSERT_EQ(shown("PosLeft"), QStringLiteral("1.0000"));
    ASSERT_EQ(control<QLabel>("lbLocationUnits")->text(), QStringLiteral("Inches"));

    const struct
    {
        const char *caption; // in the inspector
        TppUnitType unit;
        const char *unitName; // on the editor's unit labels
        const char *left;
        const char *width;
        const char *tabStop;
        int decimals;
        double step;
        double maximum;
    } cases[] = {
        {"Millimetres", utMillimeters, "Millimeters", "25.4000", "50.8000", "12.7", 4, 0.1, 100},
        {"Screen pixels", utScreenPixels, "Screen Pixels", "96", "192", "48", 0, 1, 1000000},
        {"Inches", utInches, "Inches", "1.0000", "2.0000", "0.5", 4, 0.1, 100},
        {"Thousandths of a millimetre", utMMThousandths, "Thousandths of MM", "25400", "50800", "12700", 0, 1,
         1000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        chooseReportUnits(QLatin1String(c.caption));
        ASSERT_EQ(report()->Units(), c.unit);
        ASSERT_FALSE(FEditor.isNull()) << "the editor stays open";
        EXPECT_EQ(control<QLabel>("lbLocationUnits")->text(), QLatin1String(c.unitName));
        EXPECT_EQ(control<QLabel>("lbTSUnits")->text(), QLatin1String(c.unitName));
        EXPECT_EQ(shown("PosLeft"), QLatin1String(c.left));
        EXPECT_EQ(shown("PosWidth"), QLatin1String(c.width));
        const QListWidget *stops = control<QListWidget>("TabStops");
        ASSERT_EQ(stops->count(), 1);
        EXPECT_EQ(stops->item(0)->text(), QLatin1String(c.tabStop));
        for (const char *edit : {"PosLeft", "PosTop", "BottomOffset", "StopPosition", "aTabStop"})
            EXPECT_EQ(control<TQxNumericEdit>(edit)->AllowedDecimals(), c.decimals) << edit;
        EXPECT_DOUBLE_EQ(control<TQxNumericSpinner>("PosLeftSetter")->IncValue(), c.step);
        EXPECT_DOUBLE_EQ(control<TQxNumericSpinner>("PosLeftSetter")->MaxValue(), c.maximum);
        EXPECT_DOUBLE_EQ(control<TQxNumericSpinner>("BottomOffsetSetter")->MinValue(), -c.maximum);
    }
}

TEST_F(EditorUnitsInDesignerTest, AfterSwitchingToPixelsTheSpinnerStepsWholePixelsIntoTheText)
{
    openDetail(QLatin1String(greeting), utInches);
    TQxText *text = component<TQxText>("Greeting");
    FEditor = openProperties<TVandrelTextProperties>(text);
    ASSERT_NE(FEditor, nullptr);
    chooseReportUnits(QStringLiteral("Screen pixels"));
    ASSERT_EQ(shown("PosLeft"), QStringLiteral("96"));

    FEditor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FEditor));
    QTest::mouseClick(control<TQxNumericSpinner>("PosLeftSetter")->upButton(), Qt::LeftButton);
    EXPECT_EQ(shown("PosLeft"), QStringLiteral("97"));
    EXPECT_EQ(text->Left(), ppToMMThousandths(97, utScreenPixels));
    // The whole number typed is the number written: no separator goes in.
    typeAndLeave(control<TQxNumericEdit>("PosTop"), QStringLiteral("2.5"));
    EXPECT_EQ(shown("PosTop"), QStringLiteral("25"));
    EXPECT_EQ(text->Top(), ppToMMThousandths(25, utScreenPixels));
}

TEST_F(EditorUnitsInDesignerTest, UndoingTheUnitsBuildsTheDesignAgainAndAnEditorOpenedThenShowsThem)
{
    openDetail(QLatin1String(greeting), utMillimeters);
    FEditor = openProperties<TVandrelTextProperties>(component<TQxText>("Greeting"));
    ASSERT_NE(FEditor, nullptr);
    chooseReportUnits(QStringLiteral("Inches"));
    ASSERT_EQ(shown("PosLeft"), QStringLiteral("1.0000"));

    // Undo reads the whole design again from its text, the report's Units before its components: the
    // text the editor showed is gone, and with it the editor.
    window->Document()->UndoStack()->undo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(report()->Units(), utMillimeters);
    EXPECT_TRUE(FEditor.isNull());

    TQxText *restored = component<TQxText>("Greeting");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Left(), 25400);
    EXPECT_EQ(restored->GetTabStops(), QStringList({"12.7"}));
    FEditor = openProperties<TVandrelTextProperties>(restored);
    ASSERT_NE(FEditor, nullptr);
    EXPECT_EQ(shown("PosLeft"), QStringLiteral("25.4000"));
    EXPECT_EQ(control<QLabel>("lbLocationUnits")->text(), QStringLiteral("Millimeters"));
}
