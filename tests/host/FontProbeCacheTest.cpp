// tests/host/FontProbeCacheTest.cpp — answers of font probes kept from one run to the next.
#include "Host/text/FontProbeCache_p.h"

#include "tests/support/GuiTestApplication.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Every property that can reach the cache's key is fixed here: weight, pixel size, kerning off and
// no hinting. A variant built from it then differs only in what a test changes. For example,
// probeFont("Liberation Sans") gives Normal weight at 20 px, and the kerned copy in
// AnotherFontSizeStyleOrProbeIsProbedAgain differs from it only in kerning.
QFont probeFont(const QString &family, int weight = QFont::Normal, int pixels = 20)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setPixelSize(pixels);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Each test gets its own temporary folder, which is removed when the test ends, so an answer
// stored by one test is never found by the next.
class FontProbeCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The GUI test application must exist before any QFont or QRawFont is built in a test
        // body.
        ensureGuiTestApplication();
        // Every cache the test builds points into this folder, so the test stops here if the
        // folder could not be made.
        ASSERT_TRUE(folder.isValid());
    }

    // Each call builds a new FontProbeCache on the same folder, probe name and font, holding
    // nothing but what is on disk. The tests call it again and again to stand for a later run that
    // starts from scratch.
    FontProbeCache cacheFor(const QFont &font, const QString &probe = QStringLiteral("probe")) const
    {
        // The raw font is made from the same QFont, so the pair always matches;
        // AFontQtCouldNotLoadHasNoAnswerKept passes a raw font that does not match its QFont.
        return FontProbeCache(folder.path(), probe, font, QRawFont::fromFont(font));
    }

    QTemporaryDir folder;
};

// A user other than the one running the tests, to own what the cache must not trust; 0 when files
// cannot be given away.
uid_t anotherUser()
{
    // Only a process running as user 0 may hand a file to someone else, so that case hands out
    // 65534. Otherwise this returns 0, which callers take as the signal to skip the case.
    return ::geteuid() == 0 ? 65534 : 0; // nobody
}

// Writes a file only its user may read or write, as the cache's own are.
void writeBytes(const QString &fileName, const QByteArray &bytes)
{
    // Truncate replaces whatever an earlier case left at this name. A failed open ends only this
    // helper, not the calling test.
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(fileName);
    file.write(bytes);
    // The owner-only mode matches the 0600 that WhatItMakesOnlyItsUserCanReadOrWrite checks on the
    // cache's own file, so a rejected file is rejected for its content and not for its mode.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    // A missing or unreadable file gives an empty array;
    // AnAnswerIsTakenOnlyAsStoreWroteItForThisFont asserts non-empty for that reason.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Before any Store there is no answer. Then true and false are each stored and read back through a
// new cache, so false is told apart from "no answer".
TEST_F(FontProbeCacheTest, AnswersWhatAnEarlierProbeStored)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    EXPECT_EQ(cacheFor(font).Find(), std::nullopt);
    // The order matters: false is written over a file that already holds true, which shows that
    // Store overwrites.
    for (const bool answer : {true, false}) {
        cacheFor(font).Store(answer);
        EXPECT_EQ(cacheFor(font).Find(), answer); // a new cache, as the next run makes it
    }
}

// Each entry differs from the stored font or probe in exactly one respect. Every one of them must
// map to another file name and must not see the stored true.
TEST_F(FontProbeCacheTest, AnotherFontSizeStyleOrProbeIsProbedAgain)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    cacheFor(font).Store(true);
    // Kerning is the only difference, because probeFont turns kerning off.
    QFont kerned = font;
    kerned.setKerning(true);
    const struct
    {
        const char *what;
        FontProbeCache cache;
    } others[] = {
        {"another family", cacheFor(probeFont(QStringLiteral("Liberation Mono")))},
        {"bold", cacheFor(probeFont(QStringLiteral("Liberation Sans"), QFont::Bold))},
        {"another size", cacheFor(probeFont(QStringLiteral("Liberation Sans"), QFont::Normal, 30))},
        {"kerning", cacheFor(kerned)},
        {"another probe", cacheFor(font, QStringLiteral("another probe"))},
    };
    for (const auto &other : others) {
        EXPECT_EQ(other.cache.Find(), std::nullopt) << other.what;
        // Comparing file names as well shows that each key leads to its own file, not just that
        // the lookup happened to fail.
        EXPECT_NE(other.cache.FileName(), cacheFor(font).FileName()) << other.what;
    }
}

// The contents tried are: an empty file, an unknown word, "yes" without its line end, two answers,
// and 4096 bytes. None of them counts as an answer.
TEST_F(FontProbeCacheTest, AFileThatHoldsNoAnswerMeansProbingAgain)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const FontProbeCache cache = cacheFor(font);
    for (const QByteArray &content : {QByteArray(), QByteArray("maybe\n"), QByteArray("yes"),
                                      QByteArray("yes\nno\n"), QByteArray(4096, 'y')}) {
        QFile file(cache.FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // Only the first 16 bytes go into the failure message, which keeps the 4096-byte case
        // readable.
        EXPECT_EQ(cache.Find(), std::nullopt) << content.left(16).constData();
    }
    // A single Store turns a rejected file back into a usable answer.
    cache.Store(false); // the probe's answer replaces what was there
    EXPECT_EQ(cache.Find(), false);
}

// Only the exact bytes Store wrote for this font count. Copying another font's file over this one,
// changing any byte, adding a byte or removing one, or writing the bare answer word all give no
// answer.
TEST_F(FontProbeCacheTest, AnAnswerIsTakenOnlyAsStoreWroteItForThisFont)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const QFont other = probeFont(QStringLiteral("Liberation Mono"));
    const FontProbeCache cache = cacheFor(font);
    // The other font's answer is stored first so that its bytes can be copied over this font's
    // file below.
    cacheFor(other).Store(false);
    const QByteArray othersAnswer = readBytes(cacheFor(other).FileName());
    cache.Store(true);
    const QByteArray stored = readBytes(cache.FileName());
    ASSERT_FALSE(stored.isEmpty());
    // A stored answer never exceeds MaxAnswerBytes.
    EXPECT_LE(stored.size(), FontProbeCache::MaxAnswerBytes);

    QByteArray flipped = stored;
    // This case relies on the stored true containing "yes". Without it, flipped would equal stored
    // and the case would find an answer.
    flipped.replace("yes", "no");
    QByteArray digitChanged = stored;
    // The second-to-last byte always changes: a '0' becomes '1' and any other byte becomes '0'.
    // For example, a stored "…7\n" turns into "…0\n".
    digitChanged[digitChanged.size() - 2] = digitChanged[digitChanged.size() - 2] == '0' ? '1' : '0';
    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        {"another font's answer copied over", othersAnswer},
        {"the answer edited, its checksum kept", flipped},
        {"the checksum edited", digitChanged},
        {"a byte added", stored + "\n"},
        {"cut short", stored.chopped(1)},
        {"the bare answer", QByteArray("no\n")},
    };
    for (const auto &c : cases) {
        // writeBytes keeps the owner-only mode, so only the content varies from case to case.
        writeBytes(cache.FileName(), c.content);
        EXPECT_EQ(cache.Find(), std::nullopt) << c.what;
    }
    // Rewriting the untouched bytes the same way shows that the rejections above came from the
    // content and not from writeBytes.
    writeBytes(cache.FileName(), stored);
    EXPECT_EQ(cache.Find(), true); // the untouched answer still counts
}

TEST_F(FontProbeCacheTest, OnlyAPrivateRegularFileOfTheUsersOwnIsRead)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const FontProbeCache cache = cacheFor(font);
    cache.Store(true);
    const QByteArray answer = readBytes(cache.FileName());
    const QByteArray name = QFile::encodeName(cache.FileName());
    // The link's target holds valid answer bytes, so the link case is refused only for being a
    // link.
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
    writeBytes(elsewhere, answer);

    const struct
    {
        const char *what;
        bool givenAway;
        std::function<void()> make;
    } cases[] = {
        {"a link to an answer", false,
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), name.constData()), 0); }},
        {"an answer others may write", false,
         [&] {
             writeBytes(cache.FileName(), answer);
             // 0666 lets the group and others write.
             ASSERT_EQ(::chmod(name.constData(), 0666), 0);
         }},
        {"an answer its group may write", false,
         [&] {
             writeBytes(cache.FileName(), answer);
             // 0620 lets only the group write, which shows that group write access alone is enough
             // to refuse the file.
             ASSERT_EQ(::chmod(name.constData(), 0620), 0);
         }},
        {"an answer of another user's", true,
         [&] {
             writeBytes(cache.FileName(), answer);
             // The owner changes and the group stays the same, so ownership is the only
             // difference.
             ASSERT_EQ(::chown(name.constData(), anotherUser(), ::getegid()), 0);
         }},
        {"a folder", false, [&] { ASSERT_EQ(::mkdir(name.constData(), 0700), 0); }},
    };
    for (const auto &c : cases) {
        // Cases that hand a file to another user are skipped when the tests cannot do that.
        if (c.givenAway && anotherUser() == 0)
            continue; // files cannot be given to another user here
        // This clears what the last case made. QFile::remove deletes a file or a link, and rmdir
        // deletes the folder case; each one does nothing when the other kind is present.
        QFile::remove(cache.FileName());
        ::rmdir(name.constData());
        c.make();
        EXPECT_EQ(cache.Find(), std::nullopt) << c.what;
    }
}

// Opening a FIFO for reading blocks until a writer appears. Find therefore runs on a thread of its
// own, and the test waits at most 30 s for it.
TEST_F(FontProbeCacheTest, APipeInPlaceOfAnAnswerDoesNotHoldThePrintUp)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const FontProbeCache cache = cacheFor(font);
    const QByteArray name = QFile::encodeName(cache.FileName());
    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);

    // packaged_task hands Find's result to the future, so the main thread can wait with a time
    // limit.
    std::packaged_task<std::optional<bool>()> find([&] { return cache.Find(); });
    std::future<std::optional<bool>> answer = find.get_future();
    std::thread reader(std::move(find));
    // The fault is a reader that never returns; 30 s is far beyond a look at one small file.
    const bool returned = answer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // A reader stuck opening the pipe is let go by a writer, so that the test itself can end.
    const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    // Under POSIX, a non-blocking write-only open of a FIFO fails when no reader has it open. It
    // succeeds, and so frees the reader, only while Find is still blocked.
    if (writer >= 0)
        ::close(writer);
    // The thread is joined before any check because it holds cache and name by reference.
    reader.join();
    EXPECT_TRUE(returned);
    // The pipe holds no answer, so nullopt is expected whether Find returned at once or was freed
    // by the writer.
    EXPECT_EQ(answer.get(), std::nullopt);
}

// A folder that its group or others can write, or that belongs to another user, gets no stored
// answer, and an answer placed in it is not read.
TEST_F(FontProbeCacheTest, AFolderOthersCanWriteOrThatIsNotTheUsersKeepsNothing)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const struct
    {
        const char *what;
        mode_t mode;
        bool givenAway;
    } cases[] = {
        {"writable by all", 0777, false},
        {"writable by its group", 0770, false},
        {"writable by others", 0703, false},
        {"another user's", 0700, true},
    };
    for (const auto &c : cases) {
        // Each case gets its own subfolder, named after its description.
        const QString shared = folder.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(shared));
        // chmod runs after mkpath because the umask can clear bits that mkpath asks for but cannot
        // clear bits set by chmod.
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.mode), 0);
        if (c.givenAway) {
            if (anotherUser() == 0)
                continue; // folders cannot be given to another user here
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), anotherUser(), ::getegid()), 0);
        }
        const FontProbeCache cache(shared, QStringLiteral("probe"), font, QRawFont::fromFont(font));
        cache.Store(true);
        EXPECT_FALSE(QFile::exists(cache.FileName())) << c.what;
        // Nor is an answer someone else put there taken.
        writeBytes(cache.FileName(), FontProbeCache::AnswerBytes(cache.Key(), false));
        EXPECT_EQ(cache.Find(), std::nullopt) << c.what;
    }
}

// With a umask of 0, any permission bit that Store left open would show up. Each level of the
// nested path must be 0700, and the file must be 0600.
TEST_F(FontProbeCacheTest, WhatItMakesOnlyItsUserCanReadOrWrite)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const QString nested = folder.filePath(QStringLiteral("a/b/font-probes"));
    const FontProbeCache cache(nested, QStringLiteral("probe"), font, QRawFont::fromFont(font));
    const mode_t oldMask = ::umask(0); // even where the user lets everything be shared
    cache.Store(true);
    ::umask(oldMask);
    const struct
    {
        QString path;
        mode_t mode;
    } cases[] = {
        {folder.filePath(QStringLiteral("a")), S_IFDIR | 0700},
        {folder.filePath(QStringLiteral("a/b")), S_IFDIR | 0700},
        {nested, S_IFDIR | 0700},
        {cache.FileName(), S_IFREG | 0600},
    };
    for (const auto &c : cases) {
        struct stat status
        {
        };
        // lstat does not follow links, so a link in place of the file would show up as S_IFLNK and
        // fail.
        ASSERT_EQ(::lstat(QFile::encodeName(c.path).constData(), &status), 0) << qPrintable(c.path);
        // The mask keeps the file type together with the permission, setuid, setgid and sticky
        // bits. A 0700 folder therefore reads as S_IFDIR | 0700.
        EXPECT_EQ(status.st_mode & (S_IFMT | 07777), c.mode) << qPrintable(c.path);
    }
    EXPECT_EQ(cache.Find(), true);
}

TEST_F(FontProbeCacheTest, AFontQtCouldNotLoadHasNoAnswerKept)
{
    // Past the largest pixel size Qt loads a font at, the raw font has no engine behind it.
    QFont huge = probeFont(QStringLiteral("Liberation Sans"));
    huge.setPixelSize(100000);
    const struct
    {
        const char *what;
        QRawFont raw;
    } cases[] = {
        {"too large to load", QRawFont::fromFont(huge)},
        {"no font at all", QRawFont()},
    };
    for (const auto &c : cases) {
        // Both cases use the same QFont, so only the raw font decides whether the cache works.
        const FontProbeCache cache(folder.path(), QStringLiteral("probe"), huge, c.raw);
        cache.Store(true);
        EXPECT_EQ(cache.Find(), std::nullopt) << c.what;
        EXPECT_TRUE(cache.FileName().isEmpty()) << c.what;
    }
    // Neither a file, nor a subfolder, nor a temporary file may have been made.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(FontProbeCacheTest, WithoutAUsableFolderNothingIsKept)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    // An empty folder path gives an empty file name, and both Store and Find do nothing.
    const FontProbeCache none(QString(), QStringLiteral("probe"), font, QRawFont::fromFont(font));
    EXPECT_TRUE(none.FileName().isEmpty());
    none.Store(true);
    EXPECT_EQ(none.Find(), std::nullopt);

    // A folder that cannot be made: its parent is a file.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder cannot be created because part of its path is a regular file.
    const FontProbeCache blocked(blocker.fileName() + QStringLiteral("/cache"), QStringLiteral("probe"), font,
                                 QRawFont::fromFont(font));
    blocked.Store(true);
    EXPECT_EQ(blocked.Find(), std::nullopt);
}

TEST_F(FontProbeCacheTest, MakesItsFolderWhenFirstStoring)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const QString nested = folder.filePath(QStringLiteral("a/b/font-probes"));
    const FontProbeCache cache(nested, QStringLiteral("probe"), font, QRawFont::fromFont(font));
    // Store creates every missing level of the nested path.
    cache.Store(true);
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(cache.Find(), true);
    // Only files are counted, so a second file left next to the answer would raise the count to 2.
    EXPECT_EQ(QDir(nested).entryList(QDir::Files).size(), 1); // no temporary file left behind
}

} // namespace
