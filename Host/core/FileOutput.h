// Host/core/FileOutput.h
#pragma once
#include "Host/core/HostExport.h"

#include <QByteArray>
#include <QString>

class QFileDevice;

// Pushes what was written to file out to the disk and raises "Cannot write <what>: <reason>" unless all
// of it got there. A full disk or a file-size limit shows up here at the latest; QSaveFile::commit
// alone does not notice a failed final flush and would put the short file in place of the earlier one.
VANDREL_HOST_EXPORT void ppWriteOutToDisk(QFileDevice &file, const QString &what);

// Writes bytes to path through a temporary file that takes the old file's place only once all of it is
// on the disk, so a failed save never destroys what was there. On failure returns false and puts the
// reason in errorText (the caller says what could not be saved, in its own words).
VANDREL_HOST_EXPORT bool ppSaveFileWhole(const QString &path, const QByteArray &bytes, QString &errorText);
