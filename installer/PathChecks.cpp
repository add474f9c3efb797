// installer/PathChecks.cpp
#include "installer/PathChecks.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

QString setupAbsoluteFolder(const QString &typed)
{
    QString path = typed.trimmed();
    if (path == QLatin1String("~"))
        path = QDir::homePath();
    else if (path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

QString setupFolderProblem(const QString &folder)
{
    // The installation's record keeps one path a line, its fields apart by tabs.
    if (folder.contains(QLatin1Char('\t')) || folder.contains(QLatin1Char('\n'))
        || folder.contains(QLatin1Char('\r')))
        return QStringLiteral(
            "A folder whose name holds a tab or a line break cannot be installed into. Choose "
            "another folder.");
    // The nearest part of the path that exists decides: it must be a folder the user may write.
    QString existing = folder;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).absolutePath();
    const QFileInfo info(existing);
    if (!info.isDir()) {
        return QStringLiteral("%1 is a file, not a folder. Choose a folder to install into.")
            .arg(QDir::toNativeSeparators(existing));
    }
    if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) != 0) {
        return QStringLiteral("You may not write to the folder %1. Choose another folder, or run the setup "
                              "as a user who may write there.")
            .arg(QDir::toNativeSeparators(existing));
    }
    return {};
}

bool setupPathWithin(const QString &path, const QString &root)
{
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanRoot = QDir::cleanPath(root);
    if (cleanRoot == QLatin1String("/"))
        return cleanPath.startsWith(QLatin1Char('/'));
    return cleanPath == cleanRoot || cleanPath.startsWith(cleanRoot + QLatin1Char('/'));
}

bool setupResolvesWithin(const QString &path, const QString &root)
{
    if (!setupPathWithin(path, root))
        return false;
    if (!QFileInfo::exists(root))
        return true; // nothing below it exists yet to lead elsewhere
    QString existing = QDir::cleanPath(path);
    while (!QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink())
        existing = QFileInfo(existing).absolutePath();
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    // The path itself may be a link the setup made: only the folders leading to it are resolved.
    const QFileInfo info(existing);
    const QString resolved = existing == QDir::cleanPath(path) && info.isSymLink()
        ? QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName()
        : info.canonicalFilePath();
    return setupPathWithin(resolved, resolvedRoot);
}
