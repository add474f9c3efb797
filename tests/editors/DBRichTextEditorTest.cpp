// tests/editors/DBRichTextEditorTest.cpp — the data rich text editor opened from the designer on a listing
// of notes stored as RTF in the demo database: every block changed with mouse and keyboard, and the saved
// design printed with the notes' font name, size and colour overridden while their other formatting
// stays.
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelDBRichTextPropertiesForm.h"
#include "tests/editors/EditorInDesignerFixture.h"
#include "tests/support/PdfRuns.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"

using namespace VandrelEnums;
using namespace ppColors;

namespace {

using namespace editortest;

// Each note in DejaVu Sans, 10 points, blue, one word of it bold.
const char *const noteRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red0\\green0\\blue255;}"
                            "\\pard\\f0\\fs20\\cf1 Note %1 is {\\b urgent}\\par}";

// The detail band's two components: a plain heading and the rich text Body beside it with
// ParentWidth on, which the first test checks is untouched by opening the editor and then cleared
// by typing a width.
const char *const notesDetail = R"(      object Heading: TQxText
        Left = 2000
        Top = 1000
        Width = 30000
        Height = 5000
        Caption = 'Note:'
      end
      object Body: TQxDBRichText
        Left = 40000
        Top = 1000
        Width = 100000
        Height = 8000
        ParentWidth = True
      end
)";

// Fills a Notes table with three RTF notes in the demo database, opens a detail band over a
// pipeline on that table, and keeps the Body component for the tests.
class DBRichTextEditorTest : public EditorInDesignerTest
{
protected:
    void SetUp() override
    {
        EditorInDesignerTest::SetUp();
        {
            // The connection gets its own name and lives in an inner scope, so db and query are
            // destroyed before removeDatabase runs; Qt warns when a connection is removed while
            // still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes"));
            db.setDatabaseName(FDatabase);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(
                query.exec(QStringLiteral("CREATE TABLE Notes (NoteNo INTEGER PRIMARY KEY, Body TEXT)")));
            // Each row's body is noteRtf with %1 replaced by the row number, so note 1 reads "Note
            // 1 is urgent" with "urgent" in bold.
            for (int note = 1; note <= 3; ++note) {
                query.prepare(QStringLiteral("INSERT INTO Notes VALUES (?, ?)"));
                query.addBindValue(note);
                query.addBindValue(QString::fromLatin1(noteRtf).arg(note));
                ASSERT_TRUE(query.exec());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("notes"));
        // The report's own pipeline is NotePipeline over the Notes table, so choosing it later in
        // the editor writes the report's pipeline.
        openDetailOver(databaseData(FDatabase)
                           + tableData(QStringLiteral("NoteTable"), QStringLiteral("Notes"),
                                       QStringLiteral("NoteSource"), QStringLiteral("NotePipeline")),
                       QStringLiteral("NotePipeline"), QString::fromLatin1(notesDetail));
        // Every test goes through body, so a missing component stops the test here rather than
        // crashing later.
        body = component<TQxDBRichText>("Body");
        ASSERT_NE(body, nullptr);
    }

    // Saves the design under fileName, prints it and reads back the run that holds note 1.
    PdfRun printedNote(const QString &fileName)
    {
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        const QStringList pages = saveAndPrintPages(path(fileName));
        EXPECT_FALSE(pages.isEmpty());
        // Both prints look up the run holding the first note's text, so the stored and overridden
        // runs come from the same row.
        return pdfRunHolding(pdfRuns(path(fileName) + QStringLiteral(".pdf")), QStringLiteral("Note 1 is"));
    }

    // Set in SetUp; null until then.
    TQxDBRichText *body = nullptr;
};

} // namespace

TEST_F(DBRichTextEditorTest, EveryBlockIsWrittenAndTheOverridesReplaceTheNotesFontWhenPrinted)
{
    auto *editor = openProperties<TVandrelDBRichTextProperties>(body);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Body"));
    auto *pages = control<QTabWidget>(editor, "PageControl");
    const QStringList titles {QStringLiteral("General"), QStringLiteral("Position"),
                              QStringLiteral("Appearance")};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(pages->tabText(i), titles.at(i));
    // Focus starts on the pipeline combo when the editor opens.
    EXPECT_EQ(QApplication::focusWidget(), control<QComboBox>(editor, "thePipeline"));
    EXPECT_TRUE(body->ParentWidth()) << "opening the editor changes no switch";

    // The data block, without a format: the pipeline and the field holding the notes.
    chooseWithMouse(control<QComboBox>(editor, "thePipeline"), QStringLiteral("NotePipeline"));
    EXPECT_EQ(body->DataPipeline(), report()->DataPipeline());
    chooseWithMouse(control<QComboBox>(editor, "theField"), QStringLiteral("Body"));
    EXPECT_EQ(body->DataField(), QStringLiteral("Body"));
    // A rich text has no format page at all: the page is absent, not merely hidden.
    EXPECT_EQ(editor->findChild<QWidget *>(QStringLiteral("tsFormat")), nullptr);
    typeAndLeave(control<QLineEdit>(editor, "UserName"), QStringLiteral("NoteBody"));
    EXPECT_EQ(body->UserName(), QStringLiteral("NoteBody"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("NoteBody"));
    chooseWithMouse(control<QComboBox>(editor, "ZeroBehavior"), QStringLiteral("Suppress"));
    EXPECT_EQ(body->ZeroBehavior(), zbSuppress);
    typeAndLeave(control<QLineEdit>(editor, "rtMaxLength"), QStringLiteral("400"));
    EXPECT_EQ(body->MaxLength(), 400);
    clickCheck(control<QListWidget>(editor, "Properties"), QStringLiteral("Stretch"));
    EXPECT_TRUE(body->Stretch());
    saveScreenshot(editor, "db-rich-text-general");

    // A width typed by hand is the component's own: the parent's width and autosizing go, the typed
    // text stays as it is typed, and leaving the edit writes it.
    showPage(editor, "tsLocation");
    auto *width = control<QLineEdit>(editor, "PosWidth");
    // Typing alone already clears ParentWidth and AutoSize, but Width is written only when the
    // edit is left: "70" becomes 70000 after the Tab.
    typeOver(width, QStringLiteral("70"));
    EXPECT_FALSE(body->ParentWidth());
    EXPECT_FALSE(body->AutoSize());
    EXPECT_EQ(width->text(), QStringLiteral("70"));
    QTest::keyClick(width, Qt::Key_Tab);
    EXPECT_EQ(body->Width(), 70000);
    // Shifting below the heading: it stretches on its own.
    auto *shift = control<QComboBox>(editor, "ShiftRelativeTo");
    shift->showPopup();
    // Matched by containment, because the entry only needs to contain the heading's name, not
    // equal it.
    const int heading = shift->findText(QStringLiteral("Heading"), Qt::MatchContains);
    shift->hidePopup();
    ASSERT_GE(heading, 0);
    chooseWithMouse(shift, shift->itemText(heading));
    EXPECT_EQ(body->ShiftRelativeTo(), component<TQxText>("Heading"));
    // Stretch is still the value set on the general page; choosing what to shift relative to does
    // not clear it.
    EXPECT_TRUE(body->Stretch());
    EXPECT_FALSE(body->ShiftWithParent());
    EXPECT_FALSE(body->ParentHeight());
    saveScreenshot(editor, "db-rich-text-position");

    // Printed as the field holds it first.
    backToDesigner();
    const PdfRun asStored = printedNote(QStringLiteral("stored.rtm"));
    // The PDF names the font without its space. \cf1 picks the first colortbl entry, 0/0/255,
    // giving #0000ff, and \fs20 is in half points, giving 10.
    EXPECT_EQ(asStored.fontFamily, QStringLiteral("DejaVuSans"));
    EXPECT_EQ(asStored.color, QStringLiteral("#0000ff"));
    EXPECT_EQ(asStored.fontSize, 10);

    // The appearance: the font alone, and the three overrides.
    editor->activateWindow();
    // The editor must be active again after the designer printed, or the mouse and key events
    // below would go to the designer.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    showPage(editor, "tsAppearance");
    // A rich text takes its styles from the field, so the background and bold controls are hidden
    // on its appearance page.
    EXPECT_TRUE(control<QComboBox>(editor, "Background")->isHidden());
    EXPECT_TRUE(control<QWidget>(editor, "Bold")->isHidden());
    EXPECT_EQ(control<TQxColorCombo>(editor, "FontColor")->count(), 18);
    chooseWithMouse(control<QComboBox>(editor, "FontName"), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(body->Font()->Name(), QStringLiteral("Liberation Serif"));
    // One click on the up button gives 12, the size the overridden print is expected to show.
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "FontSizeSetter")->upButton(), Qt::LeftButton);
    EXPECT_EQ(body->Font()->Size(), 12);
    chooseWithMouse(control<QComboBox>(editor, "FontColor"), QStringLiteral("Red"));
    EXPECT_EQ(body->Font()->Color(), clRed);
    // Each box starts unchecked, so one click turns each override on.
    for (const char *box : {"OverrideFontName", "OverrideFontSize", "OverrideFontColor"})
        clickButton(control<QCheckBox>(editor, box));
    EXPECT_TRUE(body->OverrideFontName());
    EXPECT_TRUE(body->OverrideFontSize());
    EXPECT_TRUE(body->OverrideFontColor());
    saveScreenshot(editor, "db-rich-text-appearance");

    backToDesigner();
    const PdfRun overridden = printedNote(QStringLiteral("overridden.rtm"));
    // All three overrides replace the field's name, size and colour, while the \b group in the RTF
    // still makes "urgent" bold.
    EXPECT_EQ(overridden.fontFamily, QStringLiteral("LiberationSerif"));
    EXPECT_EQ(overridden.color, QStringLiteral("#ff0000"));
    EXPECT_EQ(overridden.fontSize, 12);
    EXPECT_EQ(overridden.boldText, QStringLiteral("urgent")) << "the styles stay as the field has them";
    // The saved design must hold each value the editor wrote, not only produce the right print.
    const QString saved = QString::fromUtf8(fileBytes(path("overridden.rtm")));
    for (const char *line :
         {"DataField = 'Body'", "UserName = 'NoteBody'", "MaxLength = 400", "OverrideFontName = True",
          "OverrideFontSize = True", "OverrideFontColor = True"})
        EXPECT_TRUE(saved.contains(QLatin1String(line))) << line;
}

TEST_F(DBRichTextEditorTest, ChangesMadeElsewhereShowWithoutBeingWrittenBack)
{
    auto *editor = openByDoubleClick<TVandrelDBRichTextProperties>(body);
    ASSERT_NE(editor, nullptr);
    // Setters alone do not refresh the editor; PropertyChange is the signal it listens to.
    body->SetOverrideFontColor(true);
    body->SetMaxLength(1234);
    body->PropertyChange(); // as the designer reports a property it changed
    EXPECT_TRUE(control<QCheckBox>(editor, "OverrideFontColor")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(editor, "OverrideFontName")->isChecked());
    EXPECT_EQ(control<QLineEdit>(editor, "rtMaxLength")->text(), QStringLiteral("1234"));
    // The refresh writes nothing back: ParentWidth and OverrideFontName keep their values.
    EXPECT_TRUE(body->ParentWidth());
    EXPECT_FALSE(body->OverrideFontName());
    // Constructing the editor with no component throws this message, which errorOf catches and
    // returns.
    EXPECT_EQ(errorOf([] { TVandrelDBRichTextProperties edited(nullptr, nullptr); }),
              QStringLiteral("ERROR: A control to edit is required"));
}
