// Samples/SamplesDatabase.h
#pragma once
#include <QString>

class QSqlDatabase;

// The sample database of the samples program, one SQLite file: a small firm's order headers and their
// lines for November and December 2000, its clients, catalogue, form letters, suppliers (vendors) and
// their invoices, the names of special days the calendars print, and the table qxaReports of stored
// report templates (Type "Standard" or "Calendars", ReportName, Report). The rows are the same on every
// build.
//
// Writes the tables, indexes and rows into path, replacing any file there; qxaReports is left empty for
// qxaStoreSampleTemplates. Raises Exception when the file cannot be written.
void qxaCreateSamplesDatabase(const QString &path);

// The same into db, an open connection to an empty SQLite database. Raises Exception on failure.
void qxaFillSamplesDatabase(QSqlDatabase &db);

// The file name of the database, found beside the program.
inline constexpr char qxaSamplesDatabaseName[] = "qxaSamples.db";

// What the rows hold, for callers that check them.
inline constexpr int qxaSampleOrderCount = 36;
inline constexpr int qxaSampleClientCount = 12;
