// tests/controls/PickerTest.cpp — the six pickers: their entries, choosing one with the mouse and the
// keyboard, the samples drawn beside the entries, and the colour picker's colour list.
#include "Host/core/Exception.h"
#include "Source/controls/VandrelSupportControls.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace ppColors;
using namespace ppGraphicsEnums;

using testing_support::errorOf;
using testing_support::saveScreenshot;

namespace {

// Item texts in list order, to compare a picker's entries with an expected list.
QStringList captions(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

// Opens the picker's list, saves a picture of it when screenshots are asked for, and clicks the entry
// at index.
void chooseWithMouse(TQxBaseComboBox &picker, int index, const char *screenshot = nullptr)
{
    picker.showPopup();
    QAbstractItemView *list = picker.view();
    // The popup opens in a window of its own; it must be exposed before its entries have a place
    // on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    if (screenshot)
        saveScreenshot(list->window(), QStringLiteral("picker-%1").arg(QLatin1String(screenshot)));
    const QRect entry = list->visualRect(list->model()->index(index, 0));
    // An index past the list gives an invalid rectangle; the fatal assertion ends only this
    // helper, so the caller's later checks still run and fail there.
    ASSERT_TRUE(entry.isValid()) << index;
    // Scrolling can move the entry, so its rectangle is read again for the click instead of
    // reusing entry.
    list->scrollTo(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(index, 0)).center());
    // The popup closing shows the click was taken as a choice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }));
    // The closed box shows the chosen entry as the list drew it.
    if (screenshot)
        saveScreenshot(picker.window(), QStringLiteral("picker-%1-chosen").arg(QLatin1String(screenshot)));
}

// A picker shown in a window of its own, 240 pixels wide, in a 10-point font.
template<typename Picker> struct Shown
{
    QWidget window;
    // window is declared first so it exists when this initializer makes the picker its child; the
    // window deletes the picker.
    Picker *picker = new Picker(&window);

    Shown()
    {
        // A fixed 10-point font keeps entry heights, which follow the font, and the saved pictures
        // the same from run to run.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        window.setFont(font);
        picker->setGeometry(10, 10, 240, 26);
        window.resize(260, 46);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(EnumeratedPickers, ListTheirEntriesInOrderAndChooseByMouseAndKeyboard)
{
    {
        Shown<TQxPenModeCombo> shown;
        TQxPenModeCombo &picker = *shown.picker;
        // Sixteen pen modes, so TPenMode(16) in the next test lies one past the list.
        EXPECT_EQ(captions(picker),
                  (QStringList {"Always Black", "Always White", "No Change (NOP)", "Inverse (NOT)",
                                "Pen Color", "Inverse Of Pen Color", "Merge Pen NOT", "Mask Pen NOT",
                                "Merge NOT Pen", "Mask NOT Pen", "Merge", "Merge Inverse", "Mask",
                                "Mask Inverse", "XOR", "NOT XOR"}));
        EXPECT_EQ(picker.GetPenMode(), pmCopy);
        // Index 14 is "XOR"; the Down key then moves to "NOT XOR".
        chooseWithMouse(picker, 14, "pen-mode");
        EXPECT_EQ(picker.GetPenMode(), pmXor);
        picker.setFocus();
        QTest::keyClick(&picker, Qt::Key_Down);
        EXPECT_EQ(picker.GetPenMode(), pmNotXor);
        // With no entry selected the getter falls back to pmCopy.
        picker.setCurrentIndex(-1);
        EXPECT_EQ(picker.GetPenMode(), pmCopy) << "nothing selected reads as the default";
    }
    {
        Shown<TQxPenStyleCombo> shown;
        TQxPenStyleCombo &picker = *shown.picker;
        EXPECT_EQ(captions(picker),
                  (QStringList {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Clear", "Thin"}));
        EXPECT_EQ(picker.GetPenStyle(), psSolid);
        // Index 3 is "Dash Dot"; Up moves one entry back, to "Dot".
        chooseWithMouse(picker, 3, "pen-style");
        EXPECT_EQ(picker.GetPenStyle(), psDashDot);
        QTest::keyClick(&picker, Qt::Key_Up);
        EXPECT_EQ(picker.GetPenStyle(), psDot);
    }
    {
        Shown<TQxShapeTypeCombo> shown;
        TQxShapeTypeCombo &picker = *shown.picker;
        EXPECT_EQ(captions(picker),
                  (QStringList {"Rectangle", "Square", "Rounded Rectangle", "Rounded Square", "Ellipse",
                                "Circle"}));
        EXPECT_EQ(picker.GetShapeType(), TShapeType::stRectangle);
        chooseWithMouse(picker, 5, "shape-type");
        EXPECT_EQ(picker.GetShapeType(), TShapeType::stCircle);
    }
    {
        Shown<TQxBrushStyleCombo> shown;
        TQxBrushStyleCombo &picker = *shown.picker;
        EXPECT_EQ(captions(picker),
                  (QStringList {"Solid", "Stripes", "Bars", "Diagonal Down", "Diagonal Up", "Clear", "Grid",
                                "Cross Hatch"}));
        EXPECT_EQ(picker.GetBrushStyle(), bsSolid);
        chooseWithMouse(picker, 5, "brush-style");
        EXPECT_EQ(picker.GetBrushStyle(), bsClear);
        // Setting in code selects the matching caption: bsHorizontal shows as "Stripes".
        picker.SetBrushStyle(bsHorizontal);
        EXPECT_EQ(picker.currentText(), QStringLiteral("Stripes"));
    }
}

TEST(EnumeratedPickers, RefuseValuesTheyDoNotListAndKeepTheirChoice)
{
    TQxPenModeCombo penMode;
    TQxPenStyleCombo penStyle;
    TQxShapeTypeCombo shapeType;
    TQxBrushStyleCombo brushStyle;
    // pmMask is set first so the check after the refused call shows the choice survives it.
    penMode.SetPenMode(pmMask);
    // Each setter throws for a value outside its list, one past the last entry or below the first,
    // and errorOf returns the message.
    EXPECT_EQ(errorOf([&] { penMode.SetPenMode(TPenMode(16)); }),
              QStringLiteral("Pen mode combo doesn't handle this mode."));
    EXPECT_EQ(penMode.GetPenMode(), pmMask);
    EXPECT_EQ(errorOf([&] { penStyle.SetPenStyle(TPenStyle(7)); }),
              QStringLiteral("Pen style combo doesn't handle this style."));
    EXPECT_EQ(errorOf([&] { shapeType.SetShapeType(TShapeType(6)); }),
              QStringLiteral("Shape type combo doesn't handle this shape."));
    EXPECT_EQ(errorOf([&] { brushStyle.SetBrushStyle(TBrushStyle(-1)); }),
              QStringLiteral("Invalid brush style"));
}

// A picker of enumerated values in a window, reached through its published properties only.
struct ShownEnumerated
{
    QWidget window;
    TQxEnumeratedComboBox *picker;

    // Takes a picker made elsewhere and makes it a child of window, so the window owns and deletes
    // it.
    explicit ShownEnumerated(TQxEnumeratedComboBox *created) : picker(created)
    {
        picker->setParent(&window);
        picker->setGeometry(10, 10, 240, 26);
        window.resize(260, 46);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(EnumeratedPickers, SortedShowsTheCaptionsAlphabeticallyWithTheirOwnValues)
{
    const struct
    {
        // A factory for each picker type, so one loop can drive all four through the common base
        // class.
        std::function<TQxEnumeratedComboBox *()> create;
        const char *property;
        int defaultValue;
        QStringList sorted;
        int clicked; // index in the sorted list
        int expected;
    } cases[] = {
        {[] { return new TQxPenModeCombo; },
         "PenMode",
         pmCopy,
         {"Always Black", "Always White", "Inverse (NOT)", "Inverse Of Pen Color", "Mask", "Mask Inverse",
          "Mask NOT Pen", "Mask Pen NOT", "Merge", "Merge Inverse", "Merge NOT Pen", "Merge Pen NOT",
          "No Change (NOP)", "NOT XOR", "Pen Color", "XOR"},
         4,
         pmMask},
        {[] { return new TQxPenStyleCombo; },
         "PenStyle",
         psSolid,
         {"Clear", "Dash", "Dash Dot", "Dash Dot Dot", "Dot", "Solid", "Thin"},
         0,
         psClear},
        {[] { return new TQxShapeTypeCombo; },
         "ShapeType",
         int(TShapeType::stRectangle),
         {"Circle", "Ellipse", "Rectangle", "Rounded Rectangle", "Rounded Square", "Square"},
         1,
         int(TShapeType::stEllipse)},
        {[] { return new TQxBrushStyleCombo; },
         "BrushStyle",
         bsSolid,
         {"Bars", "Clear", "Cross Hatch", "Diagonal Down", "Diagonal Up", "Grid", "Solid", "Stripes"},
         0,
         bsVertical},
    };
    for (const auto &c : cases) {
        // Each case gets a new picker, so the Sorted setting does not carry over.
        ShownEnumerated shown(c.create());
        TQxEnumeratedComboBox &picker = *shown.picker;
        EXPECT_FALSE(picker.property("Sorted").toBool()) << "entries in table order unless asked";
        const QStringList tableOrder = captions(picker);
        // Table order must differ from the sorted list, or the check after sorting would prove
        // nothing.
        EXPECT_NE(tableOrder, c.sorted) << c.property;

        // setProperty returns true only for a declared property, so this also checks that Sorted
        // is published.
        ASSERT_TRUE(picker.setProperty("Sorted", true));
        EXPECT_EQ(captions(picker), c.sorted) << c.property;
        EXPECT_EQ(picker.property(c.property).toInt(), c.defaultValue) << c.property << ": still the default";
        // The sorted index maps back to the entry's own value: "Mask" at 4, "Clear" at 0,
        // "Ellipse" at 1 and "Bars" at 0, the last being bsVertical.
        chooseWithMouse(picker, c.clicked);
        EXPECT_EQ(picker.property(c.property).toInt(), c.expected) << c.property;

        // Filled again (a new translation), the entries stay sorted.
        picker.BuildEntries();
        EXPECT_EQ(captions(picker), c.sorted) << c.property;

        // Unsorting brings back table order with the chosen value still selected.
        picker.setProperty("Sorted", false);
        EXPECT_EQ(captions(picker), tableOrder) << c.property;
        EXPECT_EQ(picker.property(c.property).toInt(), c.expected) << c.property << ": the choice stays";
    }
}

TEST(Pickers, EntriesAreOneAndSevenTenthsOfTheFontHighAndTheListTakesTheDropDownWidth)
{
    Shown<TQxColorCombo> shown;
    TQxColorCombo &picker = *shown.picker;
    // Font points become pixels as points / 72 times the logical dpi, times 1.7, truncated: at 96
    // dpi, 10 / 72 × 96 = 13.33, × 1.7 = 22.67, so 22.
    const int expected = int(10.0 / 72 * picker.logicalDpiY() * 1.7);
    EXPECT_EQ(picker.MeasureItem(), expected);
    picker.SetDropDownWidth(420);
    picker.showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.view()->window()));
    // The popup is at least the drop-down width; it may be wider.
    EXPECT_GE(picker.view()->window()->width(), 420);
    EXPECT_EQ(picker.view()->visualRect(picker.model()->index(0, 0)).height(), expected);
    // Changing the width while the popup is open resizes the open popup too.
    picker.SetDropDownWidth(480); // widened while open
    EXPECT_GE(picker.view()->window()->width(), 480);
    picker.hidePopup();
}

// Where a sample lies in an entry drawn at (0, 0) in an image of the entry's size.
QImage drawnEntry(const TQxBaseComboBox &picker, int index, QStyle::State state = QStyle::State_Enabled)
{
    // The image is as wide as the shown pickers and one entry high; magenta marks any pixel
    // DrawItem leaves unpainted.
    QImage image(240, picker.MeasureItem(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    picker.DrawItem(painter, index, image.rect(), state);
    return image;
}

TEST(Pickers, DrawTheSampleOfEachEntryBesideItsCaption)
{
    Shown<TQxColorCombo> colors;
    const int red = colors.picker->findText(QStringLiteral("Red"));
    QImage entry = drawnEntry(*colors.picker, red);
    // x 8 at half height lies in the swatch; (200, 1) lies in the background, right of the
    // caption.
    EXPECT_EQ(entry.pixelColor(8, entry.height() / 2), QColor(Qt::red)) << "the swatch";
    EXPECT_EQ(entry.pixelColor(200, 1), colors.picker->palette().color(QPalette::Base)) << "the background";
    // Selected, the background turns to the highlight colour while the swatch keeps its own
    // colour.
    entry = drawnEntry(*colors.picker, red, QStyle::State_Enabled | QStyle::State_Selected);
    EXPECT_EQ(entry.pixelColor(200, 1), colors.picker->palette().color(QPalette::Highlight));
    EXPECT_EQ(entry.pixelColor(8, entry.height() / 2), QColor(Qt::red));

    // A dash dot line has gaps a solid one has not.
    Shown<TQxPenStyleCombo> pens;
    // Counts text-coloured pixels along the middle row of the entry inset by 3 pixels, from x 3 up
    // to three times the inset height; at a height of 22 that is row 11, x 3 to 47.
    const auto inkOnMiddleRow = [&](int index) {
        const QImage drawn = drawnEntry(*pens.picker, index);
        const QColor ink = pens.picker->palette().color(QPalette::Text);
        int count = 0;
        for (int x = 3; x < 3 * (drawn.height() - 6); ++x)
            count += drawn.pixelColor(x, 3 + (drawn.height() - 6) / 2) == ink;
        return count;
    };
    const int solid = inkOnMiddleRow(0);
    EXPECT_GT(solid, 40);
    EXPECT_LT(inkOnMiddleRow(3), solid - 5);
    EXPECT_EQ(inkOnMiddleRow(5), 0) << "a clear pen draws nothing";

    // The inverting pen mode shows the stripes inverted where it crosses them: grey turns grey, lime
    // turns fuchsia.
    Shown<TQxPenModeCombo> modes;
    // pmNot is passed as the entry index.
    const QImage inverse = drawnEntry(*modes.picker, pmNot);
    const int middle = 3 + (inverse.height() - 6) / 2;
    EXPECT_EQ(inverse.pixelColor(3 + 5, middle), QColor(255, 0, 255));
    EXPECT_EQ(inverse.pixelColor(3 + 5, middle - 3), QColor(0, 255, 0));

    // Hatched brushes are black on the window colour.
    Shown<TQxBrushStyleCombo> brushes;
    const QImage solidBrush = drawnEntry(*brushes.picker, 0);
    EXPECT_EQ(solidBrush.pixelColor(10, solidBrush.height() / 2), QColor(Qt::black));
}

TEST(FontNamePicker, ListsTheInstalledFamiliesOnDemand)
{
    Shown<TQxFontNameCombo> shown;
    TQxFontNameCombo &picker = *shown.picker;
    // With nothing chosen the name reads "Arial".
    EXPECT_EQ(picker.GetFontName(), QStringLiteral("Arial")) << "nothing chosen";
    // An unknown name is added as a single entry without building the list of installed families.
    picker.SetFontName(QStringLiteral("No Such Face"));
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(picker.GetFontName(), QStringLiteral("No Such Face"));
    picker.SetFontName(QStringLiteral("no such face"));
    EXPECT_EQ(picker.count(), 1) << "names compare in any letter case";

    // The index DejaVu Sans takes in the installed families sorted in any letter case with
    // duplicates removed, the order the final loop checks for.
    const int dejaVu = [] {
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        families.removeDuplicates();
        return int(families.indexOf(QStringLiteral("DejaVu Sans")));
    }();
    ASSERT_GE(dejaVu, 0) << "fonts-dejavu-core is installed";
    chooseWithMouse(picker, dejaVu, "font-name");
    // More than two entries after opening show the popup built the family list.
    EXPECT_GT(picker.count(), 2);
    EXPECT_EQ(picker.GetFontName(), QStringLiteral("DejaVu Sans"));
    // Each name must come strictly before the next in any letter case, so the list is sorted and
    // holds no duplicates.
    for (int i = 1; i < picker.count(); ++i)
        EXPECT_LT(picker.itemText(i - 1).compare(picker.itemText(i), Qt::CaseInsensitive), 0) << i;
}

TEST(FontNamePicker, SortedPutsAssignedNamesInAlphabeticalOrder)
{
    Shown<TQxFontNameCombo> shown;
    TQxFontNameCombo &picker = *shown.picker;
    picker.SetFontName(QStringLiteral("Zapf Test"));
    picker.SetFontName(QStringLiteral("Bodoni Test"));
    EXPECT_EQ(captions(picker), (QStringList {"Zapf Test", "Bodoni Test"})) << "in the order assigned";

    // Sorting reorders the assigned names and moves the selection with its entry.
    picker.SetSorted(true);
    EXPECT_EQ(captions(picker), (QStringList {"Bodoni Test", "Zapf Test"}));
    EXPECT_EQ(picker.GetFontName(), QStringLiteral("Bodoni Test")) << "the selection follows its entry";
    // "caslon Test" goes between the others although it starts in lower case, so the order ignores
    // letter case.
    picker.SetFontName(QStringLiteral("caslon Test"));
    EXPECT_EQ(captions(picker), (QStringList {"Bodoni Test", "caslon Test", "Zapf Test"}));
    chooseWithMouse(picker, 2);
    EXPECT_EQ(picker.GetFontName(), QStringLiteral("Zapf Test"));
}

TEST(FontNamePicker, AFaceNotInstalledIsNotSelectedOnceTheListIsBuilt)
{
    Shown<TQxFontNameCombo> shown;
    shown.picker->SetFontName(QStringLiteral("No Such Face"));
    shown.picker->setFocus();
    // Shift is a key that chooses nothing, yet the list is built, after which the unknown face is
    // gone and the name falls back to "Arial".
    QTest::keyClick(shown.picker, Qt::Key_Shift); // a key that chooses nothing
    EXPECT_GT(shown.picker->count(), 2);
    EXPECT_EQ(shown.picker->findText(QStringLiteral("No Such Face")), -1);
    EXPECT_EQ(shown.picker->GetFontName(), QStringLiteral("Arial"));
}

TEST(ColorPicker, ShowsTheStandardColoursSortedAndPicksByMouse)
{
    Shown<TQxColorCombo> shown;
    TQxColorCombo &picker = *shown.picker;
    // Each entry is a name, a comma and the colour as a decimal number, with entries joined by ';'
    // in name order.
    EXPECT_EQ(picker.GetColorList(),
              QStringLiteral("Aqua,16776960;Black,0;Blue,16711680;Fuchsia,16711935;Gray,8421504;Green,32768;"
                             "Lime,65280;Maroon,128;Navy,8388608;Olive,32896;Purple,8388736;Red,255;"
                             "Silver,12632256;Teal,8421376;White,16777215;Yellow,65535"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Black"));
    EXPECT_EQ(picker.SelectedColor(), clBlack);

    // Counts Click signals, to tell a choice made with the mouse from one made in code.
    QSignalSpy clicks(&picker, &TQxColorCombo::Click);
    chooseWithMouse(picker, picker.findText(QStringLiteral("Navy")), "color");
    EXPECT_EQ(picker.SelectedColor(), clNavy);
    EXPECT_EQ(clicks.count(), 1);
    picker.SetSelectedColor(clRed);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Red"));
    EXPECT_EQ(clicks.count(), 1) << "a colour set in code is no click";
}

TEST(ColorPicker, StaysSortedWhateverSortedSays)
{
    TQxColorCombo picker;
    EXPECT_FALSE(picker.Sorted());
    // Added colours land in name order ignoring case, so "apricot" comes first and "Zinc" last,
    // although Sorted() reports false.
    picker.AddColor(QStringLiteral("apricot"), 0x80B0FF);
    picker.AddColor(QStringLiteral("Zinc"), 0x808070);
    EXPECT_EQ(picker.itemText(0), QStringLiteral("apricot"));
    EXPECT_EQ(picker.itemText(picker.count() - 1), QStringLiteral("Zinc"));
    const QString listed = picker.GetColorList();
    // Turning Sorted on and off leaves the list unchanged.
    picker.SetSorted(true);
    picker.SetSorted(false);
    EXPECT_EQ(picker.GetColorList(), listed);
}

TEST(ColorPicker, AddsACustomEntryOnceForAColourItDoesNotList)
{
    TQxColorCombo picker;
    // An unlisted colour adds a "(custom)" entry at index 0 and selects it; the second call finds
    // it, so 16 standard entries plus 1 make 17.
    picker.SetSelectedColor(0x123456);
    picker.SetSelectedColor(0x123456);
    EXPECT_EQ(picker.count(), 17);
    EXPECT_EQ(picker.itemText(0), QStringLiteral("(custom)"));
    EXPECT_EQ(picker.currentIndex(), 0);
    EXPECT_TRUE(picker.HasColor(0x123456));
    // Adding a colour already listed under another name adds nothing.
    picker.AddColor(QStringLiteral("Again"), 0x123456);
    EXPECT_EQ(picker.count(), 17) << "one entry per colour";
}

TEST(ColorPicker, ReadsColourListsAndRefusesMalformedOnes)
{
    TQxColorCombo picker;
    // The name is trimmed, an entry with no number gets 0, and entries are sorted by name; colour
    // 0 then selects "Red".
    picker.SetColorList(QStringLiteral("Soft Blue ,13154216;Red"));
    EXPECT_EQ(picker.ColorEntries(),
              (tQxColorEntries {{QStringLiteral("Red"), 0}, {QStringLiteral("Soft Blue"), 13154216}}));
    EXPECT_EQ(picker.GetColorList(), QStringLiteral("Red,0;Soft Blue,13154216"));
    EXPECT_EQ(picker.SelectedColor(), 0);

    const struct
    {
        const char *list;
        const char *entry;
    } malformed[] = {
        {"Navy,8388608;Dusk,12x", "Dusk,12x"},
        {"Navy,", "Navy,"},
        {"Huge,4294967296", "Huge,4294967296"},
    };
    for (const auto &c : malformed) {
        EXPECT_EQ(errorOf([&] { picker.SetColorList(QString::fromLatin1(c.list)); }),
                  QStringLiteral("Invalid color list entry '%1': the color is not a whole number")
                      .arg(QLatin1String(c.entry)))
            << c.list;
        // A failed SetColorList leaves the previous list in place.
        EXPECT_EQ(picker.GetColorList(), QStringLiteral("Red,0;Soft Blue,13154216")) << "left as it was";
    }

    // Empty pieces are nameless black entries; a closing ";" ends the list; system colours read both ways.
    EXPECT_EQ(qxParseColorList(QStringLiteral("A,1;;B,$FF;")),
              (tQxColorEntries {{"A", 1}, {"", 0}, {"B", 255}}));
    // Both numbers give clWindow, so the parser accepts a system colour written as unsigned or as
    // negative.
    EXPECT_EQ(qxParseColorList(QStringLiteral("Window,4278190085;Same,-16777211")),
              (tQxColorEntries {{"Window", clWindow}, {"Same", clWindow}}));
}

TEST(ColorPicker, RemovingEntriesRepairsTheSelection)
{
    TQxColorCombo picker;
    picker.SetSelectedColor(clYellow); // the last entry
    // Yellow was the last entry, so its index no longer exists after removal and the selection
    // falls back to the first entry, "Aqua".
    picker.RemoveColor(clYellow);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Aqua")) << "the old index is gone: the first entry";
    EXPECT_EQ(picker.SelectedColor(), clAqua);

    picker.SetSelectedColor(clGray);
    const int grayIndex = picker.currentIndex();
    // Removal by name ignores letter case; the selection keeps its index, now held by Green, the
    // entry that followed.
    picker.RemoveColorByName(QStringLiteral("GRAY"));
    EXPECT_EQ(picker.currentIndex(), grayIndex) << "the entry that took its place";
    EXPECT_EQ(picker.SelectedColor(), clGreen);
    EXPECT_FALSE(picker.HasColor(clGray));

    // Navy sorts after Green, so removing it leaves the selected entry and its index alone.
    picker.RemoveColor(clNavy); // not the selected one: the selection stays
    EXPECT_EQ(picker.SelectedColor(), clGreen);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Green"));
}

} // namespace
