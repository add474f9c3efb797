// Host/output/PdfDevice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <QString>

struct TppPdfDocumentInfo;

#include <memory>

// The PDF writer enumeration, registered with Qt's meta-object system so that settings read it by name.
namespace ppPdfEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// Which writer makes the file: our own (each line of text one run, fonts subset once, document
// information and archival PDF/A-1b), the default, or Qt's (QPdfWriter), kept as the reference.
enum TppPdfWriterKind { pwQt, pwOwn };
Q_ENUM_NS(TppPdfWriterKind)
} // namespace ppPdfEnums
using ppPdfEnums::TppPdfWriterKind;

// Prints a job to one PDF file, fonts embedded, each page on paper of its own size. The file is written
// beside the target under a temporary name and takes the target's place only when the job ends, so a
// failed or cancelled job leaves any earlier file of that name untouched.
class VANDREL_HOST_EXPORT TppPdfDevice : public TppDevice
{
    Q_OBJECT
    Q_PROPERTY(ppPdfEnums::TppPdfWriterKind PdfWriter READ PdfWriter WRITE SetPdfWriter)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Author READ Author WRITE SetAuthor)
    Q_PROPERTY(QString Subject READ Subject WRITE SetSubject)
    Q_PROPERTY(QString Keywords READ Keywords WRITE SetKeywords)
    Q_PROPERTY(QString Creator READ Creator WRITE SetCreator)
    Q_PROPERTY(bool PdfA READ PdfA WRITE SetPdfA)

public:
    explicit TppPdfDevice(TComponent *owner = nullptr);
    ~TppPdfDevice() override;

    // The PDF file a job writes; the file is replaced only once the job ends well.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName) { FFileName = fileName; }
    // Resolution of the PDF's drawing coordinates; 1200 by default.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
    // Which writer makes the file: Qt's, or our own.
    TppPdfWriterKind PdfWriter() const { return FPdfWriter; }
    void SetPdfWriter(TppPdfWriterKind writer) { FPdfWriter = writer; }
    // Document information, over what the report gives (DocumentInfo): an empty one reads as the
    // report's, an empty title then as the job's document name, an empty creator as "Vandrel".
    QString Title() const { return FTitle; }
    void SetTitle(const QString &title) { FTitle = title; }
    // The document's author, as document information gives it.
    QString Author() const { return FAuthor; }
    void SetAuthor(const QString &author) { FAuthor = author; }
    // The document's subject.
    QString Subject() const { return FSubject; }
    void SetSubject(const QString &subject) { FSubject = subject; }
    // The document's keywords.
    QString Keywords() const { return FKeywords; }
    void SetKeywords(const QString &keywords) { FKeywords = keywords; }
    // The program named as the document's creator; "Vandrel" when empty.
    QString Creator() const { return FCreator; }
    void SetCreator(const QString &creator) { FCreator = creator; }
    // An archival PDF/A-1b file (our own writer only; Qt's writes PDF/A-1b of its own accord).
    bool PdfA() const { return FPdfA; }
    void SetPdfA(bool pdfA) { FPdfA = pdfA; }

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    TppPdfDocumentInfo documentInfo(const QString &documentName) const;
    void startOwnJob(const QString &documentName);
    void receiveOwnPage(const TppPage &page);
    void endOwnJob();

    QString FFileName;
    int FPixelsPerInch = 1200;
    TppPdfWriterKind FPdfWriter = ppPdfEnums::pwOwn;
    QString FTitle;
    QString FAuthor;
    QString FSubject;
    QString FKeywords;
    QString FCreator;
    bool FPdfA = false;
    std::unique_ptr<Job> FJob;
};
