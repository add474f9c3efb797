// Host/output/DrawImage.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/DrawCommand.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QPainter;
class TppPicture;

// A picture placed in the command's rectangle. Picture holds the picture file's bytes (PNG, JPEG or
// SVG), so an archive carries the picture itself; commands with equal bytes draw one shared decoded
// picture. A picture that could not be read prints nothing and says why in ErrorText, which is how a
// strict print learns of it.
class VANDREL_HOST_EXPORT TppDrawImage : public TppDrawCommand
{
    Q_OBJECT
    Q_PROPERTY(QByteArray Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool MaintainAspectRatio READ MaintainAspectRatio WRITE SetMaintainAspectRatio)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(QString ErrorText READ ErrorText WRITE SetErrorText)

public:
    explicit TppDrawImage(QObject *parent = nullptr);
    ~TppDrawImage() override;

    // The bytes of the picture file the command draws, as archives keep them.
    QByteArray Picture() const;
    void SetPicture(const QByteArray &bytes);
    // The shared picture itself, as a component that already holds it hands it over.
    void SetSharedPicture(std::shared_ptr<const TppPicture> picture);
    const std::shared_ptr<const TppPicture> &SharedPicture() const { return FPicture; }
    // Scales the picture to the rectangle; with MaintainAspectRatio it keeps its proportions.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch) { FStretch = stretch; }
    // Whether a stretched picture keeps its proportions.
    bool MaintainAspectRatio() const { return FMaintainAspectRatio; }
    void SetMaintainAspectRatio(bool maintain) { FMaintainAspectRatio = maintain; }
    // Centres the picture in the rectangle instead of placing it at the top-left corner.
    bool Center() const { return FCenter; }
    void SetCenter(bool center) { FCenter = center; }
    // Why the picture could not be read; empty when it could. The command then draws nothing.
    QString ErrorText() const { return FErrorText; }
    void SetErrorText(const QString &text) { FErrorText = text; }

    // Paints the picture, clipped to the rectangle, on a painter whose coordinates are thousandths of a
    // millimetre; a picture that cannot be read paints nothing.
    void Paint(QPainter &painter) const;

private:
    std::shared_ptr<const TppPicture> FPicture;
    bool FStretch = false;
    bool FMaintainAspectRatio = true;
    bool FCenter = false;
    QString FErrorText;
};
