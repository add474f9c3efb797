// tests/editors/RichEditControlTest.cpp — the rich edit control on its own: protected text that nobody may
// change, the maximum length, and bullets that come and go with their indent.
#include "Host/core/Exception.h"
#include "Host/text/RtfReader.h"
#include "Source/controls/QxRichEdit.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

#include <gtest/gtest.h>

using namespace ppGraphicsEnums;

namespace {

class RichEditControl : public ::testing::Test
{
protected:
    // Each test starts with a fresh editor that is shown, active and focused, so that key clicks
    // act on it as typing does; a failed ASSERT here skips the test body.
    void SetUp() override
    {
        ensureGuiTestApplication();
        edit = std::make_unique<TQxRichEdit>();
        edit->show();
        edit->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit.get()));
        edit->setFocus();
    }

    std::unique_ptr<TQxRichEdit> edit;
};

} // namespace

TEST_F(RichEditControl, WithNobodyToAskProtectedTextNeverChanges)
{
    // The \protect group marks "{Name}", characters 5 to 10 of the loaded text; the escaped braces
    // appear as plain braces in the text.
    edit->LoadFromStream("{\\rtf1\\ansi Dear {\\protect \\{Name\\}}, hello\\par}");
    ASSERT_EQ(edit->Text(), QStringLiteral("Dear {Name}, hello"));
    const QString loaded = edit->Text();
    // Caret 7 lies inside the field, and the selection 4..7 (" {Na") reaches into it, so the
    // typing, the Delete, the style change and the replacement are all refused.
    edit->Select(7, 0);
    QTest::keyClicks(edit.get(), QStringLiteral("xy"));
    edit->Select(4, 4);
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    EXPECT_FALSE(edit->SetSelectionStyle(fsBold, true));
    EXPECT_FALSE(edit->ReplaceSelection(QStringLiteral("z")));
    EXPECT_EQ(edit->Text(), loaded);
    EXPECT_THROW(edit->LoadFromStream("{\\rtf1 other\\par}"), Exception) << "a load would take it too";
    EXPECT_EQ(edit->Text(), loaded);
    // Text around it changes as any text does.
    edit->Select(0, 4);
    QTest::keyClicks(edit.get(), QStringLiteral("Hi"));
    EXPECT_EQ(edit->Text(), QStringLiteral("Hi {Name}, hello"));
}

TEST_F(RichEditControl, TypingAndPastingStopAtTheMaximumLength)
{
    edit->SetMaxLength(5);
    QTest::keyClicks(edit.get(), QStringLiteral("abcdefg"));
    EXPECT_EQ(edit->Text(), QStringLiteral("abcde"));
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    // With five characters already held, replacing one leaves room for one, so only the "x" of
    // "xyz" goes in, over the "a".
    edit->Select(0, 1);
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), QStringLiteral("xbcde")) << "only as much as there is room for";
}

TEST_F(RichEditControl, BulletsComeAndGoWithTheirIndentAndTheParagraphKeepsItsOwn)
{
    QTest::keyClicks(edit.get(), QStringLiteral("One"));
    QTest::keyClick(edit.get(), Qt::Key_Return);
    QTest::keyClicks(edit.get(), QStringLiteral("Two"));
    edit->selectAll();
    TQxRichEdit::tParaFormat format;
    // Indents are in twips; the indent is set before the bullet so the test can check that
    // removing the bullet leaves it in place.
    format.startIndentTwips = 100;
    edit->SetParaFormat(TQxRichEdit::pmOffsetIndent, format);
    format.bullet = true;
    edit->SetParaFormat(TQxRichEdit::pmNumbering, format);
    const QTextBlock first = edit->document()->begin();
    ASSERT_NE(first.textList(), nullptr);
    // Both paragraphs were selected, so the bullet joins them in one QTextList rather than giving
    // each its own list.
    EXPECT_EQ(first.textList(), first.next().textList()) << "one list for the run of bullets";
    EXPECT_TRUE(edit->ParaFormat().bullet);
    EXPECT_EQ(edit->ParaFormat().startIndentTwips, 100);

    // What is saved reads back bulleted.
    QTextDocument saved;
    // Reading the saved RTF into a separate document checks that the bullet survives the save, not
    // only the live document.
    TppRtfReader::Read(edit->SaveToStream(), &saved);
    EXPECT_NE(saved.begin().next().textList(), nullptr);

    format.bullet = false;
    edit->SetParaFormat(TQxRichEdit::pmNumbering, format);
    EXPECT_EQ(edit->document()->begin().textList(), nullptr);
    // QTextBlockFormat::indent() is the list nesting level; it drops to 0 with the bullet, while
    // the paragraph's own start indent of 100 twips stays.
    EXPECT_EQ(edit->document()->begin().blockFormat().indent(), 0) << "the bullet's indent goes with it";
    EXPECT_EQ(edit->ParaFormat().startIndentTwips, 100);
    EXPECT_FALSE(edit->ParaFormat().bullet);

    // An indent never goes left of the edge.
    format.startIndentTwips = -500;
    // The negative indent of -500 is clamped to 0.
    edit->SetParaFormat(TQxRichEdit::pmOffsetIndent, format);
    EXPECT_EQ(edit->ParaFormat().startIndentTwips, 0);
}

TEST_F(RichEditControl, AParagraphEndBetweenTwoFieldsBelongsToNeither)
{
    // The text is "{A}" at 0 to 2, the paragraph separator at 3 and "{B}" at 4 to 6; the separator
    // lies outside both protected groups.
    edit->LoadFromStream("{\\rtf1\\ansi {\\protect \\{A\\}}\\par {\\protect \\{B\\}}\\par}");
    ASSERT_EQ(edit->Text(), QStringLiteral("{A}\n{B}"));
    EXPECT_FALSE(edit->IsProtected(3));
    // Typing at the start of the second paragraph, or at the end of the first, enters no field.
    edit->Select(4, 0);
    QTest::keyClicks(edit.get(), QStringLiteral("x"));
    edit->Select(3, 0);
    QTest::keyClicks(edit.get(), QStringLiteral("y"));
    EXPECT_EQ(edit->Text(), QStringLiteral("{A}y\nx{B}"));
    EXPECT_FALSE(edit->IsProtected(3));
    EXPECT_FALSE(edit->IsProtected(5));
}
