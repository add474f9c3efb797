// Host/report/CalcComponents.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/core/Variant.h"
#include "Host/report/HostComponents.h"

#include <QHash>
#include <QString>

class TppDataPipeline;
Q_MOC_INCLUDE("Host/data/DataPipeline.h")

// The calculation types of the calculated variables, registered with Qt's meta-object system so that
// templates and designers read and show them by name.
namespace ppCalcEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// The values are not brought into the global namespace: the component set has calculation types of
// its own with the same short names.
enum TppCalcType { ctSum, ctCount, ctMin, ctMax, ctAverage };
Q_ENUM_NS(TppCalcType)
} // namespace ppCalcEnums
using ppCalcEnums::TppCalcType;

// A running calculation over a field of a pipeline: the sum, count, smallest, largest or average of the
// values of the records traversed so far. It takes each record once, when the engine moves to it, and
// starts again after its ResetGroup ends, so in a group footer it shows that group's result and
// without a reset group (in a summary) the result over every record. A value it cannot take part in
// the calculation prints "ERROR: " and why, until the next reset; the report goes on printing.
class VANDREL_HOST_EXPORT TppDBCalc : public TppCustomText
{
    Q_OBJECT
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(ppCalcEnums::TppCalcType CalcType READ CalcType WRITE SetCalcType)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

public:
    explicit TppDBCalc(TComponent *owner = nullptr);
    ~TppDBCalc() override;

    // What the calculation makes of the field's values: sum, count, minimum, maximum or average.
    TppCalcType CalcType() const { return FCalcType; }
    void SetCalcType(TppCalcType calcType) { FCalcType = calcType; }
    // How the result prints: a display format as ppFormat reads it.
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &format) { FDisplayFormat = format; }

    // The result so far: Null before any value (and a count of 0 before any record).
    Variant Value() const;
    QString GetText() override;
    // "Sum(Amount)": the calculation, since nothing is traversed in the designer.
    QString DesignText() override;

    void Init() override;
    void Clear() override;
    void Compute() override;
    void EventNotify(TppCommunicator *sender, int eventId, void *params) override;
    void SaveToCache(int pageIndex) override;
    void RestoreFromCache(int pageIndex) override;

private:
    // Everything the calculation has taken in since its last reset.
    struct Accumulator
    {
        Variant total; // the sum, or the smallest or largest value
        int valueCount = 0; // non-null values taken in
        int recordCount = 0; // records taken in, null values included
        QString error;
    };

    void takeValue(const Variant &value);

    TppCalcType FCalcType = ppCalcEnums::ctSum;
    QString FDisplayFormat;

    Accumulator FAccumulator;
    int FLastRecordComputed = 0; // the engine's record count when Compute last took a record
    // The calculation as it stood at the start of each page, so that a page can be printed again alone.
    struct PageStart
    {
        Accumulator accumulator;
        int lastRecordComputed = 0;
        bool resetOnCompute = true;
    };
    QHash<int, PageStart> FPageStarts;
};
