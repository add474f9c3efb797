// Host/designer/PropertyRow_p.h
#pragma once
#include "Host/core/Units.h"

#include <QList>
#include <QMetaProperty>
#include <QStringList>
#include <QVariant>

class TComponent;
class TPersistent;

// One row of the object inspector: a published property reached from the inspected object through a
// path of property names ("Font", "Size"). A set's rows for its members add the member's name to the
// set's path ("Font", "Style", "fsBold"). Rows hold names, never pointers, so a row whose object went
// away simply finds nothing.
class TppPropertyRow
{
public:
    // How the row shows and takes its value.
    enum Kind {
        Name, // the component's name, set through TComponent::SetName
        Boolean,
        Enumeration, // a Q_ENUM property, or an int one a "ppEnums" class info names: shown by caption
        Set, // expands into its members
        SetMember, // one member of a set, a check box
        Integer,
        Length, // an int in thousandths of a millimetre, shown in the report's unit
        Float,
        String,
        FieldName, // a field of the object's DataPipeline: typed, or chosen among the pipeline's fields
        StringList,
        Picture, // a picture file's bytes (a "ppPictures" class info names it), loaded from a file
        PictureFile, // the name of a picture file (a "ppPictureFiles" class info): typed or chosen
        Color,
        Font, // a TFont: expands, and its button opens a font dialog
        SubObject, // other published objects (pens, brushes, the printer setup): expands
        Reference, // another component, chosen among those under the root
        Other, // a type the inspector cannot edit, shown as text
    };

    TppPropertyRow() = default;
    TppPropertyRow(QStringList path, Kind kind, bool writable);

    const QStringList &Path() const { return FPath; }
    // "Font.Size"; a set member's row names its set ("Font.Style").
    QString PropertyPath() const;
    Kind RowKind() const { return FKind; }
    // Whether the user may change the value here (sets and sub-objects change through their rows).
    bool IsEditable() const;
    bool IsCheckBox() const { return FKind == Boolean || FKind == SetMember; }
    bool Expands() const { return FKind == Set || FKind == Font || FKind == SubObject; }

    // The rows of object's published properties under prefix, in name order, with a Name row first for
    // a component shown at the top.
    static QList<TppPropertyRow> RowsOf(const TPersistent *object, const QStringList &prefix);
    // The rows of a set row's members.
    QList<TppPropertyRow> MemberRows(TPersistent *inspected) const;
    // The row at path among object's rows as the inspector builds them (through sub-objects and set
    // members); false when object has no row there.
    static bool Find(TPersistent *object, const QStringList &path, TppPropertyRow &row);

    // The object that holds the property and the property itself, reached from inspected; false when
    // the path leads nowhere any more.
    struct Target
    {
        TPersistent *object = nullptr;
        QMetaProperty property;
    };
    bool Resolve(TPersistent *inspected, Target &target) const;

    // The value as the inspector shows it; lengths in unit.
    QString Text(TPersistent *inspected, TppUnitType unit) const;
    bool IsChecked(TPersistent *inspected) const;
    // For rows that expand: the object the row stands for.
    TPersistent *ObjectOf(TPersistent *inspected) const;
    // What an enumeration row offers: its type's captions (or keys), in the type's order.
    QStringList EnumCaptions(TPersistent *inspected) const;
    // The class a reference must be of.
    const QMetaObject *ReferenceClass(TPersistent *inspected) const;

    // What the property becomes when the user enters input (text typed or chosen, a bool for check
    // boxes, a QFont from the font dialog, a QColor from the colour dialog, a component for a
    // reference, a QStringList): raises Exception when input is no value of the property.
    QVariant ValueFromInput(TPersistent *inspected, const QVariant &input, TppUnitType unit) const;
    // The property's value now, comparable with ValueFromInput's.
    QVariant CurrentValue(TPersistent *inspected) const;
    // Writes a value from ValueFromInput; the setter's Exception passes through.
    void Write(TPersistent *inspected, const QVariant &value) const;

private:
    static Kind kindOf(const QMetaObject *objectClass, const QMetaProperty &property);
    // The type of an enumeration row: the property's own, or the one a "ppEnums" class info names.
    static QMetaEnum enumeratorOf(const Target &target);

    QStringList FPath;
    Kind FKind = Other;
    bool FWritable = false;
};

// The components under root (root included) whose class is metaObject or derives from it, named, in
// the order their owners list them.
QList<TComponent *> ppReferenceCandidates(TComponent *root, const QMetaObject *metaObject);

// Lengths as the inspector shows them: "12.5", whatever the user's locale.
QString ppLengthText(int lengthMMThou, TppUnitType unit);
