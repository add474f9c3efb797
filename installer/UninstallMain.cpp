// installer/UninstallMain.cpp
//
// VandrelUninstall: removes the installation whose record lies beside it (or --manifest FILE), asking
// first; --yes removes without asking and reports on the terminal.
#include "installer/UninstallDialog.h"
#include "installer/Uninstaller.h"

#include "Host/core/Version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VandrelUninstall"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vandrel Uninstaller"));
    // --version shows the host's version text.
    QApplication::setApplicationVersion(QString::fromLatin1(ppHostVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Removes an installation of Vandrel made by VandrelSetup."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption manifest(
        QStringLiteral("manifest"),
        QStringLiteral("the installation record (default: the one beside this program)"),
        QStringLiteral("FILE"));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("remove without asking; report on the terminal"));
    parser.addOption(manifest);
    parser.addOption(yes);
    parser.process(application);

    // Without --manifest the record is looked for beside this program as install-manifest.txt; the
    // Uninstaller then checks that it lies where the prefix it names says.
    const QString manifestPath = parser.isSet(manifest)
        ? parser.value(manifest)
        : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("install-manifest.txt"));
    // Without --yes the dialog does the asking and reporting, and its result is the exit status.
    if (!parser.isSet(yes))
        return runUninstallDialog(manifestPath);

    Uninstaller uninstaller(manifestPath);
    // An unusable record gives one ERROR line and status 1 before run() is called, so nothing is
    // removed.
    if (!uninstaller.problem().isEmpty()) {
        std::fprintf(stderr, "ERROR: %s\n", qPrintable(uninstaller.problem()));
        return 1;
    }
    const bool gone = uninstaller.run();
    // Kept entries go to standard error as "kept path: why"; the count on standard output includes
    // the record itself when it was removed.
    for (const QString &kept : uninstaller.kept())
        std::fprintf(stderr, "kept %s\n", qPrintable(kept));
    std::printf("Removed %lld files, links and folders from %s\n",
                static_cast<long long>(uninstaller.removed().size()), qPrintable(uninstaller.prefix()));
    // Status 0 only when nothing was kept.
    return gone ? 0 : 1;
}
