// Host/data/Field.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/HostExport.h"
#include "Host/core/Variant.h"
#include "Host/model/Component.h"

#include <QString>

class TppDataPipeline;

// How a field's values line up in a column: numbers to the right, text to the left.
namespace TppFieldEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// Where a single line of a field's text sits: left, right or centred.
enum TppFieldAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TppFieldAlignment)
} // namespace TppFieldEnums
using TppFieldEnums::TppFieldAlignment;

// One column of a data pipeline, owned by that pipeline. It describes the column (name, type, sizes,
// alignment) and reads the column's value of the pipeline's current record; it holds no value itself.
class VANDREL_HOST_EXPORT TppField : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QString FieldAlias READ FieldAlias WRITE SetFieldAlias)
    // Stored as the type's ordinal, as templates store every TppDataType.
    Q_PROPERTY(int DataType READ DataTypeOrdinal WRITE SetDataTypeOrdinal)
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(TppFieldEnums::TppFieldAlignment Alignment READ Alignment WRITE SetAlignment)

public:
    explicit TppField(TComponent *owner = nullptr);
    ~TppField() override;

    // The name of the field in its pipeline, as reports ask for it.
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &fieldName);

    // The name a designer shows; the field name until one is given.
    QString FieldAlias() const { return FFieldAlias.isEmpty() ? FFieldName : FFieldAlias; }
    void SetFieldAlias(const QString &fieldAlias);

    // The type of the field's values, as the report engine types them.
    TppDataType DataType() const { return FDataType; }
    void SetDataType(TppDataType dataType) { FDataType = dataType; }
    // DataType as the ordinal templates store.
    int DataTypeOrdinal() const { return FDataType; }
    void SetDataTypeOrdinal(int ordinal); // an ordinal outside the types reads as dtNotKnown

    // Characters a column of this field needs, and bytes one value takes (0 when not fixed).
    int DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int displayWidth) { FDisplayWidth = displayWidth; }
    // Bytes one value takes (0 when not fixed).
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }

    // Where a single line of the field's text sits.
    TppFieldAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TppFieldAlignment alignment) { FAlignment = alignment; }

    // The pipeline that owns this field; nullptr for a field no pipeline owns.
    TppDataPipeline *DataPipeline() const;

    // The value of this field in the pipeline's current record: Null without a pipeline, while the
    // pipeline is closed, or when it has no current record.
    Variant GetFieldValue() const;
    // The value as its pipeline gives it as text (GetFieldAsString); empty when there is none.
    QString GetFieldAsString() const;

    bool IsPropertyStored(const char *propertyName) const override;

private:
    QString FFieldName;
    QString FFieldAlias;
    TppDataType FDataType = dtString;
    int FDisplayWidth = 10;
    int FSize = 0;
    TppFieldAlignment FAlignment = TppFieldEnums::taLeftJustify;
};

// The alignment a column of this type takes unless told otherwise: numbers right, everything else left.
VANDREL_HOST_EXPORT TppFieldAlignment ppDefaultAlignmentFor(TppDataType dataType);
