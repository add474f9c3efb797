// Host/core/DateTimePicture.cpp
// Prints date-times through "dddd, mmmm d, yyyy" style display pictures, taking names, separators and
// the nested short and long pictures from the locale settings.
#include "Host/core/DateTimePicture_p.h"

#include "Host/core/Exception.h"

#include <QStringView>

#include <algorithm>

namespace {

// A picture may name the locale's pictures (c, ddddd, dddddd, t, tt), but a locale picture that names
// one in turn prints those letters as they stand: expanding them again would multiply the text by the
// locale picture's length at every level, so that a short date picture of n c's wrote n^4 letters
// in four levels.
constexpr int MaxNestedPictures = 1;

// Whatever the pictures and the locale's names, one value writes no more than this; a picture that
// would write more is refused.
constexpr qsizetype MaxWrittenCharacters = 64 * 1024;

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

char16_t lowerLetter(QChar c)
{
    return c.toLower().unicode();
}

// How many times the letter at `index` repeats, whatever its case.
int runLength(QStringView picture, int index)
{
    const char16_t letter = lowerLetter(picture[index]);
    int end = index + 1;
    while (end < picture.size() && lowerLetter(picture[end]) == letter)
        ++end;
    return end - index;
}

bool startsWithText(QStringView picture, int index, QStringView text)
{
    return picture.mid(index).startsWith(text, Qt::CaseInsensitive);
}

// The length of an am/pm marker starting at `index`, or 0 when there is none.
int amPmMarkerLength(QStringView picture, int index)
{
    for (QStringView marker : {u"am/pm", u"ampm", u"a/p"}) {
        if (startsWithText(picture, index, marker))
            return int(marker.size());
    }
    return 0;
}

// Any am/pm marker outside quotes puts every hour of the picture on the 12-hour clock.
bool usesTwelveHourClock(QStringView picture)
{
    for (int i = 0; i < picture.size(); ++i) {
        if (isQuote(picture[i])) {
            const int closing = int(picture.indexOf(picture[i], i + 1));
            if (closing < 0)
                return false;
            i = closing;
        } else if (amPmMarkerLength(picture, i) > 0) {
            return true;
        }
    }
    return false;
}

bool hasTimeOfDay(const TDateTimeParts &parts)
{
    return parts.hour != 0 || parts.minute != 0 || parts.second != 0 || parts.millisecond != 0;
}

class DateTimeWriter
{
public:
    DateTimeWriter(const QString &picture, const TDateTimeParts &parts, const TFormatSettings &settings)
        : FPicture(picture), FParts(parts), FSettings(settings)
    {
    }

    void write() { write(FPicture, 0); }

    QString result() const { return FOut; }

private:
    void write(const QString &picture, int depth)
    {
        PictureState state {picture, depth, usesTwelveHourClock(picture)};
        for (int i = 0; i < picture.size();) {
            i += writeElementAt(state, i);
            if (FOut.size() > MaxWrittenCharacters)
                throw Exception(
                    QStringLiteral("Invalid display format '%1': it writes more than %2 characters")
                        .arg(FPicture)
                        .arg(MaxWrittenCharacters));
        }
    }

    struct PictureState
    {
        const QString &picture;
        int depth;
        bool twelveHour;
        int index = 0; // where the token being written starts
        bool lastTokenWasHour = false;
    };

    // Writes the element starting at `index` and returns how many characters it used.
    int writeElementAt(PictureState &state, int index)
    {
        const QChar character = state.picture[index];
        if (isQuote(character))
            return copyQuotedText(state.picture, index);
        const char16_t letter = lowerLetter(character);
        if (letter == u'/' || letter == u':') {
            FOut += letter == u'/' ? FSettings.DateSeparator : FSettings.TimeSeparator;
            return 1;
        }
        const int used = writeToken(state, index, letter);
        if (used > 0) {
            state.lastTokenWasHour = letter == u'h';
            return used;
        }
        FOut += character;
        return 1;
    }

    int copyQuotedText(const QString &picture, int openingIndex)
    {
        const int closing = int(picture.indexOf(picture[openingIndex], openingIndex + 1));
        if (closing < 0)
            throw Exception(
                QStringLiteral("Invalid display format '%1': a quoted text is not closed").arg(picture));
        FOut += QStringView(picture).mid(openingIndex + 1, closing - openingIndex - 1);
        return closing - openingIndex + 1;
    }

    // Returns the characters the token used, or 0 when the letter is no token and prints as it is.
    int writeToken(PictureState &state, int index, char16_t letter)
    {
        state.index = index;
        // Measured only for the letters that use their whole run, so that reading a run costs no more
        // than writing it: c, a and letters that are no token are read one at a time.
        const auto run = [&state, index] { return runLength(state.picture, index); };
        switch (letter) {
        case u'c':
            return writeNested(state, 1, [this, &state] { writeFullDateTime(state.depth + 1); });
        case u'd':
            return writeDayToken(state, run());
        case u'm': {
            const int count = run();
            if (state.lastTokenWasHour && count <= 2)
                return writeNumber(FParts.minute, count);
            return writeMonthToken(count);
        }
        case u'y':
            return writeYear(run());
        case u'h':
            return writeNumber(displayedHour(state), run());
        case u'n':
            return writeNumber(FParts.minute, run());
        case u's':
            return writeNumber(FParts.second, run());
        case u'z':
            return writeMilliseconds(run());
        case u't':
            return writeTimeToken(state, run());
        case u'a':
            return writeAmPm(state.picture, index);
        }
        return 0;
    }

    // Writes a locale picture through `writeNestedPicture` unless nesting is already too deep, in which
    // case the token's letters print as they stand.
    template<typename WriteNestedPicture>
    int writeNested(const PictureState &state, int length, WriteNestedPicture writeNestedPicture)
    {
        if (state.depth >= MaxNestedPictures)
            FOut += QStringView(state.picture).mid(state.index, length);
        else
            writeNestedPicture();
        return length;
    }

    void writeFullDateTime(int depth)
    {
        write(FSettings.ShortDateFormat, depth);
        if (hasTimeOfDay(FParts)) {
            FOut += QLatin1Char(' ');
            write(FSettings.LongTimeFormat, depth);
        }
    }

    // Runs longer than a token's longest form read as that form.
    int writeDayToken(const PictureState &state, int count)
    {
        switch (std::min(count, 6)) {
        case 1:
        case 2:
            return writeNumber(FParts.day, count);
        case 3:
            FOut += FSettings.ShortDayNames.value(FParts.dayOfWeek - 1);
            return count;
        case 4:
            FOut += FSettings.LongDayNames.value(FParts.dayOfWeek - 1);
            return count;
        case 5:
            return writeNested(state, count, [&] { write(FSettings.ShortDateFormat, state.depth + 1); });
        default:
            return writeNested(state, count, [&] { write(FSettings.LongDateFormat, state.depth + 1); });
        }
    }

    int writeMonthToken(int count)
    {
        if (count <= 2)
            return writeNumber(FParts.month, count);
        const QStringList &names = count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames;
        FOut += names.value(FParts.month - 1);
        return count;
    }

    int writeYear(int count)
    {
        if (count <= 2)
            appendPadded(FParts.year % 100, 2);
        else
            appendPadded(FParts.year, 4);
        return count;
    }

    int writeMilliseconds(int count)
    {
        appendPadded(FParts.millisecond, count == 1 ? 1 : 3);
        return count;
    }

    int writeTimeToken(const PictureState &state, int count)
    {
        const QString &picture = count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat;
        return writeNested(state, count, [&] { write(picture, state.depth + 1); });
    }

    int writeAmPm(const QString &picture, int index)
    {
        const int length = amPmMarkerLength(picture, index);
        const bool afternoon = FParts.hour >= 12;
        if (length == 4) {
            FOut += afternoon ? FSettings.TimePMString : FSettings.TimeAMString;
        } else if (length > 0) {
            // "am/pm" and "a/p" print the half of the marker that applies, in the case it is written.
            const int halfStart = afternoon ? length / 2 + 1 : 0;
            FOut += QStringView(picture).mid(index + halfStart, length / 2);
        }
        return length;
    }

    int displayedHour(const PictureState &state) const
    {
        if (!state.twelveHour)
            return FParts.hour;
        const int hour = FParts.hour % 12;
        return hour == 0 ? 12 : hour;
    }

    // A single letter prints the number as it is, a longer run with a leading zero; returns the run.
    int writeNumber(int value, int count)
    {
        appendPadded(value, count == 1 ? 1 : 2);
        return count;
    }

    void appendPadded(int value, int width)
    {
        FOut += QString::number(value).rightJustified(width, QLatin1Char('0'));
    }

    const QString FPicture;
    const TDateTimeParts FParts;
    const TFormatSettings &FSettings;
    QString FOut;
};

} // namespace

QString FormatDateTimePicture(const QString &picture, TDateTime value, const TFormatSettings &settings)
{
    DateTimeWriter writer(picture.isEmpty() ? QStringLiteral("c") : picture, DecodeDateTime(value), settings);
    writer.write();
    return writer.result();
}
