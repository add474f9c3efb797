// tests/host/ComponentTest.cpp — ownership, names, removal notices, the class registry and graphics.
#include "Host/model/Component.h"
#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Graphics.h"
#include "tests/support/QtPrinters.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace ppColors;
using namespace ppGraphicsEnums;

namespace {

// Remembers the removal notices it receives and drops its reference when the target goes.
class Watcher : public TComponent
{
public:
    using TComponent::TComponent;

    // The component this watcher registered with through setTarget. Notification sets it back to
    // null when that component's removal notice arrives, so the test can check the pointer after
    // the target is freed.
    TComponent *target = nullptr;
    // Each notice is stored as "insert Name" or "remove Name" in the order it arrives. The tests
    // compare the whole list, so any extra or reordered notice fails them.
    QStringList notices;

    // Calls FreeNotification only for a non-null component, so passing nullptr just clears the
    // target. A previously watched component is not unregistered here.
    void setTarget(TComponent *component)
    {
        target = component;
        if (component)
            FreeNotification(component);
    }

    // Records every notice before deciding anything else. It then clears target only for a removal
    // of exactly that component, so a sibling's removal leaves the watched pointer in place.
    void Notification(TComponent *component, TOperation operation) override
    {
        // The text uses component->Name(), so a component's name must be set before it is inserted
        // or removed for the notice to carry it.
        notices.append(
            QStringLiteral("%1 %2").arg(operation == opInsert ? "insert" : "remove", component->Name()));
        if (operation == opRemove && component == target)
            target = nullptr;
    }
};

// An owned component leaves its owner's list when it is deleted on its own, and deleting the owner
// frees whatever it still owns.
TEST(Component, OwnerFreesWhatItOwnsLastFirst)
{
    auto *owner = new TComponent;
    auto *a = new TComponent(owner);
    a->SetName(QStringLiteral("A"));
    auto *b = new TComponent(owner);
    b->SetName(QStringLiteral("B"));
    // QPointer becomes null when the QObject it tracks is destroyed, so the last two checks
    // confirm both components were freed without reading freed memory.
    QPointer<TComponent> watchA(a), watchB(b);

    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    // The lookup ignores case: "a" finds the component named "A". An unknown name gives nullptr
    // rather than raising.
    EXPECT_EQ(owner->FindComponent(QStringLiteral("a")), a);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("C")), nullptr);
    EXPECT_EQ(a->Owner(), owner);

    // Deleting a directly takes it out of the owner's list (the count goes from 2 to 1), so the
    // later delete of owner only frees b.
    delete a;
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;
    EXPECT_TRUE(watchA.isNull());
    EXPECT_TRUE(watchB.isNull());
}

// A name must start with a letter or underscore and then use only letters, digits and underscores,
// and it must be unique among the owner's components ignoring case. The empty name is accepted.
TEST(Component, NamesAreIdentifiersUniqueWithinTheOwner)
{
    TComponent owner;
    auto *a = new TComponent(&owner);
    a->SetName(QStringLiteral("Label1"));
    // b is renamed by every case in turn. The valid rows run first and leave it named "", so
    // "label1" fails only because a already holds "Label1".
    auto *b = new TComponent(&owner);

    const struct
    {
        const char *name;
        bool valid;
    } cases[] = {
        {"Label2", true},     {"_x9", true},       {"", true},        {"9Lives", false},
        {"Has Space", false}, {"Dot.Name", false}, {"label1", false}, // taken, ignoring case
    };
    // Valid names must not throw and invalid ones must throw Exception; the streamed name labels
    // whichever case fails.
    for (const auto &c : cases) {
        if (c.valid)
            EXPECT_NO_THROW(b->SetName(QString::fromLatin1(c.name))) << c.name;
        else
            EXPECT_THROW(b->SetName(QString::fromLatin1(c.name)), Exception) << c.name;
    }
    // moving is named "Label1" inside a different owner, where no clash exists.
    TComponent other;
    auto *moving = new TComponent(&other);
    moving->SetName(QStringLiteral("Label1"));
    // Inserting it into owner would clash with a, so the insert throws, and the next check shows
    // the component stays with its old owner.
    EXPECT_THROW(owner.InsertComponent(moving), Exception);
    EXPECT_EQ(moving->Owner(), &other);
}

// A component hears insertions and removals of components that share its owner. It hears of a
// component in another owner only after asking for free notification on it.
TEST(Component, SiblingsAndFreeNotifiedComponentsHearOfRemoval)
{
    TComponent form;
    auto *watcher = new Watcher(&form);
    watcher->SetName(QStringLiteral("Watcher"));
    auto *sibling = new TComponent;
    sibling->SetName(QStringLiteral("Sibling"));
    // Named before insertion so the "insert Sibling" notice carries the name.
    form.InsertComponent(sibling);

    TComponent module;
    auto *remote = new TComponent(&module);
    remote->SetName(QStringLiteral("Remote"));
    // remote belongs to module, not form, so its removal reaches the watcher only through the
    // FreeNotification done in setTarget.
    watcher->setTarget(remote);

    // The expected list holds the insert notice, then the two removals in deletion order. After
    // "remove Remote", target is null again.
    delete sibling;
    delete remote;
    EXPECT_EQ(watcher->target, nullptr);
    EXPECT_EQ(watcher->notices, (QStringList {"insert Sibling", "remove Sibling", "remove Remote"}));

    // Once the watcher is gone, freeing what it watched must not reach it.
    auto *remote2 = new TComponent(&module);
    // remote2 is unnamed and is watched only through free notification.
    watcher->setTarget(remote2);
    // The watcher is freed first. Deleting remote2 afterwards must not call Notification on the
    // freed watcher, so destroying a component has to end its free-notification registrations.
    delete watcher;
    delete remote2;
}

// Frees a named sibling as soon as it hears of any insertion.
class Freer : public TComponent
{
public:
    using TComponent::TComponent;
    // The component to delete on the first insertion notice about any other component. It is
    // cleared before the delete, so a later notice, even one raised during that delete, finds it
    // null and does nothing.
    TComponent *victim = nullptr;

    void Notification(TComponent *component, TOperation operation) override
    {
        // The component != victim test keeps the handler from reacting to the victim itself.
        if (operation == opInsert && victim && component != victim) {
            // The pointer is copied and the field cleared before delete, in that order. A
            // notification raised inside the delete would otherwise see the same victim and free
            // it a second time.
            TComponent *doomed = victim;
            victim = nullptr;
            delete doomed;
        }
    }
};

// The owner notifies its components one by one while one of them deletes another in the middle of
// that pass. The pass must skip the freed component and still reach the rest.
TEST(Component, AHandlerMayFreeASiblingWhileOthersAreNotified)
{
    TComponent form;
    auto *freer = new Freer(&form);
    auto *victim = new Watcher(&form);
    auto *bystander = new Watcher(&form);
    freer->victim = victim;
    auto *arrival = new TComponent;
    arrival->SetName(QStringLiteral("Arrival"));
    // All three components hear of arrival; freer deletes victim from inside its handler.
    form.InsertComponent(arrival); // the victim is freed mid-notification and must not be called after
    // The count is 3 because freer, bystander and arrival remain after victim is gone.
    EXPECT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(bystander->notices.last(), QStringLiteral("insert Arrival"));
}

// SetDesigning reaches components already owned and components added later. SetLoadingState sets
// the loading flag and Loaded clears it.
TEST(Component, DesigningStateReachesOwnedComponents)
{
    TComponent report;
    auto *band = new TComponent(&report);
    report.SetDesigning(true);
    EXPECT_TRUE(band->IsDesigning());
    auto *later = new TComponent(&report);
    EXPECT_TRUE(later->IsDesigning());
    report.SetLoadingState(true);
    EXPECT_TRUE(report.IsLoading());
    report.Loaded();
    EXPECT_FALSE(report.IsLoading());
}

// ppRegisterClass makes the class creatable by name. ppCreateObject then builds one with the given
// owner as its QObject parent, and an unregistered name raises Exception.
TEST(ClassRegistry, CreatesRegisteredClassesByName)
{
    ppRegisterClass<TFont>();
    TComponent owner;
    TPersistent *font = ppCreateObject(QStringLiteral("TFont"), &owner);
    ASSERT_NE(qobject_cast<TFont *>(font), nullptr);
    EXPECT_EQ(font->parent(), &owner);
    EXPECT_THROW(ppCreateObject(QStringLiteral("TNoSuchClass"), &owner), Exception);
    // The chain starts at the class itself and lists its ancestors up to TPersistent.
    EXPECT_EQ(ppClassChain(&TFont::staticMetaObject),
              (QStringList {"TFont", "TGraphicsObject", "TPersistent"}));
}

// A stored colour keeps red in the lowest byte: 0x00332211 becomes red 0x11, green 0x22 and blue
// 0x33, and the reverse conversion gives the same value back. clNone becomes a fully transparent
// QColor.
TEST(Graphics, ColoursConvertBetweenStoredAndDrawnForms)
{
    EXPECT_EQ(ppColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ppColorToQColor(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ppQColorToColor(QColor(0x11, 0x22, 0x33)), 0x00332211);
    EXPECT_EQ(ppColorToQColor(clNone).alpha(), 0);

    // Colour names are matched ignoring case ("clbtnface"). "$" marks hexadecimal and plain digits
    // are decimal. "$FF00000F" parses to the same value as clBtnFace, an unknown name fails, and a
    // value needing more than 32 bits fails.
    const struct
    {
        const char *text;
        bool ok;
        TColor color;
    } cases[] = {
        {"clRed", true, clRed},   {"clbtnface", true, clBtnFace}, {"$00FF8000", true, 0x00FF8000},
        {"255", true, 255},       {"$FF00000F", true, clBtnFace}, {"clPink", false, 0},
        {"$1FFFFFFFF", false, 0},
    };
    for (const auto &c : cases) {
        // Preset to -1 so a successful parse must visibly write the result. The value is not
        // checked after a failed parse.
        TColor color = -1;
        EXPECT_EQ(ppStringToColor(QString::fromLatin1(c.text), color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
    // A colour with a name is written by that name; any other is written as "$" and eight hex
    // digits.
    EXPECT_EQ(ppColorToString(clTeal), QStringLiteral("clTeal"));
    EXPECT_EQ(ppColorToString(0x00123456), QStringLiteral("$00123456"));
}

// Assign copies every font attribute, but OnChange fires only when something actually changes. The
// first Assign counts one change and the identical second one counts none.
TEST(Graphics, AssignCopiesAndAnnouncesOnlyRealChanges)
{
    TFont a, b;
    int changes = 0;
    b.OnChange = [&](TGraphicsObject *) { ++changes; };
    a.SetName(QStringLiteral("Courier New"));
    a.SetStyle(fsBold | fsItalic);
    b.Assign(&a);
    b.Assign(&a);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(changes, 1);
    TPen pen;
    // Assigning a font to a pen is refused with Exception rather than copying part of it.
    EXPECT_THROW(pen.Assign(&a), Exception);
    // toQFont carries over both the style flags and the family name.
    EXPECT_TRUE(b.toQFont().bold());
    EXPECT_EQ(b.toQFont().family(), QStringLiteral("Courier New"));
}

} // namespace
