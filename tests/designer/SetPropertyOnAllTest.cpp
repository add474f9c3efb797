// tests/designer/SetPropertyOnAllTest.cpp — one property set on several components at once, as the
// formatting toolbar and the inspector with several components selected set it.
#include "Host/designer/DesignEdits.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/support/ErrorOf.h"

#include <QColor>

#include <gtest/gtest.h>

#include <memory>

using namespace ppColors;
using namespace ppGraphicsEnums;
using namespace ppTextEnums;
using namespace ppUnitEnums;
using namespace testing_support;

namespace {

// Three labels in three different fonts, and a line, which has no font.
struct MixedFonts
{
    // Members are initialised before this body runs, so every component already exists here. Only
    // the names and the three fonts are set; the line is given just a name.
    MixedFonts()
    {
        report->SetName(QStringLiteral("Report1"));
        band->SetName(QStringLiteral("Detail"));
        // The three labels differ in family, size and style. If a change copied one label's whole
        // font onto the others, fonts() would show it.
        setUp(serif, "Serif", "Liberation Serif", 10, fsItalic);
        setUp(sans, "Sans", "Liberation Sans", 14, {});
        setUp(mono, "Mono", "Liberation Mono", 8, TFontStyles(fsUnderline) | fsStrikeOut);
        line->SetName(QStringLiteral("Rule"));
    }

    static void setUp(TppLabel *label, const char *name, const char *family, int size, TFontStyles style)
    {
        label->SetName(QLatin1String(name));
        label->Font()->SetName(QLatin1String(family));
        label->Font()->SetSize(size);
        label->Font()->SetStyle(style);
    }

    // The text is the family and size, then each style that is set, always in the order bold,
    // italic, underline, strikeout, each with a leading space. For example, mono becomes
    // "Liberation Mono 8 underline strikeout" and sans becomes "Liberation Sans 14".
    static QString fontOf(const TppLabel *label)
    {
        const TFont *font = label->Font();
        return QStringLiteral("%1 %2%3%4%5%6")
            .arg(font->Name())
            .arg(font->Size())
            .arg(font->Style().testFlag(fsBold) ? " bold" : "")
            .arg(font->Style().testFlag(fsItalic) ? " italic" : "")
            .arg(font->Style().testFlag(fsUnderline) ? " underline" : "")
            .arg(font->Style().testFlag(fsStrikeOut) ? " strikeout" : "");
    }

    // Only the three labels are joined, serif then sans then mono, with " | ". The line has no
    // font, so it is checked through lineText() instead.
    QString fonts() const { return QStringList {fontOf(serif), fontOf(sans), fontOf(mono)}.join(" | "); }
    // The line is included on purpose. A return of 3 rather than 4 then shows that the one
    // component without the property was passed over.
    QList<TPersistent *> all() const { return {serif, sans, mono, line}; }
    // The line's whole written form is compared before and after, so any change to it shows, not
    // just a change to one property.
    QString lineText() const { return ppWriteComponent(line); }

    // Default member initialisers run in declaration order, so the report exists before the band
    // and the band before the components that are given it as parent.
    std::unique_ptr<TppReport> report = std::make_unique<TppReport>();
    TppDetailBand *band = new TppDetailBand(report.get());
    TppLabel *serif = new TppLabel(band);
    TppLabel *sans = new TppLabel(band);
    TppLabel *mono = new TppLabel(band);
    TppLine *line = new TppLine(band);
};

} // namespace

// Each case sets one part of the font on all four components. The expected text shows that only
// that part changes: a style flag is added to or removed from each label's own styles, and a size
// or name replaces only that value.
TEST(SetPropertyOnAll, ChangesOneAttributeAndKeepsEachComponentsOwnFont)
{
    const struct
    {
        QStringList path;
        QVariant input;
        const char *expected;
    } cases[] = {
        {{"Font", "Style", "fsBold"},
         true,
         "Liberation Serif 10 bold italic | Liberation Sans 14 bold | Liberation Mono 8 bold underline "
         "strikeout"},
        {{"Font", "Style", "fsItalic"},
         false,
         "Liberation Serif 10 | Liberation Sans 14 | Liberation Mono 8 underline strikeout"},
        {{"Font", "Size"},
         QStringLiteral("12"),
         "Liberation Serif 12 italic | Liberation Sans 12 | Liberation Mono 12 underline strikeout"},
        {{"Font", "Name"},
         QStringLiteral("DejaVu Sans"),
         "DejaVu Sans 10 italic | DejaVu Sans 14 | DejaVu Sans 8 underline strikeout"},
    };
    for (const auto &c : cases) {
        // A fresh design for each case keeps one case's change from carrying into the next.
        MixedFonts design;
        const QString lineBefore = design.lineText();
        // The count is the number of labels changed, which is 3 because the line is skipped. The
        // path is streamed so a failure names its case.
        EXPECT_EQ(ppSetPropertyOnAll(design.all(), c.path, c.input), 3) << c.path.join('.').toStdString();
        EXPECT_EQ(design.fonts(), QLatin1String(c.expected)) << c.path.join('.').toStdString();
        EXPECT_EQ(design.lineText(), lineBefore) << "a component without the property is left alone";
    }
}

TEST(SetPropertyOnAll, SetsPlainPropertiesAndColoursOnEveryComponentThatHasThem)
{
    MixedFonts design;
    EXPECT_EQ(ppSetPropertyOnAll(design.all(), {"TextAlignment"}, QStringLiteral("taCentered")), 3);
    EXPECT_EQ(ppSetPropertyOnAll(design.all(), {"Font", "Color"}, QColor(Qt::red)), 3);
    EXPECT_EQ(ppSetPropertyOnAll(design.all(), {"Transparent"}, false), 3);
    // A length is typed in the report's unit: the line has one too.
    EXPECT_EQ(ppSetPropertyOnAll(design.all(), {"Top"}, QStringLiteral("1.5"), utInches), 4);
    for (const TppLabel *label : {design.serif, design.sans, design.mono}) {
        EXPECT_EQ(label->TextAlignment(), taCentered) << label->Name().toStdString();
        EXPECT_EQ(label->Font()->Color(), clRed) << label->Name().toStdString();
        EXPECT_FALSE(label->Transparent()) << label->Name().toStdString();
        EXPECT_EQ(label->Top(), 38100) << label->Name().toStdString();
    }
    EXPECT_EQ(design.line->Top(), 38100);
    // A path that names no property of any component changes nothing and returns 0 rather than
    // raising an error.
    EXPECT_EQ(ppSetPropertyOnAll(design.all(), {"Font", "NoSuchThing"}, 1), 0);
}

// Each input is given as text that cannot be converted to the property's type. errorOf returns the
// message of the error it raises.
TEST(SetPropertyOnAll, RefusesInputThatIsNoValueOfTheProperty)
{
    MixedFonts design;
    const struct
    {
        QStringList path;
        const char *input;
        const char *error;
    } refused[] = {
        {{"Font", "Size"}, "big", "'big' is not a valid integer value"},
        {{"TextAlignment"}, "taSideways", "'taSideways' is not a value of TppTextAlignment"},
        {{"Font", "Color"}, "clNoSuchColour", "'clNoSuchColour' is not a colour"},
    };
    // One design serves every refused entry, so the check after the loop covers all three refusals
    // together.
    for (const auto &entry : refused) {
        EXPECT_EQ(
            errorOf([&] { ppSetPropertyOnAll(design.all(), entry.path, QString::fromUtf8(entry.input)); }),
            QString::fromUtf8(entry.error))
            << entry.input;
    }
    // The fonts match the constructor's setup, so none of the refused inputs reached any label.
    EXPECT_EQ(design.fonts(),
              QLatin1String(
                  "Liberation Serif 10 italic | Liberation Sans 14 | Liberation Mono 8 underline strikeout"));
}
