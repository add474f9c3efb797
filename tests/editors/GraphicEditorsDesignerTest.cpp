// tests/editors/GraphicEditorsDesignerTest.cpp — the shape, line and page break editors opened the way a
// user opens them, "Properties" in the component's pop-up menu in the designer, every control changed
// once with the mouse and the keyboard; then the design is saved and printed by the program, and the
// template's text and the printed page are read back.
#include "Source/controls/VandrelPropertyList.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelLinePropertiesForm.h"
#include "Source/editors/VandrelPageBreakPropertiesForm.h"
#include "Source/editors/VandrelShapePropertiesForm.h"
#include "tests/editors/EditorInDesignerFixture.h"
#include "tests/support/QtPrinters.h"

#include <QGroupBox>
#include <QRegularExpression>

#include <cmath>
#include <functional>

using namespace VandrelEnums;
using namespace ppBandEnums;
using namespace ppGraphicsEnums;

namespace {

using namespace editortest;

// The report's printable area starts 6.35 mm from the paper's top-left corner; pages print at 150
// pixels per inch.
int pagePixels(double mmFromMargin)
{
    return int(std::lround((mmFromMargin + 6.35) * 150 / 25.4));
}

// The lines of the saved template's object block of name, trimmed.
QStringList savedBlock(const QString &file, const char *name)
{
    const QStringList lines = QString::fromUtf8(fileBytes(file)).split(QLatin1Char('\n'));
    QStringList block;
    int depth = 0;
    for (const QString &line : lines) {
        const QString entry = line.trimmed();
        if (depth == 0) {
            if (entry.startsWith(QStringLiteral("object %1:").arg(QLatin1String(name))))
                depth = 1;
            continue;
        }
        if (entry.startsWith(QLatin1String("object ")))
            ++depth;
        else if (entry == QLatin1String("end") && --depth == 0)
            break;
        else if (depth == 1)
            block.append(entry);
    }
    return block;
}

// The runs of pixels matching wanted along a row, as (first x, length).
QList<std::pair<int, int>> runsInRow(const QImage &image, int y, int fromX, int toX,
                                     const std::function<bool(QColor)> &wanted)
{
    QList<std::pair<int, int>> runs;
    for (int x = fromX; x < toX; ++x) {
        if (!wanted(image.pixelColor(x, y)))
            continue;
        if (!runs.isEmpty() && runs.last().first + runs.last().second == x)
            ++runs.last().second;
        else
            runs.append({x, 1});
    }
    return runs;
}

bool isRed(QColor c)
{
    return c.red() > 200 && c.green() < 90 && c.blue() < 90;
}

bool isBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 90 && c.green() < 90;
}

// Chooses the entry of the shift list that names target.
void chooseShiftTarget(QWidget *editor, const char *target)
{
    auto *shift = control<QComboBox>(editor, "ShiftRelativeTo");
    for (int i = 0; i < shift->count(); ++i) {
        if (shift->itemText(i).startsWith(QLatin1String(target))) {
            chooseWithMouse(shift, shift->itemText(i));
            return;
        }
    }
    ADD_FAILURE() << "no " << target << " to shift relative to";
}

class GraphicEditorsInDesigner : public EditorInDesignerTest
{
protected:
    // Counts the changes component reports from now on.
    void countChanges(TppComponent *component)
    {
        FChanges = 0;
        QObject::connect(component, &TppComponent::PropertyChanged, [this] { ++FChanges; });
    }

    int FChanges = 0;
};

const char *const captionText = R"(      object Caption: TQxText
        Left = 2000
        Top = 500
        Width = 20000
        Height = 4000
        Caption = 'Order'
      end
)";

} // namespace

TEST_F(GraphicEditorsInDesigner, ShapeEditedThroughPropertiesPrintsWithItsNewFigureBrushAndFrame)
{
    openDetail(QLatin1String(captionText) + QStringLiteral(R"(      object Box: TQxShape
        Left = 40000
        Top = 1000
        Width = 30000
        Height = 10000
      end
)"));
    auto *shape = component<TQxShape>("Box");
    ASSERT_NE(shape, nullptr);
    TVandrelShapeProperties *editor = openProperties<TVandrelShapeProperties>(shape);
    ASSERT_NE(editor, nullptr);

    chooseWithMouse(control<QComboBox>(editor, "theShape"), QStringLiteral("Rounded Rectangle"));
    typeOver(control<QLineEdit>(editor, "UserName"), QStringLiteral("Badge"));
    clickCheck(control<TVandrelPropertyList>(editor, "Properties"),
               TVandrelPropertyList::Caption(bpReprintOnOverflow));

    showPage(editor, "tsLocation");
    typeAndLeave(control<TQxNumericEdit>(editor, "PosLeft"), QStringLiteral("60"));
    typeAndLeave(control<TQxNumericEdit>(editor, "PosWidth"), QStringLiteral("40"));
    typeAndLeave(control<TQxNumericEdit>(editor, "PosTop"), QStringLiteral("1.5"));
    typeAndLeave(control<TQxNumericEdit>(editor, "PosHeight"), QStringLiteral("9"));
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "BottomOffsetSetter")->upButton(), Qt::LeftButton);
    chooseShiftTarget(editor, "Caption");

    showPage(editor, "tsAppearance");
    chooseWithMouse(control<QComboBox>(editor, "BrushColor"), QStringLiteral("Red"));
    chooseWithMouse(control<QComboBox>(editor, "BrushStyle"), QStringLiteral("Grid"));
    chooseWithMouse(control<QComboBox>(editor, "PenColor"), QStringLiteral("Blue"));
    chooseWithMouse(control<QComboBox>(editor, "PenStyle"), QStringLiteral("Dash"));
    // A dashed frame widened is a solid one.
    typeOver(control<TQxNumericEdit>(editor, "PenWidth"), QStringLiteral("3"));
    EXPECT_EQ(control<TQxPenStyleCombo>(editor, "PenStyle")->GetPenStyle(), psSolid);
    chooseWithMouse(control<QComboBox>(editor, "PenMode"), QStringLiteral("XOR"));
    EXPECT_EQ(shape->BottomOffset(), 100); // not kept in templates: read from the shape itself
    backToDesigner();

    const QString saved = path("shape.rtm");
    const QImage page = saveAndPrintFirstPage(saved);
    const QStringList block = savedBlock(saved, "Box");
    for (const char *expected :
         {"Shape = stRoundRect", "UserName = 'Badge'", "ReprintOnOverflow = False", "Left = 60000",
          "Width = 40000", "Top = 1500", "Height = 9000", "ShiftRelativeTo = Caption", "Brush.Color = clRed",
          "Brush.Style = bsCross", "Pen.Color = clBlue", "Pen.Width = 3", "Pen.Mode = pmXor"})
        EXPECT_TRUE(block.contains(QLatin1String(expected))) << expected << "\n"
                                                             << block.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(block.join(QLatin1Char('\n')).contains(QLatin1String("Pen.Style"))) << "the frame is solid";

    ASSERT_FALSE(page.isNull());
    // The frame: three screen pixels (about five here) of blue just inside the left edge, level with the
    // middle (the figure's corner moves in by half the pen's width).
    const int middleY = pagePixels(1.5 + 4.5);
    const auto frame = runsInRow(page, middleY, pagePixels(55), pagePixels(65), isBlue);
    ASSERT_EQ(frame.size(), 1);
    EXPECT_NEAR(frame.first().first, pagePixels(60 + 0.4), 2);
    EXPECT_NEAR(frame.first().second, 3 * 150 / 96, 2);
    // Inside: the grid of red lines over the page's white, not a solid fill.
    int red = 0;
    int white = 0;
    for (int y = pagePixels(3); y < pagePixels(9); ++y) {
        for (int x = pagePixels(62); x < pagePixels(98); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += isRed(c);
            white += c.lightness() > 240;
        }
    }
    EXPECT_GT(red, 100) << "no grid";
    EXPECT_GT(white, red) << "a grid leaves gaps";
}

TEST_F(GraphicEditorsInDesigner, LineEditedThroughPropertiesPrintsAsADoubleDashedRuleOnItsLeft)
{
    openDetail(QLatin1String(captionText) + QStringLiteral(R"(      object Rule: TQxLine
        Left = 10000
        Top = 1000
        Width = 60000
        Height = 10000
      end
)"));
    auto *line = component<TQxLine>("Rule");
    ASSERT_NE(line, nullptr);
    TVandrelLineProperties *editor = openProperties<TVandrelLineProperties>(line);
    ASSERT_NE(editor, nullptr);

    chooseWithMouse(control<QComboBox>(editor, "LinePosition"), QStringLiteral("Along Left Side"));
    chooseWithMouse(control<QComboBox>(editor, "LineStyle"), QStringLiteral("Double Line"));
    typeOver(control<QLineEdit>(editor, "UserName"), QStringLiteral("Margin Rule"));
    clickCheck(control<TVandrelPropertyList>(editor, "Properties"),
               TVandrelPropertyList::Caption(bpTransparent));

    showPage(editor, "tsLocation");
    typeAndLeave(control<TQxNumericEdit>(editor, "PosLeft"), QStringLiteral("20"));
    typeAndLeave(control<TQxNumericEdit>(editor, "PosWidth"), QStringLiteral("30"));
    typeAndLeave(control<TQxNumericEdit>(editor, "PosTop"), QStringLiteral("2"));
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "PosHeightSetter")->downButton(), Qt::LeftButton);
    typeAndLeave(control<TQxNumericEdit>(editor, "BottomOffset"), QStringLiteral("-1"));
    chooseShiftTarget(editor, "Caption");

    showPage(editor, "tsPen");
    typeAndLeave(control<TQxNumericEdit>(editor, "PenWidth"), QStringLiteral("6"));
    chooseWithMouse(control<QComboBox>(editor, "PenColor"), QStringLiteral("Red"));
    chooseWithMouse(control<QComboBox>(editor, "PenStyle"), QStringLiteral("Dash"));
    chooseWithMouse(control<QComboBox>(editor, "PenMode"), QStringLiteral("XOR"));
    EXPECT_EQ(line->BottomOffset(), -1000); // not kept in templates: read from the line itself
    backToDesigner();

    // Changed in the designer's inspector: the editor shows it, and writes nothing back.
    countChanges(line);
    typeInInspector("Left", QStringLiteral("25"));
    EXPECT_EQ(line->Left(), 25000);
    EXPECT_EQ(control<TQxNumericEdit>(editor, "PosLeft")->text(), QStringLiteral("25.0000"));
    EXPECT_EQ(FChanges, 1);

    const QString saved = path("line.rtm");
    const QImage page = saveAndPrintFirstPage(saved);
    const QStringList block = savedBlock(saved, "Rule");
    for (const char *expected :
         {"Position = lpLeft", "Style = lsDouble", "UserName = 'Margin Rule'", "Transparent = False",
          "Left = 25000", "Width = 30000", "Top = 2000", "Height = 9900", "ShiftRelativeTo = Caption",
          "Pen.Color = clRed", "Pen.Width = 6", "Pen.Style = psDash", "Pen.Mode = pmXor"})
        EXPECT_TRUE(block.contains(QLatin1String(expected))) << expected << "\n"
                                                             << block.join(QLatin1Char('\n')).toStdString();

    ASSERT_FALSE(page.isNull());
    // Near the top of the line, in its first dash: two red bands each as thick as 6 screen pixels, a
    // gap as wide again, the first on the component's left edge.
    const double thicknessPixels = 6 * 150.0 / 96;
    const auto bands = runsInRow(page, pagePixels(2 + 1), pagePixels(20), pagePixels(40), isRed);
    ASSERT_EQ(bands.size(), 2);
    EXPECT_NEAR(bands.at(0).first, pagePixels(25), 2);
    EXPECT_NEAR(bands.at(0).second, thicknessPixels, 2);
    EXPECT_NEAR(bands.at(1).first - bands.at(0).first, 2 * thicknessPixels, 2);
    EXPECT_NEAR(bands.at(1).second, thicknessPixels, 2);
    // Further down the dash ends: a gap in both bands.
    bool gap = false;
    for (int y = pagePixels(2 + 1); y < pagePixels(2 + 9.9) && !gap; ++y)
        gap = runsInRow(page, y, pagePixels(20), pagePixels(40), isRed).isEmpty();
    EXPECT_TRUE(gap) << "the rule is dashed";
}

TEST_F(GraphicEditorsInDesigner, PageBreakEditedThroughPropertiesStartsANewPageWhereTooLittleIsLeft)
{
    openDetail(QStringLiteral(R"(      object OrderNo: TQxDBText
        DataPipeline = OrderPipeline
        DataField = 'OrderNo'
        Left = 2000
        Top = 1000
        Width = 30000
        Height = 5000
      end
      object Breaker: TQxPageBreak
        Top = 7000
        Height = 4000
        Visible = False
        ForcePageBreak = False
        MinLeftOnPage = 0
      end
)"));
    auto *pageBreak = component<TQxPageBreak>("Breaker");
    ASSERT_NE(pageBreak, nullptr);
    // A band breaks between pages only when it may grow.
    auto *detail = qobject_cast<TppBand *>(report()->FindComponent(QStringLiteral("Detail")));
    ASSERT_NE(detail, nullptr);
    window->Document()->Change(QStringLiteral("Dynamic detail"),
                               [detail] { detail->SetPrintHeight(phDynamic); });
    TVandrelPageBreakProperties *editor = openProperties<TVandrelPageBreakProperties>(pageBreak);
    ASSERT_NE(editor, nullptr);
    auto *enabled = control<QCheckBox>(editor, "isEnabled");
    auto *forced = control<QCheckBox>(editor, "ForcePageBreak");
    auto *minimum = control<QGroupBox>(editor, "grpMinLeft");
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_EQ(control<QLabel>(editor, "lbUnitsOnPage")->text(), QStringLiteral("Millimeters left on page"));

    typeAndLeave(control<TQxNumericEdit>(editor, "MinLeft"), QStringLiteral("99.9"));
    // One step of 0.1 mm up, to the largest minimum the spinner offers in millimetres.
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "MinLeftSetter")->upButton(), Qt::LeftButton);
    EXPECT_EQ(control<TQxNumericEdit>(editor, "MinLeft")->text(), QStringLiteral("100.0000"));
    clickButton(enabled);
    clickButton(forced);
    EXPECT_FALSE(minimum->isEnabled()) << "a forced break ignores the minimum";
    clickButton(forced);
    EXPECT_TRUE(minimum->isEnabled());
    chooseShiftTarget(editor, "OrderNo");
    typeAndLeave(control<TQxNumericEdit>(editor, "BottomOffset"), QStringLiteral("2"));
    EXPECT_EQ(pageBreak->BottomOffset(), 2000); // not kept in templates: read from the page break itself
    backToDesigner();

    const QString saved = path("pagebreak.rtm");
    const QStringList pages = saveAndPrintPages(saved);
    const QStringList block = savedBlock(saved, "Breaker");
    for (const char *expected : {"ForcePageBreak = False", "ShiftRelativeTo = OrderNo"})
        EXPECT_TRUE(block.contains(QLatin1String(expected))) << expected << "\n"
                                                             << block.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(block.contains(QLatin1String("Visible = False")));
    // Kept in thousandths of a millimetre.
    const QStringList minimumLine = block.filter(QRegularExpression(QStringLiteral("^MinLeftOnPage = ")));
    ASSERT_EQ(minimumLine.size(), 1) << block.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(minimumLine.first().section(QLatin1Char('='), 1).trimmed().toDouble(), 100000);

    // Each detail is 12 mm high and its page break 7 mm down, of the 284.3 mm the page holds. The first
    // detail (counted from 0) whose break finds less than 100 mm below it breaks the page; its order
    // number, above the break, still prints on the first page, and the next order starts the second.
    ASSERT_GE(pages.size(), 2);
    const int firstBreaking = int((284.3 - 7 - 100) / 12) + 1;
    auto orders = [](const QString &pageText) {
        QStringList numbers = pageText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &number : numbers)
            number = number.trimmed();
        numbers.removeAll(QString());
        return numbers;
    };
    const QStringList first = orders(pages.at(0));
    const QStringList second = orders(pages.at(1));
    EXPECT_EQ(first.size(), firstBreaking + 1) << pages.at(0).toStdString();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.first().toInt(), first.last().toInt() + 1);
    // Without the page break the page would have held more.
    EXPECT_GT(int(284.3 / 12), first.size());
}
