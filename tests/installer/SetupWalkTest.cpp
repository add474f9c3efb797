// tests/installer/SetupWalkTest.cpp — the setup walked with the mouse from the welcome page to the end,
// installing the build's own payload into a new folder; what it installed read back, the menu entries
// followed to what they open, and the installed uninstaller run.
#include "Host/core/Version.h"
#include "installer/InstallManifest.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QSettings>
#include <QTextBrowser>

namespace installertest {
namespace {

// The arguments of a desktop entry's Exec key: the file's string escapes undone, then the key's quoting.
QStringList execArguments(const QString &desktopFile)
{
    // Only the last Exec= line counts, if there are several.
    QString exec;
    for (const QString &line : QString::fromUtf8(fileBytes(desktopFile)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5).replace(QLatin1String("\\\\"), QLatin1String("\\"));
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    // For example, "/opt/my dir/bin/vandrel" design gives two arguments: the quoted path with its
    // space kept, then design.
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Inside quotes a backslash takes the next character literally; outside quotes, and as the
        // last character, it stays an ordinary character.
        if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // any marks that quotes were seen, so that "" still yields an empty argument.
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            // Runs of unquoted spaces yield no empty arguments.
            if (any || !current.isEmpty())
                arguments.append(current.replace(QLatin1String("%%"), QLatin1String("%")));
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last argument has no space after it and is added here.
    if (any || !current.isEmpty())
        arguments.append(current.replace(QLatin1String("%%"), QLatin1String("%")));
    return arguments;
}

// Every file, link and folder of every staged component, where the installation puts it.
void expectEveryGroupInstalled(const QString &payload, const QString &prefix)
{
    // Empty lines, such as the one after the final line break, are skipped.
    const QStringList components = QString::fromUtf8(fileBytes(payload + QStringLiteral("/components.txt")))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The build's payload must list every group, Source included.
    for (const char *needed : {"Uninstall", "Documents", "Help", "Libraries", "Development", "Source"})
        EXPECT_TRUE(components.contains(QLatin1String(needed))) << needed;
    for (const QString &component : components) {
        // Only the staged paths are looked up, because the prefix also holds the other components
        // and the user's own files. Each value carries the hash and permissions, so a difference
        // in either fails.
        const QMap<QString, QString> staged = treePicture(payload + QLatin1Char('/') + component);
        const QMap<QString, QString> installed = treePicture(prefix);
        // A listed component with nothing staged fails too.
        EXPECT_FALSE(staged.isEmpty()) << component.toStdString();
        for (auto entry = staged.cbegin(); entry != staged.cend(); ++entry)
            EXPECT_EQ(installed.value(entry.key()), entry.value())
                << component.toStdString() << ": " << entry.key().toStdString();
    }
}

TEST_F(SetupWizardTest, WalkedToTheEndInstallsEveryGroupAndTheUninstallerLeavesThePrefixAsItWas)
{
    const QString payload = builtPayload();
    // The prefix is there already, with files of the user's own beside where the installation goes.
    writeBytes(prefix + QStringLiteral("/notes.txt"), "mine\n");
    writeBytes(prefix + QStringLiteral("/lib/other.so"), "someone else's\n");
    const QMap<QString, QString> before = treePicture(prefix);
    open(payload);

    // Each page: its caption, and the buttons under it with their texts.
    const auto buttonsShown = [this] {
        QStringList shown;
        for (auto which : {QWizard::CustomButton1, QWizard::BackButton, QWizard::NextButton,
                           QWizard::FinishButton, QWizard::CancelButton}) {
            if (button(which)->isVisible())
                shown.append(button(which)->text());
        }
        return shown;
    };
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Welcome"));
    EXPECT_EQ(buttonsShown(), QStringList({"Next >", "Cancel"}));
    EXPECT_EQ(wizard->focusWidget(), button(QWizard::NextButton));
    saveScreenshot(wizard.get(), "installer-1-welcome");
    click(QWizard::NextButton);

    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Software license agreement"));
    // On the licence page, Next reads I Agree.
    EXPECT_EQ(buttonsShown(), QStringList({"Print", "< Previous", "I Agree >", "Cancel"}));
    EXPECT_TRUE(
        pageControl<QTextBrowser>("LicenseText")->toPlainText().startsWith(QLatin1String("MIT License")));
    // The LICENSE file's words, its paragraphs reflowed.
    EXPECT_EQ(pageControl<QTextBrowser>("LicenseText")->toPlainText().simplified(),
              QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_SOURCE_DIR "/LICENSE"))).simplified());
    saveScreenshot(wizard.get(), "installer-2-license");
    click(QWizard::NextButton);

    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Destination folder"));
    EXPECT_EQ(buttonsShown(), QStringList({"< Previous", "Next >", "Cancel"}));
    type("DestinationEdit", prefix);
    saveScreenshot(wizard.get(), "installer-3-destination");
    click(QWizard::NextButton);

    ASSERT_EQ(wizard->currentId(), SetupWizard::ProgramMenuPage) << problemShown().toStdString();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Program-menu folder"));
    EXPECT_EQ(pageControl<QLineEdit>("FolderEdit")->text(), QStringLiteral("Vandrel"));
    saveScreenshot(wizard.get(), "installer-4-program-menu");
    // Large steps of 16 << 20 bytes keep the copy of the full build short.
    qobject_cast<TCopyProgressForm *>(wizard->page(SetupWizard::CopyPage))->SetStepBytes(16 << 20);
    click(QWizard::NextButton);

    ASSERT_EQ(wizard->currentId(), SetupWizard::CopyPage);
    EXPECT_EQ(buttonsShown(), QStringList({"Cancel"}));
    // Waiting for the first bytes makes the screenshot show a copy under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->Job()->bytesDone() > 0; }));
    saveScreenshot(wizard.get(), "installer-5-copying");
    waitForPage(SetupWizard::GoodInstallPage);

    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Setup complete"));
    EXPECT_EQ(buttonsShown(), QStringList({"Print", "Finish"}));
    EXPECT_EQ(wizard->focusWidget(), button(QWizard::FinishButton));
    EXPECT_TRUE(pageControl<QLabel>("InstalledLabel")
                    ->text()
                    .contains(QLatin1String("folder Vandrel, entry Vandrel Help")));
    EXPECT_TRUE(pageControl<QTextBrowser>("Instructions")
                    ->toPlainText()
                    .contains(prefix + QStringLiteral("/bin/vandrel design")));
    saveScreenshot(wizard.get(), "installer-6-setup-complete");
    click(QWizard::FinishButton);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(wizard->Installed());

    expectEveryGroupInstalled(payload, prefix);
    // The installed program runs from where it was installed.
    QProcess vandrel;
    // The program must print vandrel followed by the host version.
    vandrel.start(prefix + QStringLiteral("/bin/vandrel"), {QStringLiteral("--version")});
    ASSERT_TRUE(vandrel.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(vandrel.readAllStandardOutput()).trimmed(),
              QStringLiteral("vandrel %1").arg(QLatin1String(ppHostVersion)));

    // Each menu entry opens a file the installation put there (or the web page), through a program that
    // is there too.
    const QStringList entries
        = QDir(menuFolder()).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    QStringList names;
    for (const QString &entry : entries) {
        const QString file = QDir(menuFolder()).filePath(entry);
        // The desktop entry is read as an INI file, so its Name key is under the group Desktop
        // Entry.
        names.append(
            QSettings(file, QSettings::IniFormat).value(QStringLiteral("Desktop Entry/Name")).toString());
        const QStringList command = execArguments(file);
        ASSERT_FALSE(command.isEmpty()) << entry.toStdString();
        // An xdg-open entry must carry exactly one argument: an https page, or a file under the
        // prefix. Any other entry must start a program installed under the prefix.
        if (command.first() == QLatin1String("xdg-open")) {
            ASSERT_EQ(command.size(), 2) << entry.toStdString();
            if (!command[1].startsWith(QLatin1String("https://"))) {
                EXPECT_TRUE(QFileInfo(command[1]).isFile() && command[1].startsWith(prefix))
                    << command[1].toStdString();
            }
        } else {
            EXPECT_TRUE(QFileInfo(command.first()).isExecutable() && command.first().startsWith(prefix))
                << command.first().toStdString();
        }
    }
    QStringList expected = {"History",           "License",      "Rebuilding Vandrel",
                            "Uninstall Vandrel", "Vandrel Help", "Vandrel Web Site"};
    // The demo entry is expected only when the payload staged a Samples group.
    if (QFileInfo::exists(payload + QStringLiteral("/Samples")))
        expected.append(QStringLiteral("Vandrel Demo"));
    // Both lists are sorted, so the order of the entry files does not matter.
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);

    // The installed uninstaller takes away exactly what was installed.
    QProcess uninstall;
    // --yes runs the uninstaller without questions. It must exit with 0 and leave the prefix
    // picture equal to the one taken before installing, including the user's files.
    uninstall.start(prefix + QStringLiteral("/lib/vandrel/uninstall/VandrelUninstall"),
                    {QStringLiteral("--yes")});
    ASSERT_TRUE(uninstall.waitForFinished(120000));
    EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.readAllStandardError().toStdString();
    EXPECT_EQ(treePicture(prefix), before);
    EXPECT_FALSE(QFileInfo::exists(menuFolder()));
}

} // namespace
} // namespace installertest
