// tests/fuzz/FontProbeCacheFuzz.cpp — feeds arbitrary bytes to the font-probe cache's reader, both as
// bytes alone and as the content of a cache file read back through Find.
//
// An answer is accepted only when the bytes are exactly what Store writes for that key and answer;
// anything else, however close, means probing again. Find must agree with ParseAnswer on whatever the
// file holds, and never crash, hang or trip a sanitizer.
#include "Host/text/FontProbeCache_p.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QRawFont>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The key the seeds' answers are written for.
const QByteArray seedKey
    = QByteArrayLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Accepted only as Store would write it, and every answer Store writes is read back.
void checkParse(QByteArrayView bytes, const QByteArray &key)
{
    const std::optional<bool> answer = FontProbeCache::ParseAnswer(bytes, key);
    if (answer && bytes != FontProbeCache::AnswerBytes(key, *answer))
        fail("an answer was accepted that Store would not have written");
    for (const bool stored : {true, false}) {
        if (FontProbeCache::ParseAnswer(FontProbeCache::AnswerBytes(key, stored), key) != stored)
            fail("an answer Store wrote was not read back");
    }
}

struct CacheFile
{
    QTemporaryDir folder;
    std::unique_ptr<FontProbeCache> cache;
};

CacheFile &cacheFile()
{
    static CacheFile file = [] {
        CacheFile made;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        made.cache = std::make_unique<FontProbeCache>(made.folder.path(), QStringLiteral("fuzz"), font,
                                                      QRawFont::fromFont(font));
        if (made.cache->Key().isEmpty())
            fail("no font to file answers under");
        return made;
    }();
    return file;
}

void writePrivateFile(const QString &fileName, QByteArrayView bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write the cache file");
    file.write(bytes.data(), bytes.size());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv); // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkParse(bytes, seedKey);

    // The same bytes as the file of a real font's answer.
    const FontProbeCache &cache = *cacheFile().cache;
    checkParse(bytes, cache.Key());
    writePrivateFile(cache.FileName(), bytes);
    if (cache.Find() != FontProbeCache::ParseAnswer(bytes, cache.Key()))
        fail("Find and ParseAnswer disagree");
    // An answer for the seeds' key stands for the same answer filed under the font's.
    if (const std::optional<bool> answer = FontProbeCache::ParseAnswer(bytes, seedKey)) {
        writePrivateFile(cache.FileName(), FontProbeCache::AnswerBytes(cache.Key(), *answer));
        if (cache.Find() != answer)
            fail("a stored answer was not found");
    }
    return 0;
}
