// Host/report/Report.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/core/Variant.h"
#include "Host/output/PDFSettings.h"
#include "Host/output/Page.h"
#include "Host/report/CustomReport.h"
#include "Host/report/PrintErrors.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TppBand;
class TppComponent;
class TppDetailBand;
class TppDevice;
class TppEngine;
class TppFooterBand;
class TppGroup;
class TppHeaderBand;
class TppScriptRun;
class TppSummaryBand;
class TppTemplate;
class TppTitleBand;
Q_MOC_INCLUDE("Host/report/ReportTemplate.h")

// The version a report carries until a template it is read from gives it another.
inline constexpr char ppNewReportVersion[] = "1.0";

// The enumerations of reports, registered with Qt's meta-object system so that templates and designers read
// and show them by name.
namespace ppReportEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// A two-pass run lays the report out once without output to learn its page totals, then prints.
enum TppPassSettingType { psOnePass, psTwoPass };
Q_ENUM_NS(TppPassSettingType)
} // namespace ppReportEnums
using ppReportEnums::TppPassSettingType;

// The paper and the printer a report is laid out for. Lengths in thousandths of a millimetre; the
// paper as held upright, Orientation turning it.
class VANDREL_HOST_EXPORT TppPrinterSetup : public TPersistent
{
    Q_OBJECT
    Q_CLASSINFO("ppLengths", "PaperWidth,PaperHeight,MarginLeft,MarginTop,MarginRight,MarginBottom")
    Q_PROPERTY(int PaperWidth READ PaperWidth WRITE SetPaperWidth)
    Q_PROPERTY(int PaperHeight READ PaperHeight WRITE SetPaperHeight)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(int MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(ppPageEnums::TppPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(int Copies READ Copies WRITE SetCopies)
    Q_PROPERTY(QString DocumentName READ DocumentName WRITE SetDocumentName)
    Q_PROPERTY(QString PrinterName READ PrinterName WRITE SetPrinterName)

public:
    explicit TppPrinterSetup(QObject *parent = nullptr);

    // The paper's size as held upright, in thousandths of a millimetre (A4 by default).
    int PaperWidth() const { return FPaperWidth; }
    void SetPaperWidth(int widthMMThou) { FPaperWidth = widthMMThou; }
    // The paper's height as held upright.
    int PaperHeight() const { return FPaperHeight; }
    void SetPaperHeight(int heightMMThou) { FPaperHeight = heightMMThou; }
    // The margins, in thousandths of a millimetre from the edges of the page as printed.
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int marginMMThou) { FMarginLeft = marginMMThou; }
    // The top margin, in thousandths of a millimetre.
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int marginMMThou) { FMarginTop = marginMMThou; }
    // The right margin, in thousandths of a millimetre.
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int marginMMThou) { FMarginRight = marginMMThou; }
    // The bottom margin, in thousandths of a millimetre.
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int marginMMThou) { FMarginBottom = marginMMThou; }
    // Portrait prints on the paper as held upright; landscape turns it, swapping the page's width and height.
    TppPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TppPrinterOrientation orientation) { FOrientation = orientation; }
    // How many times a print sends the report's pages to its device; at least 1.
    int Copies() const { return FCopies; }
    void SetCopies(int copies) { FCopies = copies < 1 ? 1 : copies; }
    // The name of the print job and of documents printed from the report.
    QString DocumentName() const { return FDocumentName; }
    void SetDocumentName(const QString &name) { FDocumentName = name; }
    // The printer a print to the printer goes to; empty for the system's default printer.
    QString PrinterName() const { return FPrinterName; }
    void SetPrinterName(const QString &name) { FPrinterName = name; }

    // The page as printed, orientation applied.
    int PageWidth() const { return FOrientation == ppPageEnums::poLandscape ? FPaperHeight : FPaperWidth; }
    // The page's height as printed, orientation applied.
    int PageHeight() const { return FOrientation == ppPageEnums::poLandscape ? FPaperWidth : FPaperHeight; }

    void Assign(const TPersistent *source) override;

private:
    int FPaperWidth = 210000; // A4
    int FPaperHeight = 297000;
    int FMarginLeft = 6350;
    int FMarginTop = 6350;
    int FMarginRight = 6350;
    int FMarginBottom = 6350;
    TppPrinterOrientation FOrientation = ppPageEnums::poPortrait;
    int FCopies = 1;
    QString FDocumentName = QStringLiteral("Report");
    QString FPrinterName;
};

// A banded report: the bands and groups it owns, the pipeline whose records drive it, its paper, and
// while it prints the page numbers its components show. Bands of each kind are found among the
// components the report owns (the first of each class); groups nest in the order the report owns them.
class VANDREL_HOST_EXPORT TppReport : public TppCustomReport
{
    Q_OBJECT
    // Units stays an ordinal in templates; designers show it by name.
    Q_CLASSINFO("ppEnums", "Units=TppUnitType")
    Q_PROPERTY(TppPrinterSetup *PrinterSetup READ PrinterSetup)
    Q_PROPERTY(TppPDFSettings *PDFSettings READ PDFSettings)
    Q_PROPERTY(ppReportEnums::TppPassSettingType PassSetting READ PassSetting WRITE SetPassSetting)
    // The unit designers show lengths in, as a TppUnitType ordinal; lengths are stored in mm-thou.
    Q_PROPERTY(int Units READ Units WRITE SetUnits)
    Q_PROPERTY(TppTemplate *Template READ Template)
    Q_PROPERTY(QString ArchiveFileName READ ArchiveFileName WRITE SetArchiveFileName)
    Q_PROPERTY(QString TextFileName READ TextFileName WRITE SetTextFileName)
    Q_PROPERTY(bool AllowPrintToArchive READ AllowPrintToArchive WRITE SetAllowPrintToArchive)
    Q_PROPERTY(QString DeviceType READ DeviceType WRITE SetDeviceType)
    // Written by the template reader only: designers show it without an editor.
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_CLASSINFO("ppReadOnlyInDesigner", "Version")
    Q_PROPERTY(bool TitleBeforeHeader READ TitleBeforeHeader WRITE SetTitleBeforeHeader)
    // The report's script (docs/scripting.md) and what one handler may take of time (milliseconds)
    // and the whole run of memory (MB).
    Q_PROPERTY(QStringList Script READ Script WRITE SetScript)
    Q_PROPERTY(int ScriptTimeBudget READ ScriptTimeBudget WRITE SetScriptTimeBudget)
    Q_PROPERTY(int ScriptMemoryBudget READ ScriptMemoryBudget WRITE SetScriptMemoryBudget)

public:
    explicit TppReport(TComponent *owner = nullptr);
    ~TppReport() override;

    // Where the report's template is kept, and loading and saving it.
    TppTemplate *Template() const { return FTemplate; }
    // The archive file a print to the archive device writes, and whether the user may choose that device.
    QString ArchiveFileName() const { return FArchiveFileName; }
    void SetArchiveFileName(const QString &fileName) { FArchiveFileName = fileName; }
    // Whether the user may choose the archive device when printing.
    bool AllowPrintToArchive() const { return FAllowPrintToArchive; }
    void SetAllowPrintToArchive(bool allow) { FAllowPrintToArchive = allow; }
    // The text file a print to the text-file device writes (the components of bands marked Save).
    QString TextFileName() const { return FTextFileName; }
    void SetTextFileName(const QString &fileName) { FTextFileName = fileName; }
    // The device a print goes to when the application does not give one: "Screen", "Printer",
    // "PDF", "Archive", ...
    QString DeviceType() const { return FDeviceType; }
    void SetDeviceType(const QString &deviceType) { FDeviceType = deviceType; }
    // The version stored with the report's definition, kept as the template says (the system
    // pipeline's "Report Engine Version" prints it); ppNewReportVersion until a template gives one.
    QString Version() const { return FVersion; }
    void SetVersion(const QString &version) { FVersion = version; }
    // On the first page the title prints above the page header; false puts the header on top, as on
    // every other page.
    bool TitleBeforeHeader() const { return FTitleBeforeHeader; }
    void SetTitleBeforeHeader(bool titleFirst) { FTitleBeforeHeader = titleFirst; }

    // JavaScript the report runs while it prints, its handlers bound to the events of the components by
    // name (docs/scripting.md). It runs only while the report prints: reading a template never runs it.
    QStringList Script() const { return FScript; }
    void SetScript(const QStringList &script) { FScript = script; }
    // The budgets a template may set, each kept within bounds whatever it asks for: a handler runs at
    // most 1 to 60,000 ms (1,000 by default); the scripts of a run may grow the program's memory by
    // 16 to 2,048 MB (256 by default).
    static constexpr int DefaultScriptTimeBudgetMS = 1000; // a handler's time budget unless set
    static constexpr int MaxScriptTimeBudgetMS = 60000; // the longest time budget a report may set
    static constexpr int DefaultScriptMemoryBudgetMB = 256; // the memory budget unless set
    static constexpr int MinScriptMemoryBudgetMB = 16; // the smallest memory budget a report may set
    static constexpr int MaxScriptMemoryBudgetMB = 2048; // the largest memory budget a report may set
    // How long one handler may run, in milliseconds, before the engine interrupts it.
    int ScriptTimeBudget() const { return FScriptTimeBudgetMS; }
    // Sets the time budget, kept within 1 and MaxScriptTimeBudgetMS.
    void SetScriptTimeBudget(int budgetMS);
    // By how many megabytes the scripts of a run may grow the program's memory before they are stopped.
    int ScriptMemoryBudget() const { return FScriptMemoryBudgetMB; }
    // Sets the memory budget, kept within MinScriptMemoryBudgetMB and MaxScriptMemoryBudgetMB.
    void SetScriptMemoryBudget(int budgetMB);
    // What went wrong in the script during the last print, one line each ("Total1.OnCalc: ReferenceError:
    // x is not defined (line 3)"); cleared as each print starts. A failing handler also prints its
    // error where its value goes, when it has one.
    QStringList ScriptErrors() const { return FScriptErrors; }
    // Adds one line to ScriptErrors (the scripting language reports through it).
    void AddScriptError(const QString &error) { FScriptErrors.append(error); }

    // Takes over the bands, groups, components, own pipelines and settings of source (a report read
    // from a template), discarding its own; where its template is kept stays as it is. source is left
    // empty. Raises Exception while the report prints.
    void TakeOverContents(TppReport *source);

    // While it lives the report writes its template without the Template settings: where a template
    // is kept is no part of it, and the database they name may not exist where the template is read.
    class SavingTemplate
    {
    public:
        // Marks report as saving its template until this guard is destroyed.
        explicit SavingTemplate(TppReport *report) : FReport(report) { FReport->FSavingTemplate = true; }
        ~SavingTemplate() { FReport->FSavingTemplate = false; }
        SavingTemplate(const SavingTemplate &) = delete;
        SavingTemplate &operator=(const SavingTemplate &) = delete;

    private:
        TppReport *FReport;
    };
    bool IsPropertyStored(const char *propertyName) const override;

    // The paper, margins, copies and printer the report is laid out and printed for.
    TppPrinterSetup *PrinterSetup() const { return FPrinterSetup; }
    // What documents printed from the report say about themselves; every print gives it to its device.
    TppPDFSettings *PDFSettings() const { return FPDFSettings; }
    // One pass prints as it lays out; two passes learn the page totals first ("Page 7 of 12").
    TppPassSettingType PassSetting() const { return FPassSetting; }
    void SetPassSetting(TppPassSettingType passSetting) { FPassSetting = passSetting; }
    // The unit designers show lengths in, as a TppUnitType ordinal.
    int Units() const { return FUnits; }
    // A new unit is told to every component of the report's bands (TppComponent::SetUnits), so that
    // whatever shows their lengths shows them in it; not while the report is read from a template.
    void SetUnits(int unitType);

    // The report's band of each kind, the first it owns of that class; nullptr when it has none.
    TppTitleBand *TitleBand() const;
    // The report's page header band; nullptr when it has none.
    TppHeaderBand *HeaderBand() const;
    // The report's detail band, printed once per record; nullptr when it has none.
    TppDetailBand *DetailBand() const;
    // The report's page footer band; nullptr when it has none.
    TppFooterBand *FooterBand() const;
    // The report's summary band, printed once at the end; nullptr when it has none.
    TppSummaryBand *SummaryBand() const;
    // Every band the report owns, in the order it owns them.
    QList<TppBand *> Bands() const;
    // The report's groups, outermost first.
    QList<TppGroup *> Groups() const;
    // Every component of every band.
    QList<TppComponent *> AllComponents() const;

    // The engine that lays the report out; it keeps the state of the run under way or last finished.
    TppEngine *Engine() const { return FEngine.get(); }
    // The report this one prints inside (a subreport's child report); nullptr for a report of its own.
    // Page numbers and counts are the parent's.
    virtual TppReport *ParentReport() const { return nullptr; }

    // Lays the report out and sends its pages to device, once per copy. Raises Exception "printing
    // needs a QGuiApplication" when the program has no such application: text is measured with the
    // platform's fonts.
    void Print(TppDevice *device);
    // The "ERROR: " texts the last run printed in place of values, in page order (of the pages sent to
    // the device; the first TppPrintErrorLog::ppMaxPrintErrorsKept of them), and how many it printed
    // in all. Cleared as a run starts. A subreport's child report gives its parent's.
    const QList<TppPrintError> &PrintErrors() const;
    // How many "ERROR: " texts the last run printed, those PrintErrors does not keep included.
    int PrintErrorCount() const;
    // Lays out page absolutePageNo (from 1) of the last run again, alone, into page. Only after a run
    // that kept its page states; raises otherwise.
    void RegeneratePage(int absolutePageNo, TppPage &page);
    // Whether a run keeps what every page started from, so that RegeneratePage can lay any page out
    // again afterwards (a preview does). Off, a run keeps only the page under way and its memory stays
    // the same however many pages it prints. A subreport's child report follows its parent.
    bool KeepPageStates() const;
    void SetKeepPageStates(bool keep) { FKeepPageStates = keep; }

    // ---- Splitting a run, set by whoever prints (no part of a template).
    // Bursting: each value of the group (one of the report's own) begins a document of its own on a new
    // page, and a document's pages are numbered and counted as a whole job's are (absolute page number
    // and total, and page number, restart), so "Page N of M" reads per document. A value begins where
    // the group starts again: where its break value changes or a group around it starts again. Pages
    // carry their document's number (TppPage::DocumentNo); the title prints in the first document, the
    // summary in the last. nullptr: one document.
    TppGroup *BurstGroup() const;
    void SetBurstGroup(TppGroup *group);
    // Called, in every pass, while the first record of each burst document is current; the page that
    // record begins to print on carries what it returns (TppPage::DocumentName).
    std::function<QString()> OnGetDocumentName;
    // Only the values of the group (one of the report's own) that prints accepts are printed: the
    // records of every other value are passed over as if the pipeline did not hold them, so nothing of
    // them prints or counts in a total. A value passed over still ends the value before it, even when
    // the next printed value is the same. No group: every record prints.
    void SetGroupFilter(TppGroup *group, std::function<bool(const Variant &)> prints);
    // The group SetGroupFilter chose; nullptr when every record prints.
    TppGroup *FilterGroup() const;
    // Whether the records of value print under the group filter (always, with no filter).
    bool GroupValuePrints(const Variant &value) const { return !FGroupFilter || FGroupFilter(value); }

    // ---- While printing (and after: the values of the last page).
    // The number of the band print under way in this run, 1 for the first; a band continued over
    // pages keeps its number. Text output groups draw commands by it.
    int BandCount() const { return FBandCount; }
    void SetBandCount(int bandPrintNo) { FBandCount = bandPrintNo; }
    // A child report prints while the report it lies in prints.
    bool Printing() const { return FPrinting || (ParentReport() && ParentReport()->Printing()); }
    void SetPrinting(bool printing) { FPrinting = printing; }
    // When the run began; system variables print it as the print date and time.
    QDateTime PrintDateTime() const { return FPrintDateTime; }
    void SetPrintDateTime(const QDateTime &dateTime) { FPrintDateTime = dateTime; }
    // The page under way, counted from 1 over the whole run whatever the groups reset.
    int AbsolutePageNo() const;
    // The number of pages in the whole run.
    int AbsolutePageCount() const; // 0 while not known (the first pass, or a one-pass run)
    // Whether the pass under way sends pages to the device (TppEngine::SecondPass).
    bool SecondPass() const;
    // The page number and count within the pages of a group value that resets page numbers.
    int PageNo() const;
    // How many pages the current value of a page-resetting group takes, or the whole run; 0 while not known.
    int PageCount() const;

private:
    template<typename BandClass> BandClass *findBand() const;

    TppPrinterSetup *FPrinterSetup;
    TppPDFSettings *FPDFSettings;
    TppTemplate *FTemplate;
    TppPassSettingType FPassSetting = ppReportEnums::psOnePass;
    int FUnits = 0;
    int FBandCount = 0;
    QString FArchiveFileName;
    QString FTextFileName;
    bool FAllowPrintToArchive = false;
    QString FDeviceType = QStringLiteral("Screen");
    QString FVersion = QString::fromLatin1(ppNewReportVersion);
    bool FTitleBeforeHeader = true;
    bool FSavingTemplate = false;
    bool FPrinting = false;
    bool FKeepPageStates = false;
    QDateTime FPrintDateTime;
    QPointer<TppGroup> FBurstGroup;
    QPointer<TppGroup> FFilterGroup;
    std::function<bool(const Variant &)> FGroupFilter;
    QStringList FScript;
    int FScriptTimeBudgetMS = DefaultScriptTimeBudgetMS;
    int FScriptMemoryBudgetMB = DefaultScriptMemoryBudgetMB;
    QStringList FScriptErrors;
    std::unique_ptr<TppEngine> FEngine;
    // The script of the last print, kept for pages laid out again; freed before the engine and the
    // components it binds to.
    std::unique_ptr<TppScriptRun> FScriptRun;
};
