// Host/designer/DesignerWindow.h
#pragma once
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QTabWidget;
class QToolBar;
class TppBand;
class TppBandCommands;
class TComponent;
class TppDataActions;
class TppDataTree;
class TppDesignDocument;
class TppDesignRuler;
class TppDesignSurface;
class TppObjectInspector;
class TppPreviewWindow;
class TppReport;
class TppScriptPage;
class TppTemplateDatabaseSettings;

// The report designer: the design surface with its rulers, a toolbar of components for every toolbar
// the loaded packages registered, the menus of a document editor (file, edit, view, report) and a
// status bar that follows the mouse in the report's unit. Closing with unsaved changes asks first.
class TppDesignerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TppDesignerWindow(QWidget *parent = nullptr);
    ~TppDesignerWindow() override;

    // The design being edited: the module or report, where it is kept, and the history of its changes.
    TppDesignDocument *Document() const { return FDocument; }
    // The surface the report's bands and components are drawn and edited on.
    TppDesignSurface *Surface() const { return FSurface; }
    // The panel that shows and edits the selected component's properties.
    TppObjectInspector *Inspector() const { return FInspector; }
    // The tree of the design's pipelines and fields, from which fields are dragged onto bands.
    TppDataTree *DataTree() const { return FDataTree; }
    // The Script tab: the report's script in a code editor, with the events of the selected component.
    TppScriptPage *ScriptPage() const { return FScriptPage; }
    // The tabs of the central area: the design surface ("Design") and the script ("Script").
    QTabWidget *Tabs() const { return FTabs; }

    // Opens path, or shows why it cannot. Returns whether it opened.
    bool OpenFile(const QString &path);
    // Builds the component toolbars again from the registry (after a package loads or unloads).
    void RefreshComponentToolbars();
    // The action that places componentClassName; nullptr when no toolbar has it.
    QAction *PlacingAction(const QString &componentClassName) const;
    // The menu or toolbar action of that object name ("FileSave", "EditUndo", ...); nullptr when there is
    // none.
    QAction *Action(const QString &objectName) const;

    // Shows the design's pages in a preview window of its own, built from the design as it is now
    // (the design itself stays as it is); nullptr, with the reason shown, when it cannot print.
    TppPreviewWindow *Preview();

    // Keeps the designer's templates in a template table, as a program that stores its reports in its
    // own database does: File | Open lists the table's templates (those of the settings' filter), and
    // File | Save and Save As write the design into the table by name. The settings are copied; their
    // database must outlive the window.
    void KeepTemplatesIn(const TppTemplateDatabaseSettings &settings);
    // What File | New starts from in place of an empty module: a module holding a report, such as the
    // program's own data components with an empty report.
    void SetNewDesign(std::function<std::unique_ptr<TComponent>()> newDesign);

    // Files opened or saved most recently, newest first.
    static QStringList RecentFiles();

protected:
    // Asks whether to save unsaved changes first; Cancel keeps the window open.
    void closeEvent(QCloseEvent *event) override;
    // Coming back to the designer records what a modeless properties editor changed meanwhile as one
    // step of undo.
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createCentralArea();
    void createDocks(QMenu *view);
    // The inspector shows the selected components (the rows they share), or the report when nothing is
    // selected.
    void showSelection();
    void updateTitle();
    void updateStatus(const QString &band, int xMMThou, int yMMThou);
    void addRecentFile(const QString &path);
    void fillRecentMenu();
    // Asks to save unsaved changes; false when the user cancels.
    bool mayDiscard();
    // File > New Report Wizard: the wizard's report as a new, unsaved design.
    void newFromWizard();
    bool save();
    bool saveAs();
    void openFromTable();
    void saveToTable();
    // File | Open and Save As on the table of KeepTemplatesIn.
    void openKeptTemplate();
    bool saveKeptTemplate(const QString &name);
    bool saveKeptTemplateAs();
    void zoomBy(double factor);
    void print();
    // The design built again for printing, and its report; the reason shown and nullptr when the
    // design cannot print (a database that cannot be opened).
    std::unique_ptr<TComponent> printableCopy(TppReport *&report);
    void editPageSetup();
    void editGroups();
    void chooseData();
    // The pop-up menu of a band clicked on the surface: its band commands and the groups.
    void showBandMenu(TppBand *band, const QPoint &globalPos);
    void closePreviews();
    // Runs change as one step of undo; shows why when it fails.
    void runChange(const QString &description, const std::function<void()> &change);
    // Commits the script being typed and compiles it; when it does not compile, shows why on the
    // Script tab and says so.
    bool scriptCompiles();
    QAction *addAction(QMenu *menu, const QString &name, const QString &text, const QKeySequence &shortcut,
                       const std::function<void()> &run);

    TppDesignDocument *FDocument;
    TppDesignSurface *FSurface;
    QTabWidget *FTabs = nullptr;
    TppScriptPage *FScriptPage = nullptr;
    QScrollArea *FScroll = nullptr;
    TppDesignRuler *FHorizontalRuler = nullptr;
    TppDesignRuler *FVerticalRuler = nullptr;
    QWidget *FRulerCorner = nullptr;
    QLabel *FPosition = nullptr;
    QMenu *FRecentMenu = nullptr;
    QActionGroup *FPlacingGroup = nullptr;
    QAction *FSelectAction = nullptr;
    QList<QToolBar *> FComponentToolbars;
    TppObjectInspector *FInspector = nullptr;
    TppDataTree *FDataTree = nullptr;
    TppBandCommands *FBandCommands = nullptr;
    TppDataActions *FDataActions = nullptr;
    QAction *FReportMenuAction = nullptr;
    std::unique_ptr<TppTemplateDatabaseSettings> FKeptTemplates;
    std::function<std::unique_ptr<TComponent>()> FNewDesign;
    // The preview windows opened from here: they close with the designer, so none keeps the program
    // running after the designer is gone.
    QList<QPointer<TppPreviewWindow>> FPreviews;
};
