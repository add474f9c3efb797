// tests/support/RichTextPrinting.h — rich text printed the way a report prints it: measured page by
// page, each page's part written as RTF into a draw command, the pages sent to a PDF; and the words of
// a PDF read back with their positions (pdftotext -bbox).
#pragma once
#include "Host/output/DrawCommand.h"
#include "Host/output/Page.h"
#include "Host/output/PdfDevice.h"
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfWriter.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdlib>
#include <memory>
#include <vector>

namespace testing_support {

// The text drawn into an image of the frame's size at pixelsPerMm, white behind it.
inline QImage drawnRichText(const QByteArray &rtf, const QRect &frameMMThou, double pixelsPerMm)
{
    TppRichEdit edit;
    edit.LoadFromStream(rtf);
    QImage image(int(frameMMThou.width() / 1000.0 * pixelsPerMm),
                 int(frameMMThou.height() / 1000.0 * pixelsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(pixelsPerMm / 1000, pixelsPerMm / 1000);
    TppRTFEngine::DrawRichText(painter, *edit.Document(), 0, edit.TextLength() - 1,
                               QRect(QPoint(0, 0), frameMMThou.size()));
    return image;
}

// Whether two colours differ by at most tolerance in each channel (anti-aliasing, shading).
inline bool coloursNear(const QColor &a, const QColor &b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Prints text (RTF) into frame on A4 pages of a PDF at path; the number of pages.
inline int printRichTextPages(const QByteArray &rtf, const QRect &frame, const QString &path,
                              int maxPages = 200)
{
    TppRichEdit edit;
    edit.LoadFromStream(rtf);
    const QTextDocument &document = *edit.Document();
    const int lastChar = edit.TextLength() - 1;
    std::vector<std::unique_ptr<TppPage>> pages;
    for (int start = 0; start <= lastChar && int(pages.size()) < maxPages;) {
        int lastFit = -1;
        int height = 0;
        TppRTFEngine::CheckRangeFit(document, start, lastChar, frame, lastFit, height, true);
        if (lastFit < start)
            lastFit = lastChar;
        auto page = std::make_unique<TppPage>();
        page->SetPaperSize(210000, 297000);
        const TppRTFEngine::Part part = TppRTFEngine::PartForDrawing(document, start, lastFit, frame);
        if (part.document) {
            auto *command = page->AddDrawCommand<TppDrawRichText>();
            command->SetBoundsMMThou(frame);
            command->SetTransparent(true);
            command->SetStartCharPos(part.startPos);
            command->SetEndCharPos(part.endPos);
            command->SetRichTextStream(TppRtfWriter::Write(part.document.get()));
        }
        pages.push_back(std::move(page));
        start = lastFit + 1;
    }
    TppPdfDevice pdf;
    pdf.SetFileName(path);
    pdf.StartJob(QStringLiteral("Rich text"));
    for (const auto &page : pages)
        pdf.ReceivePage(*page);
    pdf.EndJob();
    return int(pages.size());
}

struct PdfWord
{
    int page; // 0-based
    QString text;
    double x; // left, top in points from the page's top left
    double y;
};

// The words of a PDF in its reading order, with their places.
inline std::vector<PdfWord> pdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfWord> words;
    int page = -1;
    static const QRegularExpression item(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = match.captured(3);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        words.push_back({page, text, match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return words;
}

// The first word that is text, or null.
inline const PdfWord *pdfWord(const std::vector<PdfWord> &words, const QString &text)
{
    for (const PdfWord &word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

} // namespace testing_support
