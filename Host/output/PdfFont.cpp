// Host/output/PdfFont.cpp
//
// HarfBuzz reads the font from the tables Qt hands out (QRawFont knows no file), rebuilt into one font
// file, and cuts the subset from that.
#include "Host/output/PdfFont.h"

#include "Host/core/Exception.h"
#include "Host/output/PdfFile.h"

#include <QCryptographicHash>
#include <QList>
#include <QMap>

#include <algorithm>

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

namespace {

// The tables a printed glyph needs; layout tables (GSUB, GPOS) are of no use once text is shaped.
constexpr const char *fontTables[] = {"head", "hhea", "maxp", "OS/2", "hmtx", "cmap", "loca", "glyf",
                                      "CFF ", "name", "post", "cvt ", "fpgm", "prep", "gasp"};

// A CFF font program keyed by CIDs (its Top DICT has the ROS operator, 12 30) selects glyphs through its
// charset, not by glyph number: those are drawn as outlines instead (see TppPdfFont::Kind).
bool cidKeyedCff(const QByteArray &cff)
{
    const auto byte = [&cff](qsizetype at) { return at < cff.size() ? quint8(cff[at]) : 0; };
    const auto offset = [&](qsizetype at, int size) {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | byte(at + i);
        return value;
    };
    // Header, then the Name INDEX, then the Top DICT INDEX: count (2 bytes), offset size, offsets.
    qsizetype at = byte(2);
    const auto skipIndex = [&](qsizetype index, qsizetype &dataStart, qsizetype &dataEnd) {
        const quint32 count = offset(index, 2);
        if (count == 0) {
            dataStart = dataEnd = index + 2;
            return index + 2;
        }
        const int offSize = byte(index + 2);
        const qsizetype offsets = index + 3;
        dataStart = offsets + (count + 1) * offSize - 1;
        dataEnd = dataStart + offset(offsets + count * offSize, offSize);
        return dataEnd;
    };
    qsizetype nameStart = 0, nameEnd = 0;
    at = skipIndex(at, nameStart, nameEnd);
    const quint32 topCount = offset(at, 2);
    if (topCount == 0 || at >= cff.size())
        return false;
    const int offSize = byte(at + 2);
    const qsizetype dataStart = at + 3 + (topCount + 1) * offSize - 1;
    const qsizetype dictStart = dataStart + offset(at + 3, offSize);
    const qsizetype dictEnd = std::min<qsizetype>(dataStart + offset(at + 3 + offSize, offSize), cff.size());
    // The first operator of a CID font's Top DICT is ROS; operands are skipped by their encodings.
    for (qsizetype i = dictStart; i < dictEnd;) {
        const quint8 b = byte(i);
        if (b == 12)
            return byte(i + 1) == 30;
        if (b <= 21)
            return false; // another operator comes first
        if (b == 28)
            i += 3;
        else if (b == 29)
            i += 5;
        else if (b == 30) { // a real: nibbles up to an 0xf
            ++i;
            while (i < dictEnd && (byte(i) & 0x0f) != 0x0f && (byte(i) >> 4) != 0x0f)
                ++i;
            ++i;
        } else if (b >= 247 && b <= 254)
            i += 2;
        else
            i += 1;
    }
    return false;
}

qint16 bigEndian16(const QByteArray &table, int offset)
{
    if (table.size() < offset + 2)
        return 0;
    return qint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

QByteArray hex4(quint32 value)
{
    return QByteArray::number(value, 16).rightJustified(4, '0').toUpper();
}

// A code point as UTF-16 in hex, as a bfchar destination wants it.
QByteArray utf16Hex(char32_t codePoint)
{
    if (codePoint < 0x10000)
        return hex4(codePoint);
    codePoint -= 0x10000;
    return hex4(0xD800 + (codePoint >> 10)) + hex4(0xDC00 + (codePoint & 0x3FF));
}

} // namespace

struct TppPdfFont::Face
{
    hb_face_t *face = nullptr;
    hb_font_t *font = nullptr;
    int unitsPerEm = 1000;
    ~Face()
    {
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
};

QString TppPdfFont::Key(const QRawFont &font)
{
    return font.familyName() + QLatin1Char('/') + font.styleName() + QLatin1Char('/')
        + QString::number(font.weight()) + QLatin1Char('/') + QString::number(int(font.style()));
}

TppPdfFont::TppPdfFont(const QRawFont &font, int fontObjectId)
    : FFont(font), FObjectId(fontObjectId), FFace(std::make_unique<Face>())
{
    hb_face_t *builder = hb_face_builder_create();
    for (const char *tag : fontTables) {
        const QByteArray table = font.fontTable(tag);
        if (table.isEmpty())
            continue;
        hb_blob_t *blob = hb_blob_create(table.constData(), unsigned(table.size()), HB_MEMORY_MODE_DUPLICATE,
                                         nullptr, nullptr);
        hb_face_builder_add_table(builder, hb_tag_from_string(tag, 4), blob);
        hb_blob_destroy(blob);
    }
    hb_blob_t *fontFile = hb_face_reference_blob(builder);
    hb_face_destroy(builder);
    FFace->face = hb_face_create(fontFile, 0);
    hb_blob_destroy(fontFile);
    FFace->font = hb_font_create(FFace->face);
    FFace->unitsPerEm = std::max(1u, hb_face_get_upem(FFace->face));
    hb_font_set_scale(FFace->font, FFace->unitsPerEm, FFace->unitsPerEm);

    const QByteArray cff = font.fontTable("CFF ");
    if (!font.fontTable("glyf").isEmpty())
        FKind = Kind::TrueType;
    else if (!cff.isEmpty() && !cidKeyedCff(cff))
        FKind = Kind::Cff;
    else
        FKind = Kind::Outlines;
}

TppPdfFont::~TppPdfFont() = default;

double TppPdfFont::advanceOf(quint32 glyph) const
{
    return hb_font_get_glyph_h_advance(FFace->font, glyph) * 1000.0 / FFace->unitsPerEm;
}

double TppPdfFont::learnAdvance(quint32 glyph)
{
    // A font has at most 65,536 glyphs: the table stays small.
    if (glyph > 0xFFFF)
        return advanceOf(glyph);
    if (glyph >= FAdvances.size())
        FAdvances.resize(glyph + 1, -1.0);
    FAdvances[glyph] = advanceOf(glyph);
    return FAdvances[glyph];
}

QByteArray TppPdfFont::subsetTag() const
{
    // The same glyphs of the same font give the same tag, so two prints of a report compare equal.
    QList<quint32> glyphs(FUsed.begin(), FUsed.end());
    std::sort(glyphs.begin(), glyphs.end());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(Key(FFont).toUtf8());
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(glyphs.constData()),
                                glyphs.size() * qsizetype(sizeof(quint32))));
    const QByteArray digest = hash.result();
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag.append(char('A' + quint8(digest[i]) % 26));
    return tag;
}

QByteArray TppPdfFont::subsetFontFile() const
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        throw Exception(QStringLiteral("Cannot subset the font %1").arg(FFont.familyName()));
    hb_set_t *glyphs = hb_subset_input_glyph_set(input);
    hb_set_add(glyphs, 0); // .notdef stays: readers fall back to it
    for (const quint32 glyph : FUsed)
        hb_set_add(glyphs, glyph);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t *subset = hb_subset_or_fail(FFace->face, input);
    hb_subset_input_destroy(input);
    if (!subset)
        throw Exception(QStringLiteral("Cannot subset the font %1").arg(FFont.familyName()));
    // A CFF font goes in as its bare CFF program, as PDF embeds one in a CID font.
    hb_blob_t *blob = FKind == Kind::Cff ? hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '))
                                         : hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    const QByteArray result(data, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return result;
}

QByteArray TppPdfFont::toUnicodeMap() const
{
    // Each glyph reads as the lowest character the font draws with it.
    QMap<quint32, char32_t> characters;
    hb_set_t *unicodes = hb_set_create();
    hb_face_collect_unicodes(FFace->face, unicodes);
    hb_codepoint_t codePoint = HB_SET_VALUE_INVALID;
    while (characters.size() < FUsed.size() && hb_set_next(unicodes, &codePoint)) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(FFace->font, codePoint, &glyph) && FUsed.contains(glyph)
            && !characters.contains(glyph))
            characters.insert(glyph, codePoint);
    }
    hb_set_destroy(unicodes);

    QByteArray map("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                   "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    auto entry = characters.constBegin();
    while (entry != characters.constEnd()) {
        const qsizetype block = std::min<qsizetype>(100, std::distance(entry, characters.constEnd()));
        map += QByteArray::number(block) + " beginbfchar\n";
        for (qsizetype i = 0; i < block; ++i, ++entry)
            map += '<' + hex4(entry.key()) + "><" + utf16Hex(entry.value()) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return map;
}

QByteArray TppPdfFont::widthsArray() const
{
    QList<quint32> glyphs(FUsed.begin(), FUsed.end());
    std::sort(glyphs.begin(), glyphs.end());
    QByteArray widths("[");
    for (const quint32 glyph : glyphs) {
        widths += QByteArray::number(glyph) + '[';
        ppPdfAppendNumber(widths, advanceOf(glyph), 2);
        widths += ']';
    }
    widths += ']';
    return widths;
}

QByteArray TppPdfFont::cidSet() const
{
    // One bit a CID, the first the high bit of the first byte; archival readers check it lists them all.
    quint32 highest = 0;
    for (const quint32 glyph : FUsed)
        highest = std::max(highest, glyph);
    QByteArray bits(qsizetype(highest / 8 + 1), '\0');
    bits[0] = char(0x80); // .notdef
    for (const quint32 glyph : FUsed)
        bits[glyph / 8] = char(quint8(bits[glyph / 8]) | (0x80 >> (glyph % 8)));
    return bits;
}

void TppPdfFont::Write(TppPdfFile &file) const
{
    char postScriptName[128] = {};
    unsigned nameLength = sizeof postScriptName;
    hb_ot_name_get_utf8(FFace->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &nameLength,
                        postScriptName);
    QByteArray name = QByteArray(postScriptName).replace(' ', "");
    if (name.isEmpty())
        name = FFont.familyName().toLatin1().replace(' ', "");
    const QByteArray baseFont = subsetTag() + '+' + name;

    const int cidFont = file.ReserveObject();
    const int descriptor = file.ReserveObject();
    const int fontFile = file.ReserveObject();
    const int toUnicode = file.ReserveObject();
    const int cidSetStream = file.ReserveObject();

    file.BeginObject(FObjectId);
    file << "<</Type/Font/Subtype/Type0/BaseFont/" << baseFont << "/Encoding/Identity-H/DescendantFonts["
         << cidFont << " 0 R]/ToUnicode " << toUnicode << " 0 R>>";
    file.EndObject();

    file.BeginObject(cidFont);
    // Both kept their glyph numbers when subset: a TrueType font maps CIDs to them by the identity, and
    // a CFF program not keyed by CIDs takes CIDs as glyph numbers.
    const bool cff = FKind == Kind::Cff;
    file << "<</Type/Font/Subtype/" << (cff ? "CIDFontType0" : "CIDFontType2") << "/BaseFont/" << baseFont
         << "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " << descriptor
         << " 0 R" << (cff ? "" : "/CIDToGIDMap/Identity") << "/DW 0/W" << widthsArray() << ">>";
    file.EndObject();

    const QByteArray head = FFont.fontTable("head");
    const QByteArray hhea = FFont.fontTable("hhea");
    const QByteArray os2 = FFont.fontTable("OS/2");
    const QByteArray post = FFont.fontTable("post");
    const double scale = 1000.0 / FFace->unitsPerEm;
    const auto metric = [scale](const QByteArray &table, int offset) {
        return int(std::lround(bigEndian16(table, offset) * scale));
    };
    const double italicAngle = bigEndian16(post, 4) + quint16(bigEndian16(post, 6)) / 65536.0;
    const int capHeight = bigEndian16(os2, 0) >= 2 ? metric(os2, 88) : metric(hhea, 4);
    // Symbolic: the glyphs are reached through the CID map, never through a standard encoding.
    int flags = 4;
    if (italicAngle != 0.0)
        flags |= 64;
    file.BeginObject(descriptor);
    file << "<</Type/FontDescriptor/FontName/" << baseFont << "/Flags " << flags << "/FontBBox["
         << metric(head, 36) << " " << metric(head, 38) << " " << metric(head, 40) << " " << metric(head, 42)
         << "]/ItalicAngle " << italicAngle << "/Ascent " << metric(hhea, 4) << "/Descent " << metric(hhea, 6)
         << "/CapHeight " << capHeight << "/StemV 80/" << (cff ? "FontFile3 " : "FontFile2 ") << fontFile
         << " 0 R/CIDSet " << cidSetStream << " 0 R>>";
    file.EndObject();

    const QByteArray subset = subsetFontFile();
    file.WriteStream(
        fontFile, cff ? std::string("/Subtype/CIDFontType0C") : "/Length1 " + std::to_string(subset.size()),
        subset);
    file.WriteStream(toUnicode, "", toUnicodeMap());
    file.WriteStream(cidSetStream, "", cidSet());
}
