// Host/data/ResultRows.cpp
//
// Each value is a tag byte and its bytes in the machine's own order (the file lives only as long as the
// result): integers and reals in eight bytes, text as UTF-8 and bytes as they are, each after a 32-bit
// length. A file that cannot be had keeps the blocks in memory: nothing is lost, only the memory is not
// flat then.
#include "Host/data/ResultRows_p.h"

#include "Host/core/Exception.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstring>

namespace {

using Tag = TResultRows::Tag;

template<typename T> void put(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Reads the block's values in order; a block cut short raises instead of reading past its end.
class BlockReader
{
public:
    explicit BlockReader(const QByteArray &bytes) : FAt(bytes.constData()), FEnd(FAt + bytes.size()) { }

    QVariant next()
    {
        switch (take<char>()) {
        case Tag::Null:
            return QVariant();
        case Tag::False:
            return QVariant(false);
        case Tag::True:
            return QVariant(true);
        case Tag::Integer:
            return QVariant(take<qlonglong>());
        case Tag::Real:
            return QVariant(take<double>());
        case Tag::Bytes: {
            const quint32 size = take<quint32>();
            return QVariant(QByteArray(span(size), size));
        }
        case Tag::Text: {
            const quint32 size = take<quint32>();
            return QVariant(QString::fromUtf8(span(size), size));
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

void TResultRows::append(const QVariantList &row)
{
    for (int column = 0; column < FColumnCount; ++column) {
        const QVariant &value = row.at(column);
        if (value.isNull()) {
            appendNull();
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
            appendBoolean(value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            appendInteger(value.toLongLong());
            break;
        case QMetaType::Double:
            appendReal(value.toDouble());
            break;
        case QMetaType::QByteArray:
            appendBytes(value.toByteArray());
            break;
        default:
            appendText(value.toString().toUtf8());
            break;
        }
    }
    endRow();
}

void TResultRows::appendInteger(qint64 value)
{
    FOpenBlock.append(char(Integer));
    put<qint64>(FOpenBlock, value);
}

void TResultRows::appendReal(double value)
{
    FOpenBlock.append(char(Real));
    put<double>(FOpenBlock, value);
}

void TResultRows::appendData(Tag tag, QByteArrayView data)
{
    FOpenBlock.append(char(tag));
    put<quint32>(FOpenBlock, static_cast<quint32>(data.size()));
    FOpenBlock.append(data);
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

void TResultRows::spill()
{
    if (!FFile) {
        auto file
            = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vandrel-rows-XXXXXX"));
        if (!file->open()) {
            FFileRefused = true;
            return;
        }
        FFile = std::move(file);
    }
    for (Block &block : FBlocks) {
        if (block.bytes.isEmpty())
            continue;
        block.offset = FFile->pos();
        if (FFile->write(block.bytes) != block.size) {
            // A full disk: what is written stays there, the rest stays in memory.
            FFileRefused = true;
            FFile->seek(block.offset);
            return;
        }
        FBytesInMemory -= block.size;
        block.bytes = QByteArray();
    }
}

QVariantList TResultRows::blockValues(int block) const
{
    const Block &stored = FBlocks.at(block);
    QByteArray bytes = stored.bytes;
    if (bytes.isEmpty() && stored.size > 0) {
        FFile->flush();
        if (!FFile->seek(stored.offset) || (bytes = FFile->read(stored.size)).size() != stored.size)
            throw Exception(QStringLiteral("Cannot read the rows of the result back from the temporary file "
                                           "'%1': %2")
                                .arg(QDir::toNativeSeparators(FFile->fileName()), FFile->errorString()));
    }
    const int rows = block == blockCount() - 1 ? FRowCount - block * RowsPerBlock : RowsPerBlock;
    QVariantList values;
    values.reserve(qsizetype(rows) * FColumnCount);
    BlockReader reader(bytes);
    for (qsizetype i = 0; i < qsizetype(rows) * FColumnCount; ++i)
        values.append(reader.next());
    return values;
}
