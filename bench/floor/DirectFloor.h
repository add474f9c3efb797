// bench/floor/DirectFloor.h — the listing written as PDF by hand, without Qt (DirectFloor.cpp).
#pragma once
#include <string>

namespace listing_floor {

// Prints the listing of the database's Orders, in orderBy, to pdfPath; returns the pages, -1 on failure.
int printDirect(const char *databasePath, const std::string &orderBy, const char *pdfPath);

} // namespace listing_floor
