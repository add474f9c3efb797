// Host/report/ImageComponents.cpp
//
// Picture components. Each hands its draw commands one shared picture for as long as its bytes stay
// the same, so a logo decoded once prints on every page, and a PDF keeps it as one image.
#include "Host/report/ImageComponents.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/output/DrawImage.h"
#include "Host/output/Picture.h"
#include "Host/report/DesignPainting_p.h"
#include "Host/report/Report.h"
#include "Host/report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

// ---- TppCustomImage -----------------------------------------------------------------------------

TppCustomImage::TppCustomImage(TComponent *owner) : TppComponent(owner) { }

TppCustomImage::~TppCustomImage() = default;

// Every picture component prints through a TppDrawImage; PropertiesToDrawCommand fills in the
// picture and its placement.
std::unique_ptr<TppDrawCommand> TppCustomImage::CreateDrawCommand() const
{
    return std::make_unique<TppDrawImage>();
}

// Base properties come first. Only a TppDrawImage gets a picture; a command of another class keeps
// just the base properties.
void TppCustomImage::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TppComponent::PropertiesToDrawCommand(command);
    auto *image = qobject_cast<TppDrawImage *>(command);
    if (!image)
        return;
    QString error;
    std::shared_ptr<const TppPicture> picture = CurrentPicture(error);
    // A picture that is present but invalid is dropped, so the command prints nothing and carries
    // only the reason. An error from CurrentPicture is kept over the picture's own ErrorText.
    if (picture && !picture->IsValid()) {
        if (error.isEmpty())
            error = QStringLiteral("The picture cannot be printed: %1").arg(picture->ErrorText());
        picture.reset();
    }
    image->SetErrorText(error);
    fillCommand(*image, std::move(picture));
}

// Shared by printing and the designer, so both place the picture with the same Stretch,
// MaintainAspectRatio and Center.
void TppCustomImage::fillCommand(TppDrawImage &command, std::shared_ptr<const TppPicture> picture) const
{
    command.SetSharedPicture(std::move(picture));
    command.SetStretch(FStretch);
    command.SetMaintainAspectRatio(FMaintainAspectRatio);
    command.SetCenter(FCenter);
}

// A data-aware component never asks for its picture here. Any other component with a valid picture
// is painted through a draw command, as it prints. Everything else falls through to the
// placeholder.
void TppCustomImage::PaintDesignControl(QPainter &painter)
{
    // A field's picture is known only while printing: no record is current in the designer.
    QString error;
    std::shared_ptr<const TppPicture> picture;
    if (!IsDataAware())
        picture = CurrentPicture(error);
    if (picture && picture->IsValid()) {
        TppDrawImage command;
        fillCommand(command, std::move(picture));
        ppPaintCommandInDesign(command, *this, painter);
        return;
    }
    // An error CurrentPicture gave wins; otherwise the invalid picture's own ErrorText is shown.
    if (picture && error.isEmpty())
        error = picture->ErrorText();
    // No picture to show: a frame with a mountain in it, and what the component would print from.
    const QRect client(0, 0, spWidth(), spHeight());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    // The mountain is sized from half the smaller side and is skipped below 8 pixels. For a 100×40
    // client, side is 20, giving x offsets of -10, -2, +2, +5, +10 and y offsets of +6, -5, +2, 0,
    // +6 around the centre.
    const int side = std::min(client.width(), client.height()) / 2;
    if (side >= 8) {
        const QPoint centre = client.center();
        QPolygon mountain;
        mountain << QPoint(centre.x() - side / 2, centre.y() + side / 3)
                 << QPoint(centre.x() - side / 8, centre.y() - side / 4)
                 << QPoint(centre.x() + side / 8, centre.y() + side / 8)
                 << QPoint(centre.x() + side / 4, centre.y())
                 << QPoint(centre.x() + side / 2, centre.y() + side / 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x9a, 0xb8, 0xe0));
        painter.drawPolygon(mountain);
    }
    // Red text for an error, grey text for the plain caption.
    painter.setPen(error.isEmpty() ? QColor(0x60, 0x60, 0x60) : QColor(0xc0, 0x20, 0x20));
    painter.drawText(client.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     error.isEmpty() ? DesignCaption() : error);
    painter.restore();
}

// ---- TppImage -----------------------------------------------------------------------------------

TppImage::TppImage(TComponent *owner) : TppCustomImage(owner) { }

TppImage::~TppImage() = default;

// Clearing the cached read makes the next CurrentPicture open the new file.
void TppImage::SetFileName(const QString &fileName)
{
    FFileName = fileName;
    forgetFile();
}

// The bytes are kept for the template, and the shared picture is built from them once here rather
// than on every page.
void TppImage::SetPicture(const QByteArray &bytes)
{
    FPictureBytes = bytes;
    FPicture = ppSharedPicture(bytes);
}

void TppImage::SetFolder(const QString &folder)
{
    FFolder = folder;
    forgetFile();
}

void TppImage::forgetFile()
{
    FFileRead = false;
    FFilePicture.reset();
    FFileError.clear();
}

// Reading comes first, so if ppReadPictureFile raises, FileName and Picture stay as they were.
// FileName is then cleared because a set FileName would take precedence over Picture.
void TppImage::LoadPictureFromFile(const QString &path)
{
    const QByteArray bytes = ppReadPictureFile(path);
    SetFileName(QString());
    SetPicture(bytes);
}

namespace {
// A function-local static exists on first use, whenever that is. One chooser serves every
// TppImage.
TppPictureChooser &pictureChooser()
{
    static TppPictureChooser chooser;
    return chooser;
}
} // namespace

void ppSetPictureChooser(TppPictureChooser chooser)
{
    pictureChooser() = std::move(chooser);
}

// The chooser starts at the resolved file, or at Folder when there is none. An empty answer
// changes nothing, but the call still returns true because a chooser was offered.
bool TppImage::OpenDesignEditor()
{
    if (!pictureChooser())
        return false;
    const QString path = pictureChooser()(ResolvedFileName().isEmpty() ? FFolder : ResolvedFileName());
    if (!path.isEmpty())
        LoadPictureFromFile(path);
    return true;
}

// Empty and absolute names are returned unchanged. A relative name is joined to Folder, or else to
// the template file's folder, or else left relative. For example, "logo.png" with no Folder and
// template "/r/inv.rtm" gives "/r/logo.png".
QString TppImage::ResolvedFileName() const
{
    if (FFileName.isEmpty() || QFileInfo(FFileName).isAbsolute())
        return FFileName;
    QString folder = FFolder;
    if (folder.isEmpty()) {
        // A report read from its template file finds its pictures beside it.
        const TppReport *report = Report();
        if (report && !report->Template()->FileName().isEmpty())
            folder = QFileInfo(report->Template()->FileName()).absolutePath();
    }
    return folder.isEmpty() ? FFileName : QDir(folder).filePath(FFileName);
}

// Forgetting the cached file makes each new print read the picture file again.
void TppImage::Init()
{
    TppCustomImage::Init();
    forgetFile();
}

// With no FileName, the embedded picture is returned with no error. Otherwise the file is read
// once, and its picture and error are cached until forgetFile. Every later call, including after a
// failure, gets the same result without reading again.
std::shared_ptr<const TppPicture> TppImage::CurrentPicture(QString &error)
{
    error.clear();
    if (FFileName.isEmpty())
        return FPicture;
    if (!FFileRead) {
        FFileRead = true;
        const QString path = ResolvedFileName();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            FFilePicture = ppSharedPicture(file.readAll());
            if (!FFilePicture)
                FFileError = QStringLiteral("The picture file '%1' is empty").arg(path);
            else if (!FFilePicture->IsValid())
                FFileError = QStringLiteral("The picture file '%1' cannot be printed: %2")
                                 .arg(path, FFilePicture->ErrorText());
        } else {
            FFileError
                = QStringLiteral("The picture file '%1' cannot be read: %2").arg(path, file.errorString());
        }
    }
    error = FFileError;
    return FFilePicture;
}

// ---- TppDBImage ---------------------------------------------------------------------------------

TppDBImage::TppDBImage(TComponent *owner) : TppCustomImage(owner) { }

// A missing pipeline or field, or an empty value, yields no picture and no error.
std::shared_ptr<const TppPicture> TppDBImage::CurrentPicture(QString &error)
{
    error.clear();
    TppDataPipeline *pipeline = DataPipeline();
    if (!pipeline || DataField().isEmpty())
        return nullptr;
    // Blobs travel as strings of one byte per character; an empty field is no picture, not an error.
    const Variant value = pipeline->GetFieldValue(DataField());
    if (value.isNullOrEmpty())
        return nullptr;
    // Latin-1 turns each character back into one byte of the blob.
    const QByteArray bytes = value.toString().toLatin1();
    FLastPicture = ppSharedPicture(bytes);
    if (FLastPicture && !FLastPicture->IsValid())
        error = QStringLiteral("The picture in field %1 cannot be printed: %2")
                    .arg(DataField(), FLastPicture->ErrorText());
    return FLastPicture;
}

QString TppDBImage::DesignCaption() const
{
    return DataField().isEmpty() ? Name() : DataField();
}

// A null root is ignored. The root itself counts if it is a TppImage. findChildren searches all
// descendants, and each SetFolder drops that image's cached file read.
void ppSetPictureFolder(TComponent *root, const QString &folder)
{
    if (!root)
        return;
    if (auto *image = qobject_cast<TppImage *>(root))
        image->SetFolder(folder);
    for (TppImage *image : root->findChildren<TppImage *>())
        image->SetFolder(folder);
}
