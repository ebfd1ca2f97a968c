#include "platform/posix/FileManager.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// The shell starts xdg-open in the background and ends at once: xdg-open is
// then the init process's child, not the program's. 127, as a shell says of
// a command it cannot find, when there is no xdg-open.
constexpr const char* Script =
    "command -v xdg-open >/dev/null 2>&1 || exit 127; xdg-open \"$1\" </dev/null & exit 0";

// The program's own signal handling and descriptors are not the file
// manager's: the signals at their defaults and none blocked, and every
// descriptor past the standard three closed.
class TSpawnSettings {
 public:
  TSpawnSettings() {
    posix_spawnattr_init(&FAttributes);
    posix_spawn_file_actions_init(&FActions);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&FAttributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&FAttributes, &signals);
    posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_addclosefrom_np(&FActions, 3);
  }
  ~TSpawnSettings() {
    posix_spawn_file_actions_destroy(&FActions);
    posix_spawnattr_destroy(&FAttributes);
  }
  TSpawnSettings(const TSpawnSettings&) = delete;
  TSpawnSettings& operator=(const TSpawnSettings&) = delete;

  const posix_spawnattr_t* Attributes() const { return &FAttributes; }
  const posix_spawn_file_actions_t* Actions() const { return &FActions; }

 private:
  posix_spawnattr_t FAttributes;
  posix_spawn_file_actions_t FActions;
};

}  // namespace

bool OpenInFileManager(const std::string& folder) {
  const TSpawnSettings settings;
  const char* arguments[] = {"/bin/sh", "-c", Script, "sh", folder.c_str(), nullptr};
  pid_t shell = 0;
  if (posix_spawn(&shell, "/bin/sh", settings.Actions(), settings.Attributes(),
                  const_cast<char* const*>(arguments), environ) != 0)
    return false;
  int status = 0;
  while (::waitpid(shell, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
