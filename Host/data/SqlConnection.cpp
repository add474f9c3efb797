// Host/data/SqlConnection.cpp
//
// Reading connection files. Errors name the file and the line but never repeat a value: a mistyped line
// may well be the password.
#include "Host/data/SqlConnection.h"

#include "Host/core/Exception.h"
#include "Host/core/FileDescriptor.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any real connection file; a file past it is something else given by mistake.
constexpr qint64 maxFileBytes = 64 * 1024;

[[noreturn]] void raiseAt(const QString &sourceName, int line, const QString &message)
{
    throw Exception(QStringLiteral("%1:%2: %3").arg(sourceName).arg(line).arg(message));
}

// A key or section name is repeated in an error only when it is a plain word that cannot be a
// password's key: a line like "password: hunter2 = x" has a key that holds the password itself.
bool showableName(const QString &name)
{
    if (name.isEmpty() || name.size() > 32)
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    }
    const QString lower = name.toLower();
    return !lower.contains(QLatin1String("pass")) && !lower.contains(QLatin1String("pwd"))
        && !lower.contains(QLatin1String("secret"));
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

TSqlConnectionFile TSqlConnectionFile::Parse(const QString &text, const QString &sourceName)
{
    TSqlConnectionFile file;
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                raiseAt(sourceName, lineNumber, QStringLiteral("A section line is written [DatabaseName]"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.isEmpty())
                raiseAt(sourceName, lineNumber, QStringLiteral("The section names no database"));
            if (file.Find(name))
                raiseAt(sourceName, lineNumber,
                        showableName(name)
                            ? QStringLiteral("The database '%1' has a section already").arg(name)
                            : QStringLiteral("The database of this section has a section already"));
            file.FSections.append(Section {name, {}});
            current = &file.FSections.last();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            raiseAt(sourceName, lineNumber, QStringLiteral("Expected key = value"));
        if (!current)
            raiseAt(sourceName, lineNumber,
                    QStringLiteral("Settings belong to a database: start with a [DatabaseName] line"));
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = unquoted(line.mid(equals + 1).trimmed());
        TSqlConnectionSettings &settings = current->settings;
        if (key == QLatin1String("driver")) {
            settings.DriverName = value;
        } else if (key == QLatin1String("host")) {
            settings.HostName = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (!ok || port < 1 || port > 65535)
                raiseAt(sourceName, lineNumber, QStringLiteral("The port is a number from 1 to 65535"));
            settings.Port = port;
        } else if (key == QLatin1String("user")) {
            settings.UserName = value;
        } else if (key == QLatin1String("password")) {
            settings.Password = value;
        } else if (key == QLatin1String("database")) {
            settings.DatabaseName = value;
        } else {
            const QString written = line.left(equals).trimmed();
            const QString keys
                = QStringLiteral("the keys are driver, host, port, user, password and database");
            raiseAt(sourceName, lineNumber,
                    showableName(written)
                        ? QStringLiteral("Unknown key '%1'; %2").arg(written, keys)
                        : QStringLiteral("Unknown key (not repeated: the line may hold a password); %1")
                              .arg(keys));
        }
    }
    return file;
}

TSqlConnectionFile TSqlConnectionFile::Load(const QString &path)
{
    const auto refuse = [&](const QString &why) {
        throw Exception(QStringLiteral("Cannot read the connection file '%1': %2").arg(path, why));
    };
    // What is checked is the file opened, not the path, so nothing can be swapped in between; a FIFO
    // must not block the open, and a device or folder is refused before anything is read from it.
    const TppFileDescriptor descriptor(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.isOpen())
        refuse(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status
    {
    };
    if (::fstat(descriptor.get(), &status) != 0)
        refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(status.st_mode))
        refuse(QStringLiteral("it is not a regular file"));
    if (status.st_size > maxFileBytes)
        refuse(QStringLiteral("it is larger than %1 KB").arg(maxFileBytes / 1024));
    // Whoever may change the file decides where the password goes (a host of theirs), whether or not
    // the password is in the file: refuse it as it is, before anything is read.
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        throw Exception(QStringLiteral("The connection file '%1' can be changed by other users; make it "
                                       "private first (chmod 600 '%1')")
                            .arg(path));

    QFile file;
    if (!file.open(descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        refuse(file.errorString());
    // The size can grow after fstat; read one byte past the bound to notice.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (bytes.size() > maxFileBytes)
        refuse(QStringLiteral("it is larger than %1 KB").arg(maxFileBytes / 1024));
    if (file.error() != QFileDevice::NoError)
        refuse(file.errorString());
    TSqlConnectionFile connections = Parse(QString::fromUtf8(bytes), path);
    // A password other users can read is no secret any more; refuse before it is used.
    if (connections.HoldsPassword() && (status.st_mode & (S_IRGRP | S_IROTH)))
        throw Exception(
            QStringLiteral("The connection file '%1' holds a password and other users can read it; "
                           "make it private first (chmod 600 '%1')")
                .arg(path));
    return connections;
}

const TSqlConnectionSettings *TSqlConnectionFile::Find(const QString &databaseName) const
{
    for (const Section &section : FSections) {
        if (section.name.compare(databaseName, Qt::CaseInsensitive) == 0)
            return &section.settings;
    }
    return nullptr;
}

bool TSqlConnectionFile::HoldsPassword() const
{
    for (const Section &section : FSections) {
        if (section.settings.Password)
            return true;
    }
    return false;
}

QString ppMaskConnectionSecrets(const QString &text)
{
    static const QRegularExpression uriPassword(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://[^\s/@:'"]*:)[^\s'"]*@)"));
    static const QRegularExpression passwordSetting(
        QStringLiteral(R"((password\s*=\s*)('(?:[^'\\]|\\.)*'?|[^\s'"&]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(uriPassword, QStringLiteral("\\1********@"));
    masked.replace(passwordSetting, QStringLiteral("\\1********"));
    return masked;
}
