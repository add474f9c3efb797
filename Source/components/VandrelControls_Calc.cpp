// Source/components/VandrelControls_Calc.cpp
//
// The calculated field, which prints a running count, sum, minimum, maximum or average of a data
// field and starts again with its reset group, and the coded field, which prints the text a list of
// codes gives a numeric value.
#include "Source/components/VandrelControls.h"
#include "Source/components/VandrelControls_p.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/Band.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"

#include <cmath>

namespace {

// What the designer shows in front of a calculation's field name, so that the kind of calculation can
// be told at a glance: +Amount is a sum of Amount.
QString calculationMark(tQxCalculationTypes calcType)
{
    switch (calcType) {
    case tQxCalculationTypes::ctCount:
        return QStringLiteral("#");
    case tQxCalculationTypes::ctSum:
        return QStringLiteral("+");
    case tQxCalculationTypes::ctMin:
        return QStringLiteral("<");
    case tQxCalculationTypes::ctMax:
        return QStringLiteral(">");
    case tQxCalculationTypes::ctAverage:
        return QStringLiteral("/");
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TQxDBCalc
// ---------------------------------------------------------------------------------------------------

TQxDBCalc::TQxDBCalc(TComponent *owner) : TQxCustomText(owner)
{
    resetCalculation();
}

void TQxDBCalc::resetCalculation()
{
    FLastRecNo = -1;
    FFirstRecNo = DataPipeline() ? DataPipeline()->RecordIndex() : 0;
    FLastCountSeen = -1;
    FCount = 0;
    FValueCount = 0;
    FAccumulator = Variant::Null();
    FError.clear();
}

void TQxDBCalc::SetCalcType(tQxCalculationTypes value)
{
    if (value == FCalcType)
        return;
    FCalcType = value;
    resetCalculation();
    notifyDesigner();
}

void TQxDBCalc::SetDataField(const QString &fieldName)
{
    TQxCustomText::SetDataField(fieldName);
    resetCalculation();
    notifyDesigner();
}

void TQxDBCalc::SetBand(TppBand *aBand)
{
    if (aBand && aBand != Band())
        aBand->InsertComponent(this);
    if (!IsDesigning() || IsLoadingOrReading())
        return;
    // A calculation dropped into a group's header or footer is almost always meant for that group.
    const auto *groupBand = qobject_cast<const TppGroupBand *>(aBand);
    SetResetGroup(groupBand ? groupBand->Group() : nullptr);
}

void TQxDBCalc::DoOnGroupBreak()
{
    if (OnGroupBreak)
        OnGroupBreak(this);
    sendScriptEvent(raEventId::OnGroupBreak, QStringLiteral("OnGroupBreak"));
}

void TQxDBCalc::DoOnCalc()
{
    if (OnCalc)
        OnCalc(this, FResult);
    sendScriptEvent(raEventId::OnCalc, QStringLiteral("OnCalc"), &FResult);
}

void TQxDBCalc::Init()
{
    TQxCustomText::Init();
    // A new run starts from nothing, even where something prints before the first record.
    resetCalculation();
    FResult = Variant::Null();
    FPageStarts.clear();
}

void TQxDBCalc::Clear()
{
    TQxCustomText::Clear();
    resetCalculation();
}

void TQxDBCalc::Compute()
{
    if (ResetOnCompute()) {
        resetCalculation();
        DoOnGroupBreak();
    }
    // The count comes from where the pipeline is, so a record announced twice still counts once.
    if (CheckForPipelineData()) {
        const qint32 recordNo = DataPipeline()->RecordIndex();
        if (recordNo != FLastRecNo) {
            FCount = recordNo - FFirstRecNo + 1;
            FLastRecNo = recordNo;
        }
    }
    // The base records the text, which takes the new count into the running value.
    TQxCustomText::Compute();
}

void TQxDBCalc::GetFieldValue(Variant &aValue)
{
    if (!CheckForPipelineData()) {
        TQxCustomText::GetFieldValue(aValue);
        if (FUsingPlaceholder)
            aValue = Variant(calculationMark(FCalcType) + aValue.toString());
        return;
    }

    FUsingPlaceholder = false;
    if (FCount != FLastCountSeen) {
        FLastCountSeen = FCount;
        if (FError.isEmpty()) {
            try {
                Variant value = Variant::Null();
                TQxCustomText::GetFieldValue(value);
                if (!FUsingPlaceholder)
                    accumulate(value);
            } catch (const Exception &error) {
                FError = error.Message();
            }
        }
    }
    if (!FError.isEmpty()) {
        // Printed as it is: the running value is wrong until the next reset, and the error says why.
        aValue = Variant(qxErrorText(FError));
        FUsingPlaceholder = true;
        return;
    }
    aValue = FResult;
}

void TQxDBCalc::accumulate(const Variant &value)
{
    // A missing value neither adds to a sum nor lowers a minimum: it would blank the whole result.
    const bool hasValue = !value.isNullOrEmpty();
    const bool first = FAccumulator.isNullOrEmpty();
    switch (FCalcType) {
    case tQxCalculationTypes::ctCount:
        FAccumulator = Variant(FCount);
        break;
    case tQxCalculationTypes::ctSum:
    case tQxCalculationTypes::ctAverage:
        if (hasValue) {
            FAccumulator = first ? value : FAccumulator + value;
            ++FValueCount;
        }
        break;
    case tQxCalculationTypes::ctMin:
        if (hasValue && (first || value < FAccumulator))
            FAccumulator = value;
        break;
    case tQxCalculationTypes::ctMax:
        if (hasValue && (first || value > FAccumulator))
            FAccumulator = value;
        break;
    }

    if (FCalcType == tQxCalculationTypes::ctAverage && FValueCount >= 2)
        FResult = Variant(FAccumulator.toDouble() / FValueCount);
    else
        FResult = FAccumulator;
    DoOnCalc();
}

void TQxDBCalc::DoFormat(const Variant &aValue, QString &aText)
{
    TppDataType dataType = dtString;
    if (FCalcType == tQxCalculationTypes::ctCount)
        dataType = dtLongint;
    else if (FCalcType == tQxCalculationTypes::ctAverage)
        dataType = dtDouble;
    else if (DataPipeline() && !DataField().isEmpty())
        dataType = DataPipeline()->GetFieldDataType(DataField());
    // No default format by type: without a display format a result prints as its plain value.
    formatText(dataType, aValue, aText, [&] {
        return DisplayFormat().isEmpty() ? aValue.toString() : QxFormat(DisplayFormat(), dataType, aValue);
    });
}

TQxDBCalc::CalcState TQxDBCalc::calcState() const
{
    return {FResult, FAccumulator, FLastCountSeen, FCount, FFirstRecNo, FLastRecNo, FValueCount, FError};
}

void TQxDBCalc::setCalcState(const CalcState &state)
{
    FResult = state.result;
    FAccumulator = state.accumulator;
    FLastCountSeen = state.lastCountSeen;
    FCount = state.count;
    FFirstRecNo = state.firstRecNo;
    FLastRecNo = state.lastRecNo;
    FValueCount = state.valueCount;
    FError = state.error;
}

void TQxDBCalc::SaveToCache(int aIndex)
{
    TQxCustomText::SaveToCache(aIndex);
    FPageStarts.insert(aIndex, calcState());
}

void TQxDBCalc::RestoreFromCache(int aIndex)
{
    TQxCustomText::RestoreFromCache(aIndex);
    setCalcState(FPageStarts.value(aIndex));
}

// ---------------------------------------------------------------------------------------------------
// TQxCodedField
// ---------------------------------------------------------------------------------------------------

TQxCodedField::TQxCodedField(TComponent *owner) : TQxCustomText(owner) { }

void TQxCodedField::SetCodeValues(const QStringList &value)
{
    FCodeValues = value;
    notifyDesigner();
}

void TQxCodedField::SetBaseValue(int value)
{
    if (value == FBaseValue)
        return;
    FBaseValue = value;
    notifyDesigner();
}

void TQxCodedField::GetFieldValue(Variant &aValue)
{
    Variant value = Variant::Null();
    TQxCustomText::GetFieldValue(value);
    // Text is never translated: a code list stands for numbers only.
    if (FUsingPlaceholder || value.isEmpty() || value.type() == TVarType::String) {
        aValue = value;
        return;
    }
    if (value.isNull())
        value = Variant(0);
    if (FCodeValues.isEmpty()) {
        aValue = value;
        return;
    }
    const qint64 number = static_cast<qint64>(std::trunc(value.toDouble()));
    qint64 index = number - FBaseValue;
    const qint64 codeCount = FCodeValues.size();
    if (index >= codeCount)
        index %= codeCount; // past the end of the list the codes start again
    aValue = index < 0 ? value : Variant(FCodeValues.at(static_cast<qsizetype>(index)));
}

void TQxCodedField::DoFormat(const Variant &aValue, QString &aText)
{
    aText = aValue.toString();
}

// ---------------------------------------------------------------------------------------------------
// Scripting description and registration
// ---------------------------------------------------------------------------------------------------

tQxDBCalcRTTI::tQxDBCalcRTTI() : tVandrelCustomComponentRTTI(&TQxDBCalc::staticMetaObject)
{
    AddEvent(QStringLiteral("OnCalc"), raEventId::OnCalc)
        .AddParam(QStringLiteral("theValue"), daVariant, nullptr, {}, true);
    AddEvent(QStringLiteral("OnGroupBreak"), raEventId::OnGroupBreak);
}
