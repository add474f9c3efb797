// Host/designer/ReportTreeDock.cpp — the report tree's view, kept in step with the surface's selection.
#include "Host/designer/ReportTreeDock.h"

#include "Host/designer/DesignSurface.h"
#include "Host/designer/ReportTreeModel.h"
#include "Host/report/ReportComponent.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTreeView>

#include <functional>

// The view edits the model directly, and the model's resets and refusals flow back through the
// connections below, so the model must exist before this body runs.
TppReportTreeDock::TppReportTreeDock(TppDesignDocument *document, TppDesignSurface *surface, QWidget *parent)
    : QDockWidget(tr("Report Tree"), parent), FSurface(surface),
      FModel(new TppReportTreeModel(document, this)), FView(new QTreeView(this))
{
    setObjectName(QStringLiteral("ReportTreeDock"));
    FView->setObjectName(QStringLiteral("ReportTree"));
    FView->setModel(FModel);
    FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the Name column is editable in the model, so a double click or F2 renames through the
    // model's setData. A double click in the Kind column starts no editor.
    FView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    FView->setUniformRowHeights(true);
    FView->setIndentation(14);
    FView->header()->setStretchLastSection(true);
    FView->header()->setSectionResizeMode(TppReportTreeModel::NameColumn, QHeaderView::ResizeToContents);
    // A fresh tree shows every row open. After a reset, restoreRows opens everything again and
    // then closes only what the user had closed.
    FView->expandAll();
    setWidget(FView);

    // A reset happens only when the tree's shape changes. Expansion and selection are recorded
    // just before it and rebuilt from name paths just after.
    connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, &TppReportTreeDock::rememberRows);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TppReportTreeDock::restoreRows);
    // The surface finds its selection again by name after undo, often before the tree has its new
    // snapshot; the tree follows once it has.
    connect(FModel, &TppReportTreeModel::SnapshotTaken, this, [this] {
        // SnapshotTaken fires after every refresh, and after endResetModel when there is a reset.
        // So restoreRows has already run, and the surface's selection then overrides the
        // remembered one.
        if (!FSurface->Selection().isEmpty())
            selectFromSurface();
    });
    connect(FModel, &TppReportTreeModel::RenameRefused, this, &TppReportTreeDock::showRefusal);
    connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TppReportTreeDock::selectOnSurface);
    connect(FSurface, &TppDesignSurface::SelectionChanged, this, &TppReportTreeDock::selectFromSurface);
    // The first sync makes the tree match whatever the surface already has selected.
    selectFromSurface();
}

void TppReportTreeDock::rememberRows()
{
    // Rows are remembered as collapsed rather than expanded, so that what the change added shows open.
    FCollapsed.clear();
    FSelected.clear();
    // The lambda is a std::function so that it can call itself. Only rows with children can be
    // collapsed, so only those are recorded.
    std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &parent) {
        for (int row = 0; row < FModel->rowCount(parent); ++row) {
            const QModelIndex index = FModel->index(row, 0, parent);
            if (FModel->rowCount(index) > 0 && !FView->isExpanded(index))
                FCollapsed.insert(FModel->NamePath(index));
            visit(index);
        }
    };
    visit({});
    // selectedRows gives column 0 of each fully selected row, which is the index NamePath expects.
    for (const QModelIndex &index : FView->selectionModel()->selectedRows())
        FSelected.append(FModel->NamePath(index));
}

void TppReportTreeDock::restoreRows()
{
    // With FSyncing set, the selection rebuilt below does not reach selectOnSurface, so a reset
    // never changes the surface's selection.
    const QScopedValueRollback syncing(FSyncing, true);
    FView->expandAll();
    for (const QStringList &path : std::as_const(FCollapsed))
        FView->collapse(FModel->IndexOfNamePath(path));
    QItemSelection selection;
    for (const QStringList &path : std::as_const(FSelected)) {
        const QModelIndex index = FModel->IndexOfNamePath(path);
        if (index.isValid())
            selection.select(index, index.siblingAtColumn(TppReportTreeModel::ColumnCount - 1));
    }
    FView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TppReportTreeDock::selectOnSurface()
{
    if (FSyncing)
        return;
    const QModelIndexList rows = FView->selectionModel()->selectedRows();
    QList<TppComponent *> components;
    for (const QModelIndex &index : rows) {
        if (auto *component = qobject_cast<TppComponent *>(FModel->ComponentAt(index)))
            components.append(component);
    }
    const QList<TppComponent *> shown = FSurface->Selection();
    // The lists are compared as sets, so a different order alone does not reselect on the surface.
    // FSyncing keeps the surface's SelectionChanged from coming back into selectFromSurface.
    if (QSet<TppComponent *>(components.cbegin(), components.cend())
        != QSet<TppComponent *>(shown.cbegin(), shown.cend())) {
        const QScopedValueRollback syncing(FSyncing, true);
        FSurface->Select(components);
    }
    // For example, picking one band row alone gives no surface components: the surface is cleared
    // if it held anything, and the band goes to the inspector. Several rows with no surface
    // components send nothing.
    if (rows.size() == 1 && components.isEmpty() && FModel->ComponentAt(rows.first()))
        Q_EMIT Inspect(FModel->ComponentAt(rows.first()));
}

void TppReportTreeDock::selectFromSurface()
{
    if (FSyncing)
        return;
    const QScopedValueRollback syncing(FSyncing, true);
    QItemSelection selection;
    QModelIndex current;
    // Components the tree has no row for are skipped. The first one found becomes the current row
    // and is scrolled into view.
    for (TppComponent *component : FSurface->Selection()) {
        const QModelIndex index = FModel->IndexOf(component);
        if (!index.isValid())
            continue;
        selection.select(index, index.siblingAtColumn(TppReportTreeModel::ColumnCount - 1));
        if (!current.isValid())
            current = index;
    }
    FView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (current.isValid()) {
        // NoUpdate moves the current index without touching the selection just set.
        FView->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        FView->scrollTo(current);
    }
}

// WA_DeleteOnClose destroys a closed box, and the QPointer then reads null, so a new box is
// created next time. open() does not block, so a second refusal can arrive while the box is
// showing.
void TppReportTreeDock::showRefusal(const QString &reason)
{
    // One box at a time, as the inspector shows its errors.
    if (FErrorBox && FErrorBox->isVisible()) {
        FErrorBox->setText(reason);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Rename"), reason, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("treeError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    FErrorBox = box;
}
