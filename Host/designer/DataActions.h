// Host/designer/DataActions.h
#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TComponent;
class TppDataTree;
class TppDesignDocument;

// The designer's data commands: New Connection…, New Table…, New Query…, Edit…, Rename… and Delete,
// in the window's Data menu and on the data tree's context menu, followed by the commands packages
// offer on the current row's component (ppRegisterDesignCommand), such as a pipeline's own editor.
// Edit, Rename, Delete and the package commands act on the tree's current row; Edit of a component
// without a data set runs its first package command. Each command ends in one step of undo through runChange;
// dialogs only hand back values. Passwords typed into a connection's form are kept here, for this session
// only, so that the table list and Test can connect; no template ever holds them.
class TppDataActions : public QObject
{
    Q_OBJECT

public:
    using RunChange = std::function<void(const QString &description, const std::function<void()> &change)>;

    TppDataActions(QWidget *window, TppDesignDocument *document, TppDataTree *tree, RunChange runChange);
    ~TppDataActions() override;

    // The Data menu, owned by the window.
    QMenu *Menu() const { return FMenu; }

    void NewConnection();
    void NewTable() { newDataSet(false); }
    void NewQuery() { newDataSet(true); }
    // Adds a data component of a kind a package offers ("New System Pipeline") and makes it the current
    // row.
    void NewDataComponent(const QString &className);
    void EditCurrent();
    void RenameCurrent();
    void DeleteCurrent();

private:
    QAction *addAction(const QString &name, const QString &text, void (TppDataActions::*run)());
    void newDataSet(bool query);
    void editConnection(const QString &name);
    void editDataSet(const QString &name);
    // Where the connection form finds a relative file and keeps one inside relative.
    QString folderForFiles() const;
    TComponent *findComponent(const QString &name) const;
    QString currentName() const;
    void updateActions();
    // The kinds of data component the loaded packages offer, after New Query.
    void offerDataComponentKinds();
    // The package commands of component (none for nullptr) at the end of the menu.
    void offerPackageCommands(TComponent *component);
    // Runs the package command called commandName (the first one when empty) on the component called
    // componentName, when it has one such.
    void runPackageCommand(const QString &componentName, const QString &commandName);
    void showContextMenu(const QPoint &position);
    // Lists the tree again when a change touched the design's data components.
    void reloadTreeWhenDataChanged();
    QString dataSignature() const;

    QPointer<QWidget> FWindow;
    TppDesignDocument *FDocument;
    TppDataTree *FTree;
    RunChange FRunChange;
    QMenu *FMenu;
    QList<QAction *> FCurrentActions; // those that act on the tree's current row
    QAction *FNewSeparator = nullptr;
    QList<QAction *> FKindActions; // "New ..." of the packages' data components
    QAction *FCommandsSeparator = nullptr;
    QList<QAction *> FPackageActions; // the current row's package commands
    QHash<QString, QString> FPasswords;
    QString FDataSignature;
};
