// tests/controls/UnitOfMeasureEditorTest.cpp — a measurement's edit and spinner set up for one unit and
// then for another, as an open editor does when the report's unit changes: the edit ends with the
// decimals of the new unit, whatever the pair held before.
#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelEditorBlock.h"
#include "tests/support/GuiTestApplication.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ppUnitEnums;

namespace {

// The setting an editor gives a length edit that may go below 0, per unit.
struct UnitSetting
{
    const char *name;
    double minimum;
    double maximum;
    double step;
    int decimals;
};

constexpr UnitSetting inches {"inches", -100, 100, 0.1, 4};
constexpr UnitSetting millimetres {"millimetres", -100, 100, 0.1, 4};
constexpr UnitSetting pixels {"pixels", -1000000, 1000000, 1, 0};
// A setting of fewer decimals than the fractional step would give on its own.
constexpr UnitSetting tenths {"tenths", 0, 215.9, 0.1, 1};

struct MeasureEdit
{
    QWidget window;
    TQxNumericEdit *edit = new TQxNumericEdit(&window);
    TQxNumericSpinner *spinner = new TQxNumericSpinner(&window);

    MeasureEdit()
    {
        edit->setGeometry(10, 10, 80, 24);
        spinner->SetNumericEdit(edit);
    }

    void set(const UnitSetting &unit)
    {
        QxSetOneUOMEditor(edit, spinner, unit.minimum, unit.maximum, unit.step, unit.decimals);
    }
};

} // namespace

TEST(UnitOfMeasureEditor, EndsWithTheDecimalsAndStepOfTheLastUnitSet)
{
    const struct
    {
        std::vector<UnitSetting> units; // set in this order; the last one counts
        const char *shownAfterSteppingUpFrom12; // the edit after value 12 and one click up
    } cases[] = {
        {{inches, pixels}, "13"},
        {{millimetres, pixels}, "13"},
        {{inches, millimetres, pixels}, "13"},
        {{pixels, inches}, "12.1000"},
        {{pixels, inches, pixels}, "13"},
        {{tenths}, "12.1"},
        {{inches, tenths}, "12.1"},
        {{pixels, tenths}, "12.1"},
    };
    for (const auto &c : cases) {
        std::string order;
        for (const UnitSetting &unit : c.units)
            order += std::string(order.empty() ? "" : " then ") + unit.name;
        SCOPED_TRACE(order);
        MeasureEdit pair;
        for (const UnitSetting &unit : c.units)
            pair.set(unit);
        const UnitSetting &last = c.units.back();
        EXPECT_EQ(pair.edit->AllowedDecimals(), last.decimals);
        EXPECT_DOUBLE_EQ(pair.spinner->IncValue(), last.step);
        EXPECT_DOUBLE_EQ(pair.spinner->MinValue(), last.minimum);
        EXPECT_DOUBLE_EQ(pair.spinner->MaxValue(), last.maximum);

        pair.spinner->SetCurValue(12);
        QTest::mouseClick(pair.spinner->upButton(), Qt::LeftButton);
        EXPECT_EQ(pair.edit->text(), QLatin1String(c.shownAfterSteppingUpFrom12));
    }
}

TEST(UnitOfMeasureEditor, AnEditorsLengthEditsFollowTheReportFromInchesToPixels)
{
    // What the editors' refresh does for each length and tab stop.
    for (const bool mayBeNegative : {false, true}) {
        SCOPED_TRACE(mayBeNegative ? "an offset" : "a position");
        MeasureEdit pair;
        qxApplyUnitToMeasure(pair.edit, pair.spinner, mayBeNegative, utInches);
        pair.edit->SetValue(Variant(1.25));
        EXPECT_EQ(pair.edit->text(), QStringLiteral("1.2500"));

        qxApplyUnitToMeasure(pair.edit, pair.spinner, mayBeNegative, utScreenPixels);
        pair.edit->SetValue(Variant(120.0));
        EXPECT_EQ(pair.edit->text(), QStringLiteral("120"));
        EXPECT_EQ(pair.edit->AllowedDecimals(), 0);
        EXPECT_DOUBLE_EQ(pair.spinner->IncValue(), 1);
        EXPECT_DOUBLE_EQ(pair.spinner->MinValue(), mayBeNegative ? -1000000 : 0);
        // Pixels are whole: the edit takes no separator.
        pair.edit->setFocus();
        pair.edit->selectAll();
        QTest::keyClicks(pair.edit, QStringLiteral("7.5"));
        EXPECT_EQ(pair.edit->text(), QStringLiteral("75"));
    }
}
