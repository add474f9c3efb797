// Host/data/SqlConnection.cpp
//
// Reading connection files. Errors name the file and the line but never repeat a value: a mistyped line
// may well be the password.
#include "Host/data/SqlConnection.h"

#include "Host/core/Exception.h"

#include <QFile>
#include <QFileDevice>
#include <QStringList>

namespace {

[[noreturn]] void raiseAt(const QString &sourceName, int line, const QString &message)
{
    throw Exception(QStringLiteral("%1:%2: %3").arg(sourceName).arg(line).arg(message));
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
                        QStringLiteral("The database '%1' has a section already").arg(name));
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
            raiseAt(sourceName, lineNumber,
                    QStringLiteral("Unknown key '%1'; the keys are driver, host, port, user, password and "
                                   "database")
                        .arg(line.left(equals).trimmed()));
        }
    }
    return file;
}

TSqlConnectionFile TSqlConnectionFile::Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Cannot read the connection file '%1': %2").arg(path, file.errorString()));
    TSqlConnectionFile connections = Parse(QString::fromUtf8(file.readAll()), path);
    // A password other users can read is no secret any more; refuse before it is used.
    const QFileDevice::Permissions othersRead = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (connections.HoldsPassword() && (file.permissions() & othersRead))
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
