/*
 * Drives the built program's sim command on the UiLab scene in a child process and checks that
 * scripted taps change the right controls. RunFennec returns the exit code and merged output,
 * LastValues cuts the final watched values out of that output, and the tests compare them with
 * what the taps should leave behind.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/test_engine.h"

namespace fennec {
namespace {

struct CommandRun {
  int exitCode = -1;
  std::string output;  // standard output and error
};

CommandRun RunFennec(const std::string& arguments) {
  const std::string command = std::string(FENNEC_BINARY) + " --content " + FENNEC_SOURCE_DIR + "/content " +
                              arguments + " 2>&1";
  CommandRun r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  // The loop above reads to end of file before pclose waits for the child. A command that did not
  // exit normally counts as -1, so it never matches an expected code.
  const int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const char* const kWatches =
    " --watch Canvas/Panel:GameObject.active --watch Canvas/Volume:Slider.value --watch Canvas/Check:Toggle.isOn";

nlohmann::json LastValues(const CommandRun& r) {
  // Searching from the back skips the earlier frames, so only the state after the last printed one
  // is compared.
  const size_t start = r.output.rfind("{\"frame\"");
  if (start == std::string::npos) return nullptr;
  return nlohmann::json::parse(r.output.substr(start), nullptr, false)["values"];
}

TEST(SimUi, ATappedButtonRunsItsBindingsAndTheOtherDoesNot) {
  const CommandRun r = RunFennec(std::string("sim --scene UiLab --frames 30 --input ") + FENNEC_SOURCE_DIR +
                          "/tests/data/ui_lab_click.txt" + kWatches);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto v = LastValues(r);
  EXPECT_EQ(v["Canvas/Panel:GameObject.active"], false) << r.output;
  EXPECT_EQ(v["Canvas/Volume:Slider.value"], 0.25) << r.output;
  EXPECT_EQ(v["Canvas/Check:Toggle.isOn"], false) << r.output;
}

TEST(SimUi, TheScreenSizeScalesTheCanvas) {
  // On 1920 x 1080 the canvas units are 1.5 pixels: "Tick the box" at canvas (840, 360)
  // lies at pixel (1260, 540).
  test::TempDir dir;
  test::WriteText(dir.path(), "tap.txt", "0 touch.begin 4 1260 540\n1 touch.end 4 1260 540\n");
  const CommandRun r = RunFennec("sim --scene UiLab --frames 3 --screen 1920x1080 --input " + (dir.path() / "tap.txt").string() +
                          kWatches);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto v = LastValues(r);
  EXPECT_EQ(v["Canvas/Check:Toggle.isOn"], true) << r.output;
  // The panel staying active shows that the tap reached the box alone.
  EXPECT_EQ(v["Canvas/Panel:GameObject.active"], true) << r.output;
}

TEST(SimUi, ABadScreenSizeIsAUsageError) {
  // Missing height, zero width, missing number after the x, no digits, and a width too large: each
  // must be refused, with the option named in the output.
  for (const char* size : {"1280", "0x720", "1280x", "axb", "99999x10"}) {
    SCOPED_TRACE(size);
    const CommandRun r = RunFennec(std::string("sim --scene UiLab --screen ") + size);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--screen"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace fennec
