// Host/output/PDFSettings.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QString>

// What a report says about the documents printed from it: devices that write documents (PDF) put it in
// the document's information, where readers show it as the document's properties.
struct TppDocumentInfo
{
    QString Title; // empty: the job's document name
    // These are the author, subject and keywords documents carry; empty ones are left out.
    QString Author;
    QString Subject;
    QString Keywords;
};

// A report's document information as designers edit it and templates store it.
class VANDREL_HOST_EXPORT TppPDFSettings : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString Author READ Author WRITE SetAuthor)
    Q_PROPERTY(QString Subject READ Subject WRITE SetSubject)
    Q_PROPERTY(QString Keywords READ Keywords WRITE SetKeywords)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    explicit TppPDFSettings(QObject *parent = nullptr);

    // The author documents name; empty leaves it out.
    QString Author() const { return FInfo.Author; }
    void SetAuthor(const QString &author) { FInfo.Author = author; }
    // The subject documents give; empty leaves it out.
    QString Subject() const { return FInfo.Subject; }
    void SetSubject(const QString &subject) { FInfo.Subject = subject; }
    // The keywords documents give; empty leaves them out.
    QString Keywords() const { return FInfo.Keywords; }
    void SetKeywords(const QString &keywords) { FInfo.Keywords = keywords; }
    // Empty: the document takes the report's document name as its title.
    QString Title() const { return FInfo.Title; }
    void SetTitle(const QString &title) { FInfo.Title = title; }

    // All of it at once, as devices take it.
    const TppDocumentInfo &DocumentInfo() const { return FInfo; }

    void Assign(const TPersistent *source) override;

private:
    TppDocumentInfo FInfo;
};
