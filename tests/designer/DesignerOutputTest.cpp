// tests/designer/DesignerOutputTest.cpp — what the designer shows and hands on: the demo listing painted
// band by band, the preview and print of the design as it is, the data tree's fields, template tables,
// recent files, shapes, rich text and the text properties editor working on the design.
#include "Host/report/ReportTemplate.h"
#include "Host/template/TemplateTable.h"
#include "tests/designer/DesignerWindowFixture.h"
#include "tests/support/Screenshots.h"

using namespace ppColors;
using namespace designertest;
using namespace testing_support;

// Opens the demo listing module with the component set loaded, then checks four things: the data
// tree, the bands' captions in print order, the pixels inside every text, and the status label
// under the mouse.
TEST_F(DesignerWindowTest, TheDemoListingShowsEveryBandInPrintOrderWithItsComponentsPainted)
{
    // The listing's footer is a text of the component set: the designer loads its package as the
    // program does, and lets go of the set's components before the package ends.
    const auto unload = loadComponentSet();
    // Beside the demo database it names, so the data pane lists the table's columns.
    writeFile(path("listing.rtm"), demoModuleText().toUtf8());
    // The module is opened after the component set is loaded, so the listing's own components can
    // be created while it loads.
    ASSERT_TRUE(window->OpenFile(path("listing.rtm")));
    // A row path of pipeline then column finds the Customer column under OrderPipeline only if the
    // demo database was found beside the module.
    EXPECT_NE(designertest::findRow(window->DataTree(),
                                    {QStringLiteral("OrderPipeline"), QStringLiteral("Customer")}),
              nullptr);
    // Group bands carry their break field and their own name in the caption, so this list also
    // checks the group order: the City header before Detail, the City footer after it.
    QStringList captions;
    for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands())
        captions.append(band.caption);
    EXPECT_EQ(captions,
              (QStringList {"Title", "Header", "Group Header [City] (CityHeader)", "Detail",
                            "Group Footer [City] (CityFooter)", "Footer", "Summary"}));

    // Every text paints something inside its own rectangle: read the pixels back.
    const QImage painted = surface()->grab().toImage();
    // More than 20 components keeps the pixel loop below from passing on an almost empty report.
    const QList<TppComponent *> components = report()->AllComponents();
    ASSERT_GT(components.size(), 20);
    for (TppComponent *component : components) {
        // Only text components are checked, whether of the host (TppCustomText) or of the
        // component set (TQxCustomText); shapes, lines and the rest are skipped.
        if (!component->inherits("TppCustomText") && !component->inherits("TQxCustomText"))
            continue;
        // The inset of one pixel on each side leaves out the rectangle's outermost ring, so only
        // what is drawn inside it counts.
        const QRect rect = surface()->Layout().ComponentRect(component).adjusted(1, 1, -1, -1);
        int dark = 0;
        // Counts pixels darker than mid-grey: qGray below 128 out of 255.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                dark += qGray(painted.pixel(x, y)) < 128;
        }
        // More than 10 dark pixels is taken as the text's glyphs; the component's name in the
        // message tells which text stayed blank.
        EXPECT_GT(dark, 10) << component->Name().toStdString() << " paints nothing";
    }

    // Selects the first object of the second band in print order, the Header.
    surface()->Select({surface()->Layout().Bands().at(1).band->Objects().first()});
    // The component toolbars were built again for the set: the window lays itself out before the
    // mouse comes, or the move lands where the surface is about to move away from.
    QApplication::processEvents();
    // Band 3 is Detail in the captions above; 100 px right and 10 px down is inside its area, so
    // the status label must name that band.
    QTest::mouseMove(surface(), surface()->Layout().Bands().at(3).area.topLeft() + QPoint(100, 10));
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("CursorPosition"))
                    ->text()
                    .startsWith(QLatin1String("Detail")));
    // The screenshot is taken after the status label has been updated.
    saveScreenshot(window.get(), "designer");
}

// Places a label whose caption changes through the document, previews it, and checks three things:
// the caption prints, the design text and the undo stack stay as they were, and closing the
// preview deletes it.
TEST_F(DesignerWindowTest, PreviewShowsTheDesignAsItIsNowAndLeavesTheDesignAlone)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    window->Document()->Change(QStringLiteral("Caption"), [this] {
        component<TppLabel>("Label1")->SetCaption(QStringLiteral("Shown in preview"));
    });
    // The design text and the undo count are taken before the preview opens, so the comparisons
    // after it show that previewing changed neither.
    const QString design = window->Document()->Text();
    const int steps = window->Document()->UndoStack()->count();

    // The preview is a separate top-level window, so it is looked up among all top-level widgets
    // afterwards; if several are open, the last found wins.
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    TppPreviewWindow *preview = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<TppPreviewWindow *>(top))
            preview = candidate;
    }
    ASSERT_NE(preview, nullptr) << "Ctrl+Shift+P opens the preview";
    // Pages are generated over the event loop; qWaitFor keeps it running for up to 20 seconds
    // until the page list reports itself complete.
    ASSERT_TRUE(QTest::qWaitFor([preview] { return preview->Pages()->Complete(); }, 20000));
    EXPECT_GT(preview->Pages()->PageCount(), 1) << "every order of the demo database, over pages";
    EXPECT_EQ(preview->CurrentPage(), 1);
    // The preview's own PDF export makes the printed text readable; only the first page has to
    // hold the caption.
    ASSERT_TRUE(preview->ExportPdfTo(path("preview.pdf")));
    EXPECT_TRUE(pdfPages(path("preview.pdf")).first().contains(QStringLiteral("Shown in preview")));

    EXPECT_EQ(window->Document()->Text(), design) << "previewing prints a copy, not the design";
    EXPECT_EQ(window->Document()->UndoStack()->count(), steps);
    // The QPointer turns null once the preview is deleted, so the wait below passes only if
    // closing the window also destroys it, within 5 seconds.
    const QPointer<TppPreviewWindow> alive(preview);
    preview->close();
    ASSERT_TRUE(QTest::qWaitFor([&alive] { return alive.isNull(); }, 5000)) << "the preview goes when closed";
}

// Checks that the data tree lists a table's columns while the table and its database stay closed,
// that a dragged column carries its pipeline and name, and what shows when the database file is
// missing.
TEST_F(DesignerWindowTest, DataTreeListsAClosedTablesColumnsFromItsSchemaWithoutOpeningIt)
{
    // The module names its database relative to its own folder, as the demo modules do.
    const QString relative = path("relative.rtm");
    // The module is written with the bare name demo.db, so the tree can find the database only by
    // resolving the name against the module's folder.
    writeFile(relative, moduleText(QStringLiteral("demo.db")).toUtf8());
    ASSERT_TRUE(window->OpenFile(relative));
    TppDataTree *tree = window->DataTree();
    QTreeWidgetItem *orders = designertest::findRow(tree, {QStringLiteral("OrderPipeline")});
    ASSERT_NE(orders, nullptr);
    QStringList fields;
    for (int i = 0; i < orders->childCount(); ++i)
        fields.append(orders->child(i)->text(0));
    QStringList columns;
    for (const QList<QVariant> &row :
         queryRows(FDatabase, QStringLiteral("SELECT name FROM pragma_table_info('OrderListing')")))
        columns.append(row.first().toString());
    // Without this check, a tree with no fields and a query with no rows would compare equal and
    // pass.
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_EQ(fields, columns);

    // Nothing of the module opened: its table and database stay closed.
    TComponent *root = window->Document()->Root();
    // Describing the pipeline must not connect the database or open the table, which is why both
    // flags are checked after the tree has been filled.
    EXPECT_FALSE(qobject_cast<TSqlDatabase *>(root->FindComponent(QStringLiteral("Database")))->Connected());
    EXPECT_FALSE(qobject_cast<TSqlTable *>(root->FindComponent(QStringLiteral("Orders")))->Active());

    // A column dragged from the tree carries its pipeline and name.
    QTreeWidgetItem *city
        = designertest::findRow(tree, {QStringLiteral("OrderPipeline"), QStringLiteral("City")});
    ASSERT_NE(city, nullptr);
    // The model's mime data for the City row is owned here and freed at the end of the scope.
    const std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->indexFromItem(city)}));
    QString pipeline;
    QString field;
    // ppDataFieldFromMime gives back true only when the mime data holds a data field, filling
    // pipeline and field from it.
    ASSERT_TRUE(ppDataFieldFromMime(mime.get(), pipeline, field));
    EXPECT_EQ(pipeline + QLatin1Char('.') + field, QStringLiteral("OrderPipeline.City"));

    // A database that is not there leaves the pipeline without fields, and says why.
    writeFile(relative, moduleText(QStringLiteral("elsewhere.db")).toUtf8());
    ASSERT_TRUE(window->OpenFile(relative));
    orders = designertest::findRow(window->DataTree(), {QStringLiteral("OrderPipeline")});
    // A pipeline with no known fields gets exactly one placeholder row, with the reason in its
    // tooltip.
    ASSERT_EQ(orders->childCount(), 1);
    EXPECT_EQ(orders->child(0)->text(0), QStringLiteral("(no fields known)"));
    EXPECT_TRUE(orders->child(0)->toolTip(0).contains(QStringLiteral("not found")));
    // The file must still not exist afterwards, so looking up the schema never creates the
    // database.
    EXPECT_FALSE(QFile::exists(path("elsewhere.db"))) << "describing creates no database";
}

// Saves the design as a row of a template table and opens it back through the same dialog, filling
// it the same way both times.
TEST_F(DesignerWindowTest, SavedToATemplateTableAndOpenedFromItAgain)
{
    // The inner block makes the QSqlDatabase object go out of scope before removeDatabase; Qt
    // warns and keeps the connection in use while such an object still exists.
    const QString templates = path("templates.db");
    {
        QSqlDatabase database
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("templates"));
        database.setDatabaseName(templates);
        ASSERT_TRUE(database.open());
        // Title is the primary key, so a template name identifies one row.
        QSqlQuery(database).exec(QStringLiteral("CREATE TABLE Reports (Title TEXT PRIMARY KEY, Body TEXT)"));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("templates"));
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));

    // Fills the dialog by keyboard, field by field, and accepts it.
    const auto fillIn = [templates](TppTemplateTableDialog *dialog) {
        // Each pair is a line edit's objectName and the text typed into it; the template name
        // Orders becomes the row's Title.
        const QList<QPair<const char *, QString>> entries = {{"DatabaseEdit", templates},
                                                             {"TableEdit", QStringLiteral("Reports")},
                                                             {"NameFieldEdit", QStringLiteral("Title")},
                                                             {"TemplateFieldEdit", QStringLiteral("Body")},
                                                             {"TemplateNameEdit", QStringLiteral("Orders")}};
        for (const auto &[name, text] : entries) {
            auto *edit = control<QLineEdit>(dialog, name);
            edit->setFocus();
            // Ctrl+A selects whatever the dialog put in the field first, such as a remembered
            // earlier value, so typing replaces it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, text);
        }
        clickOk(dialog);
    };
    // whenDialogShows arranges for fillIn to run once the dialog is up, because trigger below
    // blocks in the dialog's own event loop.
    whenDialogShows<TppTemplateTableDialog>(fillIn);
    window->Action(QStringLiteral("FileSaveToTable"))->trigger();
    // Saving to the table counts as a save: the document is no longer modified.
    EXPECT_FALSE(window->Document()->IsModified());
    const QList<QList<QVariant>> rows
        = queryRows(templates, QStringLiteral("SELECT Title, Body FROM Reports"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(0).toString(), QStringLiteral("Orders"));
    // The Body column holds the module in text form, so the placed label's object line must appear
    // in it.
    EXPECT_TRUE(rows.first().at(1).toString().contains(QStringLiteral("object Label1: TppLabel")));

    // New empties the design first, so Label1 can only come back from the table row.
    window->Document()->New();
    whenDialogShows<TppTemplateTableDialog>(fillIn);
    window->Action(QStringLiteral("FileOpenFromTable"))->trigger();
    ASSERT_NE(component<TppLabel>("Label1"), nullptr) << "the design came back from the table";
    // The report keeps its name from the module text, Listing.
    EXPECT_EQ(window->Document()->Report()->Name(), QStringLiteral("Listing"));
    // What prints knows the row the design came from, as the system pipeline's Template Name prints it;
    // the design itself is not changed by being opened.
    EXPECT_FALSE(window->Document()->IsModified());
    // PrintableCopy gives back an owned copy; the report is found inside it with findChild.
    const std::unique_ptr<TComponent> printed = window->Document()->PrintableCopy();
    const auto *printedReport = printed->findChild<TppReport *>();
    ASSERT_NE(printedReport, nullptr);
    // The copy's template records the name of the row it came from, Orders.
    EXPECT_EQ(printedReport->Template()->DatabaseSettings()->Name(), QStringLiteral("Orders"));
}

// A change made straight to a component, outside the undo stack, must become one undo step named
// Properties when the window is activated again.
TEST_F(DesignerWindowTest, ChangesMadeInAnotherWindowBecomeOneStepWhenTheDesignerIsActiveAgain)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    const int steps = window->Document()->UndoStack()->count();
    // What a modeless properties editor does: it writes into the live component.
    component<TppLabel>("Label1")->SetCaption(QStringLiteral("Edited elsewhere"));
    // The activation change is sent to the window directly, with no real change of focus; this
    // event is what makes the document look for outside changes.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(window.get(), &activation);
    EXPECT_EQ(window->Document()->UndoStack()->count(), steps + 1);
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Properties"));
    // Undo brings the caption back to Label1, the caption the label had when it was placed.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(component<TppLabel>("Label1")->Caption(), QStringLiteral("Label1"));
    // After the undo, the undone step stays on the stack as a redo step, so the index is compared
    // rather than the count; a second activation with nothing changed must add no step.
    QApplication::sendEvent(window.get(), &activation);
    EXPECT_EQ(window->Document()->UndoStack()->index(), steps) << "nothing new to record";
}

// Opening a second module puts it in front of the one SetUp opened, and the menu reopens an entry
// and moves it back to the front.
TEST_F(DesignerWindowTest, RecentFilesListTheLastOpenedFirstAndReopenFromTheMenu)
{
    const QString other = path("other.rtm");
    writeFile(other, moduleText(FDatabase).toUtf8());
    ASSERT_TRUE(window->OpenFile(other));
    // The list holds absolute paths, newest first: other.rtm, then shop.rtm from SetUp.
    QStringList recent = TppDesignerWindow::RecentFiles();
    ASSERT_GE(recent.size(), 2);
    EXPECT_EQ(recent.mid(0, 2),
              (QStringList {QFileInfo(other).absoluteFilePath(), QFileInfo(modulePath).absoluteFilePath()}));

    auto *menu = window->findChild<QMenu *>(QStringLiteral("RecentFiles"));
    ASSERT_NE(menu, nullptr);
    // aboutToShow is emitted by hand, as showing the menu would, so that the menu's entries are
    // there to read.
    Q_EMIT menu->aboutToShow();
    ASSERT_GE(menu->actions().size(), 2);
    // The menu shows only the file name, shop.rtm, not the full path.
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("shop.rtm"));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(window->Document()->FileName(), modulePath);
    // Reopening moves the file to the front of the list again.
    EXPECT_EQ(TppDesignerWindow::RecentFiles().first(), QFileInfo(modulePath).absoluteFilePath());
}

// Checks printing twice through the print dialog: cancelled with Escape nothing is written,
// accepted with Return the label prints on every detail line and the design text stays the same.
TEST_F(DesignerWindowTest, PrintGoesThroughThePrintDialogAndPrintsTheDesignAsItIs)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    window->Document()->Change(QStringLiteral("Caption"), [this] {
        component<TppLabel>("Label1")->SetCaption(QStringLiteral("Printed label"));
    });
    const QString pdf = path("printed.pdf");
    // The print dialog is driven with the PDF file name and the key that closes it: first Escape.
    whenPrintDialogShows(pdf, Qt::Key_Escape);
    window->Action(QStringLiteral("FilePrint"))->trigger();
    // Cancelling means no PDF file is created at all.
    EXPECT_FALSE(QFile::exists(pdf)) << "cancelled in the dialog, nothing prints";

    const QString design = window->Document()->Text();
    whenPrintDialogShows(pdf, Qt::Key_Return);
    window->Action(QStringLiteral("FilePrint"))->trigger();
    const QStringList pages = pdfPages(pdf);
    ASSERT_GT(pages.size(), 1);
    // The label sits in the Detail band, so it prints once for each record; at least 10 on the
    // first page shows that the detail lines repeated.
    EXPECT_GE(pages.first().count(QStringLiteral("Printed label")), 10);
    EXPECT_EQ(window->Document()->Text(), design) << "printing prints a copy, not the design";
}

// Places a shape and a line, colours them inside one change, and reads the surface back to check
// the fill, the outline and where the line is drawn.
TEST_F(DesignerWindowTest, ShapesAndLinesLookInTheDesignerAsTheyPrint)
{
    placeWithToolbar(QStringLiteral("TppShape"), bandArea("Detail").topLeft() + QPoint(20, 4));
    placeWithToolbar(QStringLiteral("TppLine"), bandArea("Detail").topLeft() + QPoint(300, 4));
    window->Document()->Change(QStringLiteral("Colour"), [this] {
        auto *shape = component<TppShape>("Shape1");
        shape->Brush()->SetColor(clRed);
        shape->Pen()->SetColor(clBlue);
        component<TppLine>("Line1")->Pen()->SetColor(clGreen);
    });
    const QImage painted = surface()->grab().toImage();
    // Pixels in rect where one channel clearly leads (lines are drawn smoothed, so not in pure colour).
    const auto count = [&painted](const QRect &rect, int channel) {
        int found = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor pixel = painted.pixelColor(x, y);
                const int rgb[] = {pixel.red(), pixel.green(), pixel.blue()};
                // A pixel counts when its channel beats the larger of the other two by more than
                // 60. For example (200, 120, 100) counts for red, since 200 − 120 = 80, while
                // (150, 120, 100) does not.
                found += rgb[channel] - std::max(rgb[(channel + 1) % 3], rgb[(channel + 2) % 3]) > 60;
            }
        }
        return found;
    };
    constexpr int red = 0;
    constexpr int green = 1;
    constexpr int blue = 2;
    const QRect shape = onSurface(component<TppShape>("Shape1"));
    // The fill is counted inside a rectangle inset by 4 px, which leaves the outline out, yet it
    // must exceed half of the shape's full area.
    EXPECT_GT(count(shape.adjusted(4, 4, -4, -4), red), shape.width() * shape.height() / 2)
        << "filled with its brush";
    // The top two pixel rows must be mostly blue, the pen colour, for more than half the shape's
    // width.
    EXPECT_GT(count(QRect(shape.left(), shape.top(), shape.width(), 2), blue), shape.width() / 2)
        << "outlined with its pen";
    // A line at the top of its component, in its pen's colour (green: $008000).
    const QRect line = onSurface(component<TppLine>("Line1"));
    // The top three rows must be mostly green.
    EXPECT_GT(count(QRect(line.left(), line.top(), line.width(), 3), green), line.width() / 2);
    // The bottom three rows must hold no green at all, so the line is drawn only at the top of its
    // component.
    EXPECT_EQ(count(QRect(line.left(), line.bottom() - 2, line.width(), 3), green), 0);
}

// Chooses the report's pipeline through an input dialog, first none, then OrderPipeline; one undo
// must take back only the last choice.
TEST_F(DesignerWindowTest, ReportDataChoosesThePipelineTheReportPrints)
{
    // choose only arranges the dialog's driving; each trigger below opens the dialog. The list's
    // first entry must be (none).
    const auto choose = [](const QString &choice) {
        whenDialogShows<QInputDialog>([choice](QInputDialog *dialog) {
            auto *list = dialog->findChild<QComboBox *>();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->itemText(0), QStringLiteral("(none)"));
            list->setCurrentIndex(list->findText(choice));
            dialog->accept();
        });
    };
    // moduleText sets DataPipeline = OrderPipeline, so choosing (none) first actually clears it.
    choose(QStringLiteral("(none)"));
    window->Action(QStringLiteral("ReportData"))->trigger();
    EXPECT_EQ(report()->DataPipeline(), nullptr);
    choose(QStringLiteral("OrderPipeline"));
    window->Action(QStringLiteral("ReportData"))->trigger();
    ASSERT_NE(report()->DataPipeline(), nullptr);
    EXPECT_EQ(report()->DataPipeline()->Name(), QStringLiteral("OrderPipeline"));
    // The Ctrl+Z below reaches the window only while it is active, which the closed dialog does
    // not restore here.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Undoing once gives null back, the state after the first choice, so each choice is a separate
    // step.
    EXPECT_EQ(report()->DataPipeline(), nullptr) << "one undo step each";
}

// Opens the rich letter module and checks that its body paints dark text and the dark red of the
// balance, then places a second rich text with the toolbar.
TEST_F(DesignerWindowTest, RichTextLettersShowTheirFormattedTextAndNewOnesArePlacedFromTheToolbar)
{
    const auto unload = loadComponentSet();
    // The module's bytes are copied as they are into the test folder, so it opens as a module of
    // its own.
    writeFile(path("richletter.rtm"), fileBytes(QStringLiteral(VANDREL_RICH_LETTER_MODULE)));
    ASSERT_TRUE(window->OpenFile(path("richletter.rtm")));

    // The letter's body paints its formatted text, references as written, inside its rectangle.
    TComponent *body = component<TComponent>("Body");
    ASSERT_NE(body, nullptr);
    // The exact class name is checked, not only inheritance, so a fallback component of another
    // class would fail.
    EXPECT_STREQ(body->metaObject()->className(), "TQxRichText");
    const QImage painted = surface()->grab().toImage();
    const QRect rect
        = surface()->Layout().ComponentRect(qobject_cast<TppComponent *>(body)).adjusted(1, 1, -1, -1);
    int dark = 0;
    int coloured = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = painted.pixelColor(x, y);
            dark += qGray(c.rgb()) < 128;
            coloured += c.red() > 150 && c.green() < 90 && c.blue() < 90; // the balance's dark red
        }
    }
    // More than 200 dark pixels stands for the formatted text, and more than 5 red ones for the
    // coloured run.
    EXPECT_GT(dark, 200);
    EXPECT_GT(coloured, 5);

    // The toolbar places a new rich text where the user clicks.
    const int before = report()->AllComponents().size();
    placeWithToolbar(QStringLiteral("TQxRichText"), bandArea("Detail").topLeft() + QPoint(20, 5));
    const QList<TppComponent *> after = report()->AllComponents();
    ASSERT_EQ(after.size(), before + 1);
    int richTexts = 0;
    for (TppComponent *c : after)
        richTexts += QByteArray(c->metaObject()->className()) == "TQxRichText";
    // Two rich texts: the letter's Body and the one just placed.
    EXPECT_EQ(richTexts, 2);
    QTest::qWait(50); // the toolbars repaint once the tool goes back to the arrow
    saveScreenshot(window.get(), "designer-richtext");
}

namespace {

// Counts the paint events a widget receives: proof that it drew itself again.
class PaintCounter : public QObject
{
public:
    // The counter filters the widget's events but does not own it, and it must be destroyed before
    // the widget.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Counts each Paint event and returns false, so the widget still gets the event and paints.
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// Looks a child up by objectName; it uses EXPECT rather than ASSERT, because ASSERT only works in
// functions that return void.
template<typename Widget> Widget *child(QWidget *form, const char *name)
{
    auto *widget = form->findChild<Widget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

// Drives the text properties editor page by page, checks each change in the text and a repaint of
// the surface, then saves, reloads and prints.
TEST_F(DesignerWindowTest, TextPropertiesEditTheTextInTheDesignerAndThePrintShowsIt)
{
    // The text and its editor come with the component set, loaded as the program loads it; its
    // components (and their editors) go before the package does.
    const auto unload = loadComponentSet();
    // Placing selects the new component, so the selection holds the text to edit.
    placeWithToolbar(QStringLiteral("TQxText"), bandArea("Detail").topLeft() + QPoint(20, 5));
    ASSERT_EQ(surface()->Selection().size(), 1);
    // The QPointer turns null if the text is deleted while the editor is open.
    QPointer<TppComponent> text = surface()->Selection().first();
    ASSERT_TRUE(text->inherits("TQxText"));
    const QString textName = text->Name();
    // MergeEnabled is set before the editor opens, so the editor reads it when it opens.
    text->setProperty("MergeEnabled", true);

    // "Properties" in the text's own pop-up menu, chosen by keyboard once the menu shows.
    bool offered = false;
    // The timer fires inside the pop-up menu's own event loop, started by the context menu event
    // below; if no Properties entry is found, Escape closes the menu so the test goes on.
    QTimer::singleShot(50, [&offered] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Properties")) {
                menu->setActiveAction(action);
                offered = true;
            }
        }
        QTest::keyClick(menu, offered ? Qt::Key_Return : Qt::Key_Escape);
    });
    const QPoint at = onSurface(text).center();
    // The menu is asked for at the text's centre, with that point mapped to screen coordinates, as
    // a right-click there would give.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
    QApplication::sendEvent(surface(), &menuEvent);
    ASSERT_TRUE(offered);
    QWidget *editor = nullptr;
    // The editor is a visible top-level widget of that class; the last one found is used.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("TVandrelTextProperties") && top->isVisible())
            editor = top;
    }
    ASSERT_NE(editor, nullptr) << "Properties opens the text's editor";
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));

    // Every change is in the text at once, and the designer draws it again.
    PaintCounter paints(surface());
    // repainted waits up to 2 seconds for the paint count to rise above the value taken before a
    // change.
    const auto repainted
        = [&paints](int before) { return QTest::qWaitFor([&] { return paints.count > before; }, 2000); };
    int before = paints.count;
    auto *theText = child<QPlainTextEdit>(editor, "theText");
    // Selecting everything first makes the typed text replace the caption the text was placed
    // with.
    theText->selectAll();
    QTest::keyClicks(theText, QStringLiteral("Amount due: "));
    // The caption equals the typed text right after typing, with no other step in between.
    EXPECT_EQ(text->Caption(), QStringLiteral("Amount due: "));
    EXPECT_TRUE(repainted(before)) << "typing";

    // A merge field through the picker: the report's pipeline is chosen already, the field and a
    // format from the samples are clicked.
    bool picked = false;
    // A zero-delay timer runs inside the modal loop that Ctrl+M starts below; the lambda then
    // waits there for the picker.
    QTimer::singleShot(0, [&picked] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto *picker = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker && picker->inherits("TVandrelMergeFieldProperties"));
        // A check that gives up early must not leave the picker open: the command would never end.
        const auto closeLeftOpen = qScopeGuard([picker] {
            if (picker->isVisible())
                picker->reject();
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
        EXPECT_EQ(child<QComboBox>(picker, "thePipeline")->currentText(), QStringLiteral("OrderPipeline"));
        chooseWithMouse(child<QComboBox>(picker, "theField"), QStringLiteral("Amount"));
        auto *samples = child<QListWidget>(picker, "FormatSamples");
        // Exactly one sample matches the bare format, so clicking its row fills the format edit.
        const QList<QListWidgetItem *> bare
            = samples->findItems(QStringLiteral("#,0.00;(#,0.00)"), Qt::MatchExactly);
        ASSERT_EQ(bare.size(), 1);
        clickRow(samples, samples->row(bare.first()));
        EXPECT_EQ(child<QLineEdit>(picker, "theFormat")->text(), QStringLiteral("#,0.00;(#,0.00)"));
        QTest::mouseClick(child<QPushButton>(picker, "btnOk"), Qt::LeftButton);
        // picked is set only at the end, so any failed ASSERT that leaves the lambda early shows
        // up as a failure at the check after Ctrl+M.
        picked = true;
    });
    // The cursor goes to the end so the field is inserted after "Amount due: ".
    theText->moveCursor(QTextCursor::End);
    before = paints.count;
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(picked);
    // The field goes into the text as {field:format}.
    EXPECT_EQ(text->Caption(), QStringLiteral("Amount due: {Amount:#,0.00;(#,0.00)}"));
    EXPECT_TRUE(repainted(before)) << "merge field";
    // The editor is activated again after the picker closes, so the typing that follows reaches
    // it.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));

    // Position, in the report's millimetres.
    auto *pages = child<QTabWidget>(editor, "PageControl");
    // Tab 1 must be the Location page, so the click picks the page by position.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    ASSERT_EQ(pages->currentWidget(), child<QWidget>(editor, "tsLocation"));
    // Each row names the edit, the text typed, the getter that reads the value back and the value
    // expected.
    const struct
    {
        const char *edit;
        const char *typed;
        int (TppComponent::*read)() const;
        int expected;
    } positions[] = {
        {"PosLeft", "12", &TppComponent::Left, 12000},
        {"PosTop", "1.5", &TppComponent::Top, 1500},
        {"PosWidth", "150", &TppComponent::Width, 150000},
    };
    // Values are thousandths of a millimetre, as the module's band heights are: typed 12 becomes
    // 12000, 1.5 becomes 1500 and 150 becomes 150000.
    for (const auto &p : positions) {
        before = paints.count;
        typeAndLeave(child<QLineEdit>(editor, p.edit), QLatin1String(p.typed));
        EXPECT_EQ((text->*p.read)(), p.expected) << p.edit;
        EXPECT_TRUE(repainted(before)) << p.edit;
    }

    // Font and colour on the Appearance page.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
    before = paints.count;
    chooseWithMouse(child<QComboBox>(editor, "FontName"), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(text->Font()->Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(repainted(before)) << "font";
    before = paints.count;
    chooseWithMouse(child<QComboBox>(editor, "FontColor"), QStringLiteral("Red"));
    // Choosing Red in the list must give the font a colour value of 255.
    EXPECT_EQ(text->Font()->Color(), 255);
    EXPECT_TRUE(repainted(before)) << "colour";

    // A switch of the General page.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
    // The switch is read first, so the check expects the opposite of whatever it was.
    const bool wordWrap = text->WordWrap();
    before = paints.count;
    clickCheck(child<QListWidget>(editor, "Properties"), QStringLiteral("Word Wrap"));
    EXPECT_EQ(text->WordWrap(), !wordWrap);
    EXPECT_TRUE(repainted(before)) << "switch";

    // Back in the designer the editor's changes become one step; a nudge with the arrow key shows in
    // the open editor, and the editor writes nothing back while it reads the text again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Properties"));
    int written = 0;
    // Counts DesignControlInvalidated from here on; the count must stay at zero through the nudge
    // and the inspector edit.
    QObject::connect(text, &TppComponent::DesignControlInvalidated, [&written] { ++written; });
    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_Right);
    // One step to the right is one 2 mm grid step, so 12000 + 2000 = 14000.
    EXPECT_EQ(text->Left(), 14000) << "one 2 mm grid step";
    auto *posLeft = child<QLineEdit>(editor, "PosLeft");
    // The editor shows millimetres in the current locale's number format, so its text is parsed
    // with QLocale() and compared as 14.
    EXPECT_DOUBLE_EQ(QLocale().toDouble(posLeft->text()), 14.0) << posLeft->text().toStdString();
    typeInInspector("Caption", QStringLiteral("Due: {Amount:#,0.00;(#,0.00)}"));
    EXPECT_EQ(theText->toPlainText(), QStringLiteral("Due: {Amount:#,0.00;(#,0.00)}"));
    EXPECT_EQ(written, 0) << "the editor wrote back what it read";
    EXPECT_EQ(text->Caption(), QStringLiteral("Due: {Amount:#,0.00;(#,0.00)}"));

    // Saved, loaded again and printed: the first order's amount, formatted, after the text.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->Document()->IsModified());
    // The saved module is loaded on its own, apart from the open design, and owned here.
    std::unique_ptr<TComponent> saved(ppLoadComponentFromFile(modulePath));
    auto *savedReport = qobject_cast<TppReport *>(saved->FindComponent(QStringLiteral("Listing")));
    ASSERT_NE(savedReport, nullptr);
    // The text is found in the Detail band by the name it had when placed.
    auto *savedText = qobject_cast<TppComponent *>(savedReport->DetailBand()->FindComponent(textName));
    ASSERT_NE(savedText, nullptr);
    EXPECT_EQ(savedText->Left(), 14000);
    EXPECT_EQ(savedText->Top(), 1500);
    EXPECT_EQ(savedText->Width(), 150000);
    EXPECT_EQ(savedText->Font()->Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(savedText->Font()->Color(), 255);
    EXPECT_EQ(savedText->WordWrap(), !wordWrap);
    TppPdfDevice pdf;
    pdf.SetFileName(path("edited.pdf"));
    savedReport->Print(&pdf);
    const QStringList printed = pdfPages(path("edited.pdf"));
    ASSERT_FALSE(printed.isEmpty());
    const QList<QList<QVariant>> first
        = queryRows(FDatabase, QStringLiteral("SELECT Amount FROM OrderListing LIMIT 1"));
    ASSERT_FALSE(first.isEmpty());
    // The expected amount is formatted in English with two decimals and group separators, as
    // #,0.00 prints a positive number: 1234.5 becomes 1,234.50.
    const QString amount = QLocale(QLocale::English).toString(first.first().first().toDouble(), 'f', 2);
    EXPECT_TRUE(printed.first().contains(QStringLiteral("Due: ") + amount)) << printed.first().toStdString();
    // At least 10 times on the first page, one for each detail line.
    EXPECT_GE(printed.first().count(QStringLiteral("Due: ")), 10) << "one a detail line";
    // The loaded copy holds components of the component set, so it is freed here, before the guard
    // unloads the set.
    saved.reset();
}
