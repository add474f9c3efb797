// Host/output/DrawImage.cpp
#include "Host/output/DrawImage.h"

#include "Host/output/Picture.h"

#include <QPainter>

// Paints a command's picture in its rectangle: Paint asks ppPicturePlacement where the picture
// lands under the stretch, aspect and centre settings, and draws nothing without a valid picture.
// Picture returns empty bytes when no picture is set.
TppDrawImage::TppDrawImage(QObject *parent) : TppDrawCommand(parent) { }

TppDrawImage::~TppDrawImage() = default;

QByteArray TppDrawImage::Picture() const
{
    return FPicture ? FPicture->Bytes() : QByteArray();
}

void TppDrawImage::SetPicture(const QByteArray &bytes)
{
    FPicture = ppSharedPicture(bytes);
}

void TppDrawImage::SetSharedPicture(std::shared_ptr<const TppPicture> picture)
{
    FPicture = std::move(picture);
}

void TppDrawImage::Paint(QPainter &painter) const
{
    if (!FPicture || !FPicture->IsValid())
        return;
    const QRectF bounds(BoundsMMThou());
    const QRectF placed
        = ppPicturePlacement(FPicture->NaturalSizeMMThou(), bounds, FStretch, FMaintainAspectRatio, FCenter);
    const bool overflows = !bounds.contains(placed);
    // The clip is saved and restored, so it ends with this command.
    if (overflows) {
        painter.save();
        painter.setClipRect(bounds, Qt::IntersectClip);
    }
    FPicture->Paint(painter, placed);
    if (overflows)
        painter.restore();
}
