// tests/host/TemplateTest.cpp — writing component trees as template text and reading them back.
#include "Host/template/Template.h"
#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Collection.h"
#include "Host/model/Graphics.h"
#include "Host/report/HostComponents.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ppColors;
using namespace ppGraphicsEnums;

namespace {

// A collection item whose Caption and Width are published straight from its fields, giving the
// Columns collection of TSample something to write and read for each item; Width starts at 10.
class TSampleItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Width MEMBER FWidth)

public:
    using TCollectionItem::TCollectionItem;
    QString FCaption;
    int FWidth = 10;
};

// A component with one published property of every kind a template stores.
class TSample : public TComponent
{
    Q_OBJECT

public:
    // Q_ENUM registers the value names with the meta-object, so Align can be written by name, and
    // the reader can check a name such as taDiagonal or a number such as 9007 against TAlign and
    // refuse it.
    enum TAlign { taLeft, taRight, taCenter };
    Q_ENUM(TAlign)

private:
    // The properties below cover text, 32- and 64-bit integers, floating point, bool, enum, a
    // colour held as int, a string list, bytes, a nested object, a component reference and a
    // collection. Secret is STORED false, so it stays out of the text even though IsPropertyStored
    // returns true for it.
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Count MEMBER FCount)
    Q_PROPERTY(qint64 Big MEMBER FBig)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(bool Visible MEMBER FVisible)
    Q_PROPERTY(TAlign Align MEMBER FAlign)
    Q_PROPERTY(int BackColor MEMBER FBackColor)
    Q_PROPERTY(QStringList Lines MEMBER FLines)
    Q_PROPERTY(QByteArray Data MEMBER FData)
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(TSample *Partner READ Partner WRITE SetPartner)
    Q_PROPERTY(TCollection *Columns READ Columns)
    Q_PROPERTY(QString Secret MEMBER FSecret STORED false)
    Q_PROPERTY(QString Conditional MEMBER FConditional)

public:
    // Font and Columns are created here, owned by this component, and have READ accessors only, so
    // a template reaches them through dotted names such as Font.Style. The lambda builds each
    // TSampleItem when the collection adds an item.
    explicit TSample(TComponent *owner = nullptr)
        : TComponent(owner), FFont(new TFont(this)),
          FColumns(new TCollection([](TCollection *c) { return new TSampleItem(c); }, this))
    {
    }

    TFont *Font() const { return FFont; }
    TCollection *Columns() const { return FColumns; }
    TSample *Partner() const { return FPartner; }
    // FreeNotification asks the partner to call Notification when it is freed, so the pointer can
    // be cleared; a null partner is stored without asking for notification.
    void SetPartner(TSample *partner)
    {
        FPartner = partner;
        if (partner)
            FreeNotification(partner);
    }
    // Without this reset Partner would go on returning a freed partner; the global-resolver test
    // deletes a referenced component and expects null here.
    void Notification(TComponent *component, TOperation operation) override
    {
        if (operation == opRemove && component == FPartner)
            FPartner = nullptr;
    }
    // Only Conditional depends on state: it is written while Count is above zero, so Count = 3
    // writes it and the default Count = 0 leaves it out. Every other name returns true.
    bool IsPropertyStored(const char *name) const override
    {
        return qstrcmp(name, "Conditional") != 0 || FCount > 0;
    }
    // Appends the name after the base class has run, so tests can check the order in which the
    // reader calls Loaded and that each component gets it once.
    void Loaded() override
    {
        TComponent::Loaded();
        loadedCalls.append(Name());
    }

    QString FCaption;
    int FCount = 0;
    qint64 FBig = 0;
    double FRatio = 1.0;
    bool FVisible = true;
    TAlign FAlign = taLeft;
    int FBackColor = clWhite;
    QStringList FLines;
    QByteArray FData;
    QString FSecret;
    QString FConditional;
    TFont *FFont;
    TCollection *FColumns;
    TSample *FPartner = nullptr;

    // Shared by every instance and every test, so SetUp clears it before each test.
    static QStringList loadedCalls;
};
QStringList TSample::loadedCalls;

// Frees what it owns once it is loaded, as a component does that rebuilds its parts.
class TPruningSample : public TSample
{
    Q_OBJECT

public:
    using TSample::TSample;
    // Calls the base first so its own name is still recorded, then frees its owned components,
    // including any the reader has not yet given Loaded; the pruning test expects those to be
    // skipped.
    void Loaded() override
    {
        TSample::Loaded();
        DestroyComponents();
    }
};

class TemplateTest : public ::testing::Test
{
protected:
    // Registration lets the reader create both classes from the class names in the text.
    void SetUp() override
    {
        ppRegisterClass<TSample>();
        ppRegisterClass<TPruningSample>();
        TSample::loadedCalls.clear();
    }

    // The new component is owned by owner and freed with it, so callers never delete it
    // themselves.
    static TSample *sample(TComponent *owner, const char *name)
    {
        auto *s = new TSample(owner);
        s->SetName(QString::fromLatin1(name));
        return s;
    }
};

// Caption, Ratio, Visible and the other fields keep their defaults and are left out. Secret is
// left out despite its value, Conditional appears because Count is 3, and the owned child is
// written nested after the properties, two spaces deeper.
TEST_F(TemplateTest, WritesOnlyWhatDiffersFromTheDefaults)
{
    TSample root;
    root.SetName(QStringLiteral("Root"));
    root.FCount = 3;
    root.FFont->SetStyle(fsBold | fsUnderline);
    root.FSecret = QStringLiteral("never written");
    root.FConditional = QStringLiteral("written when Count > 0");
    sample(&root, "Child");

    const QString text = ppWriteComponent(&root);
    EXPECT_EQ(text,
              QStringLiteral("object Root: TSample\n"
                             "  Count = 3\n"
                             "  Font.Style = [fsBold, fsUnderline]\n"
                             "  Conditional = 'written when Count > 0'\n"
                             "  object Child: TSample\n"
                             "  end\n"
                             "end\n"));
}

TEST_F(TemplateTest, RoundTripsEveryKindOfProperty)
{
    TSample root;
    root.SetName(QStringLiteral("Root"));
    TSample *a = sample(&root, "A");
    TSample *b = sample(a, "B");
    a->FCaption = QStringLiteral("It's 'quoted'\r\nand\ttabbed — ünïcode");
    a->FCount = -42;
    a->FBig = 9007199254740993LL;
    a->FRatio = 0.1;
    a->FVisible = false;
    a->FAlign = TSample::taCenter;
    a->FBackColor = clBtnFace;
    a->FLines = {QStringLiteral("one"), QString(), QStringLiteral("th'ree")};
    a->FData = QByteArray::fromHex("00FF10A5");
    a->FFont->SetName(QStringLiteral("Courier New"));
    a->FFont->SetColor(0x00123456);
    // The two refer to each other. Properties are written before nested objects, so the reader
    // meets Partner = B on A before B exists and must resolve it once B has been created.
    a->SetPartner(b);
    b->SetPartner(a);
    auto *item = static_cast<TSampleItem *>(a->FColumns->Add());
    item->FCaption = QStringLiteral("First");
    // The second item keeps its defaults, so the count of 2 below shows that an item with nothing
    // to write still comes back.
    a->FColumns->Add();

    const QString text = ppWriteComponent(&root);
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    ASSERT_NE(copy, nullptr);
    auto *a2 = qobject_cast<TSample *>(copy->FindComponent(QStringLiteral("A")));
    ASSERT_NE(a2, nullptr);
    auto *b2 = qobject_cast<TSample *>(a2->FindComponent(QStringLiteral("B")));
    ASSERT_NE(b2, nullptr);

    EXPECT_EQ(a2->FCaption, a->FCaption);
    EXPECT_EQ(a2->FCount, -42);
    EXPECT_EQ(a2->FBig, 9007199254740993LL);
    EXPECT_EQ(a2->FRatio, 0.1);
    EXPECT_FALSE(a2->FVisible);
    EXPECT_EQ(a2->FAlign, TSample::taCenter);
    EXPECT_EQ(a2->FBackColor, clBtnFace);
    EXPECT_EQ(a2->FLines, a->FLines);
    EXPECT_EQ(a2->FData, a->FData);
    EXPECT_TRUE(*a2->FFont == *a->FFont);
    // Each nested object is owned by the object around it, which is why B is looked up through A2
    // instead of the root.
    EXPECT_EQ(a2->Partner(), b2); // references point into the new tree, not the old one
    EXPECT_EQ(b2->Partner(), a2);
    ASSERT_EQ(a2->FColumns->Count(), 2);
    EXPECT_EQ(static_cast<TSampleItem *>(a2->FColumns->Items(0))->FCaption, QStringLiteral("First"));
    // Writing the copy gives the same text, so reading lost or added nothing that the writer
    // stores.
    EXPECT_EQ(ppWriteComponent(copy.get()), text);
    // A colour with a name is written by that name, not as a number.
    EXPECT_TRUE(text.contains(QStringLiteral("BackColor = clBtnFace"))) << text.toStdString();
    // Loaded runs once per component, owner before the components it owns.
    EXPECT_EQ(TSample::loadedCalls, (QStringList {"Root", "A", "B"}));
    EXPECT_FALSE(a2->IsLoading());
}

// Each value must be written in the digits given here and read back exactly equal. Only 1e300 uses
// an exponent; the other cases are written as plain digits without trailing zeros.
TEST_F(TemplateTest, WritesMeasurementsAsPlainDigitsThatReadBackExactly)
{
    const struct
    {
        double value;
        const char *written;
    } cases[] = {
        {100000, "100000"},           {0.25, "0.25"},         {-2.5, "-2.5"},    {0.1, "0.1"},
        {1234567.125, "1234567.125"}, {0.000001, "0.000001"}, {1e300, "1e+300"}, {0, "0"},
    };
    for (const auto &c : cases) {
        TSample root;
        root.SetName(QStringLiteral("Root"));
        root.FRatio = c.value;
        const QString text = ppWriteComponent(&root);
        EXPECT_TRUE(text.contains(QStringLiteral("  Ratio = %1\n").arg(QLatin1String(c.written))))
            << c.written << " in\n"
            << text.toStdString();
        std::unique_ptr<TComponent> copy(ppReadComponent(text));
        ASSERT_NE(copy, nullptr);
        auto *read = qobject_cast<TSample *>(copy.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->FRatio, c.value) << c.written;
    }
}

// The text uses forms the writer does not produce: a string joined with + across lines, #13#10
// character codes between quoted parts, a $ hex integer, an integer for a double, lowercase false,
// an empty set and an object without a name.
TEST_F(TemplateTest, ReadsTheHandWrittenForms)
{
    const QString text = QStringLiteral("object Root: TSample\n"
                                        "  Caption = 'long ' +\n"
                                        "    'text'#13#10'next'\n"
                                        "  BackColor = $000000FF\n"
                                        "  Ratio = 2\n"
                                        "  Visible = false\n"
                                        "  Font.Style = []\n"
                                        "  object TSample\n" // unnamed
                                        "  end\n"
                                        "end\n");
    std::unique_ptr<TComponent> root(ppReadComponent(text));
    auto *sampleRoot = qobject_cast<TSample *>(root.get());
    ASSERT_NE(sampleRoot, nullptr);
    // The quoted parts and the #13 and #10 codes join into one string with a carriage return and
    // line feed.
    EXPECT_EQ(sampleRoot->FCaption, QStringLiteral("long text\r\nnext"));
    EXPECT_EQ(sampleRoot->FBackColor, clRed);
    EXPECT_EQ(sampleRoot->FRatio, 2.0);
    EXPECT_FALSE(sampleRoot->FVisible);
    // The unnamed object is still created and owned by the root.
    EXPECT_EQ(sampleRoot->ComponentCount(), 1);
}

// Lines can be given directly or through .Strings. Inside a list a doubled quote stands for one
// quote, line breaks between items are allowed, and ( ) gives an empty list.
TEST_F(TemplateTest, ReadsAStringListInEitherForm)
{
    const struct
    {
        const char *property;
        QStringList expected;
    } cases[] = {
        {"Lines = ( 'a' 'b' )", {"a", "b"}},
        {"Lines.Strings = ( 'a' 'b' )", {"a", "b"}},
        {"Lines.Strings = (\n    'first line'\n    'it''s' )", {"first line", "it's"}},
        {"Lines.Strings = ( )", {}},
    };
    for (const auto &c : cases) {
        const QString text
            = QStringLiteral("object Root: TSample\n  %1\nend\n").arg(QLatin1String(c.property));
        std::unique_ptr<TComponent> root(ppReadComponent(text));
        EXPECT_EQ(qobject_cast<TSample *>(root.get())->FLines, c.expected) << c.property;
    }
}

// Part is read as a child of Pruner and is freed when Pruner is loaded, before its own Loaded
// call. After, which comes later, must still load normally.
TEST_F(TemplateTest, AComponentMayFreeWhatItOwnsWhenLoaded)
{
    const QString text = QStringLiteral("object Root: TSample\n"
                                        "  object Pruner: TPruningSample\n"
                                        "    object Part: TSample\n"
                                        "    end\n"
                                        "  end\n"
                                        "  object After: TSample\n"
                                        "  end\n"
                                        "end\n");
    std::unique_ptr<TComponent> root(ppReadComponent(text));
    EXPECT_EQ(root->FindComponent(QStringLiteral("Pruner"))->ComponentCount(), 0);
    // The part was freed before its turn came; everything else finished loading.
    EXPECT_EQ(TSample::loadedCalls, (QStringList {"Root", "Pruner", "After"}));
}

TEST_F(TemplateTest, BadInputNamesTheLineAndLeavesNothingBehind)
{
    const struct
    {
        const char *text;
        int line;
        const char *message;
    } cases[] = {
        {"object A: TSample\n  Count = 'x'\nend", 2, "32-bit integer expected for property Count"},
        {"object A: TSample\n  Nope = 1\nend", 2, "property 'Nope' does not exist in TSample"},
        {"object A: TSample\n  object B: TMissing\n  end\nend", 2, "Class TMissing not found"},
        {"object A: TSample\n  Align = taDiagonal\nend", 2, "'taDiagonal' is not a value of TAlign"},
        {"object A: TSample\n  Align = 9007\nend", 2, "9007 is not a value of"},
        {"object A: TSample\n  Font.Style = 64\nend", 2, "64 is not a set of"},
        {"object A: TSample\n  Partner = Ghost\nend", 2, "refers to a component 'Ghost' that does not exist"},
        {"object A: TSample\n  Partner = A.Font\nend", 2, "does not exist"},
        {"object A: TSample\n  Caption = 'open\nend", 2, "no closing quote"},
        {"object A: TSample\n  Count = 1\n", 3, "expected a property, 'object' or 'end'"},
        {"object A: TSample\nend\nend", 3, "after the last 'end'"},
        {"object A: TSample\n  Count = 99999999999\nend", 2, "32-bit integer expected"},
        {"object A: TSample\n  Data = { 0G }\nend", 2, "not a hexadecimal digit"},
        {"object A: TSample\n  Font.Style = [fsBold, fsHuge]\nend", 2, "'fsHuge' is not a member"},
        {"object A: TSample\n  Count.Deeper = 1\nend", 2, "Count has no properties of its own"},
        {"object A: TSample\n  Caption.Strings = ( 'a' )\nend", 2, "Caption has no properties of its own"},
        {"object A: TSample\n  Lines.Strings = 'a'\nend", 2, "A list ( ... ) expected for property Lines"},
        {"object A: TSample\n  Lines.Strings.More = ( 'a' )\nend", 2, "Lines has no properties of its own"},
        {"object A: TSample\n  object B: TSample\n  end\n  object b: TSample\n  end\nend", 4,
         "already exists"},
        {"object A: TFont\nend", 1, "TFont is not a component"},
        {"", 1, "expected 'object'"},
    };
    // TFont is registered so that the TFont case fails because TFont is not a component, not
    // because the class is unknown.
    ppRegisterClass<TFont>();
    for (const auto &c : cases) {
        TComponent owner;
        try {
            // The read is given an owner so that a failure can be checked for leaving partly read
            // components behind; a result that is wrongly accepted is deleted.
            delete ppReadComponent(QString::fromLatin1(c.text), &owner);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Template line %1: ").arg(c.line)))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(QLatin1String(c.message))) << error.Message().toStdString();
        }
        // After a failure the owner must hold nothing, whatever had already been created.
        EXPECT_EQ(owner.ComponentCount(), 0) << c.text;
    }
}

TEST_F(TemplateTest, AFontLargerThanPrintsIsRefusedWithItsLine)
{
    ppRegisterClass<TppLabel>();
    ppRegisterClass<TppMemo>();
    const struct
    {
        const char *className;
        const char *size;
        bool accepted;
    } cases[] = {
        {"TppLabel", "656", false},  {"TppMemo", "656", false},        {"TSample", "100000", false},
        {"TppLabel", "-656", false}, {"TppMemo", "2147483647", false}, {"TppLabel", "655", true},
        {"TppMemo", "12", true},     {"TSample", "-12", true},
    };
    for (const auto &c : cases) {
        const QString text = QStringLiteral("object A: %1\n  Font.Name = 'Arial'\n  Font.Size = %2\nend")
                                 .arg(QLatin1String(c.className), QLatin1String(c.size));
        TComponent owner;
        try {
            delete ppReadComponent(text, &owner);
            EXPECT_TRUE(c.accepted) << c.className << " " << c.size;
        } catch (const Exception &error) {
            EXPECT_FALSE(c.accepted) << error.what();
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Template line 3: Font.Size: ")))
                << error.what();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("at most 655"))) << error.what();
        }
    }
}

// 100000 unclosed levels must raise an Exception instead of recursing until the stack runs out,
// while exactly ppMaxTemplateDepth levels, each closed, read back.
TEST_F(TemplateTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("object TSample\n");
    EXPECT_THROW(ppReadComponent(text), Exception);

    QString allowed;
    for (int i = 0; i < ppMaxTemplateDepth; ++i)
        allowed += QStringLiteral("object TSample\n");
    for (int i = 0; i < ppMaxTemplateDepth; ++i)
        allowed += QStringLiteral("end\n");
    std::unique_ptr<TComponent> root(ppReadComponent(allowed));
    // Each level is owned by the one around it, so the root owns only the first.
    EXPECT_EQ(root->ComponentCount(), 1);
}

// Shared belongs to another owner, so it is written with its owner's name, and reading it back
// needs the resolver to turn Module.Shared into the object.
TEST_F(TemplateTest, ReferencesAcrossOwnersUseTheGlobalResolver)
{
    TComponent module;
    module.SetName(QStringLiteral("Module"));
    TSample *shared = sample(&module, "Shared");
    ppSetGlobalComponentResolver([&](const QString &name) -> TComponent * {
        return name == QLatin1String("Module.Shared") ? shared : nullptr;
    });

    TSample root;
    root.SetName(QStringLiteral("Root"));
    root.SetPartner(shared);
    const QString text = ppWriteComponent(&root);
    EXPECT_TRUE(text.contains(QStringLiteral("Partner = Module.Shared"))) << text.toStdString();
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    EXPECT_EQ(qobject_cast<TSample *>(copy.get())->Partner(), shared);
    // The resolver is cleared here because it captures shared and module, which are local to this
    // test.
    ppSetGlobalComponentResolver(nullptr);

    // Reading set the partner through SetPartner, which asked for notification, so deleting shared
    // clears the copy's reference.
    delete shared; // the copy hears of it and forgets the reference
    EXPECT_EQ(qobject_cast<TSample *>(copy.get())->Partner(), nullptr);
}

TEST_F(TemplateTest, SavingReplacesTheFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.rtm"));
    TSample root;
    root.SetName(QStringLiteral("Root"));
    root.FCount = 7;
    ppSaveComponentToFile(&root, path);
    std::unique_ptr<TComponent> loaded(ppLoadComponentFromFile(path));
    EXPECT_EQ(qobject_cast<TSample *>(loaded.get())->FCount, 7);

    // An object the template cannot hold fails the save and leaves the old file as it was.
    root.FCount = 8;
    // An object of an unregistered class makes the save throw. The file must still hold the
    // earlier save, Count 7, not the 8 set above.
    new TComponent(&root); // TComponent itself is not registered
    EXPECT_THROW(ppSaveComponentToFile(&root, path), Exception);
    std::unique_ptr<TComponent> again(ppLoadComponentFromFile(path));
    EXPECT_EQ(qobject_cast<TSample *>(again.get())->FCount, 7);

    // Both a file that does not exist and a directory that does not exist raise an Exception.
    EXPECT_THROW(ppLoadComponentFromFile(dir.filePath(QStringLiteral("missing.rtm"))), Exception);
    EXPECT_THROW(ppSaveComponentToFile(&root, dir.filePath(QStringLiteral("no/such/dir/x.rtm"))), Exception);
}

} // namespace

#include "TemplateTest.moc"
