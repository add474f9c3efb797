// tests/fuzz/ConnectionFileFuzz.cpp — feeds arbitrary text to the connection file reader.
//
// Any input must either read or raise Exception: never crash, hang, leak or trip a sanitizer. And no
// error may give a password away: on every line whose key (the text before its '=', or the whole line)
// holds "pass", the letters and digits after the word that holds it are changed, and the text is read
// again. What the reader says must not change, since what it says must not depend on such a line's
// value, even when a wrong separator makes the value part of the key.
#include "Host/core/Exception.h"
#include "Host/data/SqlConnection.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QChar changed(QChar c)
{
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return c == QLatin1Char('z') ? QLatin1Char('a') : QChar(c.unicode() + 1);
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return c == QLatin1Char('Z') ? QLatin1Char('A') : QChar(c.unicode() + 1);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c == QLatin1Char('9') ? QLatin1Char('0') : QChar(c.unicode() + 1);
    return c;
}

// The text with what follows the word holding "pass" changed, on each line whose key names one.
QString withPasswordsChanged(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const qsizetype word = line.left(equals < 0 ? line.size() : equals)
                                   .indexOf(QLatin1String("pass"), 0, Qt::CaseInsensitive);
        if (word < 0)
            continue;
        // The key word itself ("password", "passwd") stays: only what follows it may be a value.
        qsizetype value = word + 4;
        while (value < line.size() && line[value].isLetter())
            ++value;
        for (qsizetype i = value; i < line.size(); ++i)
            line[i] = changed(line[i]);
    }
    return lines.join(QLatin1Char('\n'));
}

QString outcome(const QString &text)
{
    try {
        TSqlConnectionFile::Parse(text, QStringLiteral("fuzz.conn"));
        return QStringLiteral("<read>");
    } catch (const Exception &error) {
        return error.Message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString first = outcome(text);
    const QString second = outcome(withPasswordsChanged(text));
    if (first != second) {
        std::fprintf(stderr, "An error depends on a password line's value:\n  %s\n  %s\n",
                     first.toUtf8().constData(), second.toUtf8().constData());
        std::abort();
    }
    return 0;
}
