// tests/host/RtfDocumentsTest.cpp — documents no one here wrote: LibreOffice's own templates (a CV laid
// out as a two-column table, a business letter with a text box, a one-page resume) and the GPL as a long
// text, saved as RTF and as PDF by LibreOffice, printed here, and compared word for word with
// LibreOffice's PDF.
#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/RichTextPrinting.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

using namespace testing_support;

namespace {

const char *const TemplateDir = "/usr/lib/libreoffice/share/template/common/";

// Every document converted once per run, to RTF and to PDF.
class Conversions
{
public:
    static Conversions &instance()
    {
        static Conversions conversions;
        return conversions;
    }

    bool available() const { return FAvailable; }
    QString why() const { return FWhy; }
    QString path(const QString &name, const char *suffix) const
    {
        return FDir.filePath(name + QLatin1String(suffix));
    }

private:
    Conversions()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
            FWhy = QStringLiteral("soffice (LibreOffice) is not installed");
            return;
        }
        const QString templates = QLatin1String(TemplateDir);
        const struct
        {
            const char *source;
            const char *name;
        } sources[] = {{"officorr/Modern_business_letter_sans_serif.ott", "letter.ott"},
                       {"personal/CV.ott", "cv.ott"},
                       {"personal/Resume1page.ott", "resume.ott"}};
        QStringList files;
        for (const auto &source : sources) {
            const QString target = FDir.filePath(QLatin1String(source.name));
            if (!QFile::copy(templates + QLatin1String(source.source), target)) {
                FWhy = QStringLiteral("the LibreOffice template %1 is missing")
                           .arg(QLatin1String(source.source));
                return;
            }
            files.append(target);
        }
        const QString gpl = FDir.filePath(QStringLiteral("gpl.txt"));
        QFile::copy(QStringLiteral("/usr/share/common-licenses/GPL-3"), gpl);
        files.append(gpl);
        const QString profile = QUrl::fromLocalFile(FDir.filePath(QStringLiteral("profile"))).toString();
        for (const char *format : {"rtf", "pdf"}) {
            QProcess office;
            office.start(QStringLiteral("soffice"),
                         QStringList {QStringLiteral("-env:UserInstallation=") + profile,
                                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                      QLatin1String(format), QStringLiteral("--outdir"), FDir.path()}
                             + files);
            if (!office.waitForFinished(300000) || office.exitCode() != 0) {
                FWhy = QStringLiteral("soffice did not convert: ")
                    + QString::fromLocal8Bit(office.readAllStandardError());
                return;
            }
        }
        FAvailable = true;
    }

    QTemporaryDir FDir;
    bool FAvailable = false;
    QString FWhy;
};

// The words in reading order — page by page, line by line, left to right, so a table row reads cell by
// cell — with ligatures written out (a PDF may print "ffi" as one glyph).
QStringList wordsOf(std::vector<PdfWord> words, bool byLines = true)
{
    if (byLines)
        std::stable_sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
            if (a.page != b.page)
                return a.page < b.page;
            if (std::abs(a.y - b.y) > 3)
                return a.y < b.y;
            return a.x < b.x;
        });
    QStringList texts;
    for (const PdfWord &word : words)
        texts.append(word.text.normalized(QString::NormalizationForm_KC));
    return texts;
}

// Whether expected's words all appear in printed, in expected's order.
QString firstMissing(const QStringList &expected, const QStringList &printed)
{
    qsizetype at = 0;
    for (const QString &word : expected) {
        const qsizetype found = printed.indexOf(word, at);
        if (found < 0)
            return word + QStringLiteral(" (after word %1 of %2)").arg(at).arg(printed.size());
        at = found + 1;
    }
    return {};
}

class RtfDocuments : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        if (!Conversions::instance().available())
            GTEST_SKIP() << Conversions::instance().why().toStdString();
    }
};

} // namespace

TEST_P(RtfDocuments, PrintEveryWordLibreOfficePrintsInItsOrder)
{
    const QString name = QLatin1String(GetParam());
    const Conversions &conversions = Conversions::instance();
    const QByteArray rtf = fileBytes(conversions.path(name, ".rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    // The text area of an A4 page with LibreOffice's 2 cm margins.
    printRichTextPages(rtf, QRect(20000, 20000, 170000, 257000), printed);
    // The resume's two columns are two tall cells whose lines do not pair up: they read column by column,
    // as pdftotext finds them, rather than line by line.
    const bool byLines = name != QLatin1String("resume");
    const QStringList expected = wordsOf(pdfWords(conversions.path(name, ".pdf")), byLines);
    const QStringList ours = wordsOf(pdfWords(printed), byLines);
    ASSERT_FALSE(expected.isEmpty());
    // For looking at the pages: VANDREL_SHOTS_DIR keeps a copy of what was printed.
    if (const QString shots = qEnvironmentVariable("VANDREL_SHOTS_DIR"); !shots.isEmpty())
        QFile::copy(printed, shots + u'/' + name + QStringLiteral("-printed.pdf"));
    EXPECT_EQ(firstMissing(expected, ours), QString())
        << "printed: " << ours.join(u' ').left(3000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Templates, RtfDocuments, ::testing::Values("cv", "letter", "resume", "gpl"));

TEST(RtfDocumentsLayout, TheCvsCellsSitSideBySide)
{
    ensureGuiTestApplication();
    if (!Conversions::instance().available())
        GTEST_SKIP() << Conversions::instance().why().toStdString();
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("cv.pdf"));
    printRichTextPages(fileBytes(Conversions::instance().path(QStringLiteral("cv"), ".rtf")),
                       QRect(20000, 20000, 170000, 257000), printed);
    const std::vector<PdfWord> words = pdfWords(printed);
    // A label in the first column, its value beside it in the second (2735 twips from the margin).
    for (const auto &[label, value] :
         {std::pair {"Name", "Joe"}, std::pair {"Phone", "3208578573"},
          std::pair {"Software", "LibreOffice,"}, std::pair {"Japanese", "Fair"}}) {
        const PdfWord *l = pdfWord(words, QLatin1String(label));
        const PdfWord *v = pdfWord(words, QLatin1String(value));
        ASSERT_TRUE(l && v) << label;
        EXPECT_NEAR(v->y, l->y, 1.5) << label;
        EXPECT_NEAR(v->x - l->x, 2735 / 20.0, 3) << label;
    }
    // An address's second line sits in a row whose first cell is empty: it stays in the value column.
    const PdfWord *street = pdfWord(words, QStringLiteral("42"));
    const PdfWord *town = pdfWord(words, QStringLiteral("258348"));
    ASSERT_TRUE(street && town);
    EXPECT_NEAR(town->x, street->x, 1.5);
    // The LOGO text box of the letter is covered by the word test; here the CV's rows stay in order.
    EXPECT_LT(pdfWord(words, QStringLiteral("Name"))->y, pdfWord(words, QStringLiteral("Nationality"))->y);
}

namespace {

// Page 1 of a PDF rendered at 144 dpi.
QImage renderedFirstPage(const QString &path)
{
    std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    if (!document || document->numPages() == 0)
        return {};
    return document->page(0)->renderToImage(144, 144);
}

QColor pixelAtMm(const QImage &image, double xMm, double yMm)
{
    constexpr double pixelsPerMm = 144 / 25.4;
    return image.pixelColor(int(xMm * pixelsPerMm), int(yMm * pixelsPerMm));
}

} // namespace

TEST(RtfDocumentsLayout, TheLettersLogoBoxAndDateSitWhereLibreOfficePutsThem)
{
    ensureGuiTestApplication();
    if (!Conversions::instance().available())
        GTEST_SKIP() << Conversions::instance().why().toStdString();
    const Conversions &conversions = Conversions::instance();
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("letter.pdf"));
    printRichTextPages(fileBytes(conversions.path(QStringLiteral("letter"), ".rtf")),
                       QRect(20000, 20000, 170000, 257000), printed);
    const QString theirs = conversions.path(QStringLiteral("letter"), ".pdf");

    // The box lies at the top of the text area, 8176 twips (144.2 mm) from the left margin, 25 mm wide
    // and 29 mm high, filled light blue: its corners, clear of its centred text, show the fill in both.
    const QImage ours = renderedFirstPage(printed);
    const QImage office = renderedFirstPage(theirs);
    ASSERT_FALSE(ours.isNull());
    ASSERT_FALSE(office.isNull());
    const QColor fill(131, 201, 255);
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16
            && std::abs(a.blue() - b.blue()) <= 16;
    };
    for (const auto &[x, y] : {std::pair {166.0, 47.5}, std::pair {187.5, 21.5}}) {
        EXPECT_TRUE(near(pixelAtMm(office, x, y), fill)) << "LibreOffice at " << x << ", " << y;
        EXPECT_TRUE(near(pixelAtMm(ours, x, y), fill)) << x << ", " << y;
    }
    // Just outside the box: the page.
    EXPECT_TRUE(near(pixelAtMm(ours, 162, 35), Qt::white));
    EXPECT_TRUE(near(pixelAtMm(ours, 176, 52), Qt::white));

    // The box lies over the text rather than pushing it down: the date and the body begin where
    // LibreOffice's do, and the body's first line breaks after the same word.
    const std::vector<PdfWord> ourWords = pdfWords(printed);
    const std::vector<PdfWord> theirWords = pdfWords(theirs);
    for (const char *word : {"December", "Dear", "Lorem"}) {
        const PdfWord *mine = pdfWord(ourWords, QLatin1String(word));
        const PdfWord *expected = pdfWord(theirWords, QLatin1String(word));
        ASSERT_TRUE(mine && expected) << word;
        EXPECT_NEAR(mine->y, expected->y, 4) << word;
    }
    const PdfWord *ut = pdfWord(ourWords, QStringLiteral("incididunt"));
    ASSERT_TRUE(ut);
    EXPECT_NEAR(ut->y, pdfWord(ourWords, QStringLiteral("Lorem"))->y, 1)
        << "the first line holds 'incididunt'";
}
