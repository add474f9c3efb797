// tests/support/PdfRuns.h — the runs of text a PDF holds with the font each was printed in, read back
// by poppler's pdftohtml (its XML output names every run's font family, size and colour).
#pragma once
#include <QList>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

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
};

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
                = {attributes.value(QLatin1String("family")).toString(),
                   attributes.value(QLatin1String("size")).toInt(),
                   attributes.value(QLatin1String("color")).toString()};
        } else if (xml.name() == QLatin1String("text")) {
            const Font font = fonts[attributes.value(QLatin1String("font")).toString()];
            PdfRun run {page, {}, font.family, {}, {}, font.size, font.color};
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
            runs.append(run);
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
