// installer/DesktopEntries.cpp
#include "installer/DesktopEntries.h"

#include <QDir>

namespace {

QString docFile(const char *name)
{
    // The result is relative to the prefix; vandrelMenuEntries joins it onto the prefix with
    // under().
    return QStringLiteral(VANDREL_INSTALL_DATADIR "/doc/vandrel/") + QLatin1String(name);
}

// One argument of an Exec key: quoted when it holds anything but plain characters, with the characters
// the key reserves escaped inside the quotes.
QString execArgument(const QString &argument)
{
    // Any character outside this set, a space included, makes the whole argument quoted: /opt/my
    // app/help.md becomes "/opt/my app/help.md" with the quotes.
    static const QString plain
        = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+:");
    QString quoted;
    // An empty argument becomes "" so that it stays an argument of its own.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (!plain.contains(c))
            needsQuotes = true;
        // None of these four is in plain, so an argument holding one is always quoted and the
        // backslash sits inside quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        // A percent sign is outside plain as well, so 100% becomes "100%%" in quotes.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // a field code otherwise
    }
    return needsQuotes ? QLatin1Char('"') + quoted + QLatin1Char('"') : quoted;
}

// A value of a desktop file: the string type escapes backslashes (so those the Exec quoting made are
// doubled) and may not hold line breaks.
QString desktopValue(const QString &value)
{
    QString escaped = value;
    // Backslashes go first so that the backslashes of the escapes added below are not doubled
    // again; an Exec \" thus becomes \\" in the file.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    escaped.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return escaped;
}

QString under(const QString &prefix, const QString &relative)
{
    return QDir(prefix).filePath(relative);
}

} // namespace

QString VandrelInstalledFiles::uninstaller()
{
    return QStringLiteral(VANDREL_INSTALL_LIBDIR "/vandrel/uninstall/VandrelUninstall");
}

QString VandrelInstalledFiles::manifest()
{
    return QStringLiteral(VANDREL_INSTALL_LIBDIR "/vandrel/uninstall/install-manifest.txt");
}

QString VandrelInstalledFiles::help()
{
    return docFile("help/templates.md");
}

QString VandrelInstalledFiles::license()
{
    return docFile("LICENSE");
}

QString VandrelInstalledFiles::history()
{
    return docFile("History.md");
}

QString VandrelInstalledFiles::rebuilding()
{
    return docFile("Rebuilding.md");
}

QString VandrelInstalledFiles::samplesProgram()
{
    return QStringLiteral(VANDREL_INSTALL_BINDIR "/qxaSamples");
}

QList<DesktopEntry> vandrelMenuEntries(const QString &prefix, bool withSamples)
{
    // xdg-open opens a file or address with the user's preferred program, so the documents and the
    // web site need no viewer of their own.
    const QString open = QStringLiteral("xdg-open");
    QList<DesktopEntry> entries = {
        {QStringLiteral("vandrel-uninstall.desktop"),
         QStringLiteral("Uninstall Vandrel"),
         QStringLiteral("Remove Vandrel from %1").arg(prefix),
         {under(prefix, VandrelInstalledFiles::uninstaller())},
         QStringLiteral("edit-delete")},
        {QStringLiteral("vandrel-help.desktop"),
         QStringLiteral("Vandrel Help"),
         QStringLiteral("The template guide: templates, data, printing and the C++ calls"),
         {open, under(prefix, VandrelInstalledFiles::help())},
         QStringLiteral("help-browser")},
        {QStringLiteral("vandrel-web-site.desktop"),
         QStringLiteral("Vandrel Web Site"),
         QStringLiteral("Vandrel on the web"),
         {open, QStringLiteral(VANDREL_HOMEPAGE)},
         QStringLiteral("web-browser")},
        {QStringLiteral("vandrel-license.desktop"),
         QStringLiteral("License"),
         QStringLiteral("The Vandrel licence"),
         {open, under(prefix, VandrelInstalledFiles::license())},
         QStringLiteral("text-x-generic")},
        {QStringLiteral("vandrel-history.desktop"),
         QStringLiteral("History"),
         QStringLiteral("What each version of Vandrel brought"),
         {open, under(prefix, VandrelInstalledFiles::history())},
         QStringLiteral("text-x-generic")},
    };
    // withSamples is true only when the payload holds the samples program, as InstallPlan::make
    // checks.
    if (withSamples) {
        entries.append({QStringLiteral("vandrel-demo.desktop"),
                        QStringLiteral("Vandrel Demo"),
                        QStringLiteral("The Vandrel samples program"),
                        {under(prefix, VandrelInstalledFiles::samplesProgram())},
                        QStringLiteral("x-office-document")});
    }
    entries.append({QStringLiteral("vandrel-rebuilding.desktop"),
                    QStringLiteral("Rebuilding Vandrel"),
                    QStringLiteral("How to rebuild the libraries and packages from the sources"),
                    {open, under(prefix, VandrelInstalledFiles::rebuilding())},
                    QStringLiteral("text-x-generic")});
    return entries;
}

QByteArray desktopFileText(const DesktopEntry &entry)
{
    QStringList exec;
    // Each argument is quoted on its own and the line joined by spaces; desktopValue then escapes
    // the whole Exec value once more as a string value.
    for (const QString &argument : entry.command)
        exec.append(execArgument(argument));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Version=1.5\n"
                                        "Name=%1\n"
                                        "Comment=%2\n"
                                        "Exec=%3\n"
                                        "Icon=%4\n"
                                        "Terminal=false\n"
                                        "Categories=Development;\n")
                             .arg(desktopValue(entry.name), desktopValue(entry.comment),
                                  desktopValue(exec.join(QLatin1Char(' '))), desktopValue(entry.icon));
    return text.toUtf8();
}

QString desktopMenuRoot(const QString &prefix)
{
    const QString home = QDir::homePath();
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the default under the home folder is used, as is an
    // unset one.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = home + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The default list when XDG_DATA_DIRS is unset or empty.
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    // cleanPath lets /opt/vandrel/share/ and /opt/vandrel/share compare equal with the folders
    // read from the environment.
    const QString share = QDir::cleanPath(prefix + QStringLiteral("/" VANDREL_INSTALL_DATADIR));
    QStringList read = dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // XDG_DATA_HOME is searched first, then each of XDG_DATA_DIRS in order.
    read.prepend(dataHome);
    for (const QString &folder : read) {
        // Example: with prefix /usr/local, the data folder share and XDG_DATA_DIRS unset,
        // /usr/local/share matches and the entries go to /usr/local/share/applications.
        if (QDir::cleanPath(folder) == share)
            return share + QStringLiteral("/applications");
    }
    // Otherwise the entries go to the user's own folder, which the desktop reads in every case.
    return QDir::cleanPath(dataHome) + QStringLiteral("/applications");
}
