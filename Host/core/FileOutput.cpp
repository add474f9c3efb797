// Host/core/FileOutput.cpp
//
// Writing files so that they are either there whole or not replaced at all.
#include "Host/core/FileOutput.h"

#include "Host/core/Exception.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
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
