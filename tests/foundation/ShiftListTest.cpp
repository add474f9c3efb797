// tests/foundation/ShiftListTest.cpp — the list a designer picks a component's ShiftRelativeTo from:
// which components of the band it offers, in what order, under what text, with what object.
#include "Host/data/JITPipeline.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Region.h"
#include "Source/VandrelUtility.h"
#include "tests/support/GuiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// One row of a filled TStrings, its text paired with the object stored beside it; the defaulted ==
// compares both, so a row with the right text but the wrong component still fails.
struct Entry
{
    QString text;
    QObject *object;
    bool operator==(const Entry &) const = default;
};

// Lets gtest print an Entry in failure messages: the text in quotes, then the component's Name
// when the object is a TComponent, "?" for any other object and "none" for null.
std::ostream &operator<<(std::ostream &out, const Entry &entry)
{
    const auto *component = qobject_cast<const TComponent *>(entry.object);
    return out << '"' << entry.text.toStdString() << "\" -> "
               << (component ? component->Name().toStdString() : std::string(entry.object ? "?" : "none"));
}

// Copies each row of the list, in index order, into an Entry so a whole filled list checks with
// one EXPECT_EQ; an empty list gives an empty QList.
QList<Entry> entries(const TStrings &list)
{
    QList<Entry> result;
    for (int i = 0; i < list.Count(); ++i)
        result.append({list[i], list.Objects(i)});
    return result;
}

// The name set here is what each list text starts with, as in "lblTitle: Title".
template<typename Component> Component *add(TppBand *band, const QString &name)
{
    auto *component = new Component(band);
    component->SetName(name);
    return component;
}

TppLabel *addLabel(TppBand *band, const QString &name, const QString &caption)
{
    auto *label = add<TppLabel>(band, name);
    label->SetCaption(caption);
    return label;
}

// A detail band holding every kind of neighbour a component can have, the subject among them.
class ShiftListTest : public ::testing::Test
{
protected:
    // The order matters: the pipeline defines Amount before dbAmount binds to it, and follower
    // shifts below subject before chained shifts below follower, giving the chain subject,
    // follower, chained.
    void SetUp() override
    {
        ensureGuiTestApplication();
        pipeline = new TppJITPipeline(&owner);
        pipeline->SetName(QStringLiteral("Orders"));
        pipeline->DefineField(QStringLiteral("Amount"), dtCurrency);

        band = new TppDetailBand(&owner);
        title = addLabel(band, QStringLiteral("lblTitle"), QStringLiteral("Title"));
        subject = addLabel(band, QStringLiteral("lblSubject"), QStringLiteral("Subject"));
        // shpBox is absent from the expected list, so printing alone does not earn a place.
        add<TppShape>(band, QStringLiteral("shpBox")); // prints, but never stretches
        notes = add<TppMemo>(band, QStringLiteral("memNotes"));
        notes->SetUserName(QStringLiteral("Notes"));
        notes->SetLines({QStringLiteral("Notes")});
        amount = add<TppDBText>(band, QStringLiteral("dbAmount"));
        amount->SetDataPipeline(pipeline);
        amount->SetDataField(QStringLiteral("Amount"));
        unbound = add<TppDBText>(band, QStringLiteral("dbUnbound"));
        // With a field but no pipeline the list text ends after the colon, "dbUnbound: ".
        unbound->SetDataField(QStringLiteral("Amount")); // a field without a pipeline says nothing
        time = addLabel(band, QStringLiteral("lblTime"), QStringLiteral("Time: 12:00"));
        colonName = addLabel(band, QStringLiteral("lblColon"), QStringLiteral("A:B"));
        colonName->SetUserName(QStringLiteral("A:B"));
        region = add<TppRegion>(band, QStringLiteral("rgnBox"));
        inRegion = addLabel(band, QStringLiteral("lblInRegion"), QStringLiteral("Inside"));
        // Putting inRegion into rgnBox both keeps it out of subject's list and leaves its own list
        // holding only <None>.
        inRegion->SetRegion(region);
        follower = addLabel(band, QStringLiteral("lblFollower"), QStringLiteral("Follower"));
        follower->SetShiftRelativeTo(subject);
        chained = addLabel(band, QStringLiteral("lblChained"), QStringLiteral("Chained"));
        chained->SetShiftRelativeTo(follower);
        // lblElsewhere sits on another band under the same owner; its absence shows only the
        // subject's own band is searched.
        addLabel(new TppSummaryBand(&owner), QStringLiteral("lblElsewhere"), QStringLiteral("Elsewhere"));
    }

    // A value member that owns the pipeline and both bands, so they are destroyed with the
    // fixture.
    TComponent owner;
    TppJITPipeline *pipeline = nullptr;
    TppDetailBand *band = nullptr;
    TppLabel *title = nullptr, *subject = nullptr, *time = nullptr, *colonName = nullptr;
    TppLabel *inRegion = nullptr, *follower = nullptr, *chained = nullptr;
    TppMemo *notes = nullptr;
    TppDBText *amount = nullptr, *unbound = nullptr;
    TppRegion *region = nullptr;
};

TEST_F(ShiftListTest, OffersTheBandsValidStretchablesInBandOrderAfterNone)
{
    TStrings list;
    // The list starts with a row of its own; the expected list has none, so the fill replaces
    // earlier content.
    list.Add(QStringLiteral("left over"), band);
    QxFillShiftRelativeList(subject, &list);
    // <None> with a null object always comes first, then the band's components in creation order,
    // the subject itself left out.
    const QList<Entry> expected = {
        {QStringLiteral("<None>"), nullptr},
        {QStringLiteral("lblTitle: Title"), title},
        {QStringLiteral("Notes"), notes}, // "Notes: Notes" says the name twice
        {QStringLiteral("dbAmount: Amount"), amount},
        {QStringLiteral("dbUnbound: "), unbound},
        {QStringLiteral("lblTime: Time: 12:00"), time},
        {QStringLiteral("A:B: A:B"), colonName}, // the tail after the first colon is "B: A:B"
        {QStringLiteral("rgnBox: "), region},
        // lblInRegion lies in a region; lblFollower and lblChained already shift below the subject.
    };
    EXPECT_EQ(entries(list), expected);
}

TEST_F(ShiftListTest, ChainsOfShiftingAreNeverClosedIntoACycle)
{
    // follower shifts below subject, chained below follower.
    const struct
    {
        const char *what;
        TppComponent *component;
        TppComponent *candidate;
        bool offered;
    } cases[] = {
        {"the component itself", follower, follower, false},
        {"what shifts below it", follower, chained, false},
        {"what it shifts below", follower, subject, true},
        {"the far end of its own chain", chained, subject, true},
        {"the start of the chain below it", subject, chained, false},
        {"a stranger to the chain", chained, title, true},
    };
    for (const auto &c : cases) {
        TStrings list;
        QxFillShiftRelativeList(c.component, &list);
        // Index 0 always holds <None>, and IndexOfObject gives -1 for an absent object, so "> 0"
        // means offered as a real choice.
        EXPECT_EQ(list.IndexOfObject(c.candidate) > 0, c.offered) << c.what;
    }
}

TEST_F(ShiftListTest, ComponentInARegionOrWithoutABandGetsOnlyNone)
{
    // Owned by owner but placed on no band.
    auto *loose = new TppLabel(&owner);
    const struct
    {
        const char *what;
        TppComponent *component;
    } cases[] = {{"in a region", inRegion}, {"on no band", loose}, {"none at all", nullptr}};
    for (const auto &c : cases) {
        TStrings list;
        // The leftover row goes in every case, a null component included.
        list.Add(QStringLiteral("left over"));
        QxFillShiftRelativeList(c.component, &list);
        EXPECT_EQ(entries(list), QList<Entry>({{QStringLiteral("<None>"), nullptr}})) << c.what;
    }
}

TEST_F(ShiftListTest, ChangesAreAnnouncedOnceAndAMissingListIsIgnored)
{
    TStrings list;
    int changes = 0;
    // Counts every change notification the list raises during the fill.
    list.OnChange = [&changes](TStrings &) { ++changes; };
    QxFillShiftRelativeList(subject, &list);
    // One notification for all the rows added means the fill is batched.
    EXPECT_EQ(changes, 1);
    // Back to zero shows each begin of the batch was matched by an end.
    EXPECT_EQ(list.UpdateCount(), 0);
    QxFillShiftRelativeList(subject, nullptr); // nothing to fill, nothing raised
}

} // namespace
