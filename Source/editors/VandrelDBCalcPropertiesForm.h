// Source/editors/VandrelDBCalcPropertiesForm.h
//
// The properties editor of the calculation: the field it calculates over, what it calculates (count,
// sum, minimum, maximum, average) and the group whose break starts it again, the result's display
// format, and what every text has (user name, zero behaviour, switches, position, font and colours).
#pragma once
#include "Host/core/DataType.h"
#include "Source/editors/VandrelBlockEditor.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace Ui {
class TVandrelDBCalcProperties;
}
class TppGroup;
class TQxDBCalc;

class VANDREL_RT_EXPORT TVandrelDBCalcProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // Any component of the set will do; none raises VandrelException "ERROR: A control to edit is
    // required", and one outside a module "UltimateOwner property cannot be nil".
    Q_INVOKABLE TVandrelDBCalcProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelDBCalcProperties() override;

    // Whose formats the samples offer for a calculation over a field of fieldType: a count is a whole
    // number whatever it counts, and an average of whole numbers has decimals.
    static TppDataType FormatTypeFor(int calculation, TppDataType fieldType);

protected:
    void RefreshControls() override;

private:
    void CalculationClick(int index);
    void ResetGroupClick(int index);
    // The report's groups by their descriptions, sorted, after the entry for no group.
    void fillResetGroups();

    std::unique_ptr<Ui::TVandrelDBCalcProperties> ui;
    // What each entry of ResetGroup stands for (nullptr: no group).
    QList<QPointer<TppGroup>> FResetGroups;
};
