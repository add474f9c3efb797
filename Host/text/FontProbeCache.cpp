// Host/text/FontProbeCache.cpp
//
// Answers of font probes kept in small files, one per font and probe, named by a digest of what the
// answer depends on.
#include "Host/text/FontProbeCache_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The tables glyph choice, shaping and advances come from, each known by its size and checksum;
// the head table, whole, holds the checksum of the whole file besides. Digesting the tables whole
// would cost a good part of what the cache saves.
constexpr const char *shapingTables[] = {"hhea", "hmtx", "maxp", "cmap", "GDEF", "GSUB", "GPOS", "kern",
                                         "morx", "mort", "kerx", "trak", "fvar", "avar", "HVAR"};

const QByteArray yes = QByteArrayLiteral("yes\n");
const QByteArray no = QByteArrayLiteral("no\n");

// An answer is never larger than this; a larger file is not one of ours.
constexpr qint64 maxAnswerBytes = 16;

void addText(QCryptographicHash &digest, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const qint64 size = bytes.size();
    digest.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
    digest.addData(bytes);
}

// The font format's own table checksum: the sum of the table's big-endian 32-bit words.
quint32 tableChecksum(const QByteArray &table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype j = i; j < i + 4; ++j)
            word = (word << 8) | (j < table.size() ? quint8(table[j]) : 0u);
        sum += word;
    }
    return sum;
}

QByteArray keyOf(const QString &probeName, const QFont &font, const QRawFont &raw)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    addText(digest, probeName);
    addText(digest, QString::fromLatin1(qVersion()));
    addText(digest, font.key());
    addText(digest,
            QStringLiteral("kerning=%1 hinting=%2 weight=%3 style=%4")
                .arg(font.kerning())
                .arg(int(font.hintingPreference()))
                .arg(raw.weight())
                .arg(int(raw.style())));
    addText(digest, raw.familyName());
    addText(digest, raw.styleName());
    digest.addData(raw.fontTable("head"));
    for (const char *tag : shapingTables) {
        const QByteArray table = raw.fontTable(tag);
        addText(
            digest,
            QStringLiteral("%1 %2 %3").arg(QLatin1String(tag)).arg(table.size()).arg(tableChecksum(table)));
    }
    return digest.result().toHex();
}

} // namespace

FontProbeCache::FontProbeCache(const QString &folder, const QString &probeName, const QFont &font,
                               const QRawFont &raw)
{
    if (folder.isEmpty() || !raw.isValid())
        return;
    FFileName = QDir(folder).filePath(QString::fromLatin1(keyOf(probeName, font, raw)));
}

std::optional<bool> FontProbeCache::Find() const
{
    if (FFileName.isEmpty())
        return std::nullopt;
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray answer = file.read(maxAnswerBytes);
    if (answer == yes)
        return true;
    if (answer == no)
        return false;
    return std::nullopt;
}

void FontProbeCache::Store(bool answer) const
{
    if (FFileName.isEmpty() || !QDir().mkpath(QFileInfo(FFileName).absolutePath()))
        return;
    // Written beside the answer's file and renamed over it, so that a reader finds a whole answer or
    // none. Not synced to disk, a wait the first run need not pay: an answer a crash tears or loses is
    // no answer to Find, and the next run probes again.
    const QByteArray &content = answer ? yes : no;
    QTemporaryFile file(FFileName + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(content) != content.size() || !file.flush())
        return;
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(FFileName).constData())
        == 0)
        file.setAutoRemove(false);
}

QString FontProbeCache::DefaultFolder()
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (caches.isEmpty())
        return {};
    return QDir(caches).filePath(QStringLiteral("vandrel/font-probes"));
}
