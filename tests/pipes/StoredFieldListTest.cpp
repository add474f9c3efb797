// tests/pipes/StoredFieldListTest.cpp — system pipelines as stored templates hold them: field lists with
// entries that are not what the list format says load all the same, with a warning for each such entry,
// and print; the report engine version printed is the one the template stores.
#include "Source/pipes/VandrelPipes.h"

#include "Host/template/Template.h"
#include "tests/support/PrintedReport.h"

#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <utility>

using namespace testing_support;

namespace {

// The warnings Qt's message handler is given while it lives.
class CapturedWarnings
{
public:
    CapturedWarnings() { FPrevious = qInstallMessageHandler(&CapturedWarnings::capture); }
    ~CapturedWarnings()
    {
        qInstallMessageHandler(FPrevious);
        captured().clear();
    }
    CapturedWarnings(const CapturedWarnings &) = delete;
    CapturedWarnings &operator=(const CapturedWarnings &) = delete;

    QStringList take() { return std::exchange(captured(), {}); }

private:
    static QStringList &captured()
    {
        static QStringList warnings;
        return warnings;
    }
    static void capture(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            captured().append(message);
    }

    QtMessageHandler FPrevious = nullptr;
};

QString readValue(TQxSystemPipeline &pipeline, const QString &field)
{
    try {
        return pipeline.GetFieldValue(field).toString();
    } catch (const Exception &error) {
        return QStringLiteral("raises ") + error.Message();
    }
}

QString userName()
{
    const passwd *user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

} // namespace

TEST(StoredFieldList, EveryStoredListLoadsAndEachBadEntryIsToldOnce)
{
    const QString autoSearch = QStringLiteral("Auto Search Description,-29,10,256,256,0");
    const struct
    {
        const char *stored;
        QStringList entries; // as the pipeline writes them after loading
        QStringList warnings; // what each warning says after the entry's text, in order
        const char *read; // a field read after loading
        QString value; // what reading it gives
    } cases[] = {
        // A number that is no number takes its default: identifier 0 makes a field of the application's.
        {"1.3:Region,one,10,6,0,0",
         {"Region,0,10,6,0,0"},
         {"'Region,one,10,6,0,0': the identifier 'one' is not a whole number and reads as 0"},
         "Region",
         ""},
        {"1.3:Who,-8,10,256,x,0",
         {"Who,-8,10,256,4,0"},
         {"'Who,-8,10,256,x,0': the data size 'x' is not a whole number and reads as 4"},
         "Who",
         userName()},
        {"1.3:Who,-8,text,wide,32,tag",
         {"Who,-8,4,6,32,0"},
         {"'Who,-8,text,wide,32,tag': the data type 'text' is not a whole number and reads as 4",
          "'Who,-8,text,wide,32,tag': the display width 'wide' is not a whole number and reads as 6",
          "'Who,-8,text,wide,32,tag': the tag 'tag' is not a whole number and reads as 0"},
         "Who",
         userName()},
        // Empty entries are fields without a name, where they stand; the fields around them stay.
        {"1.3:Region,1,10,6,0,0::Username,-8,10,256,32,0",
         {"Region,1,10,6,0,0", ",0,4,6,4,0", "Username,-8,10,256,32,0"},
         {"'': the entry is empty and reads as a field without a name"},
         "Username",
         userName()},
        {"1.3:Username,-8,10,256,32,0:",
         {"Username,-8,10,256,32,0", ",0,4,6,4,0"},
         {"'': the entry is empty and reads as a field without a name"},
         "",
         ""},
        // An identifier that names no value loads; only reading that field fails.
        {"1.3:Odd,-40,10,6,0,0:Username,-8,10,256,32,0",
         {"Odd,-40,10,6,0,0", "Username,-8,10,256,32,0"},
         {"'Odd,-40,10,6,0,0': the identifier -40 names no built-in value; reading the field fails"},
         "Odd",
         "raises ERROR: Unknown field name \"Odd\"."},
        {"1.3:Odd,-1,10,6,0,0:Username,-8,10,256,32,0",
         {"Odd,-1,10,6,0,0", "Username,-8,10,256,32,0"},
         {"'Odd,-1,10,6,0,0': the identifier -1 names no built-in value; reading the field fails"},
         "Username",
         userName()},
        // A type beyond the host's, and parts beyond the sixth (a name that held a comma).
        {"1.3:Region,1,99,6,0,0",
         {"Region,1,4,6,0,0"},
         {"'Region,1,99,6,0,0': the data type 99 names no data type and reads as 4"},
         "Region",
         ""},
        {"1.3:North, South,1,10,6,0,0",
         {"North,0,1,10,6,0"},
         {"'North, South,1,10,6,0,0': the parts after the sixth are ignored (a name holds no comma)",
          "'North, South,1,10,6,0,0': the identifier ' South' is not a whole number and reads as 0"},
         "North",
         ""},
        // What the format allows needs no warning: a version of its own, negative widths, parts left out.
        {"1.x3:Username,-8,10,256,32,0", {autoSearch, "Username,-8,10,256,32,0"}, {}, "Username", userName()},
        {"1.3:Region,1,10,-6,-1,0", {"Region,1,10,-6,-1,0"}, {}, "Region", ""},
        {"1.3:Region,1,,,,", {"Region,1,4,6,4,0"}, {}, "Region", ""},
    };
    CapturedWarnings warnings;
    for (const auto &c : cases) {
        const QString text
            = QStringLiteral(
                  "object Module: TDataModule\n  object Info: TQxSystemPipeline\n    FieldList = '%1'\n"
                  "  end\nend\n")
                  .arg(QString::fromUtf8(c.stored));
        std::unique_ptr<TComponent> module;
        ASSERT_NO_THROW(module.reset(ppReadComponent(text))) << c.stored;
        auto *pipeline = qobject_cast<TQxSystemPipeline *>(module->FindComponent(QStringLiteral("Info")));
        ASSERT_NE(pipeline, nullptr) << c.stored;

        EXPECT_EQ(pipeline->GetFieldList(), QStringLiteral("1.3:") + c.entries.join(':')) << c.stored;
        EXPECT_EQ(pipeline->FieldCount(), c.entries.size()) << c.stored;
        const QStringList told = warnings.take();
        ASSERT_EQ(told.size(), c.warnings.size()) << c.stored << "\n" << told.join('\n').toStdString();
        for (qsizetype i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told.at(i),
                      QStringLiteral("WARNING: system pipeline 'Info', FieldList entry ") + c.warnings.at(i))
                << c.stored;
        }
        EXPECT_EQ(readValue(*pipeline, QString::fromUtf8(c.read)), c.value) << c.stored;

        // Written again and read again, the list stays as it loaded, without new warnings for what was
        // mended; the entries that stay odd are told again.
        std::unique_ptr<TComponent> again(ppReadComponent(ppWriteComponent(module.get())));
        EXPECT_EQ(
            qobject_cast<TQxSystemPipeline *>(again->FindComponent(QStringLiteral("Info")))->FieldEntries,
            pipeline->FieldEntries)
            << c.stored;
        for (const QString &warning : warnings.take()) {
            EXPECT_TRUE(warning.contains(QLatin1String("entry is empty"))
                        || warning.contains(QLatin1String("names no built-in value")))
                << warning.toStdString();
        }
    }
}

class StoredSystemPipelinePrintTest : public PrintedReportTest
{
};

TEST_F(StoredSystemPipelinePrintTest, AModuleWithBadEntriesPrintsWhatItCanAndTheStoredEngineVersion)
{
    // A template kept by a report engine of version 7.02, its field list mended by hand.
    const QString text = QStringLiteral(R"(object Module: TDataModule
  object ppSystemInfo: TQxSystemPipeline
    Report = Letter
    FieldList = '1.3:Who,-8,10,256,x,0::Odd,-40,10,6,0,0:Report Engine Version,-16,10,10,10,0'
  end
  object Letter: TppReport
    Version = '7.02'
    object Detail: TppDetailBand
      Height = 40000
      object WhoText: TQxText
        Left = 0
        Top = 0
        Width = 150000
        Height = 6000
        Caption = 'Printed for [{ppSystemInfo.Who}]'
        MergeEnabled = True
      end
      object EngineText: TQxText
        Left = 0
        Top = 10000
        Width = 150000
        Height = 6000
        Caption = 'Engine [{ppSystemInfo.Report Engine Version}]'
        MergeEnabled = True
      end
      object OddText: TQxText
        Left = 0
        Top = 20000
        Width = 150000
        Height = 6000
        Caption = 'Odd [{ppSystemInfo.Odd}]'
        MergeEnabled = True
      end
    end
  end
end
)");
    CapturedWarnings warnings;
    std::unique_ptr<TComponent> module(ppReadComponent(text));
    EXPECT_EQ(warnings.take().size(), 3); // the size, the empty entry, the identifier
    auto *letter = qobject_cast<TppReport *>(module->FindComponent(QStringLiteral("Letter")));
    ASSERT_NE(letter, nullptr);

    const PrintedPdf pdf = print(letter);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString page = pdf.text(1).simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Printed for [%1]").arg(userName()))) << page.toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Engine [7.02]"))) << page.toStdString();
    // The one field that cannot be read says so where it prints, as any value error does; the rest of
    // the page prints.
    EXPECT_TRUE(page.contains(QLatin1String("ERROR: Unknown field name \"Odd\"."))) << page.toStdString();
}
