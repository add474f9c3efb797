// tests/host/ScriptingTest.cpp — event parameters over live variables, class descriptions and bound handlers.
#include "Host/events/Scripting.h"
#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/HostComponents.h"
#include "tests/support/QtPrinters.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Raises its events the way the component set does: the application's method reference first, then
// the scripting layer with parameters pointing at its own variables, and reads the results back.
class TScriptedText : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)

public:
    using TComponent::TComponent;

    // Backs the Caption property through Q_PROPERTY MEMBER, which is how the calc description
    // later reports "caption" as a property of type daString rather than as an event.
    QString FCaption = QStringLiteral("caption");
    QString FDisplayFormat = QStringLiteral("#,0.00");
    // The application's handler runs before any script handler, so a script sees the text the
    // application has already changed: "caption" becomes "caption (app)" here, then "caption (app)
    // (script)" after the script.
    std::function<void(TComponent *, QString &)> OnGetText;

    // Builds the text in a local, lets the application handler and then any bound script handler
    // change it, and returns whatever the local holds afterwards.
    QString GetText()
    {
        QString text = FCaption;
        if (OnGetText)
            OnGetText(this, text);
        // The parameter list comes from the description registered for the nearest described
        // class, so descendants such as TScriptedDBText raise the same event shape.
        TraParamList params = raGetRTTI(metaObject())->GetParams(QStringLiteral("OnGetText"));
        // Parameter 0 is Text, declared by reference; pointing it at the local means a handler's
        // write lands in text before the return.
        params.SetParamValue(0, &text);
        // Dispatch reaches only handlers bound to this component under an event name its
        // description declares; with none bound, text comes back as it was.
        SendEventNotify(this, raEventId::OnGetText, &params);
        return text;
    }

    // Returns the text after the handler had its say; the other values must come back unchanged.
    QString Format(Variant value, TppDataType dataType)
    {
        // Works on copies, so even a write that slipped through could not reach the component's
        // own fields.
        QString displayFormat = FDisplayFormat;
        QString text = value.toString();
        TraParamList params = raGetRTTI(metaObject())->GetParams(QStringLiteral("OnFormat"));
        // The four addresses are set by position, so the order here must match the order in which
        // the OnFormat description adds its parameters.
        params.SetParamValue(0, &displayFormat);
        params.SetParamValue(1, &dataType);
        params.SetParamValue(2, &value);
        params.SetParamValue(3, &text);
        SendEventNotify(this, raEventId::OnFormat, &params);
        // DisplayFormat is passed by value; this checks that a handler could not change it through
        // the pointer the list holds.
        EXPECT_EQ(displayFormat, FDisplayFormat);
        return text;
    }

    // Raises an event with no parameter list, as OnGroupBreak and OnGetValue are raised in the
    // tests below.
    void RaiseWithoutParams(int eventId) { SendEventNotify(this, eventId, nullptr); }
};

// Has no description of its own.
class TScriptedDBText : public TScriptedText
{
    Q_OBJECT

public:
    using TScriptedText::TScriptedText;
};

// Has its own description, TScriptedCalcRTTI, which adds OnCalc and OnGroupBreak to the inherited
// text events.
class TScriptedCalc : public TScriptedText
{
    Q_OBJECT

public:
    using TScriptedText::TScriptedText;
};

// Declares the scripting events of TScriptedText with their parameter names, types and
// by-reference flags, on top of what the stretchable description gives.
class TScriptedTextRTTI : public TraTppStretchableRTTI
{
public:
    // The public constructor describes TScriptedText itself; the protected one lets a derived
    // description describe another class while keeping these two events.
    TScriptedTextRTTI() : TScriptedTextRTTI(&TScriptedText::staticMetaObject) { }

protected:
    explicit TScriptedTextRTTI(const QMetaObject *refClass) : TraTppStretchableRTTI(refClass)
    {
        // The trailing true marks Text as by reference, the only one a handler may write.
        AddEvent(QStringLiteral("OnGetText"), raEventId::OnGetText)
            .AddParam(QStringLiteral("Text"), daString, nullptr, {}, true);
        // In OnFormat only theText is by reference; DisplayFormat, DataType and Value are readable
        // but refuse writes.
        AddEvent(QStringLiteral("OnFormat"), raEventId::OnFormat)
            .AddParam(QStringLiteral("DisplayFormat"), daString)
            .AddParam(QStringLiteral("DataType"), daEnum, nullptr, QStringLiteral("tppDataType"))
            .AddParam(QStringLiteral("Value"), daVariant)
            .AddParam(QStringLiteral("theText"), daString, nullptr, {}, true);
    }
};

class TScriptedCalcRTTI : public TScriptedTextRTTI
{
public:
    // The inherited events are added first, so GetEventNames lists OnGetText and OnFormat before
    // OnCalc and OnGroupBreak.
    TScriptedCalcRTTI() : TScriptedTextRTTI(&TScriptedCalc::staticMetaObject)
    {
        AddEvent(QStringLiteral("OnCalc"), raEventId::OnCalc)
            .AddParam(QStringLiteral("theValue"), daVariant, nullptr, {}, true);
        // Declared with no parameters, so its property record reports HasParams as false.
        AddEvent(QStringLiteral("OnGroupBreak"), raEventId::OnGroupBreak);
    }
};

// Each test starts with both descriptions registered and leaves the registry as it found it.
class ScriptingEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        raRegisterRTTI(textDescription = new TScriptedTextRTTI);
        raRegisterRTTI(calcDescription = new TScriptedCalcRTTI);
    }
    void TearDown() override
    {
        // Unregisters in the reverse order of SetUp, leaving the registry as it was before the
        // test.
        raUnRegisterRTTI(calcDescription);
        raUnRegisterRTTI(textDescription);
    }

    // Kept to compare against raGetRTTI results; a test that replaces a description must update
    // the pointer so TearDown unregisters the live one.
    TraRTTI *textDescription = nullptr;
    TraRTTI *calcDescription = nullptr;
};

TEST_F(ScriptingEvents, HandlerChangesByReferenceTextAndTheSenderReadsItBack)
{
    TScriptedText text;
    text.OnGetText = [](TComponent *, QString &value) { value += QStringLiteral(" (app)"); };
    QString seen;
    raBindEventHandler(&text, QStringLiteral("OnGetText"), [&](TComponent *sender, TraParamList &params) {
        EXPECT_EQ(sender, &text);
        // Reads by the lowercase name "text" although the parameter is declared "Text": lookup by
        // name ignores case.
        seen = params.GetParamValue<QString>(QStringLiteral("text"));
        // Writing index 0 stores through the pointer GetText set, changing its local text.
        params.SetParamValue(0, QString(seen + QStringLiteral(" (script)")));
    });

    EXPECT_EQ(text.GetText(), "caption (app) (script)");
    EXPECT_EQ(seen, "caption (app)");
}

TEST_F(ScriptingEvents, FormatHandlerReadsEveryValueButChangesOnlyTheText)
{
    TScriptedText text;
    QStringList refusals;
    // Binding under "onformat" still matches the declared OnFormat.
    raBindEventHandler(&text, QStringLiteral("onformat"), [&](TComponent *, TraParamList &params) {
        EXPECT_EQ(params.GetParamValue<QString>(0), "#,0.00");
        EXPECT_EQ(params.GetParamValue<TppDataType>(QStringLiteral("DataType")), dtCurrency);
        EXPECT_EQ(params.GetParamValue<Variant>(2).toInt32(), 42);
        // Each attempt writes a value of the parameter's own declared type, so the refusal comes
        // from it being by value, not from a type mismatch.
        for (const char *byValue : {"DisplayFormat", "Value"}) {
            try {
                if (params.ParamByName(QString::fromLatin1(byValue)).DataType == daString)
                    params.SetParamValue(QString::fromLatin1(byValue), QStringLiteral("changed"));
                else
                    params.SetParamValue(QString::fromLatin1(byValue), Variant(7));
            } catch (const Exception &e) {
                refusals.append(e.Message());
            }
        }
        try {
            params.SetParamValue(QStringLiteral("DataType"), dtString);
        } catch (const Exception &e) {
            refusals.append(e.Message());
        }
        // theText is by reference, so this write is accepted and becomes Format's result.
        params.SetParamValue(QStringLiteral("theText"), QStringLiteral("forty-two"));
    });

    EXPECT_EQ(text.Format(Variant(42), dtCurrency), "forty-two");
    // Refusals are listed in the order attempted: the two by-value strings and variant first, then
    // the enum.
    EXPECT_EQ(refusals,
              QStringList({"Parameter DisplayFormat is passed by value and cannot be changed",
                           "Parameter Value is passed by value and cannot be changed",
                           "Parameter DataType is passed by value and cannot be changed"}));
}

TEST_F(ScriptingEvents, UnboundEventsChangeNothing)
{
    TScriptedText text, other;
    int calls = 0;
    const TraEventHandler count = [&](TComponent *, TraParamList &) { ++calls; };
    raBindEventHandler(&other, QStringLiteral("OnGetText"), count); // another component's event
    raBindEventHandler(&text, QStringLiteral("OnGetValue"), count); // an event its class does not raise

    EXPECT_EQ(text.GetText(), "caption");
    EXPECT_EQ(text.Format(Variant(1), dtInteger), "1");
    // OnGetValue is not declared by TScriptedText's description, so the binding made above under
    // that name never fires.
    text.RaiseWithoutParams(raEventId::OnGetValue);
    EXPECT_EQ(calls, 0);

    raBindEventHandler(&text, QStringLiteral("OnGetText"), count);
    // Unbinding ignores case just as binding does, so "ONGETTEXT" removes the "OnGetText" binding.
    raUnbindEventHandler(&text, QStringLiteral("ONGETTEXT"));
    EXPECT_FALSE(raHasEventHandler(&text, QStringLiteral("OnGetText")));
    EXPECT_EQ(text.GetText(), "caption");
    EXPECT_EQ(calls, 0);
}

TEST_F(ScriptingEvents, BindingsGoWithTheFreedComponent)
{
    int calls = 0;
    auto *owner = new TComponent;
    // The component is owned by owner, so deleting owner destroys it too; QPointer lets the test
    // confirm that.
    QPointer<TScriptedText> text = new TScriptedText(owner);
    raBindEventHandler(text, QStringLiteral("OnGetText"), [&](TComponent *, TraParamList &) { ++calls; });
    text->GetText();
    EXPECT_EQ(calls, 1);

    // Only the address is kept, to ask the registry afterwards whether a binding survived under
    // it.
    const TComponent *freedAddress = text.data();
    delete owner;
    ASSERT_TRUE(text.isNull());
    EXPECT_FALSE(raHasEventHandler(freedAddress, QStringLiteral("OnGetText")));

    // A new component may reuse the freed address; calls staying at 1 shows it does not inherit
    // the old binding.
    TScriptedText successor;
    successor.GetText();
    EXPECT_EQ(calls, 1);
}

TEST_F(ScriptingEvents, HandlerExceptionsReachTheSender)
{
    TScriptedText text;
    // Reading the string parameter as int throws, and the exception passes through dispatch and
    // out of GetText.
    raBindEventHandler(&text, QStringLiteral("OnGetText"), [](TComponent *, TraParamList &params) {
        params.GetParamValue<int>(0); // Text is a string
    });
    try {
        text.GetText();
        ADD_FAILURE() << "the type mismatch did not reach the sender";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Parameter Text is of type daString, not daInteger");
    }
}

TEST_F(ScriptingEvents, DescendantsAreSeenThroughTheNearestDescription)
{
    EXPECT_EQ(raGetRTTI(&TScriptedText::staticMetaObject), textDescription);
    // TScriptedDBText has no description of its own, so lookup walks up to TScriptedText's.
    EXPECT_EQ(raGetRTTI(&TScriptedDBText::staticMetaObject), textDescription);
    EXPECT_EQ(raGetRTTI(&TScriptedCalc::staticMetaObject), calcDescription);
    // No description lies on TComponent's chain, so the lookup yields nullptr.
    EXPECT_EQ(raGetRTTI(&TComponent::staticMetaObject), nullptr);
    EXPECT_EQ(textDescription->RefClass(), &TScriptedText::staticMetaObject);

    // Events reach handlers of descendants, and only the description that declares an id names it.
    TScriptedDBText dbText;
    TScriptedCalc calc;
    QStringList delivered;
    // Both components get both events bound, but only a description that declares OnGroupBreak
    // lets it through.
    for (TScriptedText *component :
         {static_cast<TScriptedText *>(&dbText), static_cast<TScriptedText *>(&calc)})
        for (const char *event : {"OnGetText", "OnGroupBreak"})
            raBindEventHandler(
                component, QString::fromLatin1(event), [&, event](TComponent *sender, TraParamList &) {
                    // ClassName gives the sender's own class, which tells the two components apart
                    // in the log.
                    delivered.append(sender->ClassName() + QLatin1Char(' ') + QLatin1String(event));
                });
    dbText.GetText();
    dbText.RaiseWithoutParams(raEventId::OnGroupBreak);
    calc.GetText();
    calc.RaiseWithoutParams(raEventId::OnGroupBreak);
    // TScriptedDBText's OnGroupBreak is missing because TScriptedText's description does not
    // declare that event.
    EXPECT_EQ(
        delivered,
        QStringList({"TScriptedDBText OnGetText", "TScriptedCalc OnGetText", "TScriptedCalc OnGroupBreak"}));
}

TEST_F(ScriptingEvents, DescriptionsAnswerForEventsTheyInheritAndPropertiesOfTheirClass)
{
    // Inherited events come first, in declaration order, then the description's own.
    EXPECT_EQ(calcDescription->GetEventNames(),
              QStringList({"OnGetText", "OnFormat", "OnCalc", "OnGroupBreak"}));
    EXPECT_EQ(textDescription->GetEventNames(), QStringList({"OnGetText", "OnFormat"}));

    const struct
    {
        const char *name;
        bool found;
        bool isEvent;
        int eventId;
        bool hasParams;
        // Events report daPointer as their type; for the row that is not found, this field is
        // never checked.
        TraDataType dataType;
    } cases[] = {
        {"ongettext", true, true, raEventId::OnGetText, true, daPointer},
        {"OnCalc", true, true, raEventId::OnCalc, true, daPointer},
        {"OnGroupBreak", true, true, raEventId::OnGroupBreak, false, daPointer},
        {"caption", true, false, 0, false, daString},
        {"Tag", true, false, 0, false, daInteger},
        {"OnGetValue", false, false, 0, false, daVariant},
    };
    for (const auto &c : cases) {
        TraPropRec record;
        // ASSERT stops at the first lookup whose found flag differs, since the later checks would
        // read an unfilled record.
        ASSERT_EQ(calcDescription->GetPropRec(QString::fromLatin1(c.name), record), c.found) << c.name;
        if (!c.found)
            continue;
        // Lookups ignore case, so the record's name is compared without case against the spelling
        // asked for.
        EXPECT_EQ(record.Name.compare(QString::fromLatin1(c.name), Qt::CaseInsensitive), 0) << c.name;
        EXPECT_EQ(record.IsEvent, c.isEvent) << c.name;
        EXPECT_EQ(record.EventId, c.eventId) << c.name;
        EXPECT_EQ(record.HasParams, c.hasParams) << c.name;
        EXPECT_EQ(record.DataType, c.dataType) << c.name;
    }

    // Only the description that declares an event knows it.
    TraPropRec record;
    EXPECT_FALSE(textDescription->GetPropRec(QStringLiteral("OnCalc"), record));
    // Asking for parameters of an undeclared event gives an empty list rather than throwing.
    EXPECT_EQ(textDescription->GetParams(QStringLiteral("OnCalc")).Count(), 0);
    EXPECT_EQ(
        calcDescription->GetParams(QStringLiteral("oncalc")).ParamByName(QStringLiteral("THEVALUE")).DataType,
        daVariant);
}

TEST_F(ScriptingEvents, ALaterDescriptionOfTheSameClassReplacesTheEarlierOne)
{
    auto *replacement = new TScriptedTextRTTI;
    raRegisterRTTI(replacement); // frees textDescription
    // The replaced description is already freed, so TearDown must unregister the new one instead.
    textDescription = replacement;
    EXPECT_EQ(raGetRTTI(&TScriptedDBText::staticMetaObject), replacement);
}

// Describes a class by name only, as the host's stretchable description does.
class TScriptedDBTextByNameRTTI : public TraRTTI
{
public:
    // Names its class by text only; the metaobject is found only once that class is registered
    // with the class registry.
    TScriptedDBTextByNameRTTI() : TraRTTI(QStringLiteral("TScriptedDBText")) { }
};

TEST_F(ScriptingEvents, DescriptionsByClassNameAreFoundThroughTheChain)
{
    // The host's stretchable description is likewise given by class name.
    EXPECT_EQ(TraTppStretchableRTTI().RefClassName(), "TppStretchable");

    auto *byName = new TScriptedDBTextByNameRTTI;
    raRegisterRTTI(byName);
    // The by-name description matches TScriptedDBText exactly and so is nearer than
    // TScriptedText's.
    EXPECT_EQ(raGetRTTI(&TScriptedDBText::staticMetaObject), byName);
    EXPECT_EQ(raGetRTTI(&TScriptedText::staticMetaObject), textDescription);

    // The described class itself is known once it is registered with the class registry.
    EXPECT_EQ(byName->RefClass(), nullptr);
    ppRegisterClass<TScriptedDBText>();
    EXPECT_EQ(byName->RefClass(), &TScriptedDBText::staticMetaObject);
    // Undone in reverse order; once byName is unregistered, lookup falls back to TScriptedText's
    // description.
    ppUnregisterClass(&TScriptedDBText::staticMetaObject);
    raUnRegisterRTTI(byName);
    EXPECT_EQ(raGetRTTI(&TScriptedDBText::staticMetaObject), textDescription);
}

// Builds the same four parameters as the OnFormat description, with no addresses set, returned as
// a fresh list for each caller.
TraParamList formatParams()
{
    TraParamList params;
    params.AddParam(QStringLiteral("DisplayFormat"), daString)
        .AddParam(QStringLiteral("DataType"), daEnum, nullptr, QStringLiteral("tppDataType"))
        .AddParam(QStringLiteral("Value"), daVariant)
        .AddParam(QStringLiteral("theText"), daString, nullptr, {}, true);
    return params;
}

TEST(TraParamList, FindsParamsByNameIgnoringCase)
{
    const TraParamList params = formatParams();
    const struct
    {
        const char *name;
        int index;
    } cases[] = {{"DisplayFormat", 0}, {"datatype", 1}, {"VALUE", 2}, {"TheText", 3}, {"Text", -1}, {"", -1}};
    for (const auto &c : cases) {
        EXPECT_EQ(params.IndexOfParam(QString::fromLatin1(c.name)), c.index) << c.name;
        if (c.index >= 0) {
            EXPECT_EQ(&params.ParamByName(QString::fromLatin1(c.name)), &params.Params(c.index)) << c.name;
        }
    }
    // ParamByName throws where IndexOfParam answers -1 for the same unknown name.
    EXPECT_THROW(params.ParamByName(QStringLiteral("Text")), Exception);
    // Four parameters make indices 0 to 3 valid, so 4 throws.
    EXPECT_THROW(params.Params(4), Exception);
    // A second name that differs only in case counts as a duplicate and is refused.
    EXPECT_THROW(formatParams().AddParam(QStringLiteral("thetext"), daString), Exception);
}

TEST(TraParamList, TypedAccessMatchesTheDeclaredType)
{
    TraParamList params;
    params.AddParam(QStringLiteral("Flag"), daBoolean, nullptr, {}, true)
        .AddParam(QStringLiteral("Count"), daInteger, nullptr, {}, true)
        .AddParam(QStringLiteral("Amount"), daExtended, nullptr, {}, true)
        .AddParam(QStringLiteral("When"), daDate, nullptr, {}, true)
        .AddParam(QStringLiteral("Kind"), daEnum, nullptr, QStringLiteral("TppDataType"), true)
        .AddParam(QStringLiteral("Control"), daObject, &TComponent::staticMetaObject, {}, true);
    bool flag = false;
    int count = 0;
    double amount = 0;
    TDateTime when;
    TppDataType kind = dtString;
    QObject *control = nullptr;
    // The addresses follow the order of the AddParam calls, so index i binds each parameter to its
    // matching variable.
    void *const variables[] = {&flag, &count, &amount, &when, &kind, &control};
    for (int i = 0; i < params.Count(); ++i)
        params.SetParamValue(i, variables[i]);

    TComponent component;
    // Each write stores through the bound address, so the local variables below change.
    params.SetParamValue(0, true);
    params.SetParamValue(1, 12);
    params.SetParamValue(2, 2.5);
    params.SetParamValue(3, TDateTime(45000));
    params.SetParamValue(4, dtMemo);
    params.SetParamValue(5, static_cast<QObject *>(&component));
    EXPECT_TRUE(flag);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(amount, 2.5);
    EXPECT_EQ(when, TDateTime(45000));
    EXPECT_EQ(kind, dtMemo);
    EXPECT_EQ(control, &component);
    EXPECT_EQ(params.GetParamValue<int>(QStringLiteral("count")), 12);
    EXPECT_EQ(params.GetParamValue<TppDataType>(4), dtMemo);

    // Every wrong type is refused, for reading as for writing, and the variables stay as they were.
    const struct
    {
        int index;
        std::function<void()> access;
        const char *message;
    } mismatches[] = {
        {0, [&] { params.GetParamValue<int>(0); }, "Parameter Flag is of type daBoolean, not daInteger"},
        {1, [&] { params.SetParamValue(1, qint64(3)); }, "Parameter Count is of type daInteger, not daInt64"},
        {2, [&] { params.SetParamValue(2, 2.5f); }, "Parameter Amount is of type daExtended, not daSingle"},
        {3, [&] { params.GetParamValue<double>(3); }, "Parameter When is of type daDate, not daDouble"},
        {4, [&] { params.SetParamValue(4, TOperation::opRemove); },
         "Parameter Kind is of type TppDataType, not TOperation"},
        {4, [&] { params.GetParamValue<int>(4); }, "Parameter Kind is of type TppDataType, not daInteger"},
        {5, [&] { params.GetParamValue<const QMetaObject *>(5); },
         "Parameter Control is of type daObject, not daClass"},
    };
    for (const auto &m : mismatches) {
        try {
            m.access();
            // Reached only if the access did not throw.
            ADD_FAILURE() << m.message;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), m.message);
        }
    }
    // The refused writes left every variable holding the value written before them.
    EXPECT_TRUE(flag);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(amount, 2.5);
    EXPECT_EQ(kind, dtMemo);
}

TEST(TraParamList, CopiedDescriptionPointsAtNothing)
{
    TraParamList params = formatParams();
    QString text = QStringLiteral("kept");
    params.SetParamValue(QStringLiteral("theText"), &text);

    // The copy keeps name, type, by-reference flag and enum type name but no address.
    const TraParamList copy = params.CopyDescription();
    ASSERT_EQ(copy.Count(), 4);
    for (int i = 0; i < copy.Count(); ++i) {
        EXPECT_EQ(copy.Params(i).Name, params.Params(i).Name);
        EXPECT_EQ(copy.Params(i).DataType, params.Params(i).DataType);
        EXPECT_EQ(copy.Params(i).ByReference, params.Params(i).ByReference);
        EXPECT_EQ(copy.Params(i).Address, nullptr);
    }
    EXPECT_EQ(copy.Params(1).EnumTypeName, "tppDataType");
    // The original still reads through its address after the copy is made.
    EXPECT_EQ(params.GetParamValue<QString>(3), "kept");
    // Reading a parameter with no address throws rather than reading through a null pointer.
    try {
        copy.GetParamValue<QString>(3);
        ADD_FAILURE() << "read through a copied description";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Parameter theText has no value");
    }
}

TEST(TraDataType, ScriptsSeeEngineTypesAsTheirOwn)
{
    const struct
    {
        TppDataType engineType;
        TraDataType scriptType;
    } cases[] = {
        {dtBoolean, daBoolean}, {dtDate, daDate},         {dtTime, daTime},         {dtDateTime, daDateTime},
        {dtInteger, daInteger}, {dtLongint, daInteger},   {dtLargeInt, daInt64},    {dtSingle, daSingle},
        {dtDouble, daDouble},   {dtExtended, daExtended}, {dtCurrency, daCurrency}, {dtChar, daChar},
        {dtString, daString},   {dtMemo, daString},       {dtBLOB, daString},       {dtGraphic, daObject},
        {dtVariant, daVariant}, {dtNotKnown, daVariant},
    };
    // Several engine types fold into one script type, for example dtMemo and dtBLOB both become
    // daString and dtNotKnown becomes daVariant.
    for (const auto &c : cases)
        EXPECT_EQ(raDataTypeName(raDataTypeFromppDataType(c.engineType)), raDataTypeName(c.scriptType))
            << ppDataTypeName(c.engineType).toStdString();
}

TEST(HostDescriptions, PrintableComponentsAreSeenThroughTheStretchablesFromTheStart)
{
    // Nothing in this test registers a description: the library did as it loaded.
    const TraRTTI *description = raGetRTTI(&TppLabel::staticMetaObject);
    // ASSERT, because description is dereferenced on the next line.
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->RefClassName(), QStringLiteral("TppStretchable"));
    // Label and memo resolve to the very same description object.
    EXPECT_EQ(raGetRTTI(&TppMemo::staticMetaObject), description);
    // A component that cannot stretch has no description of its own kind.
    EXPECT_EQ(raGetRTTI(&TppShape::staticMetaObject), nullptr);
    // Registering again keeps the one there is, so nobody holding it is left with a freed one.
    raRegisterHostRTTI();
    // Registering again leaves the same object in place rather than a new one.
    EXPECT_EQ(raGetRTTI(&TppLabel::staticMetaObject), description);
}

} // namespace

#include "ScriptingTest.moc"
