// docs/examples/ReportWindows.cpp
//
// The C++ guide's windows: an application shows a report's preview (its pages as they print, with
// print and export commands) and the report designer, both from a module template.
//
//   report-windows MODULE DATABASE preview|design [--quit-when-shown]
//
// --quit-when-shown closes the window once it has shown its content and prints what it showed: the
// guide's tests run the program that way.
#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/model/Packages.h"
#include "Host/preview/PreviewWindow.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The preview of the module's report: pages are laid out once the window shows, with progress and a
// Cancel button in its status bar.
int showPreview(const QString &modulePath, const QString &databasePath, bool quitWhenShown)
{
    std::unique_ptr<TComponent> module(ppLoadComponentFromFile(modulePath));
    ppOpenDatabasesForReading(module.get(), QFileInfo(modulePath).absolutePath(), databasePath);
    auto *report = module->findChild<TppReport *>(QStringLiteral("Report"));
    if (!report)
        throw Exception(QStringLiteral("%1 holds no component named Report").arg(modulePath));

    TppPreviewWindow window(report); // the report must outlive the window
    window.show();
    QTimer::singleShot(0, &window, [&] {
        // A run that fails shows its error in the window; the program goes on.
        const TppPreviewPages::RunResult result = window.GeneratePages();
        if (quitWhenShown) {
            if (result == TppPreviewPages::Failed)
                std::printf("preview: the report could not be laid out\n");
            std::printf("preview: page %d of %d\n", window.CurrentPage(), window.Pages()->PageCount());
            window.close();
        }
    });
    return QApplication::exec();
}

// The designer with the module open, as an author would edit it; it asks before closing with
// unsaved changes.
int showDesigner(const QString &modulePath, bool quitWhenShown)
{
    TppDesignerWindow window;
    window.Document()->Open(QFileInfo(modulePath).absoluteFilePath()); // throws for a bad template
    window.show();
    if (quitWhenShown)
        QTimer::singleShot(0, &window, [&] {
            std::printf("designer: %s\n", qPrintable(window.windowTitle()));
            window.close();
        });
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: report-windows MODULE DATABASE preview|design [--quit-when-shown]\n");
        return 2;
    }
    QApplication application(argc, argv); // windows need a QApplication, not only a QGuiApplication
    ppHostStartUnits();
    ppLoadPackagesFrom(ppPackageFolders()); // the component set's classes and toolbars
    const QString modulePath = QString::fromLocal8Bit(argv[1]);
    const bool quitWhenShown = argc == 5 && qstrcmp(argv[4], "--quit-when-shown") == 0;
    int exitCode = 0;
    try {
        if (qstrcmp(argv[3], "design") == 0)
            exitCode = showDesigner(modulePath, quitWhenShown);
        else
            exitCode = showPreview(modulePath, QString::fromLocal8Bit(argv[2]), quitWhenShown);
    } catch (const Exception &error) {
        std::fprintf(stderr, "ERROR: %s\n", qPrintable(error.Message()));
        exitCode = 1;
    }
    // Windows closed last are freed on the next turn of the loop; they go before their packages.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ppUnloadPackages();
    ppHostEndUnits();
    return exitCode;
}
