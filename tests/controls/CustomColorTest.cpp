// tests/controls/CustomColorTest.cpp — the custom colour dialog driven with mouse and keyboard, its colour
// files, and the report's colour table component kept in templates and printing nothing.
#include "Host/core/Exception.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/output/ImageDevice.h"
#include "Host/template/Template.h"
#include "Source/VandrelTypes.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/QxCustomColorDialogForm.h"
#include "Source/controls/QxCustomColorHolder.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ppColors;
using namespace testing_support;

namespace {

const tQxColorEntries someColors = {{"Aqua", clAqua}, {"Navy", clNavy}, {"Red", clRed}};

// The dialog shown on a copy of someColors, its controls found by their names.
struct ShownDialog
{
    // The copy the dialog is given; declared before dialog so it exists when the dialog is built
    // from its address and outlives the dialog, and tests compare it with someColors to see what
    // the dialog handed back.
    tQxColorEntries colors = someColors;
    std::unique_ptr<TQxCustomColorDialog> dialog = std::make_unique<TQxCustomColorDialog>(nullptr, &colors);

    ShownDialog()
    {
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    template<typename Control> Control *find(const char *name) const
    {
        // Controls are looked up by object name, so renaming a control in the dialog form breaks
        // these helpers.
        auto *control = dialog->findChild<Control *>(QLatin1String(name));
        // Streaming the name makes a failed lookup say which control was missing.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QSpinBox *part(const char *name) const { return find<QSpinBox>(name); }
    QComboBox *colorName() const { return find<QComboBox>("ColorName"); }
    QPushButton *button(const char *name) const { return find<QPushButton>(name); }

    // Types value into a spin edit, replacing what it held.
    void typePart(const char *name, int value) const
    {
        QSpinBox *spin = part(name);
        spin->setFocus();
        // Selecting first makes the typed digits replace the value; without it they would be
        // appended to the old number.
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
    }
    void typeName(const QString &name) const
    {
        QLineEdit *edit = colorName()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
};

TEST(CustomColorDialog, NeedsAColourList)
{
    EXPECT_EQ(errorOf([] { TQxCustomColorDialog dialog(nullptr, nullptr); }),
              QStringLiteral("ERROR: A string list is required"));
}

TEST(CustomColorDialog, OpensOnTheFirstNameAndFindsTheEntryOfAComposedColour)
{
    ShownDialog shown;
    EXPECT_EQ(shown.dialog->windowTitle(), QStringLiteral("Custom Colors"));
    // The dialog opens on the first entry, Aqua, whose parts are red 0, green 255 and blue 255.
    EXPECT_EQ(shown.colorName()->currentText(), QStringLiteral("Aqua"));
    EXPECT_EQ(shown.part("Blue")->value(), 255);
    EXPECT_EQ(shown.part("Green")->value(), 255);
    EXPECT_EQ(shown.part("Red")->value(), 0);
    saveScreenshot(shown.dialog.get(), "custom-color-dialog");

    // From Aqua's 0, 255, 255, green 0 and blue 128 compose navy, so the dialog finds that entry
    // by colour and shows its name.
    shown.typePart("Green", 0);
    shown.typePart("Blue", 128);
    EXPECT_EQ(shown.dialog->ShownColor(), clNavy);
    EXPECT_EQ(shown.colorName()->currentText(), QStringLiteral("Navy"));
    // Add is refused because the shown colour is already in the table, while Remove is offered for
    // the matched entry.
    EXPECT_FALSE(shown.button("btnAdd")->isEnabled());
    EXPECT_TRUE(shown.button("btnRemove")->isEnabled());
}

TEST(CustomColorDialog, AddsANewlyNamedColourAndOkHandsTheTableBack)
{
    ShownDialog shown;
    shown.typePart("Red", 10);
    shown.typePart("Green", 20);
    shown.typePart("Blue", 30);
    shown.typeName(QStringLiteral("Dusk"));
    ASSERT_TRUE(shown.button("btnAdd")->isEnabled());
    shown.click("btnAdd");
    // Add is only enabled while both the name and the colour are new to the table.
    EXPECT_FALSE(shown.button("btnAdd")->isEnabled()) << "the name and the colour are taken now";

    // A known name is refused whatever the colour; so is a known colour under a new name.
    shown.typeName(QStringLiteral("navy"));
    EXPECT_FALSE(shown.button("btnAdd")->isEnabled());
    shown.typePart("Red", 255);
    shown.typePart("Green", 0);
    shown.typePart("Blue", 0);
    shown.typeName(QStringLiteral("Scarlet"));
    EXPECT_FALSE(shown.button("btnAdd")->isEnabled());

    // The dialog edits its own table; the caller's list only changes when OK is clicked.
    EXPECT_EQ(shown.colors, someColors) << "nothing handed back before OK";
    shown.click("btnOk");
    EXPECT_EQ(shown.dialog->result(), QDialog::Accepted);
    // Dusk lands between Aqua and Navy, so the handed-back table is ordered by name; 0x1E140A is
    // blue 30, green 20, red 10, with blue in the highest byte.
    EXPECT_EQ(shown.colors,
              (tQxColorEntries {{"Aqua", clAqua}, {"Dusk", 0x1E140A}, {"Navy", clNavy}, {"Red", clRed}}));
}

TEST(CustomColorDialog, RemovesTheChosenEntryAndCancelLeavesTheTable)
{
    ShownDialog shown;
    // Typing a known name selects that entry and shows its colour.
    shown.typeName(QStringLiteral("Navy"));
    EXPECT_EQ(shown.dialog->ShownColor(), clNavy);
    shown.click("btnRemove");
    EXPECT_EQ(shown.dialog->Entries(), (tQxColorEntries {{"Aqua", clAqua}, {"Red", clRed}}));
    // After removal the shown colour is navy but no longer in the table, so Add is enabled again.
    EXPECT_TRUE(shown.button("btnAdd")->isEnabled()) << "the removed colour can be added again";
    shown.click("btnCancel");
    EXPECT_EQ(shown.dialog->result(), QDialog::Rejected);
    // Cancel hands nothing back, even though an entry was removed inside the dialog.
    EXPECT_EQ(shown.colors, someColors);
}

// Answers the next file dialog the colour dialog opens with path.
void answerFileDialog(const QString &path)
{
    // A zero-delay shot runs on the next pass of the event loop, which is the modal loop the
    // button click opens, so it must be queued before the click; the active modal widget must then
    // be a QFileDialog.
    QTimer::singleShot(0, [path] {
        auto *fileDialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(fileDialog, nullptr);
        fileDialog->selectFile(path);
        static_cast<QDialog *>(fileDialog)->accept(); // the file dialog's own accept checks the name
    });
}

TEST(CustomColorDialog, SavesAndLoadsColourFilesThroughItsButtons)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.qxc"));
    {
        ShownDialog shown;
        answerFileDialog(path);
        shown.click("btnSave");
        // Entries are written in table order as name, '=', '$' and eight hex digits, each line
        // ended by CR LF.
        EXPECT_EQ(fileBytes(path), QByteArray("Aqua=$00FFFF00\r\nNavy=$00800000\r\nRed=$000000FF\r\n"));
    }
    // Starting from a different table shows that loading replaces the entries instead of merging
    // them.
    tQxColorEntries other = {{"White", clWhite}};
    TQxCustomColorDialog dialog(nullptr, &other);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    answerFileDialog(path);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnLoad")), Qt::LeftButton);
    EXPECT_EQ(dialog.Entries(), someColors);
    // After a load the name box moves back to the first entry.
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("ColorName"))->currentText(),
              QStringLiteral("Aqua"));
}

TEST(CustomColorDialog, ReadsDecimalsAndRepeatedNamesAndRefusesDamagedFilesWhole)
{
    QTemporaryDir dir;
    ShownDialog shown;
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    // One file mixes a decimal value, a short '$' value, LF and CR LF endings, a blank line that
    // is skipped, and a repeated name, which is kept as two entries.
    writeFile(good, "Navy=8388608\nTwin=$0000FF\r\n\nTwin=$00FF00\n");
    shown.dialog->LoadFromFile(good);
    EXPECT_EQ(shown.dialog->Entries(),
              (tQxColorEntries {{"Navy", clNavy}, {"Twin", clRed}, {"Twin", clRed}}));

    const struct
    {
        QByteArray content;
        const char *reason;
    } damaged[] = {
        {"Navy=$00800000\nDusk=$00zz\n", "line 2 is not a color name, '=' and a color value"},
        {"Navy\n", "line 1 is not a color name, '=' and a color value"},
        {"Huge=99999999999\n", "line 1 is not a color name, '=' and a color value"},
        {QByteArray(TQxCustomColorDialog::MaxFileBytes + 1, 'x'), "the file is larger than 1048576 bytes"},
    };
    const QString bad = dir.filePath(QStringLiteral("bad.qxc"));
    for (const auto &c : damaged) {
        writeFile(bad, c.content);
        // The error names the file and the reason, with line numbers counted from 1.
        EXPECT_EQ(errorOf([&] { shown.dialog->LoadFromFile(bad); }),
                  QStringLiteral("Cannot load colors from %1: %2").arg(bad, QLatin1String(c.reason)));
        EXPECT_EQ(shown.dialog->Entries(),
                  (tQxColorEntries {{"Navy", clNavy}, {"Twin", clRed}, {"Twin", clRed}}))
            << "unchanged after " << c.reason;
    }
    // Only the prefix is checked for a missing file, since the reason after it is not fixed by
    // this test.
    const QString missing = dir.filePath(QStringLiteral("missing.qxc"));
    EXPECT_TRUE(errorOf([&] {
                    shown.dialog->LoadFromFile(missing);
                }).startsWith(QStringLiteral("Cannot load colors from %1: ").arg(missing)));

    // A save that cannot be written leaves the earlier file whole.
    const QString kept = dir.filePath(QStringLiteral("kept.qxc"));
    writeFile(kept, "Navy=$00800000\r\n");
    EXPECT_TRUE(errorOf([&] {
                    shown.dialog->SaveToFile(dir.filePath(QStringLiteral("no/such/folder.qxc")));
                }).startsWith(QStringLiteral("Cannot save colors to ")));
    EXPECT_EQ(fileBytes(kept), QByteArray("Navy=$00800000\r\n"));
}

// ---------------------------------------------------------------------------------------------------
// The colour table component
// ---------------------------------------------------------------------------------------------------

const QString sampleColors = QStringLiteral(
    "Aqua,16776960;Black,0;Blue,16711680;Lavender,15754420;Robin Egg Blue,16767154;Soft Pink,13158655");

TEST(CustomColorHolder, IsAnInvisibleTinyComponentAtItsBandsCorner)
{
    TppReport report;
    // Sizes are given in mm units through the test helpers.
    auto *band = addBand<TppDetailBand>(&report, 20 * mm);
    auto *other = addText<TQxText>(band, 5 * mm, 5 * mm, 40 * mm, 6 * mm);
    // The holder is made after the text yet must end up first in the band's component list, as
    // checked below.
    auto *holder = new tQxCustomColorHolder(band);
    EXPECT_FALSE(holder->Visible());
    EXPECT_TRUE(holder->Transparent());
    EXPECT_EQ(holder->Left(), 0);
    EXPECT_EQ(holder->Top(), 0);
    EXPECT_EQ(holder->spWidth(), 5);
    EXPECT_EQ(holder->spHeight(), 5);
    EXPECT_EQ(band->Components(0), holder) << "behind the band's other components";
    EXPECT_EQ(band->Components(1), other);
    EXPECT_TRUE(holder->Colors().isEmpty());

    // Nothing painted in the designer.
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    holder->PaintDesignControl(painter);
    // The painter is ended before comparing so every painting step has reached the image.
    painter.end();
    QImage white(20, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    // A pure white image proves the design-time paint drew nothing at all.
    EXPECT_EQ(canvas, white);
}

TEST(CustomColorHolder, KeepsItsTableInTemplates)
{
    TppReport report;
    report.SetName(QStringLiteral("Report"));
    auto *band = addBand<TppDetailBand>(&report, 20 * mm);
    band->SetName(QStringLiteral("Detail"));
    auto *holder = new tQxCustomColorHolder(band);
    // The name constant is the one the written template shows, VandrelColors.
    holder->SetName(QLatin1String(QxCustomColorHolderName));

    // An empty table leaves the Colors property out of the template entirely.
    EXPECT_FALSE(ppWriteComponent(&report).contains(QLatin1String("Colors =")))
        << "an empty table is not stored";
    holder->SetColors(sampleColors);
    const QString text = ppWriteComponent(&report);
    EXPECT_TRUE(text.contains(QLatin1String("object VandrelColors: tQxCustomColorHolder")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Colors = '%1'").arg(sampleColors))) << text.toStdString();

    // The read component is owned here and freed by unique_ptr.
    std::unique_ptr<TComponent> read(ppReadComponent(text));
    auto *again
        = qobject_cast<tQxCustomColorHolder *>(findOwned(read.get(), QStringLiteral("VandrelColors")));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Colors(), sampleColors);
    EXPECT_FALSE(again->Visible());
    // Writing the read report again gives identical text, so nothing is lost or added by a round
    // trip.
    EXPECT_EQ(ppWriteComponent(read.get()), text);

    // The table feeds a colour picker as it is.
    TQxColorCombo picker;
    // The stored string goes straight into a colour picker's list and comes back unchanged.
    picker.SetColorList(again->Colors());
    EXPECT_EQ(picker.GetColorList(), sampleColors);
}

TEST(CustomColorHolder, RefusesADamagedTableWhereItComesIn)
{
    tQxCustomColorHolder holder;
    holder.SetColors(sampleColors);
    // A name followed by a value that is not a whole number is refused with the offending entry
    // quoted.
    EXPECT_EQ(errorOf([&] { holder.SetColors(QStringLiteral("Aqua,16776960;Sea,blue-ish")); }),
              QStringLiteral("Invalid color list entry 'Sea,blue-ish': the color is not a whole number"));
    EXPECT_EQ(holder.Colors(), sampleColors) << "the table stays as it was";

    // A template holding a damaged table is refused when it is read, naming the line, instead of ending
    // the program later when a properties dialog hands the table to its colour pickers.
    const QString damaged = QStringLiteral("object Report: TppReport\n"
                                           "  object Detail: TppDetailBand\n"
                                           "    object VandrelColors: tQxCustomColorHolder\n"
                                           "      Colors = 'Aqua,16776960;Sea,blue-ish'\n"
                                           "    end\n"
                                           "  end\n"
                                           "end\n");
    // The temporary unique_ptr deletes the report should reading succeed, so the test does not
    // leak while waiting for the error.
    const QString error = errorOf([&] { std::unique_ptr<TComponent>(ppReadComponent(damaged)); });
    EXPECT_TRUE(error.contains(QLatin1String("line 4"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("'Sea,blue-ish'"))) << error.toStdString();
}

TEST(CustomColorHolder, IsFoundAnywhereInTheReportAndMadeOnTheComponentsBandWhenMissing)
{
    TppReport report;
    auto *header = addBand<TppHeaderBand>(&report, 20 * mm);
    auto *detail = addBand<TppDetailBand>(&report, 20 * mm);
    auto *text = addText<TQxText>(detail, 30 * mm, 5 * mm, 40 * mm, 6 * mm);
    // Before any holder exists, finding returns null rather than creating one.
    EXPECT_EQ(QxFindCustomColorHolder(text), nullptr);

    // Obtaining creates the holder on the band of the component passed in, named VandrelColors and
    // hidden.
    tQxCustomColorHolder *made = QxObtainCustomColorHolder(text);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), QStringLiteral("VandrelColors"));
    EXPECT_EQ(made->Band(), detail);
    EXPECT_FALSE(made->Visible());
    // A second call returns the existing holder instead of making another.
    EXPECT_EQ(QxObtainCustomColorHolder(text), made) << "one table per report";

    // A table kept on another band serves this one's components too.
    delete made;
    auto *kept = new tQxCustomColorHolder(header);
    kept->SetName(QStringLiteral("VandrelColors"));
    // The search covers the whole report, so a holder on the header band is found from a text on
    // the detail band.
    EXPECT_EQ(QxFindCustomColorHolder(text), kept);
    EXPECT_EQ(QxObtainCustomColorHolder(text), kept);
}

TEST(CustomColorHolder, TakesThePickersTableAfterTheUserCustomisedIt)
{
    // As a properties dialog does it: the picker's entries edited in the dialog, handed back to the
    // picker, and kept in the report's table, which is made for the occasion.
    TppReport report;
    auto *detail = addBand<TppDetailBand>(&report, 20 * mm);
    auto *text = addText<TQxText>(detail, 30 * mm, 5 * mm, 40 * mm, 6 * mm);
    TQxColorCombo picker;
    // The picker's own entry list is what the dialog edits; its first entry is Aqua.
    tQxColorEntries entries = picker.ColorEntries();
    {
        TQxCustomColorDialog dialog(nullptr, &entries);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *name = dialog.findChild<QComboBox *>(QStringLiteral("ColorName"));
        auto *red = dialog.findChild<QSpinBox *>(QStringLiteral("Red"));
        red->selectAll();
        // Red 7 over Aqua's blue and green composes a colour not yet in the list, so Add accepts
        // the name Ink.
        QTest::keyClicks(red, QStringLiteral("7"));
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Ink"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    }
    picker.AssignColorList(entries);
    EXPECT_TRUE(picker.HasColor(0xFFFF07)) << "Aqua's blue and green with red 7";
    // No holder exists yet, so this call creates one on the text's band before storing the
    // picker's list.
    QxObtainCustomColorHolder(text)->SetColors(picker.GetColorList());

    tQxCustomColorHolder *table = QxFindCustomColorHolder(text);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(
        table->Colors().startsWith(QStringLiteral("Aqua,16776960;Black,0;Blue,16711680;Fuchsia,16711935;"
                                                  "Gray,8421504;Green,32768;Ink,16776967;Lime,65280;")))
        << table->Colors().toStdString();
}

// A one-page report holding a text and, when asked, a colour holder made visible at the same corner.
struct HolderReport
{
    TppReport report;
    // Declared after report so the band is added to an already-built report.
    TppDetailBand *band = addBand<TppDetailBand>(&report, 20 * mm);

    explicit HolderReport(bool withHolder)
    {
        addText<TQxText>(band, 10 * mm, 10 * mm, 60 * mm, 6 * mm)
            ->SetCaption(QStringLiteral("Only this prints"));
        if (withHolder) {
            auto *holder = new tQxCustomColorHolder(band);
            holder->SetColors(sampleColors);
            holder->SetVisible(true); // even shown, it has nothing to print
            // A large size means the holder would cover the text if it drew anything.
            holder->SetSpWidth(200);
            holder->SetSpHeight(60);
        }
    }
};

TEST(CustomColorHolder, PrintsNothing)
{
    QTemporaryDir dir;
    HolderReport plain(false);
    HolderReport holding(true);
    const PrintedPdf withHolder = printToPdf(&holding.report, dir.filePath(QStringLiteral("holder.pdf")));
    EXPECT_EQ(withHolder.pageCount(), 1);
    // The PDF's only text is the caption, so the holder's table never reaches the page.
    EXPECT_EQ(withHolder.allText().simplified(), QStringLiteral("Only this prints"));

    const auto printPng = [&](TppReport &report, const QString &name) {
        TppImageDevice device;
        device.SetFileName(dir.filePath(name));
        // Both pages are rendered at the same resolution so the images compare pixel for pixel.
        device.SetPixelsPerInch(72);
        report.Print(&device);
        // value(0) gives an empty name when no file was written, which loads as a null image.
        return QImage(device.FileNames().value(0));
    };
    const QImage expected = printPng(plain.report, QStringLiteral("plain"));
    const QImage printed = printPng(holding.report, QStringLiteral("holder"));
    // A null reference image would make the comparison meaningless, so it must have been produced.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(printed, expected) << "the page is the same without the holder";
}

TEST(CustomColorHolder, TakesPositionTwentyOnTheVandrelToolbar)
{
    const QList<TppToolbarButton> buttons = ppToolbarButtons(QStringLiteral("Vandrel"));
    ASSERT_FALSE(buttons.isEmpty());
    const TppToolbarButton &last = buttons.last();
    EXPECT_EQ(last.ClassName(), QStringLiteral("tQxCustomColorHolder"));
    // The holder is the last button of the Vandrel toolbar, at position 20, with no hint text but
    // with an icon.
    EXPECT_EQ(last.position, 20);
    EXPECT_TRUE(last.hint.isEmpty());
    EXPECT_FALSE(last.Icon().isNull());
}

} // namespace
