// tests/designer/ReportUnitsTest.cpp — a report whose unit changes tells every component of its bands,
// once per change, so that what shows their lengths (a properties window) shows them in the new unit;
// a report being read from a template, as the designer's undo reads the whole design, tells nobody.
#include "Host/model/ClassRegistry.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/support/GuiTestApplication.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>

using namespace ppUnitEnums;

// A label that keeps each unit it is told of.
class TUnitsWatchingLabel : public TppLabel
{
    Q_OBJECT

public:
    explicit TUnitsWatchingLabel(TComponent *owner = nullptr) : TppLabel(owner) { }

    void SetUnits(TppUnitType unit) override
    {
        Told.append(unit);
        TppLabel::SetUnits(unit);
    }

    QList<TppUnitType> Told;
};

namespace {

TEST(ReportUnits, EachComponentOfEveryBandIsToldOfANewUnitOnce)
{
    TppReport report;
    report.SetUnits(utInches);
    auto *header = new TppHeaderBand(&report);
    auto *detail = new TppDetailBand(&report);
    auto *title = new TUnitsWatchingLabel(header);
    auto *line = new TUnitsWatchingLabel(detail);

    report.SetUnits(utMillimeters);
    report.SetUnits(utMillimeters); // no change, nothing to tell
    report.SetUnits(utScreenPixels);
    const QList<TppUnitType> expected {utMillimeters, utScreenPixels};
    EXPECT_EQ(title->Told, expected);
    EXPECT_EQ(line->Told, expected);
    EXPECT_EQ(line->Units(), utScreenPixels);
}

TEST(ReportUnits, AReportBeingReadTellsNobody)
{
    ppRegisterClass<TUnitsWatchingLabel>();
    const auto unregister = qScopeGuard([] { ppUnregisterClass(&TUnitsWatchingLabel::staticMetaObject); });
    const std::unique_ptr<TComponent> read(ppReadComponent(QStringLiteral(R"(object Letter: TppReport
  Units = 2
  object Detail: TppDetailBand
    object Greeting: TUnitsWatchingLabel
      Caption = 'Hello'
    end
  end
end
)")));
    auto *report = qobject_cast<TppReport *>(read.get());
    ASSERT_NE(report, nullptr);
    auto *greeting = qobject_cast<TUnitsWatchingLabel *>(report->AllComponents().value(0));
    ASSERT_NE(greeting, nullptr);
    EXPECT_TRUE(greeting->Told.isEmpty());
    EXPECT_EQ(greeting->Units(), utScreenPixels);

    // While a report is loading its components may be half read: they ask for the unit when they need it.
    report->SetLoadingState(true);
    report->SetUnits(utMillimeters);
    report->SetLoadingState(false);
    EXPECT_TRUE(greeting->Told.isEmpty());
    EXPECT_EQ(greeting->Units(), utMillimeters);

    report->SetUnits(utInches);
    EXPECT_EQ(greeting->Told, QList<TppUnitType>({utInches}));
}

} // namespace

#include "ReportUnitsTest.moc"
