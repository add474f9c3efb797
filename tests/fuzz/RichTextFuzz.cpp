// tests/fuzz/RichTextFuzz.cpp — feeds arbitrary bytes to the hidden rich edit, then measures the text
// page by page into a small rectangle and draws every portion, as a stretching rich text prints.
//
// Any input must load or raise Exception, and what loads must paginate: every portion holds at least one
// line, the portions follow each other with no character lost or repeated, and drawing them never
// crashes, hangs or trips a sanitizer.
#include "Host/core/Exception.h"
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv); // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TppRichEdit edit;
    try {
        edit.LoadFromStream(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const Exception &) {
        return 0;
    }
    const QRect rect(0, 0, 50000, 30000);
    QImage page(200, 120, QImage::Format_RGB32);
    const int lastChar = edit.TextLength() - 1;
    int start = 0;
    for (int portions = 0; start <= lastChar; ++portions) {
        int lastFit = -1;
        int height = 0;
        TppRTFEngine::CheckRangeFit(*edit.Document(), start, lastChar, rect, lastFit, height, true);
        if (lastFit < start || lastFit > lastChar || height < 0 || height > rect.height()
            || std::size_t(portions) > size + 1) {
            std::fprintf(stderr, "portion %d from %d ended at %d, %d high\n", portions, start, lastFit,
                         height);
            std::abort();
        }
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(page.width() / 50000.0, page.height() / 30000.0);
        TppRTFEngine::DrawRichText(painter, *edit.Document(), start, lastFit, rect);
        start = lastFit + 1;
    }
    return 0;
}
