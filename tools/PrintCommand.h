// tools/PrintCommand.h
#pragma once
#include <QStringList>
#include <QTextStream>

// `vandrel print MODULE (--out FILE | --printer NAME) [OPTIONS]`: loads a module template (a data module
// holding its data sets, pipelines and one report), binds --param values to its queries, prints the
// report and writes FILE as the extension says: .pdf, .png (one file per page, FILE-N.png for report
// page N) or .vra/.archive (an archive of the pages), or prints on a printer. --pages, --copies, --dpi,
// --locale-file and --strict shape the run; a line on standard output says what was written. Returns
// the process exit code.
int runPrintCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// `vandrel render ARCHIVE (--out FILE | --printer NAME) [OPTIONS]`: prints the pages of an archive to a
// .pdf or .png output or a printer, with --pages and --dpi as print takes them.
int runRenderCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// `vandrel demo-db PATH`: writes the sample database the demonstration reports print from.
int runDemoDatabaseCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
