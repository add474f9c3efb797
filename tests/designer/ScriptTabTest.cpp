// tests/designer/ScriptTabTest.cpp — the designer's Script tab: a handler added from the events of the
// selected component, typed, saved and printed; a script that does not compile stopping the preview at
// its line; undo over what was typed; and the decisions behind the tab (where a handler is declared,
// the handler it adds, how the editor colours the text).
#include "Host/designer/ScriptEditor.h"
#include "Host/designer/ScriptHandlers.h"
#include "Host/designer/ScriptHighlighter.h"
#include "Host/designer/ScriptPage.h"
#include "tests/designer/DesignerWindowFixture.h"

#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>

using namespace designertest;
using namespace testing_support;

namespace {

// Each case pairs a script with the 0-based line on which TitleOnGetText is declared, or with -1
// when there is no declaration. Text inside line comments, block comments, quoted strings and
// backtick strings is not counted. Neither is a longer name, a name with another case, or a word
// that runs on into function.
TEST(ScriptHandlersTest, AHandlerIsFoundOnlyWhereTheCodeDeclaresIt)
{
    const struct
    {
        const char *script;
        int line;
    } cases[] = {
        {"function TitleOnGetText(e) {\n}", 0},
        {"var n = 0;\n\nfunction   TitleOnGetText  (e) { e.Text = n; }", 2},
        {"// function TitleOnGetText(e) {}\nvar x;", -1},
        {"/* a block\nfunction TitleOnGetText(e) {}\n*/", -1},
        {"var s = 'function TitleOnGetText(e)';", -1},
        {"var t = `\nfunction TitleOnGetText(e)`;", -1},
        {"function TitleOnGetTextLater(e) {}", -1},
        {"function titleOnGetText(e) {}", -1}, // the engine binds names case for case
        {"myfunction TitleOnGetText(e) {}", -1},
        {"var s = \"a \\\" quote\"; function TitleOnGetText(e) {}", 0},
        {"/* x */ function TitleOnGetText(e) {}", 0},
        {"var s = \"a line \\\ncontinued function TitleOnGetText(e)\";", -1},
    };
    // The handler's name is passed separately from the script, so ppHandlerLine searches for that
    // one name only.
    for (const auto &c : cases)
        EXPECT_EQ(ppHandlerLine(QString::fromUtf8(c.script), QStringLiteral("TitleOnGetText")), c.line)
            << c.script;
}

TEST(ScriptHandlersTest, AnAddedHandlerFollowsTheScriptAndListsItsParameters)
{
    const TraScriptEvent event {QStringLiteral("OnFormat"),
                                QStringLiteral("TitleOnFormat"),
                                {QStringLiteral("DisplayFormat"), QStringLiteral("var theText")}};
    // With an empty script the added handler makes up the whole text: the header, a comment line
    // listing the parameters, an indented empty body line and the closing brace. BodyLine 2 is
    // that empty line.
    const TppAddedHandler first = ppAddHandler(QString(), event);
    EXPECT_EQ(first.Script,
              QStringLiteral("function TitleOnFormat(e) {\n    // e: DisplayFormat, var theText\n    \n}\n"));
    EXPECT_EQ(first.BodyLine, 2);
    EXPECT_EQ(ppHandlerLine(first.Script, event.HandlerName), 0);

    const TppAddedHandler second = ppAddHandler(QStringLiteral("var n = 0;\n\n\n"), event);
    EXPECT_TRUE(second.Script.startsWith(QStringLiteral("var n = 0;\n\nfunction TitleOnFormat(e) {\n")))
        << second.Script.toStdString();
    EXPECT_EQ(second.BodyLine, 4);
    // The body line holds only the four-space indent, which is where the cursor is put for typing.
    EXPECT_EQ(second.Script.split(QLatin1Char('\n')).at(second.BodyLine), QStringLiteral("    "));
}

// The kind of text the highlighter gave the character at column of line; empty for plain text.
std::string kindAt(const QTextDocument &document, const TppScriptHighlighter &highlighter, int line,
                   int column)
{
    // Line numbers here are 0-based block numbers of the document.
    const QTextBlock block = document.findBlockByNumber(line);
    // These are the ranges the highlighter formatted, and each covers the half-open span from
    // start to start plus length.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (column < range.start || column >= range.start + range.length)
            continue;
        const struct
        {
            TppScriptHighlighter::Kind kind;
            const char *name;
        } kinds[] = {{TppScriptHighlighter::Kind::Keyword, "keyword"},
                     {TppScriptHighlighter::Kind::Number, "number"},
                     {TppScriptHighlighter::Kind::String, "string"},
                     {TppScriptHighlighter::Kind::Comment, "comment"},
                     {TppScriptHighlighter::Kind::FunctionName, "function name"}};
        for (const auto &k : kinds) {
            // Formats are compared whole with the highlighter's format for each kind. A range
            // whose format matches none of them is reported as "other".
            if (range.format == highlighter.Format(k.kind))
                return k.name;
        }
        return "other";
    }
    // No range covers the column, so the character is plain text.
    return {};
}

TEST(ScriptHighlighterTest, EachKindOfTextIsColouredAsTheLanguageReadsIt)
{
    QTextDocument document;
    TppScriptHighlighter highlighter(&document);
    document.setPlainText(QStringLiteral("function TitleOnGetText(e) {\n" // 0
                                         "    var url = \"http://x\"; // 42\n" // 1
                                         "    /* open\n" // 2
                                         "    'still comment' */ return 7;\n" // 3
                                         "    var t = `a\n" // 4
                                         "    // in the string` + e;\n" // 5
                                         "}"));
    highlighter.rehighlight(); // at once, not when the event loop next runs
    const struct
    {
        int line, column;
        const char *kind;
    } cases[] = {
        {0, 0, "keyword"}, {0, 9, "function name"}, {0, 24, ""},        {1, 4, "keyword"},
        {1, 14, "string"}, {1, 20, "string"},       {1, 26, "comment"}, {1, 30, "comment"},
        {2, 4, "comment"}, {3, 5, "comment"},       {3, 23, "keyword"}, {3, 30, "number"},
        {4, 12, "string"}, {5, 4, "string"},        {5, 22, ""},        {6, 0, ""},
    };
    // Each failure reports its line and column, so a wrong case can be found in the table.
    for (const auto &c : cases)
        EXPECT_EQ(kindAt(document, highlighter, c.line, c.column), c.kind)
            << "line " << c.line << " column " << c.column;
}

class ScriptTabTest : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        // Scripting starts before the window is made and, in TearDown, ends after the window is
        // gone, so the designer never exists without scripting running.
        raStartScripting(); // the designer's program runs scripts in its previews and prints
        DesignerWindowTest::SetUp();
    }
    void TearDown() override
    {
        DesignerWindowTest::TearDown();
        raEndScripting();
    }

    TppScriptPage *page() const { return window->ScriptPage(); }
    TppScriptEditor *editor() const { return page()->Editor(); }

    void clickTab(const QString &caption)
    {
        QTabBar *bar = window->Tabs()->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                // processEvents lets the work done on changing tabs, such as committing what was
                // typed, happen before the test checks anything.
                QApplication::processEvents();
                return;
            }
        }
        // The failure is nonfatal, so a missing tab is reported and the test goes on.
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }

    QTreeWidgetItem *eventRow(const QString &eventName) const
    {
        // Column 0 of each top item holds an event's name, and column 1 holds its handler's name,
        // which is empty until a handler is added.
        auto *events = control<QTreeWidget>(page(), "ScriptEvents");
        for (int i = 0; i < events->topLevelItemCount(); ++i) {
            if (events->topLevelItem(i)->text(0) == eventName)
                return events->topLevelItem(i);
        }
        return nullptr;
    }

    // Replaces the editor's text by typing, as a user who selected all of it does.
    void typeScript(const QString &text)
    {
        editor()->setFocus();
        // Ctrl+A then Delete empties the editor, so the typing replaces the whole script.
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor(), Qt::Key_Delete);
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // Return is pressed before every line except the first, which is typed while the
            // cursor is still at the start of the document.
            if (editor()->textCursor().position() > 0) {
                // A new line keeps the indent of the one before; the typed lines bring their own.
                QTest::keyClick(editor(), Qt::Key_Return);
                QTextCursor cursor = editor()->textCursor();
                cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
                // This removes whatever indent the editor inserted, from the start of the block up
                // to the cursor.
                cursor.removeSelectedText();
            }
            QTest::keyClicks(editor(), line);
        }
    }
};

TEST_F(ScriptTabTest, AHandlerChosenFromTheEventsIsTypedSavedAndChangesThePrint)
{
    const auto unload = loadComponentSet();
    // The component is placed 20 by 5 pixels inside the detail band's top left corner, using the
    // toolbar.
    placeWithToolbar(QStringLiteral("TQxText"), bandArea("Detail").topLeft() + QPoint(20, 5));
    // Placing a component leaves exactly the new component selected, and the Script tab later
    // lists its events.
    ASSERT_EQ(surface()->Selection().size(), 1);
    TppComponent *text = surface()->Selection().first();
    const QString name = text->Name();
    const QString caption = text->property("Caption").toString();
    // A non-empty caption is needed so that the check of the printed uppercase text shows the
    // handler really ran.
    ASSERT_FALSE(caption.isEmpty());

    clickTab(QStringLiteral("Script"));
    ASSERT_EQ(window->Tabs()->currentWidget(), page());
    EXPECT_EQ(page()->ShownComponent(), name) << "the tab lists the events of the selected component";
    QTreeWidgetItem *onGetText = eventRow(QStringLiteral("OnGetText"));
    ASSERT_NE(onGetText, nullptr);
    EXPECT_TRUE(onGetText->text(1).isEmpty()) << "no handler yet";
    EXPECT_NE(eventRow(QStringLiteral("OnFormat")), nullptr);

    // A double click on the event adds its handler and puts the cursor inside it.
    auto *events = control<QTreeWidget>(page(), "ScriptEvents");
    const QPoint at = events->visualItemRect(onGetText).center();
    // A single click first makes the row current, and then the double click on the same point adds
    // the handler.
    QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(events->viewport(), Qt::LeftButton, {}, at);
    // The handler's name is the component's name followed by the event's name.
    const QString handler = name + QStringLiteral("OnGetText");
    ASSERT_EQ(ppHandlerLine(editor()->toPlainText(), handler), 0) << editor()->toPlainText().toStdString();
    EXPECT_EQ(editor()->textCursor().blockNumber(), 2);
    EXPECT_EQ(editor()->textCursor().positionInBlock(), 4);
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Add Handler %1").arg(handler));
    // Script() holds the report's script one line per entry, so the first entry is the handler's
    // header.
    EXPECT_EQ(report()->Script().first(), QStringLiteral("function %1(e) {").arg(handler));
    ASSERT_NE(eventRow(QStringLiteral("OnGetText")), nullptr);
    EXPECT_EQ(eventRow(QStringLiteral("OnGetText"))->text(1), handler) << "the event shows its handler";

    // The keys go in at the cursor, inside the new handler's body.
    QTest::keyClicks(editor(), QStringLiteral("e.Text = \"Scripted \" + e.Text.toUpperCase();"));
    EXPECT_FALSE(report()->Script().join(QLatin1Char('\n')).contains(QLatin1String("Scripted")))
        << "typing stays in the editor until it is committed";

    // Going back to the design commits what was typed as one step.
    clickTab(QStringLiteral("Design"));
    EXPECT_TRUE(report()->Script().join(QLatin1Char('\n')).contains(QLatin1String("\"Scripted \" + e.Text")));
    // All the typing since the handler was added makes a single undo step.
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Edit Script"));

    window->Document()->Save();
    // Save writes to modulePath, which is read back to check the typed text was stored.
    const QString saved = QString::fromUtf8(fileBytes(modulePath));
    EXPECT_TRUE(saved.contains(QStringLiteral("\"Scripted \" + e.Text"))) << saved.toStdString();
    const QString pdf = path("scripted.pdf");
    const ProgramRun run = runVandrel(
        {QStringLiteral("print"), modulePath, QStringLiteral("--out"), pdf, QStringLiteral("--strict")});
    // With --strict, the print run has to exit with code 0, so the saved module printed without
    // problems.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString printed = pdfPages(pdf).join(QLatin1Char('\n'));
    // The text printed is Scripted followed by the caption in uppercase, which is what the typed
    // handler produces.
    EXPECT_TRUE(printed.contains(QStringLiteral("Scripted ") + caption.toUpper())) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("ERROR"))) << printed.toStdString();
}

TEST_F(ScriptTabTest, AScriptThatDoesNotCompileStopsThePreviewAtItsLine)
{
    clickTab(QStringLiteral("Script"));
    typeScript(QStringLiteral("var count = 0;\nfunction broken() { var = 1; }"));
    clickTab(QStringLiteral("Design"));
    // Each line of the typed script becomes one entry of Script().
    EXPECT_EQ(report()->Script(), (QStringList {"var count = 0;", "function broken() { var = 1; }"}));

    window->Action(QStringLiteral("FilePreview"))->trigger();
    QApplication::processEvents();
    // Every visible top-level window is checked, so a preview opened anywhere makes the test fail.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->inherits("TppPreviewWindow") && top->isVisible())
            << "no preview of a broken script";
    EXPECT_EQ(window->Tabs()->currentWidget(), page()) << "the Script tab shows the problem";
    auto *problems = control<QListWidget>(page(), "ScriptProblems");
    ASSERT_TRUE(problems->isVisible());
    ASSERT_EQ(problems->count(), 1);
    EXPECT_TRUE(problems->item(0)->text().startsWith(QStringLiteral("Line 2: ")))
        << problems->item(0)->text().toStdString();
    EXPECT_EQ(editor()->MarkedProblems().keys(), QList<int> {1});
    EXPECT_EQ(editor()->textCursor().blockNumber(), 1) << "the cursor goes to the line";

    // Mended, the script compiles as it is typed and the preview opens.
    typeScript(QStringLiteral("var count = 0;\nfunction mended() {\n}"));
    // qWaitFor returns as soon as the marks clear, after at most 3000 ms, giving the check time to
    // run after the typing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor()->MarkedProblems().isEmpty(); }, 3000));
    EXPECT_FALSE(problems->isVisible());
    EXPECT_EQ(control<QLabel>(page(), "ScriptStatus")->text(), QStringLiteral("The script compiles."));
    // A QPointer becomes null if the preview window is deleted, rather than being left dangling.
    QPointer<TppPreviewWindow> preview = window->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(report()->Script().at(1), QStringLiteral("function mended() {"))
        << "the preview prints what was typed";
    preview->close();

    // Undo takes the whole edit back, and the editor shows the script as it was.
    window->activateWindow();
    // Undo is triggered only once the main window is active again after the preview, so the undo
    // applies to the design.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A single undo takes the script back from the mended text to the broken one.
    window->Action(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(report()->Script().at(1), QStringLiteral("function broken() { var = 1; }"));
    // Undo also puts the editor's text back, not only the report's script.
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("var count = 0;\nfunction broken() { var = 1; }"));
}

TEST_F(ScriptTabTest, TypingNotYetCommittedSurvivesAChangeElsewhereAndIsCommittedBeforeSaving)
{
    clickTab(QStringLiteral("Script"));
    // The typed line is still only in the editor and has not been committed.
    typeScript(QStringLiteral("var first = 1;"));
    // A change made without leaving the editor (a program's, or a modeless editor's) keeps the typing.
    window->Document()->Change(QStringLiteral("Rename"), [&] {
        report()->FindComponent(QStringLiteral("Header"))->SetName(QStringLiteral("Top"));
    });
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("var first = 1;"));

    // Ctrl+S from the editor saves what is typed.
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    // The document is no longer modified after Ctrl+S, which shows the uncommitted typing was
    // committed and included in the save.
    EXPECT_FALSE(window->Document()->IsModified());
    EXPECT_TRUE(QString::fromUtf8(fileBytes(modulePath)).contains(QStringLiteral("var first = 1;")));
}

TEST_F(ScriptTabTest, TheEditMenuWorksOnTheScriptWhileItsTabShows)
{
    // A label is placed so that the design has something the Edit menu's Delete could remove.
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(40, 10));
    ASSERT_NE(component<TppLabel>("Label1"), nullptr);
    clickTab(QStringLiteral("Script"));
    typeScript(QStringLiteral("var a = 1;"));

    chooseFromMenuBar({QStringLiteral("&Edit"), QStringLiteral("Select &All")});
    EXPECT_EQ(report()->Script(), QStringList {QStringLiteral("var a = 1;")})
        << "opening a menu commits the typing";
    // Select All acted on the editor's text and not on the design.
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("var a = 1;"));
    chooseFromMenuBar({QStringLiteral("&Edit"), QStringLiteral("&Delete")});
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    // Delete emptied the editor, while the label on the hidden design is still there.
    EXPECT_NE(component<TppLabel>("Label1"), nullptr) << "the hidden design is not touched";

    clickTab(QStringLiteral("Design"));
    // Going back to the design commits the now empty script, which leaves the report with no
    // script lines.
    EXPECT_TRUE(report()->Script().isEmpty());
}

} // namespace
