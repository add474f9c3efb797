// Host/output/PdfDocument.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/PdfFile.h"
#include "Host/output/PdfOutline.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class QRawFont;
class TppPdfFont;

// What a PDF says about itself in its document information (and, for archival PDFs, its metadata).
struct TppPdfDocumentInfo
{
    QString Title;
    QString Author;
    QString Subject;
    QString Keywords;
    QString Creator;
    QDateTime Created = QDateTime::currentDateTime();
};

// A PDF written by our own writer: pages as they come, each font embedded once as a subset, each image
// once, and when Finish is called the fonts, the page tree, document information and trailer. Pages
// share one resource dictionary, written last, so a page can be written before the fonts are known.
// Archival (PDF/A-1b) output adds XMP metadata and an sRGB output intent; the fonts are embedded in
// either case.
class VANDREL_HOST_EXPORT TppPdfDocument
{
public:
    TppPdfDocument(QIODevice &device, const TppPdfDocumentInfo &info, bool archival = false);
    ~TppPdfDocument();
    TppPdfDocument(const TppPdfDocument &) = delete;
    TppPdfDocument &operator=(const TppPdfDocument &) = delete;

    // The font's entry, made on first use; ResourceName is how a content stream names it.
    TppPdfFont &Font(const QRawFont &font, QByteArray &resourceName);
    // The image as an XObject, written on first use (images are told apart by their cache keys).
    QByteArray ImageResource(const QImage &image);
    void AddPage(const QSizeF &sizePoints, const QByteArray &content);
    // A bookmark to a place on the page added last, in points from its bottom-left corner. A document
    // with bookmarks opens with its outline shown.
    void AddBookmark(const QString &title, int level, const QPointF &placePoints);
    int PageCount() const { return int(FPageIds.size()); }
    bool Archival() const { return FArchival; }
    // Writes everything still owed and the trailer, then hands the last bytes to the device.
    void Finish();

private:
    void writeImage(int id, const QImage &image);
    int writeInfo();
    int writeMetadata();
    int writeOutputIntent();

    TppPdfFile FFile;
    TppPdfDocumentInfo FInfo;
    bool FArchival;
    int FPagesId;
    int FResourcesId;
    QList<int> FPageIds;
    TppPdfOutline FOutline;
    struct FontEntry
    {
        QByteArray name;
        std::unique_ptr<TppPdfFont> font;
    };
    std::vector<FontEntry> FFonts;
    QHash<QString, std::size_t> FFontIndex; // by TppPdfFont::Key
    QHash<qint64, QByteArray> FImageNames;
    QList<QPair<QByteArray, int>> FImages;
    QList<QPair<int, QImage>> FPendingImages;
};
