// tests/designer/DesignRoundTripTest.cpp — every demo module opened in the designer and saved unchanged:
// opening records no change, and saving keeps the objects and values the author wrote, adding none.
#include "tests/designer/DesignerWindowFixture.h"

#include "Host/model/ClassRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

using namespace designertest;

QStringList demoModules()
{
    const QDir folder(QStringLiteral(VANDREL_DEMO_DIR));
    QStringList paths;
    for (const QString &name : folder.entryList({QStringLiteral("*.rtm")}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

// What a template text names, read from its lines rather than through the reader (which would fill in
// what the text leaves out): the path of every object, and the properties each one sets by name.
struct NamedContents
{
    QStringList objects; // "Module/Report/Detail/Label1: TQxText", in text order
    QHash<QString, QSet<QString>> properties; // object path -> the property names written for it
    QHash<QString, QString> classOf; // object path -> class name
};

// Hand-written modules spell a few properties as their authors know them: a string list by its Strings,
// a text's Alignment (which the template keeps as TextAlignment).
QString canonicalName(QString property)
{
    if (property.endsWith(QLatin1String(".Strings")))
        property.chop(int(qstrlen(".Strings")));
    if (property == QLatin1String("Alignment"))
        return QStringLiteral("TextAlignment");
    return property;
}

NamedContents namedContents(const QString &text)
{
    static const QRegularExpression objectLine(QStringLiteral(R"(^\s*object\s+(?:(\w+)\s*:\s*)?(\w+)\s*$)"));
    static const QRegularExpression propertyLine(QStringLiteral(R"(^\s*([A-Za-z_][\w.]*)\s*=)"));
    static const QRegularExpression itemLine(QStringLiteral(R"(^\s*item\s*$)"));
    static const QRegularExpression endLine(QStringLiteral(R"(^\s*end\s*$)"));
    NamedContents contents;
    QStringList path;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto object = objectLine.match(line); object.hasMatch()) {
            const QString name = object.captured(1).isEmpty()
                ? QLatin1Char('<') + object.captured(2) + QLatin1Char('>')
                : object.captured(1);
            path.append(name);
            const QString key = path.join(QLatin1Char('/'));
            contents.objects.append(key + QStringLiteral(": ") + object.captured(2));
            contents.classOf.insert(key, object.captured(2));
        } else if (itemLine.match(line).hasMatch()) {
            path.append(QStringLiteral("item"));
        } else if (endLine.match(line).hasMatch()) {
            if (!path.isEmpty())
                path.removeLast();
        } else if (const auto property = propertyLine.match(line); property.hasMatch() && !path.isEmpty()) {
            contents.properties[path.join(QLatin1Char('/'))].insert(canonicalName(property.captured(1)));
        }
    }
    return contents;
}

// The template text of what text describes, as the writer puts it: two texts that read into the same
// objects with the same values give the same normal text.
QString normalText(const QString &text)
{
    const std::unique_ptr<TComponent> root(ppReadComponent(text));
    return ppWriteComponent(root.get());
}

bool isStoredAlways(const QString &className, const QString &property)
{
    const QMetaObject *meta = ppFindClass(className);
    return meta && ppIsPropertyStoredAlways(meta, property.toLatin1().constData());
}

class DesignRoundTrip : public DesignerWindowTest
{
protected:
    // Opens path as a user does and lets the window settle: shown, active again (the designer records
    // outside changes when it is activated), every queued event handled.
    void openAndActivate(const QString &path)
    {
        ASSERT_TRUE(window->OpenFile(path)) << path.toStdString();
        QApplication::processEvents();
        QEvent activation(QEvent::ActivationChange);
        QApplication::sendEvent(window.get(), &activation);
        ASSERT_TRUE(window->isActiveWindow());
        QTest::qWait(20);
    }

    void saveWithMenu()
    {
        window->Action(QStringLiteral("FileSave"))->trigger();
        QApplication::processEvents();
    }
};

TEST_F(DesignRoundTrip, OpeningADemoModuleChangesNothing)
{
    const auto componentSet = loadComponentSet();
    const QStringList modules = demoModules();
    ASSERT_GE(modules.size(), 8) << "the demo modules were not found";
    for (const QString &module : modules) {
        SCOPED_TRACE(module.toStdString());
        const QString copy = path(QFileInfo(module).fileName());
        writeFile(copy, fileBytes(module));
        openAndActivate(copy);
        EXPECT_FALSE(window->Document()->IsModified());
        EXPECT_EQ(window->Document()->UndoStack()->count(), 0)
            << window->Document()->UndoStack()->text(0).toStdString();
        EXPECT_FALSE(window->isWindowModified());
    }
}

TEST_F(DesignRoundTrip, SavingADemoModuleUnchangedKeepsItsObjectsAndValuesAndAddsNone)
{
    const auto componentSet = loadComponentSet();
    for (const QString &module : demoModules()) {
        SCOPED_TRACE(module.toStdString());
        const QString original = QString::fromUtf8(fileBytes(module));
        const QString copy = path(QFileInfo(module).fileName());
        writeFile(copy, original.toUtf8());
        openAndActivate(copy);
        saveWithMenu();
        const QString saved = QString::fromUtf8(fileBytes(copy));

        // The same objects with the same values...
        EXPECT_EQ(normalText(saved).toStdString(), normalText(original).toStdString());

        // ...and, word for word, no object and no property the author did not write, but for a
        // property its class keeps even at its default.
        const NamedContents before = namedContents(original);
        const NamedContents after = namedContents(saved);
        EXPECT_EQ(after.objects, before.objects);
        for (auto object = after.properties.cbegin(); object != after.properties.cend(); ++object) {
            for (const QString &property : object.value()) {
                if (!before.properties.value(object.key()).contains(property)) {
                    EXPECT_TRUE(isStoredAlways(after.classOf.value(object.key()), property))
                        << "saving added " << object.key().toStdString() << "." << property.toStdString();
                }
            }
        }
    }
}

TEST_F(DesignRoundTrip, AModuleTheDesignerSavedIsSavedAgainByteForByte)
{
    const auto componentSet = loadComponentSet();
    for (const QString &module : demoModules()) {
        SCOPED_TRACE(module.toStdString());
        const QString copy = path(QFileInfo(module).fileName());
        writeFile(copy, fileBytes(module));
        openAndActivate(copy);
        saveWithMenu();
        const QByteArray firstSave = fileBytes(copy);

        openAndActivate(copy);
        EXPECT_FALSE(window->Document()->IsModified());
        saveWithMenu();
        EXPECT_EQ(fileBytes(copy).toStdString(), firstSave.toStdString());
    }
}

} // namespace
