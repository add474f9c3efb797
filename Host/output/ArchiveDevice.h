// Host/output/ArchiveDevice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// Archives keep a job's pages as draw commands, to be printed later on any device:
//
//   header   "VNDLARCH", version (uint32), document name (string)
//   records  kind (uint8), body length (uint32), body
//            document: title, author, subject, keywords; before the first page, when any is given
//            page: numbers, paper, orientation, margins, command count, then each command as its class
//                  name and its published properties (name, type tag, value; sub-objects nested)
//            outline: the bookmarks of the page before it (count, then title, level, left, top each)
//            end:  page count; the last record, so a file cut short is known to be cut short
//
// Integers are little-endian; strings are a byte count and UTF-8.

// Writes an archive. The file is written under a temporary name and replaces any earlier archive of
// that name only when the job ends.
class VANDREL_HOST_EXPORT TppArchiveDevice : public TppDevice
{
    Q_OBJECT

public:
    explicit TppArchiveDevice(TComponent *owner = nullptr);
    ~TppArchiveDevice() override;

    // The archive file a job writes; it is replaced only once the job ends well.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName) { FFileName = fileName; }
    // The largest archive the device writes, counted over the whole file: by default, and at most, what
    // a reader accepts. A job that would grow past it fails at the page that would.
    qint64 MaxFileBytes() const { return FMaxFileBytes; }
    void SetMaxFileBytes(qint64 bytes);

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    QString FFileName;
    qint64 FMaxFileBytes;
    std::unique_ptr<Job> FJob;
};

// Reads an archive back. Open checks the file's framing; ReadPage builds a page's draw commands by class
// name through the class registry. Anything damaged, cut short, oversized or naming classes and
// properties that are not draw commands' raises Exception saying what is wrong and where.
class VANDREL_HOST_EXPORT TppArchiveReader
{
public:
    TppArchiveReader();
    ~TppArchiveReader();

    // Reads and checks the archive; the whole file is held in memory until Close.
    void Open(const QString &fileName);
    // Reads and checks an archive held in memory; sourceName names it in errors.
    void OpenData(const QByteArray &data, const QString &sourceName = QString());
    // Forgets the archive and frees the memory it took.
    void Close();
    // Whether an archive is open.
    bool IsOpen() const { return FOpen; }

    // The document name the archived job was printed with.
    QString DocumentName() const { return FDocumentName; }
    // What the printed report said about its document; PrintToDevice gives it to the device.
    const TppDocumentInfo &DocumentInfo() const { return FDocumentInfo; }
    // How many pages the archive holds.
    int PageCount() const { return static_cast<int>(FPageRecords.size()); }
    // Page index (from 0), with commands it owns.
    std::unique_ptr<TppPage> ReadPage(int index) const;

    // Prints every page on device as one job named after the archive's document. A damaged page
    // cancels the job and raises.
    void PrintToDevice(TppDevice &device) const;

    // Archives larger than this are refused before they are read.
    static constexpr qint64 MaxArchiveBytes = qint64(1) << 30;

private:
    struct Record
    {
        qsizetype offset;
        qsizetype length;
        qsizetype outlineOffset = -1; // the page's bookmarks, when it has any
        qsizetype outlineLength = 0;
    };
    void readOutline(int index, TppPage &page) const;
    QByteArray FData;
    QString FSourceName;
    QString FDocumentName;
    TppDocumentInfo FDocumentInfo;
    QList<Record> FPageRecords;
    bool FOpen = false;
};
