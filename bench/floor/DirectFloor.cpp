// bench/floor/DirectFloor.cpp — the limit: the listing written as PDF by hand, in the manner of a C
// program that knows its one font and one report. Helvetica, one of the fonts every reader has, so
// nothing is measured or embedded; one text object a page with each text placed by its matrix;
// each page's content deflated with zlib at its default level 6; one stdio stream with a large buffer.
// No Qt at all: what is left is reading the rows, formatting the numbers and compressing.
#include "bench/floor/DirectFloor.h"

#include "bench/floor/ListingFloor.h"

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

namespace listing_floor {
namespace {

// Points with three decimals, without printf: the content holds several numbers a text.
void appendPoints(std::string &out, double points)
{
    long long thousandths = (long long)(points * 1000.0 + (points < 0 ? -0.5 : 0.5));
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    char digits[24];
    int length = 0;
    long long whole = thousandths / 1000;
    int fraction = int(thousandths % 1000);
    do {
        digits[length++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (length > 0)
        out += digits[--length];
    if (fraction != 0) {
        int decimals = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        char fractionText[4] = {'.', '0', '0', '0'};
        for (int i = decimals; i > 0; --i) {
            fractionText[i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        out.append(fractionText, size_t(decimals + 1));
    }
}

class DirectWriter
{
public:
    explicit DirectWriter(std::FILE *file) : FFile(file)
    {
        std::setvbuf(FFile, nullptr, _IOFBF, 1 << 20);
        write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        beginObject(fontObject);
        write("<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>\nendobj\n");
        FContent.reserve(64 * 1024);
    }

    void Text(double left, double baseline, const char *text, int size)
    {
        if (FContent.empty())
            FContent = "BT /F1 9 Tf\n";
        FContent += "1 0 0 1 ";
        appendPoints(FContent, left);
        FContent += ' ';
        appendPoints(FContent, pageHeight - baseline);
        FContent += " Tm(";
        for (int i = 0; i < size; ++i) {
            const char c = text[i];
            if (c == '(' || c == ')' || c == '\\')
                FContent += '\\';
            FContent += c;
        }
        FContent += ")Tj\n";
    }

    void EndPage()
    {
        FContent += "ET\n";
        uLongf packedSize = compressBound(uLong(FContent.size()));
        FPacked.resize(packedSize);
        compress2(FPacked.data(), &packedSize, reinterpret_cast<const Bytef *>(FContent.data()),
                  uLong(FContent.size()), 6);
        const int content = newObject();
        beginObject(content);
        std::fprintf(FFile, "<</Length %lu/Filter/FlateDecode>>\nstream\n", packedSize);
        std::fwrite(FPacked.data(), 1, packedSize, FFile);
        write("\nendstream\nendobj\n");
        const int page = newObject();
        beginObject(page);
        std::fprintf(FFile,
                     "<</Type/Page/Parent %d 0 R/MediaBox[0 0 595 842]/Resources<</Font<</F1 %d 0 R>>>>"
                     "/Contents %d 0 R>>\nendobj\n",
                     pagesObject, fontObject, content);
        FPages.push_back(page);
        FContent.clear();
    }

    // The page tree, the catalogue, the cross-reference table; false when the disk refused a byte.
    bool Finish()
    {
        beginObject(pagesObject);
        std::fprintf(FFile, "<</Type/Pages/Count %zu/Kids[", FPages.size());
        for (const int page : FPages)
            std::fprintf(FFile, "%d 0 R ", page);
        write("]>>\nendobj\n");
        beginObject(catalogObject);
        std::fprintf(FFile, "<</Type/Catalog/Pages %d 0 R>>\nendobj\n", pagesObject);
        const long xref = std::ftell(FFile);
        std::fprintf(FFile, "xref\n0 %zu\n0000000000 65535 f \n", FOffsets.size() + 1);
        for (const long offset : FOffsets)
            std::fprintf(FFile, "%010ld 00000 n \n", offset);
        std::fprintf(FFile, "trailer\n<</Size %zu/Root %d 0 R>>\nstartxref\n%ld\n%%%%EOF\n",
                     FOffsets.size() + 1, catalogObject, xref);
        return std::fflush(FFile) == 0 && ::fsync(fileno(FFile)) == 0;
    }

private:
    static constexpr double pageHeight = 842;
    static constexpr int catalogObject = 1;
    static constexpr int pagesObject = 2;
    static constexpr int fontObject = 3;

    void write(const char *text) { std::fputs(text, FFile); }
    int newObject()
    {
        FOffsets.push_back(0);
        return int(FOffsets.size());
    }
    void beginObject(int id)
    {
        FOffsets[size_t(id - 1)] = std::ftell(FFile);
        std::fprintf(FFile, "%d 0 obj\n", id);
    }

    std::FILE *FFile;
    std::string FContent;
    std::vector<Bytef> FPacked;
    std::vector<long> FOffsets = std::vector<long>(3, 0); // objects 1-3 are reserved
    std::vector<int> FPages;
};

} // namespace

int printDirect(const char *databasePath, const std::string &orderBy, const char *pdfPath)
{
    const int pageCount = layOutListing<DirectWriter>(databasePath, orderBy, nullptr, 0);
    if (pageCount < 0)
        return -1;
    std::FILE *file = std::fopen(pdfPath, "wb");
    if (!file)
        return -1;
    DirectWriter writer(file);
    const int printed = layOutListing(databasePath, orderBy, &writer, pageCount);
    const bool written = writer.Finish();
    return std::fclose(file) == 0 && written ? printed : -1;
}

} // namespace listing_floor
