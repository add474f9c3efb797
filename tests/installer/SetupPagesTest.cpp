// tests/installer/SetupPagesTest.cpp — the setup's pages on a small payload: cancelling installs nothing,
// a copy that fails or is cancelled half way leaves nothing behind, the folders typed are checked and
// refused with the reason, and the licence and the instructions print.
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTextBrowser>

#include <csignal>
#include <sys/resource.h>

namespace installertest {
namespace {

// Each pass opens a fresh wizard on the same payload, and open replaces the one the fixture held
// before. The prefix is never made by SetUp, and the data-home folder is only where XDG_DATA_HOME
// points, so either existing afterwards would have come from the setup.
TEST_F(SetupWizardTest, CancelOnTheWelcomeOrLicencePageInstallsNothing)
{
    const QString payload = smallPayload(path(QStringLiteral("payload")));
    for (const int cancelOn : {int(SetupWizard::WelcomePage), int(SetupWizard::LicensePage)}) {
        open(payload);
        // Next is clicked until the page to cancel on is current; for the welcome page the loop
        // clicks nothing.
        while (wizard->currentId() != cancelOn)
            click(QWizard::NextButton);
        click(QWizard::CancelButton);
        EXPECT_FALSE(wizard->isVisible()) << cancelOn;
        EXPECT_EQ(wizard->result(), QDialog::Rejected);
        // A null Job() means the copy never started, not merely that it was undone.
        EXPECT_EQ(wizard->Job(), nullptr) << "nothing started copying";
        EXPECT_FALSE(QFileInfo::exists(prefix)) << cancelOn;
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data-home")))) << cancelOn;
    }
}

TEST_F(SetupWizardTest, CancelWhileCopyingTakesBackEverythingCopied)
{
    // The big file is 8 << 20 = 8388608 bytes and startSlowCopy copies in 64 << 10 byte steps, so
    // 128 steps at least. That keeps the copy under way when Cancel is clicked.
    open(smallPayload(path(QStringLiteral("payload")), 8 << 20));
    // The user's own file is written before the picture is taken, so the comparison at the end
    // checks that taking back the copy removes what it added and keeps notes.txt as it was.
    writeBytes(prefix + QStringLiteral("/notes.txt"), "mine\n");
    const QMap<QString, QString> before = treePicture(prefix);
    walkToProgramMenu(prefix);
    startSlowCopy();
    // The test expects the uninstaller to be in place already once the first bytes are copied.
    EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/lib/vandrel/uninstall/VandrelUninstall")));
    click(QWizard::CancelButton);
    EXPECT_FALSE(wizard->isVisible());
    // Job() stays reachable after the wizard has closed, and its state records the cancel.
    EXPECT_EQ(wizard->Job()->state(), CopyJob::Cancelled);
    // The pictures hold each path's kind, permissions and content hash, so a file left behind,
    // changed or re-permissioned makes them differ.
    EXPECT_EQ(treePicture(prefix), before);
    EXPECT_FALSE(QFileInfo::exists(menuFolder()));
}

// Something going wrong half way through the copy, as the setup cannot foresee it.
struct MidCopyFailure
{
    // Used as the SCOPED_TRACE label of the case.
    const char *what;
    // Text that the failure page's ReasonLabel must contain.
    const char *reasonShown;
    // Run once the copy is under way, with the payload and prefix folders, to cause the failure.
    std::function<void(const QString &payload, const QString &prefix)> happen;
    // Empty for failures that leave nothing in the prefix; it is run only when set, before the
    // tree comparison.
    std::function<void(const QString &prefix)> tidy; // undoes what the failure left of its own
};

TEST_F(SetupWizardTest, AFailureHalfWayTakesBackEverythingCopiedAndSaysWhy)
{
    const MidCopyFailure failures[] = {
        {"a folder appears where a file goes", "Could not write",
         [](const QString &, const QString &prefix) {
             // A folder at the very path where Report.h is to be written makes the copy's write of
             // that file fail. The tidy step removes it, because the rollback cannot be expected
             // to delete a folder it did not make.
             QDir().mkpath(prefix + QStringLiteral("/include/vandrel/Host/report/Report.h"));
         },
         [](const QString &prefix) { QDir(prefix + QStringLiteral("/include")).removeRecursively(); }},
        {"an installation file goes missing",
         "Could not read the installation file",
         [](const QString &payload, const QString &) {
             // The file is removed after the payload was read, so the copy finds it gone only when
             // it reaches it.
             QFile::remove(payload + QStringLiteral("/Development/include/vandrel/Host/report/Report.h"));
         },
         {}},
        {"the disk takes no more (a file-size limit)",
         "Could not write",
         [](const QString &, const QString &) {
             // Writing past the file-size limit raises SIGXFSZ, which by default ends the process;
             // ignored, the write fails with an error instead and the setup can report it.
             std::signal(SIGXFSZ, SIG_IGN);
             // The soft limit of 1 << 20 = 1048576 bytes is below the 4 MiB big file. The hard
             // limit stays unlimited so that the soft limit can be raised back after the failure.
             const rlimit limit {1 << 20, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         {}},
    };
    for (const MidCopyFailure &failure : failures) {
        SCOPED_TRACE(failure.what);
        // The pointer difference gives the case's index, 0 to 2. Each case gets its own payload,
        // so the file removed in one case does not affect the others.
        const QString payload
            = smallPayload(path(QStringLiteral("payload-%1").arg(&failure - failures)), 4 << 20);
        // The prefix is shared by all cases, so the user's file and the before picture are made
        // again each time.
        writeBytes(prefix + QStringLiteral("/notes.txt"), "mine\n");
        const QMap<QString, QString> before = treePicture(prefix);
        open(payload);
        walkToProgramMenu(prefix);
        startSlowCopy();
        failure.happen(payload, prefix);
        // This waits up to the default 120000 ms for the failure page.
        waitForPage(SetupWizard::BadInstallPage);
        // The limit and the signal are restored for every case, right after the failure page shows
        // and before anything else is written: the screenshot, the next case's payload, and the
        // rest of the test program.
        const rlimit unlimited {RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, SIG_DFL);

        EXPECT_TRUE(pageControl<QLabel>("ReasonLabel")->text().contains(QLatin1String(failure.reasonShown)))
            << pageControl<QLabel>("ReasonLabel")->text().toStdString();
        EXPECT_TRUE(pageControl<QLabel>("RolledBackLabel")
                        ->text()
                        .contains(QLatin1String("nothing of Vandrel was left")));
        // Only the first case saves a screenshot.
        if (&failure == failures)
            saveScreenshot(wizard.get(), "installer-7-setup-failed");
        // Back is not offered on the failure page, so the user cannot walk back into a partial
        // state.
        EXPECT_FALSE(button(QWizard::BackButton)->isVisible());
        // The tidy step runs before the comparison, so that only what the setup itself left behind
        // can make the pictures differ.
        if (failure.tidy)
            failure.tidy(prefix);
        EXPECT_EQ(treePicture(prefix), before);
        EXPECT_FALSE(QFileInfo::exists(menuFolder()));
        click(QWizard::FinishButton);
        EXPECT_FALSE(wizard->Installed());
    }
}

TEST_F(SetupWizardTest, TheDestinationPageRefusesAFolderItCannotUseAndSaysWhy)
{
    const QString payload = smallPayload(path(QStringLiteral("payload")));
    // Each path made here is the subject of one case below. "installed" holds an uninstaller where
    // an earlier installation would put one, "lib is a file" has a plain file named lib, and
    // linked/lib is a link to elsewhere.
    writeBytes(path(QStringLiteral("a file")), "not a folder\n");
    writeBytes(path(QStringLiteral("installed/lib/vandrel/uninstall/VandrelUninstall")), "an earlier one\n");
    writeBytes(path(QStringLiteral("lib is a file/lib")), "not a folder\n");
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    QDir().mkpath(path(QStringLiteral("linked")));
    std::filesystem::create_symlink(path(QStringLiteral("elsewhere")).toStdString(),
                                    path(QStringLiteral("linked/lib")).toStdString());
    const struct
    {
        QString typed;
        const char *reason;
    } cases[] = {
        {QString(), "Type the full path"},
        {QStringLiteral("relative/folder"), "Type the full path"},
        {path(QStringLiteral("a file")), "is a file, not a folder"},
        {path(QStringLiteral("a file/below")), "is a file, not a folder"},
        // Not even the administrator may write here.
        {QStringLiteral("/proc/1/vandrel"), "You may not write to the folder /proc/1"},
        {path(QStringLiteral("installed")), "uninstall it first"},
        {path(QStringLiteral("lib is a file")), "is a file where the setup needs a folder"},
        {path(QStringLiteral("linked")), "leads outside"},
        {path(QStringLiteral("tab\there")), "holds a tab or a line break"},
    };
    open(payload);
    click(QWizard::NextButton);
    click(QWizard::NextButton);
    for (const auto &c : cases) {
        // Typing a tab would move the focus away from the edit, so a text holding one is put in
        // directly, as a paste would do.
        if (c.typed.contains(QLatin1Char('\t'))) {
            pageControl<QLineEdit>("DestinationEdit")->clear();
            pageControl<QLineEdit>("DestinationEdit")->insert(c.typed); // pasted: Tab moves the focus
        } else {
            type("DestinationEdit", c.typed);
        }
        click(QWizard::NextButton);
        // Every case must keep the wizard on the destination page, with the reason shown on it.
        EXPECT_EQ(wizard->currentId(), SetupWizard::DestinationPage) << c.typed.toStdString();
        EXPECT_TRUE(problemShown().contains(QLatin1String(c.reason)))
            << c.typed.toStdString() << ": " << problemShown().toStdString();
    }
    // Refusing the linked case must not have created anything in the folder its link leads to.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("elsewhere/vandrel"))));
    // A refused folder is typed once more so that the screenshot shows a refusal.
    type("DestinationEdit", path(QStringLiteral("installed")));
    click(QWizard::NextButton);
    saveScreenshot(wizard.get(), "installer-3b-destination-refused");

    // Browse opens on the nearest folder that exists, and what is chosen there is taken.
    type("DestinationEdit", path(QStringLiteral("elsewhere/not yet/there")));
    QString shownFirst;
    // The handler records the folder the dialog opens on, then chooses linked and accepts.
    whenDialogShows<QFileDialog>([&](QFileDialog *dialog) {
        shownFirst = dialog->directory().absolutePath();
        dialog->selectFile(path(QStringLiteral("linked")));
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(pageControl<QPushButton>("BrowseButton"), Qt::LeftButton);
    // elsewhere is the nearest existing ancestor of elsewhere/not yet/there.
    EXPECT_EQ(shownFirst, path(QStringLiteral("elsewhere")));
    // Browse takes the chosen folder as it is, even though Next refused it above; the check
    // happens only on Next.
    EXPECT_EQ(pageControl<QLineEdit>("DestinationEdit")->text(), path(QStringLiteral("linked")));

    // A folder that is not there yet is made.
    type("DestinationEdit", path(QStringLiteral("new/folder")));
    // The problem shown by the last refusal must go away once the user types.
    EXPECT_EQ(problemShown(), QString()) << "typing clears the problem";
    click(QWizard::NextButton);
    EXPECT_EQ(wizard->currentId(), SetupWizard::ProgramMenuPage) << problemShown().toStdString();
    // Prefix() must be exactly the path typed, though the folder is not there yet.
    EXPECT_EQ(wizard->Prefix(), path(QStringLiteral("new/folder")));
}

TEST_F(SetupWizardTest, TheProgramMenuPageRefusesANameThatIsNoFolderAndEntriesThereAlready)
{
    open(smallPayload(path(QStringLiteral("payload"))));
    // Reports already holds an entry of a name the setup writes, so it must be refused; Office is
    // empty and must be taken.
    writeBytes(path(QStringLiteral("data-home/applications/Reports/vandrel-help.desktop")),
               "[Desktop Entry]\n");
    QDir().mkpath(path(QStringLiteral("data-home/applications/Office")));
    walkToProgramMenu(prefix);

    auto *existing = pageControl<QListWidget>("ExistingFolders");
    // The test expects Office in row 0 and Reports in row 1.
    ASSERT_EQ(existing->count(), 2);
    clickRow(existing, 1);
    EXPECT_EQ(pageControl<QLineEdit>("FolderEdit")->text(), QStringLiteral("Reports"));
    click(QWizard::NextButton);
    EXPECT_EQ(wizard->currentId(), SetupWizard::ProgramMenuPage);
    EXPECT_TRUE(problemShown().contains(QLatin1String("holds entries of the same names")))
        << problemShown().toStdString();

    // A name with a slash, here one that would climb out of the applications folder, is refused.
    type("FolderEdit", QStringLiteral("../Escape"));
    click(QWizard::NextButton);
    EXPECT_TRUE(problemShown().contains(QLatin1String("without /"))) << problemShown().toStdString();

    clickRow(existing, 0);
    EXPECT_EQ(pageControl<QLineEdit>("FolderEdit")->text(), QStringLiteral("Office"));
    EXPECT_TRUE(pageControl<QLabel>("MenuPathLabel")
                    ->text()
                    .endsWith(path(QStringLiteral("data-home/applications/Office"))));
    // Office is taken and the copy then runs to the end with the default step size.
    click(QWizard::NextButton);
    waitForPage(SetupWizard::GoodInstallPage);
    EXPECT_TRUE(
        QFileInfo::exists(path(QStringLiteral("data-home/applications/Office/vandrel-help.desktop"))));
    EXPECT_TRUE(
        pageControl<QLabel>("InstalledLabel")->text().contains(QLatin1String("in the folder Office")));
}

TEST_F(SetupWizardTest, PrintPrintsTheLicenceAndTheInstructions)
{
    open(smallPayload(path(QStringLiteral("payload"))));
    click(QWizard::NextButton);
    const QString licence = path(QStringLiteral("licence.pdf"));
    // Escape answers the print dialog with a cancel, so no PDF may appear. Return, below, lets the
    // print reach the file.
    whenPrintDialogShows(licence, Qt::Key_Escape);
    // On the licence page CustomButton1 is Print.
    click(QWizard::CustomButton1);
    EXPECT_FALSE(QFileInfo::exists(licence)) << "cancelled in the dialog, nothing prints";
    whenPrintDialogShows(licence, Qt::Key_Return);
    click(QWizard::CustomButton1);
    // simplified folds the page and line breaks of the PDF into single spaces before searching.
    const QString printed = pdfPages(licence).join(QLatin1Char('\n')).simplified();
    EXPECT_TRUE(printed.contains(QLatin1String("Copyright (c) 2026 The Vandrel authors")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLatin1String("THE SOFTWARE IS PROVIDED \"AS IS\"")))
        << printed.toStdString();

    // Destination, then Next on the program-menu page with its default folder, which starts the
    // copy.
    click(QWizard::NextButton);
    type("DestinationEdit", prefix);
    click(QWizard::NextButton);
    click(QWizard::NextButton);
    waitForPage(SetupWizard::GoodInstallPage);
    const QString instructions = path(QStringLiteral("instructions.pdf"));
    whenPrintDialogShows(instructions, Qt::Key_Return);
    click(QWizard::CustomButton1);
    const QString text = pdfPages(instructions).join(QLatin1Char('\n')).simplified();
    EXPECT_TRUE(text.contains(QLatin1String("Getting started"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("VandrelCalendar"))) << text.toStdString();
    // Long paths break across lines on paper: compared without blanks.
    const auto withoutBlanks = [](QString words) { return words.remove(QLatin1Char(' ')); };
    // Spaces are removed from both sides, so a path split across lines still matches.
    EXPECT_TRUE(withoutBlanks(text).contains(withoutBlanks(prefix + QStringLiteral("/lib/vandrel/packages"))))
        << text.toStdString();
}

TEST(SetupPayloadTest, APayloadThatCannotBeInstalledIsRefusedWithTheReason)
{
    QTemporaryDir temp;
    const struct
    {
        const char *components;
        const char *reason;
    } cases[] = {
        {nullptr, "has no components.txt"},
        {"Uninstall\nLibraries\nMissing\n", "the folder"},
        {"Libraries\n", "carry no uninstaller"},
        {"Uninstall\n../Libraries\n", "no folder of theirs"},
    };
    int index = 0;
    for (const auto &c : cases) {
        // Each case gets its own numbered folder, so one case's components.txt cannot leak into
        // the next.
        const QString folder = temp.filePath(QString::number(index++));
        QDir().mkpath(folder + QStringLiteral("/Uninstall"));
        QDir().mkpath(folder + QStringLiteral("/Libraries"));
        if (c.components)
            writeFile(folder + QStringLiteral("/components.txt"), c.components);
        const SetupPayload payload = SetupPayload::read(folder);
        EXPECT_TRUE(payload.problem.contains(QLatin1String(c.reason))) << payload.problem.toStdString();
    }
    // The uninstaller installs first whatever the list's order.
    const QString folder = smallPayload(temp.filePath(QStringLiteral("small")));
    // Uninstall is listed third here.
    writeFile(folder + QStringLiteral("/components.txt"),
              "Documents\nLibraries\nUninstall\nHelp\nDevelopment\n");
    const SetupPayload payload = SetupPayload::read(folder);
    ASSERT_TRUE(payload.problem.isEmpty()) << payload.problem.toStdString();
    // Although listed third, Uninstall comes first among the groups.
    EXPECT_EQ(payload.groups.first().component, QStringLiteral("Uninstall"));
    // The others keep their listed order, Documents then Libraries, so index 2 is the Libraries
    // group, whose name is expected to be LIB. value returns a default group if there are fewer.
    EXPECT_EQ(payload.groups.value(2).name, QStringLiteral("LIB"));
}

} // namespace
} // namespace installertest
