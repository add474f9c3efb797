// tests/editors/TabStopValuesTest.cpp — the tab-stop block of the text editor finds a listed stop by its
// length, however it is typed: the list shows "10", the edit "10.0000", and the stop cannot be added twice.
#include "Host/core/FormatSettings.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelTextPropertiesForm.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/WidgetDriving.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ppUnitEnums;
using namespace testing_support;

namespace {

// A report in unit whose detail band holds a text with the tab stops stopsMMThou, its editor open on the
// "Appearance" page.
class TabStopValuesTest : public ::testing::Test
{
protected:
    void open(TppUnitType unit, const QStringList &stopsMMThou)
    {
        ensureGuiTestApplication();
        FOwner = std::make_unique<TComponent>();
        auto *report = new TppReport(FOwner.get());
        report->SetUnits(unit);
        auto *band = addBand<TppDetailBand>(report, 20 * mm);
        FText = addText<TQxText>(band, 5 * mm, 2 * mm, 60 * mm, 6 * mm);
        FText->SetName(QStringLiteral("Text1"));
        // Tab stops in thousandths of a millimetre, as a template holds them.
        FText->SetWritingState(true);
        FText->SetTabStops(stopsMMThou);
        FText->SetWritingState(false);

        FText->HandlePropertiesClick(nullptr);
        FEditor = qobject_cast<TVandrelTextProperties *>(FText->GetPropertiesEditor());
        ASSERT_NE(FEditor, nullptr);
        FEditor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FEditor));
        auto *pages = FEditor->findChild<QTabWidget *>(QStringLiteral("PageControl"));
        pages->setCurrentWidget(FEditor->findChild<QWidget *>(QStringLiteral("tsAppearance")));
        FValue = FEditor->findChild<TQxNumericEdit *>(QStringLiteral("aTabStop"));
        FAdd = FEditor->findChild<QPushButton *>(QStringLiteral("btnAdd"));
        FRemove = FEditor->findChild<QPushButton *>(QStringLiteral("btnRemove"));
        FList = FEditor->findChild<QListWidget *>(QStringLiteral("TabStops"));
        ASSERT_TRUE(FValue && FAdd && FRemove && FList);
    }

    void TearDown() override
    {
        FOwner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void type(const QString &stop)
    {
        FValue->setFocus();
        FValue->selectAll();
        QTest::keyClicks(FValue, stop);
        ASSERT_EQ(FValue->text(), stop) << "the edit took every key";
    }

    // The entry the block selected for the typed value; empty when none.
    QString selectedEntry() const
    {
        const QList<QListWidgetItem *> selected = FList->selectedItems();
        return selected.isEmpty() ? QString() : selected.first()->text();
    }

    std::unique_ptr<TComponent> FOwner;
    TQxText *FText = nullptr;
    TVandrelTextProperties *FEditor = nullptr;
    TQxNumericEdit *FValue = nullptr;
    QPushButton *FAdd = nullptr;
    QPushButton *FRemove = nullptr;
    QListWidget *FList = nullptr;
};

} // namespace

TEST_F(TabStopValuesTest, AListedStopIsFoundHoweverManyZerosAreTyped)
{
    const struct
    {
        TppUnitType unit;
        const char *typed;
        const char *listed; // the entry found; nullptr: a new stop, Add offered
    } cases[] = {
        {utMillimeters, "10", "10"},
        {utMillimeters, "10.0", "10"},
        {utMillimeters, "10.0000", "10"},
        {utMillimeters, "25.50", "25.5"},
        // A millimetre stop is kept to the thousandth: a fourth decimal is the same stop.
        {utMillimeters, "10.0004", "10"},
        {utMillimeters, "10.001", nullptr},
        {utMillimeters, "-0", nullptr},
        {utInches, "1.0000", "1"},
        {utInches, "1.0001", nullptr},
        {utScreenPixels, "96", "96"},
        {utScreenPixels, "95", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in unit " + std::to_string(int(c.unit)));
        // 10 mm, 25.5 mm and one inch (25.4 mm).
        open(c.unit, {"10000", "25500", "25400"});
        type(QLatin1String(c.typed));
        if (c.listed) {
            EXPECT_EQ(selectedEntry(), QLatin1String(c.listed));
            EXPECT_TRUE(FRemove->isEnabled());
            EXPECT_FALSE(FAdd->isEnabled());
        } else {
            EXPECT_EQ(selectedEntry(), QString());
            EXPECT_FALSE(FRemove->isEnabled());
            EXPECT_TRUE(FAdd->isEnabled());
        }
        FOwner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TabStopValuesTest, AStopAddedWithItsDecimalsIsNotOfferedAgainAndIsRemovedAsTyped)
{
    open(utMillimeters, {});
    type(QStringLiteral("12.5000"));
    ASSERT_TRUE(FAdd->isEnabled());
    QTest::mouseClick(FAdd, Qt::LeftButton);
    EXPECT_EQ(FText->GetTabStops(), QStringList({"12.5"}));
    // The component lists it without the zeros.
    ASSERT_EQ(FList->count(), 1);
    EXPECT_EQ(FList->item(0)->text(), QStringLiteral("12.5"));

    // Typed again with its zeros, it is the listed stop.
    type(QStringLiteral("12.5000"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("12.5"));
    EXPECT_FALSE(FAdd->isEnabled());
    EXPECT_TRUE(FRemove->isEnabled());
    type(QStringLiteral("12.50"));
    QTest::mouseClick(FRemove, Qt::LeftButton);
    EXPECT_EQ(FText->GetTabStops(), QStringList());
    EXPECT_EQ(FList->count(), 0);
}

TEST_F(TabStopValuesTest, WithADecimalCommaStopsAreAddedAndFoundAsLengths)
{
    ScopedFormatSettings keep;
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    open(utMillimeters, {"10000"});
    type(QStringLiteral("7,25"));
    QTest::mouseClick(FAdd, Qt::LeftButton);
    // The component keeps its lengths with a decimal point whatever the locale.
    EXPECT_EQ(FText->GetTabStops(), QStringList({"10", "7.25"}));
    type(QStringLiteral("7,2500"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("7.25"));
    EXPECT_FALSE(FAdd->isEnabled());

    // A click on an entry puts it into the edit as the edit writes numbers.
    clickRow(FList, 0);
    EXPECT_EQ(FValue->text(), QStringLiteral("10"));
    clickRow(FList, 1);
    EXPECT_EQ(FValue->text(), QStringLiteral("7,25"));
    EXPECT_TRUE(FRemove->isEnabled());
    QTest::mouseClick(FRemove, Qt::LeftButton);
    EXPECT_EQ(FText->GetTabStops(), QStringList({"10"}));
}

TEST_F(TabStopValuesTest, ASignOrASeparatorAloneIsNoStopToAdd)
{
    open(utMillimeters, {});
    for (const char *typed : {"-", "."}) {
        type(QLatin1String(typed));
        EXPECT_FALSE(FAdd->isEnabled()) << typed;
        EXPECT_FALSE(FRemove->isEnabled()) << typed;
    }
}
