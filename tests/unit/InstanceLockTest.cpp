/*
 * Takes the single-instance lock in scratch folders under many file system conditions, then checks
 * which folder it landed in, who holds it and what was left untouched. A table drives most of
 * this: a row arranges folders, may prove its own premise, may replace file system calls, and then
 * two locks are taken while both live. The lock finds its folders through environment variables,
 * so the object that sets them must exist before a lock is built. The other tests cover file
 * modes, release when the owner ends, having no usable folder, odd names and the list of folders.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/posix/InstanceLock.h"
#include "unit/FileSystemSupport.h"

namespace {

constexpr const char* Name = "PMorvane";
// The lock's name with ".lock" added. This name has no character that the lock would replace, so
// it appears unchanged; the test with "../Morvane 2/x" covers the others.
constexpr const char* FileName = "PMorvane.lock";
// Used only when the tests run as root, so it is sure to differ from the user running them.
constexpr uid_t Nobody = 65534;

// The two folders a lock may live in, in a scratch folder, named by the
// environment; the home folder is there too, so that nothing outside it is
// touched.
class TLockPlaces {
 public:
  // Only the runtime folder is made. The cache folder stays missing unless a case makes it, so
  // most cases that fall back to it also show that the lock creates it.
  TLockPlaces() { std::filesystem::create_directories(Runtime()); }
  ~TLockPlaces() {
    // What a case took away from its owner, given back so that it can be removed.
    ::chmod(Runtime().c_str(), 0700);
  }

  std::string Runtime() const { return FScratch.Path("runtime"); }
  // One level below the value of XDG_CACHE_HOME, so the lock may have two folders to make, not
  // one.
  std::string Cache() const { return FScratch.Path("cache/tessaline"); }
  std::string Outside(const std::string& name) const { return FScratch.Path(name); }

 private:
  // Must stay the first member: the initialisers below call Path() on it, and members are built in
  // the order they are declared. It is also destroyed last, after the destructor's body has given
  // the runtime folder its rights back.
  TScratchFolder FScratch;
  TEnvironment FRuntime{"XDG_RUNTIME_DIR", Runtime().c_str()};
  TEnvironment FCache{"XDG_CACHE_HOME", FScratch.Path("cache").c_str()};
  TEnvironment FHome{"HOME", FScratch.Path("home").c_str()};
};

enum class TWhere { Runtime, Cache };

std::string LockFile(const TLockPlaces& places, TWhere where) {
  return (where == TWhere::Runtime ? places.Runtime() : places.Cache()) + "/" + FileName;
}

// The lock of a third start, through a descriptor of its own: fails while
// some other open file holds the lock.
bool IsLocked(const std::string& path) {
  // flock conflicts between separate opens even within one process, so this sees locks the test
  // itself holds. O_NOFOLLOW makes a symbolic link read as not locked, so the link cases pass only
  // if a real file has taken the link's place. O_NONBLOCK keeps a pipe from stalling the open
  // until a writer comes.
  TFileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // Only EWOULDBLOCK counts as locked. A missing file or another error gives false, so an
  // expectation of true cannot pass by accident.
  return file.IsOpen() && ::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool IsInFolder(const char* path, const std::string& folder) {
  // The added slash keeps a sibling out: with folder "/x/runtime", "/x/runtime/a" matches but
  // "/x/runtime2/a" and the folder itself do not.
  return std::string(path).starts_with(folder + "/");
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  // lstat reports a link itself, not its target. A failed call gives 07777, which no test expects,
  // so a missing file fails the comparison.
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

bool OpensForWriting(const std::string& path) {
  // There is no O_CREAT, so a missing file also gives false and none is made by asking.
  return TFileHandle(::open(path.c_str(), O_WRONLY | O_CLOEXEC)).IsOpen();
}

bool CanCreateIn(const std::string& folder) {
  const std::string probe = folder + "/probe";
  // Tried for real, since mode bits alone do not tell what root may do. The result is kept before
  // the probe is removed, which leaves the folder as it was found.
  const bool created =
      TFileHandle(::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)).IsOpen();
  ::unlink(probe.c_str());
  return created;
}

void MakeLockFile(const std::string& path, mode_t mode) {
  // Written first and given its mode afterwards: a file of mode 0 or 0400 could not be opened for
  // writing, and chmod, unlike creation, is not subject to the umask.
  WriteWholeFile(path, "");
  ::chmod(path.c_str(), mode);
}

// Folders that exist, answered by mkdir with error rather than EEXIST, as
// some network and FUSE file systems do.
auto MakeFolderAnswersForFolders(int error) {
  return [error](TFileSystemCalls& calls, const TLockPlaces&) {
    // The previous call is captured before the assignment replaces it, so the new one can pass on
    // to it. Folders that do not exist yet are still really made; only existing ones get the odd
    // answer.
    calls.MakeFolder = [error, make = calls.MakeFolder](const char* path, mode_t mode) {
      if (!IsFolder(path)) return make(path, mode);
      errno = error;
      return -1;
    };
  };
}

// A runtime folder mounted read-only: neither written nor written into.
void ReadOnlyRuntime(TFileSystemCalls& calls, const TLockPlaces& places) {
  calls.Open = [folder = places.Runtime(), open = calls.Open](const char* path, int flags,
                                                              mode_t mode) {
    // O_RDONLY is no bit of its own, so the access mode is masked out and compared. O_CREAT counts
    // as writing even with O_RDONLY. A plain read passes, which is why the read-only case with a
    // lock file stays in the runtime folder and the one without moves to the cache.
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT);
    if (!IsInFolder(path, folder) || !writes) return open(path, flags, mode);
    errno = EROFS;
    return -1;
  };
}

// A lock file that the server will not open for writing, as a file of mode
// 0400 on a share that maps root to another user.
void LockFileRefusedForWriting(TFileSystemCalls& calls, const TLockPlaces& places) {
  calls.Open = [file = LockFile(places, TWhere::Runtime), open = calls.Open](
                   const char* path, int flags, mode_t mode) {
    // Other files, and read-only opens of this one, go through. flock needs no write access, so
    // the lock can still be had here.
    if (path != file || (flags & O_ACCMODE) == O_RDONLY) return open(path, flags, mode);
    errno = EACCES;
    return -1;
  };
}

// A folder that another user owns and anyone may write into, as /tmp.
std::string ForeignFolder(const TLockPlaces& places) {
  // Without root no folder can be given away, so the system's own /tmp serves. The case's Holds
  // checks that it does belong to someone else.
  if (::geteuid() != 0) return "/tmp";
  const std::string folder = places.Outside("foreign");
  std::filesystem::create_directories(folder);
  if (::chown(folder.c_str(), Nobody, Nobody) != 0 || ::chmod(folder.c_str(), 01777) != 0)
    ADD_FAILURE() << "cannot give " << folder << " to another user";
  return folder;
}

// A row's steps run in the order of the fields: Arrange, Holds, Answer around the taking of both
// locks, then Afterwards. A row names only the steps it needs; an empty function is skipped.
struct TLockCase {
  const char* What;
  // The folder where the lock is expected to end up, not the one the case changes.
  TWhere Where;
  // Each of these is optional.
  // Makes the folders and files as the case finds them, with every right.
  std::function<void(TLockPlaces&)> Arrange = nullptr;
  // Shows, without the rights root has over file modes, that the case is
  // what it says, so that a lock taken is not taken by luck.
  std::function<bool(const TLockPlaces&)> Holds = nullptr;
  // Answers of a file system that this machine cannot make.
  std::function<void(TFileSystemCalls&, const TLockPlaces&)> Answer = nullptr;
  // What must be true once the lock is taken.
  std::function<bool(const TLockPlaces&)> Afterwards = nullptr;
};

void UnsetRuntime(TLockPlaces&) { ::unsetenv("XDG_RUNTIME_DIR"); }

void RuntimeLockFile(TLockPlaces& p) { MakeLockFile(LockFile(p, TWhere::Runtime), 0600); }

// Leaves the cache folder as the only candidate and makes it beforehand, so that mkdir meets a
// folder that exists, which is when the replaced call gives its error.
void CacheFolderOnly(TLockPlaces& p) {
  ::unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::create_directories(p.Cache());
}

const TLockCase Cases[] = {
    {.What = "a private runtime folder", .Where = TWhere::Runtime},
    {.What = "a lock file there already", .Where = TWhere::Runtime, .Arrange = RuntimeLockFile},
    {.What = "no runtime folder named", .Where = TWhere::Cache, .Arrange = UnsetRuntime},
    {.What = "a relative runtime folder",
     .Where = TWhere::Cache,
     .Arrange = [](TLockPlaces&) { ::setenv("XDG_RUNTIME_DIR", "runtime", 1); }},
    {.What = "a runtime folder that is not there",
     .Where = TWhere::Cache,
     .Arrange = [](TLockPlaces& p) { std::filesystem::remove(p.Runtime()); }},
    {.What = "a runtime folder that is a file",
     .Where = TWhere::Cache,
     .Arrange =
         [](TLockPlaces& p) {
           // The constructor made this folder, and it must go before a file can take its name. It
           // is still empty, as remove() needs.
           std::filesystem::remove(p.Runtime());
           WriteWholeFile(p.Runtime(), "");
         }},
    {.What = "a runtime folder that may not be written into",
     .Where = TWhere::Cache,
     .Arrange = [](TLockPlaces& p) { ::chmod(p.Runtime().c_str(), 0500); },
     .Holds = [](const TLockPlaces& p) { return !CanCreateIn(p.Runtime()); }},
    {.What = "a runtime folder of another user that anyone may write into",
     .Where = TWhere::Cache,
     .Arrange = [](TLockPlaces& p) { ::setenv("XDG_RUNTIME_DIR", ForeignFolder(p).c_str(), 1); },
     .Holds =
         [](const TLockPlaces&) {
           struct stat info {};
           const char* folder = std::getenv("XDG_RUNTIME_DIR");
           // All three must hold: the folder is there, it has another owner, and it can be written
           // into. Then the owner is the only reason left for passing it over.
           return ::stat(folder, &info) == 0 && info.st_uid != ::geteuid() && CanCreateIn(folder);
         },
     .Afterwards =
         [](const TLockPlaces&) {
           return !std::filesystem::exists(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" +
                                           FileName);
         }},
    {.What = "a read-only runtime folder", .Where = TWhere::Cache, .Answer = ReadOnlyRuntime},
    {.What = "a read-only runtime folder with a lock file",
     .Where = TWhere::Runtime,
     .Arrange = RuntimeLockFile,
     .Answer = ReadOnlyRuntime},
    {.What = "a lock file of mode 0400",
     .Where = TWhere::Runtime,
     .Arrange = [](TLockPlaces& p) { MakeLockFile(LockFile(p, TWhere::Runtime), 0400); },
     .Holds = [](const TLockPlaces& p) { return !OpensForWriting(LockFile(p, TWhere::Runtime)); }},
    {.What = "a lock file that the file system will not open for writing",
     .Where = TWhere::Runtime,
     .Arrange = RuntimeLockFile,
     .Answer = LockFileRefusedForWriting},
    {.What = "a lock file that may not be opened at all",
     .Where = TWhere::Cache,
     .Arrange = [](TLockPlaces& p) { MakeLockFile(LockFile(p, TWhere::Runtime), 0); },
     .Holds =
         [](const TLockPlaces& p) {
           // Reading is refused too, unlike with mode 0400, where a read-only descriptor is
           // enough. That difference sends this case to the cache folder.
           return !TFileHandle(::open(LockFile(p, TWhere::Runtime).c_str(), O_RDONLY)).IsOpen();
         }},
    {.What = "a dangling symbolic link in the lock file's place",
     .Where = TWhere::Runtime,
     .Arrange =
         [](TLockPlaces& p) {
           std::filesystem::create_symlink(p.Outside("elsewhere.lock"),
                                           LockFile(p, TWhere::Runtime));
         },
     .Afterwards =
         [](const TLockPlaces& p) {
           // Opening through the link with O_CREAT would have made this file.
           return !std::filesystem::exists(p.Outside("elsewhere.lock"));
         }},
    {.What = "a symbolic link to a file outside",
     .Where = TWhere::Runtime,
     .Arrange =
         [](TLockPlaces& p) {
           WriteWholeFile(p.Outside("elsewhere.lock"), "kept");
           std::filesystem::create_symlink(p.Outside("elsewhere.lock"),
                                           LockFile(p, TWhere::Runtime));
         },
     .Afterwards =
         [](const TLockPlaces& p) {
           // The file outside must be neither emptied nor locked; either would mean that the link
           // was followed.
           return ReadWholeFile(p.Outside("elsewhere.lock")) == "kept" &&
                  !IsLocked(p.Outside("elsewhere.lock"));
         }},
    {.What = "a pipe in the lock file's place",
     .Where = TWhere::Runtime,
     .Arrange = [](TLockPlaces& p) { ::mkfifo(LockFile(p, TWhere::Runtime).c_str(), 0600); }},
    {.What = "an empty folder in the lock file's place",
     .Where = TWhere::Runtime,
     .Arrange =
         [](TLockPlaces& p) { std::filesystem::create_directory(LockFile(p, TWhere::Runtime)); }},
    {.What = "a folder with files in the lock file's place",
     .Where = TWhere::Cache,
     .Arrange =
         [](TLockPlaces& p) { WriteWholeFile(LockFile(p, TWhere::Runtime) + "/kept", "kept"); },
     .Afterwards =
         [](const TLockPlaces& p) {
           // A folder that holds files must survive with its contents, unlike the empty one in the
           // case before, whose place still yields a lock in the runtime folder.
           return ReadWholeFile(LockFile(p, TWhere::Runtime) + "/kept") == "kept";
         }},
    {.What = "mkdir answering EACCES for the folders above a cache folder to be made",
     .Where = TWhere::Cache,
     .Arrange =
         [](TLockPlaces& p) {
           ::unsetenv("XDG_RUNTIME_DIR");
           // Makes only the upper of the two cache folders. mkdir then answers EACCES for that
           // one, and the lock must go on to make the one below it.
           std::filesystem::create_directories(std::filesystem::path(p.Cache()).parent_path());
         },
     .Answer = MakeFolderAnswersForFolders(EACCES)},
    {.What = "mkdir answering EACCES for a cache folder that is there",
     .Where = TWhere::Cache,
     .Arrange = CacheFolderOnly,
     .Answer = MakeFolderAnswersForFolders(EACCES)},
    {.What = "mkdir answering EPERM for a cache folder that is there",
     .Where = TWhere::Cache,
     .Arrange = CacheFolderOnly,
     .Answer = MakeFolderAnswersForFolders(EPERM)},
    {.What = "mkdir answering EROFS for a cache folder that is there",
     .Where = TWhere::Cache,
     .Arrange = CacheFolderOnly,
     .Answer = MakeFolderAnswersForFolders(EROFS)},
};

TEST(InstanceLock, IsTakenOnceWhereverItCanBeHad) {
  for (const TLockCase& c : Cases) {
    // A new scratch folder and environment for each row, so nothing a row leaves behind reaches
    // the next.
    TLockPlaces places;
    if (c.Arrange) c.Arrange(places);
    RunBoundByFileModes([&] {
      if (c.Holds) {
        // ASSERT leaves only this lambda, so a case whose premise fails is reported and the
        // remaining rows still run.
        ASSERT_TRUE(c.Holds(places)) << c.What << ": the case is not what it says";
      }
      std::optional<TFileSystemAnswers> answers;
      if (c.Answer) {
        TFileSystemCalls calls = FileSystemCalls();
        c.Answer(calls, places);
        answers.emplace(std::move(calls));
      }
      // Both locks stay alive through the checks. The second must find the lock taken even though
      // its owner is in the same process.
      const TInstanceLock first(Name);
      const TInstanceLock second(Name);
      answers.reset();
      EXPECT_TRUE(first.Held()) << c.What;
      EXPECT_FALSE(first.HeldElsewhere()) << c.What;
      EXPECT_TRUE(second.HeldElsewhere()) << c.What;
      EXPECT_FALSE(second.Held()) << c.What;
      EXPECT_TRUE(IsLocked(LockFile(places, c.Where))) << c.What;
      if (c.Afterwards) {
        EXPECT_TRUE(c.Afterwards(places)) << c.What;
      }
    });
  }
}

TEST(InstanceLock, MakesWhatItNeedsPrivateToTheUser) {
  TLockPlaces places;
  std::filesystem::create_symlink("nowhere", LockFile(places, TWhere::Runtime));
  // With no mask the modes seen later are those the lock asked for. A mask of 077 would turn 0777
  // into 0700 and hide a folder made open to everyone.
  const mode_t oldMask = ::umask(0);
  ::unsetenv("XDG_RUNTIME_DIR");
  // The temporary lock is gone at the end of this statement, but its file must remain for its mode
  // to be read below.
  const bool heldInCache = TInstanceLock(Name).Held();
  ::setenv("XDG_RUNTIME_DIR", places.Runtime().c_str(), 1);
  const bool heldInRuntime = TInstanceLock(Name).Held();
  ::umask(oldMask);
  // Checked only after the mask is restored, because ASSERT leaves the test at once and would pass
  // a mask of 0 on to later tests.
  ASSERT_TRUE(heldInCache);
  ASSERT_TRUE(heldInRuntime);
  const std::string cacheFolder = std::filesystem::path(places.Cache()).parent_path();
  EXPECT_EQ(ModeOf(cacheFolder), 0700u);
  EXPECT_EQ(ModeOf(places.Cache()), 0700u);
  EXPECT_EQ(ModeOf(LockFile(places, TWhere::Cache)), 0600u);
  EXPECT_EQ(ModeOf(LockFile(places, TWhere::Runtime)), 0600u);
}

TEST(InstanceLock, IsFreeOnceItsOwnerIsGone) {
  TLockPlaces places;
  { const TInstanceLock gone(Name); }
  EXPECT_TRUE(TInstanceLock(Name).Held()) << "after its owner in this process";

  // The child reports through this pipe once it has tried the lock; without it the parent could
  // try first and win.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Taken after the fork, so the lock belongs to the child alone. The child leaves by _exit or a
    // signal, so it never runs the destructor that would tidy up the parent's scratch folder.
    const TInstanceLock lock(Name);
    const char held = lock.Held() ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char held = 0;
  // Blocks until the child has reported. The parent's write end is closed, so a child that dies
  // early gives 0 bytes here instead of an endless wait.
  EXPECT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(held, 'y');
  EXPECT_TRUE(TInstanceLock(Name).HeldElsewhere()) << "while another process holds it";
  ::kill(child, SIGKILL);
  int status = 0;
  // kill only sends the signal. Waiting makes sure that the process has ended and its descriptors
  // are closed, so the lock must be free by the next line.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(TInstanceLock(Name).Held()) << "after the other process was killed";
}

TEST(InstanceLock, WithNowhereToLockIsNeitherHeldNorHeldElsewhere) {
  TLockPlaces places;
  ::unsetenv("XDG_RUNTIME_DIR");
  // A file where the cache folder should be, so nothing can be made below it; with no runtime
  // folder named, no candidate is left.
  WriteWholeFile(places.Outside("cache-file"), "");
  ::setenv("XDG_CACHE_HOME", places.Outside("cache-file").c_str(), 1);
  const TInstanceLock lock(Name);
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.HeldElsewhere());
}

TEST(InstanceLock, NamesItsFileInsideTheFolder) {
  TLockPlaces places;
  const TInstanceLock lock("../Morvane 2/x");
  ASSERT_TRUE(lock.Held());
  // Slashes and spaces become underscores while dots stay: "../" gives ".._" and " 2/x" gives
  // "_2_x". The result is one file name, which cannot lead out of the folder.
  EXPECT_TRUE(IsLocked(places.Runtime() + "/.._Morvane_2_x.lock"));
}

TEST(InstanceLockFolders, FollowTheEnvironmentOfTheUser) {
  struct Case {
    const char* Runtime;
    const char* Cache;
    std::vector<std::string> Folders;
  };
  // An empty or relative value counts as unset: the last two rows both drop the runtime folder and
  // fall back to .cache under the home folder.
  const Case cases[] = {
      {"/run/user/1000", "/srv/cache", {"/run/user/1000", "/srv/cache/tessaline"}},
      {nullptr, "/srv/cache", {"/srv/cache/tessaline"}},
      {"", nullptr, {"/home/ayame/.cache/tessaline"}},
      {"run/user/1000", "cache", {"/home/ayame/.cache/tessaline"}},
  };
  TEnvironment home("HOME", "/home/ayame");
  for (const Case& c : cases) {
    TEnvironment runtime("XDG_RUNTIME_DIR", c.Runtime);
    TEnvironment cache("XDG_CACHE_HOME", c.Cache);
    std::vector<std::string> folders;
    for (const TLockFolder& folder : InstanceLockFolders())
      folders.push_back(folder.Path + (folder.Make ? " (made)" : ""));
    std::vector<std::string> expected = c.Folders;
    // Only the program's own folder may be made, so "/srv/cache/tessaline" gains the mark and
    // "/run/user/1000" does not. The lists are compared in order, runtime folder first.
    for (std::string& folder : expected)
      if (folder.ends_with("/tessaline")) folder += " (made)";
    EXPECT_EQ(folders, expected) << (c.Runtime ? c.Runtime : "no runtime folder");
  }
}

}  // namespace
