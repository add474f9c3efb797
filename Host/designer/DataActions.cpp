// Host/designer/DataActions.cpp — the Data menu and the data tree's context menu.
#include "Host/designer/DataActions.h"

#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlDataSet.h"
#include "Host/designer/ConnectionDialog.h"
#include "Host/designer/ConnectionForm.h"
#include "Host/designer/DataEdits.h"
#include "Host/designer/DataSetDialog.h"
#include "Host/designer/DataTree.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignEdits.h"
#include "Host/model/DesignCommands.h"
#include "Host/template/Template.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

namespace {

// The data set a row of the tree stands for: the data set itself, or the one a source or pipeline reads.
TSqlDataSet *dataSetBehind(TComponent *component)
{
    // A pipeline row is followed to its data source and then to that source's data set, so a DB
    // pipeline resolves two steps down to the data set under it. When a step finds nothing, the
    // next cast gets nullptr, and the result is nullptr.
    if (auto *pipeline = qobject_cast<TppDBPipeline *>(component))
        component = pipeline->DataSource();
    if (auto *source = qobject_cast<TDataSource *>(component))
        component = source->DataSet();
    return qobject_cast<TSqlDataSet *>(component);
}

bool isDataComponent(const TComponent *component)
{
    // Any component that fails all four casts gives false, and so does nullptr for a row that
    // names none. Edit, Rename and Delete then stay disabled, and they return at once if they run
    // anyway.
    return qobject_cast<const TSqlDatabase *>(component) || qobject_cast<const TDataSet *>(component)
        || qobject_cast<const TDataSource *>(component) || qobject_cast<const TppDataPipeline *>(component);
}

} // namespace

TppDataActions::TppDataActions(QWidget *window, TppDesignDocument *document, TppDataTree *tree,
                               RunChange runChange)
    : QObject(window), FWindow(window), FDocument(document), FTree(tree), FRunChange(std::move(runChange)),
      FMenu(new QMenu(tr("&Data"), window))
{
    FMenu->setObjectName(QStringLiteral("DataMenu"));
    addAction(QStringLiteral("DataNewConnection"), tr("New &Connection…"), &TppDataActions::NewConnection);
    addAction(QStringLiteral("DataNewTable"), tr("New &Table…"), &TppDataActions::NewTable);
    addAction(QStringLiteral("DataNewQuery"), tr("New &Query…"), &TppDataActions::NewQuery);
    // Package kinds are inserted just before this separator, so they appear after New Query and
    // above Edit.
    FNewSeparator = FMenu->addSeparator();
    // These three are enabled only while the current row is a data component; updateActions sets
    // them on every row change and each time the menu shows.
    FCurrentActions = {
        addAction(QStringLiteral("DataEdit"), tr("&Edit…"), &TppDataActions::EditCurrent),
        addAction(QStringLiteral("DataRename"), tr("&Rename…"), &TppDataActions::RenameCurrent),
        addAction(QStringLiteral("DataDelete"), tr("&Delete"), &TppDataActions::DeleteCurrent),
    };
    // Package commands are appended after this separator, at the menu's very end;
    // offerPackageCommands hides it when the current row offers none.
    FCommandsSeparator = FMenu->addSeparator();
    // The kinds change only as packages come and go: they are listed afresh when the menu shows.
    connect(FMenu, &QMenu::aboutToShow, this, &TppDataActions::offerDataComponentKinds);
    // Connected after the kinds are listed, so each showing of the menu lists the kinds first and
    // then enables the row actions and rebuilds the package commands.
    connect(FMenu, &QMenu::aboutToShow, this, &TppDataActions::updateActions);
    connect(FTree, &QTreeWidget::currentItemChanged, this, &TppDataActions::updateActions);
    // Activating a row (double-click or Enter) opens the same editor as Edit…. A row that names no
    // component does nothing.
    connect(FTree, &QTreeWidget::itemActivated, this, [this] {
        if (!currentName().isEmpty())
            EditCurrent();
    });
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTree, &QWidget::customContextMenuRequested, this, &TppDataActions::showContextMenu);
    connect(FDocument, &TppDesignDocument::Changed, this, &TppDataActions::reloadTreeWhenDataChanged);
    // A replaced root only gets a fresh signature, with no reload here, so the next Changed
    // compares against the new design's data rather than the old one's.
    connect(FDocument, &TppDesignDocument::RootReplaced, this, [this] { FDataSignature = dataSignature(); });
    // Taken once at the start, so the first Changed reloads the tree only if it really touched a
    // data component.
    FDataSignature = dataSignature();
    updateActions();
}

TppDataActions::~TppDataActions() = default;

QAction *TppDataActions::addAction(const QString &name, const QString &text, void (TppDataActions::*run)())
{
    // Owned by the window, so that the window's Action(name) finds it.
    auto *action = new QAction(text, FWindow);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, run);
    FMenu->addAction(action);
    return action;
}

QString TppDataActions::folderForFiles() const
{
    // A design not saved yet has no folder of its own: a file named relative to the current folder
    // would be lost once the design is saved elsewhere, so the connection keeps the whole path.
    return FDocument->FileName().isEmpty() ? QString() : FDocument->Folder();
}

TComponent *TppDataActions::findComponent(const QString &name) const
{
    // Empty names are cut off before the search. findChild searches recursively by default, so a
    // component nested anywhere under the root is found.
    return name.isEmpty() ? nullptr : FDocument->Root()->findChild<TComponent *>(name);
}

QString TppDataActions::currentName() const
{
    return FTree->CurrentComponentName();
}

void TppDataActions::updateActions()
{
    TComponent *current = findComponent(currentName());
    const bool chosen = isDataComponent(current);
    for (QAction *action : std::as_const(FCurrentActions))
        action->setEnabled(chosen);
    // Package commands are offered only for a data component's row; on any other row the old ones
    // are just cleared.
    offerPackageCommands(chosen ? current : nullptr);
}

void TppDataActions::offerDataComponentKinds()
{
    // Later, not now, as the package commands: packages come and go while the designer runs.
    for (QAction *action : std::as_const(FKindActions)) {
        FMenu->removeAction(action);
        action->deleteLater();
    }
    FKindActions.clear();
    // Each registered kind becomes "New <caption>", with the object name DataNew plus its class
    // name; a class named TppSystemPipeline gives DataNewTppSystemPipeline.
    for (const TppDataComponentKind &kind : ppDataComponentKinds()) {
        const QString className = QString::fromLatin1(kind.componentClass->className());
        auto *action = new QAction(tr("New %1").arg(kind.caption), FWindow);
        action->setObjectName(QStringLiteral("DataNew") + className);
        // By class name, found again when chosen: the class belongs to a package that may end.
        connect(action, &QAction::triggered, this, [this, className] { NewDataComponent(className); });
        // Inserting before the separator keeps the kinds in the order ppDataComponentKinds returns
        // them.
        FMenu->insertAction(FNewSeparator, action);
        FKindActions.append(action);
    }
}

void TppDataActions::offerPackageCommands(TComponent *component)
{
    // Later, not now: this runs also while one of these actions reports its own click.
    for (QAction *action : std::as_const(FPackageActions)) {
        FMenu->removeAction(action);
        action->deleteLater();
    }
    FPackageActions.clear();
    const QList<TppDesignCommand> commands = ppDesignCommandsFor(component);
    // Hidden when the row offers nothing, so the menu does not end in a bare separator.
    FCommandsSeparator->setVisible(!commands.isEmpty());
    for (const TppDesignCommand &command : commands) {
        auto *action = new QAction(command.caption, FWindow);
        action->setObjectName(command.name);
        // By name, found again when chosen: the command's code belongs to a package that may end.
        connect(action, &QAction::triggered, this,
                [this, componentName = component->Name(), commandName = command.name] {
                    runPackageCommand(componentName, commandName);
                });
        FMenu->addAction(action);
        FPackageActions.append(action);
    }
}

void TppDataActions::runPackageCommand(const QString &componentName, const QString &commandName)
{
    TComponent *component = findComponent(componentName);
    // Commands are listed again for the component found now. If the component or the command has
    // gone since the menu was built, nothing matches and nothing runs.
    for (const TppDesignCommand &command : ppDesignCommandsFor(component)) {
        // An empty commandName matches the first command, which is how EditCurrent opens a
        // package's own editor.
        if (!commandName.isEmpty() && command.name != commandName)
            continue;
        // The mnemonic marker is stripped: "&Edit Pipeline…" becomes "Edit Pipeline…", used both
        // as the warning's title and as the undo step's description.
        const QString description = QString(command.caption).remove(QLatin1Char('&'));
        try {
            command.run(component, FWindow);
        } catch (const Exception &error) {
            QMessageBox::warning(FWindow, description, error.Message());
        }
        // What the command changed at once is one step; a window it left open has its changes taken
        // in when the designer is active again, as a properties editor's are.
        FDocument->CommitOutsideChanges(description);
        // Returning after the first match runs at most one command per click.
        return;
    }
}

void TppDataActions::showContextMenu(const QPoint &position)
{
    // Right-clicking a row makes it current first, so the menu acts on that row; on empty space
    // the current row stays as it was.
    if (QTreeWidgetItem *item = FTree->itemAt(position))
        FTree->setCurrentItem(item);
    updateActions();
    // The context menu is the Data menu itself, refreshed by updateActions, so both always offer
    // the same actions. The position is mapped from viewport coordinates.
    FMenu->popup(FTree->viewport()->mapToGlobal(position));
}

// ---- New -----------------------------------------------------------------------------------------------

void TppDataActions::NewConnection()
{
    TppConnectionDialog dialog(FWindow);
    dialog.setWindowTitle(tr("New Connection"));
    dialog.Form()->SetFolder(folderForFiles());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Taken before the change with the same function ppAddConnection uses inside it, so it is the
    // name the new connection gets; it is read afterwards to find the result.
    const QString name = ppNewConnectionName(FDocument->Root());
    FRunChange(tr("Add connection %1").arg(name), [&] {
        TSqlDatabase *database = ppAddConnection(FDocument->Root());
        dialog.Form()->ApplyTo(*database);
    });
    // If the change left no component of that name, no password is kept and the current row is not
    // moved.
    if (!findComponent(name))
        return;
    // Kept in memory under the connection's name and handed to the data set dialog; an empty
    // password keeps nothing.
    if (!dialog.Form()->Password().isEmpty())
        FPasswords.insert(name, dialog.Form()->Password());
    FTree->SetCurrentComponent(name);
}

void TppDataActions::newDataSet(bool query)
{
    // Data comes from a connection: a design without one gets one first.
    if (FDocument->Root()->findChildren<TSqlDatabase *>().isEmpty()) {
        NewConnection();
        // The user cancelled the connection dialog, so there is still nothing to read from.
        if (FDocument->Root()->findChildren<TSqlDatabase *>().isEmpty())
            return;
    }
    TppDataSetDialog dialog(FDocument->Root()->findChildren<TSqlDatabase *>(), FDocument->Folder(),
                            FPasswords, FWindow);
    dialog.setWindowTitle(query ? tr("New Query") : tr("New Table"));
    dialog.SetQuery(query);
    // When the current row is a connection, the dialog starts with it chosen.
    if (auto *current = qobject_cast<TSqlDatabase *>(findComponent(currentName())))
        dialog.SetConnection(current->Name());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TppDataSetChoice choice = dialog.Choice();
    // Predicted the same way ppAddDataSet names the chain, so the new pipeline's row can be
    // selected afterwards.
    const QString name = ppNewDataSetName(choice, FDocument->Root());
    FRunChange(choice.isQuery ? tr("Add query %1").arg(name) : tr("Add table %1").arg(name), [&] {
        // The connection is looked up by the name the dialog chose. If none matches, ppAddDataSet
        // gets nullptr and raises "Choose the connection the data comes from".
        ppAddDataSet(qobject_cast<TSqlDatabase *>(findComponent(dialog.ConnectionName())), choice,
                     FDocument->Root());
    });
    // The pipeline is selected, not the data set: table Customers selects CustomersPipeline.
    FTree->SetCurrentComponent(name + QStringLiteral("Pipeline"));
}

void TppDataActions::NewDataComponent(const QString &className)
{
    // The kind is found by class name at click time. If its package has gone since the menu was
    // built, nothing matches and nothing is added.
    for (const TppDataComponentKind &kind : ppDataComponentKinds()) {
        if (QLatin1String(kind.componentClass->className()) != className)
            continue;
        const QString name = ppNewDataComponentName(kind.baseName, FDocument->Root());
        // A class the registry cannot make raises from ppAddDataComponent. The warning names the
        // kind, and the current row stays as it was.
        try {
            FRunChange(tr("Add %1 %2").arg(kind.caption.toLower(), name),
                       [&] { ppAddDataComponent(kind.componentClass, kind.baseName, FDocument->Root()); });
        } catch (const Exception &error) {
            QMessageBox::warning(FWindow, tr("New %1").arg(kind.caption), error.Message());
            return;
        }
        FTree->SetCurrentComponent(name);
        return;
    }
}

// ---- Edit, rename, delete ------------------------------------------------------------------------------

void TppDataActions::EditCurrent()
{
    TComponent *component = findComponent(currentName());
    // Tried in order: a connection, then anything with a SQL data set behind it (the data set, its
    // source or its DB pipeline), then any other component through its first package command.
    if (auto *database = qobject_cast<TSqlDatabase *>(component))
        editConnection(database->Name());
    else if (TSqlDataSet *dataSet = dataSetBehind(component))
        editDataSet(dataSet->Name());
    else if (component)
        runPackageCommand(component->Name(), QString()); // a package's pipeline edits in its own window
}

void TppDataActions::editConnection(const QString &name)
{
    TppConnectionDialog dialog(FWindow);
    dialog.setWindowTitle(tr("Connection %1").arg(name));
    dialog.Form()->SetFolder(folderForFiles());
    // The form's password field starts empty. A password typed earlier stays in FPasswords unless
    // a new one is typed here.
    dialog.Form()->ReadFrom(*qobject_cast<TSqlDatabase *>(findComponent(name)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    FRunChange(tr("Change connection %1").arg(name), [&] {
        // Found again by name inside the change, and skipped if it is gone.
        if (auto *database = qobject_cast<TSqlDatabase *>(findComponent(name)))
            dialog.Form()->ApplyTo(*database);
    });
    // An empty field keeps the password given before.
    if (!dialog.Form()->Password().isEmpty())
        FPasswords.insert(name, dialog.Form()->Password());
}

void TppDataActions::editDataSet(const QString &name)
{
    auto *dataSet = qobject_cast<TSqlDataSet *>(findComponent(name));
    TppDataSetChoice choice;
    // The dialog is told whether this is a query; editing keeps a table a table and a query a
    // query.
    choice.isQuery = qobject_cast<TSqlQuery *>(dataSet) != nullptr;
    choice.name = name;
    if (auto *table = qobject_cast<TSqlTable *>(dataSet))
        choice.tableName = table->TableName();
    if (auto *query = qobject_cast<TSqlQuery *>(dataSet))
        choice.sql = query->SQL();
    TppDataSetDialog dialog(FDocument->Root()->findChildren<TSqlDatabase *>(), FDocument->Folder(),
                            FPasswords, FWindow);
    dialog.setWindowTitle(tr("Data Set %1").arg(name));
    // A data set with no connection passes an empty connection name.
    dialog.SetChoice(dataSet->Database() ? dataSet->Database()->Name() : QString(), choice);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FRunChange(tr("Change data set %1").arg(name), [&] {
        auto *edited = qobject_cast<TSqlDataSet *>(findComponent(name));
        if (!edited)
            return;
        // The connection is reassigned before the choice is applied. ppApplyDataSetChoice raises
        // on an empty table name or SQL.
        edited->SetDatabase(qobject_cast<TSqlDatabase *>(findComponent(dialog.ConnectionName())));
        ppApplyDataSetChoice(edited, dialog.Choice());
    });
}

void TppDataActions::RenameCurrent()
{
    const QString name = currentName();
    // Only data components can be renamed here; any other row does nothing.
    if (!isDataComponent(findComponent(name)))
        return;
    bool accepted = false;
    const QString newName = QInputDialog::getText(FWindow, tr("Rename %1").arg(name), tr("New name:"),
                                                  QLineEdit::Normal, name, &accepted)
                                .trimmed();
    if (!accepted || newName == name)
        return;
    FRunChange(tr("Rename %1 to %2").arg(name, newName),
               [&] { ppRenameComponent(findComponent(name), newName, FDocument->Root()); });
    // The password follows the connection only when a component of the new name exists afterwards,
    // that is, when the rename took place.
    if (FPasswords.contains(name) && findComponent(newName))
        FPasswords.insert(newName, FPasswords.take(name));
    FTree->SetCurrentComponent(newName);
}

void TppDataActions::DeleteCurrent()
{
    const QString name = currentName();
    TComponent *component = findComponent(name);
    if (!isDataComponent(component))
        return;
    // The first entry is the component itself. Deleting connection Database with table Customers
    // lists Database, Customers, CustomersSource and CustomersPipeline.
    const QList<TComponent *> removed = ppComponentsRemovedWith(component, FDocument->Root());
    // The user is asked only when more than the chosen component would go.
    if (removed.size() > 1) {
        QStringList others;
        for (const TComponent *other : removed.mid(1))
            others.append(other->Name());
        const auto answer = QMessageBox::question(
            FWindow, tr("Delete %1").arg(name),
            tr("Deleting %1 also deletes %2, which read from it. Whatever printed them prints nothing "
               "from them any more.\n\nDelete them all?")
                .arg(name, others.join(QStringLiteral(", "))));
        if (answer != QMessageBox::Yes)
            return;
    }
    // Found again by name inside the change, which is the step undo restores.
    FRunChange(tr("Delete %1").arg(name),
               [&] { ppRemoveDataComponent(findComponent(name), FDocument->Root()); });
}

// ---- The tree follows the data -------------------------------------------------------------------------

QString TppDataActions::dataSignature() const
{
    // The written form of every data component, joined in findChildren order, so any change to one
    // of them, or one added or removed, changes the text.
    QString signature;
    for (TComponent *component : FDocument->Root()->findChildren<TComponent *>()) {
        if (isDataComponent(component))
            signature += ppWriteComponent(component);
    }
    return signature;
}

void TppDataActions::reloadTreeWhenDataChanged()
{
    const QString signature = dataSignature();
    // Changes that touched no data component leave the text equal, and the tree is not listed
    // again.
    if (signature == FDataSignature)
        return;
    FDataSignature = signature;
    FTree->Reload();
    // Run after the reload because the current row may have gone with the change.
    updateActions();
}
