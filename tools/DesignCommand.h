// tools/DesignCommand.h
#pragma once
#include <QStringList>
#include <QTextStream>

// `vandrel design [MODULE] [--package FILE]...`: the report designer, with the component packages found
// beside the program (or only those --package names) on its toolbars, showing MODULE or a new design.
// Returns the process exit code.
int runDesignCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
