// Host/designer/ReportTreeDock.h
#pragma once
#include <QDockWidget>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QMessageBox;
class QTreeView;
class TComponent;
class TppDesignDocument;
class TppDesignSurface;
class TppReportTreeModel;

// The report tree beside the surface: what the design holds, band by band. Selecting rows selects
// their components on the surface and the other way round; F2 or a double click renames a row, as one
// step of undo, and shows why when the name is refused. A band or data component chosen alone goes to
// the inspector.
class TppReportTreeDock : public QDockWidget
{
    Q_OBJECT

public:
    TppReportTreeDock(TppDesignDocument *document, TppDesignSurface *surface, QWidget *parent = nullptr);

    QTreeView *View() const { return FView; }
    TppReportTreeModel *Model() const { return FModel; }

Q_SIGNALS:
    // One row chosen that the surface cannot select (the report, a band, a data component): the
    // inspector shows it.
    void Inspect(TComponent *component);

private:
    void rememberRows();
    void restoreRows();
    void selectOnSurface();
    void selectFromSurface();
    void showRefusal(const QString &reason);

    TppDesignSurface *FSurface;
    TppReportTreeModel *FModel;
    QTreeView *FView;
    // Name paths of the rows the user collapsed and of the selected rows, kept across a reset.
    QSet<QStringList> FCollapsed;
    QList<QStringList> FSelected;
    // Set while one side follows the other, so that the two selections do not chase each other.
    bool FSyncing = false;
    QPointer<QMessageBox> FErrorBox;
};
