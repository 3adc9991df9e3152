#include "stored_file.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "diagnostic_log.h"
#include "file_io.h"

namespace {

// Names tried before a save gives up; a clash needs another save to pick the same 64 bits.
constexpr int kNameAttempts = 16;
constexpr size_t kUniqueDigits = 16;
constexpr const char* kTemporarySuffix = ".tmp";
// Symbolic links a save follows before it gives up, as many as the kernel follows in a path.
constexpr int kMaxLinks = 40;
// How long an in-place save waits for another save of the file to end, in 10 ms tries.
constexpr int kLockTries = 200;

// What stopped a save, and the system's error (0 where there is none to tell).
struct Refusal {
    const char* what;
    int error;
};

// What the atomic save comes back with, having changed nothing, where it cannot keep all that
// the old file has: the save takes the in-place road instead.
constexpr Refusal kInPlace{nullptr, 0};

bool takesInPlace(const std::optional<Refusal>& refusal) {
    return refusal && refusal->what == nullptr;
}

constexpr const char* kUnfollowed = "its symbolic links cannot be followed";
constexpr const char* kUnwritable = "the file may not be written";

// A descriptor, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_;
};

uint64_t mixed(uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// "<base>.<16 hex digits>.tmp": the load screen lists only "*.pzl", so it never shows one.
std::string temporaryName(const std::string& base) {
    static std::atomic<uint64_t> saves{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t unique = mixed(
        mixed(static_cast<uint64_t>(::getpid()) ^ saves.fetch_add(1)) ^
        (static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec)));
    char digits[kUniqueDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(unique));
    return base + "." + digits + kTemporarySuffix;
}

bool isTemporaryOf(const std::string& entry, const std::string& base) {
    const size_t suffix = std::char_traits<char>::length(kTemporarySuffix);
    if (entry.size() != base.size() + 1 + kUniqueDigits + suffix ||
        entry.compare(0, base.size(), base) != 0 || entry[base.size()] != '.' ||
        entry.compare(entry.size() - suffix, suffix, kTemporarySuffix) != 0) {
        return false;
    }
    for (size_t i = base.size() + 1; i < base.size() + 1 + kUniqueDigits; ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// True while `name` in `folder` is the file open as `fd`.
bool isNamed(int folder, const std::string& name, int fd) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 &&
           ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The folder opened for reading, as a listing and a sync need: -1 for a folder that may be
// written but not listed.
int openListing(int folder) {
    return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A rename or a create lasts a crash once its folder is synced. The file is in place by then,
// and some file systems cannot sync a folder, so a failure here refuses nothing.
void syncFolder(int folder) {
    const Descriptor listing(openListing(folder));
    if (listing.get() >= 0) {
        ::fsync(listing.get());
    }
}

// Every save holds a lock on its temporary until it is done with it, so a temporary of the
// target that nobody holds is a killed save's: it goes. A live save's, a FIFO or a symlink
// of that shape is left alone, and the lock keeps this right across pid namespaces. One the
// saver may not open (another user's private temporary) cannot be proved dead and stays; a
// folder the user may not list is not swept.
void sweepDeadTemporaries(int folder, const std::string& base) {
    const int listing = openListing(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        struct stat named {};
        if (!isTemporaryOf(entry->d_name, base) ||
            ::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode)) {
            continue;
        }
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(folder, entry->d_name, O_RDONLY | flags);
        if (fd < 0) {
            fd = ::openat(folder, entry->d_name, O_WRONLY | flags);  // a write-only target's
        }
        if (fd < 0) {
            continue;
        }
        if (isNamed(folder, entry->d_name, fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folder, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(entries);
}

// The save's own temporary in the target's folder, locked (see the sweep), under a fresh name
// that is created, never opened, so no FIFO or symlink planted there is used.
int openTemporary(int folder, const std::string& base, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(base);
        const int fd = ::openat(folder, name.c_str(),
                                O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            break;
        }
        // A sweep may take it for dead in the instant before this lock and remove it: once
        // locked and still under its name, it is ours.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                return fd;  // a file system without locks has no sweep either
            }
        } else if (isNamed(folder, name, fd)) {
            return fd;
        }
        ::close(fd);
    }
    name.clear();
    return -1;
}

// The whole content `write` produces, made in memory, so that a writer that fails touches no
// file.
std::optional<Refusal> produce(const std::function<bool(FileWriter&)>& write,
                               std::string& content) {
    char* data = nullptr;
    size_t size = 0;
    FILE* stream = ::open_memstream(&data, &size);
    int error = stream == nullptr ? errno : 0;
    bool written = false;
    {
        FileWriter writer(stream);
        if (writer.isOpen()) {
            writer.setTextMode(false);
            written = write(writer);
            // Only a stream that failed has an error of its own to tell.
            const bool closed = writer.close();
            error = closed ? 0 : errno;
            written = closed && written;
        }
    }
    if (data != nullptr) {
        content.assign(data, size);
        std::free(data);
    }
    if (!written) {
        return Refusal{"the write failed", error};
    }
    return std::nullopt;
}

bool writeWhole(int fd, const std::string& content) {
    for (size_t done = 0; done < content.size();) {
        const ssize_t n =
            ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The attributes attr_copy_fd gives a temporary: not the ACLs, which perm_copy_fd gives, nor
// those the system's list of attributes says no copy carries (the kernel's own, or one file
// system's).
int isCopied(const char* name, struct error_context* context) {
    return std::strncmp(name, "system.posix_acl_", 17) != 0 &&
           attr_copy_action(name, context) != ATTR_ACTION_SKIP;
}

// Gives the temporary `fd` everything the old file open as `oldFd` has: its owner and group,
// extended attributes, ACL and mode. True when it has taken all of them exactly; false where
// the saver may not give one (another owner, a group it is not in, a security attribute) or
// the kernel dropped one. The owner goes first, as a change of owner clears the set-id bits;
// the attributes while the temporary is still writable; the ACL, replacing any the folder
// handed down; the mode last, as setting an ACL may clear the set-group-id bit.
bool keepsAll(int fd, const std::string& name, int oldFd, const std::string& base,
              const struct stat& old) {
    struct stat taken {};
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 &&
           ::attr_copy_fd(base.c_str(), oldFd, name.c_str(), fd, isCopied, nullptr) == 0 &&
           ::perm_copy_fd(base.c_str(), oldFd, name.c_str(), fd, nullptr) == 0 &&
           ::fchmod(fd, old.st_mode & 07777) == 0 && ::fstat(fd, &taken) == 0 &&
           taken.st_uid == old.st_uid && taken.st_gid == old.st_gid &&
           (taken.st_mode & 07777) == (old.st_mode & 07777);
}

// Writes `content` to a temporary of the save's own and renames it over `base` once it holds
// all the old file (open as `oldFd`, -1 for none) has, synced first, so that after a crash
// the name holds the old file or the new one whole. kInPlace, with nothing changed, where the
// folder takes no temporary or no rename over the name, or the temporary cannot keep it all.
std::optional<Refusal> writeAndRename(int folder, const std::string& base, int oldFd,
                                      const struct stat& old, const std::string& content) {
    // A replaced file's temporary is the saver's alone until it has everything; a new file's is
    // created as a plain create would create the file, the kernel applying the umask or the
    // folder's default ACL, so it is never more readable than the file will be.
    std::string name;
    const Descriptor fd(openTemporary(folder, base, oldFd >= 0 ? 0600 : 0666, name));
    if (fd.get() < 0) {
        return kInPlace;
    }
    std::optional<Refusal> refusal;
    if (!writeWhole(fd.get(), content)) {
        refusal = Refusal{"the write failed", errno};
    } else if (oldFd >= 0 && !keepsAll(fd.get(), name, oldFd, base, old)) {
        refusal = kInPlace;
    } else if (::fsync(fd.get()) != 0) {
        refusal = Refusal{"the sync failed", errno};
    } else if (::renameat(folder, name.c_str(), folder, base.c_str()) != 0) {
        // Another user's file in a sticky folder, a file mounted on the name.
        const bool barred = errno == EPERM || errno == EACCES || errno == EBUSY || errno == EXDEV;
        refusal = barred ? kInPlace : Refusal{"the rename failed", errno};
    }
    if (refusal) {
        ::unlinkat(folder, name.c_str(), 0);
    } else {
        syncFolder(folder);
    }
    return refusal;
}

// Writes `content` over the file open as `fd`, as a plain write of its name does, but only
// once the content is whole, no other save of the program is writing the file, and the file
// system has reserved the new length, so that neither a failing writer, nor another save, nor
// a full disk leaves it torn. Where the file system cannot reserve, the write goes on
// unreserved, as a plain write would.
std::optional<Refusal> writeInPlace(int fd, const std::string& content) {
    for (int tries = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; ++tries) {
        if (tries == kLockTries) {
            return Refusal{"another save of it goes on", 0};
        }
        ::usleep(10000);
    }
    const off_t length = static_cast<off_t>(content.size());
    if (length > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP) {
        return Refusal{"no room can be reserved for it", errno};
    }
    if (!writeWhole(fd, content)) {
        return Refusal{"the write failed", errno};
    }
    if (::ftruncate(fd, length) != 0) {
        return Refusal{"the truncation failed", errno};
    }
    if (::fsync(fd) != 0) {
        return Refusal{"the sync failed", errno};
    }
    return std::nullopt;
}

// A new file whose folder takes no temporary (a name too long for one): created as a plain
// write creates it, and removed again where its write fails.
std::optional<Refusal> createInPlace(int folder, const std::string& base,
                                     const std::string& content) {
    const Descriptor fd(
        ::openat(folder, base.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        return Refusal{"it cannot be created in its folder", errno};
    }
    const std::optional<Refusal> refusal = writeInPlace(fd.get(), content);
    if (!refusal) {
        syncFolder(folder);
    } else if (isNamed(folder, base, fd.get())) {
        ::unlinkat(folder, base.c_str(), 0);
    }
    return refusal;
}

// A folder held open and a name in it.
struct Place {
    Descriptor folder;
    std::string base;
};

// Opens the folder of `path`, looked up from the folder `from`, and takes its last part as
// the name; false, with errno, where the folder cannot be opened. Only a path: a folder the
// user may write but not list still takes a save.
bool enter(int from, const std::string& path, Place& place) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::openat(from, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    place.folder.reset(fd);
    place.base = slash == std::string::npos ? path : path.substr(slash + 1);
    return true;
}

// EACCES where the kernel's protection of shared folders (protected_symlinks, and
// protected_regular for a create-open) would bar the saver from a name owned by `owner` in
// `folder`, whatever the system's settings: in a sticky folder every user may write, as /tmp,
// a name that neither the saver nor the folder's owner owns. Else 0, or the error of a folder
// that cannot be looked at.
int guardedInSharedFolder(int folder, uid_t owner) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        return errno;
    }
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    const bool shared = (status.st_mode & kShared) == kShared;
    return shared && owner != ::geteuid() && owner != status.st_uid ? EACCES : 0;
}

// Moves `place` along its chain of symbolic links to the file a save of it replaces, there or
// to be created. One link at a time, each read from its own folder's handle, so the length of
// the chain's joined text matters nowhere. These are the links of the last name only: the
// folders of each path are the kernel's to resolve, under its own protected_symlinks setting.
std::optional<Refusal> followLinks(Place& place) {
    for (int followed = 0;; ++followed) {
        const Descriptor link(
            ::openat(place.folder.get(), place.base.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat named {};
        if (link.get() < 0 || ::fstat(link.get(), &named) != 0 || !S_ISLNK(named.st_mode)) {
            return std::nullopt;
        }
        if (followed == kMaxLinks) {
            return Refusal{kUnfollowed, ELOOP};
        }
        if (const int error = guardedInSharedFolder(place.folder.get(), named.st_uid)) {
            return Refusal{kUnfollowed, error};
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(link.get(), "", target, sizeof target);
        if (length < 0) {
            return Refusal{kUnfollowed, errno};
        }
        if (static_cast<size_t>(length) == sizeof target) {
            return Refusal{kUnfollowed, ENAMETOOLONG};
        }
        if (!enter(place.folder.get(), std::string(target, static_cast<size_t>(length)), place)) {
            return Refusal{kUnfollowed, errno};
        }
    }
}

// The refusal of a name that is no regular file, which has no system error to tell.
Refusal notRegular(const struct stat& status) {
    return Refusal{S_ISDIR(status.st_mode)
                       ? "the file may not be written: it is a folder"
                       : "the file may not be written: it is not a regular file",
                   0};
}

// Opens the file `base` names in `folder`, `old` its status as looked up, for writing, so the
// kernel says whether the saver may write it; looked at first, so no device is opened. In a
// shared folder, another user's file is refused as the kernel refuses a create-open of it,
// looked at again once open, as the name may have changed hands. A file without a write bit
// counts as read-only even for root, as a desktop user would expect.
std::optional<Refusal> openForWriting(int folder, const std::string& base, struct stat& old,
                                      Descriptor& file) {
    const auto barred = [&]() -> std::optional<Refusal> {
        if (!S_ISREG(old.st_mode)) {
            return notRegular(old);
        }
        if (const int error = guardedInSharedFolder(folder, old.st_uid)) {
            return Refusal{kUnwritable, error};
        }
        return std::nullopt;
    };
    if (std::optional<Refusal> refusal = barred()) {
        return refusal;
    }
    file.reset(
        ::openat(folder, base.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &old) != 0) {
        return Refusal{kUnwritable, errno};
    }
    if (std::optional<Refusal> refusal = barred()) {
        return refusal;
    }
    if ((old.st_mode & 0222) == 0) {
        return Refusal{kUnwritable, EACCES};
    }
    return std::nullopt;
}

// True for a folder whose names cannot be removed (append-only): a temporary made there would
// stay beside the file for good. A folder whose flags cannot be read counts as one that
// removes.
bool keepsWhatIsCreated(int folder) {
    struct statx status {};
    return ::statx(folder, "", AT_EMPTY_PATH, 0, &status) == 0 &&
           (status.stx_attributes_mask & STATX_ATTR_APPEND) != 0 &&
           (status.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// Everything the save learns of the file it replaces is read through the one folder handle
// that the temporary and the rename use, never through a path looked up again.
std::optional<Refusal> replace(const std::string& path,
                               const std::function<bool(FileWriter&)>& write) {
    Place place;
    if (!enter(AT_FDCWD, path, place)) {
        return Refusal{"its folder cannot be opened", errno};
    }
    if (const std::optional<Refusal> refusal = followLinks(place)) {
        return refusal;
    }
    const int folder = place.folder.get();
    const std::string& base = place.base;
    if (base.empty() || base == "." || base == "..") {
        return Refusal{"it names a folder", 0};
    }
    struct stat old {};
    Descriptor file;
    if (::fstatat(folder, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (std::optional<Refusal> refusal = openForWriting(folder, base, old, file)) {
            return refusal;
        }
    } else if (errno != ENOENT) {
        return Refusal{"it cannot be looked up", errno};
    }
    std::string content;
    if (const std::optional<Refusal> refusal = produce(write, content)) {
        return refusal;
    }
    sweepDeadTemporaries(folder, base);
    // A file of several names takes the content in place, so that every name shows it. A file
    // with no name left was replaced since it was opened, by another save perhaps: written in
    // place, the content would reach no name and tear what a reader still holding it reads, so
    // it goes atomically, as had the replacement come a moment earlier.
    const bool exists = file.get() >= 0;
    std::optional<Refusal> refusal = (exists && old.st_nlink > 1) || keepsWhatIsCreated(folder)
                                         ? kInPlace
                                         : writeAndRename(folder, base, file.get(), old, content);
    if (takesInPlace(refusal)) {
        refusal = exists ? writeInPlace(file.get(), content) : createInPlace(folder, base, content);
    }
    return refusal;
}

}  // namespace

FILE* openStoredFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        ::close(fd);
    }
    return stream;
}

void logUnsavedFile(const std::string& name, const char* why) {
    logPrintf("File \"%s\" not saved: %s\n", name.c_str(), why);
}

bool replaceStoredFile(const std::string& path, const std::function<bool(FileWriter&)>& write) {
    const std::optional<Refusal> refusal = replace(path, write);
    if (refusal) {
        const std::string why =
            refusal->error == 0 ? std::string(refusal->what)
                                : std::string(refusal->what) + ": " + std::strerror(refusal->error);
        logUnsavedFile(path, why.c_str());
    }
    return !refusal;
}
