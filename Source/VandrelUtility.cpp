// Source/VandrelUtility.cpp
//
// Measurement conversion, data type sizes and boolean property names. Formatting lives in
// VandrelUtility_Format.cpp, cheque amounts in VandrelUtility_Cheque.cpp.
#include "Source/VandrelUtility.h"

#include "Host/core/Units.h"

#include <cmath>

using namespace ppUnitEnums;

qint32 qxTWIPToMMThou(qint32 twips)
{
    // Inches pass through single precision on their way, as the rich-text control's measurements do.
    const float inches = static_cast<float>(static_cast<long double>(twips) / 1440.0L);
    return ppToMMThousandths(inches, utInches);
}

qint32 qxMMThouToTWIP(qint32 mmThou)
{
    const double inches = ppFromMMThousandths(mmThou, utInches);
    return static_cast<qint32>(std::nearbyint(inches * 1440.0)); // halves to even
}

qint32 SizeOfDataType(TppDataType dataType)
{
    switch (dataType) {
    case dtBoolean:
    case dtChar:
        return 1;
    case dtInteger:
    case dtSingle:
    case dtLongint:
        return 4;
    case dtDate:
    case dtTime:
    case dtDateTime:
    case dtDouble:
    case dtCurrency:
        return 8;
    case dtExtended:
        return 10;
    default:
        return 0;
    }
}

namespace {
// Case-insensitive for ASCII letters only, so that no locale can make two property names equal.
bool sameAsciiIgnoringCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= u'a' - u'A';
        if (y >= u'a' && y <= u'z')
            y -= u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

qint32 IndexOfBoolPropName(const QString &name)
{
    if (name.isEmpty())
        return -1; // never matches a table that has not been filled yet
    for (int i = QxBoolPropertyCount - 1; i >= 0; --i) {
        if (sameAsciiIgnoringCase(name, QxBoolPropNames[i]))
            return i;
    }
    return -1;
}
