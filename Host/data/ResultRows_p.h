// Host/data/ResultRows_p.h
//
// The rows of a read-only result, kept compactly so that a result of any size takes about the same
// memory: values are encoded in blocks of a fixed number of rows, and once the blocks outgrow a small
// budget they move to a temporary file and are read back a block at a time.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>

class QTemporaryFile;

class TResultRows
{
public:
    static constexpr int RowsPerBlock = 256;
    static constexpr qint64 DefaultMemoryBudget = 256 * 1024;

    // What a value is, as written: a tag byte and its bytes.
    enum Tag : char { Null, False, True, Integer, Real, Currency, DateTime, Bytes, Text };
    // One value read back: integer for Integer and Currency (its raw count), real for Real and
    // DateTime, data for Bytes and Text (pointing into the block's bytes).
    struct Cell
    {
        Tag tag = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView data;
    };

    explicit TResultRows(int columnCount, qint64 memoryBudget = DefaultMemoryBudget);
    ~TResultRows();
    TResultRows(const TResultRows &) = delete;
    TResultRows &operator=(const TResultRows &) = delete;

    int columnCount() const { return FColumnCount; }
    int rowCount() const { return FRowCount; }
    int blockCount() const { return static_cast<int>(FBlocks.size()); }

    // A row is columnCount values, then endRow.
    void appendNull() { FOpenBlock.append(char(Null)); }
    void appendBoolean(bool value) { FOpenBlock.append(char(value ? True : False)); }
    void appendInteger(qint64 value) { appendNumber(Integer, value); }
    void appendReal(double value) { appendNumber(Real, value); }
    void appendCurrency(qint64 raw) { appendNumber(Currency, raw); }
    void appendDateTime(double value) { appendNumber(DateTime, value); }
    void appendText(QByteArrayView utf8) { appendData(Text, utf8); }
    void appendBytes(QByteArrayView bytes) { appendData(Bytes, bytes); }
    // A value read back from these rows or others, written as it was.
    void appendCell(const Cell &cell);
    void endRow();
    // Ends the rows: the last block is sealed. Reading needs it.
    void finish();

    // The values of one block, row after row (RowsPerBlock rows but for the last block); bytes receives
    // what the cells' data points into. Raises Exception when the temporary file cannot be read back.
    void readBlock(int block, QByteArray &bytes, QList<Cell> &cells) const;

private:
    template<typename T> void appendNumber(Tag tag, T value)
    {
        FOpenBlock.append(char(tag));
        FOpenBlock.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void appendData(Tag tag, QByteArrayView data);

    struct Block
    {
        qint64 offset = 0; // in the file, once spilled
        int size = 0;
        QByteArray bytes; // empty once in the file
    };
    void sealBlock();
    void spill();

    int FColumnCount;
    qint64 FMemoryBudget;
    int FRowCount = 0;
    qint64 FBytesInMemory = 0;
    QByteArray FOpenBlock;
    int FRowsInOpenBlock = 0;
    QList<Block> FBlocks;
    qsizetype FFirstBlockInMemory = 0; // those before it are in the file
    std::unique_ptr<QTemporaryFile> FFile; // null until the budget is exceeded, or when it cannot be had
    bool FFileRefused = false;
};
