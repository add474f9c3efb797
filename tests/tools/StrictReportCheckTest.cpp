// tests/tools/StrictReportCheckTest.cpp — `vandrel print` and what the report check warns of before a
// print: --strict refuses a page count in a report of one pass ("Page 1 of 0"), and without it the
// warning goes to the error stream while the report prints.
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A report of one pass whose footer says "Page N of M".
const char onePassPageOfPages[] = R"(object Letters: TppReport
  PassSetting = psOnePass
  object Detail: TppDetailBand
    Height = 10000
    object Greeting: TppLabel
      Width = 60000
      Height = 5000
      Caption = 'Hello'
    end
  end
  object Footer: TppFooterBand
    Height = 10000
    object PageOfPages: TppSystemVariable
      Width = 60000
      Height = 5000
      VarType = vtPageSetDesc
    end
  end
end
)";

TEST(StrictReportCheck, RefusesAPageCountInAReportOfOnePassAndWarnsWithoutStrict)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString module = folder.filePath(QStringLiteral("letters.rtm"));
    writeFile(module, onePassPageOfPages);
    const QString pdf = folder.filePath(QStringLiteral("letters.pdf"));

    const ProgramRun strict = runVandrel(
        {QStringLiteral("print"), module, QStringLiteral("--out"), pdf, QStringLiteral("--strict")});
    EXPECT_EQ(strict.exitCode, 1) << strict.err.toStdString();
    EXPECT_TRUE(strict.err.contains(QLatin1String("Component 'PageOfPages' prints the page count")))
        << strict.err.toStdString();
    EXPECT_TRUE(strict.err.contains(QLatin1String("psTwoPass"))) << strict.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "nothing is written";

    const ProgramRun lenient = runVandrel({QStringLiteral("print"), module, QStringLiteral("--out"), pdf});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.err.toStdString();
    EXPECT_TRUE(lenient.err.contains(QLatin1String("WARNING: Component 'PageOfPages' prints the page count")))
        << lenient.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

} // namespace
