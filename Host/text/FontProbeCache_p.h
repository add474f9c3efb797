// Host/text/FontProbeCache_p.h
#pragma once
#include "Host/core/HostExport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QFont;
class QRawFont;

// Remembers, from one run of a program to the next, the yes-or-no answer a costly probe of a font gave,
// so that a font is probed once on a machine rather than once in every run. An answer is filed under
// the font's key: a digest of the font's own tables (those shaping and measuring read), its settings,
// the probe's name and the Qt version, so a changed font file, another size or style, or another shaper
// probes again.
//
// The cache is a help, never a need: a folder that cannot be read or written, or a file that does not
// hold an answer, only means probing again. Since an answer changes how text is laid out, only a folder
// and files of the user's own that no one else can write are trusted, and each answer carries a
// checksum over itself and its key, so that an edited file or one copied from another font's answer
// is probed again.
class VANDREL_HOST_EXPORT FontProbeCache
{
public:
    // probeName names what the probe finds out and how; change it when the probe changes.
    FontProbeCache(const QString &folder, const QString &probeName, const QFont &font, const QRawFont &raw);

    std::optional<bool> Find() const;
    void Store(bool answer) const;

    // The file the answer is kept in; empty when there is no folder or the font could not be loaded.
    const QString &FileName() const { return FFileName; }
    // What the answer is filed under; empty when nothing is.
    const QByteArray &Key() const { return FKey; }

    // The answer bytes hold for key: exactly what Store writes for that key, or nothing.
    static std::optional<bool> ParseAnswer(QByteArrayView bytes, const QByteArray &key);
    // The file's content for answer under key.
    static QByteArray AnswerBytes(const QByteArray &key, bool answer);
    // A file holding an answer is never larger than this.
    static constexpr qsizetype MaxAnswerBytes = 128;

    // The user's cache folder for font probes; empty when the system has none.
    static QString DefaultFolder();

private:
    QString FFolder;
    QString FFileName;
    QByteArray FKey;
};
