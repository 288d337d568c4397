/*
 * Tests the update check, the about box and the remote support window against a local HTTP server,
 * a scripted UI service that answers message boxes and file dialogs in queue order, and a shell
 * that records programs started and URLs opened instead of acting. The UpdateServer fixture points
 * the update location at the server and stores the public half of a freshly generated RSA key, so
 * a test publishes a version file or a setup with its signature, queues the user's answers, drives
 * a check or a click, and then inspects the messages shown, the programs started and the files
 * left on disk. The version table checks the comparison on its own, and the parameterised suites
 * cover the startup check box and the three ways an update ends the running program.
 */
#include "app/Forms.h"
#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "ide/about/About.h"
#include "ide/about/CheckUpd.h"
#include "ide/IdeGlobals.h"
#include "ide/main/Main.h"
#include "ide/about/RemoteSupport.h"
#include "ide/about/UpdateCheck.h"
#include "link/OwnVersion.h"
#include "platform/MemoView.h"
#include "terminal/TerminalState.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <ostream>
#include <string>

namespace {

// One row of the comparison table: the published version text, the program's own version, and
// whether the published one must count as newer.
struct VersionCase {
    const char* published;
    const char* own;
    bool newer;
};

class VersionCompare : public ::testing::TestWithParam<VersionCase> {};

// The rows show that fields compare as integers, not as text: "2.8.10" beats "2.8.9" although it
// sorts lower as a string, "2.9" beats "2.8.4" with fewer fields, a trailing "\r" still counts as
// equal, and "abc" or an empty string is never newer.
TEST_P(VersionCompare, DottedIntegerFields)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.published), QString::fromLatin1(c.own)), c.newer)
        << c.published << " over " << c.own;
}

INSTANTIATE_TEST_SUITE_P(Table, VersionCompare,
                         ::testing::Values(VersionCase{"2.8.5", "2.8.4", true}, VersionCase{"2.8.4", "2.8.4", false},
                                           VersionCase{"2.7.9", "2.8.4", false}, VersionCase{"3.0.0", "2.8.4", true},
                                           VersionCase{"2.8.10", "2.8.9", true}, VersionCase{"2.8.10", "2.8.4", true},
                                           VersionCase{"2.9", "2.8.4", true}, VersionCase{"2.8.4\r", "2.8.4", false},
                                           VersionCase{"abc", "2.8.4", false}, VersionCase{"", "2.8.4", false},
                                           VersionCase{"10.0.0", "9.9.9", true}));

// Signs with a fresh key pair, as the maker would.
class Signer {
public:
    // Each fixture makes its own 2048-bit key, so a signature only verifies against the PEM that
    // same fixture stored; the Signer owns the key and frees it in its destructor.
    Signer() : m_key(EVP_RSA_gen(2048)) {}
    ~Signer() { EVP_PKEY_free(m_key); }
    QString PublicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key);
        char* data = nullptr;
        // The memory BIO's data carries no terminating NUL, so the length it reports bounds the
        // copy.
        const long n = BIO_get_mem_data(bio, &data);
        QString pem = QString::fromLatin1(data, int(n));
        BIO_free(bio);
        return pem;
    }
    // Two-call signing with SHA-256: the first EVP_DigestSign with a null buffer yields the
    // largest possible length, the second writes the signature and sets len to its real size,
    // which the final resize trims to.
    QByteArray Sign(const QByteArray& content) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, m_key);
        size_t len = 0;
        EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(content.constData()), content.size());
        QByteArray sig(int(len), 0);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(content.constData()), content.size());
        EVP_MD_CTX_free(ctx);
        sig.resize(int(len));
        return sig;
    }

private:
    EVP_PKEY* m_key;
};

// The server paths the update code fetches; the signature is served beside the setup at the same
// path with ".sig" appended.
const QString kVersionPath = QStringLiteral("/images/documents/software/MorvanKXR.txt");
const QString kSetupPath = QStringLiteral("/images/documents/software/MORVAN_KXR_Setup.exe");
// A setup body this platform can start, in contrast to the non-runnable bytes of the test that
// expects the setup to be kept rather than started.
const QByteArray kRunnableSetup = "#!/bin/sh\necho installing\n";

class UpdateServer : public ::testing::Test {
protected:
    // Defaults are restored before the two stored values so that each test begins from the same
    // settings, and both update windows exist before any test calls into them through their
    // globals.
    void SetUp() override
    {
        DefaultSettings();
        ProgramSettings::SetValue(QStringLiteral("Web/UpdateLocation"), server.BaseUrl());
        ProgramSettings::SetValue(QStringLiteral("Update/PublicKey"), signer.PublicPem());
        FormUpd = new TFormUpd;
        FormCheckUpd = new TFormCheckUpd;
    }
    // The windows are reached through globals, so they are nulled after deletion and the next
    // SetUp creates fresh ones.
    void TearDown() override
    {
        delete FormCheckUpd;
        delete FormUpd;
        FormCheckUpd = nullptr;
        FormUpd = nullptr;
    }
    // The served bytes and the signed bytes are separate arguments so that a test can publish
    // content different from what the signature covers.
    void Publish(const QByteArray& setup, const QByteArray& signedContent)
    {
        server.Put(kSetupPath, setup);
        server.Put(kSetupPath + QStringLiteral(".sig"), signer.Sign(signedContent));
    }
    // The check writes the version file at UpdateVersionFilePath; the tests require it to be gone
    // after every check, whether it succeeded or failed.
    bool VersionFileLeft() const { return QFile::exists(UpdateVersionFilePath()); }

    LocalHttpServer server;
    Signer signer;
    ScriptedUi ui;
    RecordingShell shell;
    QTemporaryDir dir;
};

// Only the first line is compared: "9.9.9" is offered even with more text after the CRLF, while
// "1.0.0" is not newer than the program's own version.
TEST_F(UpdateServer, StartupCheckOffersOnlyNewerAndLeavesNoFile)
{
    server.Put(kVersionPath, "9.9.9\r\nrest of the file\r\n");
    EXPECT_TRUE(IsUpdateAvailable());
    EXPECT_FALSE(VersionFileLeft());
    server.Put(kVersionPath, "1.0.0\r\n");
    EXPECT_FALSE(IsUpdateAvailable());
    EXPECT_FALSE(VersionFileLeft());
}

// The first call gets a 404 because nothing is published; the second targets port 1, where nothing
// listens. Neither may show any box.
TEST_F(UpdateServer, FailedStartupCheckIsSilent)
{
    RunStartupUpdateCheck(); // nothing published: 404
    ProgramSettings::SetValue(QStringLiteral("Web/UpdateLocation"), QStringLiteral("http://127.0.0.1:1/"));
    RunStartupUpdateCheck(); // nobody listening
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_FALSE(VersionFileLeft());
}

TEST_F(UpdateServer, OnDemandCheckReportsFailureAndShowsVersions)
{
    FormCheckUpd->FormShow();
    ASSERT_EQ(ui.Messages(),
              QStringList{QStringLiteral("Cannot check for updates! Check Internet connection and try again.")});
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(FormCheckUpd->Latest_Ver->text(), QStringLiteral("Latest Version: ???"));
    // ReadOwnVersion fills OwnVersionMajor, which the expected Current Version text is built from.
    ReadOwnVersion();
    EXPECT_EQ(FormCheckUpd->Current_Ver->text(), QStringLiteral("Current Version: ") + OwnVersionMajor);
    EXPECT_TRUE(FormCheckUpd->Update_Link->isHidden());

    server.Put(kVersionPath, "9.0.1\r\n");
    FormCheckUpd->FormShow();
    EXPECT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(FormCheckUpd->Latest_Ver->text(), QStringLiteral("Latest Version: 9.0.1"));
    EXPECT_FALSE(FormCheckUpd->Update_Link->isHidden());
    EXPECT_FALSE(VersionFileLeft());
}

// The box "Check for update at startup" opens as the setting stands, and the
// setting takes what the box shows when the window closes, either way and
// however it closes (OK, or Escape and the title bar's close, which reject).
struct CheckBoxCase {
    const char* name;
    uint32_t stored;  // the setting when the window opens
    bool ticked;      // the box as the user leaves it
    bool accepted;    // closed with OK, else rejected
    uint32_t expected;
};

void PrintTo(const CheckBoxCase& c, std::ostream* os) { *os << c.name; }

class UpdateCheckBox : public UpdateServer, public ::testing::WithParamInterface<CheckBoxCase> {};

// In every row the expected setting follows the box as the user leaves it, whether the window
// closes by accept or by reject.
TEST_P(UpdateCheckBox, CheckBoxIsStoredOnClose)
{
    const CheckBoxCase& c = GetParam();
    Settings.CheckUpdatesAtStart = c.stored;
    FormCheckUpd->FormShow();
    EXPECT_EQ(FormCheckUpd->CheckBox1->isChecked(), c.stored != 0);
    FormCheckUpd->CheckBox1->setChecked(c.ticked);
    if (c.accepted)
        FormCheckUpd->accept();
    else
        FormCheckUpd->reject();
    EXPECT_EQ(Settings.CheckUpdatesAtStart, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateCheckBox,
    ::testing::Values(CheckBoxCase{"TickedThenOk", 0, true, true, 1}, CheckBoxCase{"ClearedThenOk", 1, false, true, 0},
                      CheckBoxCase{"TickedThenRejected", 0, true, false, 1},
                      CheckBoxCase{"ClearedThenRejected", 1, false, false, 0},
                      CheckBoxCase{"LeftTickedThenOk", 1, true, true, 1},
                      CheckBoxCase{"LeftClearThenOk", 0, false, true, 0}),
    [](const ::testing::TestParamInfo<CheckBoxCase>& info) { return std::string(info.param.name); });

// Answers are consumed in order: the save dialog gets the target path, the "Download Completed!"
// box gets Ok and the apply question gets Yes, so the recording shell must have started exactly
// that path.
TEST_F(UpdateServer, SignedSetupIsStartedAfterConfirmation)
{
    Publish(kRunnableSetup, kRunnableSetup);
    const QString target = dir.filePath(QStringLiteral("setup.sh"));
    ui.fileAnswers.enqueue(target);
    ui.messageAnswers << MsgResult::Ok << MsgResult::Yes;
    FormCheckUpd->Update_LinkClick();
    EXPECT_EQ(ui.Messages(), (QStringList{QStringLiteral("Download Completed!"),
                                          QStringLiteral("Do you want to apply the update now?")}));
    EXPECT_EQ(shell.started, QStringList{target});
    const auto& save = ui.shown.first().file;
    EXPECT_EQ(save.title, QStringLiteral("Save Setup File"));
    EXPECT_EQ(save.fileName, QStringLiteral("MORVAN_KXR_Setup.exe"));
    EXPECT_TRUE(save.confirmOverwrite);
}

// The program as it starts (splash, main window, message loop) with a newer,
// verified setup published: once the setup is started the program ends, having
// asked to save the modified document as Exit does, whether the update was
// taken at start (while the splash's loop runs, or after the splash closed
// itself while the windows were made) or through "Download Update".
struct EndCase {
    const char* name;
    bool atStart;
    bool splash; // the splash is still to be shown
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class UpdateEndsTheProgram : public UpdateServer, public ::testing::WithParamInterface<EndCase> {
protected:
    void TearDown() override
    {
        delete Form1; // and the about box
        Form1 = nullptr;
        AboutBox = nullptr;
        UpdateServer::TearDown();
    }
};

// RunProgram runs the whole start-up and message loop; a result of 0 means the program ended on
// its own once the setup was started, rather than by the watchdog's exit code 2.
TEST_P(UpdateEndsTheProgram, OnceTheSetupIsStarted)
{
    const EndCase& c = GetParam();
    ResetIdeGlobals();
    ResetTerminalState();
    Publish(kRunnableSetup, kRunnableSetup);
    server.Put(kVersionPath, "9.9.9\r\n");
    Settings.CheckUpdatesAtStart = c.atStart ? 1 : 0;
    SetPathField(Settings.WorkingFolder, dir.path());
    EXPECT_TRUE(SaveSettings());
    Form1 = new TForm1;
    AboutBox = new TAboutBox(Form1);
    // Marking the about box Accepted stands for a splash that has already shown and closed itself
    // while the windows were being made.
    if (!c.splash)
        AboutBox->setResult(QDialog::Accepted); // it has shown and closed itself
    Form1->EnsureContents();
    // Inserting text leaves the document modified, so ending the program must ask to save it; the
    // last queued answer, No, replies to that one question.
    Form1->Editor1->InsertText(QStringLiteral("unsaved work"));
    const QString target = dir.filePath(QStringLiteral("setup.sh"));
    ui.fileAnswers.enqueue(target);
    QTimer click;
    // At start the only box before the save prompt is the offer to download; on the Download
    // Update path a zero-delay timer clicks the link once the loop runs, and that path shows both
    // the completion box and the apply question.
    if (c.atStart) {
        ui.messageAnswers << MsgResult::Yes; // download it now
    } else {
        ui.messageAnswers << MsgResult::Ok << MsgResult::Yes; // downloaded; apply it now
        click.setSingleShot(true);
        QObject::connect(&click, &QTimer::timeout, FormCheckUpd, [] { FormCheckUpd->Update_LinkClick(); });
        click.start(0);
    }
    ui.messageAnswers << MsgResult::No; // do not save the document
    // A program that goes on running is stopped here, after a generous time.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    watchdog.start(60000);

    EXPECT_EQ(RunProgram(), 0) << "the program went on running";
    EXPECT_EQ(shell.started, QStringList{target});
    EXPECT_TRUE(Form1->HasExited());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(ui.Messages().count(QStringLiteral("Save the current document?")), 1) << ui.Messages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, UpdateEndsTheProgram,
                         ::testing::Values(EndCase{"AtStartInTheSplash", true, true},
                                           EndCase{"AtStartAfterTheSplash", true, false},
                                           EndCase{"DownloadUpdate", false, false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The served setup carries bytes beyond those signed, so verification fails: the file must be
// deleted, nothing started and only one box shown.
TEST_F(UpdateServer, TamperedSetupIsDeletedAndNeverStarted)
{
    Publish(kRunnableSetup + "rm -rf ~\n", kRunnableSetup);
    const QString target = dir.filePath(QStringLiteral("setup.sh"));
    ui.fileAnswers.enqueue(target);
    ui.messageAnswers << MsgResult::Ok << MsgResult::Yes;
    FormCheckUpd->Update_LinkClick();
    EXPECT_TRUE(shell.started.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("The downloaded update could not be verified")));

    // The start-up path refuses it the same way.
    server.Put(kVersionPath, "9.9.9\r\n");
    ui.messageAnswers << MsgResult::Yes;
    ui.fileAnswers.enqueue(target);
    RunStartupUpdateCheck();
    EXPECT_TRUE(shell.started.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}

// With an empty key the setup still downloads but cannot be verified, so the file is removed and
// the reason must name the setting, the expected PEM form of its value and the settings file path.
TEST_F(UpdateServer, NoKeyMeansNoVerifiedSetup)
{
    ProgramSettings::SetValue(QStringLiteral("Update/PublicKey"), QString());
    Publish(kRunnableSetup, kRunnableSetup);
    const QString target = dir.filePath(QStringLiteral("setup.sh"));
    const SetupFetch fetched = FetchAndVerifySetup(target, {});
    EXPECT_TRUE(fetched.downloaded);
    EXPECT_FALSE(fetched.verified);
    EXPECT_FALSE(QFile::exists(target));
    // The reason names the key, the form of its value and the file.
    EXPECT_TRUE(fetched.reason.startsWith(QStringLiteral("no update key is set: Update/PublicKey = \"-----BEGIN PUBLIC "
                                                         "KEY-----\\n")))
        << fetched.reason.toStdString();
    EXPECT_TRUE(fetched.reason.contains(QStringLiteral("a PEM public key in double quotes")));
    EXPECT_TRUE(fetched.reason.endsWith(QStringLiteral(" in ") + ProgramSettings::FilePath()));
}

// The published bytes are signed, so they verify, but they are not the runnable setup; the file is
// kept and not started, the second box names its path, and the progress bar stands at 100.
TEST_F(UpdateServer, SetupThatCannotRunHereIsKeptAndTheUserTold)
{
    const QByteArray windowsProgram = "MZ\x90\x00windows setup";
    Publish(windowsProgram, windowsProgram);
    server.Put(kVersionPath, "9.9.9\r\n");
    const QString target = dir.filePath(QStringLiteral("MORVAN_KXR_Setup.exe"));
    ui.messageAnswers << MsgResult::Yes;
    ui.fileAnswers.enqueue(target);
    RunStartupUpdateCheck();
    EXPECT_TRUE(shell.started.isEmpty());
    EXPECT_TRUE(QFile::exists(target));
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_TRUE(ui.Messages()[1].contains(target));
    EXPECT_EQ(FormUpd->ProgressBar1->value(), 100);
}

TEST(AboutBox, VersionLineTexts)
{
    EXPECT_EQ(AboutVersionLine(QStringLiteral("2.8.4.0"), false), QStringLiteral("Release: 2.8.4  (Build: 0)"));
    EXPECT_EQ(AboutVersionLine(QStringLiteral("2.8.4.17"), true),
              QStringLiteral("Experimental: 2.8.4  (Build: 17)"));
    TAboutBox box;
    box.Visualize();
    // The version the program is built with (the top CMakeLists.txt: 2.8.4.0).
    EXPECT_EQ(box.Label5->text(), OwnVersionIsExperimental() ? QStringLiteral("Experimental: 2.8.4  (Build: 0)")
                                                             : QStringLiteral("Release: 2.8.4  (Build: 0)"));
    // Visualize starts a 3000 ms timer; calling Timeout directly stands for its expiry, which must
    // hide the box and stop the timer.
    EXPECT_TRUE(box.Timer1->isActive());
    EXPECT_EQ(box.Timer1->interval(), 3000);
    box.show();
    box.Timeout();
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.Timer1->isActive());
    QLabel* label2 = box.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->text(), QStringLiteral("for KXR, ZDT, QMZ, XOL00 & YZK Boards"));
}

// A program path that does not exist is reported in a box naming it and is not started; an
// existing one is started through the shell.
TEST(RemoteSupport, MissingProgramIsReportedAndMailIsComposed)
{
    ScriptedUi ui;
    RecordingShell shell;
    ProgramSettings::SetValue(QStringLiteral("Support/RemoteSupportProgram"), QStringLiteral("/no/such/castovel"));
    TFormRemoteSupport form;
    form.BitBtn3Click();
    EXPECT_TRUE(shell.started.isEmpty());
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("/no/such/castovel")));

    ProgramSettings::SetValue(QStringLiteral("Support/RemoteSupportProgram"), QStringLiteral("/bin/true"));
    form.BitBtn3Click();
    EXPECT_EQ(shell.started, QStringList{QStringLiteral("/bin/true")});

    // The mail link is a mailto URL to the support address, carrying the subject and body as query
    // items compared after full decoding.
    form.BitBtn2Click();
    ASSERT_EQ(shell.opened.size(), 1);
    const QUrl mail = shell.opened[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), ProgramSettings::SupportEmail());
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Remote Support Request"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("I need remote support."));
    EXPECT_EQ(RemoteSupportProgramPath(), QStringLiteral("/bin/true"));
    EXPECT_EQ(ui.Messages().size(), 1) << "a mail program opened: nothing to say";

    // A desktop without a mail program: the user is told where to write.
    shell.openResult = false;
    form.BitBtn2Click();
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(ui.Messages()[1], QStringLiteral("Unable to open a mail program to write to:\n") +
                                    ProgramSettings::SupportEmail());
    EXPECT_EQ(ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Error);
}

} // namespace
