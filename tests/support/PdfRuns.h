// tests/support/PdfRuns.h — the runs of text a PDF holds with the font each was printed in, read back
// by poppler's pdftohtml (its XML output names every run's font family, size and colour). Families are
// named without a subset's tag ("ABCDEF+"), and touching pieces of one line in one family, size and
// colour that pdftohtml keeps apart only because their subsets differ (a bold word in a plain sentence)
// are joined again, as pdftohtml joins them when one font file serves both.
#pragma once
#include <QList>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace testing_support {

struct PdfRun
{
    int page = 0; // from 1
    QString text;
    QString fontFamily; // without its style: "LiberationSans"
    QString boldText; // the parts of text printed bold
    QString italicText; // and italic
    int fontSize = 0; // points, as pdftohtml rounds them
    QString color; // "#rrggbb"
    int top = 0, left = 0, width = 0; // pixels at zoom 1, as pdftohtml places the run
};

// "ABCDEF+LiberationSans" as "LiberationSans": six capitals and a plus name a subset, not the family.
inline QString withoutSubsetTag(const QString &family)
{
    if (family.size() > 7 && family[6] == QLatin1Char('+')) {
        bool tag = true;
        for (int i = 0; i < 6; ++i)
            tag = tag && family[i] >= QLatin1Char('A') && family[i] <= QLatin1Char('Z');
        if (tag)
            return family.mid(7);
    }
    return family;
}

inline QList<PdfRun> pdfRuns(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftohtml"),
               {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-q"), QStringLiteral("-zoom"),
                QStringLiteral("1"), QStringLiteral("-stdout"), path});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        ADD_FAILURE() << "pdftohtml could not read " << path.toStdString() << ": "
                      << tool.readAllStandardError().toStdString();
        return {};
    }
    struct Font
    {
        QString family;
        int size;
        QString color;
    };
    std::map<QString, Font> fonts;
    QList<PdfRun> runs;
    int page = 0;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            page = attributes.value(QLatin1String("number")).toInt();
        } else if (xml.name() == QLatin1String("fontspec")) {
            fonts[attributes.value(QLatin1String("id")).toString()]
                = {withoutSubsetTag(attributes.value(QLatin1String("family")).toString()),
                   attributes.value(QLatin1String("size")).toInt(),
                   attributes.value(QLatin1String("color")).toString()};
        } else if (xml.name() == QLatin1String("text")) {
            const Font font = fonts[attributes.value(QLatin1String("font")).toString()];
            PdfRun run {page,
                        {},
                        font.family,
                        {},
                        {},
                        font.size,
                        font.color,
                        attributes.value(QLatin1String("top")).toInt(),
                        attributes.value(QLatin1String("left")).toInt(),
                        attributes.value(QLatin1String("width")).toInt()};
            // The style shows as <b> and <i> around the parts of the text that have it.
            int boldDepth = 0;
            int italicDepth = 0;
            for (int depth = 1; depth > 0 && !xml.atEnd();) {
                switch (xml.readNext()) {
                case QXmlStreamReader::StartElement:
                    ++depth;
                    boldDepth += xml.name() == QLatin1String("b");
                    italicDepth += xml.name() == QLatin1String("i");
                    break;
                case QXmlStreamReader::EndElement:
                    --depth;
                    boldDepth -= xml.name() == QLatin1String("b");
                    italicDepth -= xml.name() == QLatin1String("i");
                    break;
                case QXmlStreamReader::Characters:
                    run.text += xml.text();
                    if (boldDepth > 0)
                        run.boldText += xml.text();
                    if (italicDepth > 0)
                        run.italicText += xml.text();
                    break;
                default:
                    break;
                }
            }
            PdfRun *last = runs.isEmpty() ? nullptr : &runs.last();
            const bool touches = last && last->page == run.page && last->top == run.top
                && std::abs(last->left + last->width - run.left) <= 1 && last->fontFamily == run.fontFamily
                && last->fontSize == run.fontSize && last->color == run.color;
            if (!touches) {
                runs.append(run);
                continue;
            }
            last->text += run.text;
            last->boldText += run.boldText;
            last->italicText += run.italicText;
            last->width = run.left + run.width - last->left;
        }
    }
    return runs;
}

// The first run whose text holds part; a run with empty text when there is none.
inline PdfRun pdfRunHolding(const QList<PdfRun> &runs, const QString &part)
{
    for (const PdfRun &run : runs)
        if (run.text.contains(part))
            return run;
    ADD_FAILURE() << "no run holds " << part.toStdString();
    return {};
}

} // namespace testing_support
