// Host/output/PdfOutline.cpp
//
// The outline tree: a root, and items linked to their parent, their siblings and their first and last
// children, each pointing at a place on a page.
#include "Host/output/PdfOutline.h"

#include "Host/output/PdfFile.h"

#include <algorithm>

void TppPdfOutline::Add(const Item &item)
{
    const int deepest = FLevels.isEmpty() ? 0 : FLevels.constLast() + 1;
    FItems.append(item);
    FLevels.append(std::clamp(item.Level, 0, deepest));
}

int TppPdfOutline::Write(TppPdfFile &file) const
{
    const int rootId = file.ReserveObject();
    const qsizetype count = FItems.size();
    QList<int> ids(count);
    for (int &id : ids)
        id = file.ReserveObject();

    // Parents first: each item's parent is the last item before it one level up (-1: the root).
    QList<qsizetype> parents(count, -1);
    QList<qsizetype> openAtLevel; // the last item seen at each level
    for (qsizetype i = 0; i < count; ++i) {
        const int level = FLevels[i];
        openAtLevel.resize(level);
        parents[i] = level == 0 ? -1 : openAtLevel.constLast();
        openAtLevel.append(i);
    }
    QList<QList<qsizetype>> children(count);
    QList<qsizetype> topLevel;
    QList<qsizetype> places(count); // each item's place among its siblings
    for (qsizetype i = 0; i < count; ++i) {
        QList<qsizetype> &siblings = parents[i] < 0 ? topLevel : children[parents[i]];
        places[i] = siblings.size();
        siblings.append(i);
    }

    const auto writeLinks = [&](const QList<qsizetype> &kids) {
        if (kids.isEmpty())
            return;
        file << "/First " << ids[kids.constFirst()] << " 0 R/Last " << ids[kids.constLast()] << " 0 R";
    };
    const auto siblingsOf = [&](qsizetype i) -> const QList<qsizetype> & {
        return parents[i] < 0 ? topLevel : children[parents[i]];
    };

    for (qsizetype i = 0; i < count; ++i) {
        const Item &item = FItems[i];
        const QList<qsizetype> &siblings = siblingsOf(i);
        const qsizetype place = places[i];
        file.BeginObject(ids[i]);
        file << "<</Title" << ppPdfTextString(item.Title) << "/Parent "
             << (parents[i] < 0 ? rootId : ids[parents[i]]) << " 0 R";
        if (place > 0)
            file << "/Prev " << ids[siblings[place - 1]] << " 0 R";
        if (place + 1 < siblings.size())
            file << "/Next " << ids[siblings[place + 1]] << " 0 R";
        writeLinks(children[i]);
        // Closed: the count of children that opening the item shows, negated.
        if (!children[i].isEmpty())
            file << "/Count " << -int(children[i].size());
        file << "/Dest[" << item.PageObjectId << " 0 R/XYZ " << item.LeftPoints << " " << item.TopPoints
             << " null]>>";
        file.EndObject();
    }

    file.BeginObject(rootId);
    file << "<</Type/Outlines";
    writeLinks(topLevel);
    file << "/Count " << int(topLevel.size()) << ">>";
    file.EndObject();
    return rootId;
}
