// tests/designer/DesignerWindowTest.cpp — the designer driven as a user drives it: toolbar buttons
// and clicks place components, drags move and resize them, keys nudge, undo and redo step back and
// forth, and the saved template holds exactly what was done and prints.
#include "Host/designer/DesignerWindow.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/SqlDataSet.h"
#include "Host/designer/DataTree.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignSurface.h"
#include "Host/designer/GroupsDialog.h"
#include "Host/designer/ObjectInspector.h"
#include "Host/designer/PageSetupDialog.h"
#include "Host/designer/TemplateTableDialog.h"
#include "Host/model/Packages.h"
#include "Host/output/PdfDevice.h"
#include "Host/preview/PreviewPages.h"
#include "Host/preview/PreviewWindow.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/designer/InspectorTestSupport.h"
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <memory>

using namespace testing_support;

namespace {

// A module over the demo database's order listing: header, detail and footer, nothing placed yet.
QString moduleText(const QString &database)
{
    return QStringLiteral(R"(object Shop: TDataModule
  object Database: TSqlDatabase
    DatabaseName = '%1'
  end
  object Orders: TSqlTable
    Database = Database
    TableName = 'OrderListing'
  end
  object OrderSource: TDataSource
    DataSet = Orders
  end
  object OrderPipeline: TppDBPipeline
    DataSource = OrderSource
  end
  object Listing: TppReport
    DataPipeline = OrderPipeline
    Units = 1
    object Header: TppHeaderBand
      Height = 10000
    end
    object Detail: TppDetailBand
      Height = 8000
    end
    object Footer: TppFooterBand
      Height = 8000
    end
  end
end
)")
        .arg(database);
}

class DesignerWindowTest : public DemoDatabaseTest
{
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        QCoreApplication::setOrganizationName(QStringLiteral("VandrelTests"));
        // Settings (recent files, the last template table) of the test's own: suites run side by side.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
        modulePath = path("shop.rtm");
        writeFile(modulePath, moduleText(FDatabase).toUtf8());
        window = std::make_unique<TppDesignerWindow>();
        ASSERT_TRUE(window->OpenFile(modulePath));
        window->show();
        // Shortcuts reach only the active window (on a real X server too).
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TppDesignSurface *surface() const { return window->Surface(); }
    TppReport *report() const { return window->Document()->Report(); }

    QRect bandArea(const char *bandName) const
    {
        for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands()) {
            if (band.band->Name() == QLatin1String(bandName))
                return band.area;
        }
        ADD_FAILURE() << "no band " << bandName;
        return {};
    }

    template<typename T> T *component(const char *name) const
    {
        return qobject_cast<T *>(
            report()->FindComponent(QStringLiteral("Detail"))->FindComponent(QLatin1String(name)));
    }

    // Loads the component set as the program does, with its buttons on the toolbars; the scope guard
    // lets go of the set's components (closing the design and its editors) before the package ends.
    [[nodiscard]] auto loadComponentSet()
    {
        ppLoadPackage(QStringLiteral(VANDREL_PACKAGE));
        window->RefreshComponentToolbars();
        return qScopeGuard([this] {
            window->Document()->New();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ppUnloadPackage(QStringLiteral(VANDREL_PACKAGE));
        });
    }

    // Presses the toolbar button that places className, then clicks at point on the surface.
    void placeWithToolbar(const QString &className, const QPoint &point)
    {
        chooseTool(className);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, point);
    }

    void chooseTool(const QString &className)
    {
        QAction *action = window->PlacingAction(className);
        ASSERT_NE(action, nullptr) << className.toStdString();
        QWidget *button = nullptr;
        for (QToolBar *toolbar : window->findChildren<QToolBar *>()) {
            if ((button = toolbar->widgetForAction(action)))
                break;
        }
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(surface()->PlacingClass()->className(), className.toLatin1());
    }

    void drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(surface(), from + (to - from) / 2);
        QTest::mouseMove(surface(), to);
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, to);
    }

    QRect onSurface(TppComponent *component) const { return surface()->Layout().ComponentRect(component); }

    // The value cell of a top-level row of the inspector, clicked open: the editor that opens.
    QWidget *openInInspector(const char *property)
    {
        QTreeWidget *tree = window->Inspector()->PropertyTree();
        QTreeWidgetItem *row = designertest::findRow(tree, {QLatin1String(property)});
        EXPECT_NE(row, nullptr) << property;
        if (!row)
            return nullptr;
        designertest::clickCell(tree, row, 1);
        return QApplication::focusWidget();
    }

    void typeInInspector(const char *property, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(openInInspector(property));
        ASSERT_NE(edit, nullptr) << property;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    void chooseInInspector(const char *property, const QString &choice)
    {
        auto *combo = qobject_cast<QComboBox *>(openInInspector(property));
        ASSERT_NE(combo, nullptr) << property;
        const int target = combo->findText(choice);
        ASSERT_GE(target, 0) << choice.toStdString();
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }

    // What a drag from the data tree delivers: enter, move and drop over point on the surface.
    void dropField(const QString &pipeline, const QString &field, const QPoint &point)
    {
        const std::unique_ptr<QMimeData> mime(ppDataFieldMime(pipeline, field));
        QDragEnterEvent enter(point, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(point, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface(), &move);
        ASSERT_TRUE(move.isAccepted()) << "a band takes a field";
        QDropEvent drop(QPointF(point), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface(), &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    QString modulePath;
    std::unique_ptr<TppDesignerWindow> window;
};

int gridOf(int mmThou)
{
    return mmThou % 2000;
}

} // namespace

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
    EXPECT_NEAR(label->Left(), 10583, 1000) << "40 pixels at 96 dpi, snapped to the 2 mm grid";
    EXPECT_NEAR(label->Top(), 2646, 1000);

    // A drag with the data text button gives it the dragged size.
    chooseTool(QStringLiteral("TppDBText"));
    drag(detail.topLeft() + QPoint(300, 5), detail.topLeft() + QPoint(450, 25));
    auto *dbText = component<TppDBText>("DBText1");
    ASSERT_NE(dbText, nullptr);
    EXPECT_NEAR(dbText->Width(), 39688, 2000);
    EXPECT_NEAR(dbText->Height(), 5292, 2000);

    // Move the label by dragging it 100 pixels right.
    const int leftBefore = label->Left();
    drag(onSurface(label).center(), onSurface(label).center() + QPoint(100, 0));
    EXPECT_NEAR(label->Left() - leftBefore, 26458, 1000);
    EXPECT_EQ(gridOf(label->Left()), 0);
    EXPECT_EQ(component<TppLabel>("Label1"), label);

    // Resize it with its bottom-right handle.
    const int widthBefore = label->Width();
    drag(onSurface(label).bottomRight(), onSurface(label).bottomRight() + QPoint(38, 0));
    EXPECT_NEAR(label->Width() - widthBefore, 10054, 1000);

    // A handle moves its own edges only: the edges it does not drag keep their place, even off the grid.
    // The label is put 1 mm off the grid first; moved names the edges the drag may change.
    const struct
    {
        const char *handle;
        QPoint offset; // from the label's centre to the handle, in halves of its width and height
        QPoint delta;
        const char *moved;
    } handles[] = {
        {"right middle", {1, 0}, {30, 0}, "right"},
        {"bottom middle", {0, 1}, {0, 6}, "bottom"},
        {"left middle", {-1, 0}, {-30, 0}, "left"},
        {"top middle", {0, -1}, {0, 6}, "top"},
    };
    for (const auto &h : handles) {
        window->Document()->Change(QStringLiteral("Off the grid"),
                                   [&] { label->SetBoundsMMThou(label->Left() + 1000, 1000, 30000, 4000); });
        label = component<TppLabel>("Label1");
        const int edges[]
            = {label->Left(), label->Top(), label->Left() + label->Width(), label->Top() + label->Height()};
        const QRect rect = onSurface(label);
        const QPoint handle = rect.center()
            + QPoint(h.offset.x() * (rect.width() - 1) / 2, h.offset.y() * (rect.height() - 1) / 2);
        drag(handle, handle + h.delta);
        label = component<TppLabel>("Label1");
        const int now[]
            = {label->Left(), label->Top(), label->Left() + label->Width(), label->Top() + label->Height()};
        const char *names[] = {"left", "top", "right", "bottom"};
        for (int edge = 0; edge < 4; ++edge)
            EXPECT_EQ(now[edge] != edges[edge], qstrcmp(names[edge], h.moved) == 0)
                << h.handle << " handle, " << names[edge] << " edge: " << edges[edge] << " -> " << now[edge];
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // the resize
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // off the grid
        label = component<TppLabel>("Label1");
    }

    // Nudge with the keyboard: one grid step.
    const int leftAfterDrag = label->Left();
    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_Right);
    EXPECT_EQ(label->Left(), leftAfterDrag + 2000);

    // Undo and redo, through their shortcuts.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    label = component<TppLabel>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Left(), leftAfterDrag);
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {label}) << "the selection survives the undo";
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    label = component<TppLabel>("Label1");
    EXPECT_EQ(label->Left(), leftAfterDrag + 2000);
    EXPECT_TRUE(window->Document()->IsModified());
    EXPECT_TRUE(window->isWindowModified());

    // Bind the data text in the inspector: click it, choose its pipeline, type its field.
    auto *dbTextNow = component<TppDBText>("DBText1");
    QTest::mouseClick(surface(), Qt::LeftButton, {}, onSurface(dbTextNow).center());
    ASSERT_EQ(window->Inspector()->Component(), dbTextNow) << "the inspector shows what was clicked";
    chooseInInspector("DataPipeline", QStringLiteral("OrderPipeline"));
    chooseInInspector("DataField", QStringLiteral("Customer")); // offered from the table's columns
    dbTextNow = component<TppDBText>("DBText1");
    EXPECT_EQ(dbTextNow->DataField(), QStringLiteral("Customer"));
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Change DataField"));

    // A field dragged from the data tree and dropped on the band becomes a data text bound to it.
    dropField(QStringLiteral("OrderPipeline"), QStringLiteral("City"), detail.topLeft() + QPoint(560, 8));
    auto *cityText = component<TppDBText>("DBText2");
    ASSERT_NE(cityText, nullptr);
    EXPECT_EQ(cityText->DataField(), QStringLiteral("City"));
    EXPECT_EQ(cityText->DataPipeline(), dbTextNow->DataPipeline());
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {cityText});

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->Document()->IsModified());

    // The saved template holds exactly what was done.
    std::unique_ptr<TComponent> saved(ppLoadComponentFromFile(modulePath));
    auto *savedReport = qobject_cast<TppReport *>(saved->FindComponent(QStringLiteral("Listing")));
    ASSERT_NE(savedReport, nullptr);
    const QList<TppComponent *> placed = savedReport->DetailBand()->Objects();
    ASSERT_EQ(placed.size(), 3);
    auto *savedLabel = qobject_cast<TppLabel *>(placed.at(0));
    ASSERT_NE(savedLabel, nullptr);
    EXPECT_EQ(savedLabel->Left(), label->Left());
    EXPECT_EQ(savedLabel->Width(), label->Width());
    EXPECT_EQ(savedLabel->Caption(), QStringLiteral("Label1"));
    auto *savedText = qobject_cast<TppDBText *>(placed.at(1));
    ASSERT_NE(savedText, nullptr);
    EXPECT_EQ(savedText->DataField(), QStringLiteral("Customer"));
    auto *savedCity = qobject_cast<TppDBText *>(placed.at(2));
    ASSERT_NE(savedCity, nullptr);
    EXPECT_EQ(savedCity->DataField(), QStringLiteral("City"));
    EXPECT_EQ(savedCity->DataPipeline()->Name(), QStringLiteral("OrderPipeline"));

    // And it prints: a label and a customer's name on every detail line.
    TppPdfDevice pdf;
    pdf.SetFileName(path("saved.pdf"));
    savedReport->Print(&pdf);
    const QStringList pages = pdfPages(path("saved.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_GE(pages.first().count(QStringLiteral("Label1")), 10);
    const QList<QList<QVariant>> customers
        = queryRows(FDatabase, QStringLiteral("SELECT Customer FROM OrderListing LIMIT 1"));
    ASSERT_FALSE(customers.isEmpty());
    EXPECT_TRUE(pages.join(QString()).contains(customers.first().first().toString()));
}

TEST_F(DesignerWindowTest, SelectionByClickShiftClickAndRubberBand)
{
    const QRect detail = bandArea("Detail");
    for (const int x : {20, 160, 300})
        placeWithToolbar(QStringLiteral("TppLabel"), detail.topLeft() + QPoint(x, 5));
    auto *first = component<TppLabel>("Label1");
    auto *second = component<TppLabel>("Label2");
    auto *third = component<TppLabel>("Label3");
    ASSERT_TRUE(first && second && third);

    QTest::mouseClick(surface(), Qt::LeftButton, {}, onSurface(first).center());
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {first});
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ShiftModifier, onSurface(third).center());
    EXPECT_EQ(surface()->Selection(), (QList<TppComponent *> {first, third}));
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ShiftModifier, onSurface(first).center());
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {third}) << "shift-click takes one away again";

    // A click on empty paper clears; a rubber band over the first two selects them.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, detail.bottomRight() - QPoint(5, 2));
    EXPECT_TRUE(surface()->Selection().isEmpty());
    drag(detail.topLeft() + QPoint(2, 1), QPoint(onSurface(second).center().x(), detail.bottom() - 1));
    EXPECT_EQ(surface()->Selection(), (QList<TppComponent *> {first, second}));

    // Ctrl+A in the design area selects every component of every band.
    QTest::keyClick(surface(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(surface()->Selection().size(), 3);
}

TEST_F(DesignerWindowTest, DeleteCutCopyAndPasteKeepEveryPropertyAndUndoBringsThemBack)
{
    const QRect detail = bandArea("Detail");
    placeWithToolbar(QStringLiteral("TppLabel"), detail.topLeft() + QPoint(20, 5));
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
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Total due")));
    QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
    auto *copy = component<TppLabel>("Label2");
    ASSERT_NE(copy, nullptr) << "the copy takes a name of its own";
    EXPECT_EQ(copy->UserName(), QStringLiteral("Label2")) << "and the user name of its own that goes with it";
    EXPECT_EQ(label->UserName(), QStringLiteral("Total due label"));
    EXPECT_EQ(copy->Caption(), QStringLiteral("Total due"));
    EXPECT_EQ(copy->Font()->Size(), 14);
    EXPECT_EQ(copy->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(copy->Left(), label->Left() + 2000) << "pasted a grid step aside, not on top of the original";
    EXPECT_EQ(surface()->Selection(), QList<TppComponent *> {copy});

    QTest::keyClick(surface(), Qt::Key_Delete);
    EXPECT_EQ(component<TppLabel>("Label2"), nullptr);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    copy = component<TppLabel>("Label2");
    ASSERT_NE(copy, nullptr) << "undo brings the deleted component back";
    EXPECT_EQ(copy->Font()->Size(), 14);

    // Text that is no component template is refused, and the design stays as it was.
    const int steps = window->Document()->UndoStack()->count();
    QGuiApplication::clipboard()->setText(QStringLiteral("not a template"));
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    surface()->Paste();
    EXPECT_EQ(window->Document()->UndoStack()->count(), steps);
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
    QString refusal; // a refused paste says why in a message box
    QTimer::singleShot(0, [&refusal] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            refusal = box->text();
            box->accept();
        }
    });
    QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(refusal, QString());
    auto *copy = component<TppDBText>("DBText2");
    ASSERT_NE(copy, nullptr) << "the paste was refused";
    ASSERT_NE(copy->DataPipeline(), nullptr);
    EXPECT_EQ(copy->DataPipeline(), component<TppDBText>("DBText1")->DataPipeline());
    EXPECT_EQ(copy->DataField(), QStringLiteral("City"));
}

TEST_F(DesignerWindowTest, DraggingABandDividerChangesItsHeight)
{
    TppDesignLayout::BandArea header;
    for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands()) {
        if (band.band->Name() == QLatin1String("Header"))
            header = band;
    }
    ASSERT_NE(header.band, nullptr);
    const QPoint grip = header.divider.center();
    drag(grip, grip + QPoint(0, 38));
    EXPECT_NEAR(report()->HeaderBand()->Height(), 10000 + 10054, 1000);
    EXPECT_EQ(gridOf(report()->HeaderBand()->Height()), 0);
    EXPECT_EQ(bandArea("Detail").top(), surface()->Layout().Bands().at(0).divider.bottom() + 1)
        << "the bands below move down with it";
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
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
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Visible"))
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
    QApplication::sendEvent(surface(), &event);
    label = component<TppLabel>("Label1");
    EXPECT_FALSE(label->Visible());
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
    EXPECT_EQ(hints,
              (QStringList {"Select, move and resize", "Label", "DB Text", "Memo", "System Variable",
                            "DB Calc", "Shape", "Line"}));
    for (QAction *action : toolbar->actions())
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
}

TEST_F(DesignerWindowTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    ASSERT_TRUE(window->Document()->IsModified());
    auto answer = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "closing asks first";
            box->button(button)->click();
        });
    };
    answer(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    answer(QMessageBox::Discard);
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
    EXPECT_EQ(errorOf([&] {
                  document.Change(QStringLiteral("Half"), [&] {
                      document.Report()->DetailBand()->SetHeight(1234);
                      throw Exception(QStringLiteral("refused"));
                  });
              }),
              QStringLiteral("refused"));
    EXPECT_EQ(document.Text(), before);
    EXPECT_EQ(document.UndoStack()->count(), 0);

    QTemporaryDir dir;
    const QString noReport = dir.filePath(QStringLiteral("data.rtm"));
    writeFile(noReport, "object Data: TDataModule\nend\n");
    EXPECT_EQ(errorOf([&] { document.Open(noReport); }),
              noReport + QStringLiteral(" holds no report to design"));
    EXPECT_FALSE(errorOf([&] { document.Open(dir.filePath(QStringLiteral("missing.rtm"))); }).isEmpty());
    EXPECT_EQ(document.Text(), before);
    EXPECT_TRUE(document.FileName().isEmpty());
}

namespace {

// Runs drive on the modal dialog the next action opens, once it shows.
template<typename Dialog> void whenDialogShows(const std::function<void(Dialog *)> &drive)
{
    QTimer::singleShot(0, [drive] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no " << Dialog::staticMetaObject.className() << " showing";
        drive(dialog);
    });
}

template<typename Widget> Widget *part(QWidget *dialog, const char *name)
{
    auto *widget = dialog->findChild<Widget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void clickOk(QDialog *dialog)
{
    QTest::mouseClick(part<QDialogButtonBox>(dialog, "Buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

} // namespace

TEST_F(DesignerWindowTest, PageSetupChangesOnlyWhatTheUserTouched)
{
    TppPrinterSetup *setup = report()->PrinterSetup();
    setup->SetMarginTop(6351); // not representable in hundredths of a millimetre
    whenDialogShows<TppPageSetupDialog>([](TppPageSetupDialog *dialog) {
        auto *paper = part<QComboBox>(dialog, "PaperCombo");
        paper->setFocus();
        while (paper->currentText() != QLatin1String("Letter"))
            QTest::keyClick(paper, Qt::Key_Down);
        QTest::mouseClick(part<QRadioButton>(dialog, "LandscapeRadio"), Qt::LeftButton);
        auto *left = part<QDoubleSpinBox>(dialog, "LeftMarginSpin");
        left->setFocus();
        QTest::keyClick(left, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(left, QStringLiteral("12.5"));
        clickOk(dialog);
    });
    window->Action(QStringLiteral("ReportPageSetup"))->trigger();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    setup = report()->PrinterSetup();
    EXPECT_EQ(setup->PaperWidth(), 215900);
    EXPECT_EQ(setup->PaperHeight(), 279400);
    EXPECT_EQ(setup->Orientation(), poLandscape);
    EXPECT_EQ(setup->MarginLeft(), 12500);
    EXPECT_EQ(setup->MarginTop(), 6351) << "a margin left alone keeps its exact length";
    EXPECT_EQ(surface()->Layout().Size().width(), surface()->Layout().ToPixels(279400 - 12500 - 6350))
        << "the surface shows the landscape page's printable width";
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(report()->PrinterSetup()->PaperWidth(), 210000);
}

TEST_F(DesignerWindowTest, GroupsAddedAndRemovedThroughTheDialogBringTheirBands)
{
    whenDialogShows<TppGroupsDialog>([](TppGroupsDialog *dialog) {
        QTest::mouseClick(part<QPushButton>(dialog, "AddButton"), Qt::LeftButton);
        auto *field = part<QComboBox>(dialog, "BreakFieldCombo");
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("City"));
        QTest::mouseClick(part<QCheckBox>(dialog, "NewPageCheck"), Qt::LeftButton);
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
    EXPECT_EQ(captions,
              (QStringList {"Header", "Group Header [City] (GroupHeaderBand1)", "Detail",
                            "Group Footer [City] (GroupFooterBand1)", "Footer"}));

    // It prints: each city starts a page of its own.
    TppPdfDevice pdf;
    pdf.SetFileName(path("grouped.pdf"));
    report()->Print(&pdf);
    const int cities = queryRows(FDatabase, QStringLiteral("SELECT COUNT(DISTINCT City) FROM OrderListing"))
                           .first()
                           .first()
                           .toInt();
    EXPECT_GE(pdfPages(path("grouped.pdf")).size(), cities);

    whenDialogShows<TppGroupsDialog>([](TppGroupsDialog *dialog) {
        part<QListWidget>(dialog, "GroupList")->setCurrentRow(0);
        QTest::mouseClick(part<QPushButton>(dialog, "RemoveButton"), Qt::LeftButton);
        clickOk(dialog);
    });
    window->Action(QStringLiteral("ReportGroups"))->trigger();
    EXPECT_TRUE(report()->Groups().isEmpty());
    EXPECT_EQ(surface()->Layout().Bands().size(), 3) << "the group's bands went with it";
}

TEST_F(DesignerWindowTest, TheDemoListingShowsEveryBandInPrintOrderWithItsComponentsPainted)
{
    // The listing's footer is a text of the component set: the designer loads its package as the
    // program does, and lets go of the set's components before the package ends.
    const auto unload = loadComponentSet();
    // Beside the demo database it names, so the data pane lists the table's columns.
    writeFile(path("listing.rtm"), demoModuleText().toUtf8());
    ASSERT_TRUE(window->OpenFile(path("listing.rtm")));
    EXPECT_NE(designertest::findRow(window->DataTree(),
                                    {QStringLiteral("OrderPipeline"), QStringLiteral("Customer")}),
              nullptr);
    QStringList captions;
    for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands())
        captions.append(band.caption);
    EXPECT_EQ(captions,
              (QStringList {"Title", "Header", "Group Header [City] (CityHeader)", "Detail",
                            "Group Footer [City] (CityFooter)", "Footer", "Summary"}));

    // Every text paints something inside its own rectangle: read the pixels back.
    const QImage painted = surface()->grab().toImage();
    const QList<TppComponent *> components = report()->AllComponents();
    ASSERT_GT(components.size(), 20);
    for (TppComponent *component : components) {
        if (!component->inherits("TppCustomText") && !component->inherits("TQxCustomText"))
            continue;
        const QRect rect = surface()->Layout().ComponentRect(component).adjusted(1, 1, -1, -1);
        int dark = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                dark += qGray(painted.pixel(x, y)) < 128;
        }
        EXPECT_GT(dark, 10) << component->Name().toStdString() << " paints nothing";
    }

    surface()->Select({surface()->Layout().Bands().at(1).band->Objects().first()});
    QTest::mouseMove(surface(), surface()->Layout().Bands().at(3).area.topLeft() + QPoint(100, 10));
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("CursorPosition"))
                    ->text()
                    .startsWith(QLatin1String("Detail")));
    // A screenshot for whoever looks at the window (scripts/screenshots.sh sets the folder).
    if (const QString folder = qEnvironmentVariable("VANDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        window->grab().save(folder + QStringLiteral("/designer.png"));
}

TEST_F(DesignerWindowTest, PreviewShowsTheDesignAsItIsNowAndLeavesTheDesignAlone)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    window->Document()->Change(QStringLiteral("Caption"), [this] {
        component<TppLabel>("Label1")->SetCaption(QStringLiteral("Shown in preview"));
    });
    const QString design = window->Document()->Text();
    const int steps = window->Document()->UndoStack()->count();

    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    TppPreviewWindow *preview = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<TppPreviewWindow *>(top))
            preview = candidate;
    }
    ASSERT_NE(preview, nullptr) << "Ctrl+Shift+P opens the preview";
    ASSERT_TRUE(QTest::qWaitFor([preview] { return preview->Pages()->Complete(); }, 20000));
    EXPECT_GT(preview->Pages()->PageCount(), 1) << "every order of the demo database, over pages";
    EXPECT_EQ(preview->CurrentPage(), 1);
    ASSERT_TRUE(preview->ExportPdfTo(path("preview.pdf")));
    EXPECT_TRUE(pdfPages(path("preview.pdf")).first().contains(QStringLiteral("Shown in preview")));

    EXPECT_EQ(window->Document()->Text(), design) << "previewing prints a copy, not the design";
    EXPECT_EQ(window->Document()->UndoStack()->count(), steps);
    const QPointer<TppPreviewWindow> alive(preview);
    preview->close();
    ASSERT_TRUE(QTest::qWaitFor([&alive] { return alive.isNull(); }, 5000)) << "the preview goes when closed";
}

TEST_F(DesignerWindowTest, DataTreeListsAClosedTablesColumnsFromItsSchemaWithoutOpeningIt)
{
    // The module names its database relative to its own folder, as the demo modules do.
    const QString relative = path("relative.rtm");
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
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_EQ(fields, columns);

    // Nothing of the module opened: its table and database stay closed.
    TComponent *root = window->Document()->Root();
    EXPECT_FALSE(qobject_cast<TSqlDatabase *>(root->FindComponent(QStringLiteral("Database")))->Connected());
    EXPECT_FALSE(qobject_cast<TSqlTable *>(root->FindComponent(QStringLiteral("Orders")))->Active());

    // A column dragged from the tree carries its pipeline and name.
    QTreeWidgetItem *city
        = designertest::findRow(tree, {QStringLiteral("OrderPipeline"), QStringLiteral("City")});
    ASSERT_NE(city, nullptr);
    const std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->indexFromItem(city)}));
    QString pipeline;
    QString field;
    ASSERT_TRUE(ppDataFieldFromMime(mime.get(), pipeline, field));
    EXPECT_EQ(pipeline + QLatin1Char('.') + field, QStringLiteral("OrderPipeline.City"));

    // A database that is not there leaves the pipeline without fields, and says why.
    writeFile(relative, moduleText(QStringLiteral("elsewhere.db")).toUtf8());
    ASSERT_TRUE(window->OpenFile(relative));
    orders = designertest::findRow(window->DataTree(), {QStringLiteral("OrderPipeline")});
    ASSERT_EQ(orders->childCount(), 1);
    EXPECT_EQ(orders->child(0)->text(0), QStringLiteral("(no fields known)"));
    EXPECT_TRUE(orders->child(0)->toolTip(0).contains(QStringLiteral("not found")));
    EXPECT_FALSE(QFile::exists(path("elsewhere.db"))) << "describing creates no database";
}

TEST_F(DesignerWindowTest, SavedToATemplateTableAndOpenedFromItAgain)
{
    const QString templates = path("templates.db");
    {
        QSqlDatabase database
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("templates"));
        database.setDatabaseName(templates);
        ASSERT_TRUE(database.open());
        QSqlQuery(database).exec(QStringLiteral("CREATE TABLE Reports (Title TEXT PRIMARY KEY, Body TEXT)"));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("templates"));
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));

    // Fills the dialog by keyboard, field by field, and accepts it.
    const auto fillIn = [templates](TppTemplateTableDialog *dialog) {
        const QList<QPair<const char *, QString>> entries = {{"DatabaseEdit", templates},
                                                             {"TableEdit", QStringLiteral("Reports")},
                                                             {"NameFieldEdit", QStringLiteral("Title")},
                                                             {"TemplateFieldEdit", QStringLiteral("Body")},
                                                             {"TemplateNameEdit", QStringLiteral("Orders")}};
        for (const auto &[name, text] : entries) {
            auto *edit = part<QLineEdit>(dialog, name);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, text);
        }
        clickOk(dialog);
    };
    whenDialogShows<TppTemplateTableDialog>(fillIn);
    window->Action(QStringLiteral("FileSaveToTable"))->trigger();
    EXPECT_FALSE(window->Document()->IsModified());
    const QList<QList<QVariant>> rows
        = queryRows(templates, QStringLiteral("SELECT Title, Body FROM Reports"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(0).toString(), QStringLiteral("Orders"));
    EXPECT_TRUE(rows.first().at(1).toString().contains(QStringLiteral("object Label1: TppLabel")));

    window->Document()->New();
    whenDialogShows<TppTemplateTableDialog>(fillIn);
    window->Action(QStringLiteral("FileOpenFromTable"))->trigger();
    ASSERT_NE(component<TppLabel>("Label1"), nullptr) << "the design came back from the table";
    EXPECT_EQ(window->Document()->Report()->Name(), QStringLiteral("Listing"));
}

TEST_F(DesignerWindowTest, ChangesMadeInAnotherWindowBecomeOneStepWhenTheDesignerIsActiveAgain)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    const int steps = window->Document()->UndoStack()->count();
    // What a modeless properties editor does: it writes into the live component.
    component<TppLabel>("Label1")->SetCaption(QStringLiteral("Edited elsewhere"));
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(window.get(), &activation);
    EXPECT_EQ(window->Document()->UndoStack()->count(), steps + 1);
    EXPECT_EQ(window->Document()->UndoStack()->undoText(), QStringLiteral("Properties"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(component<TppLabel>("Label1")->Caption(), QStringLiteral("Label1"));
    QApplication::sendEvent(window.get(), &activation);
    EXPECT_EQ(window->Document()->UndoStack()->index(), steps) << "nothing new to record";
}

TEST_F(DesignerWindowTest, RecentFilesListTheLastOpenedFirstAndReopenFromTheMenu)
{
    const QString other = path("other.rtm");
    writeFile(other, moduleText(FDatabase).toUtf8());
    ASSERT_TRUE(window->OpenFile(other));
    QStringList recent = TppDesignerWindow::RecentFiles();
    ASSERT_GE(recent.size(), 2);
    EXPECT_EQ(recent.mid(0, 2),
              (QStringList {QFileInfo(other).absoluteFilePath(), QFileInfo(modulePath).absoluteFilePath()}));

    auto *menu = window->findChild<QMenu *>(QStringLiteral("RecentFiles"));
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    ASSERT_GE(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("shop.rtm"));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(window->Document()->FileName(), modulePath);
    EXPECT_EQ(TppDesignerWindow::RecentFiles().first(), QFileInfo(modulePath).absoluteFilePath());
}

TEST_F(DesignerWindowTest, PrintGoesThroughThePrintDialogAndPrintsTheDesignAsItIs)
{
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Detail").topLeft() + QPoint(20, 5));
    window->Document()->Change(QStringLiteral("Caption"), [this] {
        component<TppLabel>("Label1")->SetCaption(QStringLiteral("Printed label"));
    });
    const QString pdf = path("printed.pdf");
    // The dialog's own printer for files, whatever printers the machine has.
    const auto printToFile = [pdf](Qt::Key key) {
        whenDialogShows<QPrintDialog>([pdf, key](QPrintDialog *dialog) {
            auto *printers = part<QComboBox>(dialog, "printers");
            auto *fileName = part<QLineEdit>(dialog, "filename");
            ASSERT_TRUE(printers && fileName);
            const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
            ASSERT_GE(toFile, 0);
            printers->setCurrentIndex(toFile);
            fileName->setText(pdf);
            QTest::keyClick(fileName, key);
        });
    };
    printToFile(Qt::Key_Escape);
    window->Action(QStringLiteral("FilePrint"))->trigger();
    EXPECT_FALSE(QFile::exists(pdf)) << "cancelled in the dialog, nothing prints";

    const QString design = window->Document()->Text();
    printToFile(Qt::Key_Return);
    window->Action(QStringLiteral("FilePrint"))->trigger();
    const QStringList pages = pdfPages(pdf);
    ASSERT_GT(pages.size(), 1);
    EXPECT_GE(pages.first().count(QStringLiteral("Printed label")), 10);
    EXPECT_EQ(window->Document()->Text(), design) << "printing prints a copy, not the design";
}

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
                found += rgb[channel] - std::max(rgb[(channel + 1) % 3], rgb[(channel + 2) % 3]) > 60;
            }
        }
        return found;
    };
    constexpr int red = 0;
    constexpr int green = 1;
    constexpr int blue = 2;
    const QRect shape = onSurface(component<TppShape>("Shape1"));
    EXPECT_GT(count(shape.adjusted(4, 4, -4, -4), red), shape.width() * shape.height() / 2)
        << "filled with its brush";
    EXPECT_GT(count(QRect(shape.left(), shape.top(), shape.width(), 2), blue), shape.width() / 2)
        << "outlined with its pen";
    // A line at the top of its component, in its pen's colour (green: $008000).
    const QRect line = onSurface(component<TppLine>("Line1"));
    EXPECT_GT(count(QRect(line.left(), line.top(), line.width(), 3), green), line.width() / 2);
    EXPECT_EQ(count(QRect(line.left(), line.bottom() - 2, line.width(), 3), green), 0);
}

TEST_F(DesignerWindowTest, ReportDataChoosesThePipelineTheReportPrints)
{
    const auto choose = [](const QString &choice) {
        whenDialogShows<QInputDialog>([choice](QInputDialog *dialog) {
            auto *list = dialog->findChild<QComboBox *>();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->itemText(0), QStringLiteral("(none)"));
            list->setCurrentIndex(list->findText(choice));
            dialog->accept();
        });
    };
    choose(QStringLiteral("(none)"));
    window->Action(QStringLiteral("ReportData"))->trigger();
    EXPECT_EQ(report()->DataPipeline(), nullptr);
    choose(QStringLiteral("OrderPipeline"));
    window->Action(QStringLiteral("ReportData"))->trigger();
    ASSERT_NE(report()->DataPipeline(), nullptr);
    EXPECT_EQ(report()->DataPipeline()->Name(), QStringLiteral("OrderPipeline"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(report()->DataPipeline(), nullptr) << "one undo step each";
}

TEST_F(DesignerWindowTest, RichTextLettersShowTheirFormattedTextAndNewOnesArePlacedFromTheToolbar)
{
    const auto unload = loadComponentSet();
    writeFile(path("richletter.rtm"), fileBytes(QStringLiteral(VANDREL_RICH_LETTER_MODULE)));
    ASSERT_TRUE(window->OpenFile(path("richletter.rtm")));

    // The letter's body paints its formatted text, references as written, inside its rectangle.
    TComponent *body = component<TComponent>("Body");
    ASSERT_NE(body, nullptr);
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
    EXPECT_EQ(richTexts, 2);
    QTest::qWait(50); // the toolbars repaint once the tool goes back to the arrow
    if (const QString folder = qEnvironmentVariable("VANDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        window->grab().save(folder + QStringLiteral("/designer-richtext.png"));
}

namespace {

// Counts the paint events a widget receives: proof that it drew itself again.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

template<typename Widget> Widget *child(QWidget *form, const char *name)
{
    auto *widget = form->findChild<Widget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST_F(DesignerWindowTest, TextPropertiesEditTheTextInTheDesignerAndThePrintShowsIt)
{
    // The text and its editor come with the component set, loaded as the program loads it; its
    // components (and their editors) go before the package does.
    const auto unload = loadComponentSet();
    placeWithToolbar(QStringLiteral("TQxText"), bandArea("Detail").topLeft() + QPoint(20, 5));
    ASSERT_EQ(surface()->Selection().size(), 1);
    QPointer<TppComponent> text = surface()->Selection().first();
    ASSERT_TRUE(text->inherits("TQxText"));
    const QString textName = text->Name();
    text->setProperty("MergeEnabled", true);

    // "Properties" in the text's own pop-up menu, chosen by keyboard once the menu shows.
    bool offered = false;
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
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
    QApplication::sendEvent(surface(), &menuEvent);
    ASSERT_TRUE(offered);
    QWidget *editor = nullptr;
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
    const auto repainted
        = [&paints](int before) { return QTest::qWaitFor([&] { return paints.count > before; }, 2000); };
    int before = paints.count;
    auto *theText = child<QPlainTextEdit>(editor, "theText");
    theText->selectAll();
    QTest::keyClicks(theText, QStringLiteral("Amount due: "));
    EXPECT_EQ(text->Caption(), QStringLiteral("Amount due: "));
    EXPECT_TRUE(repainted(before)) << "typing";

    // A merge field through the picker: the report's pipeline is chosen already, the field and a
    // format from the samples are clicked.
    bool picked = false;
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
        const QList<QListWidgetItem *> bare
            = samples->findItems(QStringLiteral("#,0.00;(#,0.00)"), Qt::MatchExactly);
        ASSERT_EQ(bare.size(), 1);
        clickRow(samples, samples->row(bare.first()));
        EXPECT_EQ(child<QLineEdit>(picker, "theFormat")->text(), QStringLiteral("#,0.00;(#,0.00)"));
        QTest::mouseClick(child<QPushButton>(picker, "btnOk"), Qt::LeftButton);
        picked = true;
    });
    theText->moveCursor(QTextCursor::End);
    before = paints.count;
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(picked);
    EXPECT_EQ(text->Caption(), QStringLiteral("Amount due: {Amount:#,0.00;(#,0.00)}"));
    EXPECT_TRUE(repainted(before)) << "merge field";
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));

    // Position, in the report's millimetres.
    auto *pages = child<QTabWidget>(editor, "PageControl");
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    ASSERT_EQ(pages->currentWidget(), child<QWidget>(editor, "tsLocation"));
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
    EXPECT_EQ(text->Font()->Color(), 255);
    EXPECT_TRUE(repainted(before)) << "colour";

    // A switch of the General page.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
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
    QObject::connect(text, &TppComponent::DesignControlInvalidated, [&written] { ++written; });
    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_Right);
    EXPECT_EQ(text->Left(), 14000) << "one 2 mm grid step";
    auto *posLeft = child<QLineEdit>(editor, "PosLeft");
    EXPECT_DOUBLE_EQ(QLocale().toDouble(posLeft->text()), 14.0) << posLeft->text().toStdString();
    typeInInspector("Caption", QStringLiteral("Due: {Amount:#,0.00;(#,0.00)}"));
    EXPECT_EQ(theText->toPlainText(), QStringLiteral("Due: {Amount:#,0.00;(#,0.00)}"));
    EXPECT_EQ(written, 0) << "the editor wrote back what it read";
    EXPECT_EQ(text->Caption(), QStringLiteral("Due: {Amount:#,0.00;(#,0.00)}"));

    // Saved, loaded again and printed: the first order's amount, formatted, after the text.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->Document()->IsModified());
    std::unique_ptr<TComponent> saved(ppLoadComponentFromFile(modulePath));
    auto *savedReport = qobject_cast<TppReport *>(saved->FindComponent(QStringLiteral("Listing")));
    ASSERT_NE(savedReport, nullptr);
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
    const QString amount = QLocale(QLocale::English).toString(first.first().first().toDouble(), 'f', 2);
    EXPECT_TRUE(printed.first().contains(QStringLiteral("Due: ") + amount)) << printed.first().toStdString();
    EXPECT_GE(printed.first().count(QStringLiteral("Due: ")), 10) << "one a detail line";
    saved.reset();
}
