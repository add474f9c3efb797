// Host/designer/DesignerWindow.cpp
//
// The designer's main window: menus and shortcuts, the component toolbars, the surface between its
// rulers, and the status bar. Edit shortcuts belong to the surface's area, so that Delete or Ctrl+C
// typed into another pane's text field edit that text, not the report.
#include "Host/designer/DesignerWindow.h"
#include "Host/designer/PictureChooser.h"

#include "Host/core/Exception.h"
#include "Host/core/Units.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/DesignFields.h"
#include "Host/designer/BandCommands.h"
#include "Host/designer/DataActions.h"
#include "Host/designer/DataTree.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignEdits.h"
#include "Host/designer/DesignRuler.h"
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignToolBars.h"
#include "Host/designer/DesignerIcons.h"
#include "Host/designer/GroupsDialog.h"
#include "Host/designer/ObjectInspector.h"
#include "Host/designer/PageSetupDialog.h"
#include "Host/designer/ReportTreeDock.h"
#include "Host/designer/ReportWizard.h"
#include "Host/designer/ScriptEditor.h"
#include "Host/designer/ScriptPage.h"
#include "Host/designer/TemplateListDialog.h"
#include "Host/designer/TemplateTableDialog.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/output/PrinterDevice.h"
#include "Host/preview/PreviewWindow.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/template/TemplateTable.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

using namespace ppReportEnums;
using namespace ppUnitEnums;

namespace {

// The recent-files list kept in the settings is cut to this many entries; addRecentFile moves a
// reopened path to the front and keeps the newest eight.
constexpr int MaxRecentFiles = 8;
// Settings key under which the recent list is stored as a string list of absolute paths, read by
// RecentFiles and rewritten by addRecentFile.
const char RecentFilesKey[] = "Designer/RecentFiles";
// Settings key for the View menu's "Dropped Fields Bring Captions" toggle. It is read once when
// the menus are built, taken as true when never set, and written on each toggle.
const char FieldCaptionsKey[] = "Designer/FieldCaptionsOnDrop";
// File-dialog filter: the first entry is the default, so template files show at first, and the
// second lets any file be chosen.
const char TemplateFilter[] = "Report templates (*.rtm);;All files (*)";

// How the status bar shows a position in a report unit: the unit's short name and the decimals that
// tell one step of the mouse from the next.
struct tUnitShown
{
    // Short label shown after each coordinate in the status bar.
    const char *name;
    // Digits after the point; units that step in whole values use zero.
    int decimals;
};

// Picks the label and precision for a unit. Millimetres are also the fallback for any value not
// listed, so an unknown unit shows as "mm" with one decimal.
tUnitShown unitShown(TppUnitType unit)
{
    switch (unit) {
    case utInches:
        return {"in", 3};
    case utScreenPixels:
        return {"px", 0};
    case utPrinterPixels:
        return {"printer px", 0};
    case utMMThousandths:
        return {"mm/1000", 0};
    case utPoints:
        return {"pt", 1};
    case utMillimeters:
    default:
        return {"mm", 1};
    }
}

} // namespace

// The setup order matters. createCentralArea builds the scroll area and the script page that the
// menu actions use. createMenus builds the inspector and data tree (through createDocks) that the
// connections further down need.
TppDesignerWindow::TppDesignerWindow(QWidget *parent)
    : QMainWindow(parent), FDocument(new TppDesignDocument(this)), FSurface(new TppDesignSurface(FDocument))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    resize(1280, 860);
    ppInstallDesignerPictureChooser();
    createCentralArea();
    // Creates the Select tool and the exclusive placing group that RefreshComponentToolbars fills
    // further down.
    createActions();
    createMenus();
    // The data actions get the data tree built by createMenus, and run their edits through
    // runChange. So each edit commits the script first, becomes one change of the document, and
    // shows a thrown Exception as a warning.
    FDataActions = new TppDataActions(
        this, FDocument, FDataTree, [this](const QString &description, const std::function<void()> &change) {
            runChange(description, change);
        });
    // Puts the data menu just before the Report menu, whose menu action createMenus stored in
    // FReportMenuAction.
    menuBar()->insertMenu(FReportMenuAction, FDataActions->Menu());
    // Whatever a menu offers works on the script as typed so far.
    for (QAction *entry : menuBar()->actions()) {
        if (entry->menu())
            connect(entry->menu(), &QMenu::aboutToShow, FScriptPage, &TppScriptPage::Commit);
    }
    // The window owns these toolbars and no pointer is kept. They are created before
    // RefreshComponentToolbars, so their toolbars are added to the window first.
    new TppDesignToolBars(this, FDocument, FSurface); // formatting and layout, above the components
    // First fill of the component toolbars; it also resets the placing tool to Select.
    RefreshComponentToolbars();

    // A permanent status-bar label stays on the right and is not hidden by temporary messages such
    // as "Printed".
    FPosition = new QLabel(this);
    FPosition->setObjectName(QStringLiteral("CursorPosition"));
    FPosition->setMinimumWidth(260);
    statusBar()->addPermanentWidget(FPosition);
    connect(FSurface, &TppDesignSurface::CursorMoved, this, &TppDesignerWindow::updateStatus);
    connect(FSurface, &TppDesignSurface::CursorLeft, FPosition, &QLabel::clear);
    // Once a component has been placed, the Select tool is checked again, and the exclusive group
    // unchecks the component button.
    connect(FSurface, &TppDesignSurface::PlacingFinished, this, [this] { FSelectAction->setChecked(true); });
    connect(FDocument, &TppDesignDocument::ModifiedChanged, this, &TppDesignerWindow::updateTitle);
    connect(FDocument, &TppDesignDocument::LocationChanged, this, &TppDesignerWindow::updateTitle);
    connect(FSurface, &TppDesignSurface::SelectionChanged, this, &TppDesignerWindow::showSelection);
    // A replaced root leaves the data tree and inspector on the old design, so the tree gets the
    // new root. showSelection then gives the inspector the new root and what is now selected.
    connect(FDocument, &TppDesignDocument::RootReplaced, this, [this] {
        FDataTree->SetRoot(FDocument->Root());
        showSelection();
    });
    // Both panes get the document's folder again whenever its location changes, for example after
    // Save As into another directory.
    connect(FDocument, &TppDesignDocument::LocationChanged, this, [this] {
        FDataTree->SetModuleFolder(FDocument->Folder());
        FInspector->SetModuleFolder(FDocument->Folder());
    });
    connect(FDocument, &TppDesignDocument::Changed, FInspector, &TppObjectInspector::Reload);
    // Initial values, since the connected signals fire only on later changes.
    FDataTree->SetModuleFolder(FDocument->Folder());
    FInspector->SetModuleFolder(FDocument->Folder());
    FDataTree->SetRoot(FDocument->Root());
    // The component set's dialogs list the fields of the design's closed tables as the data tree does.
    ppAddDesignFieldDescriber(
        FDocument, [document = FDocument](TppDataPipeline *pipeline, QList<TppFieldDescription> &fields) {
            // Walks up the parent chain; a pipeline that is not under this design's root reaches
            // null and gets false.
            QObject *above = pipeline;
            while (above && above != document->Root())
                above = above->parent();
            if (!above)
                return false;
            try {
                for (const TppDesignField &field : ppDesignFieldsOf(pipeline, document->Folder()))
                    fields.append({field.name, field.dataType});
            } catch (const Exception &) {
                return false; // a schema that cannot be read lists nothing
            }
            // An empty field list also counts as not described.
            return !fields.isEmpty();
        });
    // Nothing is selected yet, so this shows the report in the inspector; the title is then set
    // from the fresh document.
    showSelection();
    updateTitle();
}

TppDesignerWindow::~TppDesignerWindow()
{
    // The document outlives this class's part of the window (QObject children go last); it must not
    // call back into it while it goes.
    FDocument->disconnect(this);
    // Previews still open are closed with the window's part of the object, after the document
    // stops signalling it.
    closePreviews();
}

// ---- Layout --------------------------------------------------------------------------------------

void TppDesignerWindow::createCentralArea()
{
    // Corner, rulers and scroll area sit in a 2×2 grid with no margins or spacing, so the rulers
    // meet the scroll area's edges exactly.
    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    FScroll = new QScrollArea(central);
    FScroll->setObjectName(QStringLiteral("DesignArea"));
    // Dark background around the report page.
    FScroll->setBackgroundRole(QPalette::Dark);
    FScroll->setWidget(FSurface);
    // Keeps the surface at the top-left when it is smaller than the view, so a ruler offset of 0
    // matches the surface's edge.
    FScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FSurface->setObjectName(QStringLiteral("DesignSurface"));

    FHorizontalRuler = new TppDesignRuler(Qt::Horizontal, FSurface, central);
    FVerticalRuler = new TppDesignRuler(Qt::Vertical, FSurface, central);
    FRulerCorner = new QWidget(central);
    // The corner square is one ruler thick, so both rulers start level with the scroll area.
    FRulerCorner->setFixedSize(TppDesignRuler::Thickness, TppDesignRuler::Thickness);
    // Each ruler takes its scrollbar's value as its offset. For example, after scrolling 120
    // pixels right, the horizontal ruler shifts by 120 to stay under the same part of the surface.
    connect(FScroll->horizontalScrollBar(), &QScrollBar::valueChanged, FHorizontalRuler,
            &TppDesignRuler::SetOffset);
    connect(FScroll->verticalScrollBar(), &QScrollBar::valueChanged, FVerticalRuler,
            &TppDesignRuler::SetOffset);

    grid->addWidget(FRulerCorner, 0, 0);
    grid->addWidget(FHorizontalRuler, 0, 1);
    grid->addWidget(FVerticalRuler, 1, 0);
    grid->addWidget(FScroll, 1, 1);

    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("DesignTabs"));
    FTabs->setDocumentMode(true);
    FTabs->setTabPosition(QTabWidget::South);
    FTabs->addTab(central, QStringLiteral("Design"));
    FScriptPage = new TppScriptPage(FDocument, FTabs);
    FTabs->addTab(FScriptPage, QStringLiteral("Script"));
    // Leaving the Script tab commits the typed script. Entering it shows the first selected
    // component's script, or leaves the page as it was when nothing is selected.
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (FTabs->widget(index) != FScriptPage) {
            FScriptPage->Commit();
            return;
        }
        const QList<TppComponent *> selection = FSurface->Selection();
        if (!selection.isEmpty())
            FScriptPage->ShowComponent(selection.first());
    });
    setCentralWidget(FTabs);
}

// Builds each menu command: the object name is what Action() finds, and triggering commits the
// script before running. With a null menu the action exists but appears on no menu.
QAction *TppDesignerWindow::addAction(QMenu *menu, const QString &name, const QString &text,
                                      const QKeySequence &shortcut, const std::function<void()> &run)
{
    auto *action = new QAction(text, this);
    // Action() returns the first child action with this name, so names should differ among the
    // window's actions.
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // A command sees the script as typed so far.
    connect(action, &QAction::triggered, this, [this, run] {
        FScriptPage->Commit();
        run();
    });
    if (menu)
        menu->addAction(action);
    return action;
}

// Searches every QAction under the window recursively, placing actions included; returns null when
// none has the name.
QAction *TppDesignerWindow::Action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void TppDesignerWindow::createActions()
{
    FPlacingGroup = new QActionGroup(this);
    // Exclusive: checking a component button unchecks Select, and checking Select unchecks the
    // component button.
    FPlacingGroup->setExclusive(true);
    FSelectAction = new QAction(ppDesignerIcon(QStringLiteral("select")), QStringLiteral("Select"), this);
    FSelectAction->setObjectName(QStringLiteral("SelectTool"));
    FSelectAction->setCheckable(true);
    FSelectAction->setChecked(true);
    FSelectAction->setToolTip(QStringLiteral("Select, move and resize"));
    FPlacingGroup->addAction(FSelectAction);
    // A null placing class puts the surface back into selecting, moving and resizing.
    connect(FSelectAction, &QAction::triggered, this, [this] { FSurface->SetPlacingClass(nullptr); });
}

void TppDesignerWindow::createMenus()
{
    // ---- File
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    // Asks about unsaved changes first. A factory set by SetNewDesign builds the new design, and
    // release hands its pointer to the document; without one, the document makes its own default.
    addAction(file, QStringLiteral("FileNew"), QStringLiteral("&New"), QKeySequence::New, [this] {
        if (!mayDiscard())
            return;
        if (FNewDesign)
            FDocument->Adopt(FNewDesign().release());
        else
            FDocument->New();
    });
    addAction(file, QStringLiteral("FileNewWizard"), QStringLiteral("New Report &Wizard..."), {},
              [this] { newFromWizard(); });
    // When templates are kept in a table (KeepTemplatesIn), Open lists that table's names instead
    // of showing the file dialog.
    addAction(file, QStringLiteral("FileOpen"), QStringLiteral("&Open..."), QKeySequence::Open, [this] {
        if (!mayDiscard())
            return;
        if (FKeptTemplates) {
            openKeptTemplate();
            return;
        }
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Template"), QString(),
                                                          QLatin1String(TemplateFilter));
        if (!path.isEmpty())
            OpenFile(path);
    });
    addAction(file, QStringLiteral("FileOpenFromTable"), QStringLiteral("Open from &Template Table..."), {},
              [this] { openFromTable(); });
    // The menu is rebuilt on each opening, so it always reflects the list as last saved in the
    // settings.
    FRecentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    FRecentMenu->setObjectName(QStringLiteral("RecentFiles"));
    connect(FRecentMenu, &QMenu::aboutToShow, this, &TppDesignerWindow::fillRecentMenu);
    file->addSeparator();
    addAction(file, QStringLiteral("FileSave"), QStringLiteral("&Save"), QKeySequence::Save,
              [this] { save(); });
    addAction(file, QStringLiteral("FileSaveAs"), QStringLiteral("Save &As..."), QKeySequence::SaveAs,
              [this] { saveAs(); });
    addAction(file, QStringLiteral("FileSaveToTable"), QStringLiteral("Save to Te&mplate Table..."), {},
              [this] { saveToTable(); });
    file->addSeparator();
    // Ctrl+Shift+P, since Ctrl+P is the platform's Print key.
    addAction(file, QStringLiteral("FilePreview"), QStringLiteral("Print Pre&view"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { Preview(); });
    addAction(file, QStringLiteral("FilePrint"), QStringLiteral("&Print..."), QKeySequence::Print,
              [this] { print(); });
    file->addSeparator();
    addAction(file, QStringLiteral("FileClose"), QStringLiteral("E&xit"), QKeySequence::Quit,
              [this] { close(); });

    // ---- Edit
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Undo and redo come from the document's undo stack, so their text and enabled state follow
    // it. They are not made through addAction, so they do not commit the script first.
    QAction *undo = FDocument->UndoStack()->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("EditUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = FDocument->UndoStack()->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("EditRedo"));
    // Both habits work, whichever the platform calls its own.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    }
    redo->setShortcuts(redoKeys);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // These act on the surface only while its area has the focus (see the file comment); chosen from
    // the menu while the Script tab shows, on the script's text.
    const auto onShownPage
        = [this](std::function<void(TppScriptEditor *)> onScript, std::function<void()> onSurface) {
              return [this, onScript, onSurface] {
                  if (FTabs->currentWidget() == FScriptPage)
                      onScript(FScriptPage->Editor());
                  else
                      onSurface();
              };
          };
    const QList<QAction *> surfaceActions = {
        addAction(edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QKeySequence::Cut,
                  onShownPage(&TppScriptEditor::cut, [this] { FSurface->CutSelection(); })),
        addAction(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QKeySequence::Copy,
                  onShownPage(&TppScriptEditor::copy, [this] { FSurface->CopySelection(); })),
        addAction(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QKeySequence::Paste,
                  onShownPage(&TppScriptEditor::paste, [this] { FSurface->Paste(); })),
        addAction(edit, QStringLiteral("EditDelete"), QStringLiteral("&Delete"), QKeySequence::Delete,
                  onShownPage([](TppScriptEditor *editor) { editor->textCursor().deleteChar(); },
                              [this] { FSurface->DeleteSelection(); })),
        addAction(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
                  QKeySequence::SelectAll,
                  onShownPage(&TppScriptEditor::selectAll, [this] { FSurface->SelectAll(); })),
    };
    // The shortcuts fire only while the focus is in the scroll area or one of its children, which
    // is why the actions are added to the scroll area; the Edit menu still lists them.
    for (QAction *action : surfaceActions) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        FScroll->addAction(action);
    }
    edit->addSeparator();
    QMenu *align = edit->addMenu(QStringLiteral("A&lign and Size"));
    // One row per command: object name, menu text, and the alignment handed to the surface.
    const struct
    {
        const char *name;
        const char *text;
        TppDesignSurface::TppAlignment alignment;
    } alignments[] = {
        {"AlignLeft", "Align &Left Edges", TppDesignSurface::alLeft},
        {"AlignRight", "Align &Right Edges", TppDesignSurface::alRight},
        {"AlignTop", "Align &Tops", TppDesignSurface::alTop},
        {"AlignBottom", "Align &Bottoms", TppDesignSurface::alBottom},
        {"AlignCentreHorizontally", "Centre &Horizontally", TppDesignSurface::alCentreHorizontally},
        {"AlignCentreVertically", "Centre &Vertically", TppDesignSurface::alCentreVertically},
        {"SizeSameWidth", "Same &Width", TppDesignSurface::alSameWidth},
        {"SizeSameHeight", "Same H&eight", TppDesignSurface::alSameHeight},
    };
    for (const auto &entry : alignments) {
        // Copied out of the loop entry so the lambda keeps its own value.
        const auto alignment = entry.alignment;
        addAction(align, QLatin1String(entry.name), QLatin1String(entry.text), {},
                  [this, alignment] { FSurface->AlignSelection(alignment); });
    }

    // ---- View
    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    // 1.25 and 0.8 are reciprocals, so Zoom In then Zoom Out returns to the same zoom: 1.0 → 1.25
    // → 1.0.
    addAction(view, QStringLiteral("ViewZoomIn"), QStringLiteral("Zoom &In"), QKeySequence::ZoomIn,
              [this] { zoomBy(1.25); });
    addAction(view, QStringLiteral("ViewZoomOut"), QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut,
              [this] { zoomBy(0.8); });
    addAction(view, QStringLiteral("ViewZoom100"), QStringLiteral("&Actual Size"),
              QKeySequence(Qt::CTRL | Qt::Key_0), [this] { FSurface->SetZoom(1.0); });
    view->addSeparator();
    // The run function is empty; the work is done by the toggled connection below, and a trigger
    // still commits the script.
    QAction *captions = addAction(view, QStringLiteral("ViewFieldCaptions"),
                                  QStringLiteral("Dropped Fields Bring &Captions"), {}, [] {});
    captions->setCheckable(true);
    captions->setChecked(QSettings().value(QLatin1String(FieldCaptionsKey), true).toBool());
    captions->setToolTip(
        QStringLiteral("A field dropped from the Data pane also places its name in the band above"));
    // Applied once here, since toggled fires only on later changes.
    FSurface->SetFieldCaptionsOnDrop(captions->isChecked());
    connect(captions, &QAction::toggled, this, [this](bool on) {
        FSurface->SetFieldCaptionsOnDrop(on);
        QSettings().setValue(QLatin1String(FieldCaptionsKey), on);
    });
    QAction *grid = addAction(view, QStringLiteral("ViewGrid"), QStringLiteral("&Grid"), {}, [] {});
    grid->setCheckable(true);
    // The check mark starts as the surface currently draws its grid.
    grid->setChecked(FSurface->GridVisible());
    connect(grid, &QAction::toggled, FSurface, &TppDesignSurface::SetGridVisible);
    QAction *rulers = addAction(view, QStringLiteral("ViewRulers"), QStringLiteral("&Rulers"), {}, [] {});
    rulers->setCheckable(true);
    // Rulers start shown. The toggle hides both rulers and the corner together, and the grid
    // layout then leaves no room for them.
    rulers->setChecked(true);
    connect(rulers, &QAction::toggled, this, [this](bool shown) {
        FHorizontalRuler->setVisible(shown);
        FVerticalRuler->setVisible(shown);
        FRulerCorner->setVisible(shown);
    });
    // Every toolbar can be hidden and shown again, the component toolbars by the names their packages
    // gave them ("Vandrel", "VandrelCalendar").
    QMenu *toolbars = view->addMenu(QStringLiteral("&Toolbars"));
    toolbars->setObjectName(QStringLiteral("ToolbarsMenu"));
    // Rebuilt on each opening because RefreshComponentToolbars deletes and recreates the component
    // toolbars; only toolbars that are direct children of the window are listed.
    connect(toolbars, &QMenu::aboutToShow, this, [this, toolbars] {
        toolbars->clear();
        for (QToolBar *toolbar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
            toolbars->addAction(toolbar->toggleViewAction());
    });
    view->addSeparator();
    createDocks(view);

    // ---- Report
    QMenu *reportMenu = menuBar()->addMenu(QStringLiteral("&Report"));
    // Kept so the constructor can insert the data menu just before this one.
    FReportMenuAction = reportMenu->menuAction();
    addAction(reportMenu, QStringLiteral("ReportPageSetup"), QStringLiteral("&Page Setup..."), {},
              [this] { editPageSetup(); });
    addAction(reportMenu, QStringLiteral("ReportGroups"), QStringLiteral("&Groups..."), {},
              [this] { editGroups(); });
    addAction(reportMenu, QStringLiteral("ReportData"), QStringLiteral("&Data..."), {},
              [this] { chooseData(); });
    reportMenu->addSeparator();
    // Band commands run through runChange like the data actions: the script is committed, and each
    // is one document change with errors shown as warnings.
    FBandCommands = new TppBandCommands(
        FDocument,
        [this](const QString &description, const std::function<void()> &change) {
            runChange(description, change);
        },
        this);
    // Added to the Report menu without a band; showBandMenu adds the same commands for the band
    // that was clicked.
    FBandCommands->AddTo(reportMenu);
    connect(FSurface, &TppDesignSurface::BandMenuRequested, this, &TppDesignerWindow::showBandMenu);
}

// Context menu for a band, shown modally at the mouse position and destroyed when it returns.
void TppDesignerWindow::showBandMenu(TppBand *band, const QPoint &globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("BandMenu"));
    FBandCommands->AddTo(&menu, band);
    menu.addSeparator();
    // Reuses the Report menu's Groups action, looked up by name, so it also commits the script
    // before running.
    menu.addAction(Action(QStringLiteral("ReportGroups")));
    menu.exec(globalPos);
}

// ---- Inspector and data tree ---------------------------------------------------------------------

namespace {

// Asked when an edit makes a report of one pass print its page count, which would print "of 0": Yes
// switches the report to two passes as part of the same step, so one undo takes both back.
void offerTwoPasses(QWidget *parent, TppReport *report, const QString &edit)
{
    // Nothing is asked when there is no report or it does not print a page count in one pass.
    if (!report || !ppPrintsPageCountInOnePass(*report))
        return;
    QMessageBox question(QMessageBox::Question, edit,
                         QStringLiteral("The report now prints the page count, which it knows only when it "
                                        "lays its pages out twice. In one pass it prints \"Page 1 of 0\".\n\n"
                                        "Switch the report to two passes?"),
                         QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(QStringLiteral("twoPassQuestion"));
    question.setDefaultButton(QMessageBox::Yes);
    // Yes is the default, so Enter switches. On No, the edit stays and the report keeps one pass.
    if (question.exec() == QMessageBox::Yes)
        report->SetPassSetting(psTwoPass);
}

} // namespace

void TppDesignerWindow::createDocks(QMenu *view)
{
    FInspector = new TppObjectInspector(this);
    FInspector->setObjectName(QStringLiteral("Inspector"));
    // Every edit in the inspector is one step of undo; a value the component refuses records nothing
    // and reaches the inspector, which shows why.
    FInspector->OnEdit = [this](const QString &description, const std::function<void()> &apply) {
        FDocument->Change(description, [&] {
            const TppReport *report = FDocument->Report();
            // Measured before the edit, so the question comes only when this very edit makes the
            // one-pass report print its page count.
            const bool printedPageCountBefore = report && ppPrintsPageCountInOnePass(*report);
            apply();
            if (!printedPageCountBefore) // asked once, not again at every later edit
                offerTwoPasses(this, FDocument->Report(), description);
        });
    };
    auto *inspectorDock = new QDockWidget(QStringLiteral("Properties"), this);
    inspectorDock->setObjectName(QStringLiteral("InspectorDock"));
    inspectorDock->setWidget(FInspector);
    addDockWidget(Qt::RightDockWidgetArea, inspectorDock);

    FDataTree = new TppDataTree(this);
    FDataTree->setObjectName(QStringLiteral("DataTree"));
    auto *dataDock = new QDockWidget(QStringLiteral("Data"), this);
    dataDock->setObjectName(QStringLiteral("DataDock"));
    dataDock->setWidget(FDataTree);
    addDockWidget(Qt::RightDockWidgetArea, dataDock);
    // Gives the inspector 460 and the data tree 220 of the right area's height, then makes that
    // area 320 wide.
    resizeDocks({inspectorDock, dataDock}, {460, 220}, Qt::Vertical);
    resizeDocks({inspectorDock}, {320}, Qt::Horizontal);

    auto *treeDock = new TppReportTreeDock(FDocument, FSurface, this);
    addDockWidget(Qt::LeftDockWidgetArea, treeDock);
    // Picking a component in the report tree shows it in the inspector and, on the Script tab,
    // shows its script.
    connect(treeDock, &TppReportTreeDock::Inspect, FInspector, &TppObjectInspector::SetComponent);
    connect(treeDock, &TppReportTreeDock::Inspect, FScriptPage, &TppScriptPage::ShowComponent);
    resizeDocks({treeDock}, {210}, Qt::Horizontal);

    view->addAction(treeDock->toggleViewAction());
    view->addAction(inspectorDock->toggleViewAction());
    view->addAction(dataDock->toggleViewAction());
}

void TppDesignerWindow::showSelection()
{
    // The root is handed over each time because the document may have replaced it since the last
    // call.
    FInspector->SetRoot(FDocument->Root());
    const QList<TppComponent *> selection = FSurface->Selection();
    // With nothing selected the inspector shows the report itself; otherwise it shows all selected
    // components together. The script page keeps its component when the selection is empty.
    if (selection.isEmpty())
        FInspector->SetComponent(FDocument->Report());
    else
        FInspector->SetComponents({selection.cbegin(), selection.cend()});
    if (!selection.isEmpty())
        FScriptPage->ShowComponent(selection.first());
}

// ---- Report settings -----------------------------------------------------------------------------

void TppDesignerWindow::runChange(const QString &description, const std::function<void()> &change)
{
    // Committing first means the change sees the script as typed. An Exception from either step
    // becomes a warning titled with the description; other exception types pass on.
    try {
        FScriptPage->Commit();
        FDocument->Change(description, change);
    } catch (const Exception &error) {
        QMessageBox::warning(this, description, error.Message());
    }
}

void TppDesignerWindow::editPageSetup()
{
    TppReport *report = FDocument->Report();
    // The dialog gets the report's printer setup and unit, so lengths show in the report's unit.
    // Nothing changes unless it is accepted, and then as one "Page Setup" change.
    TppPageSetupDialog dialog(*report->PrinterSetup(), static_cast<TppUnitType>(report->Units()), this);
    if (dialog.exec() == QDialog::Accepted)
        runChange(QStringLiteral("Page Setup"),
                  [&] { dialog.ApplyTo(*FDocument->Report()->PrinterSetup()); });
}

void TppDesignerWindow::editGroups()
{
    TppReport *report = FDocument->Report();
    QStringList fieldNames;
    // Field names come from the report's own pipeline, for the dialog's choices.
    try {
        for (const TppDesignField &field : ppDesignFieldsOf(report->DataPipeline(), FDocument->Folder()))
            fieldNames.append(field.name);
    } catch (const Exception &) {
        // Without known fields the dialog still takes a typed one.
    }
    TppGroupsDialog dialog(report, fieldNames, this);
    if (dialog.exec() == QDialog::Accepted)
        runChange(QStringLiteral("Groups"),
                  [&] { ppApplyGroupSettings(FDocument->Report(), dialog.Groups(), FDocument->Root()); });
}

void TppDesignerWindow::chooseData()
{
    // findChildren searches the whole design tree, so every pipeline at any depth is offered.
    // Index 0 of names is "(none)", so names index i maps to pipelines index i − 1; for example,
    // the second pipeline sits at names index 2 and is pipelines.at(1).
    const QList<TppDataPipeline *> pipelines = FDocument->Root()->findChildren<TppDataPipeline *>();
    const QString none = QStringLiteral("(none)");
    QStringList names {none};
    for (const TppDataPipeline *pipeline : pipelines)
        names.append(pipeline->Name());
    TppDataPipeline *current = FDocument->Report()->DataPipeline();
    bool chosen = false;
    const QString name = QInputDialog::getItem(
        this, QStringLiteral("Report Data"), QStringLiteral("The pipeline whose records the report prints:"),
        names, current ? names.indexOf(current->Name()) : 0, false, &chosen);
    if (!chosen)
        return;
    // The list is modal: the pipelines it was filled from are still the design's.
    const qsizetype index = names.indexOf(name);
    // Choosing "(none)" (index 0) clears the report's pipeline.
    TppDataPipeline *pipeline = index > 0 ? pipelines.at(index - 1) : nullptr;
    runChange(QStringLiteral("Report Data"), [&] { FDocument->Report()->SetDataPipeline(pipeline); });
}

// ---- Component toolbars --------------------------------------------------------------------------

void TppDesignerWindow::RefreshComponentToolbars()
{
    // Placing is cleared before the actions go, so the surface holds no class from a deleted
    // button.
    FSurface->SetPlacingClass(nullptr);
    FSelectAction->setChecked(true);
    qDeleteAll(FComponentToolbars);
    FComponentToolbars.clear();
    // Deleting a toolbar does not delete its actions, which belong to the group, so the placing
    // actions are deleted here. Select is kept and reused on the first new toolbar.
    for (QAction *action : FPlacingGroup->actions()) {
        if (action != FSelectAction)
            delete action;
    }
    bool first = true;
    for (const QString &name : ppToolbarNames()) {
        QToolBar *toolbar = addToolBar(name);
        toolbar->setObjectName(name + QStringLiteral("Toolbar"));
        toolbar->setIconSize(QSize(24, 24));
        if (first)
            toolbar->addAction(FSelectAction);
        first = false;
        for (const TppToolbarButton &button : ppToolbarButtons(name)) {
            // A button's own icon wins; otherwise the designer's drawing for its class, which
            // falls back to a tile of the class name's capitals.
            const QIcon icon = button.Icon().isNull() ? ppDesignerIcon(button.ClassName()) : button.Icon();
            // Created with the group as parent, each action also joins the exclusive group, so
            // checking one unchecks the others.
            auto *action = new QAction(icon, button.Caption(), FPlacingGroup);
            // This is the name PlacingAction looks up; for example, TppLabel gives
            // "PlaceTppLabel".
            action->setObjectName(QStringLiteral("Place") + button.ClassName());
            action->setToolTip(button.Caption());
            action->setCheckable(true);
            // Copied so the lambda does not refer to the loop's button after the loop ends.
            const QMetaObject *componentClass = button.componentClass;
            connect(action, &QAction::triggered, this,
                    [this, componentClass] { FSurface->SetPlacingClass(componentClass); });
            toolbar->addAction(action);
        }
        FComponentToolbars.append(toolbar);
    }
}

QAction *TppDesignerWindow::PlacingAction(const QString &componentClassName) const
{
    // Null when no toolbar offers that class.
    return Action(QStringLiteral("Place") + componentClassName);
}

// ---- Files ---------------------------------------------------------------------------------------

bool TppDesignerWindow::OpenFile(const QString &path)
{
    try {
        // Unsaved changes are not asked about here; the menu paths call mayDiscard before
        // OpenFile.
        FDocument->Open(path);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Open Template"), error.Message());
        return false;
    }
    // The recent list changes only after a successful open.
    addRecentFile(path);
    return true;
}

bool TppDesignerWindow::save()
{
    // A document kept in a table with no file name is saved to the table: under its template name,
    // or under a name asked for when it has none. A document with a file name is saved to its file
    // even in this mode.
    if (FKeptTemplates && FDocument->FileName().isEmpty()) {
        return FDocument->TemplateName().isEmpty() ? saveKeptTemplateAs()
                                                   : saveKeptTemplate(FDocument->TemplateName());
    }
    // A design never saved anywhere goes through Save As.
    if (FDocument->FileName().isEmpty())
        return saveAs();
    try {
        FDocument->Save();
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Save Template"), error.Message());
        return false;
    }
    addRecentFile(FDocument->FileName());
    return true;
}

bool TppDesignerWindow::saveAs()
{
    // In kept-templates mode, Save As chooses a name in the table instead of a file.
    if (FKeptTemplates)
        return saveKeptTemplateAs();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Template"), FDocument->FileName(),
                                                QLatin1String(TemplateFilter));
    if (path.isEmpty())
        return false;
    // Adds .rtm only when the chosen name has no suffix: "report" becomes "report.rtm", while
    // "report.v2" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rtm");
    try {
        FDocument->SaveAs(path);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Save Template"), error.Message());
        return false;
    }
    addRecentFile(path);
    return true;
}

void TppDesignerWindow::openFromTable()
{
    if (!mayDiscard())
        return;
    TppTemplateTableDialog dialog(TppTemplateTableDialog::Open, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // The dialog's settings are owned here and freed once the open returns or throws.
        const std::unique_ptr<TppTemplateDatabaseSettings> settings = dialog.Settings();
        FDocument->OpenFromTable(*settings);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Open from Template Table"), error.Message());
    }
}

void TppDesignerWindow::saveToTable()
{
    // Nothing is asked about unsaved changes here, because saving loses nothing.
    TppTemplateTableDialog dialog(TppTemplateTableDialog::Save, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        const std::unique_ptr<TppTemplateDatabaseSettings> settings = dialog.Settings();
        FDocument->SaveToTable(*settings);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Save to Template Table"), error.Message());
    }
}

void TppDesignerWindow::KeepTemplatesIn(const TppTemplateDatabaseSettings &settings)
{
    // Keeps a copy made by Assign, not the caller's object; openKeptTemplate and saveKeptTemplate
    // rewrite its name on each use.
    FKeptTemplates = std::make_unique<TppTemplateDatabaseSettings>();
    FKeptTemplates->Assign(&settings);
}

void TppDesignerWindow::SetNewDesign(std::function<std::unique_ptr<TComponent>()> newDesign)
{
    // File New uses this factory; an empty function leaves New to the document's default.
    FNewDesign = std::move(newDesign);
}

void TppDesignerWindow::openKeptTemplate()
{
    try {
        // Lists the table's template names with the current template preselected; a failure to
        // read the table is a warning, like a failure to open.
        TppTemplateListDialog dialog(TppTemplateListDialog::Open, ppTemplateNamesInTable(*FKeptTemplates),
                                     FDocument->TemplateName(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The chosen name is stored in the kept settings before opening, so they carry the last
        // name used.
        FKeptTemplates->SetName(dialog.ChosenName());
        FDocument->OpenFromTable(*FKeptTemplates);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Open Template"), error.Message());
    }
}

bool TppDesignerWindow::saveKeptTemplate(const QString &name)
{
    try {
        // The name is stored before saving and stays set even when the save throws.
        FKeptTemplates->SetName(name);
        FDocument->SaveToTable(*FKeptTemplates);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Save Template"), error.Message());
        return false;
    }
    return true;
}

bool TppDesignerWindow::saveKeptTemplateAs()
{
    QStringList names;
    try {
        // If the table's names cannot be read, nothing is saved and false tells the caller, such
        // as mayDiscard, to stop.
        names = ppTemplateNamesInTable(*FKeptTemplates);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Save Template"), error.Message());
        return false;
    }
    TppTemplateListDialog dialog(TppTemplateListDialog::Save, names, FDocument->TemplateName(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString name = dialog.ChosenName();
    // Asks only when the chosen name belongs to a different template already in the table. If the
    // current template is "Sales", choosing an existing "Stock" asks, while choosing "Sales" saves
    // without a question.
    if (names.contains(name) && name != FDocument->TemplateName()
        && QMessageBox::question(this, QStringLiteral("Save Template As"),
                                 QStringLiteral("Replace the template '%1'?").arg(name))
            != QMessageBox::Yes)
        return false;
    return saveKeptTemplate(name);
}

QStringList TppDesignerWindow::RecentFiles()
{
    // An empty list when the key was never written.
    return QSettings().value(QLatin1String(RecentFilesKey)).toStringList();
}

void TppDesignerWindow::addRecentFile(const QString &path)
{
    QStringList files = RecentFiles();
    // The absolute path lets the same file, reached by two relative paths, make one entry.
    // Removing then prepending moves it to the front before the list is cut to eight: [a, b, c]
    // with c reopened becomes [c, a, b].
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    QSettings().setValue(QLatin1String(RecentFilesKey), files.mid(0, MaxRecentFiles));
}

void TppDesignerWindow::fillRecentMenu()
{
    FRecentMenu->clear();
    const QStringList files = RecentFiles();
    for (const QString &path : files) {
        // Each entry shows the file name, with the full path as its tooltip, and asks about
        // unsaved changes before opening.
        FRecentMenu
            ->addAction(QFileInfo(path).fileName(), this,
                        [this, path] {
                            if (mayDiscard())
                                OpenFile(path);
                        })
            ->setToolTip(path);
    }
    // A disabled placeholder so the empty submenu still shows something.
    if (files.isEmpty())
        FRecentMenu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void TppDesignerWindow::newFromWizard()
{
    if (!mayDiscard())
        return;
    TppReportWizard wizard(FDocument->Folder(), this);
    if (wizard.exec() != QDialog::Accepted)
        return;
    try {
        // The wizard's choices become a whole module, handed to the document with release together
        // with the change's description.
        std::unique_ptr<TComponent> module = ppBuildWizardModule(wizard.Spec());
        FDocument->AdoptAsChange(module.release(), QStringLiteral("Create report with the wizard"));
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("New Report Wizard"), error.Message());
    }
}

bool TppDesignerWindow::mayDiscard()
{
    // True at once when nothing is unsaved.
    if (!FDocument->IsModified())
        return true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Unsaved Changes"), QStringLiteral("Save the changes to the report first?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Save answers with save()'s result, so a cancelled or failed save stops the caller. Discard
    // gives true; Cancel, or closing the box, gives false.
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void TppDesignerWindow::closeEvent(QCloseEvent *event)
{
    // Committed first, so script text still being typed is part of what mayDiscard checks.
    FScriptPage->Commit();
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
    // Previews close only once the window's close has been accepted.
    closePreviews();
}

void TppDesignerWindow::closePreviews()
{
    // A preview prints its own copy of the design; one still generating closes once its run stops.
    for (const QPointer<TppPreviewWindow> &preview : std::exchange(FPreviews, {})) {
        if (preview)
            preview->close();
    }
}

// ---- Preview and print ---------------------------------------------------------------------------

std::unique_ptr<TComponent> TppDesignerWindow::printableCopy(TppReport *&report)
{
    // Cleared first, so every early return leaves the caller a null report.
    report = nullptr;
    if (!scriptCompiles())
        return nullptr;
    std::unique_ptr<TComponent> copy;
    try {
        copy = FDocument->PrintableCopy();
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Print"), error.Message());
        return nullptr;
    }
    // The report is the copy itself, or else the first report found among its descendants; the
    // copy is still returned when it holds none.
    report = qobject_cast<TppReport *>(copy.get());
    if (!report)
        report = copy->findChild<TppReport *>();
    return copy;
}

bool TppDesignerWindow::scriptCompiles()
{
    // A script that does not compile would print "ERROR: " for each of its handlers: the author sees
    // the problem, at its line, instead.
    FScriptPage->Commit();
    if (FScriptPage->Check(true))
        return true;
    FTabs->setCurrentWidget(FScriptPage);
    // Shown for 10 seconds, with the Script tab brought forward.
    statusBar()->showMessage(QStringLiteral("The script does not compile: mend it before printing"), 10000);
    return false;
}

TppPreviewWindow *TppDesignerWindow::Preview()
{
    TppReport *report = nullptr;
    // The copy owns the report that the preview prints.
    std::unique_ptr<TComponent> copy = printableCopy(report);
    if (!report)
        return nullptr;
    auto *preview = new TppPreviewWindow(report);
    // The window deletes itself when closed, which also deletes the copy through the connection
    // below.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The copy the preview prints goes with the window, after it.
    connect(preview, &QObject::destroyed, preview, [design = copy.release()] { delete design; });
    // Drops the modified placeholder from the designer's title, so "Sales.rtm[*] - …" becomes
    // "Preview - Sales.rtm - …".
    preview->setWindowTitle(QStringLiteral("Preview - %1").arg(windowTitle().remove(QLatin1String("[*]"))));
    preview->resize(900, 1000);
    FPreviews.append(preview);
    preview->show();
    // Pages are generated on the next pass of the event loop, after the window has appeared; the
    // timer belongs to the preview, so a preview closed first never runs it.
    QTimer::singleShot(0, preview, [preview] { preview->GeneratePages(); });
    return preview;
}

void TppDesignerWindow::print()
{
    // The script is checked before the print dialog, so nothing is asked for a report that cannot
    // print.
    if (!scriptCompiles())
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The page-range option is turned off, so the whole report prints.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TppReport *report = nullptr;
    // Kept until the function returns, so the report lives through Print.
    const std::unique_ptr<TComponent> copy = printableCopy(report);
    if (!report)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, a thrown exception included.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        TppPrinterDevice device(&printer);
        report->Print(&device);
        statusBar()->showMessage(QStringLiteral("Printed"), 5000);
    } catch (const Exception &error) {
        QMessageBox::warning(this, QStringLiteral("Print"), error.Message());
    }
}

void TppDesignerWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Each time the window becomes active, the document takes in changes made outside it,
    // described as "Properties".
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FDocument->CommitOutsideChanges(QStringLiteral("Properties"));
}

// ---- Status --------------------------------------------------------------------------------------

void TppDesignerWindow::updateTitle()
{
    // The file's name without its folder, else the template name, else "Untitled".
    QString name = QFileInfo(FDocument->FileName()).fileName();
    if (name.isEmpty())
        name = FDocument->TemplateName().isEmpty() ? QStringLiteral("Untitled") : FDocument->TemplateName();
    // Qt shows the [*] placeholder as a mark only while windowModified is true.
    setWindowTitle(QStringLiteral("%1[*] - Vandrel Designer").arg(name));
    setWindowModified(FDocument->IsModified());
}

void TppDesignerWindow::updateStatus(const QString &band, int xMMThou, int yMMThou)
{
    TppReport *report = FDocument->Report();
    // The report's own unit, as every length of its properties shows.
    const TppUnitType unit = report ? TppUnitType(report->Units()) : utMillimeters;
    const tUnitShown shown = unitShown(unit);
    // Positions arrive in thousandths of a millimetre. For a report in inches, x = 25400 becomes
    // 25.4 mm = 1 inch, shown as "1.000 in". %4 appears twice, so both coordinates carry the
    // unit's label.
    FPosition->setText(QStringLiteral("%1   x %2 %4   y %3 %4")
                           .arg(band,
                                QString::number(ppFromMMThousandths(xMMThou, unit), 'f', shown.decimals),
                                QString::number(ppFromMMThousandths(yMMThou, unit), 'f', shown.decimals),
                                QLatin1String(shown.name)));
}

void TppDesignerWindow::zoomBy(double factor)
{
    // Each step multiplies the current zoom, so two Zoom Ins from 1.0 give 1.5625.
    FSurface->SetZoom(FSurface->Zoom() * factor);
}
