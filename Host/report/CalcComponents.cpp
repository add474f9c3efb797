// Host/report/CalcComponents.cpp
//
// Running calculations printed on a report. A calculation listens to the engine for each record it
// moves to and to its reset group for the group's end; the reset itself waits for the next record, so
// a value still prints where the group it belongs to has just ended.
#include "Host/report/CalcComponents.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/DisplayFormat.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"

namespace {

QString errorText(const QString &message)
{
    return QStringLiteral("ERROR: ") + message;
}

} // namespace

TppDBCalc::TppDBCalc(TComponent *owner) : TppCustomText(owner)
{
    AddEventToNotify(ciEngineTraverse);
}

TppDBCalc::~TppDBCalc() = default;

Variant TppDBCalc::Value() const
{
    if (FCalcType == ppCalcEnums::ctCount)
        return Variant(static_cast<qint32>(FAccumulator.recordCount));
    if (FAccumulator.valueCount == 0)
        return Variant::Null();
    if (FCalcType != ppCalcEnums::ctAverage)
        return FAccumulator.total;
    const double average = FAccumulator.total.toDouble() / FAccumulator.valueCount;
    // Money stays money, so that its display format still applies.
    if (FAccumulator.total.type() == TVarType::Currency)
        return Variant(Currency::fromDouble(average));
    return Variant(average);
}

QString TppDBCalc::GetText()
{
    if (!FAccumulator.error.isEmpty())
        return errorText(FAccumulator.error);
    const Variant value = Value();
    if (FDisplayFormat.isEmpty())
        return value.toString();
    try {
        return ppFormat(FDisplayFormat, dtVariant, value);
    } catch (const Exception &error) {
        return errorText(error.Message()); // a bad format must not stop the report
    }
}

void TppDBCalc::Init()
{
    TppCustomText::Init();
    FAccumulator = {};
    FLastRecordComputed = 0;
    FPageStarts.clear();
    // The engine is the report's; a calculation moved to another report hears that one's records.
    if (TppEngine *engine = ReportEngine())
        engine->AddEventNotify(this);
}

void TppDBCalc::Clear()
{
    TppCustomText::Clear(); // the accumulator empties when the next record arrives
}

void TppDBCalc::Compute()
{
    const TppEngine *engine = ReportEngine();
    const int record = engine ? engine->RecordCount() : FLastRecordComputed + 1;
    if (record == FLastRecordComputed)
        return; // the same record announced again: each record counts once
    FLastRecordComputed = record;
    if (ResetOnCompute()) {
        FAccumulator = {};
        SetResetOnCompute(false);
    }
    ++FAccumulator.recordCount;
    if (!FAccumulator.error.isEmpty() || !DataPipeline() || DataField().isEmpty())
        return;
    try {
        takeValue(DataPipeline()->GetFieldValue(DataField()));
    } catch (const Exception &error) {
        FAccumulator.error = error.Message();
    }
}

void TppDBCalc::takeValue(const Variant &value)
{
    if (value.isNullOrEmpty() || FCalcType == ppCalcEnums::ctCount)
        return; // a missing value is no value: it neither adds nor lowers a minimum
    Variant &total = FAccumulator.total;
    const bool first = FAccumulator.valueCount == 0;
    switch (FCalcType) {
    case ppCalcEnums::ctSum:
    case ppCalcEnums::ctAverage:
        if (!value.isNumeric())
            throw Exception(QStringLiteral("Field '%1' holds '%2', which is not a number")
                                .arg(DataField(), value.toString()));
        total = first ? value : total + value;
        break;
    case ppCalcEnums::ctMin:
        if (first || Variant::compare(value, total) < 0)
            total = value;
        break;
    case ppCalcEnums::ctMax:
        if (first || Variant::compare(value, total) > 0)
            total = value;
        break;
    case ppCalcEnums::ctCount:
        break;
    }
    ++FAccumulator.valueCount;
}

void TppDBCalc::EventNotify(TppCommunicator *sender, int eventId, void *params)
{
    TppCustomText::EventNotify(sender, eventId, params);
    if (eventId == ciEngineTraverse && sender == ReportEngine())
        Compute();
    else if (eventId == ciGroupEnd && sender == ResetGroup())
        Clear();
}

void TppDBCalc::SaveToCache(int pageIndex)
{
    TppCustomText::SaveToCache(pageIndex);
    FPageStarts.insert(pageIndex, PageStart {FAccumulator, FLastRecordComputed, ResetOnCompute()});
}

void TppDBCalc::RestoreFromCache(int pageIndex)
{
    TppCustomText::RestoreFromCache(pageIndex);
    const PageStart start = FPageStarts.value(pageIndex);
    FAccumulator = start.accumulator;
    FLastRecordComputed = start.lastRecordComputed;
    SetResetOnCompute(start.resetOnCompute);
}
