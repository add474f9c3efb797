// Host/report/PrintErrors.h
#pragma once
#include "Host/core/HostExport.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class TppComponent;
class TppDrawCommand;
class TppPage;

// One "ERROR: " text a print put on a page in place of a value: a merge field naming an unknown
// pipeline or field, a value its format cannot take, a calculation that failed, a picture that cannot
// be read, data a barcode cannot encode. Components print such errors instead of stopping the report;
// this says where each one is, so that an application can act on them.
struct TppPrintError
{
    int PageNo = 0; // the absolute page number it printed on
    int CopyNo = 1; // the copy being printed, from 1
    QString ComponentName; // the name of the component that printed it
    QPointer<TppComponent> Component; // nullptr once the component is freed
    // The pipeline whose record was current when the component printed (its own pipeline, or else its
    // report's) and that record, from 1; empty and 0 when there is none or it stood on no record.
    QString PipelineName;
    int RecordNo = 0; // that record, from 1; 0 when there is none
    // The merge field whose value the error stands for, when the component said (a merge field naming
    // an unknown pipeline or field, or a value its format cannot take); empty otherwise.
    QString ReferencePipelineName;
    QString ReferenceFieldName; // the field of that merge field; empty when the component did not say
    // The error alone, from its "ERROR: " mark: without the author's words a text prints after the
    // reference that failed ("ERROR: Unknown field name").
    QString Text;
};

// Collects the error texts of a print run. The engine tells it which component made each command of a
// page that is printed, and hands it each page before the device receives it. Only the first
// ppMaxPrintErrorsKept errors are kept, so that a run that fails on every record keeps its memory;
// every one is counted.
class TppPrintErrorLog
{
public:
    // How many errors a run keeps; the rest are only counted.
    static constexpr int ppMaxPrintErrorsKept = 1000;

    // At the start of a run.
    void Clear();
    // A command maker made for a page that will be printed (made, not yet filled in entirely: a rich
    // text's part of the page is known only once the page is complete).
    void NoteCommand(TppComponent *maker, const TppDrawCommand *command);
    // The page is complete and goes to the device: the error texts on it join the log, in page order.
    void TakePage(const TppPage &page, int copyNo);
    // What component prints in place of the value of a merge field (TppComponent::NoteErrorText): an
    // error text on its pages that begins with it is that error, whatever the text goes on with.
    void NoteErrorText(const TppComponent *component, const QString &errorText, const QString &pipelineName,
                       const QString &fieldName);

    // The errors kept, in page order: the first ppMaxPrintErrorsKept of them.
    const QList<TppPrintError> &Errors() const { return FErrors; }
    // Every error of the run, those not kept included.
    int ErrorCount() const { return FErrorCount; }

private:
    struct Source
    {
        QPointer<TppComponent> component;
        QString pipelineName;
        int recordNo = 0;
    };
    struct KnownError
    {
        QString text;
        QString pipelineName;
        QString fieldName;
        bool operator==(const KnownError &) const = default;
    };
    // A component says the same few errors again on every record: a handful each is kept.
    static constexpr int maxKnownErrorsPerComponent = 16;
    const KnownError *knownErrorOf(const TppComponent *component, const QString &printed) const;

    QHash<const TppDrawCommand *, Source> FSources;
    QHash<const TppComponent *, QList<KnownError>> FKnownErrors;
    QList<TppPrintError> FErrors;
    int FErrorCount = 0;
};

// The "ERROR: " text a command draws, as printed (from its mark, the author's words after it
// included); empty when it draws none. A rich text is looked at in the part its page shows.
VANDREL_HOST_EXPORT QString ppErrorTextOf(const TppDrawCommand &command);

// The error alone, from printed: the error ends its line, or where the text written in caption after
// a merge field (up to the next one) begins.
VANDREL_HOST_EXPORT QString ppErrorTextAlone(const QString &printed, const QString &caption);

// What the author wrote in component's caption, as text: a rich text's caption is formatted text,
// whose merge fields are in its plain text.
VANDREL_HOST_EXPORT QString ppCaptionText(const TppComponent &component);
