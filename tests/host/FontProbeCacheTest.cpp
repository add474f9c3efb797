// tests/host/FontProbeCacheTest.cpp — answers of font probes kept from one run to the next.
#include "Host/text/FontProbeCache_p.h"

#include "tests/support/GuiTestApplication.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QFont probeFont(const QString &family, int weight = QFont::Normal, int pixels = 20)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setPixelSize(pixels);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

class FontProbeCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(folder.isValid());
    }

    FontProbeCache cacheFor(const QFont &font, const QString &probe = QStringLiteral("probe")) const
    {
        return FontProbeCache(folder.path(), probe, font, QRawFont::fromFont(font));
    }

    QTemporaryDir folder;
};

TEST_F(FontProbeCacheTest, AnswersWhatAnEarlierProbeStored)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    EXPECT_EQ(cacheFor(font).Find(), std::nullopt);
    for (const bool answer : {true, false}) {
        cacheFor(font).Store(answer);
        EXPECT_EQ(cacheFor(font).Find(), answer); // a new cache, as the next run makes it
    }
}

TEST_F(FontProbeCacheTest, AnotherFontSizeStyleOrProbeIsProbedAgain)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    cacheFor(font).Store(true);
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
        EXPECT_NE(other.cache.FileName(), cacheFor(font).FileName()) << other.what;
    }
}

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
        EXPECT_EQ(cache.Find(), std::nullopt) << content.left(16).constData();
    }
    cache.Store(false); // the probe's answer replaces what was there
    EXPECT_EQ(cache.Find(), false);
}

TEST_F(FontProbeCacheTest, WithoutAUsableFolderNothingIsKept)
{
    const QFont font = probeFont(QStringLiteral("Liberation Sans"));
    const FontProbeCache none(QString(), QStringLiteral("probe"), font, QRawFont::fromFont(font));
    EXPECT_TRUE(none.FileName().isEmpty());
    none.Store(true);
    EXPECT_EQ(none.Find(), std::nullopt);

    // A folder that cannot be made: its parent is a file.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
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
    cache.Store(true);
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(cache.Find(), true);
    EXPECT_EQ(QDir(nested).entryList(QDir::Files).size(), 1); // no temporary file left behind
}

} // namespace
