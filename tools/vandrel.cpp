// tools/vandrel.cpp
//
// The vandrel command-line program: one subcommand per job.
#include "tools/FormatCommand.h"

#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("format"))
        return runFormatCommand(arguments, out, err);

    err << "usage: vandrel COMMAND [ARGUMENTS]\n"
           "commands:\n"
           "  format [--type TYPE] [--null] [--locale-file FILE] FORMAT [VALUE]\n"
           "      print VALUE formatted with a display format or format option\n";
    return command == QLatin1String("--help") ? 0 : 1;
}
