// bench/floor/QtFloor.h — the listing printed by the best bare-Qt program (QtFloor.cpp).
#pragma once
#include <QString>

#include <string>

namespace listing_floor {

// Prints the listing of the database's Orders, in orderBy, to pdfPath; returns the pages, -1 on failure.
int printWithQt(const char *databasePath, const std::string &orderBy, const QString &pdfPath);

} // namespace listing_floor
