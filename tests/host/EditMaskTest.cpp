// tests/host/EditMaskTest.cpp
// Edit masks for display: literal insertion, saved literals, case changes, blanks and bad masks.
#include "Host/core/EditMask_p.h"
#include "Host/core/Exception.h"

#include <gtest/gtest.h>

namespace {

// One layout check: the mask, the raw value and the text FormatMaskText must produce.
struct MaskCase
{
    const char *mask;
    const char *value;
    const char *expected;
};

// Each case is compared as std::string, and the failure message names the mask and value.
template<size_t N> void expectLaidOut(const MaskCase (&cases)[N])
{
    for (const MaskCase &c : cases) {
        EXPECT_EQ(FormatMaskText(QString::fromUtf8(c.mask), QString::fromUtf8(c.value)).toStdString(),
                  c.expected)
            << "mask \"" << c.mask << "\" value \"" << c.value << "\"";
    }
}

} // namespace

TEST(EditMaskTest, InsertsLiteralsAroundEnteredCharacters)
{
    // With "0" in the second section, literals are inserted around the entered characters.
    // Unfilled positions take the third section's blank character, or "_" when there is none. A
    // backslash makes the next character a literal, including ";".
    const MaskCase cases[] = {
        {"(000) 000-0000;0;_", "5551234567", "(555) 123-4567"},
        {"(000) 000-0000;0;_", "555123", "(555) 123-____"},
        {"000;0;*", "1", "1**"},
        {"000;0; ", "1", "1  "},
        {"000;0", "1", "1__"},
        {"!000;0;_", "12", "12_"},
        {"00\\;00;0", "1234", "12;34"},
        {"\\L00;0", "12", "L12"},
        {"0;0;\\;", "", ";"},
        // Without saved literals a value character that looks like a literal is still entered text.
        {"(000);0", "(12", "((12)"},
    };
    expectLaidOut(cases);
}

TEST(EditMaskTest, ConsumesLiteralsTheValueAlreadyHolds)
{
    // With "1" or an empty second section, literals already in the value are matched and consumed
    // rather than inserted again. An empty value shows the whole mask filled with blanks.
    const MaskCase cases[] = {
        {"(000) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567"},
        {"(000) 000-0000", "(555) 123-4567", "(555) 123-4567"},
        {"(000) 000-0000;;_", "(555) 123", "(555) 123-____"},
        {"(000) 000-0000;1;_", "", "(___) ___-____"},
        {"00-00;1", "1234", "12-34"},
        {"\\L00", "L12", "L12"},
    };
    expectLaidOut(cases);
}

TEST(EditMaskTest, ChangesCaseUntilTold)
{
    // ">" upper-cases and "<" lower-cases the characters that follow until the next switch. "<>"
    // ends the conversion, so "B" and "c" stay as typed.
    const MaskCase cases[] = {
        {">LL<lll", "abCDE", "ABcde"},
        {">L<>LL", "aBc", "ABc"},
        {">cc;0", "é1", "É1"},
        {"<AAA;0", "X-Y", "x-y"},
    };
    expectLaidOut(cases);
}

TEST(EditMaskTest, ShowsEveryValueCharacter)
{
    // Value characters beyond the mask are appended, not dropped. With an empty mask, the value
    // comes back unchanged even when it contains ";0".
    const MaskCase cases[] = {
        {"00;0", "12345", "12345"},
        {"00-00;0", "1a2b", "1a-2b"},
        {"LL", "12", "12"},
        {"", "anything;0", "anything;0"},
        {"", "", ""},
    };
    expectLaidOut(cases);
}

TEST(EditMaskTest, RejectsUnreadableMasksNamingThem)
{
    // Each mask is malformed in one place: a trailing escape, a save flag other than 0 or 1, a
    // two-character flag, a two-character blank, or a fourth section. The message must quote the
    // mask.
    const char *const masks[] = {"000\\", "000;2;_", "000;01", "000;0;__", "0;0;_;x"};
    for (const char *mask : masks) {
        try {
            FormatMaskText(QString::fromUtf8(mask), QStringLiteral("1"));
            ADD_FAILURE() << "no exception for mask \"" << mask << "\"";
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(mask))) << error.what();
        }
    }
}
