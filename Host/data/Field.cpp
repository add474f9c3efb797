// Host/data/Field.cpp
//
// A pipeline's description of one column; its values are read through the owning pipeline.
#include "Host/data/Field.h"

#include "Host/data/DataPipeline.h"
#include "Host/model/MadeByOwner.h"

#include <cstring>

using namespace TppFieldEnums;

TppField::TppField(TComponent *owner) : TComponent(owner)
{
    // The owner heard of this component while it was still being built and could not tell it was a
    // field; it learns now.
    if (TppDataPipeline *pipeline = DataPipeline())
        pipeline->fieldCreated(this);
}

TppField::~TppField()
{
    if (TppDataPipeline *pipeline = DataPipeline())
        pipeline->fieldRemoved(this);
}

void TppField::SetFieldName(const QString &fieldName)
{
    if (fieldName == FFieldName)
        return;
    FFieldName = fieldName;
    if (TppDataPipeline *pipeline = DataPipeline())
        pipeline->fieldRenamed();
}

void TppField::SetFieldAlias(const QString &fieldAlias)
{
    // An alias equal to the name is no alias: renaming the field later renames what users see too.
    FFieldAlias = fieldAlias == FFieldName ? QString() : fieldAlias;
    if (!FFieldAlias.isEmpty())
        ppMarkMadeByOwner(this, false); // described by someone: part of the design now
}

void TppField::SetDataTypeOrdinal(int ordinal)
{
    FDataType = ordinal >= 0 && ordinal < ppDataTypeCount ? static_cast<TppDataType>(ordinal) : dtNotKnown;
}

TppDataPipeline *TppField::DataPipeline() const
{
    return qobject_cast<TppDataPipeline *>(Owner());
}

Variant TppField::GetFieldValue() const
{
    TppDataPipeline *pipeline = DataPipeline();
    return pipeline ? pipeline->GetFieldValue(FFieldName) : Variant::Null();
}

QString TppField::GetFieldAsString() const
{
    TppDataPipeline *pipeline = DataPipeline();
    return pipeline ? pipeline->GetFieldAsString(FFieldName) : QString();
}

bool TppField::IsPropertyStored(const char *propertyName) const
{
    if (std::strcmp(propertyName, "FieldAlias") == 0)
        return !FFieldAlias.isEmpty();
    return TComponent::IsPropertyStored(propertyName);
}

TppFieldAlignment ppDefaultAlignmentFor(TppDataType dataType)
{
    return ppIsNumericType(dataType) ? taRightJustify : taLeftJustify; // numbers line up on the right
}
