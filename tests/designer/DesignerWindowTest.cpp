// tests/designer/DesignerWindowTest.cpp — the designer driven as a user drives it: toolbar buttons
// and clicks place components, drags move and resize them, keys nudge, undo and redo step back and
// forth, and the saved template holds exactly what was done and prints.
#include "tests/designer/DesignerWindowFixture.h"

using namespace ppGraphicsEnums;
using namespace ppPageEnums;
using namespace designertest;
using namespace testing_support;

// Every length the tests read back is in thousandths of a millimetre, the unit SetBoundsMMThou
// names. One pixel at 96 dpi is 25400 / 96 ≈ 264.6 of them, and one grid step is 2000 (2 mm).
TEST_F(DesignerWindowTest, ComponentsPlacedMovedAndResizedWithTheMouseAreSavedAndPrint)
{
    const QRect detail = bandArea("Detail");
    placeWithToolbar(QStringLiteral("TppLabel"), detail.topLeft() + QPoint(40, 10));
    auto *label = component<TppLabel>("Label1");
    ASSERT_NE(label, nullptr) << "a click with the label button places a label on the band clicked";
    EXPECT_EQ(surface()->PlacingClass(), nullptr) << "placing lets go of the button";
    EXPECT_TRUE(window->Action(QStringLiteral("SelectTool"))->isChecked());
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {label});
    EXPECT_EQ(label->Caption(), QStringLiteral("Label1"));
    EXPECT_EQ(gridOf(label->Left()), 0);
    // 40 px × 264.58 = 10583 before snapping. The nearest 2 mm grid line is 10000, 583 away. The
    // tolerance of 1000 is half a grid step, so it accepts whichever grid line the snap picks.
    EXPECT_NEAR(label->Left(), 10583, 1000) << "40 pixels at 96 dpi, snapped to the 2 mm grid";
    // 10 px below the band top gives 2646, which snaps to 2000 (646 away), again within half a
    // grid step.
    EXPECT_NEAR(label->Top(), 2646, 1000);

    // A drag with the data text button gives it the dragged size.
    chooseTool(QStringLiteral("TppDBText"));
    // The drag spans 150 × 20 px, which is 39688 × 5292 at 264.58 each. The 2000 tolerance allows
    // each dragged edge to snap by up to half a grid step.
    drag(detail.topLeft() + QPoint(300, 5), detail.topLeft() + QPoint(450, 25));
    auto *dbText = component<TppDBText>("DBText1");
    ASSERT_NE(dbText, nullptr);
    EXPECT_NEAR(dbText->Width(), 39688, 2000);
    EXPECT_NEAR(dbText->Height(), 5292, 2000);

    // Move the label by dragging it 100 pixels right.
    const int leftBefore = label->Left();
    // 100 px is 26458, so the left edge moves by about that much and then lands back on the grid.
    drag(onSurface(label).center(), onSurface(label).center() + QPoint(100, 0));
    EXPECT_NEAR(label->Left() - leftBefore, 26458, 1000);
    EXPECT_EQ(gridOf(label->Left()), 0);
    // A move keeps the same object under the same name; it does not replace the component.
    EXPECT_EQ(component<TppLabel>("Label1"), label);

    // Resize it with its bottom-right handle.
    const int widthBefore = label->Width();
    // 38 px is 10054, so the width grows by about that much. The grab point is the label's
    // bottom-right pixel, where its bottom-right handle sits.
    drag(onSurface(label).bottomRight(), onSurface(label).bottomRight() + QPoint(38, 0));
    EXPECT_NEAR(label->Width() - widthBefore, 10054, 1000);

    // A handle moves its own edges only: the edges it does not drag keep their place, even off the grid.
    // The label is put 1 mm off the grid first; moved names the edges the drag may change.
    const struct
    {
        const char *handle;
        // For example, {1, 0} reaches the right edge's middle and {0, -1} the top edge's middle.
        QPoint offset; // from the label's centre to the handle, in halves of its width and height
        // This is the pixel distance the handle is dragged. The top handle goes down 6 px, about
        // 1588, less than a grid step.
        QPoint delta;
        // Only the edge named here may differ after the drag; the other three must keep their
        // exact values.
        const char *moved;
    } handles[] = {
        {"right middle", {1, 0}, {30, 0}, "right"},
        {"bottom middle", {0, 1}, {0, 6}, "bottom"},
        {"left middle", {-1, 0}, {-30, 0}, "left"},
        {"top middle", {0, -1}, {0, 6}, "top"},
    };
    for (const auto &h : handles) {
        // The edit is wrapped in Change so it becomes one undo step. Left is moved 1000 off the
        // grid and top is set to 1000, both deliberately off the 2000 grid. The size is set to 30
        // × 4 mm.
        window->Document()->Change(QStringLiteral("Off the grid"),
                                   [&] { label->SetBoundsMMThou(label->Left() + 1000, 1000, 30000, 4000); });
        // The label is looked up again by name after every step, so no check relies on an old
        // pointer surviving a change or an undo.
        label = component<TppLabel>("Label1");
        // The edges are stored as left, top, right and bottom in thousandths, in the same order as
        // names below.
        const int edges[]
            = {label->Left(), label->Top(), label->Left() + label->Width(), label->Top() + label->Height()};
        const QRect rect = onSurface(label);
        // A QRect's right() is left + width − 1 and its centre lies halfway between, so adding
        // (width − 1) / 2 lands on the edge pixel. For example, left 100 and width 113 give right
        // 212 and centre 156, and 156 + 56 = 212.
        const QPoint handle = rect.center()
            + QPoint(h.offset.x() * (rect.width() - 1) / 2, h.offset.y() * (rect.height() - 1) / 2);
        drag(handle, handle + h.delta);
        label = component<TppLabel>("Label1");
        const int now[]
            = {label->Left(), label->Top(), label->Left() + label->Width(), label->Top() + label->Height()};
        const char *names[] = {"left", "top", "right", "bottom"};
        // Each edge must have changed exactly when it is the one the handle moves, so a resize
        // that also snapped an untouched edge fails here.
        for (int edge = 0; edge < 4; ++edge)
            EXPECT_EQ(now[edge] != edges[edge], qstrcmp(names[edge], h.moved) == 0)
                << h.handle << " handle, " << names[edge] << " edge: " << edges[edge] << " -> " << now[edge];
        // The two undos leave the label as it was before this pass, so every handle starts from
        // the same state and the final label keeps the earlier resize.
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // the resize
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // off the grid
        label = component<TppLabel>("Label1");
    }

    // Nudge with the keyboard: one grid step.
    const int leftAfterDrag = label->Left();
    // Arrow keys act on the design surface only while it has focus.
    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_Right);
    // The comparison is exact: the nudge adds one grid step of 2000 to a left edge that was
    // already on the grid.
    EXPECT_EQ(label->Left(), leftAfterDrag + 2000);

    // Undo and redo, through their shortcuts.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    label = component<TppLabel>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Left(), leftAfterDrag);
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {label}) << "the selection survives the undo";
    // Ctrl+Shift+Z is the redo shortcut, and it repeats the nudge.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    label = component<TppLabel>("Label1");
    EXPECT_EQ(label->Left(), leftAfterDrag + 2000);
    // After an undo and a redo the document still counts as modified, and the window title's
    // modified flag follows it.
    EXPECT_TRUE(window->Document()->IsModified());
    EXPECT_TRUE(window->isWindowModified());

    // Bind the data text in the inspector: click it, choose its pipeline, type its field.
    auto *dbTextNow = component<TppDBText>("DBText1");
    // A plain click selects the component and puts it into the inspector.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, onSurface(dbTextNow).center());
    ASSERT_EQ(window->Inspector()->Component(), dbTextNow) << "the inspector shows what was clicked";
    chooseInInspector("DataPipeline", QStringLiteral("OrderPipeline"));
    // The field is chosen from what the inspector offers once a pipeline is set, so this step
    // depends on the previous line.
    chooseInInspector("DataField", QStringLiteral("Customer")); // offered from the table's columns
    dbTextNow = component<TppDBText>("DBText1");
    EXPECT_EQ(dbTextNow->DataField(), QStringLiteral("Customer"));
    // An inspector edit is one undo step named "Change <component name>.<property>".
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Change DBText1.DataField"));

    // A field dragged from the data tree and dropped on the band becomes a data text bound to it.
    dropField(QStringLiteral("OrderPipeline"), QStringLiteral("City"), detail.topLeft() + QPoint(560, 8));
    // A dropped field is named in sequence after the existing data text, so it becomes DBText2.
    auto *cityText = component<TppDBText>("DBText2");
    ASSERT_NE(cityText, nullptr);
    EXPECT_EQ(cityText->DataField(), QStringLiteral("City"));
    // The dropped field finds the same pipeline object that the inspector chose for DBText1.
    EXPECT_EQ(cityText->DataPipeline(), dbTextNow->DataPipeline());
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {cityText});

    // Ctrl+S writes the module back to modulePath, which is read again below, and clears the
    // modified flag.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->Document()->IsModified());

    // The saved template holds exactly what was done.
    std::unique_ptr<TComponent> saved(ppLoadComponentFromFile(modulePath));
    auto *savedReport = qobject_cast<TppReport *>(saved->FindComponent(QStringLiteral("Listing")));
    ASSERT_NE(savedReport, nullptr);
    const QList<TppComponent *> placed = savedReport->DetailBand()->Objects();
    // The detail band holds exactly the three components placed above, in the order they were
    // created: the label, then DBText1, then DBText2.
    ASSERT_EQ(placed.size(), 3);
    auto *savedLabel = qobject_cast<TppLabel *>(placed.at(0));
    ASSERT_NE(savedLabel, nullptr);
    // The saved geometry matches the live label after the resize, the undone handle passes and the
    // redone nudge.
    EXPECT_EQ(savedLabel->Left(), label->Left());
    EXPECT_EQ(savedLabel->Width(), label->Width());
    EXPECT_EQ(savedLabel->Caption(), QStringLiteral("Label1"));
    auto *savedText = qobject_cast<TppDBText *>(placed.at(1));
    ASSERT_NE(savedText, nullptr);
    EXPECT_EQ(savedText->DataField(), QStringLiteral("Customer"));
    auto *savedCity = qobject_cast<TppDBText *>(placed.at(2));
    ASSERT_NE(savedCity, nullptr);
    EXPECT_EQ(savedCity->DataField(), QStringLiteral("City"));
    // A pipeline reference in the saved file resolves to a pipeline object with the original name.
    EXPECT_EQ(savedCity->DataPipeline()->Name(), QStringLiteral("OrderPipeline"));

    // And it prints: a label and a customer's name on every detail line.
    TppPdfDevice pdf;
    pdf.SetFileName(path("saved.pdf"));
    savedReport->Print(&pdf);
    const QStringList pages = pdfPages(path("saved.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    // The label sits on the detail band, so it repeats once per record. At least ten copies on
    // page one means at least ten detail lines printed.
    EXPECT_GE(pages.first().count(QStringLiteral("Label1")), 10);
    const QList<QList<QVariant>> customers
        = queryRows(FDatabase, QStringLiteral("SELECT Customer FROM OrderListing LIMIT 1"));
    ASSERT_FALSE(customers.isEmpty());
    EXPECT_TRUE(pages.join(QString()).contains(customers.first().first().toString()));
}

TEST_F(DesignerWindowTest, SelectionByClickShiftClickAndRubberBand)
{
    const QRect detail = bandArea("Detail");
    // The labels are 140 px apart, so none overlaps another and a click at a centre hits one label
    // only.
    for (const int x : {20, 160, 300})
        placeWithToolbar(QStringLiteral("TppLabel"), detail.topLeft() + QPoint(x, 5));
    auto *first = component<TppLabel>("Label1");
    auto *second = component<TppLabel>("Label2");
    auto *third = component<TppLabel>("Label3");
    ASSERT_TRUE(first && second && third);

    QTest::mouseClick(surface(), Qt::LeftButton, {}, onSurface(first).center());
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {first});
    // Shift-click adds to the selection, and the list keeps the order in which components were
    // added.
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ShiftModifier, onSurface(third).center());
    EXPECT_EQ(surface()->Selection(), (QList<TppComponent *> {first, third}));
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ShiftModifier, onSurface(first).center());
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {third}) << "shift-click takes one away again";

    // A click on empty paper clears; a rubber band over the first two selects them.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, detail.bottomRight() - QPoint(5, 2));
    EXPECT_TRUE(surface()->Selection().isEmpty());
    // The band runs from near the top-left to the second label's centre, down to the band's bottom
    // row. It covers the first label fully and the second only by half, yet both are selected, so
    // touching is enough. The third label is not reached.
    drag(detail.topLeft() + QPoint(2, 1), QPoint(onSurface(second).center().x(), detail.bottom() - 1));
    EXPECT_EQ(surface()->Selection(), (QList<TppComponent *> {first, second}));

    // Ctrl+A in the design area selects every component of every band.
    QTest::keyClick(surface(), Qt::Key_A, Qt::ControlModifier);
    // The three labels are the only components in the report, so "every band" here means exactly
    // three.
    EXPECT_EQ(surface()->Selection().size(), 3);
}

TEST_F(DesignerWindowTest, DeleteCutCopyAndPasteKeepEveryPropertyAndUndoBringsThemBack)
{
    const QRect detail = bandArea("Detail");
    placeWithToolbar(QStringLiteral("TppLabel"), detail.topLeft() + QPoint(20, 5));
    // All four style edits sit in one Change, so they are one undo step. The label is looked up
    // inside the lambda rather than captured.
    window->Document()->Change(QStringLiteral("Style"), [this] {
        auto *label = component<TppLabel>("Label1");
        label->SetCaption(QStringLiteral("Total due"));
        label->SetUserName(QStringLiteral("Total due label"));
        label->Font()->SetSize(14);
        label->Font()->SetStyle(TFontStyles(fsBold));
    });
    auto *label = component<TppLabel>("Label1");
    surface()->Select({label});

    QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier);
    // Copy puts a text form of the component on the clipboard, and the caption can be read in that
    // text.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Total due")));
    QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
    auto *copy = component<TppLabel>("Label2");
    ASSERT_NE(copy, nullptr) << "the copy takes a name of its own";
    // A paste gives the copy a fresh name, and its user name follows that name rather than the
    // original's user name.
    EXPECT_EQ(copy->UserName(), QStringLiteral("Label2")) << "and the user name of its own that goes with it";
    EXPECT_EQ(label->UserName(), QStringLiteral("Total due label"));
    EXPECT_EQ(copy->Caption(), QStringLiteral("Total due"));
    EXPECT_EQ(copy->Font()->Size(), 14);
    EXPECT_EQ(copy->Font()->Style(), TFontStyles(fsBold));
    // The paste is offset by exactly one grid step to the right.
    EXPECT_EQ(copy->Left(), label->Left() + 2000) << "pasted a grid step aside, not on top of the original";
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {copy});

    QTest::keyClick(surface(), Qt::Key_Delete);
    EXPECT_EQ(component<TppLabel>("Label2"), nullptr);
    // Undo is sent to the window, where the shortcut lives, while Delete goes to the surface.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    copy = component<TppLabel>("Label2");
    ASSERT_NE(copy, nullptr) << "undo brings the deleted component back";
    EXPECT_EQ(copy->Font()->Size(), 14);

    // Text that is no component template is refused, and the design stays as it was.
    const int steps = window->Document()->UndoStack()->count();
    QGuiApplication::clipboard()->setText(QStringLiteral("not a template"));
    // The refusal shows a modal message box whose loop blocks Paste. A zero timer runs inside that
    // loop and accepts the box so Paste can return.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    surface()->Paste();
    EXPECT_EQ(window->Document()->UndoStack()->count(), steps);
    // The two objects are the styled label and the copy that the undo brought back.
    EXPECT_EQ(report()->DetailBand()->Objects().size(), 2);
}

TEST_F(DesignerWindowTest, APastedDataTextReadsFromTheSamePipeline)
{
    // A field dropped from the Data pane names its pipeline in the data module beside the report: the
    // copy carries it as "Shop.OrderPipeline" and finds it there again when pasted.
    dropField(QStringLiteral("OrderPipeline"), QStringLiteral("City"),
              bandArea("Detail").topLeft() + QPoint(40, 8));
    auto *city = component<TppDBText>("DBText1");
    ASSERT_NE(city, nullptr);
    surface()->Select({city});
    QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier);
    // The timer below fills this only if a message box appears, so an empty string means the paste
    // was accepted silently.
    QString refusal; // a refused paste says why in a message box
    QTimer::singleShot(0, [&refusal] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            refusal = box->text();
            box->accept();
        }
    });
    QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
    // This check runs before the null check on the copy, so a refusal message is shown in the
    // failure output.
    EXPECT_EQ(refusal, QString());
    auto *copy = component<TppDBText>("DBText2");
    ASSERT_NE(copy, nullptr) << "the paste was refused";
    ASSERT_NE(copy->DataPipeline(), nullptr);
    // Both data texts must point to the same pipeline object, not just to objects with equal
    // names.
    EXPECT_EQ(copy->DataPipeline(), component<TppDBText>("DBText1")->DataPipeline());
    EXPECT_EQ(copy->DataField(), QStringLiteral("City"));
}

TEST_F(DesignerWindowTest, DraggingABandDividerChangesItsHeight)
{
    TppDesignLayout::BandArea header;
    // The header's area is picked out by its band's name; the other bands are skipped.
    for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands()) {
        if (band.band->Name() == QLatin1String("Header"))
            header = band;
    }
    ASSERT_NE(header.band, nullptr);
    const QPoint grip = header.divider.center();
    // 38 px is 10054, added to the header's starting height of 10000 and then snapped to the grid.
    drag(grip, grip + QPoint(0, 38));
    EXPECT_NEAR(report()->HeaderBand()->Height(), 10000 + 10054, 1000);
    EXPECT_EQ(gridOf(report()->HeaderBand()->Height()), 0);
    // Bands().at(0) is taken to be the header here. The next band's caption bar must start on the
    // pixel right under the header's divider.
    EXPECT_EQ(surface()->Layout().Bands().at(1).captionBar.top(),
              surface()->Layout().Bands().at(0).divider.bottom() + 1)
        << "the bands below move down with it";
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // The whole drag is one undo step and restores the exact starting height.
    EXPECT_EQ(report()->HeaderBand()->Height(), 10000);
}

TEST_F(DesignerWindowTest, PopupMenuSwitchIsOneStepOfUndo)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    auto *label = component<TppLabel>("Label1");
    ASSERT_TRUE(label->Visible());
    const QPoint at = onSurface(label).center();
    // The menu runs its own loop: choose "Visible" in it by keyboard, as a user would.
    QTimer::singleShot(50, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // An ASSERT inside the lambda only leaves the lambda; the test itself goes on.
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Visible"))
                menu->setActiveAction(action);
        }
        // Return triggers the menu's active action, which is "Visible" if the loop found it.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
    QApplication::sendEvent(surface(), &event);
    label = component<TppLabel>("Label1");
    EXPECT_FALSE(label->Visible());
    // Toggling from the menu is one undo step, named after the menu entry.
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Visible"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(component<TppLabel>("Label1")->Visible());
}

TEST_F(DesignerWindowTest, StandardToolbarShowsTheHostsComponentsInOrder)
{
    auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("StandardToolbar"));
    ASSERT_NE(toolbar, nullptr);
    QStringList hints;
    for (QAction *action : toolbar->actions())
        hints.append(action->toolTip());
    // The tooltips in order are the select tool first, then one per component class the toolbar
    // offers.
    EXPECT_EQ(hints,
              (QStringList {"Select, move and resize", "Label", "DB Text", "Memo", "System Variable",
                            "DB Calc", "Shape", "Line", "Image", "DB Image", "Bar Code", "DB Bar Code"}));
    for (QAction *action : toolbar->actions())
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
}

TEST_F(DesignerWindowTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    ASSERT_TRUE(window->Document()->IsModified());
    // This schedules a click on one button of the next modal box. It has to be armed before
    // close(), which blocks while the box is open.
    auto answer = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "closing asks first";
            box->button(button)->click();
        });
    };
    answer(QMessageBox::Cancel);
    // Cancel makes close() return false and keeps the window on screen.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    answer(QMessageBox::Discard);
    // Discard closes without saving. The file on disk still has an empty detail band, as the
    // fixture's module starts with one.
    EXPECT_TRUE(window->close());
    std::unique_ptr<TComponent> onDisk(ppLoadComponentFromFile(modulePath));
    EXPECT_TRUE(
        qobject_cast<TppReport *>(onDisk->FindComponent("Listing"))->DetailBand()->Objects().isEmpty())
        << "discarding leaves the file as it was";
}

TEST(DesignDocument, AFailedChangeOrOpenLeavesTheDesignAsItWas)
{
    ensureGuiTestApplication();
    TppDesignDocument document;
    const QString before = document.Text();
    // errorOf is handed the message that Change lets through. Change does not swallow the
    // exception, and the edit made before the throw is rolled back.
    EXPECT_EQ(errorOf([&] {
                  document.Change(QStringLiteral("Half"), [&] {
                      document.Report()->DetailBand()->SetHeight(1234);
                      throw Exception(QStringLiteral("refused"));
                  });
              }),
              QStringLiteral("refused"));
    EXPECT_EQ(document.Text(), before);
    // A failed change leaves no step on the undo stack.
    EXPECT_EQ(document.UndoStack()->count(), 0);

    QTemporaryDir dir;
    const QString noReport = dir.filePath(QStringLiteral("data.rtm"));
    // This file is a data module with no report in it. Opening it fails with a message that starts
    // with the path.
    writeFile(noReport, "object Data: TDataModule\nend\n");
    EXPECT_EQ(errorOf([&] { document.Open(noReport); }),
              noReport + QStringLiteral(" holds no report to design"));
    // A file that does not exist also fails, with a message that is not empty.
    EXPECT_FALSE(errorOf([&] { document.Open(dir.filePath(QStringLiteral("missing.rtm"))); }).isEmpty());
    EXPECT_EQ(document.Text(), before);
    // After both failures the document keeps its previous design and still has no file name.
    EXPECT_TRUE(document.FileName().isEmpty());
}

TEST(DesignDocument, AChangeMadeInsideAnotherIsPartOfItsStep)
{
    ensureGuiTestApplication();
    TppDesignDocument document;
    const QString before = document.Text();
    document.Change(QStringLiteral("Outer"), [&] {
        document.Report()->DetailBand()->SetHeight(1234);
        // The inner Change runs while the outer one is open, so it joins the outer step instead of
        // making its own.
        document.Change(QStringLiteral("Inner"), [&] { document.Report()->DetailBand()->SetHeight(2345); });
    });
    ASSERT_EQ(document.UndoStack()->count(), 1);
    EXPECT_EQ(document.UndoStack()->undoText(), QStringLiteral("Outer"));
    // One undo reverts both heights, back to the text taken before either change.
    document.UndoStack()->undo();
    EXPECT_EQ(document.Text(), before);
}

TEST_F(DesignerWindowTest, PageSetupChangesOnlyWhatTheUserTouched)
{
    TppPrinterSetup *setup = report()->PrinterSetup();
    // 6351 is kept exactly only if the dialog leaves an untouched margin alone instead of writing
    // back its rounded spin value.
    setup->SetMarginTop(6351); // not representable in hundredths of a millimetre
    // The handler is registered before the trigger because the dialog blocks while it is open. It
    // then drives the dialog's controls as a user would.
    whenDialogShows<TppPageSetupDialog>([](TppPageSetupDialog *dialog) {
        auto *paper = control<QComboBox>(dialog, "PaperCombo");
        paper->setFocus();
        // The paper combo is stepped down one entry at a time until Letter is current.
        while (paper->currentText() != QLatin1String("Letter"))
            QTest::keyClick(paper, Qt::Key_Down);
        QTest::mouseClick(control<QRadioButton>(dialog, "LandscapeRadio"), Qt::LeftButton);
        auto *left = control<QDoubleSpinBox>(dialog, "LeftMarginSpin");
        left->setFocus();
        QTest::keyClick(left, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects the spin box text first, so "12.5" replaces the old value instead of
        // being added to it.
        QTest::keyClicks(left, QStringLiteral("12.5"));
        clickOk(dialog);
    });
    window->Action(QStringLiteral("ReportPageSetup"))->trigger();
    window->activateWindow();
    // The window waits until it is active again after the dialog closes, before the setup is read.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    setup = report()->PrinterSetup();
    // Letter is 215.9 × 279.4 mm, stored as 215900 × 279400.
    EXPECT_EQ(setup->PaperWidth(), 215900);
    EXPECT_EQ(setup->PaperHeight(), 279400);
    EXPECT_EQ(setup->Orientation(), poLandscape);
    EXPECT_EQ(setup->MarginLeft(), 12500);
    EXPECT_EQ(setup->MarginTop(), 6351) << "a margin left alone keeps its exact length";
    // In landscape the page is 279400 wide. Subtracting the new left margin of 12500 and a further
    // 6350 gives the printable width the surface must show in pixels.
    EXPECT_EQ(surface()->Layout().Size().width(), surface()->Layout().ToPixels(279400 - 12500 - 6350))
        << "the surface shows the landscape page's printable width";
    // The whole dialog result is one undo step, which brings back the 210000 paper width.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(report()->PrinterSetup()->PaperWidth(), 210000);
}

TEST_F(DesignerWindowTest, GroupsAddedAndRemovedThroughTheDialogBringTheirBands)
{
    whenDialogShows<TppGroupsDialog>([](TppGroupsDialog *dialog) {
        QTest::mouseClick(control<QPushButton>(dialog, "AddButton"), Qt::LeftButton);
        auto *field = control<QComboBox>(dialog, "BreakFieldCombo");
        // The break field combo is editable, and its text is selected first so that typing "City"
        // replaces it.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("City"));
        QTest::mouseClick(control<QCheckBox>(dialog, "NewPageCheck"), Qt::LeftButton);
        clickOk(dialog);
    });
    window->Action(QStringLiteral("ReportGroups"))->trigger();
    ASSERT_EQ(report()->Groups().size(), 1);
    TppGroup *group = report()->Groups().first();
    EXPECT_EQ(group->BreakName(), QStringLiteral("City"));
    EXPECT_TRUE(group->NewPage());
    ASSERT_NE(group->HeaderBand(), nullptr);
    ASSERT_NE(group->FooterBand(), nullptr);
    QStringList captions;
    for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands())
        captions.append(band.caption);
    // The new group adds a header band just above the detail band and a footer band just below it.
    // Each caption names the break field and the band's own name.
    EXPECT_EQ(captions,
              (QStringList {"Header", "Group Header [City] (GroupHeaderBand1)", "Detail",
                            "Group Footer [City] (GroupFooterBand1)", "Footer"}));

    // It prints: each city starts a page of its own.
    TppPdfDevice pdf;
    pdf.SetFileName(path("grouped.pdf"));
    report()->Print(&pdf);
    // The query counts the distinct cities in the data the report prints.
    const int cities = queryRows(FDatabase, QStringLiteral("SELECT COUNT(DISTINCT City) FROM OrderListing"))
                           .first()
                           .first()
                           .toInt();
    // NewPage starts each city on a new page, so the page count is at least the number of cities.
    EXPECT_GE(pdfPages(path("grouped.pdf")).size(), cities);

    whenDialogShows<TppGroupsDialog>([](TppGroupsDialog *dialog) {
        control<QListWidget>(dialog, "GroupList")->setCurrentRow(0);
        QTest::mouseClick(control<QPushButton>(dialog, "RemoveButton"), Qt::LeftButton);
        clickOk(dialog);
    });
    window->Action(QStringLiteral("ReportGroups"))->trigger();
    EXPECT_TRUE(report()->Groups().isEmpty());
    // Without the group, only the header, detail and footer bands remain.
    EXPECT_EQ(surface()->Layout().Bands().size(), 3) << "the group's bands went with it";
}
