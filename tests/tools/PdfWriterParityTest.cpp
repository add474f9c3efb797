// tests/tools/PdfWriterParityTest.cpp — our own PDF writer against Qt's: every demo module printed by
// the program with both writers from one fresh demo database reads back alike — the same text laid
// out by pdftotext, the same words within 0.05 pt, the same fonts (ours embedded as tagged subsets),
// pages that render alike at 100 dpi — and qpdf finds nothing wrong with our files. The listing is
// printed once more in Cantarell, a font of CFF outlines, which our writer embeds as a CFF program.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace testing_support;

namespace {

QString toolOutput(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Word
{
    QString text;
    double box[4];
};

// pdftotext's words with their boxes.
QList<Word> words(const QString &pdf)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    QList<Word> result;
    const QString xml
        = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto match = pattern.globalMatch(xml); match.hasNext();) {
        const auto m = match.next();
        // The command line and file name a system report prints differ by the writer's name.
        const QString text = m.captured(5);
        if (text == QLatin1String("qt") || text == QLatin1String("own")
            || text.endsWith(QLatin1String("/report.pdf")))
            continue;
        result.append({text,
                       {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()}});
    }
    std::sort(result.begin(), result.end(), [](const Word &a, const Word &b) {
        if (a.text != b.text)
            return a.text < b.text;
        return a.box[1] != b.box[1] ? a.box[1] < b.box[1] : a.box[0] < b.box[0];
    });
    return result;
}

struct FontRow
{
    QString name; // without a subset tag
    QString type;
    bool embedded = false;
    bool subset = false;
    bool unicode = false;
};

QList<FontRow> fonts(const QString &pdf)
{
    QList<FontRow> rows;
    const QStringList lines = toolOutput(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    static const QRegularExpression row(
        QStringLiteral(R"(^(\S+)\s+(.+?)\s+(Identity-H|\S+)\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+$)"));
    for (const QString &line : lines) {
        const auto m = row.match(line);
        if (!m.hasMatch())
            continue;
        QString name = m.captured(1);
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        rows.append({name, m.captured(2), m.captured(4) == QLatin1String("yes"),
                     m.captured(5) == QLatin1String("yes"), m.captured(6) == QLatin1String("yes")});
    }
    std::sort(rows.begin(), rows.end(), [](const FontRow &a, const FontRow &b) { return a.name < b.name; });
    return rows;
}

// The share of pixels, in percent, whose grey differs by more than anti-aliasing does.
double differingPixelsPercent(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 100.0;
    const QImage greyA = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage greyB = b.convertToFormat(QImage::Format_Grayscale8);
    qint64 differing = 0;
    for (int y = 0; y < greyA.height(); ++y) {
        const uchar *lineA = greyA.constScanLine(y);
        const uchar *lineB = greyB.constScanLine(y);
        for (int x = 0; x < greyA.width(); ++x)
            differing += std::abs(lineA[x] - lineB[x]) > 64;
    }
    return 100.0 * double(differing) / (double(greyA.width()) * greyA.height());
}

// A demo module, its texts in another font when one is named.
struct ParityCase
{
    const char *module;
    const char *font = nullptr;
};

void PrintTo(const ParityCase &parity, std::ostream *out)
{
    *out << parity.module << (parity.font ? std::string(" in ") + parity.font : std::string());
}

class PdfWriterParityTest : public DemoDatabaseTest, public ::testing::WithParamInterface<ParityCase>
{
protected:
    // The module printed by one writer into a folder of its own, under the same name both times: a
    // report that prints its own command line or file name then prints the same text.
    QString print(const char *writer)
    {
        const QString folder = path(writer);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString pdf = folder + QStringLiteral("/report.pdf");
        const ProgramRun run = runVandrel({QStringLiteral("print"), module(), QStringLiteral("--db"),
                                           FDatabase, QStringLiteral("--out"), pdf,
                                           QStringLiteral("--pdf-writer"), QString::fromUtf8(writer)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return pdf;
    }

    QString module()
    {
        const QString designed = QString::fromUtf8(GetParam().module);
        if (!GetParam().font)
            return designed;
        QString text = QString::fromUtf8(fileBytes(designed));
        text.replace(QStringLiteral("Font.Name = 'Arial'"),
                     QStringLiteral("Font.Name = '%1'").arg(QString::fromUtf8(GetParam().font)));
        const QString changed = path("module.rtm");
        writeFile(changed, text.toUtf8());
        return changed;
    }
};

TEST_P(PdfWriterParityTest, OwnWriterPrintsWhatQtPrints)
{
    const QString reference = print("qt");
    const QString own = print("own");

    // Text as pdftotext lays it out, the command line a system report prints aside.
    QString referenceText = toolOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), reference, QStringLiteral("-")});
    QString ownText
        = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), own, QStringLiteral("-")});
    referenceText.replace(QStringLiteral("--pdf-writer qt"), QStringLiteral("--pdf-writer X"));
    referenceText.replace(path("qt"), QStringLiteral("DIR"));
    ownText.replace(QStringLiteral("--pdf-writer own"), QStringLiteral("--pdf-writer X"));
    ownText.replace(path("own"), QStringLiteral("DIR"));
    EXPECT_FALSE(ownText.trimmed().isEmpty());
    EXPECT_EQ(ownText, referenceText);

    const QList<Word> referenceWords = words(reference);
    const QList<Word> ownWords = words(own);
    ASSERT_EQ(ownWords.size(), referenceWords.size());
    // Each reference word against the nearest word of the same text: words of one line in two fonts
    // may come in either order from two writers.
    QHash<QString, QList<qsizetype>> unmatched;
    for (qsizetype i = 0; i < ownWords.size(); ++i)
        unmatched[ownWords[i].text].append(i);
    for (const Word &word : referenceWords) {
        QList<qsizetype> &candidates = unmatched[word.text];
        ASSERT_FALSE(candidates.isEmpty()) << word.text.toStdString();
        const auto distance = [&](qsizetype i) {
            return std::abs(ownWords[i].box[0] - word.box[0]) + std::abs(ownWords[i].box[1] - word.box[1]);
        };
        const auto nearest
            = std::min_element(candidates.begin(), candidates.end(),
                               [&](qsizetype a, qsizetype b) { return distance(a) < distance(b); });
        const Word &own = ownWords[*nearest];
        candidates.erase(nearest);
        for (int edge = 0; edge < 4; ++edge)
            EXPECT_NEAR(own.box[edge], word.box[edge], 0.05) << word.text.toStdString() << " edge " << edge;
    }

    const QList<FontRow> referenceFonts = fonts(reference);
    const QList<FontRow> ownFonts = fonts(own);
    ASSERT_EQ(ownFonts.size(), referenceFonts.size());
    for (qsizetype i = 0; i < ownFonts.size(); ++i) {
        EXPECT_EQ(ownFonts[i].name, referenceFonts[i].name);
        // Qt turns CFF outlines into TrueType ones; ours go in as they are.
        EXPECT_EQ(ownFonts[i].type, GetParam().font ? QStringLiteral("CID Type 0C") : referenceFonts[i].type);
        EXPECT_TRUE(ownFonts[i].embedded && ownFonts[i].subset && ownFonts[i].unicode)
            << ownFonts[i].name.toStdString();
    }

    std::unique_ptr<Poppler::Document> referencePdf(Poppler::Document::load(reference));
    std::unique_ptr<Poppler::Document> ownPdf(Poppler::Document::load(own));
    ASSERT_TRUE(referencePdf && ownPdf);
    ASSERT_EQ(ownPdf->numPages(), referencePdf->numPages());
    for (int page = 0; page < ownPdf->numPages(); ++page) {
        const QImage referenceImage = referencePdf->page(page)->renderToImage(100, 100);
        const QImage ownImage = ownPdf->page(page)->renderToImage(100, 100);
        EXPECT_LE(differingPixelsPercent(ownImage, referenceImage), 0.5) << "page " << page + 1;
    }

    int exitCode = -1;
    const QString check = toolOutput(QStringLiteral("qpdf"), {QStringLiteral("--check"), own}, &exitCode);
    EXPECT_EQ(exitCode, 0) << check.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    DemoModules, PdfWriterParityTest,
    ::testing::Values(ParityCase {VANDREL_DEMO_MODULE}, ParityCase {VANDREL_LETTER_MODULE},
                      ParityCase {VANDREL_RICH_LETTER_MODULE}, ParityCase {VANDREL_CALENDAR_MODULE},
                      ParityCase {VANDREL_SYSTEM_MODULE}, ParityCase {VANDREL_INVOICE_MODULE},
                      ParityCase {VANDREL_CUSTOMERS_MODULE}, ParityCase {VANDREL_ORDER_STATUS_MODULE},
                      ParityCase {VANDREL_DEMO_MODULE, "Cantarell"}));

} // namespace
