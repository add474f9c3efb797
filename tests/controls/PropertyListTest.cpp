// tests/controls/PropertyListTest.cpp — the boolean property list: what it lists for a component, a
// check toggled with the mouse or keyboard written into the component, and one change at a time.
#include "Source/calendar/VandrelCalendarControls.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelPropertyList.h"

#include "tests/support/QtPrinters.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace VandrelEnums;

namespace {

// Reads the rows top to bottom, so a comparison against a QStringList checks both which captions
// are listed and their order.
QStringList captions(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// A list shown in a window, recording every change it reports.
struct ShownList
{
    // The list under test is a direct member, so each test's list is destroyed along with its
    // ShownList.
    TVandrelPropertyList list;
    // Holds each (switch, state) pair the list passes to OnPropertyChange, in the order they
    // arrive. Tests clear it after SetTheControl so that only later changes are counted.
    std::vector<std::pair<tQxBoolProperty, bool>> reported;

    ShownList()
    {
        // Checks that the list itself is the sender, then records the pair. A test that installs
        // its own handler replaces this one, and after that reported no longer grows.
        list.OnPropertyChange = [this](QObject *sender, tQxBoolProperty p, bool isSet) {
            EXPECT_EQ(sender, &list);
            reported.emplace_back(p, isSet);
        };
        // Gives the rows real geometry. clickCheck relies on visualItemRect, which only means
        // something for a shown, laid-out view.
        list.resize(260, 420);
        list.show();
        // Waits until the window is exposed, so later mouse and key events reach a mapped
        // viewport.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Clicks the check box of the entry with this caption.
    void clickCheck(const QString &caption)
    {
        // Exactly one row must match. ASSERT_EQ in a void helper returns from the helper only, so
        // the calling test carries on and fails at its next expectation.
        const QList<QListWidgetItem *> found = list.findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        // Builds the same style option the view would use to draw a checkable item with text. The
        // style can then report where the check box sits inside the row's rect.
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = list.visualItemRect(found.first());
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = caption;
        const QRect check
            = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
        // Item rects are in viewport coordinates, so the click goes to the viewport. Hitting the
        // check box's centre toggles the check; a click elsewhere on the row would only select it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, check.center());
    }
};

// When a component is set, the list shows its switches sorted by caption and reports each one
// once, in row order. This test also checks the starting states read from the component.
TEST(PropertyList, ListsATextsSwitchesByCaptionAndReportsEachOnce)
{
    TQxText text;
    // Set before the list reads the component, so the Word Wrap check should start ticked.
    text.SetWordWrap(true);
    ShownList shown;
    shown.list.SetTheControl(&text);
    // Eighteen captions in alphabetical order. bpVisible is captioned "Enabled", which is why that
    // entry sorts among the E's.
    const QStringList expected = {"Alternate Transparent Setting",
                                  "Autosize",
                                  "Enabled",
                                  "Keep Together",
                                  "Merge Enabled",
                                  "Parent Height",
                                  "Parent Width",
                                  "Print On Even Pages",
                                  "Print On Odd Pages",
                                  "Reprint On Overflow",
                                  "Reprint On Subsequent",
                                  "Shift With Parent",
                                  "Show Merge Fields",
                                  "Stretch",
                                  "Stretch With Parent",
                                  "Suppress Repeated Values",
                                  "Transparent",
                                  "Word Wrap"};
    EXPECT_EQ(captions(shown.list), expected);
    // One report per listed row, and no more.
    ASSERT_EQ(qsizetype(shown.reported.size()), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(TVandrelPropertyList::Caption(shown.reported[size_t(i)].first), expected.at(i));
    EXPECT_TRUE(shown.list.GetBoolProperty(bpWordWrap));
    EXPECT_TRUE(shown.list.GetBoolProperty(bpVisible));
    EXPECT_FALSE(shown.list.GetBoolProperty(bpKeepTogether));
    // For a switch the list does not offer, GetBoolProperty gives false.
    EXPECT_FALSE(shown.list.GetBoolProperty(bpOverrideFontName)) << "not listed for a text";
}

// Starting from eighteen switches for a text: excluding bpVisible leaves 17. An empty set removes
// nothing, so it stays 17. Adding bpStretch as well leaves 16.
TEST(PropertyList, ExclusionsHideSwitchesAndOnlyGrow)
{
    TQxText text;
    TVandrelPropertyList list;
    list.SetExclusions({bpVisible});
    list.SetTheControl(&text);
    EXPECT_EQ(list.count(), 17);
    EXPECT_FALSE(captions(list).contains(QStringLiteral("Enabled")));
    list.SetExclusions({});
    EXPECT_EQ(list.count(), 17) << "exclusions are not taken back";
    list.SetExclusions({bpVisible, bpStretch});
    EXPECT_EQ(list.count(), 16);
}

TEST(PropertyList, AToggledCheckIsWrittenIntoTheComponent)
{
    TQxText text;
    ShownList shown;
    shown.list.SetTheControl(&text);
    // Drops the reports made when the component was set, so only the toggles below are counted.
    shown.reported.clear();

    shown.clickCheck(QStringLiteral("Keep Together"));
    EXPECT_TRUE(text.KeepTogether());
    // A single click writes the component and reports exactly one change.
    ASSERT_EQ(shown.reported.size(), 1u);
    EXPECT_EQ(shown.reported[0], std::make_pair(bpKeepTogether, true));

    // From the keyboard: the space bar toggles the current entry.
    QListWidgetItem *wordWrap = shown.list.findItems(QStringLiteral("Word Wrap"), Qt::MatchExactly).value(0);
    ASSERT_NE(wordWrap, nullptr);
    // Space acts on the current item, and only when the list has focus, so both are set before the
    // key press.
    shown.list.setCurrentItem(wordWrap);
    shown.list.setFocus();
    QTest::keyClick(shown.list.viewport(), Qt::Key_Space);
    EXPECT_TRUE(text.WordWrap());
    shown.clickCheck(QStringLiteral("Word Wrap"));
    EXPECT_FALSE(text.WordWrap());
    // Three reports in total: the Keep Together click, the space bar on Word Wrap, and the click
    // that clears Word Wrap again.
    EXPECT_EQ(shown.reported.size(), 3u);
    EXPECT_EQ(shown.reported.back(), std::make_pair(bpWordWrap, false));
}

// While a reported change is still being handled, a nested SetBoolProperty only updates the check.
// It neither writes the component nor reports anything.
TEST(PropertyList, AChangeMadeWhileAnotherIsAppliedOnlyShows)
{
    TQxText text;
    ShownList shown;
    shown.list.SetTheControl(&text);
    shown.reported.clear();
    int calls = 0;
    // The handler runs inside the Keep Together change and sets Stretch from there, which is the
    // nested call being tested.
    shown.list.OnPropertyChange = [&](QObject *, tQxBoolProperty p, bool isSet) {
        ++calls;
        if (p == bpKeepTogether && isSet)
            shown.list.SetBoolProperty(bpStretch, true);
    };
    shown.clickCheck(QStringLiteral("Keep Together"));
    EXPECT_TRUE(text.KeepTogether());
    EXPECT_TRUE(shown.list.GetBoolProperty(bpStretch)) << "the check shows";
    EXPECT_FALSE(text.Stretch()) << "but is not applied";
    // One call only: the nested Stretch change made no report of its own.
    EXPECT_EQ(calls, 1);

    // Outside a change, the same call applies and reports.
    shown.list.SetBoolProperty(bpStretch, true);
    EXPECT_TRUE(text.Stretch());
    EXPECT_EQ(calls, 2);
    // bpOverrideFontName has no row for a text, so the call does nothing and reports nothing;
    // calls stays at 2.
    shown.list.SetBoolProperty(bpOverrideFontName, true); // not listed: nothing
    EXPECT_EQ(calls, 2);
}

// PropertiesChanged re-reads the component's values into the checks without reporting them and
// without writing anything back.
TEST(PropertyList, PropertiesChangedRereadsTheComponentQuietly)
{
    TQxText text;
    ShownList shown;
    shown.list.SetTheControl(&text);
    shown.reported.clear();
    text.SetTransparent(false);
    text.SetSuppressRepeatedValues(true);
    shown.list.PropertiesChanged();
    EXPECT_FALSE(shown.list.GetBoolProperty(bpTransparent));
    EXPECT_TRUE(shown.list.GetBoolProperty(bpSuppressRepeatedValues));
    EXPECT_TRUE(shown.reported.empty());
    // The component keeps the value it was given, so the reread wrote nothing back.
    EXPECT_TRUE(text.SuppressRepeatedValues());
}

// Which switches are offered depends on the component's class, not on a fixed list.
TEST(PropertyList, ListsWhatEachComponentClassPublishes)
{
    TQxDBCalc calc;
    TVandrelPropertyList list;
    list.SetTheControl(&calc);
    EXPECT_FALSE(captions(list).contains(QStringLiteral("Merge Enabled")));
    EXPECT_FALSE(captions(list).contains(QStringLiteral("Word Wrap")));
    EXPECT_TRUE(captions(list).contains(QStringLiteral("Suppress Repeated Values")));

    TQxDBText dbText;
    list.SetTheControl(&dbText);
    // Eighteen switches for a text, minus the odd-page and even-page switches, gives 16.
    EXPECT_EQ(list.count(), 16) << "a text's switches without the odd and even pages";
}

// The switches a list offers for a component.
tQxBoolProperties listed(const TVandrelPropertyList &list)
{
    // Probes every ordinal with itemFor; a non-null item means the list offers that switch. The +
    // on two sets forms their union.
    tQxBoolProperties properties;
    for (int ordinal = 0; ordinal < QxBoolPropertyCount; ++ordinal) {
        if (list.itemFor(tQxBoolProperty(ordinal)))
            properties = properties + tQxBoolProperties {tQxBoolProperty(ordinal)};
    }
    return properties;
}

// Joins switch names in ordinal order. Both sides of a comparison go through here, so a mismatch
// prints as two readable lists.
QString names(tQxBoolProperties properties)
{
    QStringList found;
    for (int ordinal = 0; ordinal < QxBoolPropertyCount; ++ordinal) {
        if (properties.contains(tQxBoolProperty(ordinal)))
            found.append(QxBoolPropNames[ordinal]);
    }
    return found.join(QLatin1Char(','));
}

TEST(PropertyList, OffersEachComponentClassItsOwnSwitches)
{
    // The eighteen switches a plain text offers. The other expected sets below are built from, or
    // sized against, this one: 16 for database texts, 13 for calcs, 7 for shapes and lines, 1 for
    // a page break.
    const tQxBoolProperties text = {bpAutosize,
                                    bpKeepTogether,
                                    bpMergeEnabled,
                                    bpParentHeight,
                                    bpParentWidth,
                                    bpReprintOnOverflow,
                                    bpReprintOnSubsequent,
                                    bpShiftWithParent,
                                    bpShowMergeFields,
                                    bpStretch,
                                    bpStretchWithParent,
                                    bpSuppressRepeatedValues,
                                    bpTransparent,
                                    bpVisible,
                                    bpWordWrap,
                                    bpPrintOnOddPages,
                                    bpPrintOnEvenPages,
                                    bpAlternateTransparent};
    const tQxBoolProperties dbText = text - tQxBoolProperties {bpPrintOnOddPages, bpPrintOnEvenPages};
    const tQxBoolProperties calc = {bpAutosize,
                                    bpKeepTogether,
                                    bpParentHeight,
                                    bpParentWidth,
                                    bpReprintOnOverflow,
                                    bpReprintOnSubsequent,
                                    bpShiftWithParent,
                                    bpStretch,
                                    bpStretchWithParent,
                                    bpSuppressRepeatedValues,
                                    bpTransparent,
                                    bpVisible,
                                    bpAlternateTransparent};
    const tQxBoolProperties figure
        = {bpParentHeight, bpParentWidth, bpReprintOnOverflow, bpShiftWithParent, bpStretchWithParent,
           bpTransparent,  bpVisible};
    // Each case pairs a class name with a factory, so the loop can confirm that the factory really
    // builds the named class.
    const struct
    {
        const char *className;
        std::function<TVandrelCustomComponent *()> create;
        tQxBoolProperties expected;
    } cases[] = {
        {"TQxText", [] { return new TQxText; }, text},
        {"TQxCalendarText", [] { return new TQxCalendarText; }, text},
        {"TQxDBText", [] { return new TQxDBText; }, dbText},
        {"TQxDBFieldName", [] { return new TQxDBFieldName; }, dbText},
        {"TQxCodedField", [] { return new TQxCodedField; }, dbText},
        {"TQxCalendarDBText", [] { return new TQxCalendarDBText; }, dbText},
        {"TQxCalendarCodedField", [] { return new TQxCalendarCodedField; }, dbText},
        {"TQxDBCalc", [] { return new TQxDBCalc; }, calc},
        {"TQxCalendarDBCalc", [] { return new TQxCalendarDBCalc; }, calc},
        {"TQxShape", [] { return new TQxShape; }, figure},
        {"TQxLine", [] { return new TQxLine; }, figure},
        {"TQxCalendarShape", [] { return new TQxCalendarShape; }, figure},
        {"TQxCalendarLine", [] { return new TQxCalendarLine; }, figure},
        {"TQxPageBreak", [] { return new TQxPageBreak; }, {bpVisible}},
    };
    for (const auto &c : cases) {
        // The unique_ptr owns each component and frees it at the end of its iteration. A fresh
        // list is made for every case, so no earlier component affects the result.
        const std::unique_ptr<TVandrelCustomComponent> component(c.create());
        // Stops a case whose factory builds a different class from the one its name claims.
        ASSERT_STREQ(component->metaObject()->className(), c.className);
        TVandrelPropertyList list;
        list.SetTheControl(component.get());
        EXPECT_EQ(names(listed(list)), names(c.expected)) << c.className;
    }
}

// These switches have no row in the list, yet each one can still be found, is stored, and can be
// flipped through Qt's meta-object system.
TEST(PropertyList, SwitchesNotOfferedStayPublishedAndStored)
{
    // Hidden from the list only: a template still writes and reads them, and code may still set them.
    const struct
    {
        const char *className;
        std::function<TVandrelCustomComponent *()> create;
        const char *property;
    } cases[] = {
        {"TQxPageBreak", [] { return new TQxPageBreak; }, "ShiftWithParent"},
        {"TQxPageBreak", [] { return new TQxPageBreak; }, "StretchWithParent"},
        {"TQxShape", [] { return new TQxShape; }, "KeepTogether"},
        {"TQxLine", [] { return new TQxLine; }, "Stretch"},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<TVandrelCustomComponent> component(c.create());
        // Looks the property up by name; a negative index would mean the class does not publish
        // it.
        const int index = component->metaObject()->indexOfProperty(c.property);
        ASSERT_GE(index, 0) << c.className << "." << c.property;
        const QMetaProperty property = component->metaObject()->property(index);
        EXPECT_TRUE(property.isStored()) << c.className << "." << c.property;
        // Flipping the current value shows that a write really took effect, whatever the switch's
        // default.
        const bool before = property.read(component.get()).toBool();
        EXPECT_TRUE(property.write(component.get(), !before));
        EXPECT_EQ(property.read(component.get()).toBool(), !before) << c.className << "." << c.property;
    }
}

// A page break's list holds one row, and only that switch reacts to changes.
TEST(PropertyList, APageBreaksOnlySwitchIsEnabled)
{
    TQxPageBreak pageBreak;
    ShownList shown;
    shown.list.SetTheControl(&pageBreak);
    EXPECT_EQ(captions(shown.list), QStringList {QStringLiteral("Enabled")});
    ASSERT_EQ(shown.reported.size(), 1u);
    // Setting the page break reports its single switch once, as set.
    EXPECT_EQ(shown.reported[0], std::make_pair(bpVisible, true));
    // The click clears Visible: the row starts ticked, as the report above shows.
    shown.clickCheck(QStringLiteral("Enabled"));
    EXPECT_FALSE(pageBreak.Visible());
    shown.list.SetBoolProperty(bpKeepTogether, true); // not offered: nothing
    EXPECT_FALSE(pageBreak.KeepTogether());
    // Two reports in total, the initial one and the click; the bpKeepTogether call added none.
    EXPECT_EQ(shown.reported.size(), 2u);
}

} // namespace
