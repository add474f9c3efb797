// installer/SetupMain.cpp
//
// VandrelSetup: installs Vandrel from its payload (the staged components, by default setup-payload/
// beside the program's folder) through the setup wizard, in front of its backdrop.
#include "installer/SetupWizard.h"
#include "installer/TForm1.h"

#include "Host/core/Version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VandrelSetup"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vandrel Installer"));
    QApplication::setApplicationVersion(QString::fromLatin1(ppHostVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Installs Vandrel."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption payloadOption(QStringLiteral("payload"),
                                           QStringLiteral("the folder of staged components to install from"),
                                           QStringLiteral("FOLDER"));
    const QCommandLineOption backdropOption(
        QStringLiteral("no-backdrop"), QStringLiteral("show the wizard alone, without the backdrop window"));
    parser.addOption(payloadOption);
    parser.addOption(backdropOption);
    parser.process(application);

    const QString payloadFolder = parser.isSet(payloadOption)
        ? parser.value(payloadOption)
        : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../setup-payload"));
    SetupPayload payload = SetupPayload::read(payloadFolder);
    if (!payload.problem.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Vandrel Installer"), payload.problem);
        return 1;
    }

    TForm1 backdrop;
    if (!parser.isSet(backdropOption)) {
        // The whole screen also where no window manager maximises it.
        backdrop.setGeometry(backdrop.screen()->availableGeometry());
        backdrop.showMaximized();
    }
    // Centred on the backdrop and kept in front of it.
    SetupWizard wizard(std::move(payload), parser.isSet(backdropOption) ? nullptr : &backdrop);
    wizard.exec();
    return wizard.Installed() ? 0 : 1;
}
