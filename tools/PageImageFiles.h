// tools/PageImageFiles.h
#pragma once
#include "Host/output/Device.h"
#include "Host/output/ImageDevice.h"

#include <QTemporaryDir>

#include <memory>

// PNG output named by report page number: pages 2 and 3 of out.png go to out-2.png and out-3.png, so a
// page's file is the same whichever pages a print selects. A page printed again in a later copy goes to
// out-2-copy2.png. The images are drawn by the image device into a hidden folder beside the target and
// take their places together when the job ends, all or none; files of an earlier job under the same name
// that this one did not write are removed, so the folder never mixes two jobs.
class TppPageImageFiles : public TppDevice
{
public:
    explicit TppPageImageFiles(const QString &fileName, TComponent *owner = nullptr);
    ~TppPageImageFiles() override;

    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
    // The file page pageNo goes to in its copy-th printing (from 1).
    static QString PageFileName(const QString &fileName, int pageNo, int copy = 1);
    // The files the last finished job wrote, in the order the pages came.
    QStringList FileNames() const { return FFileNames; }

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    void placeFiles(const QStringList &drawn);
    void removeFilesOfEarlierJobs();

    QString FFileName;
    int FPixelsPerInch = 150;
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TppImageDevice> FImages;
    QStringList FTargets;
    QStringList FFileNames;
};
