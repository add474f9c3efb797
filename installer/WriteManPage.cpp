// installer/WriteManPage.cpp
//
// Writes the vandrel(1) man page from the program's own help, at build time: `vandrel --help` gives the
// name, synopsis, description and the list of commands, `vandrel help COMMAND` each command's section.
// The help is laid out for a terminal (entries "  --option ARG   text", continued at the text's
// column); the page says the same in troff, so `man vandrel` reflows it to any width.
//
//   vandrel_write_man_page PROGRAM VERSION HOMEPAGE OUTPUT
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

QString runHelp(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "ERROR: %s %s did not answer\n", qPrintable(program),
                     qPrintable(arguments.join(' ')));
        std::exit(1);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text as troff prints it literally: backslashes escaped, hyphens kept as hyphen-minus (so options can be
// copied from the page), and a line that would start with a control character protected.
QString roff(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

// The column at which the help's entries put their text.
constexpr int entryTextColumn = 28;

// One command's help (or the program's) after its usage line: paragraphs, and "Arguments:" and
// "Options:" lists whose entries become tagged paragraphs.
void writeHelpBody(QTextStream &page, const QStringList &lines)
{
    bool inList = false;
    bool paragraphOpen = false;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            inList = false;
            paragraphOpen = false;
            continue;
        }
        if (!line.startsWith(QLatin1Char(' ')) && line.endsWith(QLatin1Char(':'))) {
            page << ".PP\n.B " << roff(line.chopped(1)) << '\n';
            inList = true;
            continue;
        }
        if (inList && line.startsWith(QLatin1String("  "))) {
            const bool continued = line.left(entryTextColumn).trimmed().isEmpty();
            if (continued) {
                page << roff(line.trimmed()) << '\n';
                continue;
            }
            QString term = line.trimmed();
            QString text;
            if (line.size() > entryTextColumn && line.at(entryTextColumn - 1) == QLatin1Char(' ')) {
                term = line.left(entryTextColumn).trimmed();
                text = line.mid(entryTextColumn).trimmed();
            }
            page << ".TP\n.B " << roff(term) << '\n';
            if (!text.isEmpty())
                page << roff(text) << '\n';
            continue;
        }
        if (!paragraphOpen)
            page << ".PP\n";
        paragraphOpen = true;
        page << roff(line.trimmed()) << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: vandrel_write_man_page PROGRAM VERSION HOMEPAGE OUTPUT\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString version = QString::fromLocal8Bit(argv[2]);
    const QString homepage = QString::fromLocal8Bit(argv[3]);

    QStringList help = runHelp(program, {QStringLiteral("--help")}).split(QLatin1Char('\n'));
    // usage line, blank, description, blank, "Commands:" and its list, blank, closing lines.
    const QString usage = help.value(0).section(QLatin1String("usage: "), 1);
    const QString description = help.value(2);
    QStringList commands;
    QStringList closing;
    QString exitStatus;
    bool inCommands = false;
    for (const QString &line : help.mid(3)) {
        if (line == QLatin1String("Commands:")) {
            inCommands = true;
            continue;
        }
        if (inCommands && line.isEmpty()) {
            inCommands = false;
            continue;
        }
        if (inCommands)
            commands.append(line.trimmed().section(QLatin1Char(' '), 0, 0));
        else if (line.startsWith(QLatin1String("Exit status:")))
            exitStatus = line.section(QLatin1Char(':'), 1).trimmed();
        else if (!line.isEmpty())
            closing.append(line);
    }
    if (usage.isEmpty() || description.isEmpty() || commands.isEmpty()) {
        std::fprintf(stderr, "ERROR: %s --help is not laid out as expected\n", qPrintable(program));
        return 1;
    }

    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "ERROR: cannot write %s\n", argv[4]);
        return 1;
    }
    QTextStream page(&file);
    QString summary = description;
    if (summary.endsWith(QLatin1Char('.')))
        summary.chop(1);
    summary[0] = summary[0].toLower();
    page << ".\\\" Written from the output of `vandrel --help` and `vandrel help COMMAND`.\n"
         << ".TH VANDREL 1 \"\" \"vandrel " << version << "\" \"Vandrel\"\n"
         << ".SH NAME\nvandrel \\- " << roff(summary) << '\n'
         << ".SH SYNOPSIS\n"
         << roff(usage) << '\n'
         << ".SH DESCRIPTION\n"
         << roff(description) << '\n';
    writeHelpBody(page, closing);
    page << ".SH COMMANDS\n";
    for (const QString &command : commands) {
        const QStringList lines
            = runHelp(program, {QStringLiteral("help"), command}).split(QLatin1Char('\n'));
        page << ".SS " << roff(command) << '\n'
             << ".B " << roff(lines.value(0).section(QLatin1String("usage: "), 1)) << '\n';
        // The closing exit-status line is the program's, said once above.
        QStringList body = lines.mid(1);
        body.removeIf([](const QString &line) { return line.startsWith(QLatin1String("Exit status:")); });
        writeHelpBody(page, body);
    }
    if (!exitStatus.isEmpty())
        page << ".SH EXIT STATUS\n" << roff(exitStatus) << '\n';
    page << ".SH VERSION\nThis page describes vandrel " << roff(version) << ".\n"
         << ".SH SEE ALSO\nThe template guide and the template reference in the documentation folder "
            "(share/doc/vandrel/help);\n.UR "
         << homepage << "\n.UE\n";
    page.flush();
    return file.error() == QFile::NoError ? 0 : 1;
}
