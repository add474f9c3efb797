// Host/data/RecordOrder.cpp
#include "Host/data/RecordOrder_p.h"

namespace {

int sign(int value)
{
    // Gives -1, 0 or 1 from two booleans: 42 gives 1 - 0 = 1.
    return (value > 0) - (value < 0);
}

} // namespace

QStringList ppSplitFieldNames(const QString &fieldNames)
{
    QStringList names;
    // Splitting " City; ;Name" gives City and Name.
    for (const QString &part : fieldNames.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

int ppCompareForOrder(const Variant &a, const Variant &b)
{
    const auto rank = [](const Variant &v) {
        // Nulls and empties rank 0, other non-text values rank 1, text ranks 2. Different ranks
        // decide alone: null before 5, and 5 before "a".
        return v.isNullOrEmpty() ? 0 : v.type() == TVarType::String ? 2 : 1;
    };
    const int rankA = rank(a), rankB = rank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (rankA == 0)
        return 0;
    // The sign trims QString::compare's magnitude to -1, 0 or 1.
    if (rankA == 2)
        return sign(a.toString().compare(b.toString(), Qt::CaseSensitive));
    return Variant::compare(a, b);
}

int ppCompareKeys(const Variant *a, const Variant *b, qsizetype count)
{
    // The first key that differs decides; a count of 0 gives 0.
    for (qsizetype k = 0; k < count; ++k) {
        if (const int c = ppCompareForOrder(a[k], b[k]); c != 0)
            return c;
    }
    return 0;
}
