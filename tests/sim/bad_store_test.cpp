// A caller of the library on a host whose store cannot be had: a damaged
// store, a read-only folder, a full disk, no host at all. Each run ends on its
// own with the library's statuses and one line naming the folder.
#include "TestHost.h"

#include "sim/SimHost.h"
#include "sim/state.h"

#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct CallerRun {
  int exitCode = -1;  // -1 when killed by a signal
  std::string out, err;
};

std::string drain(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  ::close(fd);
  return text;
}

// Runs the example caller on folder; prepare runs in the child before exec
// and answers false when the child cannot be set up (exit 77).
CallerRun runExample(const std::string& folder, const std::vector<std::string>& args,
               const std::function<bool()>& prepare = [] { return true; }) {
  // The build's example, whose folder holds no property file: the demo build
  // beside the shipped demo file would register this host's adapters into
  // the file the demo run reads.
  const std::string example = TestHost::buildBin("netmivo_example");
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    ::setenv("NETMIVO_SIM_HOST", folder.c_str(), 1);
    if (!prepare()) ::_exit(77);
    std::vector<char*> argv{const_cast<char*>(example.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(example.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  CallerRun r;
  r.out = drain(out[0]);
  r.err = drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The lines of text that name folder.
std::vector<std::string> linesNaming(const std::string& text, const std::string& folder) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(folder) != std::string::npos) found.push_back(line);
  return found;
}

std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Files of the folder's owner are written as by anyone else: a root test
// process gives up the capabilities that pass over file modes.
bool withoutFileOverride() {
  if (::geteuid() != 0) return true;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &head, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    const uint32_t bit = ~(1u << (cap % 32));
    data[cap / 32].effective &= bit;
    data[cap / 32].permitted &= bit;
    data[cap / 32].inheritable &= bit;
  }
  return ::syscall(SYS_capset, &head, data) == 0;
}

// No file may grow past limit bytes, and going past it is an error, not a signal.
bool withFileSizeLimit(rlim_t limit) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit lim{limit, limit};
  return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

void sql(const std::string& folder, const char* text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((fs::path(folder) / sim::store::kStateFile).c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The folders and files of a host; the system libraries are links into the
// build, left as they are.
void chmodTree(const std::string& folder, fs::perms dirs, fs::perms files) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_symlink(ec)) fs::permissions(it->path(), it->is_directory(ec) ? dirs : files, ec);
  fs::permissions(folder, dirs, ec);
}

class BadStore : public TestHost {
 protected:
  void TearDown() override {
    // Read-only folders go with the test.
    chmodTree(hostDir(), fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write);
    TestHost::TearDown();
  }

  // A default host (at time scale 0) in a folder of its own, closed again.
  std::string freshHost(const std::string& name) {
    const std::string folder = hostDir() + "/" + name;
    sim::SimHost::defaultHost(folder).setTimeScale(0).install();
    sim::useHost(hostDir());
    return folder;
  }
};

TEST_F(BadStore, EveryBadStoreIsAStatusAndOneLineNamingItsFolder) {
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> damage;
    std::vector<std::string> args;
    std::function<bool()> prepare;
    const char* cause;       // in the line naming the folder
    const char* lastOutput;  // the caller's own last line
  };
  const std::vector<std::string> team = {"team", "{5AE828DA-8031-0000-0000-000000000001}",
                                         "{5AE828DA-8031-0001-0000-000000000002}", "42"};
  const Case cases[] = {
      {"a store overwritten in its middle",
       [](const std::string& f) {
         std::fstream db(fs::path(f) / sim::store::kStateFile, std::ios::in | std::ios::out | std::ios::binary);
         db.seekp(16384);
         db << std::string(65536, '\xA5');
       },
       {}, [] { return true; }, "damaged", "interfaces:"},
      {"a store cut short",
       [](const std::string& f) { fs::resize_file(fs::path(f) / sim::store::kStateFile, 20000); }, {},
       [] { return true; }, "damaged", "interfaces:"},
      {"an empty store", [](const std::string& f) { fs::resize_file(fs::path(f) / sim::store::kStateFile, 0); }, {},
       [] { return true; }, "damaged", "interfaces:"},
      {"a dropped table", [](const std::string& f) { sql(f, "DROP TABLE nodes"); }, {}, [] { return true; },
       "damaged", "interfaces:"},
      {"a read-only folder",
       [](const std::string& f) { chmodTree(f, fs::perms::owner_read | fs::perms::owner_exec, fs::perms::owner_read); },
       team, withoutFileOverride, "read-only", "team defaults:"},
      {"a full disk", [](const std::string&) {}, team, [] { return withFileSizeLimit(64 << 10); }, "disk is full",
       "create team:"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = freshHost("host" + std::to_string(n++));
    c.damage(folder);
    const CallerRun r = runExample(folder, c.args, c.prepare);
    if (r.exitCode == 77) {
      ADD_FAILURE() << "the child could not be set up";
      continue;
    }
    EXPECT_GE(r.exitCode, 0) << r.err;  // ended on its own
    EXPECT_NE(r.out.find("host: " + folder + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("\n") + c.lastOutput), std::string::npos) << r.out;
    const auto lines = linesNaming(r.err, folder);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
  }
}

// A folder that holds no host gains nothing: the caller finds no adapters.
TEST_F(BadStore, AFolderWithoutAHostStaysAsItWas) {
  const std::string empty = hostDir() + "/empty";
  fs::create_directories(empty);
  const std::string missing = hostDir() + "/missing";
  for (const std::string& folder : {empty, missing}) {
    SCOPED_TRACE(folder);
    const auto before = listing(hostDir());
    const CallerRun r = runExample(folder, {});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("mode: cache-data: 0 adapters"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ninterfaces:"), std::string::npos) << r.out;
    const auto lines = linesNaming(r.err, folder);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("host.db is missing"), std::string::npos) << lines[0];
    EXPECT_EQ(listing(hostDir()), before);
  }
}

}  // namespace

namespace {

// The tools on a folder without a host end with an error status and say why.
TEST_F(BadStore, TheToolsEndWithAnErrorOnAFolderWithoutAHost) {
  const std::string missing = hostDir() + "/missing";
  const std::string system32 = fs::path(TestHost::buildBin("x")).parent_path() / "system32";
  const char* runs[] = {"wznic.exe -list", "wznic.exe nic0 -wparam --write Speed 10", "wzvt.exe -v",
                        "wzvt.exe -l -t"};
  for (const char* run : runs) {
    SCOPED_TRACE(run);
    const std::string cmd = "NETMIVO_SIM_HOST=" + missing + " " + system32 + "/" + run + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("Error: sim host: no state store in " + missing), std::string::npos) << out;
  }
  EXPECT_FALSE(fs::exists(missing));
}

// Without a usable temporary folder there is no default host: the caller
// finds no adapters and the line names the folder it looked in.
TEST_F(BadStore, NoTemporaryFolderIsAHostWithoutAdapters) {
  const std::string tmp = hostDir() + "/no-tmp";
  const CallerRun r = runExample("", {}, [&] {
    ::unsetenv("NETMIVO_SIM_HOST");
    ::setenv("TMPDIR", tmp.c_str(), 1);
    return true;
  });
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("mode: cache-data: 0 adapters"), std::string::npos) << r.out;
  const auto lines = linesNaming(r.err, tmp);
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find("no temporary folder"), std::string::npos) << lines[0];
  EXPECT_FALSE(fs::exists(tmp));
}

}  // namespace
