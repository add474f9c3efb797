// Host/output/Picture.h
#pragma once
#include "Host/core/HostExport.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QSvgRenderer;

// A picture as a template or an archive holds it: the bytes of a PNG, JPEG or SVG file, decoded once.
// Pictures are shared (ppSharedPicture): every command that prints the same bytes draws the same
// decoded image, so a PDF writer that keeps images by their cache key writes a logo printed on every
// page as one image object.
class VANDREL_HOST_EXPORT TppPicture
{
public:
    // What the bytes hold: nothing readable, a raster image (PNG, JPEG) or a vector picture (SVG).
    enum class Kind { None, Raster, Vector };

    // Reads a picture from the bytes of a picture file; bytes that are none make a picture that is not valid.
    explicit TppPicture(const QByteArray &bytes);
    ~TppPicture();
    TppPicture(const TppPicture &) = delete;
    TppPicture &operator=(const TppPicture &) = delete;

    // The picture file's bytes as given.
    const QByteArray &Bytes() const { return FBytes; }
    // What kind of picture the bytes hold.
    Kind PictureKind() const { return FKind; }
    // Whether the bytes could be read as a picture.
    bool IsValid() const { return FKind != Kind::None; }
    // Why the bytes could not be read ("not a PNG, JPEG or SVG picture"); empty when they could.
    QString ErrorText() const { return FError; }
    // "PNG", "JPEG" or "SVG".
    QString FormatName() const { return FFormat; }
    // The picture's own size in thousandths of a millimetre (from its resolution, 96 dpi when it has
    // none, or the SVG's declared size).
    QSizeF NaturalSizeMMThou() const { return FNaturalSizeMMThou; }
    // The decoded image of a raster picture; the same QImage (and cache key) every time.
    const QImage &Image() const { return FImage; }

    // Paints the picture into target (painter coordinates); an SVG stays vector on painters that keep
    // paths, a raster picture is handed over whole so the device can keep it once.
    void Paint(QPainter &painter, const QRectF &target) const;

private:
    QByteArray FBytes;
    Kind FKind = Kind::None;
    QString FError;
    QString FFormat;
    QSizeF FNaturalSizeMMThou;
    QImage FImage;
    std::unique_ptr<QSvgRenderer> FSvg;
};

// The picture of bytes, shared with every other holder of equal bytes while any of them lives. Empty
// bytes give nullptr.
VANDREL_HOST_EXPORT std::shared_ptr<const TppPicture> ppSharedPicture(const QByteArray &bytes);

// The bytes of the picture file at path; raises Exception when the file cannot be read or holds no
// picture that prints (PNG, JPEG or SVG).
VANDREL_HOST_EXPORT QByteArray ppReadPictureFile(const QString &path);

// Where a picture of naturalSize goes in bounds: the whole of bounds when stretched (keeping the
// picture's proportions when maintainAspectRatio), otherwise at its own size; centred in bounds when
// center, else at its top-left corner. What lies outside bounds is clipped by the caller.
VANDREL_HOST_EXPORT QRectF ppPicturePlacement(const QSizeF &naturalSize, const QRectF &bounds, bool stretch,
                                              bool maintainAspectRatio, bool center);
