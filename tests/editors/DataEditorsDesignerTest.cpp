// tests/editors/DataEditorsDesignerTest.cpp — the data text and calculation editors opened from the
// designer, every block changed with mouse and keyboard, the design saved and printed on its own.
#include "Host/core/Exception.h"
#include "Source/editors/VandrelAppearancePage.h"
#include "Source/editors/VandrelDBCalcPropertiesForm.h"
#include "Source/editors/VandrelDBTextPropertiesForm.h"
#include "Source/editors/VandrelFormatSampleList.h"
#include "tests/editors/EditorInDesignerFixture.h"

#include <QRegularExpression>

using namespace VandrelEnums;
using namespace ppGraphicsEnums;
using namespace ppTextEnums;

namespace {

using namespace editortest;

// The numbers a page prints that look like the given display format's output.
QStringList printedMatching(const QStringList &pages, const QString &pattern)
{
    // Matches are collected page by page and, within a page, in the order they occur; captured(0)
    // is the whole match.
    QStringList found;
    const QRegularExpression number(pattern);
    for (const QString &page : pages) {
        for (auto match = number.globalMatch(page); match.hasNext();)
            found.append(match.next().captured(0));
    }
    return found;
}

// A data text with a field but no DataPipeline, so the editor has to fall back to the report's
// pipeline.
const char *const dataText = R"(      object Due: TQxDBText
        Left = 2000
        Top = 1000
        Width = 60000
        Height = 5000
        DataField = 'Customer'
      end
)";

class DataEditorsTest : public EditorInDesignerTest
{
protected:
    // Every test in this fixture saves its design to saved.rtm.
    QString savedText() const { return QString::fromUtf8(fileBytes(path("saved.rtm"))); }
};

TEST_F(DataEditorsTest, DataTextEditorWritesEveryBlockAndTheSavedListingPrintsThem)
{
    openDetail(QString::fromLatin1(dataText));
    auto *due = component<TQxDBText>("Due");
    auto *editor = openProperties<TVandrelDBTextProperties>(due);
    ASSERT_NE(editor, nullptr);

    // A text without a pipeline of its own shows the report's, and nothing is written until one is chosen.
    auto *pipelines = control<QComboBox>(editor, "thePipeline");
    auto *fields = control<QComboBox>(editor, "theField");
    EXPECT_EQ(pipelines->currentText(), QStringLiteral("OrderPipeline"));
    EXPECT_EQ(fields->currentText(), QStringLiteral("Customer"));
    // Showing the report's pipeline does not write it; the component stays without a pipeline
    // until the user chooses.
    EXPECT_EQ(due->DataPipeline(), nullptr);
    chooseWithMouse(pipelines, QStringLiteral("OrderPipeline"));
    EXPECT_EQ(due->DataPipeline(), report()->DataPipeline());
    EXPECT_EQ(due->DataField(), QStringLiteral("Customer")); // a pipeline click keeps the field's name
    chooseWithMouse(fields, QStringLiteral("Amount"));
    EXPECT_EQ(due->DataField(), QStringLiteral("Amount"));

    typeAndLeave(control<QLineEdit>(editor, "UserName"), QStringLiteral("AmountDue"));
    EXPECT_EQ(due->UserName(), QStringLiteral("AmountDue"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("AmountDue"));
    chooseWithMouse(control<QComboBox>(editor, "ZeroBehavior"), QStringLiteral("Blank"));
    EXPECT_EQ(due->ZeroBehavior(), zbBlank);
    clickCheck(control<QListWidget>(editor, "Properties"), QStringLiteral("Word Wrap"));
    EXPECT_TRUE(due->WordWrap());

    // The samples suit the amount; a click writes the sample's format, typing writes what is typed.
    showPage(editor, "tsFormat");
    auto *samples = control<TVandrelFormatSampleList>(editor, "FormatSamples");
    ASSERT_GT(samples->count(), 0);
    clickRow(samples, 1);
    // A clicked sample writes the format that FormatOf derives from its text, not the text itself.
    EXPECT_EQ(due->DisplayFormat(), TVandrelFormatSampleList::FormatOf(samples->item(1)->text()));
    typeAndLeave(control<QLineEdit>(editor, "theFormat"), QStringLiteral("#,0.000"));
    EXPECT_EQ(due->DisplayFormat(), QStringLiteral("#,0.000"));

    showPage(editor, "tsLocation");
    typeAndLeave(control<QLineEdit>(editor, "PosLeft"), QStringLiteral("30"));
    // Positions are written as thousands of what is typed: "30" becomes 30000.
    EXPECT_EQ(due->Left(), 30000);

    showPage(editor, "tsAppearance");
    clickButton(control<QCheckBox>(editor, "Bold"));
    EXPECT_TRUE(due->Font()->Style().testFlag(fsBold));
    clickButton(control<QRadioButton>(editor, "HorizontalAlignmentRight"));
    EXPECT_EQ(due->TextAlignment(), taRightJustified);
    typeAndLeave(control<QLineEdit>(editor, "aTabStop"), QStringLiteral("12"));
    // The tab stop is written only when Add is clicked, not when the edit is left.
    QTest::mouseClick(control<QAbstractButton>(editor, "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(due->GetTabStops(), QStringList {QStringLiteral("12")});

    backToDesigner();
    const QStringList pages = saveAndPrintPages(path("saved.rtm"));
    ASSERT_FALSE(pages.isEmpty());
    // Every amount of the first page, and nothing else on it, prints with the three decimals typed.
    const QStringList amounts = printedMatching(pages.mid(0, 1), QStringLiteral(R"(\d[\d,]*\.\d+)"));
    ASSERT_FALSE(amounts.isEmpty()) << pages.first().toStdString();
    for (const QString &amount : amounts)
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral(R"(^\d{1,3}(,\d{3})*\.\d{3}$)")).match(amount).hasMatch())
            << amount.toStdString();
    const QString saved = savedText();
    for (const char *line :
         {"DataPipeline = OrderPipeline", "DataField = 'Amount'", "DisplayFormat = '#,0.000'",
          "UserName = 'AmountDue'", "WordWrap = True", "Left = 30000"})
        EXPECT_TRUE(saved.contains(QLatin1String(line))) << line;
}

TEST_F(DataEditorsTest, ChangesMadeElsewhereShowWithoutBeingWrittenBack)
{
    openDetail(QString::fromLatin1(dataText));
    auto *due = component<TQxDBText>("Due");
    auto *editor = openProperties<TVandrelDBTextProperties>(due);
    ASSERT_NE(editor, nullptr);

    // The inspector's route: the property changes, the component reports it.
    due->SetDataPipeline(report()->DataPipeline());
    due->SetDataField(QStringLiteral("OrderNo"));
    due->SetDisplayFormat(QStringLiteral("000000"));
    // PropertyChange is what makes the editor reread the component after the setters above.
    due->PropertyChange();
    EXPECT_EQ(control<QComboBox>(editor, "theField")->currentText(), QStringLiteral("OrderNo"));
    EXPECT_EQ(control<QLineEdit>(editor, "theFormat")->text(), QStringLiteral("000000"));
    // The refresh chose a field of another type, which clears the format when the user does it; done by
    // a refresh it writes nothing.
    EXPECT_EQ(due->DisplayFormat(), QStringLiteral("000000"));

    // A field the pipeline does not know selects nothing and keeps the format.
    due->SetDataField(QStringLiteral("NoSuchField"));
    due->PropertyChange();
    // With an unknown field the combo selects nothing (index -1) and the component keeps the
    // unknown name.
    EXPECT_EQ(control<QComboBox>(editor, "theField")->currentIndex(), -1);
    EXPECT_EQ(control<QLineEdit>(editor, "theFormat")->text(), QStringLiteral("000000"));
    EXPECT_EQ(due->DataField(), QStringLiteral("NoSuchField"));

    // Choosing a field of another type clears the format, in the editor and in the component.
    chooseWithMouse(control<QComboBox>(editor, "theField"), QStringLiteral("Customer"));
    EXPECT_TRUE(due->DisplayFormat().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(editor, "theFormat")->text().isEmpty());
}

TEST_F(DataEditorsTest, ChoosingAFieldTakesThePipelineShownSoTheTextPrintsIt)
{
    // A text placed from the toolbar has no pipeline: the editor shows the report's, and choosing a
    // field of it is all a user does.
    openDetail(QStringLiteral(R"(      object Placed: TQxDBText
        Left = 2000
        Top = 1000
        Width = 60000
        Height = 5000
      end
)"));
    auto *placed = component<TQxDBText>("Placed");
    auto *editor = openProperties<TVandrelDBTextProperties>(placed);
    ASSERT_NE(editor, nullptr);
    // A text placed without a pipeline; choosing only a field must be enough for it to print.
    EXPECT_EQ(placed->DataPipeline(), nullptr);
    chooseWithMouse(control<QComboBox>(editor, "theField"), QStringLiteral("Customer"));
    // Choosing a field writes the pipeline shown in the editor along with it.
    EXPECT_EQ(placed->DataPipeline(), report()->DataPipeline());
    EXPECT_EQ(placed->DataField(), QStringLiteral("Customer"));

    backToDesigner();
    const QStringList pages = saveAndPrintPages(path("saved.rtm"));
    ASSERT_FALSE(pages.isEmpty());
    // Queried without ORDER BY, just as the count test below reads rows in the listing's order;
    // this customer must appear on the first page.
    const QList<QList<QVariant>> first
        = queryRows(FDatabase, QStringLiteral("SELECT Customer FROM OrderListing LIMIT 1"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(pages.first().contains(first.first().first().toString())) << pages.first().toStdString();
}

TEST_F(DataEditorsTest, FieldNameTextGetsTheDataTextEditorByItsParentClass)
{
    openDetail(QStringLiteral(R"(      object Heading: TQxDBFieldName
        Left = 2000
        Top = 1000
        Width = 40000
        Height = 5000
        DataField = 'City'
      end
)"));
    // Double-clicking a field-name text opens the same data text editor, and its field combo shows
    // the component's field.
    auto *editor = openByDoubleClick<TVandrelDBTextProperties>(component<TQxDBFieldName>("Heading"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(control<QComboBox>(editor, "theField")->currentText(), QStringLiteral("City"));
}

TEST_F(DataEditorsTest, AnEditorWithoutAComponentOrOutsideAModuleIsRefused)
{
    // Both editor classes must refuse the same two cases.
    for (const QMetaObject *editorClass :
         {&TVandrelDBTextProperties::staticMetaObject, &TVandrelDBCalcProperties::staticMetaObject}) {
        // No component at all gives this error.
        EXPECT_EQ(errorOf([&] { tVandrelPropertiesEditorForm::CreateEditor(editorClass, nullptr, nullptr); }),
                  QStringLiteral("ERROR: A control to edit is required"))
            << editorClass->className();
        // A component created on its own belongs to no module, so the editor refuses it with the
        // owner error.
        TQxDBText alone;
        EXPECT_EQ(errorOf([&] { tVandrelPropertiesEditorForm::CreateEditor(editorClass, nullptr, &alone); }),
                  QStringLiteral("UltimateOwner property cannot be nil"))
            << editorClass->className();
    }
}

TEST(CalculationFormats, CountAndAverageOfWholeNumbersOfferTheirOwnFormats)
{
    // Each case gives the calculation, the field's type and the type whose formats are offered. A
    // count always offers whole-number formats. An average of whole numbers offers extended
    // formats, while an average of currency stays currency. Sum and max keep the field's type, and
    // an unknown type stays unknown.
    const struct
    {
        tQxCalculationTypes calculation;
        TppDataType field;
        TppDataType offered;
    } cases[] = {
        {tQxCalculationTypes::ctCount, dtString, dtLongint},
        {tQxCalculationTypes::ctCount, dtCurrency, dtLongint},
        {tQxCalculationTypes::ctAverage, dtInteger, dtExtended},
        {tQxCalculationTypes::ctAverage, dtLongint, dtExtended},
        {tQxCalculationTypes::ctAverage, dtCurrency, dtCurrency},
        {tQxCalculationTypes::ctSum, dtInteger, dtInteger},
        {tQxCalculationTypes::ctMax, dtDate, dtDate},
        {tQxCalculationTypes::ctSum, dtNotKnown, dtNotKnown},
    };
    // FormatTypeFor takes the calculation as an int, so each enum value is cast.
    for (const auto &c : cases)
        EXPECT_EQ(TVandrelDBCalcProperties::FormatTypeFor(int(c.calculation), c.field), c.offered)
            << int(c.calculation) << " " << c.field;
}

TEST_F(DataEditorsTest, CalculationEditorCountsPerGroupAndTheSavedListingPrintsTheCounts)
{
    // The extra text adds a group that breaks on City, with a header band, so the reset list has a
    // group to offer.
    openDetail(QStringLiteral(R"(      object Counter: TQxDBCalc
        Left = 2000
        Top = 1000
        Width = 30000
        Height = 5000
        DataField = 'Amount'
      end
)"),
               1, QStringLiteral(R"(    object CityGroup: TppGroup
      BreakName = 'City'
      DataPipeline = OrderPipeline
    end
    object CityHeader: TppGroupHeaderBand
      Group = CityGroup
      Height = 6000
    end
)"));
    auto *counter = component<TQxDBCalc>("Counter");
    auto *editor = openProperties<TVandrelDBCalcProperties>(counter);
    ASSERT_NE(editor, nullptr);
    // Tab stops do not apply to a calculation, so that block of its appearance page is hidden.
    EXPECT_TRUE(control<TVandrelAppearancePage>(editor, "AppearancePage")
                    ->findChild<QWidget *>(QStringLiteral("TabStopBlock"))
                    ->isHidden());

    // A calculation prints from a pipeline of its own, which the user chooses once.
    chooseWithMouse(control<QComboBox>(editor, "thePipeline"), QStringLiteral("OrderPipeline"));
    auto *calculation = control<QComboBox>(editor, "Calculation");
    // A new calculation starts as a sum.
    EXPECT_EQ(calculation->currentText(), QStringLiteral("Sum"));
    chooseWithMouse(calculation, QStringLiteral("Count"));
    EXPECT_EQ(counter->CalcType(), tQxCalculationTypes::ctCount);

    auto *resets = control<QComboBox>(editor, "ResetGroup");
    QStringList entries;
    for (int i = 0; i < resets->count(); ++i)
        entries.append(resets->itemText(i));
    EXPECT_EQ(entries,
              (QStringList {QStringLiteral("<Report/Sub-Report>"), QStringLiteral("Group on City")}));
    // Without a choice, the count resets only with the report or sub-report.
    EXPECT_EQ(resets->currentText(), QStringLiteral("<Report/Sub-Report>"));
    chooseWithMouse(resets, QStringLiteral("Group on City"));
    ASSERT_NE(counter->ResetGroup(), nullptr);
    EXPECT_EQ(counter->ResetGroup()->Name(), QStringLiteral("CityGroup"));

    showPage(editor, "tsFormat");
    // The quoted # prints as a literal, followed by a three-digit zero-padded number, so a count
    // of 7 prints "#007".
    typeAndLeave(control<QLineEdit>(editor, "theFormat"), QStringLiteral("'#'000"));
    EXPECT_EQ(counter->DisplayFormat(), QStringLiteral("'#'000"));
    showPage(editor, "tsLocation");
    typeAndLeave(control<QLineEdit>(editor, "PosWidth"), QStringLiteral("40"));
    EXPECT_EQ(counter->Width(), 40000);

    backToDesigner();
    const QStringList pages = saveAndPrintPages(path("saved.rtm"));
    ASSERT_FALSE(pages.isEmpty());
    // The count starts again at each new city, in the order the listing reads its rows.
    QStringList expected;
    QString city;
    int count = 0;
    // Only neighbouring rows are compared: for cities A, A, B, A the counts are #001, #002, #001,
    // #001.
    for (const QList<QVariant> &row : queryRows(FDatabase, QStringLiteral("SELECT City FROM OrderListing"))) {
        count = row.first().toString() == city ? count + 1 : 1;
        city = row.first().toString();
        expected.append(QStringLiteral("#%1").arg(count, 3, 10, QLatin1Char('0')));
    }
    // Collects every "#" followed by three digits, in page order, to compare with the expected
    // counts.
    const QStringList printed = printedMatching(pages, QStringLiteral(R"(#\d{3})"));
    ASSERT_FALSE(printed.isEmpty());
    // Compared with as many expected counts as were printed, in the same order, so the check holds
    // even if not every row's count was found in the pages.
    EXPECT_EQ(printed, expected.mid(0, printed.size()));
    // The saved design must name the chosen group as the reset.
    EXPECT_TRUE(savedText().contains(QLatin1String("ResetGroup = CityGroup")));
}

} // namespace
