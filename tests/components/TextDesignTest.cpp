// tests/components/TextDesignTest.cpp
//
// The text components in the designer and in templates: the layout switches that exclude each other,
// what a template keeps of a text and in which units, the properties editor and the pop-up menu, how a
// text paints and sizes itself at design time, and the scripting events of its value and text.
#include "Source/components/VandrelControls.h"

#include "Host/core/Currency.h"
#include "Host/data/JITPipeline.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/PopupMenu.h"
#include "Host/report/Region.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "Host/text/PlainText.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace TppFieldEnums;
using namespace VandrelEnums;
using namespace ppColors;
using namespace ppGraphicsEnums;
using namespace ppTextEnums;
using namespace ppUnitEnums;

// ---------------------------------------------------------------------------------------------------
// Editors of the test
// ---------------------------------------------------------------------------------------------------

// Counts how often it was built and told of a property change.
class TTextDesignEditor : public tVandrelPropertiesEditorForm
{
    Q_OBJECT
public:
    // The constructor keeps the component it was opened for in edited and bumps the shared count,
    // so a test can tell whether a click built a new editor or reused the open one.
    Q_INVOKABLE TTextDesignEditor(TComponent *owner, TVandrelCustomComponent *component)
        : tVandrelPropertiesEditorForm(owner, component), edited(component)
    {
        // The count is shared by every instance and reset in TextDesignEditorTest::SetUp, so
        // within one test it says how many editors were built in all: 1 after a second click on an
        // open editor, 2 once a closed one is rebuilt.
        ++constructed;
    }
    // Only counts; the tests compare the count before and after a change and require it to have
    // grown, so a change that notifies the editor more than once still passes.
    void PropertyChange() override { ++propertyChanges; }

    // The component this editor was built for; the tests compare it with the one that was clicked
    // to show the click reached the right component.
    TVandrelCustomComponent *edited;
    // Per editor, so a count never mixes in notices sent to another editor.
    int propertyChanges = 0;
    // Static inline so it exists without an instance and can be read after the editor is gone.
    static inline int constructed = 0;
};

// The editor a script hands out instead of the registered one.
class TTextDesignScriptedEditor : public tVandrelPropertiesEditorForm
{
    Q_OBJECT
public:
    // Nothing beyond the base class; its only use is that its staticMetaObject differs from the
    // registered editor's, so the test can tell which of the two a script caused to be built.
    Q_INVOKABLE TTextDesignScriptedEditor(TComponent *owner, TVandrelCustomComponent *component)
        : tVandrelPropertiesEditorForm(owner, component)
    {
    }
};

namespace {

// SetBoundsMMThou takes thousandths of a millimetre, so 10 * mm is 10000, that is 10 millimetres.
constexpr int mm = 1000; // thousandths of a millimetre in a millimetre

// Delivers the pending DeferredDelete events of every receiver (the null receiver means all), so
// objects queued for deletion are really gone before a QPointer to them is checked.
void runDeferredDeletes()
{
    // Without this, an editor that was closed or whose component was deleted would still exist
    // until the event loop next ran, and the checks for a null pointer would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Empties the registry entries of every class in the text classes' chains for one test, and puts back
// what was registered before, so the test sees only its own editors whatever the library registers.
class EditorRegistryScope
{
public:
    // Walks each class chain from the leaf up to the root and records, per class, only the editor
    // registered on that class itself; nullptr means the class merely inherits one.
    EditorRegistryScope()
    {
        // The two leaves share their base classes, so those appear twice in FSaved with the same
        // value; clearing or restoring them twice changes nothing.
        for (const QMetaObject *leaf : {&TQxDBFieldName::staticMetaObject, &TQxText::staticMetaObject}) {
            for (const QMetaObject *cls = leaf; cls; cls = cls->superClass()) {
                // A lookup may answer with an ancestor's editor, so the class's answer is compared
                // with its parent's: equal answers mean nothing was registered on the class
                // itself, and restoring nullptr then keeps it inheriting.
                const tVandrelPropertiesEditorClass own = VandrelFindPropertiesEditor(cls);
                const tVandrelPropertiesEditorClass inherited
                    = cls->superClass() ? VandrelFindPropertiesEditor(cls->superClass()) : nullptr;
                // Everything is recorded before anything is cleared: clearing during the walk
                // would make the second chain read nullptr for the shared bases already cleared,
                // and the destructor would then lose their editors.
                FSaved.append(Entry {cls, own != inherited ? own : nullptr});
            }
        }
        // Only now, with both chains recorded, is every class's own entry cleared, leaving no
        // editor anywhere in the chains until a test registers one.
        for (const Entry &entry : std::as_const(FSaved))
            VandrelRegisterPropertiesEditor(entry.componentClass, nullptr);
    }
    // Puts back each recorded entry, nullptr where the class only inherited; the editor fixture
    // resets this scope last in TearDown, after the components and their editors are gone.
    ~EditorRegistryScope()
    {
        for (const Entry &entry : std::as_const(FSaved))
            VandrelRegisterPropertiesEditor(entry.componentClass, entry.editorClass);
    }

private:
    // One class and the editor it registered itself, or nullptr when it had none of its own.
    struct Entry
    {
        const QMetaObject *componentClass;
        tVandrelPropertiesEditorClass editorClass;
    };
    // Holds every class of both chains in walk order, leaf first.
    QList<Entry> FSaved;
};

// Sets properties the way a template reader does: no rule between them fires.
class LoadingState
{
public:
    // The flag is set for the lifetime of this object and cleared by the destructor, so it is
    // cleared however the scope is left, an assertion's return included.
    explicit LoadingState(TComponent *component) : FComponent(component)
    {
        FComponent->SetLoadingState(true);
    }
    // Clearing the flag switches the rules back on; only later changes fire them, not the values
    // set while it was on.
    ~LoadingState() { FComponent->SetLoadingState(false); }

private:
    // Not owned; the component must outlive this guard, which is why guards are made on the stack
    // inside a function using the component.
    TComponent *FComponent;
};

// A report in the designer with one detail band, and a one-record customer pipeline beside it.
class DesignReportTest : public ::testing::Test
{
protected:
    // Builds a fresh design setup for each test: Form1 owns the report and the pipeline, the
    // report owns the detail band, and the band owns every text the tests add.
    void SetUp() override
    {
        // Painting into images, fonts and editor windows need the GUI application to exist before
        // the first component is made.
        ensureGuiTestApplication();
        FOwner = std::make_unique<TComponent>();
        FOwner->SetName(QStringLiteral("Form1"));
        FReport = new TppReport(FOwner.get());
        FReport->SetName(QStringLiteral("Report1"));
        FBand = new TppDetailBand(FReport);
        FBand->SetName(QStringLiteral("Detail1"));
        FCustomer = new TppJITPipeline(FOwner.get());
        FCustomer->SetName(QStringLiteral("Customer"));
        // The alias is what a data text with a pipeline and this field shows as its placeholder.
        FCustomer->DefineField(QStringLiteral("Name"), dtString)
            ->SetFieldAlias(QStringLiteral("Customer name"));
        FCustomer->DefineField(QStringLiteral("Balance"), dtCurrency);
        // One record, so First() lands on the only record and every field read gives the fixture's
        // values.
        FCustomer->SetRecordCount(1);
        // The record index is ignored; "Name" in any case gives FCustomerName and every other
        // field gives FCustomerBalance, read at call time, so a test can change the balance before
        // opening the pipeline.
        FCustomer->OnGetFieldValue = [this](const QString &field, int) -> Variant {
            if (field.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                return FCustomerName;
            return FCustomerBalance;
        };
    }

    // Resetting the owner deletes the report, the band and every component on it, so a test's
    // leftovers never reach the next one.
    void TearDown() override
    {
        FOwner.reset();
        // Deleting the components closes their editors first, which is why the deferred deletes
        // run after the reset and not before.
        runDeferredDeletes(); // editors closed with their components free themselves
    }

    // Every text starts at the same place and size, 10 by 2 mm with 60 by 8 mm, in Arial 10, so
    // the pixel and size checks start from known numbers.
    template<typename Text> Text *addText(const char *name)
    {
        // Owned by the band, so TearDown frees it; tests that add a second text with the same name
        // delete the first one themselves.
        auto *text = new Text(FBand);
        text->SetName(QString::fromLatin1(name));
        // In thousandths: 10000, 2000, 60000 and 8000.
        text->SetBoundsMMThou(10 * mm, 2 * mm, 60 * mm, 8 * mm);
        text->Font()->SetName(QStringLiteral("Arial"));
        text->Font()->SetSize(10);
        return text;
    }

    // Owns everything else the fixture builds, so resetting it is the one cleanup step.
    std::unique_ptr<TComponent> FOwner;
    // Not owning; freed together with FOwner.
    TppReport *FReport = nullptr;
    TppDetailBand *FBand = nullptr;
    // Not owning; freed together with FOwner.
    TppJITPipeline *FCustomer = nullptr;
    // The value a merged "{Customer.Name}" turns into.
    Variant FCustomerName = Variant(QStringLiteral("Smith"));
    // Formatted without a display format, this balance shows as "$1,234.50" in the scripting
    // tests.
    Variant FCustomerBalance = Variant(Currency::parse(u"1234.50"));
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Layout switches that exclude each other
// ---------------------------------------------------------------------------------------------------

namespace {

// The layout switches of a text, by name; "ShiftRelativeTo" is on while it shifts relative to a
// component, "TabStops" while it has any, "RightAligned" while Alignment is right-justified.
const QStringList layoutSwitches = {
    "Autosize",          "Stretch",         "ParentHeight",    "ParentWidth",
    "WordWrap",          "KeepTogether",    "ShiftWithParent", "StretchWithParent",
    "ReprintOnOverflow", "ShiftRelativeTo", "TabStops",        "RightAligned",
};

// The switches that are on, named in one line (what a failing check prints).
std::string switchesOn(TQxText *text)
{
    // Names are collected in layoutSwitches order, and without() keeps that same order, so the two
    // strings compare equal exactly when the same switches are on.
    QStringList on;
    for (const QString &name : layoutSwitches) {
        // Three of the names are not real properties and are worked out from the text's state; the
        // rest are read as boolean Qt properties by name.
        bool value;
        // A name with no such property reads back as an invalid QVariant, which toBool turns into
        // false.
        if (name == QLatin1String("ShiftRelativeTo"))
            value = text->ShiftRelativeTo() != nullptr;
        else if (name == QLatin1String("TabStops"))
            value = !text->GetTabStops().isEmpty();
        else if (name == QLatin1String("RightAligned"))
            value = text->Alignment() == taRightJustify;
        else
            value = text->property(name.toLatin1().constData()).toBool();
        // Only switches that are on are named, so all off gives the empty string.
        if (value)
            on.append(name);
    }
    // One line, so a failing EXPECT_EQ prints both sets side by side.
    return on.join(QLatin1Char(' ')).toStdString();
}

// Switches every layout switch on but one, as only a template could.
void switchAllOnExcept(TQxText *text, TQxText *sibling, const QString &except)
{
    // The loading guard lets all switches stay on together; outside it each switch would turn off
    // the ones it excludes, and the order of this list would decide which survive.
    LoadingState loading(text);
    // An except that matches no name, such as the empty string, switches every one on.
    for (const QString &name : layoutSwitches) {
        if (name == except)
            continue;
        if (name == QLatin1String("ShiftRelativeTo"))
            text->SetShiftRelativeTo(sibling);
        else if (name == QLatin1String("TabStops"))
            text->SetTabStops({QStringLiteral("2540")});
        else if (name == QLatin1String("RightAligned"))
            text->SetAlignment(taRightJustify);
        else
            text->setProperty(name.toLatin1().constData(), true);
    }
}

// Takes the list by value, so the shared layoutSwitches list is never changed, and the result
// keeps its order for comparison with switchesOn.
std::string without(QStringList all, const QStringList &removed)
{
    // removeAll drops every copy; a removed name that is not in the list is simply ignored.
    for (const QString &name : removed)
        all.removeAll(name);
    return all.join(QLatin1Char(' ')).toStdString();
}

} // namespace

using TextDesignExclusion = DesignReportTest;

// Each case starts with every switch on but the one it turns on, then changes one thing outside
// loading and expects exactly the listed switches to be gone.
TEST_F(TextDesignExclusion, SwitchingOneOnSwitchesOffTheOnesItExcludes)
{
    using Change = std::function<void(TQxText * text, TQxText * sibling)>;
    // Captures only a pointer to a string literal, which lives for the whole program, so the
    // returned change can be called later.
    auto switchOn = [](const char *name) -> Change {
        return [name](TQxText *text, TQxText *) { text->setProperty(name, true); };
    };
    // For example, for Stretch the text starts with Stretch off and all else on; switching Stretch
    // on must turn Autosize and ParentHeight off, so Stretch itself is then named among those on.
    const struct
    {
        // Printed after each failing check, so the failing case can be found.
        const char *what;
        const char *startsOff; // the switch the change turns on
        Change change;
        // The switches off after the change; a switch that is turned on is not listed here,
        // because it then shows as on.
        QStringList switchedOff;
    } cases[] = {
        {"Autosize",
         "Autosize",
         switchOn("Autosize"),
         {"Stretch", "ParentHeight", "ParentWidth", "WordWrap", "ShiftRelativeTo", "StretchWithParent",
          "RightAligned", "TabStops"}},
        {"Stretch", "Stretch", switchOn("Stretch"), {"Autosize", "ParentHeight"}},
        {"ShiftRelativeTo",
         "ShiftRelativeTo",
         [](TQxText *text, TQxText *sibling) { text->SetShiftRelativeTo(sibling); },
         {"Autosize", "ParentHeight"}},
        {"KeepTogether",
         "KeepTogether",
         switchOn("KeepTogether"),
         {"ParentHeight", "ReprintOnOverflow", "StretchWithParent"}},
        {"ParentHeight",
         "ParentHeight",
         switchOn("ParentHeight"),
         {"Autosize", "Stretch", "KeepTogether", "ShiftWithParent", "ShiftRelativeTo", "StretchWithParent"}},
        {"ParentWidth", "ParentWidth", switchOn("ParentWidth"), {"Autosize"}},
        {"WordWrap", "WordWrap", switchOn("WordWrap"), {"Autosize"}},
        {"ShiftWithParent", "ShiftWithParent", switchOn("ShiftWithParent"), {"ParentHeight"}},
        {"ReprintOnOverflow",
         "ReprintOnOverflow",
         switchOn("ReprintOnOverflow"),
         {"ParentHeight", "KeepTogether", "StretchWithParent"}},
        {"StretchWithParent",
         "StretchWithParent",
         switchOn("StretchWithParent"),
         {"Autosize", "KeepTogether", "ReprintOnOverflow", "ParentHeight"}},
        // The alignment follows the text alignment; tab stops only suit left-justified text.
        {"TextAlignment centred",
         "",
         [](TQxText *text, TQxText *) { text->SetTextAlignment(taCentered); },
         {"TabStops", "Autosize", "RightAligned"}},
        {"TextAlignment fully justified",
         "",
         [](TQxText *text, TQxText *) { text->SetTextAlignment(taFullJustified); },
         {"TabStops", "Autosize", "RightAligned"}},
        {"TextAlignment left",
         "",
         [](TQxText *text, TQxText *) { text->SetTextAlignment(taLeftJustified); },
         {"RightAligned"}},
        // Switching off excludes nothing.
        {"Stretch off", "", [](TQxText *text, TQxText *) { text->SetStretch(false); }, {"Stretch"}},
        {"ParentHeight off",
         "",
         [](TQxText *text, TQxText *) { text->SetParentHeight(false); },
         {"ParentHeight"}},
        {"ShiftRelativeTo none",
         "",
         [](TQxText *text, TQxText *) { text->SetShiftRelativeTo(nullptr); },
         {"ShiftRelativeTo"}},
    };
    // Each case gets a new sibling and text and deletes them at the end, so the names Sibling and
    // Text are free again and no case sees another's state.
    for (const auto &c : cases) {
        // The sibling is the component the text shifts relative to while ShiftRelativeTo is on.
        auto *sibling = addText<TQxText>("Sibling");
        auto *text = addText<TQxText>("Text");
        switchAllOnExcept(text, sibling, QString::fromLatin1(c.startsOff));
        // ASSERT, not EXPECT: if loading had let a rule fire, the change would start from the
        // wrong state and its check would mean nothing.
        ASSERT_EQ(switchesOn(text), without(layoutSwitches, {QString::fromLatin1(c.startsOff)})) << c.what;

        // Made outside the loading guard, so the component's rules now fire.
        c.change(text, sibling);
        // For "Stretch off" only Stretch is missing: switching off excludes nothing else.
        EXPECT_EQ(switchesOn(text), without(layoutSwitches, c.switchedOff)) << c.what;
        // The text goes first, while the sibling it shifts relative to still exists.
        delete text;
        delete sibling;
    }
}

// Tab stops are kept both as shown in report units and in thousandths for templates; Autosize must
// empty both, or the next save would bring the old stops back.
TEST_F(TextDesignExclusion, AutosizeClearsTabStopsInEveryUnitTheyAreKeptIn)
{
    FReport->SetUnits(utMillimeters);
    auto *text = addText<TQxText>("Text");
    text->SetTabStops({QStringLiteral("10"), QStringLiteral("25")});
    // Autosize excludes TabStops, so the stops set just before are dropped here.
    text->SetAutoSize(true);
    EXPECT_TRUE(text->GetTabStops().isEmpty());
    // The template form is empty too: nothing of the old stops comes back with the next save.
    EXPECT_FALSE(ppWriteComponent(FReport).contains(QLatin1String("TabStops")));
}

// The switches off go through the component's own setters, so a descendant that reacts to a switch
// hears of it however it changed.
TEST_F(TextDesignExclusion, SwitchingOffGoesThroughTheComponentsOwnSetters)
{
    // Overrides two virtual setters to record each call, then passes it on so the switch still
    // changes.
    class TListeningText : public TQxText
    {
    public:
        using TQxText::TQxText;
        // Records the value before forwarding, so the record holds the setter's argument even if
        // the base ignores it.
        void SetWordWrap(bool value) override
        {
            heard.append(QStringLiteral("WordWrap=%1").arg(value));
            TQxText::SetWordWrap(value);
        }
        void SetStretch(bool value) override
        {
            heard.append(QStringLiteral("Stretch=%1").arg(value));
            TQxText::SetStretch(value);
        }
        QStringList heard;
    };
    // Made straight on the band without addText, so it keeps a new text's defaults.
    auto *text = new TListeningText(FBand);
    // Autosize excludes WordWrap and Stretch, so the rule must call both setters with false.
    text->SetAutoSize(true);
    // The joined record is printed on failure to show which setter calls did happen.
    EXPECT_TRUE(text->heard.contains(QStringLiteral("WordWrap=0"))) << text->heard.join(' ').toStdString();
    EXPECT_TRUE(text->heard.contains(QStringLiteral("Stretch=0"))) << text->heard.join(' ').toStdString();
}

// Sets all twelve switches together in one template, a mix the designer's rules would never allow,
// and expects every one to stay on after reading.
TEST_F(TextDesignExclusion, LoadingATemplateAppliesNoneOfTheRules)
{
    // The Other text comes first, so the name in ShiftRelativeTo refers to a component the
    // template already holds.
    const QString templateText = QStringLiteral("object Report1: TppReport\n"
                                                "  object Detail1: TppDetailBand\n"
                                                "    object Other: TQxText\n"
                                                "    end\n"
                                                "    object Text1: TQxText\n"
                                                "      Stretch = True\n"
                                                "      KeepTogether = True\n"
                                                "      ReprintOnOverflow = True\n"
                                                "      StretchWithParent = True\n"
                                                "      ShiftWithParent = True\n"
                                                "      ShiftRelativeTo = Other\n"
                                                "      ParentWidth = True\n"
                                                "      ParentHeight = True\n"
                                                "      WordWrap = True\n"
                                                "      Autosize = True\n"
                                                "      TabStops = ( '2540' )\n"
                                                "      Alignment = taRightJustify\n"
                                                "      TextAlignment = taRightJustified\n"
                                                "    end\n"
                                                "  end\n"
                                                "end\n");
    // The reader owns nothing else, so the unique_ptr frees the whole read tree at the end of the
    // test.
    std::unique_ptr<TComponent> root(ppReadComponent(templateText));
    // Found through the band, since Text1 is owned by Detail1 and not by the report.
    auto *text = qobject_cast<TQxText *>(
        root->FindComponent(QStringLiteral("Detail1"))->FindComponent(QStringLiteral("Text1")));
    // ASSERT, because the next lines would dereference a null text.
    ASSERT_NE(text, nullptr);
    // The empty removal list means every switch is on.
    EXPECT_EQ(switchesOn(text), without(layoutSwitches, {}));

    // Once loaded, the designer's rules apply again.
    text->SetWordWrap(true);
    // WordWrap excludes Autosize, so it is now off.
    EXPECT_FALSE(text->AutoSize());
    // WordWrap does not exclude Stretch, so the loaded Stretch stays on.
    EXPECT_TRUE(text->Stretch());
}

// ---------------------------------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------------------------------

namespace {

// Object references and the font are pointer-to-QObject properties; they are compared and set by
// hand instead of by value.
bool isObjectPointer(const QMetaProperty &property)
{
    // The flag comes from the property's QMetaType.
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// Starts after QObject's own properties, so objectName and other QObject properties are left out
// and only the text's own properties are listed.
QList<QMetaProperty> storedProperties(const QObject *object)
{
    QList<QMetaProperty> properties;
    const QMetaObject *meta = object->metaObject();
    // Walks in declaration order, which is also the order of the failure messages.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // A font is kept in place, so it is stored although it cannot be replaced.
        if (property.isStored() && (property.isWritable() || isObjectPointer(property)))
            properties.append(property);
    }
    // Returned by value; each QMetaProperty is a small handle into the static meta-object.
    return properties;
}

// The components a reference property may point at.
struct ReferenceTargets
{
    // The value written to DataPipeline.
    TppDataPipeline *pipeline;
    // The value written to ShiftRelativeTo; another text will do.
    TppStretchable *stretchable;
    // The value written to ResetGroup.
    TppGroup *group;
    // The value written to Region.
    TppRegion *region;
};

// Gives every stored property a value other than a new component's, as a template could hold them
// together (no rule between layout switches fires).
void setEveryPropertyOffDefault(TQxCustomText *text, const TQxCustomText *fresh,
                                const ReferenceTargets &targets)
{
    // Defaults are read from fresh, a new instance of the same class, so the moved-off values
    // differ from what the writer would leave out.
    LoadingState loading(text);
    // Any stored property not handled below fails the test, so a newly added property cannot slip
    // past untested.
    for (const QMetaProperty &property : storedProperties(text)) {
        const QByteArray name = property.name();
        const QVariant defaultValue = property.read(fresh);
        // Chooses the enumerator that follows the default; with three keys and the default at
        // index 2 it wraps to index 0.
        if (property.isEnumType()) {
            // The value after the default one in the enumeration's order.
            const QMetaEnum enumerator = property.enumerator();
            int defaultIndex = 0;
            // If the default matches no key, the search ends at keyCount and (keyCount + 1) %
            // keyCount gives index 1.
            while (defaultIndex < enumerator.keyCount()
                   && enumerator.value(defaultIndex) != defaultValue.toInt())
                ++defaultIndex;
            property.write(text, enumerator.value((defaultIndex + 1) % enumerator.keyCount()));
        } else if (isObjectPointer(property)) {
            // A font is edited in place through the text, because the property holds the text's
            // own font object.
            if (name == "Font") {
                TFont *font = text->Font();
                font->SetName(QStringLiteral("Courier New"));
                font->SetSize(13);
                font->SetColor(clNavy);
                font->SetStyle(fsBold | fsItalic);
            } else if (name == "DataPipeline") {
                property.write(text, QVariant::fromValue(targets.pipeline));
            } else if (name == "ShiftRelativeTo") {
                property.write(text, QVariant::fromValue(targets.stretchable));
            } else if (name == "ResetGroup") {
                property.write(text, QVariant::fromValue(targets.group));
            } else if (name == "Region") {
                property.write(text, QVariant::fromValue(targets.region));
            } else {
                // A reference property with no target here fails the test instead of keeping its
                // default.
                ADD_FAILURE() << "no value for reference property " << name.constData();
            }
        } else if (name == "TabStops") {
            // A list, so the template must write and read more than one stop.
            property.write(text, QStringList {QStringLiteral("2540"), QStringLiteral("6350")});
        } else {
            switch (property.typeId()) {
            case QMetaType::Bool:
                // A boolean is flipped.
                property.write(text, !defaultValue.toBool());
                break;
            case QMetaType::Int:
                // An int moves by 1234 from its default.
                property.write(text, defaultValue.toInt() + 1234);
                break;
            case QMetaType::QString:
                // Holds the property's name, so each string differs, and single quotes, so the
                // template must write and read quotes inside a quoted value.
                property.write(
                    text, QStringLiteral("x-") + QString::fromLatin1(name) + QStringLiteral(" 'quoted'"));
                break;
            default:
                // Any type without a rule here fails the test and names the property and its type.
                ADD_FAILURE() << "no value for property " << name.constData() << " of type "
                              << property.metaType().name();
            }
        }
    }
}

// Whether two values of a property are equal: references by name, fonts by what they hold.
::testing::AssertionResult sameValue(const QMetaProperty &property, const QObject *left, const QObject *right)
{
    // References count as equal by objectName, since a template copy has its own objects with the
    // same names; fonts are compared by what they hold; other values use QVariant equality.
    const QVariant a = property.read(left);
    const QVariant b = property.read(right);
    if (isObjectPointer(property)) {
        QObject *objectA = qvariant_cast<QObject *>(a);
        QObject *objectB = qvariant_cast<QObject *>(b);
        // If only the left side is a font, or the two fonts differ, the result is a failure.
        if (auto *fontA = qobject_cast<TFont *>(objectA)) {
            auto *fontB = qobject_cast<TFont *>(objectB);
            if (fontB && *fontA == *fontB)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "fonts differ";
        }
        // A null reference shows as "nil", so two nulls are equal and a null never equals a named
        // object.
        const QString nameA = objectA ? objectA->objectName() : QStringLiteral("nil");
        const QString nameB = objectB ? objectB->objectName() : QStringLiteral("nil");
        if (nameA == nameB)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << nameA.toStdString() << " vs " << nameB.toStdString();
    }
    if (a == b)
        return ::testing::AssertionSuccess();
    // Each value is printed both as a string and as a joined list, so a failure shows readable
    // values for plain values and for lists like TabStops.
    return ::testing::AssertionFailure()
        << a.toString().toStdString() << " / " << a.toStringList().join('|').toStdString() << " vs "
        << b.toString().toStdString() << " / " << b.toStringList().join('|').toStdString();
}

} // namespace

using TextDesignTemplate = DesignReportTest;

// First proves that every stored property was moved off its default, then writes the whole report
// to a template, reads it back and expects every property of the five texts to come back.
TEST_F(TextDesignTemplate, EveryPublishedPropertyComesBackFromATemplate)
{
    // The reference targets live in the same report, so the template holds them and the copy's
    // references can be matched by name.
    auto *pipeline = new TppJITPipeline(FReport);
    pipeline->SetName(QStringLiteral("Orders"));
    auto *group = new TppGroup(FReport);
    group->SetName(QStringLiteral("Group1"));
    auto *region = new TppRegion(FBand);
    region->SetName(QStringLiteral("Region1"));
    auto *anchor = addText<TQxText>("Anchor");
    // The anchor is a text, so it stands in as the stretchable target of ShiftRelativeTo.
    const ReferenceTargets targets {pipeline, anchor, group, region};

    const QList<TQxCustomText *> originals
        = {addText<TQxText>("Text"), addText<TQxDBText>("DBText"), addText<TQxDBFieldName>("FieldName"),
           addText<TQxRichText>("RichText"), addText<TQxDBRichText>("DBRichText")};
    for (TQxCustomText *original : originals) {
        // A default instance of the same class, built through its meta-object with no owner and
        // freed by the unique_ptr; null means the class could not be built that way.
        std::unique_ptr<QObject> fresh(original->metaObject()->newInstance(Q_ARG(TComponent *, nullptr)));
        ASSERT_NE(fresh, nullptr) << original->metaObject()->className();
        // If a property still held its default, a writer that leaves defaults out could lose it
        // and the round trip below would still pass.
        setEveryPropertyOffDefault(original, qobject_cast<TQxCustomText *>(fresh.get()), targets);
        for (const QMetaProperty &property : storedProperties(original)) {
            // The version always reads the library's own value, so it cannot differ from a fresh
            // one.
            if (QByteArray(property.name()) != "QxVersion") { // the library's version, whatever is assigned
                EXPECT_FALSE(sameValue(property, original, fresh.get()))
                    << original->Name().toStdString() << "." << property.name() << " kept its default";
            }
        }
    }

    // The whole report is written, not the texts alone, so the band, the group, the region and the
    // pipeline come back with them.
    const QString text = ppWriteComponent(FReport);
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    // The copy's texts are looked up under the copied band, the same way the originals are owned.
    TComponent *copiedBand = copy->FindComponent(QStringLiteral("Detail1"));
    ASSERT_NE(copiedBand, nullptr);
    for (TQxCustomText *original : originals) {
        TComponent *copied = copiedBand->FindComponent(original->Name());
        ASSERT_NE(copied, nullptr) << original->Name().toStdString();
        // The same class, so reading the original's properties from the copy is valid.
        ASSERT_EQ(copied->metaObject(), original->metaObject());
        // Each mismatch prints the whole template, to show what was written.
        for (const QMetaProperty &property : storedProperties(original))
            EXPECT_TRUE(sameValue(property, original, copied))
                << original->Name().toStdString() << "." << property.name() << "\n"
                << text.toStdString();
    }
}

// A text with every default writes only its version and Leading = 0; every other property stays
// out of the template.
TEST_F(TextDesignTemplate, ANewTextWritesOnlyItsVersionAndLeading)
{
    const struct
    {
        const QMetaObject *cls;
        const char *expected;
    } cases[] = {
        {&TQxText::staticMetaObject, "object TQxText\n  QxVersion = '1.3'\n  Leading = 0\nend\n"},
        {&TQxDBText::staticMetaObject, "object TQxDBText\n  QxVersion = '1.3'\n  Leading = 0\nend\n"},
        {&TQxDBFieldName::staticMetaObject,
         "object TQxDBFieldName\n  QxVersion = '1.3'\n  Leading = 0\nend\n"},
    };
    for (const auto &c : cases) {
        // No owner and no name, which is why the expected text starts "object TQxText" with no
        // name.
        std::unique_ptr<QObject> text(c.cls->newInstance(Q_ARG(TComponent *, nullptr)));
        ASSERT_NE(qobject_cast<TComponent *>(text.get()), nullptr) << c.cls->className();
        // Compared as whole text, so any extra line, such as a default the writer should leave
        // out, fails.
        EXPECT_EQ(ppWriteComponent(qobject_cast<TComponent *>(text.get())), QString::fromLatin1(c.expected));
    }
}

// SetLeading takes points and GetLeading gives points back, while the template keeps thousandths
// of a millimetre.
TEST_F(TextDesignTemplate, LeadingIsPointsForUsersAndThousandthsOfAMillimetreInTemplates)
{
    auto *text = addText<TQxText>("Text");
    // 12 points are 12 / 72 * 25.4 = 4.2333 mm, stored as 4233.
    text->SetLeading(12);
    EXPECT_EQ(text->GetLeading(), 11); // 4233 thousandths of a millimetre are 11.9998 points, truncated
    const QString templateText = ppWriteComponent(FReport);
    // The stored thousandths are written as they are.
    EXPECT_TRUE(templateText.contains(QLatin1String("Leading = 4233"))) << templateText.toStdString();

    std::unique_ptr<TComponent> copy(ppReadComponent(templateText));
    auto *copied = qobject_cast<TQxText *>(
        copy->FindComponent(QStringLiteral("Detail1"))->FindComponent(QStringLiteral("Text")));
    ASSERT_NE(copied, nullptr);
    // Reading gives the same 4233 and so the same 11 points.
    EXPECT_EQ(copied->GetLeading(), 11);
    // Written again byte for byte: the read value is not rounded a second time through points.
    EXPECT_EQ(ppWriteComponent(copy.get()), templateText);

    // Zero stays exactly zero both ways.
    text->SetLeading(0);
    EXPECT_EQ(text->GetLeading(), 0);
    // Leading is written even at 0, as a new text's template shows too.
    EXPECT_TRUE(ppWriteComponent(FReport).contains(QLatin1String("Leading = 0")));
}

// Stops are shown in the report's units and written as thousandths of a millimetre; 22.5 mm
// becomes 22500.
TEST_F(TextDesignTemplate, TabStopsAreInTheReportsUnitsForUsersAndThousandthsInTemplates)
{
    FReport->SetUnits(utMillimeters);
    auto *text = addText<TQxText>("Text");
    // Decimals are accepted as typed.
    text->SetTabStops({QStringLiteral("10"), QStringLiteral("22.5")});
    EXPECT_EQ(text->GetTabStops(), (QStringList {"10", "22.5"}));
    const QString templateText = ppWriteComponent(FReport);
    EXPECT_TRUE(templateText.contains(QLatin1String("TabStops = ( '10000' '22500' )")))
        << templateText.toStdString();

    std::unique_ptr<TComponent> copy(ppReadComponent(templateText));
    auto *copied = qobject_cast<TQxText *>(
        copy->FindComponent(QStringLiteral("Detail1"))->FindComponent(QStringLiteral("Text")));
    ASSERT_NE(copied, nullptr);
    // The copy shows the same millimetres, since the copied report is in millimetres too.
    EXPECT_EQ(copied->GetTabStops(), (QStringList {"10", "22.5"}));

    // The same stops in another unit.
    FReport->SetUnits(utInches);
    // The stored stops are shown in the new unit, rounded to four decimals: 10 / 25.4 = 0.3937 and
    // 22.5 / 25.4 = 0.8858.
    EXPECT_EQ(text->GetTabStops(), (QStringList {"0.3937", "0.8858"}));
}

// A stop typed after a change of units is read in the new units, not the old ones.
TEST_F(TextDesignTemplate, TabStopsTypedAfterTheUnitsChangedAreTakenInTheNewUnits)
{
    FReport->SetUnits(utMillimeters);
    auto *text = addText<TQxText>("Text");
    text->SetTabStops({QStringLiteral("10")});
    FReport->SetUnits(utInches);
    // The first stop, ten millimetres, is replaced, not added to.
    text->SetTabStops({QStringLiteral("10")}); // ten inches now, not the ten millimetres of before
    EXPECT_EQ(text->GetTabStops(), (QStringList {"10"}));
    const QString templateText = ppWriteComponent(FReport);
    // The expected thousandths come from the engine's own conversion, so the test relies on no
    // inch factor of its own.
    const QString tenInches = QString::number(ppToMMThousandths(10, utInches)); // the engine's inch factor
    EXPECT_TRUE(templateText.contains(QStringLiteral("TabStops = ( '%1' )").arg(tenInches)))
        << templateText.toStdString();
}

// Tab stops need left-justified text, so setting them moves a right-aligned text to the left.
TEST_F(TextDesignExclusion, TabStopsSwitchARightAlignedTextToLeft)
{
    FReport->SetUnits(utMillimeters);
    auto *text = addText<TQxText>("Text");
    // Right alignment is set first, and the tab stops then override it.
    text->SetAlignment(taRightJustify);
    text->SetTabStops({QStringLiteral("10")});
    // Only Alignment is checked here.
    EXPECT_EQ(text->Alignment(), taLeftJustify);
}

// Both the setter and a property write leave the version at "1.3", and so does reading a template
// that holds another version.
TEST_F(TextDesignTemplate, TheVersionIsTheLibrarysWhateverIsAssigned)
{
    auto *text = addText<TQxText>("Text");
    text->SetVersionNo(QStringLiteral("9.9"));
    // The setter ignores the value it is given.
    EXPECT_EQ(text->GetVersionNo(), QStringLiteral("1.3"));
    text->setProperty("QxVersion", QStringLiteral("2.0"));
    // Writing through the Qt property does the same.
    EXPECT_EQ(text->property("QxVersion").toString(), QStringLiteral("1.3"));

    // A template is read the same way: the version in it is not kept.
    std::unique_ptr<TComponent> read(ppReadComponent(QStringLiteral("object T: TQxDBText\n"
                                                                    "  QxVersion = '0.1'\n"
                                                                    "end\n")));
    // The read component has no band, so no other property stands in the way.
    EXPECT_EQ(read->property("QxVersion").toString(), QStringLiteral("1.3"));
}

// ---------------------------------------------------------------------------------------------------
// Properties editor and pop-up menu
// ---------------------------------------------------------------------------------------------------

namespace {

// Adds an emptied editor registry and a zeroed editor count to the design report, so each test
// sees only the editors it registers itself.
class TextDesignEditorTest : public DesignReportTest
{
protected:
    // The base setup comes first, so the report exists before the registry is emptied.
    void SetUp() override
    {
        DesignReportTest::SetUp();
        TTextDesignEditor::constructed = 0;
        FRegistry = std::make_unique<EditorRegistryScope>();
    }
    // Removes the registration the tests put on TQxDBText, frees the components, which closes
    // their editors, and then restores the registry as it was before the test.
    void TearDown() override
    {
        VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, nullptr);
        DesignReportTest::TearDown();
        FRegistry.reset();
    }

    // The null sender stands for a click with no menu item; the result is null when no editor
    // opened or when it is of another class.
    static TTextDesignEditor *openEditorOf(TVandrelCustomComponent *component)
    {
        component->HandlePropertiesClick(nullptr);
        return qobject_cast<TTextDesignEditor *>(component->GetPropertiesEditor());
    }

    // Names in the menu's order, so a test can check how the menu ends.
    static QStringList itemNames(const TppPopupMenu &menu)
    {
        QStringList names;
        for (const TppMenuItem *item : menu.Items())
            names.append(item->Name());
        return names;
    }

    // The menu as the designer gets it: built, then prepared for showing.
    static std::unique_ptr<TppPopupMenu> popupMenuOf(TVandrelCustomComponent *component)
    {
        // Starts null, so a component that builds no menu gives back an empty pointer.
        TppPopupMenu *menu = nullptr;
        component->CreatePopupMenu(nullptr, menu);
        std::unique_ptr<TppPopupMenu> owned(menu);
        // Only a menu that was built is prepared for showing.
        if (owned)
            component->PopupMenuClick(owned.get());
        return owned;
    }

    // Reset last in TearDown, after the components are gone.
    std::unique_ptr<EditorRegistryScope> FRegistry;
};

} // namespace

// The editor is registered on TQxDBText only, and a field-name text finds it through its parent
// class.
TEST_F(TextDesignEditorTest, AFieldNameTextUsesTheEditorOfItsParentClass)
{
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, &TTextDesignEditor::staticMetaObject);
    auto *fieldName = addText<TQxDBFieldName>("FieldName");
    tVandrelPropertiesEditorClass found = nullptr;
    // The class is handed back through the out-parameter.
    fieldName->DoGetPropertiesEditorClass(found);
    EXPECT_EQ(found, &TTextDesignEditor::staticMetaObject);

    TTextDesignEditor *editor = openEditorOf(fieldName);
    ASSERT_NE(editor, nullptr);
    // The editor was built for the component that was clicked.
    EXPECT_EQ(editor->edited, fieldName);

    // A plain text is no data text: it has no editor.
    auto *text = addText<TQxText>("Text");
    text->HandlePropertiesClick(nullptr);
    // No editor opened for the plain text.
    EXPECT_EQ(text->GetPropertiesEditor(), nullptr);
}

// A second click on an open, hidden editor shows the same one again; a closed editor frees itself
// and the next click builds another.
TEST_F(TextDesignEditorTest, ASecondClickBringsTheOpenEditorUpInsteadOfBuildingAnother)
{
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, &TTextDesignEditor::staticMetaObject);
    auto *dbText = addText<TQxDBText>("DBText");
    TTextDesignEditor *editor = openEditorOf(dbText);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // Since nothing owns it, the editor is freed only by closing or by its component's end.
    EXPECT_EQ(editor->parent(), nullptr); // nobody owns the editor

    // Hidden but still alive, so the next click finds it.
    editor->hide();
    // The same pointer comes back.
    EXPECT_EQ(openEditorOf(dbText), editor);
    EXPECT_TRUE(editor->isVisible());
    // Still one: no second editor was built.
    EXPECT_EQ(TTextDesignEditor::constructed, 1);

    // A closed editor frees itself; the next click builds a new one.
    editor->close();
    // Closing queues the deletion; the pending deletes are run so the component's pointer is
    // cleared.
    runDeferredDeletes();
    EXPECT_EQ(dbText->GetPropertiesEditor(), nullptr);
    ASSERT_NE(openEditorOf(dbText), nullptr);
    // The new editor is the second one built in this test.
    EXPECT_EQ(TTextDesignEditor::constructed, 2);
}

// Each listed change, and each layout switch on and off, must reach the open editor.
TEST_F(TextDesignEditorTest, TheOpenEditorHearsOfEveryPropertyChange)
{
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, &TTextDesignEditor::staticMetaObject);
    auto *dbText = addText<TQxDBText>("DBText");
    TTextDesignEditor *editor = openEditorOf(dbText);
    ASSERT_NE(editor, nullptr);

    // Each case prints its name when the editor did not hear of its change.
    const struct
    {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"Stretch", [&] { dbText->SetStretch(true); }},
        {"DisplayFormat", [&] { dbText->SetDisplayFormat(QStringLiteral("#,0.00")); }},
        {"ZeroBehavior", [&] { dbText->SetZeroBehavior(zbBlank); }},
        {"Leading", [&] { dbText->SetLeading(6); }},
        {"DataField", [&] { dbText->SetDataField(QStringLiteral("Name")); }},
        {"ShowMergeFields", [&] { dbText->SetShowMergeFields(false); }},
        {"Visible", [&] { dbText->SetVisible(false); }},
        {"report units", [&] { dbText->SetUnits(utMillimeters); }},
        {"TabStops", [&] { dbText->SetTabStops({QStringLiteral("1")}); }},
    };
    // Compared with the count before each change, so notices from earlier cases do not count.
    for (const auto &c : cases) {
        const int before = editor->propertyChanges;
        c.change();
        EXPECT_GT(editor->propertyChanges, before) << c.what;
    }

    // Every layout switch, on and off, as the designer's property list writes it.
    for (const char *name : {"Autosize", "WordWrap", "ParentWidth", "ParentHeight", "Stretch",
                             "StretchWithParent", "ShiftWithParent", "KeepTogether", "ReprintOnOverflow"}) {
        // Off after on, so each write really changes the switch; the rules may turn others off as
        // well, which the check allows.
        for (const bool on : {true, false}) {
            const int before = editor->propertyChanges;
            // setProperty returns false for a name the class does not publish, so a misspelt
            // switch stops the test.
            ASSERT_TRUE(dbText->setProperty(name, on)) << name;
            EXPECT_GT(editor->propertyChanges, before) << name << (on ? " on" : " off");
        }
    }
}

// The application's handler gets the registered class and may clear it; then no editor is built
// and the menu offers no Properties command.
TEST_F(TextDesignEditorTest, TheApplicationCanRefuseTheEditor)
{
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, &TTextDesignEditor::staticMetaObject);
    auto *dbText = addText<TQxDBText>("DBText");
    TVandrelCustomComponent *asked = nullptr;
    dbText->OnGetPropertiesEditorClass
        = [&](TVandrelCustomComponent *control, tVandrelPropertiesEditorClass &cls) {
              asked = control;
              EXPECT_EQ(cls, &TTextDesignEditor::staticMetaObject); // the registered class comes in
              // Refusing the editor.
              cls = nullptr;
          };
    dbText->HandlePropertiesClick(nullptr);
    EXPECT_EQ(asked, dbText);
    EXPECT_EQ(dbText->GetPropertiesEditor(), nullptr);
    // The registered editor was never built.
    EXPECT_EQ(TTextDesignEditor::constructed, 0);
    // The menu asks the same handler, so the refusal also removes the Properties item.
    EXPECT_FALSE(itemNames(*popupMenuOf(dbText)).contains(QStringLiteral("z02VandrelProperties")));
}

// A script bound to the same event gets the component and the registered class, and may put
// another class in its place.
TEST_F(TextDesignEditorTest, AScriptCanChooseAnotherEditor)
{
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, &TTextDesignEditor::staticMetaObject);
    auto *dbText = addText<TQxDBText>("DBText");
    QObject *control = nullptr;
    const QMetaObject *offered = nullptr;
    // Parameters are read and written by name; the script's value of theClass is the class that
    // gets built.
    raBindEventHandler(dbText, QStringLiteral("OnGetPropertiesEditorClass"),
                       [&](TComponent *, TraParamList &params) {
                           control = params.GetParamValue<QObject *>(QStringLiteral("aControl"));
                           offered = params.GetParamValue<const QMetaObject *>(QStringLiteral("theClass"));
                           params.SetParamValue<const QMetaObject *>(
                               QStringLiteral("theClass"), &TTextDesignScriptedEditor::staticMetaObject);
                       });
    dbText->HandlePropertiesClick(nullptr);
    EXPECT_EQ(control, dbText);
    EXPECT_EQ(offered, &TTextDesignEditor::staticMetaObject);
    // The editor built is the one the script chose.
    EXPECT_NE(qobject_cast<TTextDesignScriptedEditor *>(dbText->GetPropertiesEditor()), nullptr);
    // The registered editor was never built.
    EXPECT_EQ(TTextDesignEditor::constructed, 0);
}

// With an editor registered, the menu ends with a separator, ShowMergeFields and Properties, in
// that order.
TEST_F(TextDesignEditorTest, PopupMenuEndsWithShowMergeFieldsAndProperties)
{
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, &TTextDesignEditor::staticMetaObject);
    auto *dbText = addText<TQxDBText>("DBText");
    const std::unique_ptr<TppPopupMenu> menu = popupMenuOf(dbText);
    ASSERT_NE(menu, nullptr);
    const QStringList names = itemNames(*menu);
    // At least one item comes before the three, such as the Visible item checked below.
    ASSERT_GE(names.size(), 4);
    // mid() gives the last three names.
    EXPECT_EQ(names.mid(names.size() - 3),
              (QStringList {"a01VandrelSeparator", "ShowMergeFields", "z02VandrelProperties"}));
    EXPECT_TRUE(menu->ItemByName(QStringLiteral("a01VandrelSeparator"))->IsSeparator());
    EXPECT_EQ(menu->ItemByName(QStringLiteral("a01VandrelSeparator"))->Group(), 90);
    EXPECT_EQ(menu->ItemByName(QStringLiteral("ShowMergeFields"))->Group(), 91);
    EXPECT_EQ(menu->ItemByName(QStringLiteral("z02VandrelProperties"))->Group(), 91);
    EXPECT_TRUE(names.contains(QStringLiteral("Visible")));

    // The Properties command opens the editor.
    EXPECT_TRUE(menu->Click(QStringLiteral("z02VandrelProperties")));
    EXPECT_NE(qobject_cast<TTextDesignEditor *>(dbText->GetPropertiesEditor()), nullptr);
}

// A plain text has no editor, so its menu ends at ShowMergeFields, and clicking Properties finds
// no item and does nothing.
TEST_F(TextDesignEditorTest, WithoutAnEditorTheMenuHasNoPropertiesCommand)
{
    auto *text = addText<TQxText>("Text");
    const std::unique_ptr<TppPopupMenu> menu = popupMenuOf(text);
    ASSERT_NE(menu, nullptr);
    const QStringList names = itemNames(*menu);
    EXPECT_FALSE(names.contains(QStringLiteral("z02VandrelProperties")));
    EXPECT_EQ(names.mid(names.size() - 2), (QStringList {"a01VandrelSeparator", "ShowMergeFields"}));
    // False because no such item exists.
    EXPECT_FALSE(menu->Click(QStringLiteral("z02VandrelProperties")));
    EXPECT_EQ(text->GetPropertiesEditor(), nullptr);

    // The layout switches are offered under the names the text publishes, and toggle them.
    for (const char *name : {"Autosize", "WordWrap", "ParentHeight", "Stretch", "KeepTogether"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // The Autosize item switches Autosize on, as clicking a switch item toggles it.
    EXPECT_TRUE(menu->Click(QStringLiteral("Autosize")));
    EXPECT_TRUE(text->AutoSize());
}

// A plain component without ShowMergeFields gets no extra items at all, and with an editor it gets
// only the separator and Properties.
TEST_F(TextDesignEditorTest, AComponentWithoutShowMergeFieldsAddsItsItemsOnlyForAnEditor)
{
    // No name and no bounds are needed to build its menu.
    auto *component = new TVandrelCustomComponent(FBand);
    QStringList names = itemNames(*popupMenuOf(component));
    EXPECT_FALSE(names.contains(QStringLiteral("a01VandrelSeparator")));
    EXPECT_FALSE(names.contains(QStringLiteral("ShowMergeFields")));
    EXPECT_FALSE(names.contains(QStringLiteral("z02VandrelProperties")));

    VandrelRegisterPropertiesEditor(&TVandrelCustomComponent::staticMetaObject,
                                    &TTextDesignEditor::staticMetaObject);
    names = itemNames(*popupMenuOf(component));
    // Removed straight after the menu is built, before any check could end the test with the
    // registration still in place.
    VandrelRegisterPropertiesEditor(&TVandrelCustomComponent::staticMetaObject, nullptr);
    // The separator is added only when something follows it.
    EXPECT_EQ(names.mid(names.size() - 2), (QStringList {"a01VandrelSeparator", "z02VandrelProperties"}));
    EXPECT_FALSE(names.contains(QStringLiteral("ShowMergeFields")));
}

// An editor closes when its component is deleted and when the report prints.
TEST_F(TextDesignEditorTest, TheEditorClosesWithItsComponentAndWhenTheReportPrints)
{
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject, &TTextDesignEditor::staticMetaObject);
    auto *doomed = addText<TQxDBText>("Doomed");
    // QPointer turns null once the editor is destroyed, so no dangling pointer is read.
    const QPointer<TTextDesignEditor> doomedEditor = openEditorOf(doomed);
    ASSERT_FALSE(doomedEditor.isNull());
    // Deleting the component closes its editor; running the deferred deletes frees it.
    delete doomed;
    runDeferredDeletes();
    EXPECT_TRUE(doomedEditor.isNull());

    auto *dbText = addText<TQxDBText>("DBText");
    const QPointer<TTextDesignEditor> editor = openEditorOf(dbText);
    ASSERT_FALSE(editor.isNull());
    // The PDF goes to a temporary directory, removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TppPdfDevice device;
    device.SetFileName(dir.filePath(QStringLiteral("report.pdf")));
    // Printing the report closes the open editors of its components.
    FReport->Print(&device);
    runDeferredDeletes();
    EXPECT_TRUE(editor.isNull());
    // The component holds no pointer to the freed editor.
    EXPECT_EQ(dbText->GetPropertiesEditor(), nullptr);
}

// Clicking Visible and ShowMergeFields toggles them, and the same menu's items show the new state.
TEST_F(TextDesignEditorTest, MenuItemsToggleVisibleAndShowMergeFields)
{
    auto *text = addText<TQxText>("Text");
    const std::unique_ptr<TppPopupMenu> menu = popupMenuOf(text);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(text->Visible());
    ASSERT_TRUE(text->ShowMergeFields());

    // Visible starts on, so the first click turns it off.
    EXPECT_TRUE(menu->Click(QStringLiteral("Visible")));
    EXPECT_FALSE(text->Visible());
    // The item's check follows the text's state after the click.
    EXPECT_FALSE(menu->ItemByName(QStringLiteral("Visible"))->Checked());
    EXPECT_TRUE(menu->Click(QStringLiteral("Visible")));
    EXPECT_TRUE(text->Visible());

    // ShowMergeFields starts on, as the ASSERT above shows.
    EXPECT_TRUE(menu->Click(QStringLiteral("ShowMergeFields")));
    EXPECT_FALSE(text->ShowMergeFields());
    EXPECT_TRUE(menu->Click(QStringLiteral("ShowMergeFields")));
    EXPECT_TRUE(text->ShowMergeFields());
    // The item is checked again after the second click.
    EXPECT_TRUE(menu->ItemByName(QStringLiteral("ShowMergeFields"))->Checked());
}

// ---------------------------------------------------------------------------------------------------
// Design painting and sizing
// ---------------------------------------------------------------------------------------------------

namespace {

// Any pixel of this colour was not painted by the component.
const QColor background(10, 200, 30); // what lies under the component

// Paints at the component's screen size in pixels; untouched pixels keep the background.
QImage paintAtDesignTime(TQxCustomText *text)
{
    // spWidth and spHeight give the size in screen pixels.
    QImage image(text->spWidth(), text->spHeight(), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // the designer's 96 pixels per inch
    image.setDotsPerMeterY(3780);
    // Filled first, so a transparent text shows the background.
    image.fill(background);
    QPainter painter(&image);
    text->PaintDesignControl(painter);
    // The painter must end before the image is returned.
    painter.end();
    return image;
}

// Every pixel of the outermost ring of the image, clockwise from the top-left corner.
QList<QColor> edgePixels(const QImage &image)
{
    QList<QColor> pixels;
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // The top row, left to right.
    for (int x = 0; x <= right; ++x)
        pixels.append(image.pixelColor(x, 0));
    // The right column, under the top-right corner.
    for (int y = 1; y <= bottom; ++y)
        pixels.append(image.pixelColor(right, y));
    // The bottom row, right to left.
    for (int x = right - 1; x >= 0; --x)
        pixels.append(image.pixelColor(x, bottom));
    // The left column, up to just under the top-left corner.
    for (int y = bottom - 1; y >= 1; --y)
        pixels.append(image.pixelColor(0, y));
    return pixels;
}

// Where the text was drawn: the smallest rectangle holding every pixel inside the frame that is not the
// background.
QRect inkBounds(const QImage &image)
{
    // Starts empty, and stays empty when nothing but the frame was painted.
    QRect ink;
    // The outermost ring is skipped, so the frame does not count as ink.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            if (image.pixelColor(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

using TextDesignPainting = DesignReportTest;

// Left text starts within 5 pixels of the left edge, right text ends within 5 of the right edge
// and starts in its right half, and centred text has its centre within 3 pixels of the middle.
TEST_F(TextDesignPainting, LinesSitWhereTheTextAlignmentPutsThem)
{
    auto *text = addText<TQxText>("Text");
    text->SetCaption(QStringLiteral("Total"));
    const struct
    {
        TppTextAlignment alignment;
        const char *what;
    } cases[] = {{taLeftJustified, "left"}, {taRightJustified, "right"}, {taCentered, "centred"}};
    for (const auto &c : cases) {
        // The same text is reused and only its alignment changes.
        text->SetTextAlignment(c.alignment);
        const QImage image = paintAtDesignTime(text);
        const QRect ink = inkBounds(image);
        // ASSERT, because the checks below need some ink.
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        const int width = image.width();
        switch (c.alignment) {
        case taLeftJustified:
            EXPECT_LT(ink.left(), 5) << c.what;
            break;
        case taRightJustified:
            // Within 5 pixels of the last pixel, which lies at width - 1.
            EXPECT_GT(ink.right(), width - 6) << c.what;
            // Short text drawn on the right starts right of the middle.
            EXPECT_GT(ink.left(), width / 2) << c.what;
            break;
        default:
            // The centre of the ink within 3 pixels of the image's middle.
            EXPECT_NEAR(ink.center().x(), width / 2, 3) << c.what;
            break;
        }
    }
}

// The ink of each line, top to bottom, for text whose lines are separated by blank rows.
QList<QRect> inkLines(const QImage &image)
{
    // Rows that hold ink join the current line; the first blank row after ink closes it, so lines
    // touching with no blank row between them count as one.
    QList<QRect> lines;
    QRect current;
    for (int y = 1; y < image.height() - 1; ++y) {
        QRect row;
        for (int x = 1; x < image.width() - 1; ++x) {
            if (image.pixelColor(x, y) != background)
                row |= QRect(x, y, 1, 1);
        }
        // Several blank rows in a row close only one line, since current is then empty.
        if (row.isEmpty() && !current.isEmpty()) {
            lines.append(current);
            current = QRect();
        }
        current |= row;
    }
    // A line that runs to the last inner row is added too.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// Works out the wrapped lines with the same wrapper, then expects full justification to push every
// line but the last to the right edge while their left edges and the last line stay as they were.
TEST_F(TextDesignPainting, FullJustificationStretchesAllButTheLastLineOfAParagraph)
{
    auto *text = addText<TQxText>("Text");
    // Tall enough that every wrapped line fits inside the frame.
    text->SetBoundsMMThou(10 * mm, 2 * mm, 60 * mm, 25 * mm);
    text->SetWordWrap(true);
    // Letters without ascenders or descenders, so blank rows separate the lines.
    text->SetCaption(
        QStringLiteral("acorn ocean rumor sauce mason waver woven zone noun curve nervous coerce"));
    // Wrapped in the text's own rectangle and font, to know how many lines the paint should show.
    const TppPlainText::WrapResult wrap
        = TppPlainText::WordWrap(text->Caption(), 0, QRect(0, 0, text->Width(), text->Height()),
                                 *text->Font(), taFullJustified, 0, {});
    ASSERT_GE(wrap.lines.size(), 2);
    // A last line with two words would change when stretched, so leaving it alone can be told
    // apart from stretching it.
    ASSERT_TRUE(wrap.lines.last().trimmed().contains(QLatin1Char(' '))); // the last line has two words

    // Painted before TextAlignment is set, for comparison.
    const QList<QRect> ragged = inkLines(paintAtDesignTime(text));
    text->SetTextAlignment(taFullJustified);
    const QImage image = paintAtDesignTime(text);
    const QList<QRect> justified = inkLines(image);
    ASSERT_EQ(ragged.size(), wrap.lines.size());
    ASSERT_EQ(justified.size(), ragged.size());
    // The frame is at width - 1, so width - 2 is the last pixel inside it.
    const int rightEdge = image.width() - 2; // the last pixel inside the frame
    for (int line = 0; line + 1 < justified.size(); ++line) {
        // Each line must end at least 5 pixels short of the edge unstretched, or the stretch could
        // not be seen.
        ASSERT_LT(ragged.at(line).right(), rightEdge - 4)
            << "line " << line << " fills the width unstretched";
        // Stretched lines end within 2 pixels of the edge.
        EXPECT_GE(justified.at(line).right(), rightEdge - 2) << "line " << line;
        // Stretching moves only the right end.
        EXPECT_EQ(justified.at(line).left(), ragged.at(line).left()) << "line " << line;
    }
    // The whole rectangle of the last line is unchanged.
    EXPECT_EQ(justified.last(), ragged.last()); // the paragraph's last line stays as it is

    // Forcing also stretches the paragraph's last line.
    text->SetForceJustifyLastLine(true);
    const QList<QRect> forced = inkLines(paintAtDesignTime(text));
    ASSERT_EQ(forced.size(), ragged.size());
    EXPECT_GE(forced.last().right(), rightEdge - 2);
}

// One letter, a tab and another letter: the second letter must start at the stop.
TEST_F(TextDesignPainting, TabsAdvanceToTheTabStops)
{
    FReport->SetUnits(utMillimeters);
    auto *text = addText<TQxText>("Text");
    text->SetCaption(QStringLiteral("a\tx"));
    text->SetTabStops({QStringLiteral("30")});
    const QRect ink = inkBounds(paintAtDesignTime(text));
    // 30 / 25.4 * 96 = 113.4, so 113 pixels.
    const int tabPixels = 113; // 30 mm at 96 pixels per inch
    // The x starts at the stop, so its ink reaches past it.
    EXPECT_GE(ink.right(), tabPixels);
    // But not more than about one letter's width beyond it.
    EXPECT_LT(ink.right(), tabPixels + 12);
}

// With two lines there is one gap, so the ink's bottom moves by the leading once.
TEST_F(TextDesignPainting, LeadingMovesEachFollowingLineDown)
{
    auto *text = addText<TQxText>("Text");
    text->SetBoundsMMThou(10 * mm, 2 * mm, 60 * mm, 25 * mm);
    // Two lines of the same letter, so only the spacing differs.
    text->SetCaption(QStringLiteral("A\nA"));
    const int bottomWithout = inkBounds(paintAtDesignTime(text)).bottom();
    // 4233 thousandths is 4.233 mm, and 4.233 / 25.4 * 96 = 16.0 pixels.
    text->SetLeading(12); // 4233 thousandths of a millimetre: 16 screen pixels
    const int bottomWith = inkBounds(paintAtDesignTime(text)).bottom();
    EXPECT_EQ(bottomWith - bottomWithout, 16);
}

// An opaque text fills its whole rectangle, right up to the frame, with its colour; a transparent
// one leaves the background showing.
TEST_F(TextDesignPainting, AnOpaqueTextFillsItsRectangleWithItsColour)
{
    auto *text = addText<TQxText>("Text");
    text->SetCaption(QStringLiteral("A"));
    // clYellow paints as 255, 255, 0.
    text->SetColor(clYellow);
    text->SetTransparent(false);
    QImage image = paintAtDesignTime(text);
    const QPoint inside(image.width() - 4, image.height() - 4); // far from the one letter at the top left
    EXPECT_EQ(image.pixelColor(inside), QColor(255, 255, 0));
    // Just inside the frame at the bottom left, so the fill reaches the frame.
    EXPECT_EQ(image.pixelColor(1, image.height() - 2), QColor(255, 255, 0));

    text->SetTransparent(true);
    image = paintAtDesignTime(text);
    // The background shows through.
    EXPECT_EQ(image.pixelColor(inside), background);
}

// A visible text's frame is all black; a hidden one's is grey dots with background gaps between
// them.
TEST_F(TextDesignPainting, TheFrameIsSolidBlackWhenVisibleAndDottedGreyWhenNot)
{
    // addText sets no caption.
    auto *text = addText<TQxText>("Text"); // no text to touch the frame

    const QList<QColor> visibleEdge = edgePixels(paintAtDesignTime(text));
    // Every pixel of the ring, corners included.
    for (int i = 0; i < visibleEdge.size(); ++i)
        ASSERT_EQ(visibleEdge.at(i), QColor(Qt::black)) << "edge pixel " << i;

    text->SetVisible(false);
    const QList<QColor> hiddenEdge = edgePixels(paintAtDesignTime(text));
    // Each edge pixel must be grey or background; any other colour fails.
    int grey = 0;
    int gaps = 0;
    for (const QColor &pixel : hiddenEdge) {
        if (pixel == QColor(128, 128, 128))
            ++grey;
        else if (pixel == background)
            ++gaps;
        else
            ADD_FAILURE() << "edge pixel " << pixel.name().toStdString();
    }
    // Dots with gaps between them all the way round.
    EXPECT_GT(grey, hiddenEdge.size() / 5);
    // More than a fifth of each, so neither the dots nor the gaps are a stray pixel or two.
    EXPECT_GT(gaps, hiddenEdge.size() / 5);
}

// With merging on, ShowMergeFields shows the reference as written; off, it shows the field's
// value, while RawText always gives the written caption.
TEST_F(TextDesignPainting, ShowMergeFieldsShowsReferencesAsWrittenAndOtherwiseTheirValues)
{
    // The pipeline is open on its only record, so the merge can read Name.
    FCustomer->Open();
    FCustomer->First();
    auto *text = addText<TQxText>("Greeting");
    text->SetCaption(QStringLiteral("Dear {Customer.Name},"));
    // Merging must be on for the reference to be resolved.
    text->SetMergeEnabled(true);
    // ShowMergeFields is on by default.
    ASSERT_TRUE(text->ShowMergeFields());
    EXPECT_EQ(text->GetText(), QStringLiteral("Dear {Customer.Name},"));
    text->SetShowMergeFields(false);
    // The reference resolves to FCustomerName.
    EXPECT_EQ(text->GetText(), QStringLiteral("Dear Smith,"));
    EXPECT_EQ(text->RawText(), QStringLiteral("Dear {Customer.Name},"));

    // Without merging, the braces stay whatever ShowMergeFields says.
    text->SetMergeEnabled(false);
    // With merging off, the braces show even though ShowMergeFields is off.
    EXPECT_EQ(text->GetText(), QStringLiteral("Dear {Customer.Name},"));
}

// With no data to show, a data text shows the field's alias, else the field's name, else the
// component's name.
TEST_F(TextDesignPainting, ADataTextWithoutDataShowsAPlaceholder)
{
    const struct
    {
        const char *what;
        bool withPipeline;
        const char *field;
        const char *expected;
    } cases[] = {
        {"pipeline and field", true, "Name", "Customer name"}, // the field's alias
        {"field only", false, "Name", "Name"},
        {"nothing", false, "", "DBText"}, // the component's user name
    };
    // Each case gets a new text and deletes it, so the name DBText is free for the next.
    for (const auto &c : cases) {
        auto *dbText = addText<TQxDBText>("DBText");
        // The pipeline is not open, so even with a pipeline there is no value.
        dbText->SetDataPipeline(c.withPipeline ? FCustomer : nullptr);
        dbText->SetDataField(QString::fromLatin1(c.field));
        EXPECT_EQ(dbText->GetText(), QString::fromLatin1(c.expected)) << c.what;
        delete dbText;
    }

    // A value that is null on an open pipeline shows the field's name in the designer, and prints as
    // nothing.
    FCustomerBalance = Variant::Null();
    FCustomer->Open();
    FCustomer->First();
    auto *dbText = addText<TQxDBText>("DBText");
    dbText->SetDataPipeline(FCustomer);
    dbText->SetDataField(QStringLiteral("Balance"));
    // The designing state decides between the field's name and nothing.
    dbText->SetDesigning(true);
    EXPECT_EQ(dbText->GetText(), QStringLiteral("Balance"));
    dbText->SetDesigning(false);
    // Printing a null value gives the empty string.
    EXPECT_EQ(dbText->GetText(), QString());
}

// Autosize makes the width the text's advance and the height one line, both measured in the
// component's font at 96 pixels per inch, within 2 pixels.
TEST_F(TextDesignPainting, AutosizeFitsTheWidthToTheText)
{
    auto *text = addText<TQxText>("Text");
    text->SetAutoSize(true);
    text->SetCaption(QStringLiteral("Hi"));
    // The bounds follow the text only when AdjustBounds is called.
    text->AdjustBounds();
    const int shortWidth = text->spWidth();
    text->SetCaption(QStringLiteral("Hi there, a considerably longer line"));
    text->AdjustBounds();
    const int longWidth = text->spWidth();

    // Measured in the component's font at screen resolution.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780); // 96 per inch
    screen.setDotsPerMeterY(3780);
    const QFontMetricsF metrics(text->Font()->toQFont(), &screen);
    EXPECT_NEAR(shortWidth, metrics.horizontalAdvance(QStringLiteral("Hi")), 2.0);
    EXPECT_NEAR(longWidth, metrics.horizontalAdvance(QStringLiteral("Hi there, a considerably longer line")),
                2.0);
    // One line high.
    EXPECT_NEAR(text->spHeight(), metrics.height(), 2.0);
}

// The text starts at 50 mm and is 60 mm wide, so its right edge is at 110 mm and its centre at 80
// mm; after shrinking, the edge the alignment names stays put.
TEST_F(TextDesignPainting, AutosizeKeepsTheEdgeTheAlignmentNames)
{
    const struct
    {
        TAlignment alignment;
        const char *what;
    } cases[] = {{taLeftJustify, "left"}, {taRightJustify, "right"}, {taCenter, "centre"}};
    // Each case starts from a new text with the same bounds.
    for (const auto &c : cases) {
        auto *text = addText<TQxText>("Text");
        text->SetBoundsMMThou(50 * mm, 2 * mm, 60 * mm, 8 * mm);
        text->SetAutoSize(true);
        text->SetAlignment(c.alignment);
        text->SetCaption(QStringLiteral("Total"));
        text->AdjustBounds();
        // A short word ends well under 30 mm, so the text did shrink.
        EXPECT_LT(text->Width(), 30 * mm) << c.what;
        switch (c.alignment) {
        case taLeftJustify:
            EXPECT_EQ(text->Left(), 50 * mm);
            break;
        case taRightJustify:
            // The right edge stays at 110000.
            EXPECT_EQ(text->Left() + text->Width(), 110 * mm);
            break;
        case taCenter:
            // The centre stays within one thousandth of 80000.
            EXPECT_NEAR(text->Left() + text->Width() / 2.0, 80 * mm, 1.0);
            break;
        }
        delete text;
    }
}

// With no caption, AdjustBounds leaves the bounds exactly as set, whether Autosize is on or not.
TEST_F(TextDesignPainting, AnEmptyTextKeepsItsSizeExactly)
{
    for (const bool autosize : {true, false}) {
        auto *text = addText<TQxText>("Text");
        // Autosize is set before the bounds, so the bounds set next are the ones checked.
        text->SetAutoSize(autosize);
        text->SetBoundsMMThou(50 * mm, 2 * mm, 60 * mm, 8 * mm);
        text->AdjustBounds();
        EXPECT_EQ(text->Width(), 60 * mm) << "autosize " << autosize;
        EXPECT_EQ(text->Height(), 8 * mm) << "autosize " << autosize;
        EXPECT_EQ(text->Left(), 50 * mm) << "autosize " << autosize;
        delete text;
    }
}

// Without Autosize, AdjustBounds keeps the width and fits the height to the lines: three lines are
// about three single-line heights.
TEST_F(TextDesignPainting, WithoutAutosizeOnlyTheHeightFollowsTheText)
{
    auto *text = addText<TQxText>("Text");
    text->SetCaption(QStringLiteral("One\nTwo\nThree"));
    const int width = text->Width();
    // A separate one-line text gives the height of one line; it is left on the band and freed with
    // the report.
    const int oneLineHeight = [&] {
        auto *single = addText<TQxText>("Single");
        single->SetCaption(QStringLiteral("One"));
        single->AdjustBounds();
        return single->spHeight();
    }();
    text->AdjustBounds();
    EXPECT_EQ(text->Width(), width);
    // Within 3 pixels of three one-line heights.
    EXPECT_NEAR(text->spHeight(), 3 * oneLineHeight, 3);

    // ParentHeight keeps the height; word wrap leaves the size to the user.
    for (const char *keeper : {"ParentHeight", "WordWrap"}) {
        auto *kept = addText<TQxText>("Kept");
        kept->setProperty(keeper, true);
        kept->SetCaption(QStringLiteral("One\nTwo\nThree"));
        kept->AdjustBounds();
        // 60 by 8 mm, as set by addText.
        EXPECT_EQ(kept->Width(), 60 * mm) << keeper;
        EXPECT_EQ(kept->Height(), 8 * mm) << keeper;
        delete kept;
    }
}

// ---------------------------------------------------------------------------------------------------
// Scripting events
// ---------------------------------------------------------------------------------------------------

using TextDesignScripting = DesignReportTest;

// The OnFormat script sees the data type, the display format, the raw value and the formatted
// text, and what it writes back to theText is what shows.
TEST_F(TextDesignScripting, OnFormatSeesTheDataTypeAndMayChangeTheText)
{
    FCustomer->Open();
    FCustomer->First();
    auto *dbText = addText<TQxDBText>("Balance");
    dbText->SetDataPipeline(FCustomer);
    dbText->SetDataField(QStringLiteral("Balance"));
    // Without a handler, the currency is formatted as "$1,234.50".
    ASSERT_EQ(dbText->GetText(), QStringLiteral("$1,234.50"));

    TppDataType seenType = dtNotKnown;
    QString seenText;
    QString seenFormat = QStringLiteral("unset");
    Variant seenValue;
    // Captures the locals by reference; they outlive every call, since GetText is called within
    // this test.
    raBindEventHandler(dbText, QStringLiteral("OnFormat"), [&](TComponent *, TraParamList &params) {
        seenType = params.GetParamValue<TppDataType>(QStringLiteral("DataType"));
        seenFormat = params.GetParamValue<QString>(QStringLiteral("DisplayFormat"));
        seenValue = params.GetParamValue<Variant>(QStringLiteral("Value"));
        seenText = params.GetParamValue<QString>(QStringLiteral("theText"));
        // Appends to the text it was given.
        params.SetParamValue<QString>(QStringLiteral("theText"), seenText + QStringLiteral(" due"));
    });
    EXPECT_EQ(dbText->GetText(), QStringLiteral("$1,234.50 due"));
    EXPECT_EQ(seenType, dtCurrency);
    // No display format was set, so the script sees an empty one.
    EXPECT_EQ(seenFormat, QString());
    // Compared as strings, since the value arrives as a Variant.
    EXPECT_EQ(seenValue.toString(), Variant(Currency::parse(u"1234.50")).toString());
    EXPECT_EQ(seenText, QStringLiteral("$1,234.50"));

    // A text without a field formats a string.
    auto *text = addText<TQxText>("Text");
    text->SetCaption(QStringLiteral("plain"));
    // Bound to the plain text; seenType is reused and overwritten.
    raBindEventHandler(text, QStringLiteral("OnFormat"), [&](TComponent *, TraParamList &params) {
        seenType = params.GetParamValue<TppDataType>(QStringLiteral("DataType"));
    });
    EXPECT_EQ(text->GetText(), QStringLiteral("plain"));
    EXPECT_EQ(seenType, dtString);
}

// OnGetValue replaces the value first, the text is made of that value, then the OnGetText handlers
// change the text.
TEST_F(TextDesignScripting, OnGetTextAndOnGetValueMayChangeWhatPrints)
{
    auto *text = addText<TQxText>("Text");
    text->SetCaption(QStringLiteral("caption"));
    // Upper-cases whatever text it is given.
    raBindEventHandler(text, QStringLiteral("OnGetText"), [](TComponent *, TraParamList &params) {
        params.SetParamValue<QString>(QStringLiteral("Text"),
                                      params.GetParamValue<QString>(QStringLiteral("Text")).toUpper());
    });
    // The caption is the value, and the text made of it is upper-cased.
    EXPECT_EQ(text->GetText(), QStringLiteral("CAPTION"));

    // The value handed to the script is the caption, before any change.
    raBindEventHandler(text, QStringLiteral("OnGetValue"), [](TComponent *, TraParamList &params) {
        EXPECT_EQ(params.GetParamValue<Variant>(QStringLiteral("theValue")).toString(),
                  QStringLiteral("caption"));
        params.SetParamValue<Variant>(QStringLiteral("theValue"), Variant(QStringLiteral("from the script")));
    });
    // The value changes first, then the text made of it.
    EXPECT_EQ(text->GetText(), QStringLiteral("FROM THE SCRIPT"));

    // The application's handler runs before the script's.
    text->OnGetText = [](QObject *, QString &value) { value += QStringLiteral("!"); };
    // "from the script" gets "!" appended, then is upper-cased.
    EXPECT_EQ(text->GetText(), QStringLiteral("FROM THE SCRIPT!"));
}

// A field-name text shows the field's name, is formatted as a string and ignores the currency
// field's display format.
TEST_F(TextDesignScripting, AFieldNameTextFormatsTheNameAsAString)
{
    FCustomer->Open();
    FCustomer->First();
    auto *fieldName = addText<TQxDBFieldName>("FieldName");
    fieldName->SetDataPipeline(FCustomer);
    fieldName->SetDataField(QStringLiteral("Balance"));
    // A number format, which a string is not formatted with.
    fieldName->SetDisplayFormat(QStringLiteral("#,0.00"));
    TppDataType seenType = dtNotKnown;
    raBindEventHandler(fieldName, QStringLiteral("OnFormat"), [&](TComponent *, TraParamList &params) {
        seenType = params.GetParamValue<TppDataType>(QStringLiteral("DataType"));
    });
    // The name, not the balance and not a formatted number.
    EXPECT_EQ(fieldName->GetText(), QStringLiteral("Balance"));
    EXPECT_EQ(seenType, dtString);
}

#include "TextDesignTest.moc"
