// tools/PreviewCommand.h
#pragma once
#include <QStringList>
#include <QTextStream>

// `vandrel preview MODULE [--db DATABASE] [--package FILE]...`: loads a module template as print does
// (its databases read-only) and shows its report's pages in the preview window until it is closed.
// Returns the process exit code.
int runPreviewCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
