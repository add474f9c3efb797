// Source/components/VandrelControls_EditorRegistry.cpp
//
// The properties editor base form and the registry that tells a component which editor class edits it.
#include "Source/components/VandrelControls.h"
#include "Source/components/VandrelControls_p.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <algorithm>
#include <memory>

// ---- Editor base form ---------------------------------------------------------------------------

tVandrelPropertiesEditorForm::tVandrelPropertiesEditorForm(TComponent *owner, TVandrelCustomComponent *)
    : QWidget(nullptr, Qt::Window)
{
    // Nobody keeps the editor: closing the window is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // A widget cannot be the child of a non-widget, so an owner frees the editor with itself instead.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

tVandrelPropertiesEditorForm::~tVandrelPropertiesEditorForm() = default;

void tVandrelPropertiesEditorForm::PropertyChange() { }

void tVandrelPropertiesEditorForm::closeEvent(QCloseEvent *event)
{
    // An edit commits its value when the user leaves it; closing the window is leaving it too.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()); edit && isAncestorOf(edit))
        Q_EMIT edit->editingFinished();
    if (TVandrelCustomComponent *component = EditedComponent();
        component && component->GetPropertiesEditor() == this)
        component->SetPropertiesEditor(nullptr);
    event->accept();
}

tVandrelPropertiesEditorForm *tVandrelPropertiesEditorForm::CreateEditor(const QMetaObject *editorClass,
                                                                         TComponent *owner,
                                                                         TVandrelCustomComponent *component)
{
    if (!editorClass || !editorClass->inherits(&tVandrelPropertiesEditorForm::staticMetaObject))
        return nullptr;
    // The constructor is found by its signature, so every editor class declares its own invokable
    // (owner, component) constructor; one that does not gives no editor.
    QObject *created
        = editorClass->newInstance(Q_ARG(TComponent *, owner), Q_ARG(TVandrelCustomComponent *, component));
    return qobject_cast<tVandrelPropertiesEditorForm *>(created);
}

// ---- Registry -----------------------------------------------------------------------------------

namespace {

struct EditorEntry
{
    QString componentClassName;
    tVandrelPropertiesEditorClass editorClass = nullptr;
};

// Kept sorted by class name without regard to case, one entry per name, so the order of the
// registrations never matters.
using EditorRegistry = QList<EditorEntry>;

std::unique_ptr<EditorRegistry> &registry()
{
    static std::unique_ptr<EditorRegistry> list;
    return list;
}

bool nameLess(const QString &left, const QString &right)
{
    return QString::compare(left, right, Qt::CaseInsensitive) < 0;
}

// The entry with this class name, or where it would be inserted.
EditorRegistry::iterator findPosition(EditorRegistry &list, const QString &className)
{
    return std::lower_bound(list.begin(), list.end(), className,
                            [](const EditorEntry &entry, const QString &name) {
                                return nameLess(entry.componentClassName, name);
                            });
}

bool isEntryFor(const EditorRegistry &list, EditorRegistry::const_iterator position, const QString &className)
{
    return position != list.cend()
        && QString::compare(position->componentClassName, className, Qt::CaseInsensitive) == 0;
}

} // namespace

void VandrelRegisterPropertiesEditor(const QMetaObject *componentClass,
                                     tVandrelPropertiesEditorClass editorClass)
{
    if (!componentClass)
        return;
    if (!registry())
        registry() = std::make_unique<EditorRegistry>();
    EditorRegistry &list = *registry();

    const QString className = QString::fromLatin1(componentClass->className());
    const auto position = findPosition(list, className);
    if (isEntryFor(list, position, className)) {
        if (editorClass)
            position->editorClass = editorClass;
        else
            list.erase(position);
    } else if (editorClass) {
        list.insert(position, {className, editorClass});
    }
}

void VandrelUnRegisterPropertiesEditor(tVandrelPropertiesEditorClass editorClass)
{
    if (!registry())
        return;
    EditorRegistry &list = *registry();
    // One call removes one entry, even when the editor serves several component classes.
    const auto position = std::find_if(list.begin(), list.end(), [editorClass](const EditorEntry &entry) {
        return entry.editorClass == editorClass;
    });
    if (position != list.end())
        list.erase(position);
}

tVandrelPropertiesEditorClass VandrelFindPropertiesEditor(const QMetaObject *componentClass)
{
    if (!registry())
        return nullptr;
    EditorRegistry &list = *registry();
    // A class with no editor of its own is edited by its nearest ancestor's editor.
    for (const QMetaObject *cls = componentClass; cls; cls = cls->superClass()) {
        const QString className = QString::fromLatin1(cls->className());
        const auto position = findPosition(list, className);
        if (isEntryFor(list, position, className))
            return position->editorClass;
    }
    return nullptr;
}

void VandrelFreePropertiesEditors()
{
    registry().reset();
}

// ---- Unit start and end -------------------------------------------------------------------------

void qxStartEditorRegistry()
{
    // Only the holder, not the list: constructing it while the library starts keeps it alive until
    // the end of the unit has run, whenever the first registration comes.
    registry();
}

void qxEndEditorRegistry()
{
    VandrelFreePropertiesEditors();
}
