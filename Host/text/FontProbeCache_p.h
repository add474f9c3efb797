// Host/text/FontProbeCache_p.h
#pragma once
#include "Host/core/HostExport.h"

#include <QString>

#include <optional>

class QFont;
class QRawFont;

// Remembers, from one run of a program to the next, the yes-or-no answer a costly probe of a font gave,
// so that a font is probed once on a machine rather than once in every run. An answer is filed under
// the font's own tables (those shaping and measuring read), its settings, the probe's name and the Qt
// version, so a changed font file, another size or style, or another shaper probes again.
//
// The cache is a help, never a need: a folder that cannot be read or written, or a file that does not
// hold an answer, only means probing again.
class VANDREL_HOST_EXPORT FontProbeCache
{
public:
    // probeName names what the probe finds out and how; change it when the probe changes.
    FontProbeCache(const QString &folder, const QString &probeName, const QFont &font, const QRawFont &raw);

    std::optional<bool> Find() const;
    void Store(bool answer) const;

    // The file the answer is kept in; empty when there is no folder.
    const QString &FileName() const { return FFileName; }

    // The user's cache folder for font probes; empty when the system has none.
    static QString DefaultFolder();

private:
    QString FFileName;
};
