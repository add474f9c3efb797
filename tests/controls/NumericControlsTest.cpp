// tests/controls/NumericControlsTest.cpp — the numeric edit typed into and the spinner clicked, as a user
// does it, and the two set up for a unit of measurement.
#include "Host/core/FormatSettings.h"
#include "Source/VandrelUtility.h"
#include "Source/controls/VandrelSupportControls.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Typing
{
    int decimals;
    bool negative;
    const char *start; // text before typing, caret at its end
    const char *typed;
    const char *expected;
};

TEST(NumericEdit, TakesOnlyWhatTheNumberAllows)
{
    const Typing cases[] = {
        {0, false, "", "12a3.4b", "1234"}, // letters and the separator refused without decimals
        {2, false, "", "12.345", "12.34"}, // no third decimal
        {2, false, "12.34", "5", "12.34"}, // caret after two decimals
        {2, false, "12", "..5", "12.5"}, // one separator only
        {0, false, "", "-5", "5"}, // no sign unless negatives are accepted
        {0, true, "", "-5", "-5"}, // a sign at the start
        {0, true, "5", "-", "5"}, // but nowhere else
        {3, true, "", "-0.125x", "-0.125"}, {12, false, "", "1.1234567890123", "1.123456789012"},
    };
    for (const Typing &c : cases) {
        TQxNumericEdit edit;
        edit.SetAllowedDecimals(c.decimals);
        edit.SetAcceptNegative(c.negative);
        edit.setText(QString::fromLatin1(c.start));
        edit.setCursorPosition(edit.text().size());
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.expected)) << c.start << " + " << c.typed;
    }
}

// Selecting everything first means the typed 5 replaces "12.34" as a whole, so the two-decimal
// limit does not refuse the key.
TEST(NumericEdit, ReplacesAWholeSelectionAndKeepsDecimalsBeforeTheSeparator)
{
    TQxNumericEdit edit;
    edit.SetAllowedDecimals(2);
    edit.setText(QStringLiteral("12.34"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_5);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));

    // Digits before the separator are not decimals; backspace always works.
    edit.setText(QStringLiteral("12.34"));
    // Position 1 lies between "1" and "2", left of the separator, so the 9 goes in even though two
    // decimals are already there.
    edit.setCursorPosition(1);
    QTest::keyClick(&edit, Qt::Key_9);
    EXPECT_EQ(edit.text(), QStringLiteral("192.34"));
    edit.setCursorPosition(edit.text().size());
    // With the caret at the end, Backspace removes the last decimal; deleting is never held back
    // by the decimals rule.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("192.3"));
}

TEST(NumericEdit, UsesTheLocalesDecimalSeparator)
{
    // keep stays alive to the end of the test, and FormatSettings() is written through before the
    // edit is made, so the edit sees ',' as its separator.
    ScopedFormatSettings keep;
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    TQxNumericEdit edit;
    edit.SetAllowedDecimals(1);
    // Traced with one decimal: 1 taken, '.' refused as it is not the separator, 2 taken, ','
    // taken, 5 taken, 7 refused as a second decimal, giving "12,5".
    QTest::keyClicks(&edit, QStringLiteral("1.2,57"));
    EXPECT_EQ(edit.text(), QStringLiteral("12,5"));
    // GetValue parses with the same separator, so "12,5" reads as 12.5.
    EXPECT_DOUBLE_EQ(edit.GetValue().toDouble(), 12.5);
    edit.SetAllowedDecimals(3);
    // SetValue formats with the current allowed decimals and the comma, so 2.5 with three decimals
    // becomes "2,500".
    edit.SetValue(Variant(2.5));
    EXPECT_EQ(edit.text(), QStringLiteral("2,500"));
}

TEST(NumericEdit, PastesOnlyTheCharactersItWouldTake)
{
    TQxNumericEdit edit;
    edit.SetAllowedDecimals(1);
    // Negatives are off and one decimal is allowed, so of "1a2.55-" the a, the second 5 and the
    // minus are dropped, leaving "12.5".
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2.55-"));
    // Ctrl+V is sent as a key click, so the paste goes through the edit's own key handling.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12.5"));
}

TEST(NumericEdit, EscapeBringsBackTheTextItHadWhenEntered)
{
    // Escape restores what the edit held on gaining focus, so the edit must really get focus: the
    // window is shown, exposed and activated first.
    QWidget window;
    auto *edit = new TQxNumericEdit(&window);
    auto *other = new TQxNumericEdit(&window);
    other->move(0, 40);
    edit->setText(QStringLiteral("42"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    edit->setFocus();
    // Focus arrives through the event loop, so the test waits for it instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("42")) << "entering selects the whole text";
    // Focusing selected all of "42", so the single typed 7 replaces it.
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    // Escape puts back "42" and selects it again, as on entry.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("42"));
}

TEST(NumericEdit, EnterPressesTheDialogsDefaultButtonAndStaysOutOfTheNumber)
{
    QDialog dialog;
    auto *edit = new TQxNumericEdit(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 40);
    // Return in a QDialog goes to the default button, so ok must be marked default for the key to
    // reach it.
    ok->setDefault(true);
    // Clicking ok accepts the dialog, which is what result() reports below.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The Return key is not inserted into the text; the typed "12" is all that remains.
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
}

TEST(NumericEdit, ReadsAndWritesValues)
{
    TQxNumericEdit edit;
    // Each read gives the text put in, the number expected, whether GetValue returns an Int32
    // rather than a floating value, and the text the edit holds afterwards.
    const struct
    {
        const char *text;
        double value;
        bool integer;
        const char *textAfter;
    } reads[] = {
        {"", 0, true, ""},       {"12", 12, true, "12"},
        {"abc", 0, true, "abc"}, {"1.25", 1.25, false, "1.25"},
        {"1.2.3", 0, true, "0"}, // a broken decimal text is reset
    };
    // "abc" reads as 0 but is left in the edit, while "1.2.3" also reads as 0 and is rewritten to
    // "0"; "1.25" reads as a floating value even though this edit allows no decimals.
    for (const auto &c : reads) {
        edit.setText(QString::fromLatin1(c.text));
        const Variant value = edit.GetValue();
        EXPECT_DOUBLE_EQ(value.toDouble(), c.value) << c.text;
        EXPECT_EQ(value.type() == TVarType::Int32, c.integer) << c.text;
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.textAfter)) << c.text;
    }

    // A fresh edit allows no decimals, so 2.5 is written as an integer with the half rounded to
    // even, giving "2" rather than "3".
    edit.SetValue(Variant(2.5));
    EXPECT_EQ(edit.text(), QStringLiteral("2")) << "an integer text, halves rounded to even";
    edit.SetAllowedDecimals(3);
    edit.SetValue(Variant(2.5));
    EXPECT_EQ(edit.text(), QStringLiteral("2.500"));
    // A value that is not a number writes "0".
    edit.SetValue(Variant(QStringLiteral("no number")));
    EXPECT_EQ(edit.text(), QStringLiteral("0"));

    // 13 and -1 are refused and the earlier 3 stays; 12 is accepted, as the last typing case
    // shows.
    for (int refused : {13, -1}) {
        edit.SetAllowedDecimals(refused);
        EXPECT_EQ(edit.AllowedDecimals(), 3) << refused;
    }
}

// An edit with its spinner in a window, as dialogs place them.
struct SpinnerFixture
{
    // window is declared first because the default initializers of edit and spinner below run in
    // declaration order and need it; both widgets are its children and are deleted with it.
    QWidget window;
    TQxNumericEdit *edit = new TQxNumericEdit(&window);
    TQxNumericSpinner *spinner = new TQxNumericSpinner(&window);

    SpinnerFixture()
    {
        // The edit gets its geometry before the spinner is attached, since attaching places the
        // spinner against the edit's right side.
        edit->setGeometry(10, 10, 80, 24);
        spinner->SetNumericEdit(edit);
    }
    // Left-clicks button times times at its centre.
    void click(QToolButton *button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST(NumericSpinner, StepsToItsLimitsClampingOrWrapping)
{
    const struct
    {
        bool wrap;
        double start;
        bool up;
        const char *expected;
    } cases[] = {
        {false, 9, true, "10"}, {true, 9, true, "0"},  {false, 1, false, "0"},
        {true, 1, false, "10"}, {false, 4, true, "7"}, {false, 4, false, "1"},
    };
    for (const auto &c : cases) {
        // A new fixture for each case, so wrap and value settings do not carry over.
        SpinnerFixture f;
        f.spinner->SetMaxValue(10);
        f.spinner->SetIncValue(3);
        f.spinner->SetWrap(c.wrap);
        f.spinner->SetCurValue(c.start);
        f.click(c.up ? f.spinner->upButton() : f.spinner->downButton());
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.expected)) << c.start << (c.up ? " up" : " down");
    }

    // Clicked past the top, it stays there; typed into, it steps from what was typed.
    SpinnerFixture f;
    f.spinner->SetMaxValue(10);
    f.spinner->SetIncValue(3);
    // Six clicks from 0 by 3 give 3, 6, 9 and then 10, where the last two clicks change nothing.
    f.click(f.spinner->upButton(), 6);
    EXPECT_EQ(f.edit->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(f.spinner->GetCurValue(), 10);
    f.edit->selectAll();
    // The selection is replaced by "2"; the three down clicks then step from 2 rather than from
    // 10: 2 minus 3 clamps to 0 and stays there.
    QTest::keyClicks(f.edit, QStringLiteral("2"));
    f.click(f.spinner->downButton(), 3);
    EXPECT_EQ(f.edit->text(), QStringLiteral("0"));
}

TEST(NumericSpinner, TheArrowKeysInTheEditStepToo)
{
    SpinnerFixture f;
    f.spinner->SetMaxValue(5);
    f.spinner->SetIncValue(2);
    // Two Up keys from 0 by 2 give 4; a third clamps to 5, and Down then gives 3, so steps run
    // from the current value and are not aligned to multiples of the step.
    QTest::keyClick(f.edit, Qt::Key_Up);
    QTest::keyClick(f.edit, Qt::Key_Up);
    EXPECT_EQ(f.edit->text(), QStringLiteral("4"));
    QTest::keyClick(f.edit, Qt::Key_Up);
    EXPECT_EQ(f.edit->text(), QStringLiteral("5"));
    QTest::keyClick(f.edit, Qt::Key_Down);
    EXPECT_EQ(f.edit->text(), QStringLiteral("3"));
    // With arrow keys turned off, Up in the edit no longer steps.
    f.spinner->SetArrowKeys(false);
    QTest::keyClick(f.edit, Qt::Key_Up);
    EXPECT_EQ(f.edit->text(), QStringLiteral("3"));
}

TEST(NumericSpinner, SitsBesideItsEditAndGivesItTheDecimalsAndSignTheLimitsNeed)
{
    SpinnerFixture f;
    // Attaching places the spinner directly right of the edit, at the same top and height, and
    // writes the starting value "0" into the edit.
    EXPECT_EQ(f.spinner->geometry().left(), f.edit->geometry().right() + 1);
    EXPECT_EQ(f.spinner->geometry().top(), f.edit->geometry().top());
    EXPECT_EQ(f.spinner->height(), f.edit->height());
    EXPECT_EQ(f.edit->text(), QStringLiteral("0"));

    // A step of 0.5 sets the edit to four decimals, so one click shows "0.5000".
    f.spinner->SetIncValue(0.5);
    EXPECT_EQ(f.edit->AllowedDecimals(), 4);
    f.click(f.spinner->upButton());
    EXPECT_EQ(f.edit->text(), QStringLiteral("0.5000"));

    EXPECT_FALSE(f.edit->AcceptNegative());
    // A minimum below zero turns on negative input in the edit.
    f.spinner->SetMinValue(-5);
    EXPECT_TRUE(f.edit->AcceptNegative());

    // Values outside the limits are ignored; a step as wide as the range too.
    f.spinner->SetCurValue(40000);
    EXPECT_DOUBLE_EQ(f.spinner->GetCurValue(), 0.5);
    f.spinner->SetIncValue(32005);
    EXPECT_DOUBLE_EQ(f.spinner->IncValue(), 0.5);
    // Limits pushed past each other take the other along.
    f.spinner->SetMaxValue(-10);
    EXPECT_DOUBLE_EQ(f.spinner->MinValue(), -10);
}

// The default step is 1, so from 5 the up and right arrows give 6 and the down and left arrows
// give 4.
TEST(NumericSpinner, ArrowsStackOrSitSideBySideByOrientation)
{
    // Where the user clicks, as fractions of the spinner's width and height, and what the step gives.
    const struct
    {
        TQxNumericSpinner::TUDOrientation orientation;
        double x, y;
        Qt::ArrowType arrow;
        const char *expected;
    } cases[] = {
        {TQxNumericSpinner::udVertical, 0.5, 0.25, Qt::UpArrow, "6"},
        {TQxNumericSpinner::udVertical, 0.5, 0.75, Qt::DownArrow, "4"},
        {TQxNumericSpinner::udHorizontal, 0.75, 0.5, Qt::RightArrow, "6"},
        {TQxNumericSpinner::udHorizontal, 0.25, 0.5, Qt::LeftArrow, "4"},
    };
    for (const auto &c : cases) {
        SpinnerFixture f;
        EXPECT_EQ(f.spinner->Orientation(), TQxNumericSpinner::udVertical) << "the default";
        // The orientation is set through the published "Orientation" property, not the setter.
        f.spinner->setProperty("Orientation", QVariant::fromValue(c.orientation));
        // A square spinner leaves room for both arrows in either orientation, so the fractions
        // below land on one button each.
        f.spinner->resize(32, 32);
        f.spinner->SetCurValue(5);
        f.window.resize(140, 52);
        f.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
        testing_support::saveScreenshot(
            &f.window,
            c.orientation == TQxNumericSpinner::udVertical ? "spinner-vertical" : "spinner-horizontal");
        // The point is in spinner coordinates; childAt finds the button under it, and mapFrom
        // turns the same point into the button's coordinates for the click.
        const QPoint at(int(c.x * f.spinner->width()), int(c.y * f.spinner->height()));
        auto *button = qobject_cast<QToolButton *>(f.spinner->childAt(at));
        ASSERT_NE(button, nullptr) << c.orientation << " " << c.x << "," << c.y;
        EXPECT_EQ(button->arrowType(), c.arrow);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFrom(f.spinner, at));
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.expected))
            << c.orientation << " " << c.x << "," << c.y;
    }

    // Back to vertical, the arrows are one above the other again.
    SpinnerFixture f;
    // Switching to horizontal and back must relayout the buttons and restore the up arrow, not
    // keep the horizontal layout.
    f.spinner->SetOrientation(TQxNumericSpinner::udHorizontal);
    f.spinner->SetOrientation(TQxNumericSpinner::udVertical);
    f.spinner->resize(16, 32);
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    EXPECT_LT(f.spinner->upButton()->geometry().bottom(), f.spinner->downButton()->geometry().top());
    EXPECT_EQ(f.spinner->upButton()->arrowType(), Qt::UpArrow);
}

TEST(NumericSpinner, ForgetsAnEditThatIsDestroyed)
{
    SpinnerFixture f;
    f.spinner->SetCurValue(3);
    // Deleting the edit removes it from the window, so the window does not delete it a second
    // time; NumericEdit() becoming null shows the spinner heard of the destruction.
    delete f.edit;
    EXPECT_EQ(f.spinner->NumericEdit(), nullptr);
    // With no edit, a click still steps the spinner's own value from 3 to 4.
    f.click(f.spinner->upButton());
    EXPECT_DOUBLE_EQ(f.spinner->GetCurValue(), 4);
}

TEST(QxSetOneUOMEditor, SetsDecimalsLimitsAndStep)
{
    SpinnerFixture f;
    // As the checks below show, the arguments become the minimum 0, the maximum 215.9, the step
    // 0.1 and one decimal in the edit.
    QxSetOneUOMEditor(f.edit, f.spinner, 0, 215.9, 0.1, 1);
    EXPECT_EQ(f.edit->AllowedDecimals(), 1);
    EXPECT_DOUBLE_EQ(f.spinner->MinValue(), 0);
    EXPECT_DOUBLE_EQ(f.spinner->MaxValue(), 215.9);
    EXPECT_DOUBLE_EQ(f.spinner->IncValue(), 0.1);
    // Two clicks from 0 by 0.1 show "0.2".
    f.click(f.spinner->upButton(), 2);
    EXPECT_EQ(f.edit->text(), QStringLiteral("0.2"));
    f.edit->selectAll();
    // With one decimal allowed, the second 5 of "215.85" is refused, giving "215.8".
    QTest::keyClicks(f.edit, QStringLiteral("215.85"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("215.8"));
    // The first click reaches 215.9 and the next two stay there at the maximum.
    f.click(f.spinner->upButton(), 3);
    EXPECT_EQ(f.edit->text(), QStringLiteral("215.9"));
}

} // namespace
