// tools/CommandLine.cpp
//
// Every command reads its arguments here, so that options, help and usage errors look and behave the
// same whichever command is run.
#include "tools/CommandLine.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The help's columns: an option's names and value, then its description.
QString helpRow(const QString &left, const QString &description)
{
    // Lays out one help row with the description starting at column 28, and indents each line
    // break inside the description to that column. "  --package FILE" is 16 characters, so it is
    // padded to 28 and the description follows on the same line. A left part of 28 characters or
    // more puts the description on the next line instead.
    constexpr int column = 28;
    const QString indent(column, QLatin1Char(' '));
    const QString text = QString(description).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
    QString row = QStringLiteral("  ") + left;
    if (row.size() >= column)
        return row + QLatin1Char('\n') + indent + text + QLatin1Char('\n');
    return row.leftJustified(column) + text + QLatin1Char('\n');
}

// Gives one-letter names a single dash and longer names two, so {"h", "help"} becomes "-h,
// --help". The value name follows after a space, as in "--type TYPE".
QString optionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

bool isNegativeNumber(const QString &argument)
{
    // Matches a dash followed by a digit, or by a dot and a digit. So "-1234.5" and "-.5" count as
    // numbers, while "-x" and "--type" do not.
    static const QRegularExpression number(QStringLiteral(R"(^-(\d|\.\d))"));
    return number.match(argument).hasMatch();
}

} // namespace

// The help option goes to the parser but not into FOptions. helpText therefore lists it last, and
// parse's repeat check never looks at it.
CommandLine::CommandLine(const QString &command, const QString &synopsis, const QString &description)
    : FCommand(command), FSynopsis(synopsis), FDescription(description),
      FHelp(QStringList {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help"))
{
    // With this mode "-help" is read as "--help" rather than as the letters -h -e -l -p.
    FParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    FParser.addOption(FHelp);
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    FOptions.append(option);
    FParser.addOption(option);
}

void CommandLine::addPositional(const QString &name, const QString &description)
{
    FPositionals.append({name, description});
}

QStringList CommandLine::parserArguments(const QStringList &arguments) const
{
    // QCommandLineParser::parse skips its first word as the program name, so one is put in front
    // of the command's arguments.
    QStringList result {QStringLiteral("vandrel")};
    if (!FNegativeNumbersArePositional)
        return result + arguments;
    // Options (with their values) first, then "--" and every positional argument, so that a negative
    // number is never read as an option.
    QStringList positionals;
    // For ["#,0.00", "-5", "--type", "dtDouble"] this builds ["vandrel", "--type", "dtDouble",
    // "--", "#,0.00", "-5"]. Each word before an explicit "--" is either passed on as an option or
    // held back as a positional argument.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            positionals += arguments.mid(i + 1);
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")
            || isNegativeNumber(argument)) {
            positionals.append(argument);
            continue;
        }
        result.append(argument);
        // Only the separate form "--type dtDouble" takes the next word as the value. With
        // "--type=dtDouble" the name compared is "type=dtDouble", which matches no option, so
        // nothing extra is taken.
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        for (const QCommandLineOption &option : FOptions) {
            // The next word is taken as the value even when it starts with a dash. A flag, which
            // has no value name, never takes one.
            if (option.names().contains(name) && !option.valueName().isEmpty() && i + 1 < arguments.size()) {
                result.append(arguments.at(++i));
                break;
            }
        }
    }
    return result + QStringList {QStringLiteral("--")} + positionals;
}

bool CommandLine::parse(const QStringList &arguments, QTextStream &out, int minimumPositionals,
                        int maximumPositionals)
{
    // A parse failure leads to help only when -h or --help is among the raw words. Otherwise it
    // becomes a UsageError.
    if (!FParser.parse(parserArguments(arguments))) {
        // Help is given even beside a mistake: it is what the user was after.
        if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
            out << helpText();
            out.flush();
            return false;
        }
        // fail never returns, so execution does not fall through into the checks below after a
        // failed parse.
        fail(FParser.errorText());
    }
    if (FParser.isSet(FHelp)) {
        out << helpText();
        out.flush();
        return false;
    }
    // A valued option given twice is a mistake (which one was meant?), except the few that add up.
    static const QStringList repeatable {QStringLiteral("package"), QStringLiteral("pages"),
                                         QStringLiteral("param")};
    for (const QCommandLineOption &option : std::as_const(FOptions)) {
        const QStringList names = option.names();
        // The longest name, such as "package" rather than "p", is checked against the repeatable
        // list and named in the message.
        const QString name
            = *std::max_element(names.cbegin(), names.cend(),
                                [](const QString &a, const QString &b) { return a.size() < b.size(); });
        // Flags may be repeated freely; only valued options that are not in the repeatable list
        // are limited to one value.
        if (!option.valueName().isEmpty() && !repeatable.contains(name) && FParser.values(option).size() > 1)
            fail(QStringLiteral("--%1 is given more than once").arg(name));
    }
    const auto count = FParser.positionalArguments().size();
    if (count < minimumPositionals) {
        const QStringList missing = [&] {
            QStringList names;
            // Names only the declared positional arguments that are absent. For format, with no
            // words given, count 0 and minimum 1 give "FORMAT is missing".
            for (qsizetype i = count; i < minimumPositionals && i < FPositionals.size(); ++i)
                names.append(FPositionals.at(i).first);
            return names;
        }();
        fail(QStringLiteral("%1 is missing").arg(missing.join(QStringLiteral(" and "))));
    }
    // Names the first surplus argument: with a maximum of 2 and three words, the third is quoted.
    if (maximumPositionals >= 0 && count > maximumPositionals)
        fail(QStringLiteral("Unexpected argument '%1'")
                 .arg(FParser.positionalArguments().at(maximumPositionals)));
    return true;
}

void CommandLine::fail(const QString &message) const
{
    throw UsageError(message, FCommand, usageLine());
}

int CommandLine::positiveValue(const QCommandLineOption &option) const
{
    // toInt fails on text that is not a whole number or does not fit an int. So "abc", "2.5", "0"
    // and "-3" all raise UsageError, named by the option's last name.
    const QString text = value(option);
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1)
        fail(QStringLiteral("--%1 takes a whole number from 1, not '%2'")
                 .arg(option.names().constLast(), text));
    return number;
}

QString CommandLine::usageLine() const
{
    // Trimming drops the trailing space left when the synopsis is empty.
    return QStringLiteral("usage: vandrel %1 %2").arg(FCommand, FSynopsis).trimmed();
}

QString CommandLine::helpText() const
{
    QString text = usageLine() + QStringLiteral("\n\n") + FDescription + QLatin1Char('\n');
    if (!FPositionals.isEmpty()) {
        text += QStringLiteral("\nArguments:\n");
        for (const auto &positional : FPositionals)
            text += helpRow(positional.first, positional.second);
    }
    text += QStringLiteral("\nOptions:\n");
    for (const QCommandLineOption &option : FOptions)
        text += helpRow(optionNames(option), option.description());
    text += helpRow(optionNames(FHelp), FHelp.description());
    text += QStringLiteral("\nExit status: 0 done, 1 a report or data error, 2 a usage error.\n");
    return text;
}

// UsageError derives from Exception, so its handler must come first. Otherwise a usage mistake
// would print only the message and return ExitFailure instead of ExitUsage.
int ppRunCommand(QTextStream &err, const std::function<int()> &job)
{
    try {
        return job();
    } catch (const UsageError &error) {
        err << "ERROR: " << error.Message() << '\n'
            << error.Usage() << '\n'
            << "Run 'vandrel help " << error.Command() << "' for the options." << Qt::endl;
        return ExitUsage;
    } catch (const Exception &error) {
        err << "ERROR: " << error.Message() << Qt::endl;
    } catch (const std::exception &error) {
        err << "ERROR: " << QString::fromLocal8Bit(error.what()) << Qt::endl;
    }
    return ExitFailure;
}
