// tests/editors/TextPropertiesDesignerTest.cpp — the text editor opened the way a user opens it: the
// text's pop-up menu in the designer, "Properties"; the editor then edits the designer's own text.
#include "Source/editors/VandrelTextPropertiesForm.h"
#include "tests/editors/EditorInDesignerFixture.h"

namespace {

using TextPropertiesInTheDesigner = editortest::EditorInDesignerTest;

TEST_F(TextPropertiesInTheDesigner, PropertiesInTheTextsMenuOpensTheEditorAboveTheDesigner)
{
    openDetail(QStringLiteral(R"(      object Greeting: TQxText
        Left = 5000
        Top = 2000
        Width = 60000
        Height = 6000
        Caption = 'Hello'
      end
)"));
    auto *text = component<TQxText>("Greeting");
    QPointer<TVandrelTextProperties> editor = openProperties<TVandrelTextProperties>(text);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isModal());
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible()); // the designer stays open and usable beside it

    auto *theText = editor->findChild<QPlainTextEdit *>(QStringLiteral("theText"));
    ASSERT_NE(theText, nullptr);
    theText->moveCursor(QTextCursor::End);
    QTest::keyClicks(theText, QStringLiteral(", world"));
    EXPECT_EQ(text->Caption(), QStringLiteral("Hello, world"));

    // Closing the designer's report frees the editor with its text.
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

} // namespace
