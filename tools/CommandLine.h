// tools/CommandLine.h
#pragma once
#include "Host/core/Exception.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <QTextStream>

#include <functional>

// The program's exit codes, the same for every command: a script can tell a report that failed from a
// command it called wrongly.
enum VandrelExitCode {
    ExitSuccess = 0,
    ExitFailure = 1, // the report, a module, its data or an output could not be read or written
    ExitUsage = 2, // the command line does not say what the command needs
};

// A command line the command cannot follow. The program prints the message, the command's usage line
// and where to read more, and exits with ExitUsage.
class UsageError : public Exception
{
public:
    UsageError(const QString &message, const QString &command, const QString &usage)
        : Exception(message), FCommand(command), FUsage(usage)
    {
    }
    const QString &Command() const { return FCommand; }
    const QString &Usage() const { return FUsage; }

private:
    QString FCommand;
    QString FUsage;
};

// One command's options and arguments, read by QCommandLineParser, and the help every command prints
// alike for `vandrel help COMMAND` and `vandrel COMMAND --help`.
class CommandLine
{
public:
    // synopsis follows "vandrel COMMAND" in the usage line: "MODULE --out FILE [OPTIONS]".
    CommandLine(const QString &command, const QString &synopsis, const QString &description);

    void addOption(const QCommandLineOption &option);
    // Describes a positional argument in the help; how many there may be is checked by parse.
    void addPositional(const QString &name, const QString &description);
    // Arguments such as "-1234.5" are values, not options (the format command's numbers).
    void setNegativeNumbersArePositional(bool positional) { FNegativeNumbersArePositional = positional; }

    // Parses arguments (the words after the command's name). Returns false when they ask for help,
    // which is then written to out. Raises UsageError for an unknown option, an option without its
    // value, a valued option given twice (--package, --pages and --param add up instead), or fewer or
    // more positional arguments than minimum and maximum (-1: any number).
    bool parse(const QStringList &arguments, QTextStream &out, int minimumPositionals,
               int maximumPositionals);

    bool isSet(const QCommandLineOption &option) const { return FParser.isSet(option); }
    QString value(const QCommandLineOption &option) const { return FParser.value(option); }
    QStringList values(const QCommandLineOption &option) const { return FParser.values(option); }
    QStringList positionalArguments() const { return FParser.positionalArguments(); }

    // Raises UsageError with message and this command's usage.
    [[noreturn]] void fail(const QString &message) const;
    // A value that must be a whole number from 1: raises UsageError naming the option otherwise.
    int positiveValue(const QCommandLineOption &option) const;

    QString usageLine() const;
    QString helpText() const;

private:
    QStringList parserArguments(const QStringList &arguments) const;

    QString FCommand;
    QString FSynopsis;
    QString FDescription;
    QList<QCommandLineOption> FOptions;
    QList<QPair<QString, QString>> FPositionals;
    QCommandLineOption FHelp;
    bool FNegativeNumbersArePositional = false;
    QCommandLineParser FParser;
};

// Runs one command's work and turns what it raises into the program's exit code: the job's own when
// it returns, the message after "ERROR: " and 1 for an Exception, and for a UsageError the message,
// the usage line and a pointer to the command's help, and 2.
int ppRunCommand(QTextStream &err, const std::function<int()> &job);
