#include "update/update_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/local_http_server.h"
#include "support/temp_folder.h"
#include "support/test_signing_key.h"
#include "support/update_check_run.h"

namespace kesta {
namespace {

using test::LocalHttpServer;
using test::ReadBytes;
using test::TempFolder;

const QString kVersion = "/KESTA/version_beta3.txt";
const QString kInstaller = "/KESTA/KESTASetup_beta3.exe";
const QString kManifest = "/KESTA/KESTASetup_beta3.manifest";
const QString kManifestSignature = "/KESTA/KESTASetup_beta3.manifest.sig";

// Records into a file which folder it was started in.
// The marker appears whole or not at all: a test that sees it may read it at once.
const QByteArray kInstallerScript =
    "#!/bin/sh\npwd > installer-ran.part && mv installer-ran.part installer-ran.txt\n";

using KeyPair = test::TestSigningKey;

TEST(UpdateVersionFile, FirstLineComparedExactlyWithOurVersion) {
  const struct {
    QByteArray contents;
    VersionVerdict verdict;
  } cases[] = {
      {"3.0.3", VersionVerdict::UpToDate},
      {"3.0.3\n", VersionVerdict::UpToDate},
      {"3.0.3\r\n", VersionVerdict::UpToDate},
      {"3.0.3 ", VersionVerdict::NewVersion},
      {"3.0.4", VersionVerdict::NewVersion},
      {"3.0.2", VersionVerdict::NewVersion},
      {QByteArray(32, '9'), VersionVerdict::NewVersion},
      {QByteArray(33, '9'), VersionVerdict::Unreadable},
      {"", VersionVerdict::Unreadable},
      {"\r\n", VersionVerdict::Unreadable},
      {"3.0.3\n3.0.4\n", VersionVerdict::Unreadable},
      {"3.0\t3", VersionVerdict::Unreadable},
      {QByteArray("3.0.3\0", 6), VersionVerdict::Unreadable},
      {"3.0.\xc3\xa9", VersionVerdict::Unreadable},
  };
  for (const auto& c : cases) EXPECT_EQ(JudgeVersionFile(c.contents), c.verdict) << c.contents.toStdString();
}

TEST(UpdateSpeed, KiloOctetsPerSecondWithTwoDecimals) {
  EXPECT_EQ(SpeedText(2097152, 4000), "512.00");
  EXPECT_EQ(SpeedText(1536, 1000), "1.50");
  EXPECT_EQ(SpeedText(1000, 3), "325.52");
  EXPECT_EQ(SpeedText(1000, 0), "");  // no time elapsed: no speed yet
}

TEST(UpdateServerSetting, OnlyHttpAndHttpsAddressesWithAHost) {
  const struct {
    QString setting;
    QString address;  // empty: refused
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"updates.example.org", ""},
      {"ftp://updates.example.org/", ""},
      {"file:///tmp/", ""},
      {"http://user:secret@updates.example.org/", ""},
      {"http://updates.example.org/?x=1", ""},
      {"http://updates.example.org", "http://updates.example.org/"},
      {" https://updates.example.org:8443/kesta ", "https://updates.example.org:8443/kesta/"},
  };
  for (const auto& c : cases) {
    const std::optional<QUrl> address = UpdateServerAddress(c.setting);
    EXPECT_EQ(address ? address->toString() : QString(), c.address) << c.setting.toStdString();
  }
}

TEST(ReleaseManifestText, ReadBackOnlyAsWritten) {
  ReleaseManifest release{"3.0.4", 1234};
  release.sha256.fill(0xab);
  const std::string text = ManifestText(release);
  std::string abab;
  for (int i = 0; i < 32; ++i) abab += "ab";
  EXPECT_EQ(text, "KESTA release manifest 1\nversion=3.0.4\nsize=1234\nsha256=" + abab + "\n");
  EXPECT_EQ(ParseManifest(text), release);
  const std::string hash = ToHex(release.sha256.data(), 32);
  const std::string head = "KESTA release manifest 1\n";
  const std::string refused[] = {
      text.substr(0, text.size() - 1),                             // no final line break
      head + "version=3.0.4\r\nsize=1234\nsha256=" + hash + "\n",  // CR LF
      head + "version=3.0.4\nsize=1234\nsha256=" + std::string(64, 'A') +
          "\n",                                                       // upper-case hex: another spelling
      head + "version=3.0.4\nsize=01234\nsha256=" + hash + "\n",      // leading zero
      head + "version=3.0.4\nsize=0\nsha256=" + hash + "\n",          // nothing to install
      head + "version=3.0.4\nsize=268435457\nsha256=" + hash + "\n",  // above the cap
      head + "version=3.0.4\nsize=-1\nsha256=" + hash + "\n",
      head + "version=3.0.4-beta\nsize=1234\nsha256=" + hash + "\n",
      head + "version=\nsize=1234\nsha256=" + hash + "\n",
      head + "size=1234\nversion=3.0.4\nsha256=" + hash + "\n",  // order
      head + "version=3.0.4\nsize=1234\nsha256=" + hash.substr(2) + "\n",
      text + "extra=1\n",
      "KESTA release manifest 2\nversion=3.0.4\nsize=1234\nsha256=" + hash + "\n",
  };
  for (const std::string& candidate : refused) EXPECT_FALSE(ParseManifest(candidate)) << candidate;
}

kesta::Sha256 SodiumHash(std::string_view bytes) {
  kesta::Sha256 hash{};
  crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hash;
}

// The SHA instructions where the processor has them give libsodium's digests.
TEST(ReleaseHash, HashBytesIsSha256) {
  EXPECT_EQ(ToHex(HashBytes("abc").data(), 32),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  std::string bytes;
  for (size_t i = 0; i < 300; ++i) {
    EXPECT_EQ(HashBytes(bytes), SodiumHash(bytes)) << i << " bytes";
    bytes += static_cast<char>((i * 131 + 7) & 0xFF);
  }
  for (const size_t size : {4096u, 65537u, 1000003u}) {
    std::string large(size, '\0');
    for (size_t i = 0; i < size; ++i) large[i] = static_cast<char>((i * 2654435761u) >> 13);
    EXPECT_EQ(HashBytes(large), SodiumHash(large)) << size << " bytes";
  }
}

TEST(ReleaseVersion, NewerByNumbersNotByText) {
  const struct {
    const char* candidate;
    bool newer;
  } cases[] = {
      {"3.0.4", true},  {"3.1", true},         {"4", true},       {"3.0.10", true},     {"3.0.3.1", true},
      {"3.0.3", false}, {"3.0.3.0", false},    {"3.0.2", false},  {"2.9.9", false},     {"3.0.3 ", false},
      {"", false},      {"3..4", false},       {"3.0.4.", false}, {"1.2.3.4.5", false}, {"9999999999", false},
      {"+4", false},    {"3.0.4-beta", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNewerVersion(c.candidate, kProgramVersion), c.newer) << c.candidate;
}

TEST(ReleaseSignature, OnlyTheManifestSignedWithTheGivenKeyPasses) {
  const KeyPair keys;
  const KeyPair otherKeys;
  const auto [text, signature] = keys.SignRelease("MZ an installer", "3.0.4");
  std::string error;
  const auto release = VerifiedManifest(text.toStdString(), signature.toStdString(), keys.publicKey, error);
  ASSERT_TRUE(release) << error;
  EXPECT_EQ(release->version, "3.0.4");
  EXPECT_EQ(release->installerSize, 15u);
  const struct {
    const char* name;
    QByteArray text, signature;
    const PublicKey& key;
  } refused[] = {
      {"other key", text, signature, otherKeys.publicKey},
      {"other text", QByteArray(text).replace("3.0.4", "3.0.5"), signature, keys.publicKey},
      {"signature cut", text, signature.left(63), keys.publicKey},
      {"signature of zeros", text, QByteArray(64, '\0'), keys.publicKey},
      {"signed but not a manifest", "3.0.4\n", keys.Sign("3.0.4\n"), keys.publicKey},
  };
  for (const auto& c : refused) {
    error.clear();
    EXPECT_FALSE(VerifiedManifest(c.text.toStdString(), c.signature.toStdString(), c.key, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ReleaseKey, BuiltInKeyIsTheBuildSetting) {
  const std::string setting = KESTA_EXPECTED_RELEASE_KEY;
  const std::optional<PublicKey> key = BuiltInReleaseKey();
  if (setting.empty()) {
    EXPECT_FALSE(key);
  } else {
    ASSERT_TRUE(key);
    EXPECT_EQ(ToHex(key->data(), key->size()), QString::fromStdString(setting).toLower().toStdString());
  }
  EXPECT_EQ(PublicKeyFromHex(std::string(63, 'a')), std::nullopt);
  EXPECT_EQ(PublicKeyFromHex(std::string(63, 'a') + "g"), std::nullopt);
  PublicKey ones;
  ones.fill(0xff);
  EXPECT_EQ(PublicKeyFromHex(std::string(64, 'F')), ones);
}

// A download never writes through a file or link it did not create, and leaves such a file alone.
TEST(UpdateFileDownload, RefusesAnExistingFileOrLinkAndKeepsIt) {
  TempFolder temp;
  LocalHttpServer server;
  server.Serve("/file", {200, "downloaded"});
  QNetworkAccessManager network;
  const auto victim = temp.Write("victim.txt", "someone else's");
  const auto planted = temp.Write("planted.txt", "planted");
  std::filesystem::create_symlink(victim, temp / "link.txt");
  for (const auto& target : {temp / "link.txt", planted}) {
    FileDownload download(network, server.BaseUrl().resolved(QUrl("file")),
                          QString::fromStdString(target.string()), 1024);
    QEventLoop loop;
    std::optional<bool> ok;
    QObject::connect(&download, &FileDownload::Finished, [&](bool success, const QString&) {
      ok = success;
      loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    download.Start();
    loop.exec();
    EXPECT_EQ(ok, false) << target;
  }
  EXPECT_EQ(ReadBytes(victim), "someone else's");
  EXPECT_EQ(ReadBytes(planted), "planted");
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "link.txt"));
}

// A check against the local server, its steps written as the log shows them.
class UpdateCheckRun : public testing::Test {
 protected:
  struct Result {
    UpdateOutcome outcome{};
    std::vector<std::string> log;
    int questions = 0;
    std::optional<VerifiedInstaller> verified;
  };

  Result Run(const QString& serverSetting, bool wantNewVersion = true) {
    return Run(serverSetting, m_keys.publicKey, wantNewVersion);
  }
  Result Run(const QString& serverSetting, std::optional<PublicKey> key, bool wantNewVersion = true) {
    Result result;
    UpdateCheckEvents events;
    events.log = [&](const char* key) { result.log.push_back(key); };
    events.stepSucceeded = [&] { result.log.back() += " OK"; };
    events.stepFailed = [&](const char* key, const QString& detail) {
      result.log.back() += " ERROR";
      result.log.push_back(std::string(key) + ": " + detail.toStdString());
    };
    events.askNewVersion = [&] {
      ++result.questions;
      return wantNewVersion;
    };
    events.downloadBegins = [&](qint64 total) { m_announced = total; };
    events.downloadProgress = [&](qint64 received, qint64) { m_received = received; };
    UpdateCheck check(m_network, serverSetting, Shared(), events, key);
    const std::optional<UpdateOutcome> outcome = test::RunUntilFinished(check);
    EXPECT_TRUE(outcome) << "the check did not end";
    result.outcome = outcome.value_or(UpdateOutcome::Failed);
    result.verified = check.Verified();
    return result;
  }
  QString Server() const { return m_server.BaseUrl().toString(); }
  void ServeNewRelease(const QByteArray& installer, const std::string& version = "3.0.4") {
    m_server.Serve(kVersion, {200, "3.0.4\r\n"});
    m_server.Serve(kInstaller, {200, installer});
    const auto [manifest, signature] = m_keys.SignRelease(installer, version);
    m_server.Serve(kManifest, {200, manifest});
    m_server.Serve(kManifestSignature, {200, signature});
  }
  // The shared temporary folder, as $TMPDIR is.
  std::filesystem::path Shared() const { return m_temp / "tmp"; }
  // What the checks left in the shared folder.
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Shared(), ignored))
      names.push_back(entry.path().filename().string());
    return names;
  }

  TempFolder m_temp;
  LocalHttpServer m_server;
  QNetworkAccessManager m_network;
  KeyPair m_keys;
  qint64 m_announced = -1;
  qint64 m_received = -1;
};

TEST_F(UpdateCheckRun, UpToDateReadsTheVersionFileOnlyAndLeavesNothing) {
  ASSERT_TRUE(m_server.Listening());
  m_server.Serve(kVersion, {200, "3.0.3\r\n"});
  const Result result = Run(Server());
  EXPECT_EQ(result.outcome, UpdateOutcome::UpToDate);
  EXPECT_EQ(result.log, (std::vector<std::string>{"DownloadingVersion OK", "OpeningVersion OK"}));
  EXPECT_EQ(result.questions, 0);
  EXPECT_EQ(m_server.Requests(), QStringList{kVersion});
  EXPECT_TRUE(std::filesystem::is_directory(Shared()));
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

TEST_F(UpdateCheckRun, ServerBelowAFolderOfItsOwn) {
  m_server.Serve("/mirror" + kVersion, {200, "3.0.3"});
  EXPECT_EQ(Run(Server() + "mirror").outcome, UpdateOutcome::UpToDate);
}

TEST_F(UpdateCheckRun, SignedNewerReleaseIsVerifiedInAPrivateFolderAndStartsThere) {
  ServeNewRelease(kInstallerScript);
  const Result result = Run(Server());
  ASSERT_EQ(result.outcome, UpdateOutcome::InstallerReady);
  EXPECT_EQ(result.questions, 1);
  EXPECT_EQ(result.log,
            (std::vector<std::string>{"DownloadingVersion OK", "OpeningVersion OK", "VerifyingRelease OK",
                                      "DownloadingNewVersion OK", "VerifyingNewVersion OK"}));
  EXPECT_EQ(m_server.Requests(), (QStringList{kVersion, kManifest, kManifestSignature, kInstaller}));
  EXPECT_EQ(m_announced, kInstallerScript.size());
  EXPECT_EQ(m_received, kInstallerScript.size());
  ASSERT_TRUE(result.verified);
  const VerifiedInstaller& verified = *result.verified;
  EXPECT_EQ(verified.release.version, "3.0.4");
  EXPECT_EQ(verified.folder.parent_path(), Shared());
  EXPECT_EQ(verified.installer, verified.folder / "KESTASetup.exe");
  struct stat folder {};
  ASSERT_EQ(::lstat(verified.folder.c_str(), &folder), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_EQ(folder.st_uid, ::geteuid());
  EXPECT_EQ(ReadBytes(verified.installer), kInstallerScript.toStdString());

  ASSERT_EQ(StartVerifiedInstaller(verified), QString());
  const auto marker = verified.folder / "installer-ran.txt";
  for (int i = 0; i < 200 && ReadBytes(marker) == "<missing>"; ++i) QThread::msleep(50);
  EXPECT_EQ(ReadBytes(marker), std::filesystem::canonical(verified.folder).string() + "\n");
  // Nobody writes the started file any more.
  EXPECT_EQ(std::filesystem::status(verified.installer).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
}

// Names fixed in the shared folder are anybody's to plant: the check uses none of them, and every check
// has a folder of its own.
TEST_F(UpdateCheckRun, FilesAndLinksPlantedInTheSharedFolderAreLeftAlone) {
  const auto victim = m_temp.Write("victim.txt", "root's");
  const auto planted = m_temp.Write("tmp/KESTASetup.exe", "#!/bin/sh\ntouch planted-ran.txt\n");
  for (const char* name : {"KESTAVERSION.TXT", "KESTASetup.manifest", "KESTASetup.manifest.sig"})
    std::filesystem::create_symlink(victim, Shared() / name);
  ServeNewRelease(kInstallerScript);
  const Result first = Run(Server());
  const Result second = Run(Server());
  ASSERT_EQ(first.outcome, UpdateOutcome::InstallerReady);
  ASSERT_EQ(second.outcome, UpdateOutcome::InstallerReady);
  EXPECT_NE(first.verified->folder, second.verified->folder);
  EXPECT_EQ(ReadBytes(victim), "root's");
  EXPECT_EQ(ReadBytes(planted), "#!/bin/sh\ntouch planted-ran.txt\n");
  for (const char* name : {"KESTAVERSION.TXT", "KESTASetup.manifest", "KESTASetup.manifest.sig"})
    EXPECT_TRUE(std::filesystem::is_symlink(Shared() / name)) << name;
}

// Between the check and the start the file may change; what starts is only ever the signed bytes.
TEST_F(UpdateCheckRun, InstallerChangedAfterItsCheckIsNotStarted) {
  const QByteArray swapped = QByteArray(kInstallerScript).replace("installer-ran", "installer-bad");
  ASSERT_EQ(swapped.size(), kInstallerScript.size());
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> tamper;
  } cases[] = {
      {"same size, other bytes",
       [&](const std::filesystem::path& installer) {
         std::filesystem::permissions(installer, std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::add);
         m_temp.Write(std::filesystem::relative(installer, m_temp.Path()), swapped.toStdString());
       }},
      {"replaced by a link",
       [&](const std::filesystem::path& installer) {
         const auto elsewhere = m_temp.Write("elsewhere.sh", swapped.toStdString());
         std::filesystem::remove(installer);
         std::filesystem::create_symlink(elsewhere, installer);
       }},
      {"removed", [](const std::filesystem::path& installer) { std::filesystem::remove(installer); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServeNewRelease(kInstallerScript);
    const Result result = Run(Server());
    ASSERT_EQ(result.outcome, UpdateOutcome::InstallerReady);
    c.tamper(result.verified->installer);
    EXPECT_NE(StartVerifiedInstaller(*result.verified), QString());
    QThread::msleep(300);
    EXPECT_EQ(ReadBytes(result.verified->folder / "installer-bad.txt"), "<missing>");
    EXPECT_EQ(ReadBytes(result.verified->folder / "installer-ran.txt"), "<missing>");
  }
}

TEST_F(UpdateCheckRun, DeclinedNewVersionDownloadsNothingMore) {
  ServeNewRelease(kInstallerScript);
  const Result result = Run(Server(), false);
  EXPECT_EQ(result.outcome, UpdateOutcome::Declined);
  EXPECT_EQ(result.questions, 1);
  EXPECT_EQ(m_server.Requests(), QStringList{kVersion});
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

TEST_F(UpdateCheckRun, WithoutAReleaseKeyTheNewVersionIsReportedAndNothingMoreFetched) {
  ServeNewRelease(kInstallerScript);
  const Result result = Run(Server(), std::nullopt);
  EXPECT_EQ(result.outcome, UpdateOutcome::NoReleaseKey);
  EXPECT_EQ(result.questions, 0);
  EXPECT_EQ(result.log, (std::vector<std::string>{"DownloadingVersion OK", "OpeningVersion OK"}));
  EXPECT_EQ(m_server.Requests(), QStringList{kVersion});
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

TEST_F(UpdateCheckRun, NoServerConfiguredSendsNothing) {
  for (const QString& setting : {QString(), QString("ftp://127.0.0.1/")}) {
    const Result result = Run(setting);
    EXPECT_EQ(result.outcome, UpdateOutcome::NoServer);
    EXPECT_EQ(result.log, std::vector<std::string>{"NoUpdateServer"});
  }
  EXPECT_TRUE(m_server.Requests().isEmpty());
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

TEST_F(UpdateCheckRun, NoPrivateFolderIsAStepFailure) {
  m_temp.Write("not-a-folder", "x");
  UpdateCheckEvents events;
  std::vector<std::string> log;
  events.log = [&](const char* key) { log.push_back(key); };
  events.stepFailed = [&](const char* key, const QString& detail) {
    log.push_back(key + (": " + detail.toStdString()));
  };
  UpdateCheck check(m_network, Server(), m_temp / "not-a-folder", events, m_keys.publicKey);
  const std::optional<UpdateOutcome> outcome = test::RunUntilFinished(check);
  EXPECT_EQ(outcome, UpdateOutcome::Failed);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[1].starts_with("DownloadingVersionError: Cannot create a private folder in ")) << log[1];
  EXPECT_TRUE(m_server.Requests().isEmpty());
}

// Every failure: the step's error line, nothing left behind, nothing to start.
TEST_F(UpdateCheckRun, FailuresLogTheStepAndLeaveNothingToStart) {
  const KeyPair otherKeys;
  const QByteArray installer = kInstallerScript;
  const auto [manifest, signature] = m_keys.SignRelease(installer, "3.0.4");
  const auto [olderManifest, olderSignature] = m_keys.SignRelease(installer, "3.0.2");
  const auto [sameManifest, sameSignature] = m_keys.SignRelease(installer, "3.0.3");
  const auto [longerManifest, longerSignature] = m_keys.SignRelease(installer + "x", "3.0.4");
  const QByteArray otherBytes = QByteArray(installer).replace("pwd", "id ");
  const std::vector<std::string> releaseRefused = {"DownloadingVersion OK", "OpeningVersion OK",
                                                   "VerifyingRelease ERROR"};
  const auto refusedRelease = [&](const std::string& detail) {
    std::vector<std::string> log = releaseRefused;
    log.push_back("VerifyingReleaseError: " + detail);
    return log;
  };
  const std::vector<std::string> downloaded = {"DownloadingVersion OK", "OpeningVersion OK",
                                               "VerifyingRelease OK"};
  const auto then = [&](std::vector<std::string> more) {
    std::vector<std::string> log = downloaded;
    log.insert(log.end(), more.begin(), more.end());
    return log;
  };
  using Answer = LocalHttpServer::Answer;
  const struct {
    const char* name;
    Answer version, manifest, signature, installer;
    std::vector<std::string> log;
  } cases[] = {
      {"version file missing",
       {404, ""},
       {},
       {},
       {},
       {"DownloadingVersion ERROR", "DownloadingVersionError: 404 Not Found"}},
      {"server closes the connection",
       {200, "", -1, true},
       {},
       {},
       {},
       {"DownloadingVersion ERROR", "DownloadingVersionError: *"}},
      {"version file cut short",
       {200, "3.0", 5},
       {},
       {},
       {},
       {"DownloadingVersion ERROR", "DownloadingVersionError: *"}},
      {"version file too large",
       {200, QByteArray(5000, '3')},
       {},
       {},
       {},
       {"DownloadingVersion ERROR", "DownloadingVersionError: The file is larger than 4096 bytes"}},
      {"version file not a version",
       {200, "<html>\n<body>moved</body>\n"},
       {},
       {},
       {},
       {"DownloadingVersion OK", "OpeningVersion ERROR", "OpeningVersionError: *"}},
      {"empty version file",
       {200, ""},
       {},
       {},
       {},
       {"DownloadingVersion OK", "OpeningVersion ERROR", "OpeningVersionError: *"}},
      {"manifest missing",
       {200, "3.0.4"},
       {404, ""},
       {200, signature},
       {200, installer},
       refusedRelease("404 Not Found")},
      {"manifest unsigned",
       {200, "3.0.4"},
       {200, manifest},
       {404, ""},
       {200, installer},
       refusedRelease("Signature: 404 Not Found")},
      {"manifest too large",
       {200, "3.0.4"},
       {200, QByteArray(2000, 'x')},
       {200, signature},
       {200, installer},
       refusedRelease("The file is larger than 1024 bytes")},
      {"signed with another key",
       {200, "3.0.4"},
       {200, manifest},
       {200, otherKeys.Sign(manifest)},
       {200, installer},
       refusedRelease("The release description is not signed with the release key")},
      {"signature not 64 bytes",
       {200, "3.0.4"},
       {200, manifest},
       {200, signature + "\n"},
       {200, installer},
       refusedRelease("The release description is not signed with the release key")},
      {"signature of another manifest",
       {200, "3.0.4"},
       {200, manifest},
       {200, olderSignature},
       {200, installer},
       refusedRelease("The release description is not signed with the release key")},
      {"signed text not a manifest",
       {200, "3.0.4"},
       {200, "3.0.4\n"},
       {200, m_keys.Sign("3.0.4\n")},
       {200, installer},
       refusedRelease("The signed release description cannot be read")},
      // An older release, properly signed once, served as new: a downgrade.
      {"signed older release",
       {200, "3.0.4"},
       {200, olderManifest},
       {200, olderSignature},
       {200, installer},
       refusedRelease("The signed release 3.0.2 is not newer than 3.0.3")},
      {"signed same release",
       {200, "3.0.4"},
       {200, sameManifest},
       {200, sameSignature},
       {200, installer},
       refusedRelease("The signed release 3.0.3 is not newer than 3.0.3")},
      {"installer missing",
       {200, "3.0.4"},
       {200, manifest},
       {200, signature},
       {404, ""},
       then({"DownloadingNewVersion ERROR", "DownloadingNewVersionError: 404 Not Found"})},
      {"installer cut short",
       {200, "3.0.4"},
       {200, manifest},
       {200, signature},
       {200, installer, installer.size() + 100},
       then({"DownloadingNewVersion ERROR", "DownloadingNewVersionError: *"})},
      {"installer connection closed",
       {200, "3.0.4"},
       {200, manifest},
       {200, signature},
       {200, "", -1, true},
       then({"DownloadingNewVersion ERROR", "DownloadingNewVersionError: *"})},
      {"installer longer than signed",
       {200, "3.0.4"},
       {200, manifest},
       {200, signature},
       {200, installer + "x"},
       then({"DownloadingNewVersion ERROR", "DownloadingNewVersionError: The file is larger than " +
                                                std::to_string(installer.size()) + " bytes"})},
      {"installer shorter than signed",
       {200, "3.0.4"},
       {200, longerManifest},
       {200, longerSignature},
       {200, installer},
       then({"DownloadingNewVersion OK", "VerifyingNewVersion ERROR",
             "VerifyingNewVersionError: The installer has " + std::to_string(installer.size()) +
                 " bytes, the signed release " + std::to_string(installer.size() + 1)})},
      {"installer of other bytes",
       {200, "3.0.4"},
       {200, manifest},
       {200, signature},
       {200, otherBytes},
       then({"DownloadingNewVersion OK", "VerifyingNewVersion ERROR",
             "VerifyingNewVersionError: The installer's SHA-256 is not the signed release's"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_server.Serve(kVersion, c.version);
    m_server.Serve(kManifest, c.manifest);
    m_server.Serve(kManifestSignature, c.signature);
    m_server.Serve(kInstaller, c.installer);
    const Result result = Run(Server());
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_FALSE(result.verified);
    ASSERT_EQ(result.log.size(), c.log.size());
    for (size_t i = 0; i < c.log.size(); ++i) {
      if (c.log[i].ends_with(": *")) {  // the transport's own words follow
        const std::string prefix = c.log[i].substr(0, c.log[i].size() - 1);
        EXPECT_TRUE(result.log[i].starts_with(prefix) && result.log[i].size() > prefix.size())
            << result.log[i];
      } else {
        EXPECT_EQ(result.log[i], c.log[i]);
      }
    }
    EXPECT_EQ(Left(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kesta
