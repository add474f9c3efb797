// An application's view of Vandrel: every installed header at once, and the enumeration names that two
// headers used to give the same meaning twice. Each is reached through its qualified name, and the bare
// names are free for the application's own use: a header that brought one into the global scope makes
// the application's declarations below ambiguous or a redefinition, and this file fails to compile.
#include "AllPublicHeaders.h"

// The application's own names, the same short names the engine and the component set use.
enum ApplicationNames {
    ctSum = 100,
    ctCount,
    ctAverage,
    ctLeftToRight,
    taLeftJustified,
    taLeftJustify,
    ftString,
    bpVisible,
    psSolid,
    psOnePass,
    stRectangle,
    vtPageNo,
    utMillimeters,
    clBlack,
};

// The host's calculations and the component set's have the same short names in other orders.
static_assert(ppCalcEnums::ctSum == 0 && ppCalcEnums::ctCount == 1);
static_assert(static_cast<int>(VandrelEnums::tQxCalculationTypes::ctSum) == 1);
static_assert(static_cast<int>(tQxCalculationTypes::ctCount) == 0);
static_assert(static_cast<int>(tQxCalculationTypes::ctAverage) == 4 && ppCalcEnums::ctAverage == 4);

// Names of the engine's enumerations that are alike at a glance, each through its own namespace.
static_assert(ppBandEnums::ctLeftToRight == 0 && ppBandEnums::ctTopToBottom == 1);
static_assert(ppTextEnums::taLeftJustified == 0 && TppFieldEnums::taLeftJustify == 0);
static_assert(ppGraphicsEnums::psSolid == 0 && ppReportEnums::psOnePass == 0);
static_assert(ppDrawEnums::stRectangle == 0 && static_cast<int>(TShapeType::stSquare) == 1);
static_assert(DataSetEnums::ftString == 1 && VandrelEnums::bpVisible == 13);
static_assert(ppSystemVariableEnums::vtPageNo == 0 && ppUnitEnums::utMillimeters == 1);
static_assert(ppColors::clBlack == 0);

// The bare names are the application's.
static_assert(ctSum == 100 && ctAverage == 102 && taLeftJustify == 105 && clBlack == 113);

// The type names the headers declare stay reachable unqualified, as the engine's own code writes them.
[[maybe_unused]] static const TppCalcType hostCalculation = ppCalcEnums::ctSum;
[[maybe_unused]] static const tQxCalculationTypes componentCalculation = tQxCalculationTypes::ctSum;
[[maybe_unused]] static const TppTextAlignment alignment = ppTextEnums::taCentered;
