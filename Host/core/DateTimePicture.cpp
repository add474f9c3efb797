// Host/core/DateTimePicture.cpp
// Prints date-times through "dddd, mmmm d, yyyy" style display pictures, taking names, separators and
// the nested short and long pictures from the locale settings.
#include "Host/core/DateTimePicture_p.h"

#include "Host/core/Exception.h"

#include <QHash>
#include <QList>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <memory>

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

// ---- Compiling ----------------------------------------------------------------------------------
//
// A picture is read once into the list of what it writes; the value and the locale's names, separators
// and pictures are only looked at when it is written, so one compiled picture serves every value and
// every locale.

enum class ElementKind {
    Text, // printed as it stands
    DateSeparator,
    TimeSeparator,
    Day, // width 1 or 2
    ShortDayName,
    LongDayName,
    Month,
    ShortMonthName,
    LongMonthName,
    Year, // width 2 (the year in its century) or 4
    Hour,
    Minute,
    Second,
    Millisecond, // width 1 or 3
    AmPmHalves, // "am/pm" or "a/p": the text is the morning half, text2 the afternoon half
    AmPmLocale,
    FullDateTime, // c
    ShortDatePicture,
    LongDatePicture,
    ShortTimePicture,
    LongTimePicture,
    UnclosedQuote, // the picture is refused when its writing gets this far
};

struct PictureElement
{
    ElementKind kind;
    int width = 0;
    QString text;
    QString text2;
};

struct CompiledPicture
{
    QList<PictureElement> elements;
    bool twelveHour = false;
};

class PictureCompiler
{
public:
    PictureCompiler(const QString &picture, int depth) : FPicture(picture), FDepth(depth) { }

    CompiledPicture compile()
    {
        FCompiled.twelveHour = usesTwelveHourClock(FPicture);
        for (int i = 0; i < FPicture.size();)
            i += readElementAt(i);
        return std::move(FCompiled);
    }

private:
    // Reads the element starting at `index` and returns how many characters it used.
    int readElementAt(int index)
    {
        const QChar character = FPicture[index];
        if (isQuote(character))
            return readQuotedText(index);
        const char16_t letter = lowerLetter(character);
        if (letter == u'/' || letter == u':') {
            add(letter == u'/' ? ElementKind::DateSeparator : ElementKind::TimeSeparator);
            return 1;
        }
        const int used = readToken(index, letter);
        if (used > 0) {
            FLastTokenWasHour = letter == u'h';
            return used;
        }
        addText(QStringView(&character, 1));
        return 1;
    }

    int readQuotedText(int openingIndex)
    {
        const int closing = int(FPicture.indexOf(FPicture[openingIndex], openingIndex + 1));
        if (closing < 0) {
            add(ElementKind::UnclosedQuote);
            return int(FPicture.size()) - openingIndex;
        }
        addText(QStringView(FPicture).mid(openingIndex + 1, closing - openingIndex - 1));
        return closing - openingIndex + 1;
    }

    // Returns the characters the token used, or 0 when the letter is no token and prints as it is.
    int readToken(int index, char16_t letter)
    {
        // Measured only for the letters that use their whole run, so that reading a run costs no more
        // than writing it: c, a and letters that are no token are read one at a time.
        const auto run = [this, index] { return runLength(FPicture, index); };
        switch (letter) {
        case u'c':
            return addNested(index, 1, ElementKind::FullDateTime);
        case u'd':
            return readDayToken(index, run());
        case u'm': {
            const int count = run();
            if (FLastTokenWasHour && count <= 2)
                return addNumber(ElementKind::Minute, count);
            return readMonthToken(count);
        }
        case u'y':
            return addSized(ElementKind::Year, run(), run() <= 2 ? 2 : 4);
        case u'h':
            return addNumber(ElementKind::Hour, run());
        case u'n':
            return addNumber(ElementKind::Minute, run());
        case u's':
            return addNumber(ElementKind::Second, run());
        case u'z': {
            const int count = run();
            return addSized(ElementKind::Millisecond, count, count == 1 ? 1 : 3);
        }
        case u't': {
            const int count = run();
            return addNested(index, count,
                             count == 1 ? ElementKind::ShortTimePicture : ElementKind::LongTimePicture);
        }
        case u'a':
            return readAmPm(index);
        }
        return 0;
    }

    // Runs longer than a token's longest form read as that form.
    int readDayToken(int index, int count)
    {
        switch (std::min(count, 6)) {
        case 1:
        case 2:
            return addNumber(ElementKind::Day, count);
        case 3:
            return addSized(ElementKind::ShortDayName, count, 0);
        case 4:
            return addSized(ElementKind::LongDayName, count, 0);
        case 5:
            return addNested(index, count, ElementKind::ShortDatePicture);
        default:
            return addNested(index, count, ElementKind::LongDatePicture);
        }
    }

    int readMonthToken(int count)
    {
        if (count <= 2)
            return addNumber(ElementKind::Month, count);
        return addSized(count == 3 ? ElementKind::ShortMonthName : ElementKind::LongMonthName, count, 0);
    }

    int readAmPm(int index)
    {
        const int length = amPmMarkerLength(FPicture, index);
        if (length == 4) {
            add(ElementKind::AmPmLocale);
        } else if (length > 0) {
            // "am/pm" and "a/p" print the half of the marker that applies, in the case it is written.
            const QStringView marker = QStringView(FPicture).mid(index, length);
            PictureElement element {ElementKind::AmPmHalves, 0, marker.left(length / 2).toString(),
                                    marker.mid(length / 2 + 1, length / 2).toString()};
            FCompiled.elements.append(std::move(element));
        }
        return length;
    }

    // A locale picture, unless nesting is already too deep: then the token's letters print as they stand.
    int addNested(int index, int length, ElementKind kind)
    {
        if (FDepth >= MaxNestedPictures)
            addText(QStringView(FPicture).mid(index, length));
        else
            add(kind);
        return length;
    }

    // A single letter prints the number as it is, a longer run with a leading zero; returns the run.
    int addNumber(ElementKind kind, int count) { return addSized(kind, count, count == 1 ? 1 : 2); }

    int addSized(ElementKind kind, int count, int width)
    {
        FCompiled.elements.append({kind, width, {}, {}});
        return count;
    }

    void add(ElementKind kind) { FCompiled.elements.append({kind, 0, {}, {}}); }

    // Text next to text is written as one piece.
    void addText(QStringView text)
    {
        QList<PictureElement> &elements = FCompiled.elements;
        if (!elements.isEmpty() && elements.last().kind == ElementKind::Text)
            elements.last().text += text;
        else
            elements.append({ElementKind::Text, 0, text.toString(), {}});
    }

    const QString &FPicture;
    const int FDepth;
    bool FLastTokenWasHour = false;
    CompiledPicture FCompiled;
};

// Pictures compiled lately, by text and nesting depth. A report writes the same few pictures for
// every record; the cache stays small by starting over when full, and very long pictures (rare, and
// costly to keep) are compiled each time. One per thread, so formatting needs no lock.
class PictureCache
{
public:
    std::shared_ptr<const CompiledPicture> get(const QString &picture, int depth)
    {
        if (picture.size() > MaxCachedPictureLength)
            return std::make_shared<const CompiledPicture>(PictureCompiler(picture, depth).compile());
        // Most calls ask again for the picture asked for last, often the very string: no hashing then.
        Last &last = FLast[depth];
        if (last.compiled && (picture.isSharedWith(last.picture) || picture == last.picture))
            return last.compiled;
        auto &entries = FEntries[depth];
        if (const auto known = entries.constFind(picture); known != entries.constEnd()) {
            last = {picture, *known};
            return *known;
        }
        if (entries.size() >= MaxCachedPictures)
            entries.clear(); // the writers hold on to the pictures they are writing
        auto compiled = std::make_shared<const CompiledPicture>(PictureCompiler(picture, depth).compile());
        entries.insert(picture, compiled);
        last = {picture, compiled};
        return compiled;
    }

private:
    struct Last
    {
        QString picture;
        std::shared_ptr<const CompiledPicture> compiled;
    };
    static constexpr qsizetype MaxCachedPictureLength = 256;
    static constexpr qsizetype MaxCachedPictures = 64;
    QHash<QString, std::shared_ptr<const CompiledPicture>> FEntries[MaxNestedPictures + 1];
    Last FLast[MaxNestedPictures + 1];
};

std::shared_ptr<const CompiledPicture> compiledPicture(const QString &picture, int depth)
{
    thread_local PictureCache cache;
    return cache.get(picture, depth);
}

// ---- Writing ------------------------------------------------------------------------------------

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
        // Held while it is written: writing a locale picture may compile others into the cache.
        const std::shared_ptr<const CompiledPicture> compiled = compiledPicture(picture, depth);
        for (const PictureElement &element : compiled->elements) {
            writeElement(element, *compiled, picture, depth);
            if (FOut.size() > MaxWrittenCharacters)
                throw Exception(
                    QStringLiteral("Invalid display format '%1': it writes more than %2 characters")
                        .arg(FPicture)
                        .arg(MaxWrittenCharacters));
        }
    }

    void writeElement(const PictureElement &element, const CompiledPicture &compiled, const QString &picture,
                      int depth)
    {
        switch (element.kind) {
        case ElementKind::Text:
            FOut += element.text;
            break;
        case ElementKind::DateSeparator:
            FOut += FSettings.DateSeparator;
            break;
        case ElementKind::TimeSeparator:
            FOut += FSettings.TimeSeparator;
            break;
        case ElementKind::Day:
            appendPadded(FParts.day, element.width);
            break;
        case ElementKind::ShortDayName:
            FOut += FSettings.ShortDayNames.value(FParts.dayOfWeek - 1);
            break;
        case ElementKind::LongDayName:
            FOut += FSettings.LongDayNames.value(FParts.dayOfWeek - 1);
            break;
        case ElementKind::Month:
            appendPadded(FParts.month, element.width);
            break;
        case ElementKind::ShortMonthName:
            FOut += FSettings.ShortMonthNames.value(FParts.month - 1);
            break;
        case ElementKind::LongMonthName:
            FOut += FSettings.LongMonthNames.value(FParts.month - 1);
            break;
        case ElementKind::Year:
            appendPadded(element.width == 2 ? FParts.year % 100 : FParts.year, element.width);
            break;
        case ElementKind::Hour:
            appendPadded(displayedHour(compiled.twelveHour), element.width);
            break;
        case ElementKind::Minute:
            appendPadded(FParts.minute, element.width);
            break;
        case ElementKind::Second:
            appendPadded(FParts.second, element.width);
            break;
        case ElementKind::Millisecond:
            appendPadded(FParts.millisecond, element.width);
            break;
        case ElementKind::AmPmHalves:
            FOut += FParts.hour >= 12 ? element.text2 : element.text;
            break;
        case ElementKind::AmPmLocale:
            FOut += FParts.hour >= 12 ? FSettings.TimePMString : FSettings.TimeAMString;
            break;
        case ElementKind::FullDateTime:
            writeFullDateTime(depth + 1);
            break;
        case ElementKind::ShortDatePicture:
            write(FSettings.ShortDateFormat, depth + 1);
            break;
        case ElementKind::LongDatePicture:
            write(FSettings.LongDateFormat, depth + 1);
            break;
        case ElementKind::ShortTimePicture:
            write(FSettings.ShortTimeFormat, depth + 1);
            break;
        case ElementKind::LongTimePicture:
            write(FSettings.LongTimeFormat, depth + 1);
            break;
        case ElementKind::UnclosedQuote:
            throw Exception(
                QStringLiteral("Invalid display format '%1': a quoted text is not closed").arg(picture));
        }
    }

    void writeFullDateTime(int depth)
    {
        write(FSettings.ShortDateFormat, depth);
        if (hasTimeOfDay(FParts)) {
            FOut += QLatin1Char(' ');
            write(FSettings.LongTimeFormat, depth);
        }
    }

    int displayedHour(bool twelveHour) const
    {
        if (!twelveHour)
            return FParts.hour;
        const int hour = FParts.hour % 12;
        return hour == 0 ? 12 : hour;
    }

    // The parts of a date-time are never negative.
    void appendPadded(int value, int width)
    {
        Q_ASSERT(value >= 0);
        char digits[12];
        const int length = int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
        for (int padding = length; padding < width; ++padding)
            FOut += QLatin1Char('0');
        FOut += QLatin1String(digits, length);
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
