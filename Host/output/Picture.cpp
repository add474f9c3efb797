// Host/output/Picture.cpp
//
// Pictures decoded once and shared. A report prints its logo on every page from bytes that each
// page's command holds (a template's or an archive's copy); the shared table turns equal bytes into one
// decoded picture, so decoding happens once and devices that keep images by cache key keep it once.
#include "Host/output/Picture.h"

#include "Host/core/Exception.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace {

constexpr double mmThouPerInch = 25400.0;
constexpr double mmThouPerMetre = 1000000.0;

// SVG is text: its first markup is an XML declaration, a comment or the svg element itself.
bool looksLikeSvg(const QByteArray &bytes)
{
    const QByteArray start = bytes.left(4096).trimmed();
    return start.startsWith('<') && start.contains("<svg");
}

} // namespace

TppPicture::TppPicture(const QByteArray &bytes) : FBytes(bytes)
{
    if (FBytes.isEmpty()) {
        FError = QStringLiteral("the picture is empty");
        return;
    }
    if (looksLikeSvg(FBytes)) {
        FSvg = std::make_unique<QSvgRenderer>(FBytes);
        if (!FSvg->isValid()) {
            FSvg.reset();
            FError = QStringLiteral("the SVG picture cannot be read");
            return;
        }
        FKind = Kind::Vector;
        FFormat = QStringLiteral("SVG");
        // SVG user units are CSS pixels, 96 to the inch.
        const QSize declared = FSvg->defaultSize();
        const QSizeF pixels = declared.isEmpty() ? FSvg->viewBoxF().size() : QSizeF(declared);
        FNaturalSizeMMThou = pixels * (mmThouPerInch / 96.0);
        return;
    }
    QBuffer buffer(&FBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toUpper();
    if (format != "PNG" && format != "JPEG" && format != "JPG") {
        FError = QStringLiteral("not a PNG, JPEG or SVG picture");
        return;
    }
    if (!reader.read(&FImage) || FImage.isNull()) {
        FImage = QImage();
        FError = QStringLiteral("the %1 picture is damaged (%2)")
                     .arg(QString::fromLatin1(format == "PNG" ? "PNG" : "JPEG"), reader.errorString());
        return;
    }
    FKind = Kind::Raster;
    FFormat = QString::fromLatin1(format == "PNG" ? "PNG" : "JPEG");
    const auto perMetre
        = [](int dots) { return dots > 0 ? double(dots) : 96.0 / mmThouPerInch * mmThouPerMetre; };
    FNaturalSizeMMThou = QSizeF(FImage.width() / perMetre(FImage.dotsPerMeterX()) * mmThouPerMetre,
                                FImage.height() / perMetre(FImage.dotsPerMeterY()) * mmThouPerMetre);
}

TppPicture::~TppPicture() = default;

void TppPicture::Paint(QPainter &painter, const QRectF &target) const
{
    if (target.isEmpty())
        return;
    switch (FKind) {
    case Kind::Raster:
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, FImage);
        painter.restore();
        break;
    case Kind::Vector:
        FSvg->render(&painter, target);
        break;
    case Kind::None:
        break;
    }
}

std::shared_ptr<const TppPicture> ppSharedPicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    static QMutex mutex;
    // Commands copied from one another share their bytes' buffer: found by its address without
    // reading the bytes. Bytes read again (from an archive, a template) are found by their content.
    static QHash<const char *, std::weak_ptr<const TppPicture>> byBuffer;
    static QMultiHash<size_t, std::weak_ptr<const TppPicture>> byContent;
    const QMutexLocker lock(&mutex);
    if (const auto known = byBuffer.constFind(bytes.constData()); known != byBuffer.constEnd()) {
        // A live picture holds its buffer, so the address cannot have been reused for other bytes.
        if (auto picture = known->lock(); picture && picture->Bytes().size() == bytes.size())
            return picture;
    }
    const size_t key = qHash(bytes);
    for (auto it = byContent.constFind(key); it != byContent.constEnd() && it.key() == key; ++it) {
        if (auto picture = it->lock(); picture && picture->Bytes() == bytes)
            return picture;
    }
    // Pictures no longer printed anywhere leave the tables before a new one comes in.
    byBuffer.removeIf([](const auto &entry) { return entry.value().expired(); });
    byContent.removeIf([](const auto &entry) { return entry.value().expired(); });
    auto picture = std::make_shared<const TppPicture>(bytes);
    byBuffer.insert(picture->Bytes().constData(), picture);
    byContent.insert(key, picture);
    return picture;
}

QByteArray ppReadPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("The picture file '%1' cannot be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    const std::shared_ptr<const TppPicture> picture = ppSharedPicture(bytes);
    if (!picture || !picture->IsValid())
        throw Exception(QStringLiteral("The file '%1' holds no picture that prints: %2")
                            .arg(path, picture ? picture->ErrorText() : QStringLiteral("it is empty")));
    return bytes;
}

QRectF ppPicturePlacement(const QSizeF &naturalSize, const QRectF &bounds, bool stretch,
                          bool maintainAspectRatio, bool center)
{
    QSizeF size = naturalSize;
    if (stretch) {
        size = bounds.size();
        if (maintainAspectRatio && !naturalSize.isEmpty())
            size = naturalSize.scaled(bounds.size(), Qt::KeepAspectRatio);
    }
    QPointF topLeft = bounds.topLeft();
    if (center)
        topLeft += QPointF((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2);
    return QRectF(topLeft, size);
}
