// Samples/qxaSamplesDatabaseFile.cpp
#include "Samples/qxaSamplesDatabaseFile.h"

#include "Host/core/Exception.h"
#include "Samples/SamplesDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// SQLite writes a journal beside the database while it saves, so the folder must be writable too.
bool writableInPlace(const QFileInfo &database)
{
    return database.isWritable() && QFileInfo(database.absolutePath()).isWritable();
}

} // namespace

QString qxaSamplesDatabasePath(const QString &programFolder, const QString &userDataFolder)
{
    const QFileInfo beside(QDir(programFolder).filePath(QLatin1String(qxaSamplesDatabaseName)));
    if (!beside.exists())
        throw Exception(QStringLiteral("The sample database %1 is missing").arg(beside.absoluteFilePath()));
    if (!beside.isReadable())
        throw Exception(
            QStringLiteral("The sample database %1 cannot be read").arg(beside.absoluteFilePath()));
    if (writableInPlace(beside))
        return beside.absoluteFilePath();

    const QString copy = QDir(userDataFolder).filePath(QLatin1String(qxaSamplesDatabaseName));
    if (QFileInfo::exists(copy))
        return copy; // the user's templates live on in it
    if (!QDir().mkpath(userDataFolder))
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(userDataFolder));
    // Copied under another name and renamed, so a copy cut short is never taken for the database.
    const QString partial = copy + QStringLiteral(".part");
    QFile::remove(partial);
    QFile source(beside.absoluteFilePath());
    if (!source.copy(partial))
        throw Exception(
            QStringLiteral("Cannot copy the sample database to %1: %2").arg(copy, source.errorString()));
    // The installed file is read-only, and so is its copy until it is made the user's own.
    QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(partial, copy)) {
        QFile::remove(partial);
        throw Exception(QStringLiteral("Cannot write the sample database %1").arg(copy));
    }
    return copy;
}
