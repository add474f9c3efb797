// tests/editors/EditorDoubleClickTest.cpp — a double click on a component in the designer opens its
// properties editor, as "Properties" in its pop-up menu does, and neither drags it nor records a step;
// a component without an editor takes the double click as the press it always was.
#include "Source/editors/VandrelTextPropertiesForm.h"
#include "tests/editors/EditorInDesignerFixture.h"

using namespace editortest;

namespace {

// A set's text, which has an editor, beside a host label, which has none.
const char *const textAndLabel = R"(      object Greeting: TQxText
        Left = 5000
        Top = 2000
        Width = 50000
        Height = 6000
        Caption = 'Hello'
      end
      object Title: TppLabel
        Left = 80000
        Top = 2000
        Width = 40000
        Height = 6000
        Caption = 'Orders'
      end
)";

class EditorDoubleClickTest : public EditorInDesignerTest
{
protected:
    void SetUp() override
    {
        EditorInDesignerTest::SetUp();
        openDetail(QLatin1String(textAndLabel));
    }

    int steps() const { return window->Document()->UndoStack()->count(); }

    // The properties editors showing, wherever they came from.
    static int editorsShown()
    {
        int shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += qobject_cast<tVandrelPropertiesEditorForm *>(top) && top->isVisible();
        return shown;
    }

    // Goes on from a double click as a hand that does not let go at once does: moves away with the button
    // still down, then lets go there.
    void dragOnAfterDoubleClick(const QPoint &from)
    {
        const QPoint to = from + QPoint(60, 24);
        QTest::mouseMove(surface(), from + QPoint(30, 12));
        QTest::mouseMove(surface(), to);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, to);
    }
};

} // namespace

TEST_F(EditorDoubleClickTest, ADoubleClickOpensTheTextsEditorWithoutMovingItOrRecordingAStep)
{
    TQxText *text = component<TQxText>("Greeting");
    ASSERT_NE(text, nullptr);
    const QRect before(text->Left(), text->Top(), text->Width(), text->Height());
    const QPoint at = onSurface(text).center();
    const int stepsBefore = steps();

    QPointer<TVandrelTextProperties> editor = openByDoubleClick<TVandrelTextProperties>(text);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *>({text}));
    EXPECT_EQ(editor->findChild<QPlainTextEdit *>(QStringLiteral("theText"))->toPlainText(),
              QStringLiteral("Hello"));

    dragOnAfterDoubleClick(at);
    EXPECT_EQ(QRect(text->Left(), text->Top(), text->Width(), text->Height()), before);
    EXPECT_EQ(steps(), stepsBefore);
    backToDesigner();
    EXPECT_EQ(steps(), stepsBefore) << "opening an editor changes nothing";

    // Double-clicked again, the open editor comes up again: there is never a second one.
    EXPECT_EQ(openByDoubleClick<TVandrelTextProperties>(text), editor.data());
    EXPECT_EQ(editorsShown(), 1);

    // It is the text's own editor: what is typed is in the design, one step once back in the designer.
    auto *theText = editor->findChild<QPlainTextEdit *>(QStringLiteral("theText"));
    theText->setFocus();
    theText->moveCursor(QTextCursor::End);
    QTest::keyClicks(theText, QStringLiteral(", world"));
    EXPECT_EQ(text->Caption(), QStringLiteral("Hello, world"));
    backToDesigner();
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Properties"));
}

TEST_F(EditorDoubleClickTest, WithoutAnEditorADoubleClickIsAPressThatSelectsAndDrags)
{
    auto *label = component<TppLabel>("Title");
    ASSERT_NE(label, nullptr);
    const int left = label->Left();
    const QPoint at = onSurface(label).center();
    const int stepsBefore = steps();

    QTest::mouseDClick(surface(), Qt::LeftButton, {}, at);
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *>({label}));
    EXPECT_EQ(editorsShown(), 0);
    EXPECT_EQ(steps(), stepsBefore);

    // As before: the press the double click makes grabs the label, and moving on drags it.
    dragOnAfterDoubleClick(at);
    EXPECT_GT(label->Left(), left);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Move Title"));

    // On the band away from any component it is a press there too: the selection goes.
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(onSurface(label).right() + 40, at.y()));
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(onSurface(label).right() + 40, at.y()));
    EXPECT_TRUE(surface()->Selection().isEmpty());
    EXPECT_EQ(editorsShown(), 0);
}

TEST_F(EditorDoubleClickTest, ADoubleClickWhilePlacingPlacesAndOpensNothing)
{
    TQxText *text = component<TQxText>("Greeting");
    const int before = report()->DetailBand()->Objects().size();
    chooseTool(QStringLiteral("TppLabel"));
    // Placing over a component: the double click's press places, as a press always did.
    const QPoint at = onSurface(text).center();
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, at);
    EXPECT_EQ(report()->DetailBand()->Objects().size(), before + 1);
    EXPECT_EQ(editorsShown(), 0);
    EXPECT_EQ(text->GetPropertiesEditor(), nullptr);
}
