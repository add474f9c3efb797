// tools/ClassesCommand.h
#pragma once
#include <QStringList>
#include <QTextStream>

// `vandrel classes [--package FILE]...`: every class a template can name (the host's and those of the
// loaded packages), with its base class and where it comes from. Returns the process exit code.
int runClassesCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// `vandrel describe CLASS... | --all [--markdown] [--package FILE]...`: a class's published properties
// (type, default, enumeration values, storage) and events; --markdown writes the template reference
// (docs/template-reference.md). Returns the process exit code.
int runDescribeCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
