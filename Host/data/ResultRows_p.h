// Host/data/ResultRows_p.h
//
// The rows of a read-only result as the driver gave them, kept compactly so that a result of any size
// takes about the same memory: values are encoded in blocks of a fixed number of rows, and once the
// blocks outgrow a small budget they move to a temporary file and are read back a block at a time.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QVariant>

#include <memory>

class QTemporaryFile;

class TResultRows
{
public:
    static constexpr int RowsPerBlock = 256;
    static constexpr qint64 DefaultMemoryBudget = 1024 * 1024;

    explicit TResultRows(int columnCount, qint64 memoryBudget = DefaultMemoryBudget);
    ~TResultRows();
    TResultRows(const TResultRows &) = delete;
    TResultRows &operator=(const TResultRows &) = delete;

    int columnCount() const { return FColumnCount; }
    int rowCount() const { return FRowCount; }
    int blockCount() const { return static_cast<int>(FBlocks.size()); }
    // Whether the blocks went to the temporary file (a test's view of the budget).
    bool spilled() const { return FFile != nullptr; }

    // One row, columnCount values. What a value can be is what a data set reads from it: null, a
    // boolean, an integer, a real, bytes, and anything else as its text.
    void append(const QVariantList &row);
    // The same a value at a time: columnCount values, then endRow.
    void appendNull() { FOpenBlock.append(char(Null)); }
    void appendBoolean(bool value) { FOpenBlock.append(char(value ? True : False)); }
    void appendInteger(qint64 value);
    void appendReal(double value);
    void appendText(QByteArrayView utf8) { appendData(Text, utf8); }
    void appendBytes(QByteArrayView bytes) { appendData(Bytes, bytes); }
    void endRow();
    // Ends the rows: the last block is sealed. Reading needs it.
    void finish();

    // The values of one block, row after row (RowsPerBlock rows but for the last block). Raises
    // Exception when the temporary file cannot be read back.
    QVariantList blockValues(int block) const;

    // How a value is written: a tag byte and its bytes.
    enum Tag : char { Null, False, True, Integer, Real, Bytes, Text };

private:
    void appendData(Tag tag, QByteArrayView data);

    struct Block
    {
        qint64 offset = 0; // in the file, once spilled
        int size = 0;
        QByteArray bytes; // empty once spilled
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
    std::unique_ptr<QTemporaryFile> FFile; // null until the budget is exceeded, or when it cannot be had
    bool FFileRefused = false;
};
