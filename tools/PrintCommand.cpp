// tools/PrintCommand.cpp
//
// The commands that produce printed output: print a module's report, render an archive, and write the
// sample database. A module is data, not a program: whatever it says, printing only reads its
// databases and writes the one output the user named. Every failure is reported as "ERROR: " and
// leaves an earlier output of the same name as it was.
#include "tools/PrintCommand.h"

#include "Demo/DemoDatabase.h"
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"
#include "Host/data/SqlDataSet.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"
#include "tools/BurstDevice.h"
#include "tools/BurstFileNames.h"
#include "tools/BurstOptions.h"
#include "tools/CommandLine.h"
#include "tools/ErrorTexts.h"
#include "tools/GuiApplication.h"
#include "tools/Interruption.h"
#include "tools/MissingGlyphs.h"
#include "tools/ModuleSession.h"
#include "tools/PageRanges.h"
#include "tools/PrintProgress.h"
#include "tools/QueryParameters.h"
#include "tools/WindowsModule.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace ppPdfEnums;

namespace {

// Throws instead of returning, so a check at any depth (opening a device, ending a job) stops the
// whole print; being [[noreturn]] lets callers write it where a value would otherwise be needed.
[[noreturn]] void fail(const QString &message)
{
    throw Exception(message);
}

// Progress goes to a terminal only; a script reading the errors gets the errors alone.
bool stderrIsTerminal()
{
    // isatty gives 0 when stderr is a pipe or a file, so a script that collects the error stream
    // never sees the progress or the page counter.
    return isatty(STDERR_FILENO) != 0;
}

// ---- Where the pages go -------------------------------------------------------------------------

enum class OutputKind { Pdf, Png, Archive, Printer };

// The parsed output choice that OutputOptions::request fills in; print and render both pass it to
// createOutputDevice.
struct OutputRequest
{
    OutputKind kind = OutputKind::Pdf;
    // Which of the two it holds depends on kind: a printer name only for OutputKind::Printer.
    QString path; // the file, or the printer's name
    // Changed only by --dpi, which request() accepts only for PNG output and only up to 2400.
    int pixelsPerInch = 150;
    PageRanges pages;
    // pwQt is set only by "--pdf-writer qt"; "own" leaves this default.
    TppPdfWriterKind pdfWriter = pwOwn;
};

// The options print and render share: where the output goes and which pages.
struct OutputOptions
{
    // When archives are not allowed, addTo replaces this description so that render's help does
    // not offer .vra.
    QCommandLineOption out {QStringLiteral("out"),
                            QStringLiteral("write FILE.pdf, FILE.png (FILE-N.png for report page N) or\n"
                                           "FILE.vra (an archive)"),
                            QStringLiteral("FILE")};
    QCommandLineOption printer {QStringLiteral("printer"),
                                QStringLiteral("print on this printer instead of writing a file"),
                                QStringLiteral("NAME")};
    // Handled right after parsing, before MODULE or ARCHIVE is required, so it works without
    // either.
    QCommandLineOption listPrinters {QStringLiteral("list-printers"),
                                     QStringLiteral("list the printers --printer can name, and stop")};
    // May be given more than once; request() parses each value and adds it to the same PageRanges.
    QCommandLineOption pages {QStringLiteral("pages"),
                              QStringLiteral("only these report pages: 2, 2-5, 7- or a list: 1,3-5"),
                              QStringLiteral("RANGES")};
    QCommandLineOption dpi {QStringLiteral("dpi"), QStringLiteral("pixels per inch of PNG pages (150)"),
                            QStringLiteral("N")};
    QCommandLineOption pdfWriter {QStringLiteral("pdf-writer"),
                                  QStringLiteral("which writer makes PDF files: own (the default) or qt"),
                                  QStringLiteral("WRITER")};
    // Read by the callers through line.values, not by request().
    QCommandLineOption package = ppPackageOption();

    // Must run before the line is parsed. The description is changed on this object's own option
    // before the loop hands the options to the line.
    void addTo(CommandLine &line, bool archiveAllowed)
    {
        if (!archiveAllowed)
            out.setDescription(QStringLiteral("write FILE.pdf or FILE.png (FILE-N.png for report page N)"));
        for (const QCommandLineOption &option : {out, printer, listPrinters, pages, dpi, pdfWriter, package})
            line.addOption(option);
    }

    // Checks each option against the output kind it needs. For example, "--out a.png --dpi 300"
    // gives Png at 300 ppi, while "--out a.pdf --dpi 300" fails with "--dpi is for PNG output
    // only".
    OutputRequest request(const CommandLine &line, bool archiveAllowed) const
    {
        // The two are equal when both are set or neither is; the ternary then picks the message
        // for each case.
        if (line.isSet(out) == line.isSet(printer))
            line.fail(line.isSet(out) ? QStringLiteral("--out and --printer cannot both be given")
                                      : QStringLiteral("--out FILE or --printer NAME is needed"));
        OutputRequest request;
        if (line.isSet(printer)) {
            request.kind = OutputKind::Printer;
            request.path = line.value(printer);
            // The name must exactly match an installed printer; the list is only available once
            // the GUI application runs, which is why the callers start it before parsing.
            if (!ppWindowsModule().printerNames().contains(request.path))
                line.fail(QStringLiteral("There is no printer named '%1' (--list-printers lists them)")
                              .arg(request.path));
        } else {
            request.path = line.value(out);
            // The kind comes only from the file's suffix; the file's content or existence plays no
            // part.
            request.kind = outputKindOf(line, request.path, archiveAllowed);
        }
        if (line.isSet(dpi)) {
            if (request.kind != OutputKind::Png)
                line.fail(QStringLiteral("--dpi is for PNG output only"));
            // Values above 2400 are rejected on the next line, so the accepted range is 1 to 2400
            // when positiveValue rejects zero and negatives.
            request.pixelsPerInch = line.positiveValue(dpi);
            if (request.pixelsPerInch > 2400)
                line.fail(QStringLiteral("--dpi takes at most 2400, not %1").arg(request.pixelsPerInch));
        }
        if (line.isSet(pdfWriter)) {
            if (request.kind != OutputKind::Pdf)
                line.fail(QStringLiteral("--pdf-writer is for PDF output only"));
            const QString writer = line.value(pdfWriter);
            // The comparison is exact and case-sensitive: "Qt" is rejected like any other word.
            if (writer == QLatin1String("qt"))
                request.pdfWriter = pwQt;
            else if (writer != QLatin1String("own"))
                line.fail(QStringLiteral("--pdf-writer takes qt or own, not '%1'").arg(writer));
        }
        // "--pages 1 --pages 3-5" selects pages 1, 3, 4 and 5. A value that does not parse throws
        // an Exception, which is turned into a command-line failure with its message.
        for (const QString &ranges : line.values(pages)) {
            try {
                request.pages.Add(PageRanges::Parse(ranges));
            } catch (const Exception &error) {
                line.fail(error.Message());
            }
        }
        return request;
    }

    // The suffix is lowercased and is only the part after the last dot: "out/Report.v2.PDF" gives
    // "pdf". ".archive" is accepted as well as ".vra", but only where archives are allowed.
    static OutputKind outputKindOf(const CommandLine &line, const QString &path, bool archiveAllowed)
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("pdf"))
            return OutputKind::Pdf;
        if (suffix == QLatin1String("png"))
            return OutputKind::Png;
        if (archiveAllowed && (suffix == QLatin1String("vra") || suffix == QLatin1String("archive")))
            return OutputKind::Archive;
        line.fail(QStringLiteral("Cannot tell what to write from the name '%1': use .pdf, .png%2")
                      .arg(path, archiveAllowed ? QStringLiteral(" or .vra") : QString()));
    }
};

// Names go to out, one per line, so a script can read them; the default printer gets " (default)"
// appended.
void listPrinters(QTextStream &out, QTextStream &err)
{
    const QString defaultName = ppWindowsModule().defaultPrinterName();
    const QStringList names = ppWindowsModule().printerNames();
    for (const QString &name : names)
        out << name << (name == defaultName ? " (default)" : "") << '\n';
    // Flushed before anything goes to err, so that when both streams share a terminal the list
    // comes before the message.
    out.flush();
    // An empty list is reported, but the command still returns success.
    if (names.isEmpty())
        err << "No printers are installed" << Qt::endl;
}

// A printer device comes from ppWindowsModule; every file kind first has its folder checked. A
// bare name such as "demo.pdf" resolves to the current directory.
std::unique_ptr<TppDevice> createOutputDevice(const OutputRequest &request)
{
    if (request.kind == OutputKind::Printer)
        return ppWindowsModule().createPrinterDevice(request.path);
    // Checked before anything is printed, so that a long report does not fail only at its end.
    const QFileInfo directory(QFileInfo(request.path).absolutePath());
    // Only the folder's existence is checked here; whether it may be written is checked for burst
    // prints alone.
    if (!directory.isDir())
        fail(QStringLiteral("Cannot write '%1': the folder %2 does not exist")
                 .arg(request.path, directory.filePath()));
    // Each file device is given the path as its file name; the other settings differ by kind.
    switch (request.kind) {
    case OutputKind::Pdf: {
        auto device = std::make_unique<TppPdfDevice>();
        device->SetFileName(request.path);
        device->SetPdfWriter(request.pdfWriter);
        return device;
    }
    case OutputKind::Png: {
        auto device = std::make_unique<TppImageDevice>();
        device->SetFileName(request.path);
        device->SetNameByPageNumber(true); // a page's file is the same whichever pages a print selects
        // The value was already limited to 2400 by request().
        device->SetPixelsPerInch(request.pixelsPerInch);
        return device;
    }
    case OutputKind::Archive: {
        auto device = std::make_unique<TppArchiveDevice>();
        device->SetFileName(request.path);
        return device;
    }
    case OutputKind::Printer:
        break;
    }
    return {}; // printers are made above
}

// One document file of a burst print: a PDF or an archive written as the print's output would be.
std::unique_ptr<TppDevice> createBurstDevice(const OutputRequest &request, const BurstFilePattern &pattern)
{
    // Checked before anything is printed, as for a single file.
    const QFileInfo folder(pattern.Folder());
    // Both checks run once, before the first document is started. Each file's own device goes
    // through createOutputDevice again, which repeats the existence check.
    if (!folder.isDir())
        fail(QStringLiteral("Cannot write '%1': the folder %2 does not exist")
                 .arg(request.path, pattern.Folder()));
    if (!folder.isWritable())
        fail(QStringLiteral("Cannot write '%1': the folder %2 may not be written")
                 .arg(request.path, pattern.Folder()));
    // The factory captures the request by value because the BurstDevice calls it after this
    // function has returned. Each call copies the request and changes only its path, so every file
    // gets the same kind and PDF writer.
    return std::make_unique<BurstDevice>(pattern.Folder(), pattern.Suffix(), [request](const QString &path) {
        OutputRequest document = request;
        document.path = path;
        return createOutputDevice(document);
    });
}

// "to out/demo.pdf", "to out/page-2.png ... out/page-5.png", "to the printer Office", "to 3 files:
// invoices/Alice.pdf ... invoices/Carol.pdf".
QString destinationText(const OutputRequest &request, const TppDevice &device)
{
    // The printer case is decided by the request alone, before the device type is looked at.
    if (request.kind == OutputKind::Printer)
        return QStringLiteral("to the printer %1").arg(request.path);
    // The burst case is tested before the image case. Both casts need QObject-based device types;
    // any other device falls through to the request's path.
    if (const auto *burst = qobject_cast<const BurstDevice *>(&device)) {
        const QStringList files = burst->FileNames();
        // Happens when the report printed no record of the burst group, so no document was
        // started.
        if (files.isEmpty())
            return QStringLiteral("to no file (no value of the group printed)");
        if (files.size() == 1)
            return QStringLiteral("to 1 file: %1").arg(files.constFirst());
        return QStringLiteral("to %1 files: %2 ... %3")
            .arg(files.size())
            .arg(files.constFirst(), files.constLast());
    }
    // PNG output writes one file per page. QStringList::value(0) gives an empty string rather than
    // failing when no file was written.
    if (const auto *images = qobject_cast<const TppImageDevice *>(&device)) {
        const QStringList files = images->FileNames();
        if (files.size() > 1)
            return QStringLiteral("to %1 ... %2").arg(files.constFirst(), files.constLast());
        return QStringLiteral("to %1").arg(files.value(0));
    }
    return QStringLiteral("to %1").arg(request.path);
}

// Elapsed milliseconds are shown in seconds with one decimal: 2345 ms prints as "2.3 s". One page
// reads "page", any other count "pages", zero included.
void writeSummary(QTextStream &out, const OutputRequest &request, const TppDevice &device, int pages,
                  const QElapsedTimer &clock)
{
    out << (request.kind == OutputKind::Printer ? "Sent " : "Wrote ") << pages
        << (pages == 1 ? " page " : " pages ") << destinationText(request, device) << " in "
        << QString::number(clock.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
}

// Stands between the engine (or an archive) and the output: passes on only the pages of the ranges,
// lets a watcher see each page passed on, and stops the job when the user interrupts it. A watcher
// that raises from its check at the job's end cancels the job, so the output is never written.
class PageSelectionDevice : public TppDevice
{
public:
    // Keeps a reference to the target, which must outlive this device. The ranges are copied.
    PageSelectionDevice(TppDevice &target, const PageRanges &ranges) : FTarget(target), FRanges(ranges) { }
    // Also runs while an exception from fail() leaves printModule or the render command.
    ~PageSelectionDevice() override { CancelUnfinishedJob(); }

    // Called only for pages inside the ranges, after the target has received them.
    std::function<void(const TppPage &)> OnPagePassedOn;
    // Called only when at least one page was passed on, and before the target's EndJob, so an
    // exception thrown here stops the job before the target finishes it.
    std::function<void()> BeforeJobEnds;
    int PagesPassedOn() const { return FPagesPassedOn; }

protected:
    // The count is reset for each job. The writing flag is set for InterruptionGuard, and this
    // device's document info is copied to the target before its job starts, so a title set on the
    // report reaches the file.
    void startJob(const QString &documentName) override
    {
        FPagesPassedOn = 0;
        InterruptionGuard::SetWriting(true);
        FTarget.SetDocumentInfo(DocumentInfo());
        FTarget.StartJob(documentName);
    }
    // The interruption check runs for every page, skipped pages included, so a long stretch
    // outside the ranges can still be stopped. With --pages 2-3 on a five-page report, only pages
    // 2 and 3 reach the target and the count ends at 2.
    void receivePage(const TppPage &page) override
    {
        InterruptionGuard::ThrowIfInterrupted();
        if (!FRanges.Contains(page.AbsolutePageNo()))
            return;
        FTarget.ReceivePage(page);
        ++FPagesPassedOn;
        if (OnPagePassedOn)
            OnPagePassedOn(page);
    }
    // The order matters. An empty selection fails first, for example --pages 9 on a five-page
    // report. Then the watcher runs, then a last interruption check, and only then the target's
    // EndJob. The writing flag is cleared only after EndJob returns.
    void endJob() override
    {
        if (FPagesPassedOn == 0)
            fail(QStringLiteral("The report has no page %1").arg(FRanges.Text()));
        if (BeforeJobEnds)
            BeforeJobEnds();
        InterruptionGuard::ThrowIfInterrupted();
        FTarget.EndJob();
        InterruptionGuard::SetWriting(false);
    }
    // Forwards the cancel to the target and clears the writing flag, which endJob clears only on
    // success.
    void cancelJob() override
    {
        FTarget.Cancel();
        InterruptionGuard::SetWriting(false);
    }

private:
    TppDevice &FTarget;
    PageRanges FRanges;
    // Counts only pages handed to the target, not every page the engine produced.
    int FPagesPassedOn = 0;
};

// ---- print --------------------------------------------------------------------------------------

struct PrintRequest
{
    QString module;
    std::optional<TemplateTableAddress> templateTable; // the module is the name of a template there
    QString database;
    QString connection;
    QStringList packages;
    OutputRequest output;
    int copies = 0; // 0: as the report says
    QList<QueryParameterValue> parameters;
    BurstRequest split;
    std::optional<BurstFilePattern> burstNames; // the --out pattern of a burst print, parsed
    QString localeFile;
    // Turns the report check's warnings and the findings checked before the job ends into
    // failures.
    bool strict = false;
    std::optional<int> statementTimeout; // none: each database keeps its own StatementTimeout
    // Like statementTimeout, it stays empty unless its option is given, and then it is applied to
    // the whole session.
    std::optional<int> maxResultMB;
    // Over the report's PDFSettings, each when given.
    std::optional<QString> title;
    std::optional<QString> author;
    std::optional<QString> subject;
    std::optional<QString> keywords;
};

// --title, --author, --subject and --keywords: what the document says about itself.
struct DocumentInfoOptions
{
    // Help texts after the first rely on this option's text ("its author").
    QCommandLineOption title {QStringLiteral("title"),
                              QStringLiteral("the PDF's or archive's document title (over the report's)"),
                              QStringLiteral("TEXT")};
    QCommandLineOption author {QStringLiteral("author"), QStringLiteral("its author"),
                               QStringLiteral("TEXT")};
    QCommandLineOption subject {QStringLiteral("subject"), QStringLiteral("its subject"),
                                QStringLiteral("TEXT")};
    QCommandLineOption keywords {QStringLiteral("keywords"), QStringLiteral("its keywords"),
                                 QStringLiteral("TEXT")};

    void addTo(CommandLine &line)
    {
        for (const QCommandLineOption &option : {title, author, subject, keywords})
            line.addOption(option);
    }

    // The table pairs each option with its field, so one loop handles all four. It must run after
    // request.output is filled in, because it rejects these options for PNG and printer output.
    // option->names().constFirst() gives "title" for --title.
    void read(const CommandLine &line, PrintRequest &request) const
    {
        const std::pair<const QCommandLineOption *, std::optional<QString> *> fields[] = {
            {&title, &request.title},
            {&author, &request.author},
            {&subject, &request.subject},
            {&keywords, &request.keywords},
        };
        for (const auto &[option, value] : fields) {
            if (!line.isSet(*option))
                continue;
            if (request.output.kind != OutputKind::Pdf && request.output.kind != OutputKind::Archive)
                line.fail(QStringLiteral("--%1 is for PDF and archive output only")
                              .arg(option->names().constFirst()));
            *value = line.value(*option);
        }
    }

    // Only the fields given on the command line overwrite the report's settings; the others keep
    // what the report says.
    static void apply(const PrintRequest &request, TppPDFSettings &settings)
    {
        if (request.title)
            settings.SetTitle(*request.title);
        if (request.author)
            settings.SetAuthor(*request.author);
        if (request.subject)
            settings.SetSubject(*request.subject);
        if (request.keywords)
            settings.SetKeywords(*request.keywords);
    }
};

// A burst print writes .pdf or .vra files named from a pattern, every page of every document once; the
// pattern is kept parsed for the print.
void checkBurstOutput(const CommandLine &line, const OutputOptions &output, PrintRequest &request)
{
    // A printer and PNG pages each get their own message; only PDF and archive output get past
    // this check.
    if (request.output.kind != OutputKind::Pdf && request.output.kind != OutputKind::Archive)
        line.fail(request.output.kind == OutputKind::Printer
                      ? QStringLiteral("--burst writes files: give --out instead of --printer")
                      : QStringLiteral("--burst writes .pdf or .vra files, not page images"));
    if (line.isSet(output.pages))
        line.fail(QStringLiteral("--pages cannot be combined with --burst: each file holds all its pages"));
    // "--copies 1" is still allowed; only more than one copy conflicts.
    if (request.copies > 1)
        line.fail(QStringLiteral("--copies cannot be combined with --burst: each file is written once"));
    try {
        // The --out path is parsed as a pattern; a parse error becomes a command-line failure
        // carrying the same message.
        request.burstNames = BurstFilePattern::Parse(request.output.path);
    } catch (const Exception &error) {
        line.fail(error.Message());
    }
}

// Done means nothing is left to print: help was written or the printers were listed. Both end with
// success.
enum class Parsed { Print, Done };

Parsed parsePrintCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err,
                             PrintRequest &request)
{
    CommandLine line(
        QStringLiteral("print"), QStringLiteral("MODULE (--out FILE | --printer NAME) [OPTIONS]"),
        QStringLiteral("Prints the report of a module template (a data module with its databases,\n"
                       "pipelines and one report). The output type follows the file's extension.\n"
                       "On success one line says what was written; on a terminal the pass and\n"
                       "page show while it prints."));
    OutputOptions output;
    output.addTo(line, true);
    const QCommandLineOption database = ppDatabaseOption();
    const QCommandLineOption connection = ppConnectionOption();
    const QCommandLineOption copies(QStringLiteral("copies"), QStringLiteral("print N copies"),
                                    QStringLiteral("N"));
    const QCommandLineOption param = ppParamOption();
    const QCommandLineOption localeFile = ppLocaleFileOption();
    const QCommandLineOption strict(
        QStringLiteral("strict"),
        QStringLiteral("fail (exit 1, nothing written) when a page holds an \"ERROR: \"\n"
                       "text, and list each with its page, component, pipeline and field;\n"
                       "also when the report's script fails, when the report check warns\n"
                       "(a page count in a one-pass report, a component outside the\n"
                       "printable area) or a text has characters no installed font has"));
    const QCommandLineOption timeout(
        QStringLiteral("timeout"),
        QStringLiteral("the longest a database server may run one statement, in seconds, for\n"
                       "every database of the module, over its StatementTimeout (default %1)")
            .arg(TSqlDatabase::DefaultStatementTimeout),
        QStringLiteral("SECONDS"));
    const QCommandLineOption templateTable = ppTemplateTableOption();
    const QCommandLineOption templateFilter = ppTemplateFilterOption();
    DocumentInfoOptions documentInfo;
    const BurstOptions burst;
    const QCommandLineOption maxResult(
        QStringLiteral("max-result-mb"),
        QStringLiteral("the most memory a query's rows may take, for every data set of the\n"
                       "module, over its MaxResultMB (which a template may set to %1 at most)")
            .arg(TSqlDataSet::TemplateMaxResultMB),
        QStringLiteral("N"));
    for (const QCommandLineOption &option : {database, connection, templateTable, templateFilter, copies,
                                             param, localeFile, strict, timeout, maxResult})
        line.addOption(option);
    documentInfo.addTo(line);
    burst.addTo(line);
    line.addPositional(QStringLiteral("MODULE"),
                       QStringLiteral("the module template to print (with --template-table, its name)"));
    // Zero to one positional is allowed so that --list-printers works without MODULE; the missing
    // module is reported just below.
    if (!line.parse(arguments, out, 0, 1))
        return Parsed::Done;
    if (line.isSet(output.listPrinters)) {
        listPrinters(out, err);
        return Parsed::Done;
    }
    if (line.positionalArguments().isEmpty())
        line.fail(QStringLiteral("MODULE is missing"));

    request.module = line.positionalArguments().constFirst();
    // With --template-table, MODULE is read as a template's name instead of a file.
    request.templateTable = ppTemplateTableValue(line, templateTable, templateFilter, request.module);
    request.database = ppDatabaseValue(line, database);
    request.connection = ppConnectionValue(line, connection);
    request.packages = line.values(output.package);
    // Must come before documentInfo.read and checkBurstOutput, which both test
    // request.output.kind.
    request.output = output.request(line, true);
    if (line.isSet(copies))
        request.copies = line.positiveValue(copies);
    request.parameters = ppParamValues(line, param);
    request.localeFile = line.value(localeFile);
    request.strict = line.isSet(strict);
    if (line.isSet(timeout))
        request.statementTimeout = line.positiveValue(timeout);
    if (line.isSet(maxResult))
        request.maxResultMB = line.positiveValue(maxResult);
    documentInfo.read(line, request);
    request.split = burst.read(line);
    // The burst checks run only when a burst was asked for; they also parse the --out pattern into
    // burstNames.
    if (request.split.bursting())
        checkBurstOutput(line, output, request);
    return Parsed::Print;
}

// The order matters. The output device is made before the module is opened, so a missing folder is
// reported without reading the module. The session limits are set before Open, and the checks run
// before anything is written.
void printModule(const PrintRequest &request, QTextStream &out, QTextStream &err)
{
    QElapsedTimer clock;
    clock.start();
    // The saved format settings are restored when this function returns or throws; the locale file
    // changes them only until then.
    ScopedFormatSettings restoreSettings;
    if (!request.localeFile.isEmpty())
        ReadFormatSettingsFile(request.localeFile, FormatSettings());

    // A module of the host's own components prints without the component set loaded.
    ModuleSession session(request.packages, PackagesLoaded::Loading::WhenAClassIsMissing);
    // A burst print gets a BurstDevice that makes one file per document; otherwise one device gets
    // every page.
    const std::unique_ptr<TppDevice> output = request.burstNames
        ? createBurstDevice(request.output, *request.burstNames)
        : createOutputDevice(request.output);
    // Applied before the module is opened.
    if (request.statementTimeout)
        session.SetStatementTimeout(*request.statementTimeout);
    if (request.maxResultMB)
        session.SetMaxResultMB(*request.maxResultMB);
    if (request.templateTable)
        session.OpenFromTable(*request.templateTable, request.database, request.connection);
    else
        session.Open(request.module, request.database, request.connection);
    TppReport *report = session.Report();
    // A value of 0 leaves the copies the report's printer setup says.
    if (request.copies > 0)
        report->PrinterSetup()->SetCopies(request.copies);
    DocumentInfoOptions::apply(request, *report->PDFSettings());
    ppBindQueryParameters(session.Module(), request.parameters);
    ppApplyBurstRequest(request.split, report);
    std::optional<BurstFilePattern> burstNames = request.burstNames;
    if (burstNames) {
        // Parsing only rejects --copies above 1, so a report whose own setup asks for 3 copies is
        // caught here unless "--copies 1" overrides it.
        if (report->PrinterSetup()->Copies() > 1)
            fail(QStringLiteral("The report prints %1 copies, but a burst print writes each file once: "
                                "give --copies 1")
                     .arg(report->PrinterSetup()->Copies()));
        // The pattern is bound to the module and the report's pipeline, so the stem it gives
        // follows the current record.
        burstNames->Bind(session.Module(), report->DataPipeline());
        // Captures the local optional by reference; it lives until this function returns, after
        // Print.
        report->OnGetDocumentName = [&burstNames] { return burstNames->StemForCurrentRecord(); };
    }
    // What would print wrong (a page count of 0, a component off the page) stops a strict job before
    // anything is written, and is said on the error stream otherwise.
    ppCheckReportCanPrint(*report); // what cannot print at all is said first, and alone
    // Without --strict, the warnings are written and the print goes on.
    const QStringList warnings = ppReportCheckWarnings(*report);
    if (request.strict && !warnings.isEmpty())
        fail(QStringLiteral("The report would not print as designed, so nothing was written:\n  %1")
                 .arg(warnings.join(QStringLiteral("\n  "))));
    for (const QString &warning : warnings)
        err << "WARNING: " << warning << Qt::endl;

    // Declared after the output device, so it is destroyed first and its reference to the device
    // never dangles.
    PageSelectionDevice selection(*output, request.output.pages);
    // Characters no installed font has are looked for on every page: they print as boxes.
    MissingGlyphWatch glyphs(session.Module(), report);
    // Each selected page is checked for glyphs as it is passed on; skipped pages are not checked.
    selection.OnPagePassedOn = [&](const TppPage &page) { glyphs.CheckPage(page); };
    // The error texts the report printed: a strict job fails on them before anything is written, any
    // other says on the error stream where they are.
    const auto errorTexts
        = [&] { return ErrorTextFindings(session.Module(), *report, request.output.pages); };
    // Without --strict no watcher is set, and the findings are only written as warnings after the
    // print.
    if (request.strict) {
        // The checks run in this order: error texts, script errors, missing glyphs. The first with
        // findings throws, so the target's EndJob never runs.
        selection.BeforeJobEnds = [&] {
            if (const ErrorTextFindings errors = errorTexts(); errors.Count() > 0)
                fail(QStringLiteral("%1, so nothing was written:\n  %2")
                         .arg(errors.Summary(), errors.Lines().join(QStringLiteral("\n  "))));
            // A script's failures, the ones that print nothing among them (a page break's decision).
            if (const QStringList failed = report->ScriptErrors(); !failed.isEmpty())
                fail(QStringLiteral("The report's script failed, so nothing was written:\n  %1")
                         .arg(failed.join(QStringLiteral("\n  "))));
            if (const QStringList &missing = glyphs.Findings(); !missing.isEmpty())
                fail(QStringLiteral("The report prints characters no installed font has, so nothing was "
                                    "written:\n  %1")
                         .arg(missing.join(QStringLiteral("\n  "))));
        };
    }
    {
        // Scoped to this block, so the progress object is gone before the summary line is written.
        std::unique_ptr<PrintProgress> progress;
        if (stderrIsTerminal())
            progress = std::make_unique<PrintProgress>(report, err);
        // Every page goes through the selection device, never straight to the output.
        report->Print(&selection);
    }
    // A burst device counts the pages it wrote itself; otherwise the selection's count is used.
    const auto *burst = qobject_cast<const BurstDevice *>(output.get());
    writeSummary(out, request.output, *output, burst ? burst->PagesWritten() : selection.PagesPassedOn(),
                 clock);
    // The error texts are looked for a second time here. In a strict run any finding has already
    // failed the job, so these warnings only appear in runs without --strict.
    if (const ErrorTextFindings errors = errorTexts(); errors.Count() > 0)
        err << "WARNING: " << errors.Summary() << ":\n  " << errors.Lines().join(QStringLiteral("\n  "))
            << Qt::endl;
    for (const QString &missing : glyphs.Findings())
        err << "WARNING: " << missing << "; it prints as a box" << Qt::endl;
    for (const QString &failed : report->ScriptErrors())
        err << "WARNING: script: " << failed << Qt::endl;
}

} // namespace

// The guard is created outside ppRunCommand, so it covers the whole command, parsing included.
int runPrintCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const InterruptionGuard interruptions;
    return ppRunCommand(err, [&] {
        // Printers are known only to a GUI application: start it before reading a printer's name.
        const auto application = ppStartGuiApplication();
        // Filled by parsing, then read by printModule.
        PrintRequest request;
        if (parsePrintCommandLine(arguments, out, err, request) == Parsed::Done)
            return ExitSuccess;
        printModule(request, out, err);
        return ExitSuccess;
    });
}

// Shares OutputOptions with print but forbids archive output. It also has no burst, strict or
// document-info options.
int runRenderCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const InterruptionGuard interruptions;
    return ppRunCommand(err, [&] {
        CommandLine line(
            QStringLiteral("render"), QStringLiteral("ARCHIVE (--out FILE | --printer NAME) [OPTIONS]"),
            QStringLiteral("Prints the pages of an archive (written by print --out FILE.vra) to a PDF,\n"
                           "PNG pages or a printer, with the component packages its pages need."));
        OutputOptions options;
        options.addTo(line, false);
        line.addPositional(QStringLiteral("ARCHIVE"), QStringLiteral("the archive file to print"));
        // Started before parsing, because checking a --printer name needs the printer list.
        const auto application = ppStartGuiApplication();
        if (!line.parse(arguments, out, 0, 1))
            return ExitSuccess;
        if (line.isSet(options.listPrinters)) {
            listPrinters(out, err);
            return ExitSuccess;
        }
        if (line.positionalArguments().isEmpty())
            line.fail(QStringLiteral("ARCHIVE is missing"));
        // Archives are not allowed as output, so a .vra name fails here.
        const OutputRequest request = options.request(line, false);

        QElapsedTimer clock;
        clock.start();
        // The session is used only to load the component packages the archive's pages need; no
        // module is opened.
        const ModuleSession packages(line.values(options.package));
        const std::unique_ptr<TppDevice> output = createOutputDevice(request);
        TppArchiveReader reader;
        reader.Open(line.positionalArguments().constFirst());
        PageSelectionDevice selection(*output, request.pages);
        // "\r\x1b[K" returns to the start of the line and clears it, so the page number overwrites
        // itself on the terminal.
        if (stderrIsTerminal())
            selection.OnPagePassedOn
                = [&](const TppPage &page) { err << "\r\x1b[Kpage " << page.AbsolutePageNo() << Qt::flush; };
        reader.PrintToDevice(selection);
        // Clears the counter's line before the summary goes to out.
        if (stderrIsTerminal())
            err << "\r\x1b[K" << Qt::flush;
        // Counts only the pages that passed the selection.
        writeSummary(out, request, *output, selection.PagesPassedOn(), clock);
        return ExitSuccess;
    });
}

// Needs exactly one PATH.
int runDemoDatabaseCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] {
        CommandLine line(
            QStringLiteral("demo-db"), QStringLiteral("PATH"),
            QStringLiteral("Writes the sample database of customers and orders the demo modules\n"
                           "print from. PATH must not exist: no file is ever replaced."));
        line.addPositional(QStringLiteral("PATH"), QStringLiteral("the database file to write"));
        if (!line.parse(arguments, out, 1, 1))
            return ExitSuccess;
        const QString path = line.positionalArguments().constFirst();
        // The path may be someone's own database: it is never replaced.
        if (QFileInfo::exists(path))
            fail(QStringLiteral("'%1' exists already; demo-db writes a new file only").arg(path));
        // Reached only when the path did not exist when it was checked.
        vdCreateDemoDatabase(path);
        // The counts printed come from the demo library's constants, not from reading the written
        // file back.
        out << "Wrote " << vdDemoCustomerCount << " customers and " << vdDemoOrderCount << " orders to "
            << path << Qt::endl;
        return ExitSuccess;
    });
}
