// installer/DesktopEntries.h
//
// The program-menu entries: freedesktop desktop entries, one file each, in the menu folder.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct DesktopEntry
{
    QString fileName; // vandrel-help.desktop
    QString name; // as the menu shows it: "Vandrel Help"
    QString comment;
    QStringList command; // the program and its arguments
    QString icon; // a name from the icon theme
};

// Where an installation under prefix puts what the entries open, relative to prefix.
struct VandrelInstalledFiles
{
    static QString uninstaller();
    static QString help();
    static QString license();
    static QString history();
    static QString rebuilding();
    static QString samplesProgram();
    static QString manifest();
};

// The entries of an installation under prefix: uninstall, help, web site, licence, history, demo (when
// the samples program is installed) and rebuilding.
QList<DesktopEntry> vandrelMenuEntries(const QString &prefix, bool withSamples);

// The entry as a desktop file.
QByteArray desktopFileText(const DesktopEntry &entry);

// The folder program-menu entries of an installation under prefix go to: prefix's own
// share/applications when the desktop reads that folder (XDG_DATA_HOME or one of XDG_DATA_DIRS),
// otherwise the user's own (XDG_DATA_HOME/applications).
QString desktopMenuRoot(const QString &prefix);
