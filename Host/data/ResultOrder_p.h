// Host/data/ResultOrder_p.h
//
// Puts the rows of a result in the order of some of their columns, as a data set's view sorts them
// (ppCompareForOrder), with flat memory: a sorted view then reads its rows forward, a block at a time,
// instead of decoding a block for nearly every record it visits.
#pragma once
#include "Host/core/Variant.h"
#include "Host/data/ResultRows_p.h"

#include <functional>
#include <memory>

// What the data set reads a stored cell of a column as.
using TCellValue = std::function<Variant(const TResultRows::Cell &cell, int column)>;

class TResultOrder
{
public:
    // A run sorted in memory holds this many rows; the runs are then merged.
    static constexpr int DefaultRowsPerRun = 64 * TResultRows::RowsPerBlock;

    TResultOrder(QList<int> keyColumns, TCellValue value, int rowsPerRun = DefaultRowsPerRun);

    // Whether no row's keys come before the previous row's: rows a database sent already ordered.
    bool isOrdered(const TResultRows &rows) const;
    // The rows in key order, rows of equal keys in the order they have in rows. Sorted a run of rows
    // at a time, each run written out, then the runs merged reading each forward: what is held at once
    // is one run, or one block of each run. Raises Exception when a temporary file cannot be read back.
    std::unique_ptr<TResultRows> sorted(const TResultRows &rows) const;

private:
    class Cursor;
    std::unique_ptr<TResultRows> sortedRun(const TResultRows &rows, int firstBlock, int blockCount) const;
    std::unique_ptr<TResultRows> merged(const std::vector<std::unique_ptr<TResultRows>> &runs,
                                        int columnCount) const;
    void readKeys(const TResultRows::Cell *row, Variant *keys) const;

    QList<int> FKeyColumns;
    TCellValue FValue;
    int FRowsPerRun;
};
