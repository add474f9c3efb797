// Host/designer/ObjectInspector.h
#pragma once
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTreeWidget;
class TComponent;
class TPersistent;

// The designer's property grid: the published properties of one object, a name and a value a row, in
// name order. Objects the properties hold (a font, a pen, the printer setup) and sets expand into rows
// of their own. Each kind of value has its editor: check boxes for booleans and set members, lists for
// enumerations, colours and references to other components, text for numbers and strings, lengths in
// the report's unit, dialogs for string lists, fonts and custom colours. Read-only properties show
// but do not edit. Every change is written into the object at once; a value the object refuses
// (Exception) is shown in a message box and the property keeps its value.
class TppObjectInspector : public QWidget
{
    Q_OBJECT

public:
    explicit TppObjectInspector(QWidget *parent = nullptr);
    ~TppObjectInspector() override;

    // The object whose published properties are shown; nullptr shows none. Forgotten when destroyed.
    void SetComponent(TPersistent *component);
    TPersistent *Component() const;
    // Several objects at once, the first leading: the rows are the lead's that every object has (the
    // same property path to the same kind of value), without the name; a value shows only where all
    // objects hold it, and an edit changes every object, each from its own state, as one edit.
    void SetComponents(const QList<TPersistent *> &components);
    QList<TPersistent *> Components() const;
    // The root whose components and pipelines references may choose among (the module or report being
    // designed), and whose report's Units say how lengths show.
    void SetRoot(TComponent *root);
    TComponent *Root() const;
    // Where the design is kept: a data field's list finds a relatively named database from there.
    void SetModuleFolder(const QString &folder);
    // Re-reads every shown value (after the component changed elsewhere: a drag, undo).
    void Reload();

    // How an edit is carried out. The designer wraps it to record undo: it calls apply() itself. When
    // unset, apply runs directly. description names the object and the property ("Change
    // Label1.Font.Size", "Rename Label3 to Total"). apply raises Exception when the object refuses the
    // value (the property then keeps its value); the inspector shows that message once OnEdit returns
    // or passes the exception on, so a wrapper records nothing when apply raises and lets the
    // exception through.
    std::function<void(const QString &description, const std::function<void()> &apply)> OnEdit;

    // The grid itself, for the designer's layout and for tests.
    QTreeWidget *PropertyTree() const;

Q_SIGNALS:
    // A property was changed through the inspector (propertyPath like "Font.Size").
    void PropertyChanged(TPersistent *component, const QString &propertyPath);

private:
    class Private;
    std::unique_ptr<Private> d;
};
