// Host/output/PdfOutline.h
#pragma once
#include <QList>
#include <QString>

class TppPdfFile;

// The bookmarks of a PDF written by our own writer: items in document order, each with its depth,
// written as the outline tree a reader shows beside the pages. An item deeper than the one before it
// by more than one level hangs one level below that one, so that every item has a parent.
class TppPdfOutline
{
public:
    struct Item
    {
        QString Title;
        int Level = 0;
        int PageObjectId = 0;
        double LeftPoints = 0;
        double TopPoints = 0; // from the page's bottom, as PDF measures
    };

    void Add(const Item &item);
    bool IsEmpty() const { return FItems.isEmpty(); }
    // Writes every item and the outline's root; returns the root's object number for the catalog.
    // Items are written closed, so a long report opens on its outermost bookmarks only.
    int Write(TppPdfFile &file) const;

private:
    QList<Item> FItems;
    QList<int> FLevels; // each item's level after the rule above
};
