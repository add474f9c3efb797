// Host/designer/ObjectInspector.cpp — the property grid: its rows, their values, and edits through
// OnEdit.
#include "Host/designer/ObjectInspector.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/designer/DataTree.h"
#include "Host/designer/DesignEdits.h"
#include "Host/designer/PictureChooser.h"
#include "Host/designer/PropertyDelegate_p.h"
#include "Host/designer/PropertyRow_p.h"
#include "Host/designer/StringListDialog.h"
#include "Host/model/Component.h"
#include "Host/model/Graphics.h"
#include "Host/output/Picture.h"
#include "Host/report/Report.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <vector>

using namespace ppUnitEnums;

namespace {

// Items keep the index of their row here.
constexpr int RowIndexRole = Qt::UserRole;
// Sub-objects nest this deep at most, so that objects that hold each other cannot loop.
constexpr int MaxDepth = 4;

// Checks the object itself first and then each parent in turn, returning the nearest TppReport. It
// returns nullptr when no ancestor is a report or when object is null.
TppReport *reportAbove(QObject *object)
{
    for (; object; object = object->parent()) {
        if (auto *report = qobject_cast<TppReport *>(object))
            return report;
    }
    return nullptr;
}

// A depth-first search over owned components. The component itself is tested before its children,
// and the first report found is returned.
TppReport *firstReportUnder(TComponent *component)
{
    if (!component)
        return nullptr;
    if (auto *report = qobject_cast<TppReport *>(component))
        return report;
    for (int i = 0; i < component->ComponentCount(); ++i) {
        if (TppReport *report = firstReportUnder(component->Components(i)))
            return report;
    }
    return nullptr;
}

} // namespace

// The delegate asks through this interface for a row, its choices, and edits. Tree items refer to
// rows by their position in the rows vector, stored under RowIndexRole.
class TppObjectInspector::Private : public TppPropertyEditing
{
public:
    explicit Private(TppObjectInspector *q) : q(q) { }

    // ---- TppPropertyEditing
    const TppPropertyRow *RowAt(const QModelIndex &index) const override
    {
        // The row index is kept only on column 0's item data, so the value column is mapped to its
        // sibling first. A missing or out-of-range index gives nullptr.
        const QVariant rowIndex = index.siblingAtColumn(0).data(RowIndexRole);
        if (!rowIndex.isValid() || rowIndex.toInt() < 0 || rowIndex.toInt() >= int(rows.size()))
            return nullptr;
        return &rows[rowIndex.toInt()];
    }

    QStringList Choices(const TppPropertyRow &row) const override
    {
        QStringList choices;
        TppPropertyRow::Target target;
        switch (row.RowKind()) {
        case TppPropertyRow::Enumeration:
            choices = row.EnumCaptions(component);
            break;
        case TppPropertyRow::Reference:
            // The empty first choice lets a reference be cleared; referenceNamed turns an empty
            // name back into nullptr.
            choices.append(QString());
            for (TComponent *candidate : referenceCandidates(row))
                choices.append(candidate->Name());
            break;
        case TppPropertyRow::Color:
            choices = ppColorNames();
            break;
        case TppPropertyRow::FieldName:
            // Fields are offered only when the row resolves to an object. The list comes from that
            // object's DataPipeline property, with relative databases found from moduleFolder.
            if (row.Resolve(component, target)) {
                auto *pipeline = qvariant_cast<TppDataPipeline *>(target.object->property("DataPipeline"));
                try {
                    for (const TppDesignField &field : ppDesignFieldsOf(pipeline, moduleFolder))
                        choices.append(field.name);
                } catch (const Exception &) {
                    // A pipeline that cannot say its fields leaves the name to be typed.
                }
            }
            break;
        default:
            break;
        }
        return choices;
    }

    void EditRow(const TppPropertyRow &row, const QVariant &input) override
    {
        if (!component)
            return;
        try {
            QVariant chosen = input;
            // A reference arrives as the chosen name and is turned into the component before
            // either write path runs. An unknown name raises, and the catch below shows it.
            if (row.RowKind() == TppPropertyRow::Reference)
                chosen = QVariant::fromValue<QObject *>(referenceNamed(row, input.toString()));
            // With several objects no comparison is made, since each object may hold a different
            // value. With one object an unchanged value returns early, so no empty edit reaches
            // OnEdit.
            if (objects().size() > 1) {
                applyToAll(row, chosen);
            } else {
                const QVariant value = row.ValueFromInput(component, chosen, unit());
                if (value == row.CurrentValue(component))
                    return;
                apply(row, value);
            }
        } catch (const Exception &error) {
            showError(error.Message());
        }
        // Reload runs after a refused value too, so the row shows again the value the property
        // kept.
        q->Reload();
    }

    void OpenRowDialog(const TppPropertyRow &row) override
    {
        if (!component)
            return;
        // What a dialog chose belongs to the object shown when it opened, and to no other.
        const QPointer<TPersistent> opened = component;
        // editRow runs only if the object the dialog opened for still exists and is still the
        // lead. A dialog accepted after the selection changed therefore writes nothing.
        const auto editRow = [this, opened, row](const QVariant &input) {
            if (opened && opened == component)
                EditRow(row, input);
        };
        switch (row.RowKind()) {
        case TppPropertyRow::StringList: {
            auto *dialog = new TppStringListDialog(q);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            TppPropertyRow::Target target;
            if (row.Resolve(component, target))
                dialog->SetLines(target.property.read(target.object).toStringList());
            QObject::connect(dialog, &QDialog::accepted, q, [editRow, dialog] { editRow(dialog->Lines()); });
            dialog->open();
            break;
        }
        case TppPropertyRow::Picture:
        case TppPropertyRow::PictureFile: {
            // The file dialog runs modally, so the row's object is still the one shown when it closes.
            const QString path = ppChoosePictureFile(q, moduleFolder);
            if (path.isEmpty())
                break;
            // A file row stores the chosen path as given back by ppPicturePathFor for the module
            // folder. A picture row stores the picture read from the file; a read that raises is
            // shown and nothing is written.
            if (row.RowKind() == TppPropertyRow::PictureFile) {
                editRow(ppPicturePathFor(path, moduleFolder));
                break;
            }
            try {
                editRow(ppReadPictureFile(path));
            } catch (const Exception &error) {
                showError(error.Message());
            }
            break;
        }
        case TppPropertyRow::Font: {
            auto *dialog = new QFontDialog(row.CurrentValue(component).value<QFont>(), q);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(dialog, &QFontDialog::fontSelected, q,
                             [editRow](const QFont &font) { editRow(font); });
            dialog->open();
            break;
        }
        case TppPropertyRow::Color: {
            auto *dialog = new QColorDialog(ppColorToQColor(row.CurrentValue(component).toInt()), q);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(dialog, &QColorDialog::colorSelected, q,
                             [editRow](const QColor &color) { editRow(color); });
            dialog->open();
            break;
        }
        default:
            break;
        }
    }

    // ---- Building and showing the rows
    void rebuild()
    {
        // Expanded rows are recorded before the tree is cleared, so the rebuild reopens the same
        // property paths.
        rememberExpanded();
        tree->clear();
        rows.clear();
        if (component)
            addRows(tree->invisibleRootItem(), TppPropertyRow::RowsOf(component, {}), 0);
        showValues();
    }

    void addRows(QTreeWidgetItem *parent, const QList<TppPropertyRow> &newRows, int depth)
    {
        for (const TppPropertyRow &row : newRows) {
            if (!sharedByAll(row))
                continue;
            auto *item = new QTreeWidgetItem(parent);
            item->setText(0, row.Path().last());
            // The index is taken before push_back, so it equals the position the row gets in rows.
            item->setData(0, RowIndexRole, int(rows.size()));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (row.IsEditable())
                flags |= row.IsCheckBox() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
            item->setFlags(flags);
            rows.push_back(row);
            // Only rows that neither edit nor expand are greyed. A read-only row that holds an
            // object keeps normal text, since its child rows may be editable.
            if (!row.IsEditable() && !row.Expands()) {
                item->setForeground(0, tree->palette().brush(QPalette::Disabled, QPalette::Text));
                item->setForeground(1, tree->palette().brush(QPalette::Disabled, QPalette::Text));
            }
            // Set rows always get their member rows. Object rows expand only while depth is below
            // MaxDepth, so a row at depth 4 shows but has no children.
            if (row.RowKind() == TppPropertyRow::Set)
                addRows(item, row.MemberRows(component), depth + 1);
            else if (row.Expands() && depth < MaxDepth)
                addRows(item, TppPropertyRow::RowsOf(row.ObjectOf(component), row.Path()), depth + 1);
            // Expansion is set after the children are added, and only on rows that expand.
            if (expandedPaths.contains(row.PropertyPath()) && row.Expands())
                item->setExpanded(true);
        }
    }

    void showValues()
    {
        // While this is true, the itemChanged signals raised by setCheckState below are not taken
        // for edits. The rollback restores the flag even if a getter raises past the inner catch.
        QScopedValueRollback showing(showingValues, true);
        const TppUnitType lengthUnit = unit();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem *item = *it;
            const TppPropertyRow &row = rows[item->data(0, RowIndexRole).toInt()];
            // A getter that raises must not take the grid down: its row shows why instead.
            try {
                // Objects that differ show no value (and a check box neither on nor off).
                const bool same = sameForAll(row, lengthUnit);
                item->setText(1, same ? row.Text(component, lengthUnit) : QString());
                if (row.IsCheckBox())
                    item->setCheckState(1,
                                        !same                          ? Qt::PartiallyChecked
                                            : row.IsChecked(component) ? Qt::Checked
                                                                       : Qt::Unchecked);
                if (row.RowKind() == TppPropertyRow::Color)
                    item->setIcon(1, same ? ppColorSwatch(row.CurrentValue(component).toInt()) : QIcon());
            } catch (const Exception &error) {
                item->setText(1, error.Message());
            }
        }
    }

    void rememberExpanded()
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // Paths of rows not in the tree stay in the set, so a sub-object hidden for a while
            // reopens when it comes back.
            const TppPropertyRow &row = rows[(*it)->data(0, RowIndexRole).toInt()];
            if ((*it)->isExpanded())
                expandedPaths.insert(row.PropertyPath());
            else
                expandedPaths.remove(row.PropertyPath());
        }
    }

    // ---- Editing
    void checkStateChanged(QTreeWidgetItem *item, int column)
    {
        // Only column 1 carries the check box. Changes made while values are being shown are not
        // user edits.
        if (showingValues || column != 1)
            return;
        const TppPropertyRow &row = rows[item->data(0, RowIndexRole).toInt()];
        if (row.IsCheckBox())
            EditRow(TppPropertyRow(row), item->checkState(1) == Qt::Checked);
    }

    void apply(const TppPropertyRow &row, const QVariant &value)
    {
        // The write checks the pointer, so running it after the object is gone raises Exception
        // instead of touching a deleted object.
        const QPointer<TPersistent> target = component;
        const QString path = row.PropertyPath();
        const std::function<void()> write = [target, row, value] {
            if (!target)
                throw Exception(QStringLiteral("%1 is no longer there").arg(row.PropertyPath()));
            row.Write(target, value);
        };
        // The description is worked out before the write, from the new value; a rename reads, for
        // example, "Rename Label3 to Total".
        const QString description = stepName(row, value);
        if (q->OnEdit)
            q->OnEdit(description, write);
        else
            write();
        // PropertyChanged is emitted only if the object survived the edit.
        if (target)
            emit q->PropertyChanged(target, path);
    }

    // The lead and the other objects shown, those still there.
    QList<TPersistent *> objects() const
    {
        // The lead comes first, then the others in the order given; objects already destroyed are
        // left out.
        QList<TPersistent *> all;
        if (component)
            all.append(component);
        for (const QPointer<TPersistent> &other : others) {
            if (other)
                all.append(other);
        }
        return all;
    }

    // Whether every object shown has the row (the same path to the same kind of value). A name
    // belongs to one object only.
    bool sharedByAll(const TppPropertyRow &row) const
    {
        const QList<TPersistent *> all = objects();
        // With one object, or none, every row counts as shared.
        if (all.size() < 2)
            return true;
        if (row.RowKind() == TppPropertyRow::Name)
            return false;
        for (TPersistent *other : all.mid(1)) {
            TppPropertyRow theirs;
            // Each other object is looked up by the same path. If one lacks the path, or holds
            // another kind of value there, the row is dropped for all.
            if (!TppPropertyRow::Find(other, row.Path(), theirs) || theirs.RowKind() != row.RowKind())
                return false;
        }
        return true;
    }

    bool sameForAll(const TppPropertyRow &row, TppUnitType lengthUnit) const
    {
        const QList<TPersistent *> all = objects();
        // Values are compared as shown text in the current unit, so two lengths count as the same
        // when they read the same. Check-box rows also compare their checked state.
        const QString lead = row.Text(component, lengthUnit);
        const bool leadChecked = row.IsCheckBox() && row.IsChecked(component);
        for (TPersistent *other : all.mid(1)) {
            if (row.Text(other, lengthUnit) != lead
                || (row.IsCheckBox() && row.IsChecked(other) != leadChecked))
                return false;
        }
        return true;
    }

    // One edit of every object shown, as one step: each object's value is worked out from its own state.
    void applyToAll(const TppPropertyRow &row, const QVariant &input)
    {
        // Targets are held as QPointers when the edit is made. The write keeps only those still
        // alive when it runs, and ppSetPropertyOnAll works out each object's value from its own
        // state.
        QList<QPointer<TPersistent>> targets;
        for (TPersistent *object : objects())
            targets.append(object);
        const TppUnitType lengthUnit = unit();
        const std::function<void()> write = [targets, row, input, lengthUnit] {
            QList<TPersistent *> live;
            for (const QPointer<TPersistent> &target : targets) {
                if (target)
                    live.append(target);
            }
            ppSetPropertyOnAll(live, row.Path(), input, lengthUnit);
        };
        // A font row sets the entire font on every object, and the description says so.
        const QString what = row.RowKind() == TppPropertyRow::Font
            ? QStringLiteral("%1 (whole font)").arg(row.PropertyPath())
            : row.PropertyPath();
        const QString description = QStringLiteral("Change %1 of %2").arg(what, ppObjectsText(objects()));
        if (q->OnEdit)
            q->OnEdit(description, write);
        else
            write();
        // Only the lead is reported as changed, under the row's path.
        if (component)
            emit q->PropertyChanged(component, row.PropertyPath());
    }

    // The undo step names what changed: "Change Label1.Font.Size", "Rename Label3 to Total".
    QString stepName(const TppPropertyRow &row, const QVariant &value) const
    {
        const auto *named = qobject_cast<const TComponent *>(component.data());
        // Objects without a component name are named by their class name instead.
        const QString owner = named && !named->Name().isEmpty()
            ? named->Name()
            : QString::fromLatin1(component->metaObject()->className());
        if (row.RowKind() == TppPropertyRow::Name)
            return QStringLiteral("Rename %1 to %2").arg(owner, value.toString());
        return QStringLiteral("Change %1.%2").arg(owner, row.PropertyPath());
    }

    void showError(const QString &message)
    {
        // One box at a time: an editor that commits again as the box takes the focus says nothing new.
        if (errorBox && errorBox->isVisible()) {
            errorBox->setText(message);
            return;
        }
        auto *box = new QMessageBox(QMessageBox::Warning, QObject::tr("Error"), message, QMessageBox::Ok, q);
        box->setObjectName(QStringLiteral("inspectorError"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        // errorBox becomes null once the box closes and deletes itself, so the next error opens a
        // new box.
        errorBox = box;
    }

    QList<TComponent *> referenceCandidates(const TppPropertyRow &row) const
    {
        // Without a root, the components of the inspected object's outermost owner are the choice.
        TComponent *scope = root;
        // Walking up from the lead, the first component with no Owner becomes the scope; the loop
        // stops as soon as a scope is set.
        for (QObject *object = component; !scope && object; object = object->parent()) {
            auto *owner = qobject_cast<TComponent *>(object);
            if (owner && !owner->Owner())
                scope = owner;
        }
        QList<TComponent *> candidates = ppReferenceCandidates(scope, row.ReferenceClass(component));
        candidates.removeAll(component.data()); // a component that points at itself makes no sense
        return candidates;
    }

    TComponent *referenceNamed(const TppPropertyRow &row, const QString &name) const
    {
        // An empty name means no reference: the property is cleared.
        if (name.isEmpty())
            return nullptr;
        for (TComponent *candidate : referenceCandidates(row)) {
            if (candidate->Name() == name)
                return candidate;
        }
        // Raises for any name that is not a candidate; EditRow catches it and shows the message.
        throw Exception(
            QStringLiteral("'%1' is not a component that %2 can refer to").arg(name, row.PropertyPath()));
    }

    TppUnitType unit() const
    {
        // The report above the lead comes first; the first report under the root is used only when
        // there is none.
        TppReport *report = reportAbove(component);
        if (!report)
            report = firstReportUnder(root);
        // Without a report lengths show as a component without one measures them.
        return report ? static_cast<TppUnitType>(report->Units()) : utInches;
    }

    TppObjectInspector *q;
    QTreeWidget *tree = nullptr;
    // While the lead exists, the others are never shown without it; when it is destroyed,
    // everything is cleared.
    QPointer<TPersistent> component; // the lead: its rows show, those the others share
    QList<QPointer<TPersistent>> others;
    QPointer<TComponent> root;
    QString moduleFolder;
    // Items refer to rows here by index, so rows is cleared and refilled only together with the
    // tree.
    std::vector<TppPropertyRow> rows;
    QSet<QString> expandedPaths;
    // Set only inside showValues, where it keeps check boxes being shown from being taken for
    // edits.
    bool showingValues = false;
    QPointer<QMessageBox> errorBox;
};

TppObjectInspector::TppObjectInspector(QWidget *parent) : QWidget(parent), d(new Private(this))
{
    d->tree = new QTreeWidget(this);
    d->tree->setObjectName(QStringLiteral("propertyTree"));
    d->tree->setColumnCount(2);
    d->tree->setHeaderLabels({tr("Property"), tr("Value")});
    // The delegate holds d, which is why the destructor removes the tree before d goes.
    d->tree->setItemDelegate(new TppPropertyDelegate(d.get(), d->tree));
    // CurrentChanged opens an editor as soon as the current cell moves, and not only on a double
    // click or the edit key.
    d->tree->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);
    // A click on the value of the current row edits it at once, without waiting to tell a double click.
    connect(d->tree, &QTreeWidget::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 1 && index.flags().testFlag(Qt::ItemIsEditable))
            d->tree->edit(index);
    });
    d->tree->setAlternatingRowColors(true);
    d->tree->setUniformRowHeights(true);
    d->tree->setRootIsDecorated(true);
    d->tree->setIndentation(12);
    d->tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    d->tree->header()->setStretchLastSection(true);
    d->tree->setColumnWidth(0, 150);
    // Every item change comes through here, but checkStateChanged acts only on check boxes in
    // column 1 outside showValues.
    connect(d->tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int column) { d->checkStateChanged(item, column); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->tree);
}

TppObjectInspector::~TppObjectInspector()
{
    // The delegate and the open dialogs refer to d: they go first.
    qDeleteAll(findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
    // Members are destroyed after this body but before QWidget deletes its children. Without this
    // line the tree and its delegate would outlive d.
    delete d->tree;
    d->tree = nullptr;
}

void TppObjectInspector::SetComponent(TPersistent *component)
{
    // A null component gives an empty list, so the grid shows no rows.
    SetComponents(component ? QList<TPersistent *> {component} : QList<TPersistent *> {});
}

void TppObjectInspector::SetComponents(const QList<TPersistent *> &components)
{
    // The destroyed connections of the objects shown until now are dropped, so their going no
    // longer clears or rebuilds this grid.
    for (const QPointer<TPersistent> &shown : d->others + QList<QPointer<TPersistent>> {d->component}) {
        if (shown)
            disconnect(shown, &QObject::destroyed, this, nullptr);
    }
    d->component = components.value(0);
    d->others.clear();
    for (TPersistent *other : components.mid(1))
        d->others.append(other);
    if (d->component) {
        // Rows and editors must not outlive their object: the grid empties as soon as it goes.
        connect(d->component, &QObject::destroyed, this, [this] {
            d->component = nullptr;
            d->others.clear();
            d->tree->clear();
            d->rows.clear();
        });
    }
    // Another object going shows the rows of those left.
    for (TPersistent *other : components.mid(1))
        connect(other, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { d->rebuild(); }, Qt::QueuedConnection);
        });
    d->rebuild();
}

QList<TPersistent *> TppObjectInspector::Components() const
{
    // Only objects still alive are returned, the lead first.
    return d->objects();
}

TPersistent *TppObjectInspector::Component() const
{
    return d->component;
}

void TppObjectInspector::SetRoot(TComponent *root)
{
    d->root = root;
    // Reload is enough because the root changes only the unit and the reference choices, not which
    // rows exist.
    Reload();
}

void TppObjectInspector::SetModuleFolder(const QString &folder)
{
    // Nothing reloads here; the folder is read the next time fields are listed or a picture is
    // chosen.
    d->moduleFolder = folder;
}

TComponent *TppObjectInspector::Root() const
{
    return d->root;
}

void TppObjectInspector::Reload()
{
    // Rows find their objects by path each time, so re-reading the values is all there is to do.
    d->showValues();
}

QTreeWidget *TppObjectInspector::PropertyTree() const
{
    return d->tree;
}
