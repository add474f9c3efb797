// Host/data/ResultRows.cpp
//
// Each value is a tag byte and its bytes in the machine's own order (the file lives only as long as the
// result): numbers in eight bytes, text as UTF-8 and bytes as they are, each after a 32-bit length. A file
// that cannot be had, or a write to it that fails (a full disk, a file-size limit), keeps the blocks in
// memory: nothing is lost, only the memory is not flat then (the data set's MaxResultMB still bounds it).
#include "Host/data/ResultRows_p.h"

#include "Host/core/Exception.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstring>

namespace {

using Tag = TResultRows::Tag;
using Cell = TResultRows::Cell;

// Reads the block's values in order; a block cut short raises instead of reading past its end.
class BlockReader
{
public:
    explicit BlockReader(const QByteArray &bytes) : FAt(bytes.constData()), FEnd(FAt + bytes.size()) { }

    Cell next()
    {
        Cell cell;
        cell.tag = Tag(take<char>());
        switch (cell.tag) {
        case Tag::Null:
        case Tag::False:
        case Tag::True:
            return cell;
        case Tag::Integer:
        case Tag::Currency:
            cell.integer = take<qint64>();
            return cell;
        case Tag::Real:
        case Tag::DateTime:
            cell.real = take<double>();
            return cell;
        case Tag::Bytes:
        case Tag::Text: {
            const quint32 size = take<quint32>();
            cell.data = QByteArrayView(span(size), size);
            return cell;
        }
        }
        damaged();
    }

private:
    template<typename T> T take()
    {
        T value;
        std::memcpy(&value, span(sizeof value), sizeof value);
        return value;
    }
    const char *span(quint32 size)
    {
        if (quint64(FEnd - FAt) < size)
            damaged();
        const char *start = FAt;
        FAt += size;
        return start;
    }
    [[noreturn]] static void damaged()
    {
        throw Exception(
            QStringLiteral("The rows of the result read back from the temporary file are damaged"));
    }

    const char *FAt;
    const char *FEnd;
};

} // namespace

TResultRows::TResultRows(int columnCount, qint64 memoryBudget)
    : FColumnCount(columnCount), FMemoryBudget(memoryBudget)
{
}

TResultRows::~TResultRows() = default;

void TResultRows::appendData(Tag tag, QByteArrayView data)
{
    const auto size = static_cast<quint32>(data.size());
    FOpenBlock.append(char(tag));
    FOpenBlock.append(reinterpret_cast<const char *>(&size), sizeof size);
    FOpenBlock.append(data);
}

void TResultRows::appendCell(const Cell &cell)
{
    switch (cell.tag) {
    case Null:
    case False:
    case True:
        FOpenBlock.append(char(cell.tag));
        break;
    case Integer:
    case Currency:
        appendNumber(cell.tag, cell.integer);
        break;
    case Real:
    case DateTime:
        appendNumber(cell.tag, cell.real);
        break;
    case Bytes:
    case Text:
        appendData(cell.tag, cell.data);
        break;
    }
}

void TResultRows::endRow()
{
    ++FRowCount;
    if (++FRowsInOpenBlock == RowsPerBlock)
        sealBlock();
}

void TResultRows::finish()
{
    if (FRowsInOpenBlock > 0)
        sealBlock();
}

void TResultRows::sealBlock()
{
    Block block;
    block.size = static_cast<int>(FOpenBlock.size());
    block.bytes = std::move(FOpenBlock);
    FOpenBlock = QByteArray();
    FOpenBlock.reserve(block.size);
    FRowsInOpenBlock = 0;
    FBlocks.append(std::move(block));
    FBytesInMemory += FBlocks.constLast().size;
    if (FBytesInMemory > FMemoryBudget && !FFileRefused)
        spill();
}

namespace {

// Written straight through, unbuffered: a write the disk refuses fails then and there, while the rows
// are still in memory, instead of when a buffer is flushed long after they were let go.
class SpillFile : public QTemporaryFile
{
public:
    using QTemporaryFile::QTemporaryFile;
    bool openUnbuffered() { return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

} // namespace

void TResultRows::spill()
{
    if (!FFile) {
        auto file = std::make_unique<SpillFile>(QDir::tempPath() + QStringLiteral("/vandrel-rows-XXXXXX"));
        if (!file->openUnbuffered()) {
            FFileRefused = true;
            return;
        }
        FFile = std::move(file);
    }
    // Blocks go to the file in order: those before the first still in memory are there already. They
    // leave memory only once all of them are written.
    const qint64 start = FFile->size();
    qint64 end = start;
    for (qsizetype i = FFirstBlockInMemory; i < FBlocks.size(); ++i) {
        if (!FFile->seek(end) || FFile->write(FBlocks[i].bytes) != FBlocks[i].size) {
            // A full disk: the file keeps what it held, and these blocks and all later ones stay here.
            FFileRefused = true;
            FFile->resize(start);
            return;
        }
        end += FBlocks[i].size;
    }
    for (qint64 offset = start; FFirstBlockInMemory < FBlocks.size(); ++FFirstBlockInMemory) {
        Block &block = FBlocks[FFirstBlockInMemory];
        block.offset = offset;
        offset += block.size;
        FBytesInMemory -= block.size;
        block.bytes = QByteArray();
    }
}

void TResultRows::readBlock(int block, QByteArray &bytes, QList<Cell> &cells) const
{
    const Block &stored = FBlocks.at(block);
    if (block >= FFirstBlockInMemory) {
        bytes = stored.bytes;
    } else {
        if (!FFile->seek(stored.offset) || (bytes = FFile->read(stored.size)).size() != stored.size) {
            // A file cut short by someone else reads short without an error of its own.
            const QString cause = FFile->error() != QFileDevice::NoError
                ? FFile->errorString()
                : QStringLiteral("the file is shorter than what was written to it");
            throw Exception(QStringLiteral("Cannot read the rows of the result back from the temporary file "
                                           "'%1': %2")
                                .arg(QDir::toNativeSeparators(FFile->fileName()), cause));
        }
    }
    const int rows = block == blockCount() - 1 ? FRowCount - block * RowsPerBlock : RowsPerBlock;
    cells.resize(qsizetype(rows) * FColumnCount);
    BlockReader reader(bytes);
    for (Cell &cell : cells)
        cell = reader.next();
}
