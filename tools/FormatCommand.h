// tools/FormatCommand.h
#pragma once
#include <QStringList>
#include <QTextStream>

// `vandrel format [--type TYPE] [--null] [--locale-file FILE] FORMAT [VALUE]`: prints the value formatted
// with the display format as a component would print it. Returns the process exit code.
int runFormatCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
