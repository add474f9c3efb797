// tools/BurstFileNames.cpp
//
// File names of burst documents, read from the records they begin with. A record's value is data, not
// a path: whatever it holds, the name it gives stays one file inside the folder the user named.
#include "tools/BurstFileNames.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/Field.h"
#include "Host/model/Component.h"
#include "Host/report/Shard.h"

#include <QFileInfo>

namespace {

// Counted in UTF-8 bytes, not characters: a stem of 60 two-byte letters already reaches the limit.
constexpr int maxStemBytes = 120;

// Every error of parsing, binding or naming goes through here as an Exception carrying the
// message, so the caller reports it as it stands.
[[noreturn]] void fail(const QString &message)
{
    throw Exception(message);
}

} // namespace

// A lone brace of either kind counts, so Parse can use this both to reject a brace in the folder
// and to demand a field in the name.
bool BurstFilePattern::HasField(const QString &pattern)
{
    return pattern.contains(QLatin1Char('{')) || pattern.contains(QLatin1Char('}'));
}

// Worked example: "invoices/{Customer}.pdf" gives folder "invoices/", suffix "pdf", and one part
// whose fieldName is "Customer" and whose pipelineName is empty.
BurstFilePattern BurstFilePattern::Parse(const QString &pattern)
{
    BurstFilePattern result;
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    // Without a slash the folder is "." and mid(0) keeps the whole pattern as the name.
    const QString folder = slash < 0 ? QStringLiteral(".") : pattern.left(slash + 1);
    QString name = pattern.mid(slash + 1);
    if (HasField(folder))
        fail(QStringLiteral("--out %1: a field may only be in the file's name, not in its folder")
                 .arg(pattern));
    result.FFolder = folder;
    result.FSuffix = QFileInfo(name).suffix().toLower();
    // Drops the suffix and its dot, so the loop below sees only the stem, as in "{Customer}".
    name.chop(result.FSuffix.isEmpty() ? 0 : result.FSuffix.size() + 1);
    qsizetype at = 0;
    // Each pass takes the literal text before the next '{', then the field up to its '}', and
    // continues after it.
    while (at < name.size()) {
        const qsizetype open = name.indexOf(QLatin1Char('{'), at);
        const qsizetype stray = name.indexOf(QLatin1Char('}'), at);
        // A '}' that comes before the next '{', or when no '{' is left, has no partner.
        if (stray >= 0 && (open < 0 || stray < open))
            fail(QStringLiteral("--out %1: a '}' without its '{'").arg(pattern));
        if (open < 0) {
            result.FParts.append(Part {name.mid(at), {}, {}});
            break;
        }
        if (open > at)
            result.FParts.append(Part {name.mid(at, open - at), {}, {}});
        const qsizetype close = name.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            fail(QStringLiteral("--out %1: a '{' without its '}'").arg(pattern));
        const QString reference = name.mid(open + 1, close - open - 1).trimmed();
        // Splits at the first dot: "{Orders.No}" gives pipeline "Orders" and field "No"; "{No}"
        // leaves the pipeline empty, which means the report's.
        const qsizetype dot = reference.indexOf(QLatin1Char('.'));
        Part field;
        field.pipelineName = dot < 0 ? QString() : reference.left(dot).trimmed();
        field.fieldName = dot < 0 ? reference : reference.mid(dot + 1).trimmed();
        // Refuses "{}", "{ }", "{.No}" and "{Orders.}".
        if (field.fieldName.isEmpty() || (dot >= 0 && field.pipelineName.isEmpty()))
            fail(QStringLiteral("--out %1: '{%2}' names no field").arg(pattern, reference));
        result.FParts.append(field);
        at = close + 1;
    }
    // By now every brace in the name has become a field part or failed, so this refuses only a
    // name without one, such as "invoices/all.pdf".
    if (!HasField(name))
        fail(QStringLiteral("--out %1: a burst print names each file from a field, as in "
                            "invoices/{Customer}.pdf")
                 .arg(pattern));
    return result;
}

// Must run before StemForCurrentRecord, which asserts that each field part has its pipeline;
// literal parts are recognised by their empty fieldName.
void BurstFilePattern::Bind(TComponent *module, TppDataPipeline *reportPipeline)
{
    const QList<TppDataPipeline *> pipelines = module->findChildren<TppDataPipeline *>();
    for (Part &part : FParts) {
        if (part.fieldName.isEmpty())
            continue;
        if (part.pipelineName.isEmpty()) {
            if (!reportPipeline)
                fail(QStringLiteral("The --out name reads {%1} from the report's pipeline, but the report "
                                    "has none: name one, as in {Pipeline.%1}")
                         .arg(part.fieldName));
            part.pipeline = reportPipeline;
            continue;
        }
        // Cleared first, so a second Bind cannot keep a pipeline found in an earlier module.
        part.pipeline = nullptr;
        for (TppDataPipeline *candidate : pipelines) {
            // Matches either the component name or the user name, ignoring case; the first match
            // in findChildren order wins.
            if (candidate->Name().compare(part.pipelineName, Qt::CaseInsensitive) == 0
                || candidate->UserName().compare(part.pipelineName, Qt::CaseInsensitive) == 0) {
                part.pipeline = candidate;
                break;
            }
        }
        if (!part.pipeline)
            fail(QStringLiteral("The --out name reads {%1.%2}, but the module has no pipeline '%1'")
                     .arg(part.pipelineName, part.fieldName));
    }
}

// The field is looked up by name on each call, so a field that the bound pipeline lacks fails only
// here, at the first document.
QString BurstFilePattern::StemForCurrentRecord() const
{
    QString stem;
    for (const Part &part : FParts) {
        if (part.fieldName.isEmpty()) {
            stem += part.literal;
            continue;
        }
        Q_ASSERT(part.pipeline); // Bind found it
        const TppField *field = part.pipeline->FieldObjectForFieldName(part.fieldName);
        if (!field)
            fail(QStringLiteral("The --out name reads the field '%1', which the pipeline '%2' does not have")
                     .arg(part.fieldName, part.pipeline->UserName()));
        // The literals and the field texts are joined, and the whole stem then passes through
        // SafeStem, so a slash coming from a literal is replaced too.
        stem += TppShard::KeyText(part.pipeline->GetFieldValue(field->FieldName()));
    }
    return SafeStem(stem);
}

QString BurstFilePattern::SafeStem(const QString &text)
{
    QString safe;
    for (const QChar c : text) {
        // A value such as "A/B" becomes "A_B", so it stays a single file inside the folder.
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        safe += separator || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            ? QLatin1Char('_')
            : c;
    }
    // Leading dots and blanks go: "..secret" becomes "secret", and ".." becomes empty and so
    // "unnamed".
    qsizetype start = 0;
    while (start < safe.size() && (safe.at(start) == QLatin1Char('.') || safe.at(start).isSpace()))
        ++start;
    safe = safe.mid(start);
    // Cut to the byte limit at a whole character (a surrogate pair stays together).
    while (safe.toUtf8().size() > maxStemBytes) {
        safe.chop(1);
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
    }
    // Runs after the cut, because cutting can leave a trailing dot or blank exposed.
    while (!safe.isEmpty() && (safe.back() == QLatin1Char('.') || safe.back().isSpace()))
        safe.chop(1);
    return safe.isEmpty() ? QStringLiteral("unnamed") : safe;
}

// Worked example: "Alice" twice gives "Alice.pdf" and then "Alice-2.pdf"; a later "alice" finds
// both lower-cased names taken and gets "alice-3.pdf".
QString BurstFileNameClaims::Claim(const QString &stem, const QString &suffix)
{
    // An empty suffix adds no dot, so the name is the bare stem.
    const QString dotSuffix = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    QString name = stem + dotSuffix;
    for (int number = 2; FTaken.contains(name.toLower()); ++number)
        name = QStringLiteral("%1-%2%3").arg(stem).arg(number).arg(dotSuffix);
    FTaken.insert(name.toLower());
    return name;
}
