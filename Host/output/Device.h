// Host/output/Device.h
#pragma once
#include "Host/core/FileOutput.h"
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"
#include "Host/output/PDFSettings.h"
#include "Host/output/Page.h"
#include "Host/text/PlainText.h"

#include <QBrush>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QTransform>

class QPainter;
class TppDrawLine;
class TppDrawRichText;
class TppDrawShape;
class TppDrawText;
class TppPageRenderer;

// Raises Exception "printing needs a QGuiApplication" unless the program runs one (a QApplication is
// one too): laying text out and drawing it use the platform's fonts, which only such an application
// sets up, and Qt would abort the program instead. Printing checks first.
VANDREL_HOST_EXPORT void ppRequireGuiApplication();

// Where printed pages go. A job is StartJob, any number of ReceivePage, then EndJob, or Cancel at any
// point; pages are drawn as they arrive and not kept. A device whose job fails or is cancelled leaves
// no half-written output in place of what was there before.
class VANDREL_HOST_EXPORT TppDevice : public TComponent
{
    Q_OBJECT

public:
    explicit TppDevice(TComponent *owner = nullptr);
    ~TppDevice() override;

    // Each raises Exception when called out of order (a page or EndJob without a job, a second
    // StartJob) or when the output cannot be written; after such a failure the job is cancelled.
    void StartJob(const QString &documentName);
    void ReceivePage(const TppPage &page);
    void EndJob();
    // Abandons the job, if any, and removes what it wrote. Never raises.
    void Cancel();

    // Whether a job has started and not yet ended or been cancelled.
    bool JobActive() const { return FJobActive; }
    // The name the current (or last) job was started with.
    QString DocumentName() const { return FDocumentName; }
    // What the report says about the document, given before StartJob (a report's print gives its
    // PDFSettings); devices that write documents describe them with it.
    const TppDocumentInfo &DocumentInfo() const { return FDocumentInfo; }
    void SetDocumentInfo(const TppDocumentInfo &info) { FDocumentInfo = info; }
    // Pages received by the current job, or by the last one once it ended.
    int PagesReceived() const { return FPagesReceived; }

    // While a page is being drawn: the painter, in thousandths of a millimetre from the page's top-left
    // corner, and the page. Commands that draw themselves (TppDrawCommand::Draw) paint here; each gets
    // the painter as the page began, and what it changes is undone once it is done.
    QPainter *Canvas() const;
    // The page being drawn; nullptr between pages.
    const TppPage *CurrentPage() const { return FCurrentPage; }

protected:
    // Each is what a device does to start a job (startJob), take a page (receivePage) and end the job
    // (endJob): StartJob, ReceivePage and EndJob call them in order, and cancel the job when they raise.
    virtual void startJob(const QString &documentName) = 0;
    virtual void receivePage(const TppPage &page) = 0;
    virtual void endJob() = 0;
    // Must not raise: it runs while other errors are handled and from destructors.
    virtual void cancelJob() = 0;

    // Draws page on painter, whose device has pixelsPerInch, enlarged by zoom with the page's top-left
    // corner at originPixels. Every device draws through here so they all print alike.
    void DrawPage(QPainter &painter, const TppPage &page, double pixelsPerInch, double zoom = 1.0,
                  const QPointF &originPixels = {});

    // Subclasses call this from their destructor: cancelJob is theirs and gone by the base's.
    void CancelUnfinishedJob();

private:
    bool FJobActive = false;
    QString FDocumentName;
    TppDocumentInfo FDocumentInfo;
    int FPagesReceived = 0;
    TppPageRenderer *FRenderer = nullptr;
    const TppPage *FCurrentPage = nullptr;
};

// Paints draw commands on any painter the way every device shows them. While it lives, the painter's
// coordinates are thousandths of a millimetre from the page's top-left corner; its destructor gives
// the painter back as it was.
class VANDREL_HOST_EXPORT TppPageRenderer
{
public:
    // Sets painter up to draw pages at pixelsPerInch, enlarged by zoom, with the page's top-left corner at
    // originPixels.
    TppPageRenderer(QPainter &painter, double pixelsPerInch, double zoom = 1.0,
                    const QPointF &originPixels = {});
    ~TppPageRenderer();
    TppPageRenderer(const TppPageRenderer &) = delete;
    TppPageRenderer &operator=(const TppPageRenderer &) = delete;

    // Draws every command of page in order; when device is given, a command may draw itself first.
    void DrawPage(const TppPage &page, TppDevice *device = nullptr);
    // The default drawing of one command, whatever its Draw would do; the painter is left as it was.
    void DrawCommand(const TppDrawCommand &command);

    // The painter for a command that draws itself: with the pen and brush the page began with, its
    // state saved until the command is done (see DrawPage).
    QPainter *LendPainter();

    // Thousandths of a millimetre to the device's pixels.
    static QTransform MMThouToPixels(double pixelsPerInch, double zoom = 1.0,
                                     const QPointF &originPixels = {});

private:
    // Each sets the pen and brush it uses and leaves them set: a page of texts in one colour then
    // never changes the pen, and a PDF records no new graphics state per text. Texts are kept by
    // FTextPainter and painted together; everything else paints what it keeps first.
    void drawDefault(const TppDrawCommand &command);
    void drawText(const TppDrawText &text);
    void drawShape(const TppDrawShape &shape);
    void drawLine(const TppDrawLine &line);
    void drawRichText(const TppDrawRichText &richText);
    void takeBackLentPainter();

    QPainter &FPainter;
    TppTextPainter FTextPainter;
    QPen FPagePen;
    QBrush FPageBrush;
    bool FLent = false;
};
