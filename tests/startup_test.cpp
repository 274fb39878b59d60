// The entry point in a process of its own: what it prints must not depend on a display.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "tests/support/fake_dialogs.hpp"
#include "tests/support/fake_port.hpp"
#include "window/e32_configurator.hpp"

// Starts this same program again as a child with a Qt platform name that cannot be loaded,
// collects its standard output through a pipe and compares it with the missing-serial notice. In
// the child, main sees the flag and runs the configurator with fake serial and dialogs instead of
// the tests, so the notice has to be printed before the toolkit gives up.
extern char** environ;

namespace e32::testing {
namespace {

constexpr const char* kChildFlag = "--run-the-entry-point-without-serial";

struct Finished {
  std::string out;
  // As waitpid gives it. When the pipe or the spawn fails it stays 0, which reads as a successful
  // exit and fails the test.
  int status = 0;
};

// Runs this test program as the entry point, with no platform the toolkit can open.
Finished run_child() {
  std::array<int, 2> pipe_fds{};
  if (pipe(pipe_fds.data()) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<std::string> env_texts;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env_texts.emplace_back(*e);
  }
  env_texts.emplace_back("QT_QPA_PLATFORM=no-such-platform");
  std::vector<char*> env;
  env.reserve(env_texts.size() + 1);
  // Pointers are taken only now that env_texts is complete, since its growth could move the
  // strings.
  for (std::string& text : env_texts) env.push_back(text.data());
  env.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string flag = kChildFlag;
  std::array<char*, 3> args{self.data(), flag.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds the write end open, the read loop never sees the end of the output.
  close(pipe_fds[1]);
  Finished done;
  if (spawned != 0) {
    close(pipe_fds[0]);
    return done;
  }
  std::array<char, 512> buf{};
  for (ssize_t n = 0; (n = read(pipe_fds[0], buf.data(), buf.size())) > 0;)
    done.out.append(buf.data(), static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  // Waits only after the output is read to its end, as a child blocked on a full pipe would never
  // exit.
  waitpid(pid, &done.status, 0);
  return done;
}

TEST(EntryPoint, PrintsTheMissingSerialNoticeEvenWhenNoDisplayOpens) {
  const Finished child = run_child();
  EXPECT_FALSE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
      << "the toolkit was expected to fail without a platform";
  EXPECT_EQ(child.out, startup_notice(false));
}

}  // namespace
}  // namespace e32::testing

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], e32::testing::kChildFlag) == 0) {
    auto serial = std::make_shared<e32::testing::FakeSerialSystem>();
    serial->is_available = false;
    return e32::run_configurator(1, argv, {serial, std::make_shared<e32::testing::FakeDialogs>()});
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
