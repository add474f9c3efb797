// Host/data/RowCursor.h
#pragma once
#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"

#include <QHash>

// The cursor of a pipeline whose records are rows numbered from 0: a row number that goes at most one
// step beyond either end (-1 before the first row, the row count past the last), and the bookmarks
// taken on it, each with the pipeline's record state of that moment (State).
template<typename State> class TppRowCursor
{
public:
    // What a bookmark keeps: the row it was taken on and the pipeline's record state then.
    struct Mark
    {
        int row; // the row the bookmark was taken on
        State state; // the pipeline's record state at that moment
    };

    // The current row: -1 before the first, the row count past the last.
    int row() const { return FRow; }
    // Puts the cursor on row, which the caller keeps within -1 and the row count.
    void setRow(int row) { FRow = row; }
    // Moves count rows on (back when negative), stopping one step beyond either end.
    void moveBy(int count, int rowCount)
    {
        const qint64 target = qint64(FRow) + count;
        FRow = static_cast<int>(qBound(qint64(-1), target, qint64(rowCount)));
    }

    // A new bookmark on the current row, with the pipeline's record state of this moment.
    TppBookmark bookmark(const State &state)
    {
        FMarks.insert(++FLastBookmark, Mark {FRow, state});
        return FLastBookmark;
    }
    // The mark of a bookmark; raises naming the pipeline when there is none.
    Mark mark(TppBookmark bookmark, const QString &pipelineName) const
    {
        const auto found = FMarks.constFind(bookmark);
        if (found == FMarks.constEnd())
            throw Exception(QStringLiteral("Bookmark not found in pipeline '%1'").arg(pipelineName));
        return *found;
    }
    // Back to a mark's row, as near as the rows there are now allow.
    void moveTo(const Mark &mark, int rowCount) { FRow = qBound(-1, mark.row, rowCount); }
    // Forgets one bookmark; an unknown one is ignored.
    void freeBookmark(TppBookmark bookmark) { FMarks.remove(bookmark); }
    // Forgets every bookmark.
    void freeBookmarks() { FMarks.clear(); }

private:
    int FRow = -1;
    QHash<TppBookmark, Mark> FMarks;
    TppBookmark FLastBookmark = 0;
};
