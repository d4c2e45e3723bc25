#include "update/update_check.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "support/local_http_server.h"
#include "support/temp_folder.h"
#include "support/test_signing_key.h"

namespace kesta {
namespace {

using test::LocalHttpServer;
using test::ReadBytes;
using test::TempFolder;

const QString kVersion = "/KESTA/version_beta3.txt";
const QString kInstaller = "/KESTA/KESTASetup_beta3.exe";
const QString kSignature = "/KESTA/KESTASetup_beta3.exe.sig";

// Records into a file which folder it was started in.
const QByteArray kInstallerScript = "#!/bin/sh\npwd > installer-ran.txt\n";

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
  for (const auto& c : cases)
    EXPECT_EQ(JudgeVersionFile(c.contents), c.verdict) << c.contents.toStdString();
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

TEST(UpdateSignature, DetachedEd25519AgainstTheGivenKeyOnly) {
  const KeyPair keys;
  const QByteArray installer = "MZ an installer";
  const QByteArray signature = keys.Sign(installer);
  EXPECT_TRUE(SignatureMatches(installer, signature, keys.publicKey));
  EXPECT_FALSE(SignatureMatches(installer + "x", signature, keys.publicKey));
  EXPECT_FALSE(SignatureMatches(installer, signature.left(63), keys.publicKey));
  EXPECT_FALSE(SignatureMatches(installer, QByteArray(64, '\0'), keys.publicKey));
  // What the test key signed is not a release.
  EXPECT_FALSE(SignatureMatches(installer, signature, kReleasePublicKey));
}

// A check against the local server, its steps written as the log shows them.
class UpdateCheckRun : public testing::Test {
 protected:
  struct Result {
    UpdateOutcome outcome{};
    std::vector<std::string> log;
    int questions = 0;
  };

  Result Run(const QString& serverSetting, bool wantNewVersion = true) {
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
    UpdateCheck check(m_network, serverSetting, m_temp / "tmp", events, m_keys.publicKey);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&check, &UpdateCheck::Finished, [&](UpdateOutcome outcome) {
      result.outcome = outcome;
      finished = true;
      loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    check.Start();
    if (!finished) loop.exec();
    EXPECT_TRUE(finished) << "the check did not end";
    return result;
  }
  QString Server() const { return m_server.BaseUrl().toString(); }
  void ServeNewRelease(const QByteArray& installer) {
    m_server.Serve(kVersion, {200, "3.0.4\r\n"});
    m_server.Serve(kInstaller, {200, installer});
    m_server.Serve(kSignature, {200, m_keys.Sign(installer)});
  }
  std::filesystem::path Installer() const { return m_temp / "tmp" / "KESTASetup.exe"; }
  std::filesystem::path InstallerSignature() const { return m_temp / "tmp" / "KESTASetup.exe.sig"; }

  TempFolder m_temp;
  LocalHttpServer m_server;
  QNetworkAccessManager m_network;
  KeyPair m_keys;
  qint64 m_announced = -1;
  qint64 m_received = -1;
};

TEST_F(UpdateCheckRun, UpToDateReadsTheVersionFileOnly) {
  ASSERT_TRUE(m_server.Listening());
  m_server.Serve(kVersion, {200, "3.0.3\r\n"});
  const Result result = Run(Server());
  EXPECT_EQ(result.outcome, UpdateOutcome::UpToDate);
  EXPECT_EQ(result.log, (std::vector<std::string>{"DownloadingVersion OK", "OpeningVersion OK"}));
  EXPECT_EQ(result.questions, 0);
  EXPECT_EQ(ReadBytes(m_temp / "tmp" / "KESTAVERSION.TXT"), "3.0.3\r\n");
  EXPECT_EQ(m_server.Requests(), QStringList{kVersion});
}

TEST_F(UpdateCheckRun, ServerBelowAFolderOfItsOwn) {
  m_server.Serve("/mirror" + kVersion, {200, "3.0.3"});
  EXPECT_EQ(Run(Server() + "mirror").outcome, UpdateOutcome::UpToDate);
}

TEST_F(UpdateCheckRun, SignedInstallerIsVerifiedAndStartsInTheTemporaryFolder) {
  ServeNewRelease(kInstallerScript);
  const Result result = Run(Server());
  ASSERT_EQ(result.outcome, UpdateOutcome::InstallerReady);
  EXPECT_EQ(result.questions, 1);
  EXPECT_EQ(result.log, (std::vector<std::string>{"DownloadingVersion OK", "OpeningVersion OK",
                                                  "DownloadingNewVersion OK", "VerifyingNewVersion OK"}));
  EXPECT_EQ(m_announced, kInstallerScript.size());
  EXPECT_EQ(m_received, kInstallerScript.size());
  EXPECT_EQ(ReadBytes(Installer()), kInstallerScript.toStdString());

  ASSERT_TRUE(StartInstaller(Installer()));
  const auto marker = m_temp / "tmp" / "installer-ran.txt";
  for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i) QThread::msleep(50);
  EXPECT_EQ(ReadBytes(marker), std::filesystem::canonical(m_temp / "tmp").string() + "\n");
}

TEST_F(UpdateCheckRun, DeclinedNewVersionDownloadsNothingMore) {
  ServeNewRelease(kInstallerScript);
  const Result result = Run(Server(), false);
  EXPECT_EQ(result.outcome, UpdateOutcome::Declined);
  EXPECT_EQ(result.questions, 1);
  EXPECT_EQ(m_server.Requests(), QStringList{kVersion});
  EXPECT_FALSE(std::filesystem::exists(Installer()));
}

TEST_F(UpdateCheckRun, NoServerConfiguredSendsNothing) {
  for (const QString& setting : {QString(), QString("ftp://127.0.0.1/")}) {
    const Result result = Run(setting);
    EXPECT_EQ(result.outcome, UpdateOutcome::NoServer);
    EXPECT_EQ(result.log, std::vector<std::string>{"NoUpdateServer"});
  }
  EXPECT_TRUE(m_server.Requests().isEmpty());
  EXPECT_FALSE(std::filesystem::exists(m_temp / "tmp" / "KESTAVERSION.TXT"));
}

// Every failure: the step's error line, the downloaded files gone, nothing to start.
TEST_F(UpdateCheckRun, FailuresLogTheStepAndLeaveNothingToStart) {
  const KeyPair otherKeys;
  const QByteArray installer = kInstallerScript;
  const struct {
    const char* name;
    LocalHttpServer::Answer version, installer, signature;
    std::vector<std::string> log;
  } cases[] = {
      {"version file missing", {404, ""}, {}, {}, {"DownloadingVersion ERROR", "DownloadingVersionError: 404 Not Found"}},
      {"server closes the connection", {200, "", -1, true}, {}, {},
       {"DownloadingVersion ERROR", "DownloadingVersionError: *"}},
      {"version file cut short", {200, "3.0", 5}, {}, {}, {"DownloadingVersion ERROR", "DownloadingVersionError: *"}},
      {"version file too large", {200, QByteArray(5000, '3')}, {}, {},
       {"DownloadingVersion ERROR", "DownloadingVersionError: The file is larger than 4096 bytes"}},
      {"version file not a version", {200, "<html>\n<body>moved</body>\n"}, {}, {},
       {"DownloadingVersion OK", "OpeningVersion ERROR", "OpeningVersionError: *"}},
      {"empty version file", {200, ""}, {}, {}, {"DownloadingVersion OK", "OpeningVersion ERROR", "OpeningVersionError: *"}},
      {"installer missing", {200, "3.0.4"}, {404, ""}, {200, m_keys.Sign(installer)},
       {"DownloadingVersion OK", "OpeningVersion OK", "DownloadingNewVersion ERROR",
        "DownloadingNewVersionError: 404 Not Found"}},
      {"installer cut short", {200, "3.0.4"}, {200, installer, installer.size() + 100}, {200, m_keys.Sign(installer)},
       {"DownloadingVersion OK", "OpeningVersion OK", "DownloadingNewVersion ERROR", "DownloadingNewVersionError: *"}},
      {"installer connection closed", {200, "3.0.4"}, {200, "", -1, true}, {200, m_keys.Sign(installer)},
       {"DownloadingVersion OK", "OpeningVersion OK", "DownloadingNewVersion ERROR", "DownloadingNewVersionError: *"}},
      {"signature missing", {200, "3.0.4"}, {200, installer}, {404, ""},
       {"DownloadingVersion OK", "OpeningVersion OK", "DownloadingNewVersion ERROR",
        "DownloadingNewVersionError: Signature: 404 Not Found"}},
      {"signed with another key", {200, "3.0.4"}, {200, installer}, {200, otherKeys.Sign(installer)},
       {"DownloadingVersion OK", "OpeningVersion OK", "DownloadingNewVersion OK", "VerifyingNewVersion ERROR",
        "VerifyingNewVersionError: The signature does not match the release key"}},
      {"signature of other bytes", {200, "3.0.4"}, {200, installer}, {200, m_keys.Sign(installer + "\n")},
       {"DownloadingVersion OK", "OpeningVersion OK", "DownloadingNewVersion OK", "VerifyingNewVersion ERROR",
        "VerifyingNewVersionError: The signature does not match the release key"}},
      {"signature not 64 bytes", {200, "3.0.4"}, {200, installer}, {200, m_keys.Sign(installer) + "\n"},
       {"DownloadingVersion OK", "OpeningVersion OK", "DownloadingNewVersion OK", "VerifyingNewVersion ERROR",
        "VerifyingNewVersionError: The signature does not match the release key"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_server.Serve(kVersion, c.version);
    m_server.Serve(kInstaller, c.installer);
    m_server.Serve(kSignature, c.signature);
    const Result result = Run(Server());
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    ASSERT_EQ(result.log.size(), c.log.size());
    for (size_t i = 0; i < c.log.size(); ++i) {
      if (c.log[i].ends_with(": *")) {  // the transport's own words follow
        const std::string prefix = c.log[i].substr(0, c.log[i].size() - 1);
        EXPECT_TRUE(result.log[i].starts_with(prefix) && result.log[i].size() > prefix.size()) << result.log[i];
      } else {
        EXPECT_EQ(result.log[i], c.log[i]);
      }
    }
    EXPECT_FALSE(std::filesystem::exists(Installer()));
    EXPECT_FALSE(std::filesystem::exists(InstallerSignature()));
    EXPECT_FALSE(std::filesystem::exists(m_temp / "tmp" / "installer-ran.txt"));
  }
}

}  // namespace
}  // namespace kesta
