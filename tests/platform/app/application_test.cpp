/*
 * Tests how the application opens web addresses, starts other programs and goes to the background.
 * An address passes a strict check first, and only then reaches the opener, which the tests
 * replace with a function that records it. The launcher test runs a real script in a child process
 * to see exactly which arguments arrive. The pause test follows a request to the background
 * through the engine to a listening component.
 */
#include "platform/app/application.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/process_launcher.h"
#include "platform/app/web_address.h"
#include "platform/scene/game_object.h"
#include "platform/services/file_system.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The accepted list is as important as the refused one: an upper-case scheme, a port, user
// information, a bracketed IPv6 host and characters special to a shell all have to pass.
TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesAreOpened) {
  for (const char* ok :
       {"https://fennec.example/privacy-policy", "http://fennec.example", "HTTPS://A.EXAMPLE/x",
        "https://fennec.example:8443/p?q=1&r=a%20b#top", "https://user@fennec.example/",
        "https://[2001:db8::1]/", "https://fennec.example/a;b$(c)'d'"}) {
    EXPECT_TRUE(IsOpenableWebAddress(ok)) << ok;
  }
  struct Case {
    const char* url;
    const char* why;
  };
  // Each address is paired with the exact reason expected for it, so a refusal on other grounds
  // fails too. A leading '-' in the host is refused because a program could take it for an option.
  const Case refused[] = {
      {"", "the address is empty"},
      {"file:///etc/passwd", "only http and https addresses are opened"},
      {"javascript:alert(1)", "only http and https addresses are opened"},
      {"--help", "only http and https addresses are opened"},
      {"https://", "the address has no host"},
      {"https:///path", "the address has no host"},
      {"https://-oProxyCommand=x/", "the address has a broken host"},
      {"https://fennec.example/a b", "the address holds a character it may not carry"},
      {"https://fennec.example/\"x\"", "the address holds a character it may not carry"},
      {"https://fennec.example/\n", "the address holds a character it may not carry"},
      {"https://fennec.example/`id`", "the address holds a character it may not carry"},
      {"https://fennec.example/caf\xC3\xA9", "the address holds a character it may not carry"},
      {"https://fennec.example/%zz", "a '%' in the address is not followed by two hex digits"},
      {"https://[::1/", "the address has a broken host"},
  };
  for (const Case& c : refused) {
    std::string why;
    EXPECT_FALSE(IsOpenableWebAddress(c.url, &why)) << c.url;
    EXPECT_EQ(why, c.why) << c.url;
  }
  // 3018 characters in all, each of them allowed, so only the length can be the ground for
  // refusal. The reason argument may be left out.
  EXPECT_FALSE(IsOpenableWebAddress("https://a.example/" + std::string(3000, 'x')));
}

TEST(Application, HandsOnlyValidAddressesToTheOpener) {
  test::TestEngine engine;
  Application& app = *engine->system<Application>();
  std::vector<std::string> opened;
  bool succeed = true;
  app.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return succeed;
  });
  EXPECT_TRUE(app.OpenUrl("https://fennec.example/a"));
  EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
  succeed = false;
  EXPECT_FALSE(app.OpenUrl("https://fennec.example/b"));
  // The refused file address never reached the opener. The second web address did, and OpenUrl
  // passed on the opener's own failure.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://fennec.example/a", "https://fennec.example/b"}));
}

TEST(Application, ThePrivacyPolicyAddressIsASettingOfTheContent) {
  test::TestEngine engine;
  Application& app = *engine->system<Application>();
  EXPECT_EQ(app.privacyPolicyUrl(), "https://fennec.example/privacy-policy");
  std::string opened;
  app.SetUrlOpener([&](const std::string& url) { return !(opened = url).empty(); });
  EXPECT_TRUE(app.OpenPrivacyPolicy());
  EXPECT_EQ(opened, app.privacyPolicyUrl());

  // An address of the wrong scheme, a value that is not text and a missing setting all read back
  // as an empty address.
  for (const char* bad : {R"({"application": {"privacyPolicyUrl": "file:///x"}})",
                          R"({"application": {"privacyPolicyUrl": 4}})", R"({})"}) {
    test::TempDir content;
    test::WriteText(content.path(), "project.json", bad);
    test::TestEngine other(content.path());
    Application& a = *other->system<Application>();
    EXPECT_EQ(a.privacyPolicyUrl(), "") << bad;
    bool called = false;
    // This opener would report success, so a false result can only mean that it was not called.
    a.SetUrlOpener([&](const std::string&) { return called = true; });
    EXPECT_FALSE(a.OpenPrivacyPolicy()) << bad;
    EXPECT_FALSE(called) << bad;
  }
}

TEST(ProcessLauncher, PassesTheAddressAsOneArgumentWithoutAShell) {
  test::TempDir dir;
  const auto script = dir.path() / "opener";
  const auto out = dir.path() / "args";
  // The script writes its argument count, its first argument and all of its standard input. `cat`
  // ends only at end of input, so an inherited, open stdin could leave the test hanging.
  test::WriteText(dir.path(), "opener",
                  "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$(cat)\" > \"" + out.string() + "\"\n");
  // The file must be executable before it can be started as a program.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // Through a shell, $(touch ...) would make a file and ';' would end the command.
  const std::string url = "https://fennec.example/a;b$(touch${IFS}pwned)&c=d'e'";
  std::string error;
  const pid_t child = SpawnProgram({script.string(), url}, &error);
  ASSERT_GT(child, 0) << error;
  int status = 0;
  // Waiting makes sure the script has finished writing before its output is read, and it also
  // reaps the child.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(ReadFile(out).value_or("(none)"), "1|" + url + "|");  // stdin is empty
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
  // A shell would have created the file in its working directory, so both places are looked at.
  EXPECT_FALSE(std::filesystem::exists("pwned"));

  // A program that cannot be started is reported to the caller as -1 with a message, not as a
  // child that fails later.
  EXPECT_EQ(SpawnProgram({(dir.path() / "no-such-program").string()}, &error), -1);
  EXPECT_NE(error.find("cannot start"), std::string::npos);
  EXPECT_EQ(SpawnProgram({}, &error), -1);
}

class PauseListener final : public Component {
 public:
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST(Application, GoingToTheBackgroundAndBackFiresThePauseHooks) {
  test::TestEngine engine;
  Application& app = *engine->system<Application>();
  auto& listener = engine->CreateObject("Pause").AddComponent<PauseListener>();
  int windowRequests = 0;
  app.SetBackgroundRequest([&] { ++windowRequests; });
  app.MoveToBackground();
  EXPECT_TRUE(engine->applicationPaused());
  app.MoveToBackground();  // already there: the components hear it once
  app.ReturnFromBackground();
  EXPECT_FALSE(engine->applicationPaused());
  EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
  // The window is asked on each call, even when the application is already in the background; only
  // the components' hook is held to one call per change.
  EXPECT_EQ(windowRequests, 2);
}

}  // namespace
}  // namespace fennec
