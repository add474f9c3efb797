// Host/designer/PropertyRow.cpp — what each row of the object inspector shows and how typed or chosen
// input becomes the property's value.
#include "Host/designer/PropertyRow_p.h"

#include "Host/designer/DesignEdits.h"

#include "Host/core/Exception.h"
#include "Host/model/Collection.h"
#include "Host/model/Component.h"
#include "Host/model/EnumProperties.h"
#include "Host/model/Graphics.h"
#include "Host/model/LengthProperties.h"
#include "Host/output/Picture.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QMetaEnum>

#include <algorithm>
#include <cmath>

using namespace ppGraphicsEnums;

namespace {

// Published properties start after QObject's own (objectName), as templates see them.
int firstPublishedProperty()
{
    // Property indices below this count belong to TPersistent and its bases. RowsOf starts here,
    // and Resolve rejects any property index below it.
    return TPersistent::staticMetaObject.propertyCount();
}

bool isObjectPointer(const QMetaProperty &property)
{
    // The flag is set only for pointers to QObject-derived types, which is how references, fonts
    // and sub-objects are recognised.
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

const QMetaObject *pointerClass(const QMetaProperty &property)
{
    // This is null when the pointer type carries no meta-object; kindOf then gives Other.
    return property.metaType().metaObject();
}

// Whether the class lists the property in a "ppReadOnlyInDesigner" class info (names separated by
// commas): a value a template sets that users only look at, such as the version a report was stored by.
bool readOnlyInDesigner(const QMetaObject *metaObject, const char *propertyName)
{
    for (int i = 0; i < metaObject->classInfoCount(); ++i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (qstrcmp(info.name(), "ppReadOnlyInDesigner") != 0)
            continue;
        // Names are split on commas and trimmed, so "A, B" lists B as well as A.
        for (const QByteArray &listed : QByteArray(info.value()).split(',')) {
            if (listed.trimmed() == propertyName)
                return true;
        }
    }
    return false;
}

QString plainNumberText(double value)
{
    // Twelve significant digits, so a double's last-bit noise does not show: 0.1 + 0.2 shows as
    // 0.3.
    return QString::number(value, 'g', 12);
}

// Numbers are typed with "." as decimal point; the user's own decimal separator is taken as well.
double parseNumber(const QString &text, bool &ok)
{
    const QString trimmed = text.trimmed();
    // The C locale comes first, so "1.5" reads the same everywhere. Only text it rejects is tried
    // with the user's locale.
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    // Infinity and NaN count as failures, so no such value reaches a property.
    ok = ok && std::isfinite(value);
    return value;
}

QString setText(const QMetaEnum &enumerator, int flags)
{
    QStringList members;
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        // Keys of value 0 are skipped, since every set contains them. A key is listed when all its
        // bits are set: with A=1, B=2 and C=4, flags 5 give "[A,C]".
        if (enumerator.value(i) != 0 && (flags & enumerator.value(i)) == enumerator.value(i))
            members.append(QString::fromLatin1(enumerator.key(i)));
    }
    // An empty set shows as "[]".
    return QLatin1Char('[') + members.join(QLatin1Char(',')) + QLatin1Char(']');
}

QFont normalizedFont(const QFont &font)
{
    // Only the family, a whole point size and the four style flags survive. This matches what
    // Write copies into the TFont, so a value from the font dialog compares equal to what is
    // stored.
    QFont normal(font.family(), font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF()));
    normal.setBold(font.bold());
    normal.setItalic(font.italic());
    normal.setUnderline(font.underline());
    normal.setStrikeOut(font.strikeOut());
    return normal;
}

QFont fontOf(const TFont &font)
{
    // TFont becomes a QFont with the same fields that Write sets back: name, size and the four
    // styles.
    QFont qfont(font.Name(), font.Size());
    qfont.setBold(font.Style().testFlag(fsBold));
    qfont.setItalic(font.Style().testFlag(fsItalic));
    qfont.setUnderline(font.Style().testFlag(fsUnderline));
    qfont.setStrikeOut(font.Style().testFlag(fsStrikeOut));
    return qfont;
}

void collectCandidates(TComponent *component, const QMetaObject *metaObject, QList<TComponent *> &found)
{
    // Unnamed components are left out, as a reference row chooses by name. The search is
    // depth-first, with each component listed before its children.
    if (component->metaObject()->inherits(metaObject) && !component->Name().isEmpty())
        found.append(component);
    for (int i = 0; i < component->ComponentCount(); ++i)
        collectCandidates(component->Components(i), metaObject, found);
}

// Whether a class info named infoName of the class or an ancestor lists propertyName (names separated by
// commas), as "ppPictures" and "ppPictureFiles" do.
bool listedInClassInfo(const QMetaObject *metaObject, const char *infoName, const char *propertyName)
{
    const QByteArray name(propertyName);
    // classInfoCount includes the class infos of base classes, so a list declared by an ancestor
    // also counts.
    for (int i = 0; i < metaObject->classInfoCount(); ++i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (qstrcmp(info.name(), infoName) != 0)
            continue;
        for (const QByteArray &listed : QByteArray(info.value()).split(','))
            if (listed.trimmed() == name)
                return true;
    }
    return false;
}

} // namespace

TppPropertyRow::TppPropertyRow(QStringList path, Kind kind, bool writable)
    : FPath(std::move(path)), FKind(kind), FWritable(writable)
{
}

QString TppPropertyRow::PropertyPath() const
{
    // A set member's last step names a flag, not a property, so it is dropped: ["Options", "A"]
    // gives "Options".
    const QStringList path = FKind == SetMember ? FPath.mid(0, FPath.size() - 1) : FPath;
    return path.join(QLatin1Char('.'));
}

bool TppPropertyRow::IsEditable() const
{
    // Sets change through their member rows, sub-objects through their own rows, and Other rows
    // not at all.
    switch (FKind) {
    case Set:
    case SubObject:
    case Other:
        return false;
    case Font:
        return true; // through the font dialog, whatever the property's own writability
    default:
        return FWritable;
    }
}

TppPropertyRow::Kind TppPropertyRow::kindOf(const QMetaObject *objectClass, const QMetaProperty &property)
{
    // Pointer types are tested in this order and the first match wins. Collections show as Other
    // and do not expand.
    if (isObjectPointer(property)) {
        const QMetaObject *metaObject = pointerClass(property);
        if (!metaObject)
            return Other;
        if (metaObject->inherits(&TComponent::staticMetaObject))
            return Reference;
        if (metaObject->inherits(&TFont::staticMetaObject))
            return Font;
        if (metaObject->inherits(&TCollection::staticMetaObject))
            return Other;
        return metaObject->inherits(&TPersistent::staticMetaObject) ? SubObject : Other;
    }
    // Flags are tested before enumerations, so a set property shows as a set.
    if (property.isFlagType())
        return Set;
    if (property.isEnumType())
        return Enumeration;
    // This is tested before the integer cases, so a colour held in an int shows as a colour.
    if (ppIsColorProperty(property))
        return Color;
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        // The object's own class is asked: a subclass may name an inherited property a length.
        if (ppIsLengthProperty(objectClass, property.name()))
            return Length;
        // An integer property with an enumeration mapped to it by name lists that enumeration's
        // values.
        return ppEnumOfProperty(objectClass, property.name()).isValid() ? Enumeration : Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Float;
    case QMetaType::QByteArray:
        // A byte array is a picture only when the class lists it; any other byte array shows only
        // its size.
        return listedInClassInfo(objectClass, "ppPictures", property.name()) ? Picture : Other;
    case QMetaType::QString:
        if (listedInClassInfo(objectClass, "ppPictureFiles", property.name()))
            return PictureFile;
        // A field name beside a pipeline reference offers that pipeline's fields.
        if (qstrcmp(property.name(), "DataField") == 0 && objectClass->indexOfProperty("DataPipeline") >= 0)
            return FieldName;
        return String;
    case QMetaType::QStringList:
        return StringList;
    default:
        return Other;
    }
}

QList<TppPropertyRow> TppPropertyRow::RowsOf(const TPersistent *object, const QStringList &prefix)
{
    QList<TppPropertyRow> rows;
    if (!object)
        return rows;
    const QMetaObject *metaObject = object->metaObject();
    // There is one row per published property, with prefix naming the path to the object that
    // holds it.
    for (int i = firstPublishedProperty(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        rows.append(TppPropertyRow(
            prefix + QStringList(QString::fromLatin1(property.name())), kindOf(metaObject, property),
            property.isWritable() && !readOnlyInDesigner(metaObject, property.name())));
    }
    // Rows are ordered by their own name, ignoring case, whatever their nesting.
    std::sort(rows.begin(), rows.end(), [](const TppPropertyRow &a, const TppPropertyRow &b) {
        return a.FPath.last().compare(b.FPath.last(), Qt::CaseInsensitive) < 0;
    });
    // Only top-level components get the Name row, placed first. Resolve and Write treat it apart
    // from properties.
    if (prefix.isEmpty() && qobject_cast<const TComponent *>(object))
        rows.prepend(TppPropertyRow({QStringLiteral("Name")}, Name, true));
    return rows;
}

QList<TppPropertyRow> TppPropertyRow::MemberRows(TPersistent *inspected) const
{
    QList<TppPropertyRow> rows;
    Target target;
    // Only a set row has members; any other row, or one that no longer resolves, gives none.
    if (FKind != Set || !Resolve(inspected, target))
        return rows;
    const QMetaEnum enumerator = target.property.enumerator();
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        // Zero-valued keys get no row, as in setText.
        if (enumerator.value(i) != 0)
            rows.append(TppPropertyRow(FPath + QStringList(QString::fromLatin1(enumerator.key(i))), SetMember,
                                       FWritable));
    }
    return rows;
}

bool TppPropertyRow::Find(TPersistent *object, const QStringList &path, TppPropertyRow &row)
{
    // Each step of path is looked up among the rows of the level above. For ["Font", "Size"],
    // "Font" is found first, then "Size" among the rows of the font object.
    QList<TppPropertyRow> rows = RowsOf(object, {});
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        const QStringList prefix = path.mid(0, depth + 1);
        const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const TppPropertyRow &candidate) {
            return candidate.FPath == prefix;
        });
        // The first step with no matching row ends the search.
        if (found == rows.cend())
            return false;
        if (depth + 1 == path.size()) {
            row = *found;
            return true;
        }
        if (found->FKind == Set)
            rows = found->MemberRows(object);
        else if (found->Expands())
            rows = RowsOf(found->ObjectOf(object), prefix);
        else
            return false;
    }
    return false;
}

bool TppPropertyRow::Resolve(TPersistent *inspected, Target &target) const
{
    // The target is reset first, so a failure leaves nothing from an earlier call.
    target = Target();
    if (!inspected || FPath.isEmpty())
        return false;
    // A Name row leaves target.property invalid; only the object is set.
    if (FKind == Name) {
        target.object = qobject_cast<TComponent *>(inspected);
        return target.object != nullptr;
    }
    const qsizetype propertyCount = FKind == SetMember ? FPath.size() - 1 : FPath.size();
    TPersistent *object = inspected;
    for (qsizetype i = 0; i < propertyCount; ++i) {
        const QMetaObject *metaObject = object->metaObject();
        // indexOfProperty gives -1 for an unknown name, which is below the first published index
        // and so fails as well.
        const int index = metaObject->indexOfProperty(FPath[i].toLatin1().constData());
        if (index < firstPublishedProperty())
            return false;
        const QMetaProperty property = metaObject->property(index);
        if (i + 1 == propertyCount) {
            target.object = object;
            target.property = property;
            return true;
        }
        // An inner step passes through a sub-object (a font, a pen), never into another component.
        auto *sub = qobject_cast<TPersistent *>(qvariant_cast<QObject *>(property.read(object)));
        if (!sub || qobject_cast<TComponent *>(sub))
            return false;
        object = sub;
    }
    return false;
}

QMetaEnum TppPropertyRow::enumeratorOf(const Target &target)
{
    // This covers a true enum property, or an integer property with an enumeration mapped to it by
    // name.
    if (target.property.isEnumType())
        return target.property.enumerator();
    return ppEnumOfProperty(target.object->metaObject(), target.property.name());
}

QStringList TppPropertyRow::EnumCaptions(TPersistent *inspected) const
{
    Target target;
    if (FKind != Enumeration || !Resolve(inspected, target))
        return {};
    return ppEnumCaptions(enumeratorOf(target));
}

TPersistent *TppPropertyRow::ObjectOf(TPersistent *inspected) const
{
    Target target;
    // This is null for rows that do not expand, for sets, and for values that are components.
    if (!Expands() || FKind == Set || !Resolve(inspected, target))
        return nullptr;
    auto *sub = qobject_cast<TPersistent *>(qvariant_cast<QObject *>(target.property.read(target.object)));
    return qobject_cast<TComponent *>(sub) ? nullptr : sub;
}

const QMetaObject *TppPropertyRow::ReferenceClass(TPersistent *inspected) const
{
    Target target;
    if (FKind != Reference || !Resolve(inspected, target))
        return nullptr;
    return pointerClass(target.property);
}

QVariant TppPropertyRow::CurrentValue(TPersistent *inspected) const
{
    Target target;
    if (!Resolve(inspected, target))
        return {};
    switch (FKind) {
    case Name:
        // Resolve set target.object for a Name row only if the cast to TComponent succeeded.
        return static_cast<TComponent *>(target.object)->Name();
    case SetMember:
        // A member row returns the whole set as an int; IsChecked tests the member's bits.
        return target.property.read(target.object).toInt();
    case Font:
        if (const auto *font = qobject_cast<TFont *>(ObjectOf(inspected)))
            return fontOf(*font);
        return {};
    case Reference:
        // Whatever its declared pointer type, a reference comes back as a QObject pointer.
        return QVariant::fromValue(qvariant_cast<QObject *>(target.property.read(target.object)));
    case Enumeration:
    case Set:
    case Color:
        return target.property.read(target.object).toInt();
    default:
        return target.property.read(target.object);
    }
}

bool TppPropertyRow::IsChecked(TPersistent *inspected) const
{
    Target target;
    if (!Resolve(inspected, target))
        return false;
    if (FKind == Boolean)
        return target.property.read(target.object).toBool();
    if (FKind != SetMember)
        return false;
    bool ok = false;
    // A member is checked only when all its bits are set: with flags 6 and a member value of 2, 6
    // & 2 equals 2, so it is checked.
    const int member = target.property.enumerator().keyToValue(FPath.last().toLatin1().constData(), &ok);
    return ok && (target.property.read(target.object).toInt() & member) == member;
}

QString TppPropertyRow::Text(TPersistent *inspected, TppUnitType unit) const
{
    Target target;
    if (!Resolve(inspected, target))
        return {};
    // A Name row has no property to read.
    const QVariant value = FKind == Name ? QVariant() : target.property.read(target.object);
    switch (FKind) {
    case Name:
        return static_cast<TComponent *>(target.object)->Name();
    case Boolean:
    case SetMember:
        return IsChecked(inspected) ? QStringLiteral("True") : QStringLiteral("False");
    case Enumeration:
        // A value outside the type (set in code) shows as its number rather than as nothing.
        return ppEnumCaption(enumeratorOf(target), value.toInt());
    case Set:
        return setText(target.property.enumerator(), value.toInt());
    case Integer:
        return value.toString();
    case Length:
        return ppLengthText(value.toInt(), unit);
    case Float:
        return plainNumberText(value.toDouble());
    case String:
    case FieldName:
    case PictureFile:
        return value.toString();
    case Picture: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            return QStringLiteral("(none)");
        // The bytes are decoded to report their format. Bytes that do not decode still show their
        // size.
        const std::shared_ptr<const TppPicture> picture = ppSharedPicture(bytes);
        return picture->IsValid()
            ? QStringLiteral("(%1, %2 bytes)").arg(picture->FormatName()).arg(bytes.size())
            : QStringLiteral("(unreadable, %1 bytes)").arg(bytes.size());
    }
    case StringList: {
        const QStringList lines = value.toStringList();
        // This gives "(1 line)" or "(3 lines)"; an empty list shows "(TStrings)".
        return lines.isEmpty()
            ? QStringLiteral("(TStrings)")
            : QStringLiteral("(%1 line%2)").arg(lines.size()).arg(lines.size() == 1 ? "" : "s");
    }
    case Color:
        return ppColorToString(value.toInt());
    case Font: {
        const auto *font = qobject_cast<TFont *>(ObjectOf(inspected));
        return font ? QStringLiteral("(TFont) %1, %2 pt").arg(font->Name()).arg(font->Size()) : QString();
    }
    case SubObject: {
        const QObject *sub = qvariant_cast<QObject *>(value);
        return sub ? QStringLiteral("(%1)").arg(QString::fromLatin1(sub->metaObject()->className()))
                   : QString();
    }
    case Reference: {
        const auto *component = qobject_cast<TComponent *>(qvariant_cast<QObject *>(value));
        return component ? component->Name() : QString();
    }
    case Other:
        // An object value shows its class name, a byte array its size, and anything else its text.
        if (const QObject *object = qvariant_cast<QObject *>(value))
            return QStringLiteral("(%1)").arg(QString::fromLatin1(object->metaObject()->className()));
        if (value.metaType().id() == QMetaType::QByteArray)
            return QStringLiteral("(%1 bytes)").arg(value.toByteArray().size());
        return value.toString();
    }
    return {};
}

QVariant TppPropertyRow::ValueFromInput(TPersistent *inspected, const QVariant &input, TppUnitType unit) const
{
    Target target;
    // The inspected object may have changed since the row was built; the message names the row's
    // path.
    if (!Resolve(inspected, target))
        throw Exception(QStringLiteral("%1 is no longer there").arg(PropertyPath()));
    const QString text = input.toString();
    switch (FKind) {
    case Name:
        // Surrounding spaces are dropped from names; Write checks the rest.
        return text.trimmed();
    case Boolean:
        return input.toBool();
    case SetMember: {
        bool ok = false;
        const int member = target.property.enumerator().keyToValue(FPath.last().toLatin1().constData(), &ok);
        const int flags = target.property.read(target.object).toInt();
        // The result is the whole set with one member changed. With flags 5 and a member of 4,
        // False gives 1 and True leaves 5.
        return input.toBool() ? (flags | member) : (flags & ~member);
    }
    case Enumeration: {
        const QMetaEnum enumerator = enumeratorOf(target);
        int value = 0;
        // Text that is not one of the enumeration's values throws, naming the enumeration.
        if (!ppEnumValueOf(enumerator, text, value))
            throw Exception(QStringLiteral("'%1' is not a value of %2")
                                .arg(text, QString::fromLatin1(enumerator.enumName())));
        return value;
    }
    case Integer: {
        bool ok = false;
        // The text is read as 64 bits and then range-checked, so "3000000000" is rejected rather
        // than wrapped.
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok || value < INT32_MIN || value > INT32_MAX)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return static_cast<int>(value);
    }
    case Length: {
        bool ok = false;
        const double value = parseNumber(text, ok);
        // Checked in thousandths, where an int must hold it.
        if (!ok || std::fabs(static_cast<double>(ppToMMThousandths(1, unit))) * std::fabs(value) > INT32_MAX)
            throw Exception(QStringLiteral("'%1' is not a valid length").arg(text));
        return ppToMMThousandths(value, unit);
    }
    case Float: {
        bool ok = false;
        const double value = parseNumber(text, ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid number").arg(text));
        return value;
    }
    case String:
    case FieldName:
    case PictureFile:
        return text;
    case Picture:
        return input.toByteArray();
    case StringList:
        return input.toStringList();
    case Color: {
        // A QColor, as the colour dialog gives, is converted directly. Anything else is read as
        // text.
        if (input.metaType().id() == QMetaType::QColor)
            return static_cast<int>(ppQColorToColor(input.value<QColor>()));
        TColor color = 0;
        if (!ppStringToColor(text, color))
            throw Exception(QStringLiteral("'%1' is not a colour").arg(text));
        return static_cast<int>(color);
    }
    case Font:
        // The font is reduced to the fields Write keeps.
        return normalizedFont(input.value<QFont>());
    case Reference: {
        // An object that is not a component becomes a null reference, which clears the property.
        auto *component = qobject_cast<TComponent *>(input.value<QObject *>());
        return QVariant::fromValue(static_cast<QObject *>(component));
    }
    case Set:
    case SubObject:
    case Other:
        break;
    }
    // Set, sub-object and Other rows have no value of their own to enter.
    throw Exception(QStringLiteral("%1 cannot be changed here").arg(PropertyPath()));
}

void TppPropertyRow::Write(TPersistent *inspected, const QVariant &value) const
{
    Target target;
    if (!Resolve(inspected, target))
        throw Exception(QStringLiteral("%1 is no longer there").arg(PropertyPath()));
    if (FKind == Name) {
        auto *component = static_cast<TComponent *>(target.object);
        // Names must be unique in the whole design, whose root is the top of the tree.
        QObject *root = component;
        while (root->parent())
            root = root->parent();
        auto *design = qobject_cast<TComponent *>(root);
        ppRenameComponent(component, value.toString(), design ? design : component);
        return;
    }
    if (FKind == Font) {
        // The font's fields are written into the existing TFont; the object itself is not
        // replaced.
        auto *font = qobject_cast<TFont *>(ObjectOf(inspected));
        if (!font)
            throw Exception(QStringLiteral("%1 is no longer there").arg(PropertyPath()));
        const QFont qfont = value.value<QFont>();
        TFontStyles style;
        style.setFlag(fsBold, qfont.bold());
        style.setFlag(fsItalic, qfont.italic());
        style.setFlag(fsUnderline, qfont.underline());
        style.setFlag(fsStrikeOut, qfont.strikeOut());
        font->SetName(qfont.family());
        font->SetSize(qfont.pointSize());
        font->SetStyle(style);
        return;
    }
    QVariant written = value;
    if (FKind == Reference) {
        // A reference is written as the property's own pointer type, a null one included.
        QObject *component = value.value<QObject *>();
        // A variant of the property's declared pointer type is built, holding the same pointer. A
        // null pointer stays null.
        written = QVariant(target.property.metaType(), &component);
    }
    // A write the property rejects is reported with its path.
    if (!target.property.write(target.object, written))
        throw Exception(QStringLiteral("%1 cannot be set to this value").arg(PropertyPath()));
}

QList<TComponent *> ppReferenceCandidates(TComponent *root, const QMetaObject *metaObject)
{
    QList<TComponent *> found;
    // A null root or class gives an empty list.
    if (root && metaObject)
        collectCandidates(root, metaObject, found);
    return found;
}

QString ppLengthText(int lengthMMThou, TppUnitType unit)
{
    // Example: 210000 gives "210" in millimetres and "8.26771653543" in inches, to 12 significant
    // digits.
    return plainNumberText(ppFromMMThousandths(lengthMMThou, unit));
}
