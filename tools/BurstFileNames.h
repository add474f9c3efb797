// tools/BurstFileNames.h
#pragma once
#include <QList>
#include <QSet>
#include <QString>

class TComponent;
class TppDataPipeline;

// The --out name of a burst print, "invoices/{Customer}.pdf": a folder, and a file name whose {Field}
// and {Pipeline.Field} parts are filled in from the first record of each document. {Field} is a field
// of the report's pipeline; a pipeline is named as in merge fields (its component or user name).
class BurstFilePattern
{
public:
    // Raises Exception for a name without a field, a field in the folder part, a brace without its
    // partner or an empty field.
    static BurstFilePattern Parse(const QString &pattern);
    // Whether text names a field at all (a burst print needs one).
    static bool HasField(const QString &pattern);

    QString Folder() const { return FFolder; }
    QString Suffix() const { return FSuffix; } // "pdf", as the name ends, lower case

    // Finds the pipelines the fields name among the module's; raises Exception naming one that is not
    // there. report pipeline is what {Field} reads.
    void Bind(TComponent *module, TppDataPipeline *reportPipeline);
    // The file name stem for the current records, made safe (SafeStem), without folder or suffix.
    // Raises Exception for a field its pipeline does not have.
    QString StemForCurrentRecord() const;

    // text as one file name: path separators and control characters become "_", leading dots and
    // blanks and trailing dots and blanks go (no hidden files, no "." or ".."), at most 120 bytes of
    // UTF-8 (cut at a character), and "unnamed" for what is left empty.
    static QString SafeStem(const QString &text);

private:
    struct Part
    {
        QString literal; // text, or the field when pipelineName/fieldName are set
        QString pipelineName; // empty: the report's pipeline
        QString fieldName;
        TppDataPipeline *pipeline = nullptr;
    };
    QString FFolder;
    QString FSuffix;
    QList<Part> FParts; // of the stem
};

// Gives each document a file name no other document of the run has: "Alice.pdf", then
// "Alice-2.pdf", "Alice-3.pdf" (compared without regard to case, as some file systems do).
class BurstFileNameClaims
{
public:
    QString Claim(const QString &stem, const QString &suffix);

private:
    QSet<QString> FTaken; // lower case
};
