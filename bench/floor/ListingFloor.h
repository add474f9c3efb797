// bench/floor/ListingFloor.h — what the two floor programs share: the listing's rows read forward
// through SQLite's C API, and the listing's bands placed on A4 pages in points, handed to a page writer.
// The bands, texts and page breaks are those the engine prints from the listing's module (ListingReport.h),
// so a floor's PDF shows the same pages and words at the same places as `vandrel print`.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace listing_floor {

constexpr double pointsPerMM = 72.0 / 25.4;
constexpr double paperWidth = 210 * pointsPerMM;
constexpr double paperHeight = 297 * pointsPerMM;
constexpr double margin = 6.35 * pointsPerMM;
constexpr double headerHeight = 8 * pointsPerMM;
constexpr double groupHeaderHeight = 7 * pointsPerMM;
constexpr double detailHeight = 5 * pointsPerMM;
constexpr double groupFooterHeight = 7 * pointsPerMM;
constexpr double summaryHeight = 8 * pointsPerMM;
constexpr double footerHeight = 8 * pointsPerMM;
constexpr double bodyTop = margin + headerHeight;
constexpr double bodyBottom = paperHeight - margin - footerHeight;
constexpr double fontPoints = 9;
// Liberation Sans (Arial's metrics): the baseline lies this far below a text's top, in ems.
constexpr double ascentEms = 1854.0 / 2048.0;

// Column lefts, in points from the margin.
constexpr double idLeft = 0;
constexpr double customerLeft = 17 * pointsPerMM;
constexpr double cityLeft = 80 * pointsPerMM;
constexpr double amountLeft = 112 * pointsPerMM;
constexpr double placedLeft = 145 * pointsPerMM;
constexpr double pageNumberLeft = 120 * pointsPerMM;

// An amount in ten-thousandths as "#,0.00" prints it (half away from zero), into text; returns its end.
inline char *formatMoney(int64_t tenThousandths, char *text)
{
    const bool negative = tenThousandths < 0;
    uint64_t cents = uint64_t(negative ? -tenThousandths : tenThousandths);
    cents = (cents + 50) / 100;
    char reversed[32];
    int length = 0;
    reversed[length++] = char('0' + cents % 10);
    cents /= 10;
    reversed[length++] = char('0' + cents % 10);
    cents /= 10;
    reversed[length++] = '.';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed[length++] = ',';
        reversed[length++] = char('0' + cents % 10);
        cents /= 10;
        ++digits;
    } while (cents > 0);
    if (negative)
        reversed[length++] = '-';
    while (length > 0)
        *text++ = reversed[--length];
    return text;
}

// Rows of Orders read forward in the given ORDER BY, through SQLite's own statement interface.
class OrderRows
{
public:
    OrderRows(const char *databasePath, const std::string &columns, const std::string &orderBy)
    {
        if (sqlite3_open_v2(databasePath, &FDatabase, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        const std::string sql = "SELECT " + columns + " FROM Orders ORDER BY " + orderBy;
        FReady = sqlite3_prepare_v2(FDatabase, sql.c_str(), -1, &FStatement, nullptr) == SQLITE_OK;
    }
    ~OrderRows()
    {
        sqlite3_finalize(FStatement);
        sqlite3_close(FDatabase);
    }
    OrderRows(const OrderRows &) = delete;
    OrderRows &operator=(const OrderRows &) = delete;

    bool Ready() const { return FReady; }
    bool Next() { return FReady && sqlite3_step(FStatement) == SQLITE_ROW; }
    int Int(int column) const { return sqlite3_column_int(FStatement, column); }
    double Double(int column) const { return sqlite3_column_double(FStatement, column); }
    const char *Text(int column) const
    {
        const unsigned char *text = sqlite3_column_text(FStatement, column);
        return text ? reinterpret_cast<const char *>(text) : "";
    }
    int TextSize(int column) const { return sqlite3_column_bytes(FStatement, column); }

private:
    sqlite3 *FDatabase = nullptr;
    sqlite3_stmt *FStatement = nullptr;
    bool FReady = false;
};

// Places the listing's bands page after page and hands each text to Writer, which has
//   void Text(double left, double baseline, const char *text, int size)   in points from the page's top
//   void EndPage()
// A Writer of nullptr only counts the pages: the pre-pass that gives "Page N of M" its M.
template<typename Writer> class ListingPages
{
public:
    ListingPages(Writer *writer, int pageCount) : FWriter(writer), FPageCount(pageCount) { startPage(); }

    bool NeedsRoom(double height)
    {
        if (FTop + height <= bodyBottom)
            return false;
        endPage();
        startPage();
        return true;
    }
    // Starts a band of the height (on a new page when it does not fit), its texts then placed by Text.
    void Band(double height)
    {
        NeedsRoom(height);
        FBandTop = FTop;
        FTop += height;
    }
    void Text(double left, const char *text, int size)
    {
        if (FWriter)
            FWriter->Text(margin + left, FBandTop + ascentEms * fontPoints, text, size);
    }
    void Text(double left, const char *text) { Text(left, text, int(std::strlen(text))); }
    int Finish()
    {
        endPage();
        return FPage;
    }
    bool Drawing() const { return FWriter != nullptr; }

private:
    void startPage()
    {
        ++FPage;
        FTop = bodyTop;
        if (FWriter)
            FWriter->Text(margin, margin + ascentEms * fontPoints, "Orders by city", 14);
    }
    void endPage()
    {
        if (!FWriter)
            return;
        char text[64];
        const int size = std::snprintf(text, sizeof text, "Page %d of %d", FPage, FPageCount);
        FWriter->Text(margin + pageNumberLeft, bodyBottom + ascentEms * fontPoints, text, size);
        FWriter->EndPage();
    }

    Writer *FWriter;
    int FPageCount;
    int FPage = 0;
    double FTop = 0;
    double FBandTop = 0;
};

// One pass over the rows: a group header and footer around each city, a detail band a row, the summary.
// Returns the pages laid out, or -1 when the database cannot be read.
template<typename Writer>
int layOutListing(const char *databasePath, const std::string &orderBy, Writer *writer, int pageCount)
{
    ListingPages<Writer> pages(writer, pageCount);
    const bool drawing = pages.Drawing();
    // The pre-pass needs only the city, to know where the groups break.
    OrderRows rows(databasePath, drawing ? "Id, Customer, City, Amount, Placed" : "City", orderBy);
    if (!rows.Ready())
        return -1;
    const int cityColumn = drawing ? 2 : 0;
    std::string city;
    int64_t cityTotal = 0;
    int64_t grandTotal = 0;
    bool any = false;
    char text[64];
    const auto closeGroup = [&] {
        pages.Band(groupFooterHeight);
        pages.Text(0, "Total for the city", 18);
        pages.Text(amountLeft, text, int(formatMoney(cityTotal, text) - text));
    };
    while (rows.Next()) {
        const char *rowCity = rows.Text(cityColumn);
        const int citySize = rows.TextSize(cityColumn);
        if (!any || city.compare(0, std::string::npos, rowCity, citySize) != 0) {
            if (any)
                closeGroup();
            city.assign(rowCity, citySize);
            cityTotal = 0;
            pages.Band(groupHeaderHeight);
            pages.Text(0, city.data(), int(city.size()));
            any = true;
        }
        pages.Band(detailHeight);
        if (!drawing)
            continue;
        const int64_t amount = int64_t(rows.Double(3) * 10000.0 + (rows.Double(3) < 0 ? -0.5 : 0.5));
        cityTotal += amount;
        grandTotal += amount;
        pages.Text(idLeft, text, std::snprintf(text, sizeof text, "%d", rows.Int(0)));
        pages.Text(customerLeft, rows.Text(1), rows.TextSize(1));
        pages.Text(cityLeft, rowCity, citySize);
        pages.Text(amountLeft, text, int(formatMoney(amount, text) - text));
        pages.Text(placedLeft, rows.Text(4), rows.TextSize(4));
    }
    if (any)
        closeGroup();
    pages.Band(summaryHeight);
    pages.Text(0, "Grand total", 11);
    pages.Text(amountLeft, text, int(formatMoney(grandTotal, text) - text));
    return pages.Finish();
}

// "City;Customer;Id" as SQL's "City, Customer, Id"; the rows' stored order when empty.
inline std::string orderByOf(const std::string &indexFieldNames)
{
    if (indexFieldNames.empty())
        return "Id";
    std::string orderBy;
    for (const char c : indexFieldNames)
        orderBy += c == ';' ? std::string(", ") : std::string(1, c);
    return orderBy;
}

} // namespace listing_floor
