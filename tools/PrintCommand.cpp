// tools/PrintCommand.cpp
//
// The commands that produce printed output: print a module's report, render an archive, and write the
// sample database. A module is data, not a program: whatever it says, printing only reads its
// databases and writes the one output the user named. Every failure is reported as one "ERROR: " line
// and leaves an earlier output of the same name as it was.
#include "tools/PrintCommand.h"

#include "Demo/DemoDatabase.h"
#include "Host/core/Exception.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Report.h"
#include "tools/Interruption.h"
#include "tools/ModuleSession.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

const char printUsage[]
    = "usage: vandrel print MODULE --out FILE [--db DATABASE] [--pages A-B] [--copies N] [--package FILE]...";
const char renderUsage[] = "usage: vandrel render ARCHIVE --out FILE [--package FILE]...";
const char demoDatabaseUsage[] = "usage: vandrel demo-db PATH";

[[noreturn]] void fail(const QString &message)
{
    throw Exception(message);
}

// Devices draw text with the platform's fonts, which need a GUI application; none shows a window. It
// lives as long as the command, and what the command built is freed before it.
std::unique_ptr<QGuiApplication> startGuiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vandrel";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// ---- Command lines ------------------------------------------------------------------------------

struct PageRange
{
    int first = 1;
    int last = std::numeric_limits<int>::max();
    bool contains(int pageNo) const { return pageNo >= first && pageNo <= last; }
};

struct CommandLine
{
    QString input;
    QString output;
    QString database;
    std::optional<PageRange> pages;
    int copies = 0; // 0: as the report says
    QStringList packages; // empty: those found beside the program
};

int parsePositive(const QString &text, const char *what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        fail(QStringLiteral("%1 must be a whole number from 1, not '%2'").arg(QLatin1String(what), text));
    return value;
}

PageRange parsePageRange(const QString &text)
{
    const QStringList bounds = text.split(QLatin1Char('-'));
    if (bounds.size() > 2)
        fail(QStringLiteral("--pages takes A-B or A, not '%1'").arg(text));
    PageRange range;
    range.first = parsePositive(bounds.first(), "A page number");
    range.last = bounds.size() == 2 ? parsePositive(bounds.last(), "A page number") : range.first;
    if (range.last < range.first)
        fail(QStringLiteral("The page range %1 ends before it starts").arg(text));
    return range;
}

// Options may come in any order around the one input path; allowed lists the options this command takes.
CommandLine parseCommandLine(QStringList arguments, const QStringList &allowed, const char *usage)
{
    CommandLine line;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (!argument.startsWith(QLatin1String("--"))) {
            if (!line.input.isEmpty())
                fail(QStringLiteral("Unexpected argument '%1'\n%2").arg(argument, QLatin1String(usage)));
            line.input = argument;
            continue;
        }
        if (!allowed.contains(argument))
            fail(QStringLiteral("Unknown option %1\n%2").arg(argument, QLatin1String(usage)));
        if (arguments.isEmpty())
            fail(QStringLiteral("%1 needs a value\n%2").arg(argument, QLatin1String(usage)));
        const QString value = arguments.takeFirst();
        if (argument == QLatin1String("--out"))
            line.output = value;
        else if (argument == QLatin1String("--db")) {
            // An empty name would quietly leave the module's own database in place.
            if (value.trimmed().isEmpty())
                fail(QStringLiteral("--db needs a database file name\n%1").arg(QLatin1String(usage)));
            line.database = value;
        } else if (argument == QLatin1String("--pages"))
            line.pages = parsePageRange(value);
        else if (argument == QLatin1String("--copies"))
            line.copies = parsePositive(value, "--copies");
        else if (argument == QLatin1String("--package"))
            line.packages.append(value);
    }
    if (line.input.isEmpty() || line.output.isEmpty())
        fail(QLatin1String(usage));
    return line;
}

// ---- Output -------------------------------------------------------------------------------------

enum class OutputKind { Pdf, Png, Archive };

OutputKind outputKindOf(const QString &path, bool archiveAllowed)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return OutputKind::Pdf;
    if (suffix == QLatin1String("png"))
        return OutputKind::Png;
    if (archiveAllowed && (suffix == QLatin1String("vra") || suffix == QLatin1String("archive")))
        return OutputKind::Archive;
    fail(QStringLiteral("Cannot tell what to write from the name '%1': use .pdf, .png%2")
             .arg(path, archiveAllowed ? QStringLiteral(" or .vra") : QString()));
}

std::unique_ptr<TppDevice> createOutputDevice(const QString &path, bool archiveAllowed)
{
    const OutputKind kind = outputKindOf(path, archiveAllowed);
    // Checked before anything is printed, so that a long report does not fail only at its end.
    const QFileInfo directory(QFileInfo(path).absolutePath());
    if (!directory.isDir())
        fail(QStringLiteral("Cannot write '%1': the folder %2 does not exist")
                 .arg(path, directory.filePath()));
    switch (kind) {
    case OutputKind::Pdf: {
        auto device = std::make_unique<TppPdfDevice>();
        device->SetFileName(path);
        return device;
    }
    case OutputKind::Png: {
        auto device = std::make_unique<TppImageDevice>();
        device->SetFileName(path);
        return device;
    }
    case OutputKind::Archive: {
        auto device = std::make_unique<TppArchiveDevice>();
        device->SetFileName(path);
        return device;
    }
    }
    return nullptr;
}

// Stands between the engine (or an archive) and the output: passes on only the pages of the range,
// says which page is done while someone watches, and stops the job when the user interrupts it.
class PageSelectionDevice : public TppDevice
{
public:
    PageSelectionDevice(TppDevice &target, PageRange range, QTextStream *progress)
        : FTarget(target), FRange(range), FProgress(progress)
    {
    }
    ~PageSelectionDevice() override { CancelUnfinishedJob(); }

protected:
    void startJob(const QString &documentName) override
    {
        FPagesPassedOn = 0;
        InterruptionGuard::SetWriting(true);
        FTarget.StartJob(documentName);
    }
    void receivePage(const TppPage &page) override
    {
        InterruptionGuard::ThrowIfInterrupted();
        if (FProgress)
            *FProgress << "page " << page.AbsolutePageNo() << Qt::endl;
        if (!FRange.contains(page.AbsolutePageNo()))
            return;
        FTarget.ReceivePage(page);
        ++FPagesPassedOn;
    }
    void endJob() override
    {
        if (FPagesPassedOn == 0)
            fail(QStringLiteral("The report has no page %1-%2").arg(FRange.first).arg(FRange.last));
        InterruptionGuard::ThrowIfInterrupted();
        FTarget.EndJob();
        InterruptionGuard::SetWriting(false);
    }
    void cancelJob() override
    {
        FTarget.Cancel();
        InterruptionGuard::SetWriting(false);
    }

private:
    TppDevice &FTarget;
    PageRange FRange;
    QTextStream *FProgress;
    int FPagesPassedOn = 0;
};

// Page progress goes to a terminal only; a script reading the errors gets the errors alone.
QTextStream *progressStream(QTextStream &err)
{
    return isatty(STDERR_FILENO) != 0 ? &err : nullptr;
}

void printModule(const CommandLine &line, QTextStream &err)
{
    ModuleSession session(line.packages);
    std::unique_ptr<TppDevice> output = createOutputDevice(line.output, true);

    session.Open(line.input, line.database);
    TppReport *report = session.Report();
    if (line.copies > 0)
        report->PrinterSetup()->SetCopies(line.copies);

    PageSelectionDevice selection(*output, line.pages.value_or(PageRange {}), progressStream(err));
    report->Print(&selection);
}

int reportErrors(QTextStream &err, const std::function<void()> &job)
{
    try {
        job();
        return 0;
    } catch (const Exception &error) {
        err << "ERROR: " << error.Message() << Qt::endl;
    } catch (const std::exception &error) {
        err << "ERROR: " << QString::fromLocal8Bit(error.what()) << Qt::endl;
    }
    return 1;
}

} // namespace

int runPrintCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    const InterruptionGuard interruptions;
    return reportErrors(err, [&] {
        const CommandLine line
            = parseCommandLine(arguments,
                               {QStringLiteral("--out"), QStringLiteral("--db"), QStringLiteral("--pages"),
                                QStringLiteral("--copies"), QStringLiteral("--package")},
                               printUsage);
        const auto application = startGuiApplication();
        printModule(line, err);
    });
}

int runRenderCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    const InterruptionGuard interruptions;
    return reportErrors(err, [&] {
        const CommandLine line = parseCommandLine(
            arguments, {QStringLiteral("--out"), QStringLiteral("--package")}, renderUsage);
        const auto application = startGuiApplication();
        const ModuleSession packages(line.packages);
        std::unique_ptr<TppDevice> output = createOutputDevice(line.output, false);
        TppArchiveReader reader;
        reader.Open(line.input);
        PageSelectionDevice selection(*output, PageRange {}, progressStream(err));
        reader.PrintToDevice(selection);
    });
}

int runDemoDatabaseCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return reportErrors(err, [&] {
        if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
            fail(QLatin1String(demoDatabaseUsage));
        // The path may be someone's own database: it is never replaced.
        if (QFileInfo::exists(arguments.first()))
            fail(
                QStringLiteral("'%1' exists already; demo-db writes a new file only").arg(arguments.first()));
        vdCreateDemoDatabase(arguments.first());
        out << "Wrote " << vdDemoCustomerCount << " customers and " << vdDemoOrderCount << " orders to "
            << arguments.first() << Qt::endl;
    });
}
