// Host/text/RtfPictureReader.cpp
#include "Host/text/RtfPictureReader_p.h"

#include "Host/text/RtfReader.h"

#include <QHash>
#include <QImage>

#include <algorithm>

namespace {

// Bitmaps state their size in pixels of a 96 dpi screen; metafiles in hundredths of a millimetre.
constexpr double pointsPerPixel = 72.0 / 96.0;
// A point is 1/72 inch and an inch is 2540 hundredths of a millimetre, so 2540 such units give 72
// points.
constexpr double pointsPerHundredthMillimetre = 72.0 / 2540.0;
// A picture is held to the largest page word processors offer.
constexpr double maxPicturePoints = ppMaxRtfParagraphTwips / 20.0;

// Gives -1 for anything that is not a hex digit, so takeHex can step over the line breaks and
// spaces that RTF writers put between hex pairs.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// A kind word sets both the kind and the units. Metafile kinds measure \picw and \pich in
// hundredths of a millimetre; bitmaps measure them in pixels.
bool RtfPictureReader::controlWord(const QByteArray &word, int parameter)
{
    static const QHash<QByteArray, int> kinds {
        {"pngblip", int(Kind::Png)},     {"jpegblip", int(Kind::Jpeg)},    {"emfblip", int(Kind::Other)},
        {"wmetafile", int(Kind::Other)}, {"pmmetafile", int(Kind::Other)}, {"macpict", int(Kind::Other)},
        {"dibitmap", int(Kind::Other)},  {"wbitmap", int(Kind::Other)},    {"wmfblip", int(Kind::Other)},
    };
    if (const auto kind = kinds.constFind(word); kind != kinds.constEnd()) {
        FKind = Kind(*kind);
        const bool metafile
            = word == "emfblip" || word == "wmetafile" || word == "pmmetafile" || word == "wmfblip";
        FUnits = metafile ? Units::HundredthsOfMillimetre : Units::Pixels;
        return true;
    }
    // A negative length becomes 0, which finish reads as not given. Scales are held to 1 to 1000
    // percent, so a zero or negative scale cannot erase the picture.
    const int length = std::clamp(parameter, 0, ppMaxRtfParagraphTwips * 100);
    if (word == "picw")
        FWidth = length;
    else if (word == "pich")
        FHeight = length;
    else if (word == "picwgoal")
        FGoalWidthTwips = std::min(length, ppMaxRtfParagraphTwips);
    else if (word == "pichgoal")
        FGoalHeightTwips = std::min(length, ppMaxRtfParagraphTwips);
    else if (word == "picscalex")
        FScaleX = std::clamp(parameter, 1, 1000);
    else if (word == "picscaley")
        FScaleY = std::clamp(parameter, 1, 1000);
    else
        return false;
    return true;
}

void RtfPictureReader::takeHex(const QByteArray &text)
{
    if (FKind != Kind::Png && FKind != Kind::Jpeg)
        return; // data this system does not draw is not kept
    for (const char c : text) {
        const int value = hexValue(c);
        if (value < 0)
            continue;
        // The first digit of a pair waits in FHalfByte, also across calls, so a pair split between
        // two text tokens still joins: "4" then "e" gives 4*16+14 = 78.
        if (FHalfByte < 0) {
            FHalfByte = value;
        } else {
            FData.append(char(FHalfByte * 16 + value));
            FHalfByte = -1;
        }
    }
}

// Raw \bin bytes are kept only for kinds this system can decode; the rest are dropped, as in
// takeHex.
void RtfPictureReader::takeBinary(const QByteArray &bytes)
{
    if (FKind == Kind::Png || FKind == Kind::Jpeg)
        FData.append(bytes);
}

bool RtfPictureReader::finish(const QTextCharFormat &chars, RtfRun &run) const
{
    QImage image;
    if (FKind == Kind::Png || FKind == Kind::Jpeg)
        image = QImage::fromData(FData, FKind == Kind::Png ? "PNG" : "JPEG");
    // The size it is shown at: the goal size when given, else the picture's own.
    const double unit = FUnits == Units::Pixels ? pointsPerPixel : pointsPerHundredthMillimetre;
    // For example, \picwgoal1440 gives 1440/20 = 72 points; otherwise \picw96 in pixels gives
    // 96*0.75 = 72; otherwise the decoded image's own width is used.
    double width = FGoalWidthTwips > 0 ? FGoalWidthTwips / 20.0
        : FWidth > 0                   ? FWidth * unit
                                       : image.width() * pointsPerPixel;
    double height = FGoalHeightTwips > 0 ? FGoalHeightTwips / 20.0
        : FHeight > 0                    ? FHeight * unit
                                         : image.height() * pointsPerPixel;
    // The percent scale applies after that choice: 72 points at \picscalex200 gives 144, and no
    // side grows past the largest page.
    width = std::min(width * FScaleX / 100.0, maxPicturePoints);
    height = std::min(height * FScaleY / 100.0, maxPicturePoints);
    // A picture with no size given and no decodable image ends up 0 wide, so no run is made for
    // it.
    if (width < 0.05 || height < 0.05)
        return false;
    if (image.isNull()) {
        // A picture this system cannot draw keeps its place, blank.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    // The character format is merged first and the object type set after it, so the merge cannot
    // replace the image type.
    QTextImageFormat format;
    format.merge(chars);
    format.setObjectType(QTextFormat::ImageObject);
    format.setWidth(width);
    format.setHeight(height);
    // The run is a single object replacement character that the image format draws as the picture.
    // The pixels travel beside it in run.image.
    run.text = QString(QChar::ObjectReplacementCharacter);
    run.format = format;
    run.image = image;
    return true;
}
