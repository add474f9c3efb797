// Host/core/FileOutput.cpp
//
// Writing files so that they are either there whole or not replaced at all.
#include "Host/core/FileOutput.h"

#include "Host/core/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why what was written to file did not all reach the disk; empty when it did.
QString writeOutFailure(QFileDevice &file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return file.errorString();
    // Some file systems only find out at the sync that the disk is full. One that cannot sync at all
    // (EINVAL) has nothing more to report.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace

void ppWriteOutToDisk(QFileDevice &file, const QString &what)
{
    const QString failure = writeOutFailure(file);
    if (!failure.isEmpty())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(what, failure));
}

bool ppSaveFileWhole(const QString &path, const QByteArray &bytes, QString &errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        errorText = file.errorString();
        return false;
    }
    errorText = writeOutFailure(file);
    if (!errorText.isEmpty())
        return false;
    if (!file.commit()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}

namespace {

bool replaceFile(const QString &from, const QString &to)
{
    // rename() replaces an existing file in one step; QFile::rename would refuse to.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

void ppPlaceFilesTogether(const QList<TppFileMove> &moves,
                          const std::function<QString(const QString &to)> &setAsideName, const QString &what)
{
    struct Placed
    {
        QString target;
        QString setAside; // empty when no earlier file was there
    };
    QList<Placed> placed;
    const auto putBack = [&] {
        for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
            if (it->setAside.isEmpty())
                QFile::remove(it->target);
            else
                replaceFile(it->setAside, it->target);
        }
    };
    for (const TppFileMove &move : moves) {
        Placed step {move.to, QString()};
        if (QFileInfo::exists(move.to)) {
            step.setAside = setAsideName(move.to);
            if (step.setAside.isEmpty() || !replaceFile(move.to, step.setAside)) {
                if (!step.setAside.isEmpty())
                    QFile::remove(step.setAside);
                putBack();
                throw Exception(QStringLiteral("Cannot replace %1 %2").arg(what, move.to));
            }
        }
        placed.append(step);
        if (!replaceFile(move.from, move.to)) {
            putBack();
            throw Exception(QStringLiteral("Cannot write %1 %2").arg(what, move.to));
        }
    }
    for (const Placed &step : std::as_const(placed)) {
        if (!step.setAside.isEmpty())
            QFile::remove(step.setAside);
    }
}

bool ppProcessIsGone(qint64 processId)
{
    return processId > 0 && ::kill(pid_t(processId), 0) != 0 && errno == ESRCH;
}

bool ppIsOwnEntry(const QString &path, bool folder)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0
        && (folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode)) && status.st_uid == ::geteuid();
}
