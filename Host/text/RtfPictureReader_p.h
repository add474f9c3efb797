// Host/text/RtfPictureReader_p.h
//
// A {\pict} group: its kind (\pngblip, \jpegblip, or one this system does not draw), its sizes and its
// data, as hexadecimal text or \bin bytes. PNG and JPEG pictures print at their size; other kinds keep
// their space, blank.
#pragma once
#include "Host/text/RtfContent_p.h"

#include <QByteArray>

class RtfPictureReader
{
public:
    // Starts a new picture.
    void start() { *this = RtfPictureReader(); }
    // Takes a picture control word; false when the word is none.
    bool controlWord(const QByteArray &word, int parameter);
    void takeHex(const QByteArray &text);
    void takeBinary(const QByteArray &bytes);
    // The picture as a run in the given character format; false when it has no size to show.
    bool finish(const QTextCharFormat &chars, RtfRun &run) const;

private:
    enum class Kind { Unknown, Png, Jpeg, Other };
    enum class Units { Pixels, HundredthsOfMillimetre };

    Kind FKind = Kind::Unknown;
    Units FUnits = Units::Pixels;
    int FWidth = 0; // \picw, \pich: in FUnits
    int FHeight = 0;
    int FGoalWidthTwips = 0; // \picwgoal, \pichgoal
    int FGoalHeightTwips = 0;
    int FScaleX = 100; // \picscalex, \picscaley: percent
    int FScaleY = 100;
    QByteArray FData;
    int FHalfByte = -1; // a hex digit waiting for its pair
};
