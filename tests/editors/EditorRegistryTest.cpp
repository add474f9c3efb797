// tests/editors/EditorRegistryTest.cpp — which editor class edits a component class: registering,
// replacing, removing, the walk up the class chain, and creating an editor from its class.
#include "Source/components/VandrelControls.h"
#include "tests/support/GuiTestApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

// Component classes of the test. Two names differ in case only where that changes the order: a
// case-sensitive sort puts TBetaTestComponent first, the registry's order puts TalphaTestComponent first.
class TTestTextComponent : public TComponent
{
    Q_OBJECT
public:
    using TComponent::TComponent;
};

class TTestDBTextComponent : public TTestTextComponent
{
    Q_OBJECT
public:
    using TTestTextComponent::TTestTextComponent;
};

class TalphaTestComponent : public TComponent
{
    Q_OBJECT
public:
    using TComponent::TComponent;
};

class TBetaTestComponent : public TComponent
{
    Q_OBJECT
public:
    using TComponent::TComponent;
};

// Another spelling of TTestTextComponent's name, as a second registration would give it.
class TTESTTEXTCOMPONENT : public TComponent
{
    Q_OBJECT
public:
    using TComponent::TComponent;
};

class TTestTextEditor : public tVandrelPropertiesEditorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE TTestTextEditor(TComponent *owner, TVandrelCustomComponent *component)
        : tVandrelPropertiesEditorForm(owner, component), editedComponent(component), constructed(true)
    {
    }

    TVandrelCustomComponent *editedComponent;
    bool constructed;
};

class TTestShapeEditor : public tVandrelPropertiesEditorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE TTestShapeEditor(TComponent *owner, TVandrelCustomComponent *component)
        : tVandrelPropertiesEditorForm(owner, component)
    {
    }
};

// Forgot its own invokable constructor: the meta-object cannot build it.
class TTestEditorWithoutConstructor : public tVandrelPropertiesEditorForm
{
    Q_OBJECT
public:
    TTestEditorWithoutConstructor() : tVandrelPropertiesEditorForm(nullptr, nullptr) { }
};

namespace {

const QMetaObject *const textClass = &TTestTextComponent::staticMetaObject;
const QMetaObject *const dbTextClass = &TTestDBTextComponent::staticMetaObject;
const QMetaObject *const alphaClass = &TalphaTestComponent::staticMetaObject;
const QMetaObject *const betaClass = &TBetaTestComponent::staticMetaObject;
const QMetaObject *const textEditor = &TTestTextEditor::staticMetaObject;
const QMetaObject *const shapeEditor = &TTestShapeEditor::staticMetaObject;

// Every test starts without a registry, as a process does. Afterwards the unit is started afresh, so the
// other tests of this program find the registrations and classes the library's start makes.
class EditorRegistry : public ::testing::Test
{
protected:
    void SetUp() override { VandrelFreePropertiesEditors(); }
    void TearDown() override
    {
        VandrelFreePropertiesEditors();
        VandrelControlsFinalization();
        VandrelControlsInitialization();
    }
};

} // namespace

TEST_F(EditorRegistry, WithoutRegistryNoClassHasAnEditor)
{
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), nullptr);
    VandrelUnRegisterPropertiesEditor(textEditor); // nothing to remove from
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), nullptr);

    VandrelRegisterPropertiesEditor(textClass, textEditor);
    ASSERT_EQ(VandrelFindPropertiesEditor(textClass), textEditor);
    VandrelControlsFinalization(); // the end of the unit frees the registry
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), nullptr);
}

TEST_F(EditorRegistry, ClassWithoutEntryGetsItsNearestAncestorsEditor)
{
    VandrelRegisterPropertiesEditor(textClass, textEditor);

    EXPECT_EQ(VandrelFindPropertiesEditor(dbTextClass), textEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), textEditor);
    // No registered class anywhere up the chain: no editor.
    EXPECT_EQ(VandrelFindPropertiesEditor(alphaClass), nullptr);
    EXPECT_EQ(VandrelFindPropertiesEditor(&TComponent::staticMetaObject), nullptr);
    EXPECT_EQ(VandrelFindPropertiesEditor(nullptr), nullptr);

    // An entry of its own wins over the ancestor's.
    VandrelRegisterPropertiesEditor(dbTextClass, shapeEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(dbTextClass), shapeEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), textEditor);
}

TEST_F(EditorRegistry, RegisteringAgainReplacesAndRegisteringNoEditorRemoves)
{
    VandrelRegisterPropertiesEditor(textClass, nullptr); // no entry and no editor: nothing happens
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), nullptr);

    VandrelRegisterPropertiesEditor(textClass, textEditor);
    VandrelRegisterPropertiesEditor(textClass, shapeEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), shapeEditor);

    // Class names are one key whatever their case.
    VandrelRegisterPropertiesEditor(&TTESTTEXTCOMPONENT::staticMetaObject, textEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), textEditor);

    VandrelRegisterPropertiesEditor(textClass, nullptr);
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), nullptr);
    EXPECT_EQ(VandrelFindPropertiesEditor(&TTESTTEXTCOMPONENT::staticMetaObject), nullptr);
}

TEST_F(EditorRegistry, UnregisteringAnEditorRemovesItsFirstEntryInNameOrderOnly)
{
    VandrelRegisterPropertiesEditor(betaClass, textEditor);
    VandrelRegisterPropertiesEditor(alphaClass, textEditor);
    VandrelRegisterPropertiesEditor(textClass, shapeEditor);

    VandrelUnRegisterPropertiesEditor(textEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(alphaClass), nullptr);
    EXPECT_EQ(VandrelFindPropertiesEditor(betaClass), textEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), shapeEditor);

    VandrelUnRegisterPropertiesEditor(textEditor);
    EXPECT_EQ(VandrelFindPropertiesEditor(betaClass), nullptr);

    VandrelUnRegisterPropertiesEditor(textEditor); // none left: nothing else goes
    EXPECT_EQ(VandrelFindPropertiesEditor(textClass), shapeEditor);
}

// ---- Creating editors ---------------------------------------------------------------------------

class EditorCreation : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiTestApplication(); }

    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(EditorCreation, BuildsTheEditorClassThroughItsConstructor)
{
    tVandrelPropertiesEditorForm *editor
        = tVandrelPropertiesEditorForm::CreateEditor(textEditor, nullptr, nullptr);
    ASSERT_NE(editor, nullptr);
    auto *textForm = qobject_cast<TTestTextEditor *>(editor);
    ASSERT_NE(textForm, nullptr) << editor->metaObject()->className();
    EXPECT_TRUE(textForm->constructed);
    EXPECT_EQ(textForm->editedComponent, nullptr);
    // Nobody owns it: a window of its own that frees itself when closed.
    EXPECT_EQ(editor->parent(), nullptr);
    EXPECT_TRUE(editor->isWindow());
    EXPECT_TRUE(editor->testAttribute(Qt::WA_DeleteOnClose));
    delete editor;
}

TEST_F(EditorCreation, RefusesClassesThatAreNotEditorsOrCannotBeBuilt)
{
    EXPECT_EQ(tVandrelPropertiesEditorForm::CreateEditor(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(tVandrelPropertiesEditorForm::CreateEditor(textClass, nullptr, nullptr), nullptr);
    EXPECT_EQ(tVandrelPropertiesEditorForm::CreateEditor(&TTestEditorWithoutConstructor::staticMetaObject,
                                                         nullptr, nullptr),
              nullptr);
}

TEST_F(EditorCreation, ClosedEditorFreesItself)
{
    QPointer<tVandrelPropertiesEditorForm> editor
        = tVandrelPropertiesEditorForm::CreateEditor(shapeEditor, nullptr, nullptr);
    ASSERT_TRUE(editor);
    editor->show();
    editor->PropertyChange(); // the base copies nothing and must not fail
    EXPECT_TRUE(editor->close());
    runDeferredDeletes();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(EditorCreation, EditorWithAnOwnerGoesWithIt)
{
    auto *owner = new TComponent;
    QPointer<tVandrelPropertiesEditorForm> editor
        = tVandrelPropertiesEditorForm::CreateEditor(textEditor, owner, nullptr);
    ASSERT_TRUE(editor);
    delete owner;
    EXPECT_TRUE(editor.isNull());

    // Closed first, the editor is gone before its owner, which then frees nothing twice.
    auto *secondOwner = new TComponent;
    QPointer<tVandrelPropertiesEditorForm> closed
        = tVandrelPropertiesEditorForm::CreateEditor(textEditor, secondOwner, nullptr);
    ASSERT_TRUE(closed);
    closed->close();
    runDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
    delete secondOwner;
}

#include "EditorRegistryTest.moc"
