// Source/editors/VandrelDBCalcPropertiesForm.cpp
//
// The calculation editor: the shared blocks, and the calculation type and reset group of its own.
#include "Source/editors/VandrelDBCalcPropertiesForm.h"

#include "Host/report/Group.h"
#include "Host/report/Report.h"
#include "Source/VandrelStrings.h"
#include "Source/editors/VandrelAppearancePage.h"
#include "Source/editors/VandrelDataBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "Source/editors/VandrelFieldChoice.h"
#include "Source/editors/VandrelFontBlock.h"
#include "ui_VandrelDBCalcPropertiesForm.h"

#include <algorithm>

TVandrelDBCalcProperties::TVandrelDBCalcProperties(TComponent *owner, TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelDBCalcProperties>())
{
    ui->setupUi(this);
    qxSetUpEditorWindow(this, false);
    // The item index is the ordinal of the calculation type.
    ui->Calculation->addItems({QString(rsCalcCount), QString(rsCalcSum), QString(rsCalcMin),
                               QString(rsCalcMax), QString(rsCalcAverage)});
    // A calculation prints one value: no tab stops; its size and leading stay within 200 points.
    ui->AppearancePage->HideTabStops();
    ui->AppearancePage->UseStandardColors();
    ui->AppearancePage->FontBlock()->LimitSizes(200, 200);
    ui->DataBlock->SetFormatPage(ui->FormatPage);
    // The sample type is worked out from the calculation index at the moment it is asked for. So a
    // change of calculation needs RefillSamples, which CalculationClick and RefreshControls both
    // call.
    ui->DataBlock->Choice()->SetSampleType(
        [this](TppDataType fieldType) { return FormatTypeFor(ui->Calculation->currentIndex(), fieldType); });
    ui->PageControl->setCurrentWidget(ui->tsGeneral);
    ui->DataBlock->PipelineList()->setFocus();
    // QComboBox::activated fires only on the user's choice, not on setCurrentIndex, so
    // RefreshControls moving the index does not write back to the component.
    connect(ui->Calculation, &QComboBox::activated, this, &TVandrelDBCalcProperties::CalculationClick);
    connect(ui->ResetGroup, &QComboBox::activated, this, &TVandrelDBCalcProperties::ResetGroupClick);

    // The component is bound without a cast. A component that is not a TQxDBCalc still binds, and
    // RefreshControls then disables the calculation combo.
    RequireComponent(component);
    BindComponent(
        component,
        {ui->DataBlock, ui->UserNameField, ui->ZeroBehaviorBox, ui->PositionPage, ui->AppearancePage},
        ui->Properties);
    qxFitSwitches(ui->Properties, ui->pnlRightProperties);
    qxPlaceEditorWindow(this, false);
}

TVandrelDBCalcProperties::~TVandrelDBCalcProperties() = default;

// For example, ctCount over any field gives dtLongint, and ctAverage over dtInteger gives
// dtExtended while over dtDouble it stays dtDouble. Sum, minimum and maximum keep the field's
// type.
TppDataType TVandrelDBCalcProperties::FormatTypeFor(int calculation, TppDataType fieldType)
{
    switch (tQxCalculationTypes(calculation)) {
    case tQxCalculationTypes::ctCount:
        return dtLongint;
    case tQxCalculationTypes::ctAverage:
        return fieldType == dtInteger || fieldType == dtLongint ? dtExtended : fieldType;
    default:
        return fieldType;
    }
}

// A non-calculation gives index -1, which clears the combo's selection. Samples refill only when
// the shown index actually changes, not on every refresh.
void TVandrelDBCalcProperties::RefreshControls()
{
    auto *calc = qobject_cast<TQxDBCalc *>(EditedComponent());
    ui->Calculation->setEnabled(calc);
    const int calculation = calc ? int(calc->CalcType()) : -1;
    if (ui->Calculation->currentIndex() != calculation) {
        ui->Calculation->setCurrentIndex(calculation);
        // The samples were filled for the calculation shown before.
        ui->DataBlock->Choice()->RefillSamples();
    }
    fillResetGroups();
}

void TVandrelDBCalcProperties::fillResetGroups()
{
    TVandrelCustomComponent *component = EditedComponent();
    // The entry for no group is sorted together with the groups by description,
    // case-insensitively. stable_sort keeps groups with equal descriptions in the report's order.
    QList<std::pair<QString, TppGroup *>> entries {{QString(rsBGNone), nullptr}};
    if (TppReport *report = component->Report()) {
        for (TppGroup *group : report->Groups())
            entries.append({group->GetDescription(), group});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    ui->ResetGroup->clear();
    FResetGroups.clear();
    int current = -1;
    // A component with no reset group matches the nullptr entry. FResetGroups grows in step with
    // the combo, so its size is the index of the item about to be added.
    for (const auto &[description, group] : entries) {
        // A reset group outside the report's groups shows as no selection.
        if (group == component->ResetGroup())
            current = int(FResetGroups.size());
        ui->ResetGroup->addItem(description);
        FResetGroups.append(group);
    }
    ui->ResetGroup->setCurrentIndex(current);
}

// The index is the enum ordinal, following the order of the items added in the constructor. It is
// written only outside updates and for a TQxDBCalc, but the samples refill in every case.
void TVandrelDBCalcProperties::CalculationClick(int index)
{
    if (!Updating()) {
        if (auto *calc = qobject_cast<TQxDBCalc *>(EditedComponent()); calc && index >= 0) {
            calc->SetCalcType(tQxCalculationTypes(index));
            Written();
        }
    }
    // A count offers whole numbers, an average decimals: the samples follow the calculation.
    ui->DataBlock->Choice()->RefillSamples();
}

void TVandrelDBCalcProperties::ResetGroupClick(int index)
{
    // The bounds check keeps index within the entries fillResetGroups built. A QPointer whose
    // group has since been deleted reads as nullptr, which sets no reset group.
    if (Updating() || index < 0 || index >= FResetGroups.size())
        return;
    EditedComponent()->SetResetGroup(FResetGroups.at(index));
    Written();
}
