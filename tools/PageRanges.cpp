// tools/PageRanges.cpp
//
// Page ranges as --pages takes them.
#include "tools/PageRanges.h"

#include "Host/core/Exception.h"

#include <QStringList>

namespace {

int pageNumber(const QString &text, const QString &whole)
{
    bool ok = false;
    // The text is trimmed first, so " 3" reads as 3; anything not a whole number of at least 1
    // raises, naming the whole item.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1)
        throw Exception(
            QStringLiteral("--pages takes page numbers from 1 as A, A-B or A-, separated by commas, "
                           "not '%1'")
                .arg(whole));
    return value;
}

} // namespace

PageRanges PageRanges::Parse(const QString &text)
{
    PageRanges ranges;
    // Empty text still yields one empty item, which fails as a page number.
    for (const QString &item : text.split(QLatin1Char(','))) {
        const QStringList bounds = item.split(QLatin1Char('-'));
        // Example: 1-2-3 gives three bounds and is refused; -4 gives an empty first bound, which
        // fails in pageNumber.
        if (bounds.size() > 2)
            throw Exception(QStringLiteral("--pages takes A, A-B or A-, not '%1'").arg(item));
        Range range;
        range.first = pageNumber(bounds.first(), item);
        // A single number covers just that page; 9- leaves last at its default maximum, so the
        // range runs to the end.
        if (bounds.size() == 1)
            range.last = range.first;
        else if (!bounds.last().trimmed().isEmpty())
            range.last = pageNumber(bounds.last(), item);
        if (range.last < range.first)
            throw Exception(QStringLiteral("The page range %1 ends before it starts").arg(item));
        ranges.FRanges.append(range);
    }
    return ranges;
}

bool PageRanges::Contains(int pageNo) const
{
    // With no ranges, every page counts.
    if (FRanges.isEmpty())
        return true;
    for (const Range &range : FRanges) {
        if (pageNo >= range.first && pageNo <= range.last)
            return true;
    }
    return false;
}

QString PageRanges::Text() const
{
    QStringList items;
    for (const Range &range : FRanges) {
        if (range.first == range.last)
            items.append(QString::number(range.first));
        else if (range.last == std::numeric_limits<int>::max())
            items.append(QStringLiteral("%1-").arg(range.first));
        else
            items.append(QStringLiteral("%1-%2").arg(range.first).arg(range.last));
    }
    return items.join(QLatin1Char(','));
}
