// tools/PageRanges.h
#pragma once
#include <QList>
#include <QString>

#include <limits>

// The pages a print passes on, by report page number: "1,3-5,9-" (a range without an end runs to the
// last page). Every page when empty.
class PageRanges
{
public:
    struct Range
    {
        int first = 1;
        int last = std::numeric_limits<int>::max();
    };

    // Reads "A", "A-B", "A-" and lists of them separated by commas. Raises Exception saying what is wrong.
    static PageRanges Parse(const QString &text);
    // Adds the ranges of other (another --pages).
    void Add(const PageRanges &other) { FRanges += other.FRanges; }

    bool IsEmpty() const { return FRanges.isEmpty(); }
    bool Contains(int pageNo) const;
    // As the user wrote them, separated by commas.
    QString Text() const;

private:
    QList<Range> FRanges;
};
