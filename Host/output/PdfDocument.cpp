// Host/output/PdfDocument.cpp
#include "Host/output/PdfDocument.h"

#include "Host/output/PdfFont.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QImage>
#include <QRawFont>
#include <QUuid>

namespace {

// Writes the PDF date form with the time's own UTC offset as +HH'mm' or -HH'mm', or Z when the
// offset is zero. For example, an offset of -300 minutes gives "-05'00'" and one of +90 gives
// "+01'30'".
QByteArray pdfDate(const QDateTime &time)
{
    const int offsetMinutes = time.offsetFromUtc() / 60;
    QByteArray date = "D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (offsetMinutes == 0)
        return date + 'Z';
    const int magnitude = std::abs(offsetMinutes);
    return date + (offsetMinutes > 0 ? '+' : '-') + QByteArray::number(magnitude / 60).rightJustified(2, '0')
        + '\'' + QByteArray::number(magnitude % 60).rightJustified(2, '0') + '\'';
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

TppPdfDocument::TppPdfDocument(QIODevice &device, const TppPdfDocumentInfo &info, bool archival)
    : FFile(device), FInfo(info), FArchival(archival)
{
    FFile.WriteHeader("1.4");
    FPagesId = FFile.ReserveObject();
    FResourcesId = FFile.ReserveObject();
}

TppPdfDocument::~TppPdfDocument() = default;

// Looks fonts up by TppPdfFont::Key, so two raw fonts with one key share an entry. Resource names
// count up in order of first use: the third distinct font is "F3". The returned reference stays
// valid when FFonts grows, because each entry owns its font on the heap.
TppPdfFont &TppPdfDocument::Font(const QRawFont &font, QByteArray &resourceName)
{
    // Two raw fonts with equal keys share one entry.
    const QString key = TppPdfFont::Key(font);
    auto index = FFontIndex.constFind(key);
    if (index == FFontIndex.constEnd()) {
        FFonts.push_back({"F" + QByteArray::number(qsizetype(FFonts.size()) + 1),
                          std::make_unique<TppPdfFont>(font, FFile.ReserveObject())});
        index = FFontIndex.insert(key, FFonts.size() - 1);
    }
    const FontEntry &entry = FFonts[*index];
    resourceName = entry.name;
    return *entry.font;
}

// Deduplicates images by QImage::cacheKey and names them I1, I2 and so on in order of first use.
// The object number is reserved now, so a content stream can refer to it at once. The pixels are
// only queued and are written by the next AddPage, ahead of that page's content.
QByteArray TppPdfDocument::ImageResource(const QImage &image)
{
    const auto known = FImageNames.constFind(image.cacheKey());
    if (known != FImageNames.constEnd())
        return *known;
    // Written with the page, outside painting: a failed write then never unwinds through QPainter.
    const QByteArray name = "I" + QByteArray::number(FImages.size() + 1);
    const int id = FFile.ReserveObject();
    FImages.append({name, id});
    FPendingImages.append({id, image});
    FImageNames.insert(image.cacheKey(), name);
    return name;
}

// Writes one image XObject as 8-bit RGB data. When it keeps transparency, the alpha bytes go first
// into a separate DeviceGray soft-mask object, which the colour image then refers to with /SMask.
void TppPdfDocument::writeImage(int id, const QImage &image)
{
    // Archival files may not be transparent: their images are laid on white.
    const bool alpha = image.hasAlphaChannel() && !FArchival;
    QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // Only archival images with alpha reach this branch. Each pixel is blended onto white by its
    // alpha: red 200 at alpha 128 gives (200*128 + 255*127)/255 = 227.
    if (image.hasAlphaChannel() && !alpha) {
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const int a = qAlpha(pixel);
                const auto blend = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
                flat.setPixel(x, y, qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel))));
            }
        rgb = flat;
    }
    QByteArray colours;
    QByteArray alphas;
    colours.reserve(qsizetype(image.width()) * image.height() * 3);
    // Only width*3 bytes are taken from each RGB888 scan line, which leaves out any padding at the
    // end of the line. For RGBA, each pixel's first three bytes go to the colours and its fourth
    // byte to the alphas.
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar *line = rgb.constScanLine(y);
        if (!alpha) {
            colours.append(reinterpret_cast<const char *>(line), qsizetype(rgb.width()) * 3);
            continue;
        }
        for (int x = 0; x < rgb.width(); ++x) {
            colours.append(reinterpret_cast<const char *>(line + x * 4), 3);
            alphas.append(char(line[x * 4 + 3]));
        }
    }
    const QByteArray size
        = "/Width " + QByteArray::number(rgb.width()) + "/Height " + QByteArray::number(rgb.height());
    int mask = 0;
    if (alpha) {
        mask = FFile.ReserveObject();
        FFile.WriteStream(mask,
                          ("/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceGray/BitsPerComponent 8")
                              .toStdString(),
                          alphas);
    }
    QByteArray entries = "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceRGB/BitsPerComponent 8";
    if (mask)
        entries += "/SMask " + QByteArray::number(mask) + " 0 R";
    FFile.WriteStream(id, entries.toStdString(), colours);
}

// Queued images are written before the content stream that draws them. The page points forward to
// the Pages and Resources objects reserved in the constructor; those are filled in only by Finish.
// The MediaBox sizes pass through the double operator, so they keep at most four decimals.
void TppPdfDocument::AddPage(const QSizeF &sizePoints, const QByteArray &content)
{
    for (const auto &[id, image] : std::as_const(FPendingImages))
        writeImage(id, image);
    FPendingImages.clear();
    const int contentId = FFile.ReserveObject();
    FFile.WriteStream(contentId, "", content);
    const int pageId = FFile.ReserveObject();
    FFile.BeginObject(pageId);
    FFile << "<</Type/Page/Parent " << FPagesId << " 0 R/MediaBox[0 0 " << sizePoints.width() << " "
          << sizePoints.height() << "]/Resources " << FResourcesId << " 0 R/Contents " << contentId
          << " 0 R>>";
    FFile.EndObject();
    FPageIds.append(pageId);
}

// Needs at least one page; the bookmark goes to the page that was added last.
void TppPdfDocument::AddBookmark(const QString &title, int level, const QPointF &placePoints)
{
    Q_ASSERT(!FPageIds.isEmpty());
    FOutline.Add({title, level, FPageIds.constLast(), placePoints.x(), placePoints.y()});
}

// Empty fields are left out of the dictionary. Producer and CreationDate are always written.
int TppPdfDocument::writeInfo()
{
    const int id = FFile.ReserveObject();
    FFile.BeginObject(id);
    FFile << "<<";
    const auto entry = [this](const char *key, const QString &value) {
        if (!value.isEmpty())
            FFile << "/" << key << ppPdfTextString(value);
    };
    entry("Title", FInfo.Title);
    entry("Author", FInfo.Author);
    entry("Subject", FInfo.Subject);
    entry("Keywords", FInfo.Keywords);
    entry("Creator", FInfo.Creator);
    FFile << "/Producer" << ppPdfTextString(QStringLiteral("Vandrel")) << "/CreationDate"
          << ppPdfLiteralString(pdfDate(FInfo.Created)) << ">>";
    FFile.EndObject();
    return id;
}

// Mirrors writeInfo's fields in XMP. Author becomes dc:creator, Subject becomes dc:description,
// Keywords becomes pdf:Keywords and Creator becomes xmp:CreatorTool, each XML-escaped and each
// left out when empty.
int TppPdfDocument::writeMetadata()
{
    // The archival standard wants the document information repeated here, word for word.
    const QString created
        = FInfo.Created.toOffsetFromUtc(FInfo.Created.offsetFromUtc()).toString(Qt::ISODate);
    QString xmp = QStringLiteral("<?xpacket begin=\"") + QChar(0xFEFF)
        + QStringLiteral("\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                         " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
                         " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\""
                         " xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n");
    if (!FInfo.Title.isEmpty())
        xmp += QStringLiteral(
                   "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
                   .arg(xmlEscaped(FInfo.Title));
    if (!FInfo.Author.isEmpty())
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(xmlEscaped(FInfo.Author));
    if (!FInfo.Subject.isEmpty())
        xmp += QStringLiteral("<dc:description><rdf:Alt><rdf:li "
                              "xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:description>\n")
                   .arg(xmlEscaped(FInfo.Subject));
    if (!FInfo.Keywords.isEmpty())
        xmp += QStringLiteral("<pdf:Keywords>%1</pdf:Keywords>\n").arg(xmlEscaped(FInfo.Keywords));
    if (!FInfo.Creator.isEmpty())
        xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(xmlEscaped(FInfo.Creator));
    xmp += QStringLiteral("<pdf:Producer>Vandrel</pdf:Producer>\n<xmp:CreateDate>%1</xmp:CreateDate>\n"
                          "<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
                          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
               .arg(created);
    const int id = FFile.ReserveObject();
    // Uncompressed, so that programs that do not read PDF can still find it.
    FFile.WriteStream(id, "/Type/Metadata/Subtype/XML", xmp.toUtf8(), false);
    return id;
}

int TppPdfDocument::writeOutputIntent()
{
    // The output intent carries Qt's sRGB ICC profile; /N 3 marks it as a three-component profile.
    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    const int profileId = FFile.ReserveObject();
    FFile.WriteStream(profileId, "/N 3", profile);
    const int id = FFile.ReserveObject();
    FFile.BeginObject(id);
    FFile << "<</Type/OutputIntent/S/GTS_PDFA1/OutputConditionIdentifier(sRGB IEC61966-2.1)/Info(sRGB)"
             "/DestOutputProfile "
          << profileId << " 0 R>>";
    FFile.EndObject();
    return id;
}

// The order matters. Fonts come first, then the shared resource dictionary, the page tree, the
// optional outline, the info dictionary, the archival objects and the catalog, and last the
// trailer. Every reserved object must be written before WriteTrailer builds the cross-reference
// table.
void TppPdfDocument::Finish()
{
    for (const FontEntry &entry : FFonts) {
        // Only the font's kind decides this: fonts of the Outlines kind are never written as font
        // objects.
        if (entry.font->FontKind() != TppPdfFont::Kind::Outlines) {
            entry.font->Write(FFile);
            continue;
        }
        // Drawn as outlines, the font is no resource; its reserved object stays a valid one.
        FFile.BeginObject(entry.font->ObjectId());
        FFile << "null";
        FFile.EndObject();
    }

    FFile.BeginObject(FResourcesId);
    FFile << "<</ProcSet[/PDF/Text/ImageC]/Font<<";
    // The font dictionary lists only fonts that were written as fonts. Every image ever named is
    // listed as an XObject.
    for (const FontEntry &entry : FFonts) {
        if (entry.font->FontKind() != TppPdfFont::Kind::Outlines)
            FFile << "/" << entry.name << " " << entry.font->ObjectId() << " 0 R";
    }
    FFile << ">>/XObject<<";
    for (const auto &[name, id] : std::as_const(FImages))
        FFile << "/" << name << " " << id << " 0 R";
    FFile << ">>>>";
    FFile.EndObject();

    FFile.BeginObject(FPagesId);
    FFile << "<</Type/Pages/Count " << int(FPageIds.size()) << "/Kids[";
    for (const int page : std::as_const(FPageIds))
        FFile << page << " 0 R ";
    FFile << "]>>";
    FFile.EndObject();

    const int outline = FOutline.IsEmpty() ? 0 : FOutline.Write(FFile);
    const int info = writeInfo();
    // Metadata and output intent are written together, so the catalog tests only metadata before
    // adding both entries.
    const int metadata = FArchival ? writeMetadata() : 0;
    const int outputIntent = FArchival ? writeOutputIntent() : 0;
    const int catalog = FFile.ReserveObject();
    FFile.BeginObject(catalog);
    FFile << "<</Type/Catalog/Pages " << FPagesId << " 0 R";
    if (metadata)
        FFile << "/Metadata " << metadata << " 0 R/OutputIntents[" << outputIntent << " 0 R]";
    if (outline)
        FFile << "/Outlines " << outline << " 0 R/PageMode/UseOutlines";
    FFile << ">>";
    FFile.EndObject();

    // The file identifier is an MD5 of a fresh UUID, written as upper-case hex. The trailer's /ID
    // gives it twice, as its first and second entries.
    const QByteArray id = QCryptographicHash::hash(QUuid::createUuid().toByteArray(), QCryptographicHash::Md5)
                              .toHex()
                              .toUpper();
    FFile.WriteTrailer(("/Root " + QByteArray::number(catalog) + " 0 R/Info " + QByteArray::number(info)
                        + " 0 R/ID[<" + id + "><" + id + ">]")
                           .toStdString());
}
