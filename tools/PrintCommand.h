// tools/PrintCommand.h
#pragma once
#include <QStringList>
#include <QTextStream>

// `vandrel print MODULE --out FILE [--db DATABASE] [--pages A-B] [--copies N]`: loads a module template
// (a data module holding its data sets, pipelines and one report), prints the report and writes FILE as
// the extension says: .pdf, .png (one file per page, FILE-1.png ...) or .vra/.archive (an archive of
// the pages). Returns the process exit code.
int runPrintCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// `vandrel render ARCHIVE --out FILE`: prints the pages of an archive to a .pdf or .png output.
int runRenderCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// `vandrel demo-db PATH`: writes the sample database the demonstration reports print from.
int runDemoDatabaseCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
