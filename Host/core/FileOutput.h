// Host/core/FileOutput.h
#pragma once
#include "Host/core/HostExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QFileDevice;

// Pushes what was written to file out to the disk and raises "Cannot write <what>: <reason>" unless all
// of it got there. A full disk or a file-size limit shows up here at the latest; QSaveFile::commit
// alone does not notice a failed final flush and would put the short file in place of the earlier one.
VANDREL_HOST_EXPORT void ppWriteOutToDisk(QFileDevice &file, const QString &what);

// Writes bytes to path through a temporary file that takes the old file's place only once all of it is
// on the disk, so a failed save never destroys what was there. On failure returns false and puts the
// reason in errorText (the caller says what could not be saved, in its own words).
VANDREL_HOST_EXPORT bool ppSaveFileWhole(const QString &path, const QByteArray &bytes, QString &errorText);

// A finished file and the name it is to take.
struct TppFileMove
{
    QString from; // the finished file, written under a name of its own
    QString to; // the name it takes once every file of the set is finished
};

// Renames every from to its to, all of them or none: an earlier file at a to is first set aside under
// the name setAsideName(to) gives (a hidden name beside it), and when a later file cannot be placed
// every file placed so far is taken back and every earlier one put back where it was. The set-aside
// files are removed once all are in place. Raises Exception "Cannot write <what> <to>" (or "Cannot
// replace") for the file that could not be placed; the froms are left to the caller to remove.
VANDREL_HOST_EXPORT void ppPlaceFilesTogether(const QList<TppFileMove> &moves,
                                              const std::function<QString(const QString &to)> &setAsideName,
                                              const QString &what);

// Work files named after the process writing them (".name-p1234-...") are left over from a killed job
// when no process of that id runs any more.
VANDREL_HOST_EXPORT bool ppProcessIsGone(qint64 processId);
// Whether path is, itself and not through a link, a regular file (or with folder, a folder) that
// belongs to the user this process runs as: the only kind of left-over a job removes.
VANDREL_HOST_EXPORT bool ppIsOwnEntry(const QString &path, bool folder = false);
