// tests/designer/DesignEditsTest.cpp — the designer's edits tried on designs without a window.
#include "Host/designer/DesignEdits.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/template/Template.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// Wraps the parsed root in a unique_ptr so each test owns its whole design, and every component
// under the root goes when the test ends.
std::unique_ptr<TComponent> readDesign(const char *text)
{
    return std::unique_ptr<TComponent>(ppReadComponent(QString::fromUtf8(text)));
}

// A data module with one report holding a header and a detail band of one label each. Label1 and
// Label2 sit in different bands, so a rename clash between them shows that names are checked
// across the whole design, not within one band.
const char TwoBands[] = R"(object Module1: TDataModule
  object Report1: TppReport
    object Header: TppHeaderBand
      object Label1: TppLabel
        Caption = 'Heading'
      end
    end
    object Detail: TppDetailBand
      object Label2: TppLabel
        Caption = 'Line'
      end
    end
  end
end
)";

} // namespace

TEST(DesignEdits, RenamingRefusesANameUsedAnywhereInTheDesign)
{
    const auto design = readDesign(TwoBands);
    TComponent *label2 = design->findChild<TComponent *>(QStringLiteral("Label2"));
    ASSERT_NE(label2, nullptr);
    // The written text before any refused rename, so the comparison after the loop proves that
    // every refusal left the design exactly as it was.
    const QString before = ppWriteComponent(design.get());
    const struct
    {
        const char *name;
        const char *error;
    } refused[] = {
        {"Label1", "A component named Label1 already exists"}, // in another band, owned elsewhere
        {"label1", "A component named label1 already exists"}, // names compare without case
        {"Header", "A component named Header already exists"},
        {"Module1", "A component named Module1 already exists"},
        {"", "A component needs a name"},
        {"2nd", "'2nd' is not a valid component name"},
    };
    // errorOf runs the rename and yields the text of the error it raised, which must match the
    // listed message word for word; the name is streamed so a failure shows which entry broke.
    for (const auto &entry : refused) {
        EXPECT_EQ(errorOf([&] { ppRenameComponent(label2, QString::fromUtf8(entry.name), design.get()); }),
                  QString::fromUtf8(entry.error))
            << entry.name;
    }
    EXPECT_EQ(ppWriteComponent(design.get()), before);

    // Leading and trailing spaces are dropped before the name is checked and set, so " Total "
    // becomes "Total".
    ppRenameComponent(label2, QStringLiteral(" Total "), design.get());
    EXPECT_EQ(label2->Name(), QStringLiteral("Total"));
}

TEST(DesignEdits, BandsAreAddedOnceEachAndRemovedWithTheirComponents)
{
    const auto design = readDesign(TwoBands);
    auto *report = design->findChild<TppReport *>();
    ASSERT_NE(report, nullptr);
    // TwoBands already has a header and a detail band, so neither may be added again, and adding a
    // header anyway fails with the message below.
    EXPECT_FALSE(ppCanAddBand(report, &TppHeaderBand::staticMetaObject));
    EXPECT_FALSE(ppCanAddBand(report, &TppDetailBand::staticMetaObject));
    EXPECT_EQ(errorOf([&] { ppAddBand(report, &TppHeaderBand::staticMetaObject, design.get()); }),
              QStringLiteral("The report has a Header band already"));

    const struct
    {
        const QMetaObject *bandClass;
        const char *name;
    } added[] = {{&TppTitleBand::staticMetaObject, "Title"},
                 {&TppFooterBand::staticMetaObject, "Footer"},
                 {&TppSummaryBand::staticMetaObject, "Summary"}};
    // For each kind, the band may be added once: it then takes the kind's own name and a height
    // above zero, and a second add of that kind is refused.
    for (const auto &entry : added) {
        ASSERT_TRUE(ppCanAddBand(report, entry.bandClass)) << entry.name;
        TppBand *band = ppAddBand(report, entry.bandClass, design.get());
        EXPECT_EQ(band->Name(), QLatin1String(entry.name));
        EXPECT_GT(band->Height(), 0);
        EXPECT_FALSE(ppCanAddBand(report, entry.bandClass)) << entry.name;
    }
    EXPECT_EQ(report->TitleBand()->Name(), QStringLiteral("Title"));
    EXPECT_NE(report->SummaryBand(), nullptr);

    // The new bands survive the template, which is what undo and saving keep.
    const std::unique_ptr<TComponent> reread(ppReadComponent(ppWriteComponent(design.get())));
    EXPECT_NE(reread->findChild<TppReport *>()->SummaryBand(), nullptr);

    // Removing the header band also takes Label1, which sat in it, out of the design, and frees
    // the header slot for a later add.
    ppRemoveBand(report->HeaderBand());
    EXPECT_EQ(report->HeaderBand(), nullptr);
    EXPECT_EQ(design->findChild<TComponent *>(QStringLiteral("Label1")), nullptr);
    EXPECT_TRUE(ppCanAddBand(report, &TppHeaderBand::staticMetaObject));
}

TEST(DesignEdits, ANewBandTakesTheFirstFreeNameOfItsKind)
{
    // A label named Summary already sits on the module, outside the report, so the new summary
    // band cannot take that name and gets Summary1 instead.
    const auto design = readDesign(R"(object Module1: TDataModule
  object Summary: TppLabel
  end
  object Report1: TppReport
    object Detail: TppDetailBand
    end
  end
end
)");
    auto *report = design->findChild<TppReport *>();
    EXPECT_EQ(ppAddBand(report, &TppSummaryBand::staticMetaObject, design.get())->Name(),
              QStringLiteral("Summary1"));
}

TEST(DesignEdits, AGroupBandIsNotRemovedOnItsOwn)
{
    const auto design = readDesign(R"(object Module1: TDataModule
  object Report1: TppReport
    object Detail: TppDetailBand
    end
    object Group1: TppGroup
      BreakName = 'City'
    end
    object GroupHeader1: TppGroupHeaderBand
      Group = Group1
    end
  end
end
)");
    auto *report = design->findChild<TppReport *>();
    ASSERT_FALSE(report->Groups().isEmpty());
    // The group header is reached through the report's first group, the way the group owns it.
    TppBand *groupHeader = report->Groups().first()->HeaderBand();
    ASSERT_NE(groupHeader, nullptr);
    // Group bands can only be removed with their group, so both the query and the direct removal
    // refuse.
    EXPECT_FALSE(ppCanRemoveBand(groupHeader));
    EXPECT_EQ(errorOf([&] { ppRemoveBand(groupHeader); }),
              QStringLiteral("A group's bands go with the group: remove it in Report > Groups"));
}

TEST(DesignEdits, AComponentIsKeptInsideItsBandAndThePage)
{
    const auto design = readDesign(TwoBands);
    auto *report = design->findChild<TppReport *>();
    TppPrinterSetup *setup = report->PrinterSetup();
    // The width between the left and right margins, in the same units as the bounds set below; the
    // fourth and fifth cases are built from it.
    const int printable = setup->PageWidth() - setup->MarginLeft() - setup->MarginRight();
    auto *label = design->findChild<TppComponent *>(QStringLiteral("Label2"));
    TppBand *band = label->Band();
    // The band is 8000 high, so a top of 6000 plus a height of 5000 reaches 11000, past its lower
    // edge.
    band->SetHeight(8000);
    const struct
    {
        int left, top, width, height;
        int wantLeft, wantTop, wantBandHeight;
    } cases[] = {
        {10000, 1000, 20000, 5000, 10000, 1000, 8000}, // inside: nothing changes
        {-3000, -2000, 20000, 5000, 0, 0, 8000}, // above and left of the band
        {10000, 6000, 20000, 5000, 10000, 6000, 11000}, // below its lower edge: the band grows
        {printable - 5000, 1000, 20000, 5000, printable - 20000, 1000, 8000}, // past the margin
        {5000, 1000, printable + 10000, 5000, 0, 1000, 8000}, // wider than the page
    };
    for (const auto &c : cases) {
        // The band is reset before each case, so the growth to 11000 in the third case cannot
        // carry into the ones after it.
        band->SetHeight(8000);
        // Traced: {printable - 5000, width 20000} ends 15000 past the margin and is pulled left to
        // printable - 20000, so its right edge meets the margin; a width of printable + 10000
        // cannot fit at all and starts at 0.
        label->SetBoundsMMThou(c.left, c.top, c.width, c.height);
        ppFitInBand(label);
        EXPECT_EQ(label->Left(), c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(label->Top(), c.wantTop) << c.left << "," << c.top;
        // Fitting only moves the component and grows the band; the width set is always kept, even
        // when it is wider than the page.
        EXPECT_EQ(label->Width(), c.width);
        EXPECT_EQ(band->Height(), c.wantBandHeight) << c.left << "," << c.top;
    }
}
