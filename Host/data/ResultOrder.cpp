// Host/data/ResultOrder.cpp
#include "Host/data/ResultOrder_p.h"

#include "Host/core/Cancellation.h"
#include "Host/data/RecordOrder_p.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <vector>

using Cell = TResultRows::Cell;

namespace {

void appendRow(TResultRows &rows, const Cell *row)
{
    for (int column = 0; column < rows.columnCount(); ++column)
        rows.appendCell(row[column]);
    rows.endRow();
}

} // namespace

// Reads rows forward, one block of them decoded at a time.
class TResultOrder::Cursor
{
public:
    explicit Cursor(const TResultRows &rows) : FRows(rows) { load(); }

    bool atEnd() const { return FRow >= FRows.rowCount(); }
    const Cell *row() const { return FCells.constData() + qsizetype(FInBlock) * FRows.columnCount(); }
    void next()
    {
        ++FRow;
        if (++FInBlock == TResultRows::RowsPerBlock) {
            ++FBlock;
            FInBlock = 0;
            load();
        }
    }

private:
    void load()
    {
        if (FBlock < FRows.blockCount())
            FRows.readBlock(FBlock, FBytes, FCells);
    }

    const TResultRows &FRows;
    int FRow = 0;
    int FBlock = 0;
    int FInBlock = 0;
    QByteArray FBytes;
    QList<Cell> FCells;
};

TResultOrder::TResultOrder(QList<int> keyColumns, TCellValue value, int rowsPerRun)
    : FKeyColumns(std::move(keyColumns)), FValue(std::move(value)),
      FRowsPerRun(std::max(rowsPerRun / TResultRows::RowsPerBlock, 1) * TResultRows::RowsPerBlock)
{
}

void TResultOrder::readKeys(const Cell *row, Variant *keys) const
{
    for (qsizetype k = 0; k < FKeyColumns.size(); ++k)
        keys[k] = FValue(row[FKeyColumns[k]], FKeyColumns[k]);
}

bool TResultOrder::isOrdered(const TResultRows &rows) const
{
    const qsizetype keyCount = FKeyColumns.size();
    std::vector<Variant> previous(keyCount), current(keyCount);
    bool first = true;
    for (Cursor cursor(rows); !cursor.atEnd(); cursor.next()) {
        readKeys(cursor.row(), current.data());
        if (!first && ppCompareKeys(previous.data(), current.data(), keyCount) > 0)
            return false;
        first = false;
        std::swap(previous, current);
    }
    return true;
}

std::unique_ptr<TResultRows> TResultOrder::sorted(const TResultRows &rows) const
{
    const int blocksPerRun = FRowsPerRun / TResultRows::RowsPerBlock;
    std::vector<std::unique_ptr<TResultRows>> runs;
    for (int block = 0; block < rows.blockCount(); block += blocksPerRun) {
        runs.push_back(sortedRun(rows, block, std::min(blocksPerRun, rows.blockCount() - block)));
        ppThrowIfCancelled();
    }
    if (runs.empty())
        return std::make_unique<TResultRows>(rows.columnCount());
    if (runs.size() == 1)
        return std::move(runs.front());
    return merged(runs, rows.columnCount());
}

std::unique_ptr<TResultRows> TResultOrder::sortedRun(const TResultRows &rows, int firstBlock,
                                                     int blockCount) const
{
    // The cells point into their block's bytes: both stay until the run is written.
    std::vector<QByteArray> bytes(blockCount);
    std::vector<QList<Cell>> cells(blockCount);
    std::vector<const Cell *> rowStarts;
    const int columnCount = rows.columnCount();
    for (int i = 0; i < blockCount; ++i) {
        rows.readBlock(firstBlock + i, bytes[i], cells[i]);
        for (qsizetype at = 0; at + columnCount <= cells[i].size() && columnCount > 0; at += columnCount)
            rowStarts.push_back(cells[i].constData() + at);
    }
    const qsizetype keyCount = FKeyColumns.size();
    std::vector<Variant> keys(rowStarts.size() * keyCount);
    for (size_t row = 0; row < rowStarts.size(); ++row)
        readKeys(rowStarts[row], keys.data() + row * keyCount);
    std::vector<int> order(rowStarts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ppCompareKeys(keys.data() + a * keyCount, keys.data() + b * keyCount, keyCount) < 0;
    });

    // A result that is one run stays within the usual budget; runs that are merged later go to the
    // file as soon as they are written, so that many of them take no more memory than one.
    const bool onlyRun = firstBlock == 0 && blockCount == rows.blockCount();
    auto run = std::make_unique<TResultRows>(columnCount, onlyRun ? TResultRows::DefaultMemoryBudget : 0);
    for (int row : order)
        appendRow(*run, rowStarts[row]);
    run->finish();
    return run;
}

std::unique_ptr<TResultRows> TResultOrder::merged(const std::vector<std::unique_ptr<TResultRows>> &runs,
                                                  int columnCount) const
{
    const qsizetype keyCount = FKeyColumns.size();
    std::vector<Cursor> cursors;
    cursors.reserve(runs.size());
    std::vector<Variant> keys(runs.size() * keyCount);
    for (size_t run = 0; run < runs.size(); ++run) {
        cursors.emplace_back(*runs[run]);
        if (!cursors[run].atEnd())
            readKeys(cursors[run].row(), keys.data() + run * keyCount);
    }
    // Equal keys come from the earlier run first: a run holds rows that came before a later run's.
    const auto comesAfter = [&](int a, int b) {
        const int c = ppCompareKeys(keys.data() + a * keyCount, keys.data() + b * keyCount, keyCount);
        return c > 0 || (c == 0 && a > b);
    };
    std::priority_queue<int, std::vector<int>, decltype(comesAfter)> next(comesAfter);
    for (size_t run = 0; run < runs.size(); ++run) {
        if (!cursors[run].atEnd())
            next.push(static_cast<int>(run));
    }
    auto result = std::make_unique<TResultRows>(columnCount);
    while (!next.empty()) {
        const int run = next.top();
        next.pop();
        Cursor &cursor = cursors[run];
        appendRow(*result, cursor.row());
        cursor.next();
        if (!cursor.atEnd()) {
            readKeys(cursor.row(), keys.data() + run * keyCount);
            next.push(run);
        }
        if (result->rowCount() % TResultRows::RowsPerBlock == 0)
            ppThrowIfCancelled();
    }
    result->finish();
    return result;
}
