// tools/CalendarCommand.h
#pragma once
#include <QStringList>
#include <QTextStream>

// `vandrel calendar --first YYYY-MM --last YYYY-MM [--first-day DAY] [--traversal column|row|list]
// [--source dataset|pipeline] [--show-non-month-days]`: prints the calendar's records as CSV, read
// through the calendar data set or the calendar pipeline. Returns the process exit code.
int runCalendarCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
