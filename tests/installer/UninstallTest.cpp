// tests/installer/UninstallTest.cpp — the uninstaller removes what the setup made and nothing else: files
// changed since and files of others stay, and a record that names places outside the installation is
// refused before anything is removed.
#include "installer/DesktopEntries.h"
#include "installer/InstallManifest.h"
#include "installer/UninstallDialog.h"
#include "installer/Uninstaller.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/DialogDriving.h"

#include <QMessageBox>

namespace installertest {
namespace {

// Fixture: each test starts from a fresh installation into a temporary prefix, with a menu folder
// beside it and a file of the user's placed in the prefix before the setup runs.
class UninstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        prefix = temp.filePath(QStringLiteral("prefix"));
        menu = temp.filePath(QStringLiteral("data/applications/Vandrel"));
        // The user's file exists before the setup writes anything, so the uninstaller must leave
        // it and the folder that holds it.
        writeBytes(prefix + QStringLiteral("/share/notes.txt"), "the user's own\n");
        // Snapshot of the prefix as the user had it; the last test expects a full uninstall to
        // bring the tree back to exactly this picture.
        before = treePicture(prefix);
        const SetupPayload payload
            = SetupPayload::read(smallPayload(temp.filePath(QStringLiteral("payload")), 1000));
        ASSERT_TRUE(payload.problem.isEmpty());
        CopyJob job(InstallPlan::make(payload, prefix, menu));
        // Steps the copy with a budget of 1 << 20 = 1048576 each call until step returns false;
        // the state check below tells a finished copy from a failed one.
        while (job.step(1 << 20)) { }
        ASSERT_EQ(job.state(), CopyJob::Done) << job.error().toStdString();
        // The record the setup wrote; every test hands this path to the uninstaller, and the
        // refusal test rewrites it.
        manifest = job.manifestPath();
    }

    // Rewrites the record with edit applied to its text.
    void editManifest(const std::function<void(QString &)> &edit)
    {
        // The record is read and written back as UTF-8 text, so edits work on whole tab-separated
        // lines.
        QString text = QString::fromUtf8(fileBytes(manifest));
        edit(text);
        writeFile(manifest, text.toUtf8());
    }

    // Owns the prefix, the menu folder and the payload; all of them go when the fixture ends.
    QTemporaryDir temp;
    QString prefix;
    QString menu;
    QString manifest;
    QMap<QString, QString> before;
};

TEST_F(UninstallTest, KeepsFilesChangedSinceAndFilesOfOthersAndRemovesTheRest)
{
    // Overwriting the installed file makes its contents differ from what the record lists, so it
    // must be kept as changed.
    writeFile(prefix + QStringLiteral("/share/doc/vandrel/History.md"), "edited by the user\n");
    // A new file inside a folder the setup made keeps that folder, and its parents, from being
    // removed.
    writeBytes(prefix + QStringLiteral("/include/vandrel/Mine.h"), "// the user's\n");
    // The installed link is replaced by one with another target, so it must be kept as no longer
    // the link the setup made.
    QFile::remove(prefix + QStringLiteral("/lib/libvandrel_host.so.1"));
    std::filesystem::create_symlink("elsewhere",
                                    (prefix + QStringLiteral("/lib/libvandrel_host.so.1")).toStdString());

    Uninstaller uninstaller(manifest);
    ASSERT_EQ(uninstaller.problem(), QString());
    // run is expected to report false here, because three entries are kept.
    EXPECT_FALSE(uninstaller.run());
    const QStringList kept = uninstaller.kept();
    // Finds the kept line for one path: the substring "prefix/relative:" picks it out, and
    // value(0) yields an empty string when none matches, so the check fails instead of crashing.
    const auto keptFor = [&](const char *relative) {
        return kept.filter(prefix + QLatin1Char('/') + QLatin1String(relative) + QLatin1Char(':')).value(0);
    };
    EXPECT_TRUE(
        keptFor("share/doc/vandrel/History.md").contains(QLatin1String("changed since it was installed")))
        << kept.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(keptFor("lib/libvandrel_host.so.1").contains(QLatin1String("no longer the link")))
        << kept.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(keptFor("include/vandrel").contains(QLatin1String("holds files the setup did not install")))
        << kept.join(QLatin1Char(10)).toStdString();

    // What stays is exactly the user's: every other file, link and folder the setup made is gone.
    QStringList left = treePicture(prefix).keys();
    left.sort();
    // Besides the user's files, only the folders on their paths remain: lib, share, share/doc and
    // share/doc/vandrel stay because something kept lies inside them.
    EXPECT_EQ(left,
              QStringList({"include", "include/vandrel", "include/vandrel/Mine.h", "lib",
                           "lib/libvandrel_host.so.1", "share", "share/doc", "share/doc/vandrel",
                           "share/doc/vandrel/History.md", "share/notes.txt"}));
    // The menu folder and the record itself go with the rest.
    EXPECT_FALSE(QFileInfo::exists(menu));
    EXPECT_FALSE(QFileInfo::exists(manifest));
}

TEST_F(UninstallTest, ARecordNamingPlacesOutsideTheInstallationIsRefusedBeforeAnythingGoes)
{
    // The victim lies in the temporary folder, outside the prefix; its checksum is listed
    // correctly, so only the path checks can keep it from being removed.
    const QString victim = temp.filePath(QStringLiteral("victim.txt"));
    writeFile(victim, "not Vandrel's\n");
    const QByteArray victimSha
        = QCryptographicHash::hash("not Vandrel's\n", QCryptographicHash::Sha256).toHex();
    QDir().mkpath(temp.filePath(QStringLiteral("elsewhere")));
    const struct
    {
        const char *what;
        std::function<void(QString &)> edit;
        const char *reason;
    } cases[] = {
        {"a path climbing out",
         [&](QString &text) { text += QStringLiteral("file\tprefix\t../victim.txt\t") + victimSha + '\n'; },
         "leads outside its place"},
        {"an absolute path",
         [&](QString &text) { text += QStringLiteral("file\tprefix\t") + victim + '\t' + victimSha + '\n'; },
         "leads outside its place"},
        {"another prefix",
         [&](QString &text) {
             // Points the record's prefix at the folder above the real one, which the uninstaller
             // must refuse.
             text.replace(QStringLiteral("prefix\t") + prefix + '\n',
                          QStringLiteral("prefix\t") + temp.path() + '\n');
         },
         "which it does not lie in"},
        {"a menu folder that is none",
         [&](QString &text) {
             // Swaps the menu folder for the temporary folder, which is no folder of menu entries.
             text.replace(QStringLiteral("menu\t") + menu + '\n',
                          QStringLiteral("menu\t") + temp.path() + '\n');
         },
         "no folder of program-menu entries"},
        {"a linked folder leading out",
         [&](QString &text) {
             // share/out is textually inside the prefix but links to the temporary folder, so
             // share/out/victim.txt is the victim itself; the uninstaller must resolve links
             // before it judges a path.
             std::filesystem::create_symlink(temp.path().toStdString(),
                                             (prefix + QStringLiteral("/share/out")).toStdString());
             text += QStringLiteral("file\tprefix\tshare/out/victim.txt\t") + victimSha + '\n';
         },
         "lies outside"},
        {"a damaged line",
         [&](QString &text) { text += QStringLiteral("file\tprefix\tshare/x\tnot-a-checksum\n"); },
         "the checksum is no SHA-256"},
    };
    // Kept so each case starts from the untouched record and edits from earlier cases do not pile
    // up.
    const QByteArray original = fileBytes(manifest);
    // The installation as it stands, but for its record, which each case edits.
    const auto installation = [this] {
        QMap<QString, QString> picture = treePicture(prefix);
        // The record is left out of the comparison, because each case rewrites it.
        picture.remove(QDir(prefix).relativeFilePath(manifest));
        return picture;
    };
    const QMap<QString, QString> installed = installation();
    for (const auto &c : cases) {
        writeFile(manifest, original);
        editManifest(c.edit);
        Uninstaller uninstaller(manifest);
        // The refusal is already known after construction, before run is called.
        EXPECT_TRUE(uninstaller.problem().contains(QLatin1String(c.reason)))
            << c.what << ": " << uninstaller.problem().toStdString();
        // With a problem found, run must fail without removing anything.
        EXPECT_FALSE(uninstaller.run()) << c.what;
        EXPECT_TRUE(QFileInfo::exists(victim)) << c.what;
        // Takes away the link the linked-folder case made, or the picture would gain share/out;
        // for the other cases there is nothing to remove.
        QFile::remove(prefix + QStringLiteral("/share/out"));
        // Every case must leave the installation exactly as it stood.
        EXPECT_EQ(installation(), installed) << c.what;
    }
}

TEST_F(UninstallTest, TheUninstallWindowAsksFirstAndSaysWhenItIsDone)
{
    QString asked;
    // Answers the confirmation box with No and records its question.
    whenDialogShows<QMessageBox>([&asked](QMessageBox *box) {
        asked = box->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    // Declining ends the window with result 1, and the record stays.
    EXPECT_EQ(runUninstallDialog(manifest), 1);
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Remove Vandrel from %1?").arg(prefix)))
        << asked.toStdString();
    EXPECT_TRUE(QFileInfo::exists(manifest)) << "declined: nothing removed";

    QString told;
    whenDialogShows<QMessageBox>([&told](QMessageBox *box) {
        // Answering Yes leads to a second box, so its handler is registered before the click that
        // brings it up.
        whenDialogShows<QMessageBox>([&told](QMessageBox *done) {
            told = done->text();
            done->accept();
        });
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    // A completed removal ends the window with result 0.
    EXPECT_EQ(runUninstallDialog(manifest), 0);
    EXPECT_EQ(told, QStringLiteral("Vandrel has been removed from %1.").arg(prefix));
    // After a full removal the prefix holds just what it held before the setup: the user's notes.
    EXPECT_EQ(treePicture(prefix), before);
}

} // namespace
} // namespace installertest
