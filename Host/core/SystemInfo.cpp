// Host/core/SystemInfo.cpp
//
// The process's identity from POSIX and /proc, and the program's declarations from QCoreApplication
// and the texts it handed over at start.
#include "Host/core/SystemInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

struct Declaration
{
    QString description;
    QString copyright;
};

Declaration &declaration()
{
    static Declaration declared;
    return declared;
}

// The process's own command line as the kernel keeps it: arguments separated by NUL characters.
QStringList commandLineFromProc()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringList arguments;
    for (const QByteArray &argument : bytes.split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));
    return arguments;
}

} // namespace

void ppDeclareApplication(const QString &description, const QString &copyright)
{
    declaration() = {description, copyright};
}

ppApplicationVersionInfo ppDeclaredVersionInfo()
{
    const Declaration &declared = declaration();
    const QString organisation = QCoreApplication::organizationName();
    const QString version = QCoreApplication::applicationVersion();
    // Qt makes up an application name from the program file when none is set, so a name alone is
    // no declaration: the program has version information when it declared anything else.
    if (organisation.isEmpty() && version.isEmpty() && declared.description.isEmpty()
        && declared.copyright.isEmpty())
        return {};
    ppApplicationVersionInfo info;
    info.companyName = organisation;
    info.legalCopyright = declared.copyright;
    info.fileVersion = version;
    info.productName = QCoreApplication::applicationName();
    info.productVersion = version;
    info.comments = declared.description;
    info.title = QCoreApplication::applicationName();
    return info;
}

QString ppProgramPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before the application object exists the kernel still knows the file.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QStringList ppProgramArguments()
{
    // The process's own command line: a program may hand its application object other arguments.
    QStringList arguments = commandLineFromProc();
    if (arguments.isEmpty() && QCoreApplication::instance())
        arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

std::optional<QString> ppUserName()
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384;
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    passwd entry {};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_name);
}

std::optional<QString> ppComputerName()
{
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
