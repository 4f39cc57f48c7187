// The child-process runner with real child processes, and the error-reporting
// exclusion around it.
#include "EventLogCapture.h"
#include "TestHost.h"

#include "cnaSubProc.h"
#include "plat/host.h"
#include "plat/kernel.h"
#include "sim/state.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RunnerTest : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    child_ = plat::toWindowsPath(buildBin("subproc_child"));
    out_ = (fs::path(hostDir()) / "run.out").string();
  }
  std::string quotedChild() const { return "\"" + child_ + "\""; }
  std::string child_;
  std::string out_;  // native path; the runner takes it as a relative-or-Z: text
  std::string outWin() const { return plat::toWindowsPath(out_); }
};

TEST_F(RunnerTest, ChildOutputReachesTheFile) {
  struct Case {
    std::string args;
    std::string expected;
  } cases[] = {
      {"args one two", "[one]\n[two]\n"},
      {"silent", ""},
      // Several blocks of the pipe.
      {"bytes 5000", [] {
         std::string s;
         for (int i = 0; i < 5000; ++i) s += static_cast<char>('a' + i % 26);
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    cnaProcessInfo info;
    ASSERT_EQ(executeCommand((quotedChild() + " " + c.args).c_str(), outWin().c_str(), &info), 0u);
    EXPECT_EQ(readAll(out_), c.expected);
    EXPECT_NE(info.processId, 0u);
    EXPECT_EQ(info.process, nullptr);
    EXPECT_EQ(info.thread, nullptr);
  }
}

TEST_F(RunnerTest, ChildReceivesArgumentsByWindowsQuoting) {
  ASSERT_EQ(executeCommand((quotedChild() + R"( args "a b"  c\"d "e\\" f)").c_str(), outWin().c_str()), 0u);
  EXPECT_EQ(readAll(out_), "[a b]\n[c\"d]\n[e\\]\n[f]\n");
}

TEST_F(RunnerTest, OutputFileIsCreatedAnew) {
  { std::ofstream(out_) << "old content that is longer than the new one\n"; }
  ASSERT_EQ(executeCommand((quotedChild() + " args x").c_str(), outWin().c_str()), 0u);
  EXPECT_EQ(readAll(out_), "[x]\n");
}

TEST_F(RunnerTest, MissingProgramGives14AndTheCreateProcessLine) {
  EventLogCapture log;
  const char* command = "C:\\Tools\\nothere.exe -list";
  EXPECT_EQ(executeCommand(command, outWin().c_str()), 14u);
  EXPECT_TRUE(log.contains("executeCommand: CreateProcess(C:\\Tools\\nothere.exe -list) failed with error 2"));
  EXPECT_TRUE(log.contains("cnaSubProc("));
  EXPECT_FALSE(fs::exists(out_));
}

// A program path that names a folder, or a file that may not be run: the
// system's error of each in the CreateProcess line.
TEST_F(RunnerTest, AProgramThatCannotRunGivesItsError) {
  const fs::path folder = fs::path(hostDir()) / "tool.exe";
  fs::create_directories(folder);
  const fs::path plain = fs::path(hostDir()) / "plain.exe";
  { std::ofstream(plain) << "#!/bin/sh\n"; }
  fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
  struct Case {
    fs::path program;
    int error;
  } cases[] = {{folder, 5}, {plain, 193}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.string());
    EventLogCapture log;
    const std::string command = "\"" + plat::toWindowsPath(c.program.string()) + "\" -list";
    EXPECT_EQ(executeCommand(command.c_str(), outWin().c_str()), 14u);
    EXPECT_TRUE(
        log.contains("executeCommand: CreateProcess(" + command + ") failed with error " + std::to_string(c.error)));
  }
}

TEST_F(RunnerTest, OutputFileInMissingFolderGives14) {
  EventLogCapture log;
  std::string missing = plat::toWindowsPath((fs::path(hostDir()) / "no" / "such" / "run.out").string());
  cnaProcessInfo info;
  EXPECT_EQ(executeCommand((quotedChild() + " args x").c_str(), missing.c_str(), &info), 14u);
  EXPECT_TRUE(log.contains("executeCommand: CreateFile(" + missing + ") failed with error 3"));
  EXPECT_NE(info.processId, 0u);  // the child had been started
  EXPECT_EQ(info.process, nullptr);
}

TEST_F(RunnerTest, PathWithBlanksRunsTheRightProgram) {
  fs::path folder = fs::path(plat::toNativePath("C:\\Program Files\\Child Tools"));
  fs::create_directories(folder);
  fs::copy_file(buildBin("subproc_child"), folder / "child.exe");
  std::string path = "C:\\Program Files\\Child Tools\\child.exe";

  ASSERT_EQ(executeCommand(("\"" + path + "\" args quoted").c_str(), outWin().c_str()), 0u);
  EXPECT_EQ(readAll(out_), "[quoted]\n");
  // Unquoted, the program name ends at the first blank.
  EXPECT_EQ(executeCommand((path + " args unquoted").c_str(), outWin().c_str()), 14u);
}

TEST_F(RunnerTest, AnotherThreadCanEndTheChild) {
  std::string pidFile = (fs::path(hostDir()) / "child.pid").string();
  std::thread ender([&] {
    // The child names itself in the file once it runs.
    while (!fs::exists(pidFile)) std::this_thread::yield();
    uint32_t pid = 0;
    std::ifstream(pidFile) >> pid;
    plat::Handle p = plat::openProcess(pid);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(plat::terminateProcess(p, static_cast<uint32_t>(-100)));
    plat::closeHandle(p);
  });
  cnaProcessInfo info;
  EXPECT_EQ(executeCommand((quotedChild() + " pid " + pidFile).c_str(),
                           outWin().c_str(), &info),
            0u);
  ender.join();
  EXPECT_EQ(readAll(out_), "started\n");
  uint32_t pid = 0;
  std::ifstream(pidFile) >> pid;
  EXPECT_EQ(info.processId, pid);
}

// The state letter of a process in /proc ('Z' for a zombie), or 0 once it is gone.
char processState(uint32_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

TEST_F(RunnerTest, AChildThatClosesItsOutputIsNotWaitedForAndIsReapedLater) {
  cnaProcessInfo info;
  ASSERT_EQ(executeCommand((quotedChild() + " closes").c_str(), outWin().c_str(), &info), 0u);
  EXPECT_EQ(readAll(out_), "closed\n");
  // The run ended with the output, while the child still runs.
  const uint32_t pid = info.processId;
  ASSERT_NE(pid, 0u);
  char state = processState(pid);
  EXPECT_TRUE(state != 0 && state != 'Z') << state;

  ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGKILL), 0);
  for (char s = processState(pid); s != 'Z' && s != 0; s = processState(pid)) std::this_thread::yield();
  // The next run reaps it.
  ASSERT_EQ(executeCommand((quotedChild() + " args next").c_str(), outWin().c_str()), 0u);
  EXPECT_EQ(processState(pid), 0);
}

TEST(CommandLineSplit, FollowsTheWindowsRules) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  } cases[] = {
      {"C:\\Windows\\system32\\wznic.exe -list", {"C:\\Windows\\system32\\wznic.exe", "-list"}},
      {"\"C:\\Program Files\\T\\wznic.exe\" eth0 -wparam --show",
       {"C:\\Program Files\\T\\wznic.exe", "eth0", "-wparam", "--show"}},
      {"C:\\Program Files\\T\\wznic.exe -list", {"C:\\Program", "Files\\T\\wznic.exe", "-list"}},
      {"x --write JumboPacket  9014", {"x", "--write", "JumboPacket", "9014"}},
      {"  x\t a ", {"x", "a"}},
      {R"(x a\\b "c\\" d\"e "f""g" h\\\"i)", {"x", "a\\\\b", "c\\", "d\"e", "f\"g", "h\\\"i"}},
      {R"(x "" y)", {"x", "", "y"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(plat::splitCommandLine(c.line), c.args);
  }
}

class ErrorDialogTest : public TestHost {
 protected:
  static bool excluded(const std::string& name) {
    for (const sim::WerExclusion& e : sim::werExclusions())
      if (sim::iequals(e.name, name)) return true;
    return false;
  }
};

TEST_F(ErrorDialogTest, WerListGainsAndLosesTheProgram) {
  EventLogCapture log;
  EXPECT_EQ(disableSubProcessErrorDialog("wznic.exe"), 0u);
  EXPECT_TRUE(excluded("wznic.exe"));
  EXPECT_EQ(enableSubProcessErrorDialog("wznic.exe"), 0u);
  EXPECT_FALSE(excluded("wznic.exe"));
  EXPECT_FALSE(log.contains("wer.dll not found"));
}

class NoWerTest : public ErrorDialogTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    return sim::SimHost::defaultHost(folder).omitSystemFile("wer.dll");
  }
};

TEST_F(NoWerTest, MissingWerIsLoggedAndTheRunGoesOn) {
  EventLogCapture log;
  EXPECT_FALSE(fs::exists(plat::toNativePath("C:\\Windows\\system32\\wer.dll")));
  EXPECT_EQ(disableSubProcessErrorDialog("wznic.exe"), 0u);
  EXPECT_EQ(enableSubProcessErrorDialog("wznic.exe"), 0u);
  EXPECT_TRUE(log.contains("disableSubProcessErrorDialog - wer.dll not found"));
  EXPECT_TRUE(log.contains("enableSubProcessErrorDialog - wer.dll not found"));
  EXPECT_FALSE(excluded("wznic.exe"));
}

TEST_F(ErrorDialogTest, WerIsPlacedInTheSystemDirectory) {
  EXPECT_TRUE(fs::exists(plat::toNativePath("C:\\Windows\\system32\\wer.dll")));
  EXPECT_TRUE(fs::exists(plat::toNativePath("C:\\Windows\\system32\\wznic.exe")));
}

}  // namespace
