// tests/installer/InstallerTestSupport.h — payloads to install from (the build's own, staged as the setup
// ships it, or a small one written by the test), pictures of a folder tree to compare before and after,
// and the setup wizard driven with the mouse.
#pragma once
#include "installer/CopyJob.h"
#include "installer/SetupWizard.h"
#include "installer/TCopyProgressForm.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WidgetDriving.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace installertest {

using namespace testing_support;

// The build's own installation staged as the setup's payload (installer/StagePayload.cmake), once for the
// whole test program: it copies every component.
inline QString builtPayload()
{
    static QTemporaryDir folder;
    static bool staged = false;
    static QString output;
    if (!staged) {
        staged = true;
        QProcess stage;
        stage.setProcessChannelMode(QProcess::MergedChannels);
        stage.start(QStringLiteral(VANDREL_CMAKE_COMMAND),
                    {QStringLiteral("-DBUILD_DIR=" VANDREL_BUILD_DIR),
                     QStringLiteral("-DPAYLOAD_DIR=") + folder.filePath(QStringLiteral("payload")),
                     QStringLiteral("-P"),
                     QStringLiteral(VANDREL_SOURCE_DIR "/installer/StagePayload.cmake")});
        stage.waitForFinished(600000);
        output = QString::fromLocal8Bit(stage.readAll());
    }
    const QString payload = folder.filePath(QStringLiteral("payload"));
    EXPECT_TRUE(QFileInfo::exists(payload + QStringLiteral("/components.txt"))) << output.toStdString();
    return payload;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, bytes);
}

// A payload of the setup's shape, small: every group the setup needs, a link, a program, and one file of
// bigFileBytes so that a copy can be watched under way.
inline QString smallPayload(const QString &folder, qint64 bigFileBytes = 3 << 20)
{
    writeBytes(folder + QStringLiteral("/components.txt"),
               "Uninstall\nDocuments\nHelp\nLibraries\nDevelopment\n");
    writeBytes(folder + QStringLiteral("/Uninstall/lib/vandrel/uninstall/VandrelUninstall"), "#!/bin/sh\n");
    QFile::setPermissions(folder + QStringLiteral("/Uninstall/lib/vandrel/uninstall/VandrelUninstall"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                              | QFile::ExeOther);
    for (const char *document : {"LICENSE", "ReadMe.md", "History.md", "Rebuilding.md"})
        writeBytes(folder + QStringLiteral("/Documents/share/doc/vandrel/") + QLatin1String(document),
                   QByteArray("The document ") + document + '\n');
    writeBytes(folder + QStringLiteral("/Help/share/doc/vandrel/help/templates.md"), "# Templates\n");
    writeBytes(folder + QStringLiteral("/Libraries/bin/vandrel"), "#!/bin/sh\necho vandrel\n");
    writeBytes(folder + QStringLiteral("/Libraries/lib/libvandrel_host.so.1.3"),
               QByteArray(bigFileBytes, 'x'));
    std::filesystem::create_symlink(
        "libvandrel_host.so.1.3",
        (folder + QStringLiteral("/Libraries/lib/libvandrel_host.so.1")).toStdString());
    writeBytes(folder + QStringLiteral("/Development/include/vandrel/Host/report/Report.h"),
               "#pragma once\n");
    return folder;
}

// What a folder tree holds: for each path below it, its kind, permissions and content (or link text).
inline QMap<QString, QString> treePicture(const QString &root)
{
    QMap<QString, QString> picture;
    if (!QFileInfo::exists(root))
        return picture;
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info(path);
        QString what;
        if (info.isSymLink()) {
            // A link's own permissions mean nothing; what it points to is checked on its own.
            picture.insert(QDir(root).relativeFilePath(path),
                           QStringLiteral("link ")
                               + QString::fromStdString(std::filesystem::read_symlink(path.toStdString())));
            continue;
        }
        if (info.isDir())
            what = QStringLiteral("folder");
        else
            what = QStringLiteral("file ")
                + QString::fromLatin1(
                       QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256).toHex());
        picture.insert(QDir(root).relativeFilePath(path),
                       what + QStringLiteral(" %1").arg(int(info.permissions()), 0, 16));
    }
    return picture;
}

// The setup on a payload, shown, with the program-menu entries going to a folder of the test's own.
class SetupWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("XDG_DATA_HOME", temp.filePath(QStringLiteral("data-home")).toUtf8());
        prefix = temp.filePath(QStringLiteral("install here"));
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    QString path(const QString &name) const { return temp.filePath(name); }
    QString menuFolder() const { return path(QStringLiteral("data-home/applications/Vandrel")); }

    void open(const QString &payloadFolder)
    {
        SetupPayload payload = SetupPayload::read(payloadFolder);
        ASSERT_TRUE(payload.problem.isEmpty()) << payload.problem.toStdString();
        wizard = std::make_unique<SetupWizard>(std::move(payload));
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }

    QAbstractButton *button(QWizard::WizardButton which) const { return wizard->button(which); }
    void click(QWizard::WizardButton which)
    {
        QAbstractButton *shown = button(which);
        ASSERT_TRUE(shown->isVisible()) << shown->text().toStdString() << " is not shown";
        ASSERT_TRUE(shown->isEnabled()) << shown->text().toStdString() << " is not enabled";
        QTest::mouseClick(shown, Qt::LeftButton);
    }
    template<typename Widget> Widget *pageControl(const char *name) const
    {
        return control<Widget>(wizard->currentPage(), name);
    }
    // Replaces the text of the current page's edit as a user does: select all, type.
    void type(const char *edit, const QString &text)
    {
        auto *line = pageControl<QLineEdit>(edit);
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }
    QString problemShown() const
    {
        auto *label = pageControl<QLabel>("ProblemLabel");
        return label && label->isVisible() ? label->text() : QString();
    }

    // Welcome → licence → destination (prefix typed) → program menu, where Next starts the copy.
    void walkToProgramMenu(const QString &installInto)
    {
        click(QWizard::NextButton);
        click(QWizard::NextButton);
        type("DestinationEdit", installInto);
        click(QWizard::NextButton);
        ASSERT_EQ(wizard->currentId(), SetupWizard::ProgramMenuPage) << problemShown().toStdString();
    }
    // Starts the copy in small steps and waits until it is under way.
    void startSlowCopy()
    {
        qobject_cast<TCopyProgressForm *>(wizard->page(SetupWizard::CopyPage))->SetStepBytes(64 << 10);
        click(QWizard::NextButton);
        ASSERT_EQ(wizard->currentId(), SetupWizard::CopyPage);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->Job() && wizard->Job()->bytesDone() > 0; }));
        ASSERT_EQ(wizard->Job()->state(), CopyJob::Copying);
    }
    void waitForPage(int id, int timeoutMs = 120000)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->currentId() == id; }, timeoutMs))
            << "on page " << wizard->currentId() << " instead of " << id;
    }

    QTemporaryDir temp;
    QString prefix;
    std::unique_ptr<SetupWizard> wizard;
};

} // namespace installertest
