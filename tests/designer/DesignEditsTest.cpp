// tests/designer/DesignEditsTest.cpp — the designer's edits tried on designs without a window.
#include "Host/designer/DesignEdits.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

std::unique_ptr<TComponent> readDesign(const char *text)
{
    return std::unique_ptr<TComponent>(ppReadComponent(QString::fromUtf8(text)));
}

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
    for (const auto &entry : refused) {
        EXPECT_EQ(errorOf([&] { ppRenameComponent(label2, QString::fromUtf8(entry.name), design.get()); }),
                  QString::fromUtf8(entry.error))
            << entry.name;
    }
    EXPECT_EQ(ppWriteComponent(design.get()), before);

    ppRenameComponent(label2, QStringLiteral(" Total "), design.get());
    EXPECT_EQ(label2->Name(), QStringLiteral("Total"));
}
