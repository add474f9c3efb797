// Host/text/FontProbeCache.cpp
//
// Answers of font probes kept in small files, one per font and probe, named by a digest of what the
// answer depends on.
#include "Host/text/FontProbeCache_p.h"

#include "Host/core/FileDescriptor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QRandomGenerator>
#include <QRawFont>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tables glyph choice, shaping and advances come from, each known by its size and checksum;
// the head table, whole, holds the checksum of the whole file besides. Digesting the tables whole
// would cost a good part of what the cache saves.
// The name table tells the font's family and style.
constexpr const char *shapingTables[] = {"name", "hhea", "hmtx", "maxp", "cmap", "GDEF", "GSUB", "GPOS",
                                         "kern", "morx", "mort", "kerx", "trak", "fvar", "avar", "HVAR"};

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
    digest.addData(raw.fontTable("head"));
    for (const char *tag : shapingTables) {
        const QByteArray table = raw.fontTable(tag);
        addText(
            digest,
            QStringLiteral("%1 %2 %3").arg(QLatin1String(tag)).arg(table.size()).arg(tableChecksum(table)));
    }
    return digest.result().toHex();
}

// Whether a file or folder is the user's own and no one else may write to it: only then may what it
// holds change how text is laid out.
bool isOwnAndPrivate(const struct stat &status)
{
    return status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder, opened, when it is one the cache may trust: a directory of the user's own that no one
// else can write to, so that no one else can put an answer in it or replace one. Checked on the open
// descriptor, which every file is then opened through, so that the folder cannot be swapped between
// the check and the use.
TppFileDescriptor openTrustedFolder(const QString &folder)
{
    TppFileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status
    {
    };
    if (!fd.isOpen() || ::fstat(fd.get(), &status) != 0 || !S_ISDIR(status.st_mode)
        || !isOwnAndPrivate(status))
        return TppFileDescriptor();
    return fd;
}

// Makes each missing level of folder, readable by the user alone; levels that exist are left as they
// are (openTrustedFolder judges the last).
void makeFolder(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    qsizetype next = absolute.indexOf(u'/', 1);
    for (;;) {
        const QString level = next < 0 ? absolute : absolute.left(next);
        if (::mkdir(QFile::encodeName(level).constData(), 0700) != 0 && errno != EEXIST)
            return;
        if (next < 0)
            return;
        next = absolute.indexOf(u'/', next + 1);
    }
}

// Reads at most limit bytes of fd; empty on an error.
QByteArray readUpTo(int fd, qsizetype limit)
{
    QByteArray bytes(limit, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < limit) {
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(limit - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    return bytes;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

FontProbeCache::FontProbeCache(const QString &folder, const QString &probeName, const QFont &font,
                               const QRawFont &raw)
{
    // A font Qt could not load at its size has no engine, tables or names behind it: nothing to file
    // an answer under.
    if (folder.isEmpty() || !raw.isValid() || raw.pixelSize() <= 0 || raw.fontTable("head").isEmpty())
        return;
    FKey = keyOf(probeName, font, raw);
    FFolder = folder;
    FFileName = QDir(folder).filePath(QString::fromLatin1(FKey));
}

std::optional<bool> FontProbeCache::Find() const
{
    if (FKey.isEmpty())
        return std::nullopt;
    const TppFileDescriptor folder = openTrustedFolder(FFolder);
    if (!folder.isOpen())
        return std::nullopt;
    // Not following a link, and not waiting on a pipe or device that takes the answer's name: only a
    // regular file of the user's own, that no one else can write, is read.
    const TppFileDescriptor file(
        ::openat(folder.get(), FKey.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status
    {
    };
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || !isOwnAndPrivate(status) || status.st_size > MaxAnswerBytes)
        return std::nullopt;
    return ParseAnswer(readUpTo(file.get(), MaxAnswerBytes + 1), FKey);
}

void FontProbeCache::Store(bool answer) const
{
    if (FKey.isEmpty())
        return;
    makeFolder(FFolder);
    const TppFileDescriptor folder = openTrustedFolder(FFolder);
    if (!folder.isOpen())
        return;
    // Written beside the answer's file, readable by the user alone, and renamed over it, so that a
    // reader finds a whole answer or none. Not synced to disk, a wait the first run need not pay: an
    // answer a crash tears or loses is no answer to Find, and the next run probes again.
    const QByteArray temporary
        = "." + FKey + "." + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".tmp";
    {
        const TppFileDescriptor file(::openat(folder.get(), temporary.constData(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.isOpen())
            return;
        if (!writeAll(file.get(), AnswerBytes(FKey, answer))) {
            ::unlinkat(folder.get(), temporary.constData(), 0);
            return;
        }
    }
    if (::renameat(folder.get(), temporary.constData(), folder.get(), FKey.constData()) != 0)
        ::unlinkat(folder.get(), temporary.constData(), 0);
}

QByteArray FontProbeCache::AnswerBytes(const QByteArray &key, bool answer)
{
    const QByteArray word = answer ? QByteArrayLiteral("yes") : QByteArrayLiteral("no");
    QCryptographicHash checksum(QCryptographicHash::Sha256);
    checksum.addData(QByteArrayLiteral("vandrel font probe answer 1\n"));
    checksum.addData(key);
    checksum.addData(QByteArrayLiteral("\n"));
    checksum.addData(word);
    return word + ' ' + checksum.result().toHex() + '\n';
}

std::optional<bool> FontProbeCache::ParseAnswer(QByteArrayView bytes, const QByteArray &key)
{
    // The only files accepted are those Store writes: anything else, however close, is no answer.
    if (key.isEmpty() || bytes.size() > MaxAnswerBytes)
        return std::nullopt;
    for (const bool answer : {true, false}) {
        if (bytes == AnswerBytes(key, answer))
            return answer;
    }
    return std::nullopt;
}

QString FontProbeCache::DefaultFolder()
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (caches.isEmpty())
        return {};
    return QDir(caches).filePath(QStringLiteral("vandrel/font-probes"));
}
