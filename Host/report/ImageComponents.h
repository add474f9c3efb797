// Host/report/ImageComponents.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/report/ReportComponent.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class TppDrawImage;
class TppPicture;

// A picture printed in the component's rectangle: at its own size from the top-left corner, centred
// (Center), or stretched to the rectangle (Stretch), keeping its proportions (MaintainAspectRatio).
// PNG, JPEG and SVG; an SVG stays vector wherever the device draws paths. A picture that cannot be read
// prints nothing; its draw command says why, which a strict print reports against the component.
class VANDREL_HOST_EXPORT TppCustomImage : public TppComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool MaintainAspectRatio READ MaintainAspectRatio WRITE SetMaintainAspectRatio)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool ParentHeight READ ParentHeight WRITE SetParentHeight)
    Q_PROPERTY(bool ParentWidth READ ParentWidth WRITE SetParentWidth)

public:
    explicit TppCustomImage(TComponent *owner = nullptr);
    ~TppCustomImage() override;

    // Scales the picture to the component's size; with MaintainAspectRatio it keeps its proportions.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch) { FStretch = stretch; }
    // Whether a stretched picture keeps its proportions.
    bool MaintainAspectRatio() const { return FMaintainAspectRatio; }
    void SetMaintainAspectRatio(bool maintain) { FMaintainAspectRatio = maintain; }
    // Centres the picture in the component instead of placing it at the top-left corner.
    bool Center() const { return FCenter; }
    void SetCenter(bool center) { FCenter = center; }

    // The picture to print now, or nullptr when there is none; error says why one could not be read
    // (and is empty when there simply is none).
    virtual std::shared_ptr<const TppPicture> CurrentPicture(QString &error) = 0;

    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    void PaintDesignControl(QPainter &painter) override;
    bool HasFont() const override { return false; }

protected:
    // What the designer shows where no picture can be shown: the component's name, or its field.
    virtual QString DesignCaption() const { return Name(); }

private:
    void fillCommand(TppDrawImage &command, std::shared_ptr<const TppPicture> picture) const;

    bool FStretch = false;
    bool FMaintainAspectRatio = true;
    bool FCenter = false;
};

// A picture held in the template (Picture: the picture file's bytes) or read from a file (FileName),
// which, when relative, is taken from the module's folder (ppSetPictureFolder) or else from the folder
// of the report's template file. FileName, when set, names the picture; otherwise Picture is printed.
class VANDREL_HOST_EXPORT TppImage : public TppCustomImage
{
    Q_OBJECT
    // Designers choose these from picture files.
    Q_CLASSINFO("ppPictures", "Picture")
    Q_CLASSINFO("ppPictureFiles", "FileName")
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QByteArray Picture READ Picture WRITE SetPicture)

public:
    explicit TppImage(TComponent *owner = nullptr);
    ~TppImage() override;

    // The picture file to print; relative names are taken from the module's or the template's folder.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName);
    // The bytes of the picture file held in the template, printed when FileName is empty.
    QByteArray Picture() const { return FPictureBytes; }
    void SetPicture(const QByteArray &bytes);
    // Reads a picture file into Picture (and clears FileName); raises Exception when the file cannot be
    // read or holds no picture this component can print.
    void LoadPictureFromFile(const QString &path);

    // The folder a relative FileName is taken from, when it was given; not stored.
    QString Folder() const { return FFolder; }
    void SetFolder(const QString &folder);
    // FileName as a path the file can be opened by.
    QString ResolvedFileName() const;

    std::shared_ptr<const TppPicture> CurrentPicture(QString &error) override;
    // Asks the designer's picture chooser (ppSetPictureChooser) for a file and loads it into Picture;
    // false when no chooser is set.
    bool OpenDesignEditor() override;
    // A new print reads the picture file again.
    void Init() override;

private:
    void forgetFile();

    QString FFileName;
    QByteArray FPictureBytes;
    std::shared_ptr<const TppPicture> FPicture;
    QString FFolder;
    // The picture file as last read, kept so that every page hands over the same picture.
    bool FFileRead = false;
    std::shared_ptr<const TppPicture> FFilePicture;
    QString FFileError;
};

// A picture from a blob field of the current record.
class VANDREL_HOST_EXPORT TppDBImage : public TppCustomImage
{
    Q_OBJECT
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit TppDBImage(TComponent *owner = nullptr);

    bool IsDataAware() const override { return true; }
    std::shared_ptr<const TppPicture> CurrentPicture(QString &error) override;

protected:
    QString DesignCaption() const override;

private:
    // The last record's picture, kept so that records with the same picture (a logo in every row)
    // hand over one picture while they print, and a PDF keeps it once.
    std::shared_ptr<const TppPicture> FLastPicture;
};

// What a designer offers for choosing a picture file: the chosen file's path, or an empty string when
// the user chose none. start is a file or folder to begin in. Set by the designer's windows.
using TppPictureChooser = std::function<QString(const QString &start)>;
VANDREL_HOST_EXPORT void ppSetPictureChooser(TppPictureChooser chooser);

// Gives every picture component under root the folder its relative file names are taken from: the
// folder of the module they were read from.
VANDREL_HOST_EXPORT void ppSetPictureFolder(TComponent *root, const QString &folder);
