/*
 * Checks saving and loading puzzle files: the byte layout, a round trip of moves, groups and
 * settings, refusal of damaged files and bad names, and listing. Most of the file tests how
 * replaceStoredFile writes. A failed, concurrent or killed save must leave no torn or stray file,
 * and owner, mode, ACLs and attributes are kept. Symbolic links are followed only as the kernel
 * would. Each test runs in a scratch directory from InScratchDirectory, where saves go to a
 * Puzzles folder if one exists and to the current directory otherwise. runInChild runs a check in
 * a child process and returns its result, -1 when it was killed, or kNoChild, so privileges can be
 * dropped, namespaces unshared or a signal raised apart from the test process.
 */
#include "puzzle_file.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <thread>
#include <tuple>

#include "app_state.h"
#include "app_test_support.h"
#include "application.h"
#include "diagnostic_log.h"
#include "file_io.h"
#include "puzzle.h"
#include "stored_file.h"
#include "test_support.h"

namespace {

class PuzzleFiles : public InScratchDirectory {
  protected:
    // Builds a fresh puzzle from the state's definition and gives app its vertex count, so both
    // agree before any save or load.
    void SetUp() override {
        InScratchDirectory::SetUp();
        puzzle = std::make_unique<Puzzle>(&appState->getDefinition());
        app.puzzleVertexCount = puzzle->countVertices();
    }
    // Turns the layer at once and records it. layer is 1-based and the recorded mask has bit layer
    // - 1 set, so turn(2, 3, 0) records mask 4.
    void turn(int32_t anchor, int32_t layer, uint8_t clockwise) {
        puzzle->turnLayer(anchor, layer, clockwise, 1.0, 0);
        puzzle->recordMove(anchor, 1 << (layer - 1), clockwise);
    }
};

// Appends v in host byte order, the order get32 reads back.
void put32(std::vector<unsigned char>& b, int32_t v) {
    unsigned char raw[4];
    std::memcpy(raw, &v, 4);
    b.insert(b.end(), raw, raw + 4);
}

// memcpy reads the 32-bit value at any offset, including odd ones such as 23, without an unaligned
// load.
int32_t get32(const std::vector<unsigned char>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

void set32(std::vector<unsigned char>& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// Sorted so listings compare equal whatever order the directory yields.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Permission, setuid, setgid and sticky bits only (mask 07777); 0 when the path cannot be stat'ed.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Owner, group and mode.
using Owner = std::tuple<uid_t, gid_t, mode_t>;

// A tuple, so one EXPECT_EQ checks owner, group and mode together.
Owner ownerOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

// Every extended attribute, the ACLs among them, by name.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> attributes;
    // The first call, with no buffer, asks for the size of the name list. The names come back
    // NUL-separated, and the loop starts each name just past the previous NUL. The l-calls read a
    // link's own attributes, not its target's.
    std::string names(::llistxattr(path.c_str(), nullptr, 0) + 1, '\0');
    names.resize(std::max<ssize_t>(0, ::llistxattr(path.c_str(), names.data(), names.size())));
    for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        std::string value(std::max<ssize_t>(0, ::lgetxattr(path.c_str(), name, nullptr, 0)), '\0');
        ::lgetxattr(path.c_str(), name, value.data(), value.size());
        attributes[name] = value;
    }
    return attributes;
}

// An ACL in the kernel's form: the owner and `user` may read and write, no one else.
std::string aclGranting(uint32_t user) {
    // Five entries follow the four-byte header: owner read-write, the named user read-write,
    // owning group nothing, mask read-write, others nothing. The mask caps the named user at read
    // and write.
    const uint16_t kOwner = 1, kUser = 2, kGroup = 4, kMask = 0x10, kOther = 0x20, kRw = 6;
    struct Entry {
        uint16_t tag, permissions;
        uint32_t id;
    };
    const Entry entries[] = {{kOwner, kRw, ~0u},
                             {kUser, kRw, user},
                             {kGroup, 0, ~0u},
                             {kMask, kRw, ~0u},
                             {kOther, 0, ~0u}};
    return std::string("\2\0\0\0", 4) +
           std::string(reinterpret_cast<const char*>(entries), sizeof entries);
}

// Inode flags (chattr) set on `path` while it lives, where the file system and the user allow,
// and cleared after, so that the scratch folder can be removed.
class InodeFlags {
  public:
    // set records whether the flags were applied. Tests check it and skip what depends on it when
    // the file system or the caller's rights refuse.
    InodeFlags(std::string path, int flags) : path_(std::move(path)), flags_(flags) {
        set = change(true);
    }
    // Only flags this object applied are cleared, so a refused set never attempts a clear.
    ~InodeFlags() {
        if (set) {
            change(false);
        }
    }
    InodeFlags(const InodeFlags&) = delete;
    InodeFlags& operator=(const InodeFlags&) = delete;
    bool set = false;

  private:
    // Reads the current flags and adds or removes only flags_, leaving the others as they were. It
    // returns true only when the open and both ioctls succeed, and the descriptor is closed on
    // every path.
    bool change(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        bool changed = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | flags_ : flags & ~flags_;
        changed = changed && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return changed;
    }
    std::string path_;
    int flags_;
};

// 5000 bytes, for example, go in five calls of 1000. The result is the writer's state after the
// last block.
bool writeAll(FileWriter& writer, const std::vector<unsigned char>& bytes) {
    // In small blocks, as a save of many fields writes.
    for (size_t at = 0; at < bytes.size(); at += 1000) {
        writer.write(bytes.data() + at,
                     static_cast<int32_t>(std::min<size_t>(1000, bytes.size() - at)));
    }
    return writer.good();
}

}  // namespace

// The default save is 155 bytes. It holds two zero bytes, then line width at 2, shape at 6, slice
// count at 10, kind at 14, thickness at 18 and the groups-valid byte at 22. Next come the erase
// threshold at 23, the time as a double at 27, the timer state at 35 and the cubie count at 39.
// One 32-bit group slot per cubie follows from 43, 26 x 4 = 104 bytes up to 147, then the turn
// metric at 147 and the move count at 151.
TEST_F(PuzzleFiles, DefaultPuzzleSavedAtStart) {
    ASSERT_TRUE(savePuzzleFile(app, "start.pzl"));
    auto bytes = readFileBytes("start.pzl");
    ASSERT_EQ(bytes.size(), 155u);
    std::vector<unsigned char> expected{0, 0};
    put32(expected, 40);    // line width
    put32(expected, 1);     // cube
    put32(expected, 1);     // one slice
    put32(expected, 0);     // face
    put32(expected, 120);   // thickness
    expected.push_back(0);  // groups valid: the default definition is built with it cleared...
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 22),
              std::vector<unsigned char>(expected.begin(), expected.begin() + 22));
    EXPECT_EQ(bytes[22], 1);         // ...and the build sets it
    EXPECT_EQ(get32(bytes, 23), 0);  // erase threshold
    double time;
    std::memcpy(&time, &bytes[27], 8);
    EXPECT_EQ(time, 0.0);
    EXPECT_EQ(get32(bytes, 35), 0);   // timer Idle
    EXPECT_EQ(get32(bytes, 39), 26);  // cubies
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(get32(bytes, 43 + 4 * i), 20000);
    EXPECT_EQ(get32(bytes, 147), 0);  // single metric
    EXPECT_EQ(get32(bytes, 151), 0);  // no moves
    EXPECT_STREQ(appState->fileNameText(), "start.pzl");
}

// The three recorded moves add 39 bytes to the default 155, making 194. Settings, moves, groups
// and positions must all come back from the file.
TEST_F(PuzzleFiles, RoundTripWithMovesAndGroups) {
    std::filesystem::create_directory("Puzzles");
    turn(0, 1, 1);
    turn(2, 3, 0);
    turn(4, 1, 1);
    puzzle->cubies[3].selected = 1;
    puzzle->cubies[9].selected = 1;
    puzzle->connectSelected(&appState->getDefinition());
    puzzle->clearSelection();
    appState->toggleColorFade();
    appState->setLineWidth(77);
    appState->setElapsedTime(12.75);
    appState->setTimerState(Running);
    appState->setScrambled(1);
    ASSERT_TRUE(savePuzzleFile(app, "round.pzl"));
    auto bytes = readFileBytes("Puzzles/round.pzl");
    EXPECT_EQ(bytes.size(), 194u);
    // Cubies 3 and 9, joined by connectSelected, both hold group 0 in the file, while cubie 4's
    // slot holds 20000 though its group id in memory is -1.
    EXPECT_EQ(get32(bytes, 43 + 4 * 3), 0);
    EXPECT_EQ(get32(bytes, 43 + 4 * 9), 0);
    EXPECT_EQ(get32(bytes, 43 + 4 * 4), 20000);
    EXPECT_EQ(appState->getDefinition().groupIds[4], -1);  // restored in memory after the save

    // Keep the saved one to compare with.
    const std::unique_ptr<Puzzle> saved = std::move(puzzle);
    puzzle = std::make_unique<Puzzle>(&appState->getDefinition());
    appState = std::make_unique<AppState>();
    ASSERT_TRUE(loadPuzzleFile(app, "round.pzl"));
    EXPECT_EQ(appState->isColorFade(), 1);
    EXPECT_EQ(appState->isScrambled(), 1);
    EXPECT_EQ(appState->getLineWidth(), 77);
    EXPECT_EQ(appState->getElapsedTime(), 12.75);
    EXPECT_EQ(appState->getTimerState(), Running);
    EXPECT_EQ(appState->getDefinition().groupIds[3], 0);
    EXPECT_EQ(appState->getDefinition().groupIds[4], -1);
    EXPECT_EQ(appState->getDefinition().turnMetric, Single);
    EXPECT_STREQ(appState->fileNameText(), "round.pzl");
    ASSERT_EQ(puzzle->getMoveCount(), 3);
    EXPECT_EQ(puzzle->moves[1].anchor, 2);
    EXPECT_EQ(puzzle->moves[1].layer, 4);
    EXPECT_EQ(puzzle->cubies[9].group, 0);
    // Replaying the loaded moves gives the saved puzzle's positions. The load refreshes the vertex
    // count and marks the buffer stale.
    EXPECT_TRUE(samePositions(*puzzle, *saved));
    EXPECT_EQ(app.puzzleVertexCount, puzzle->countVertices());
    EXPECT_EQ(app.vertexBufferCurrent, 0);
}

// Each variant changes one thing in a good one-move save, and every load must fail. It writes one
// log line, or two when the variant has its own reason first. The puzzle object, its moves, the
// settings, the definition and the file name stay as they were.
TEST_F(PuzzleFiles, DamagedFilesChangeNothing) {
    turn(0, 1, 1);
    ASSERT_TRUE(savePuzzleFile(app, "good.pzl"));
    const auto good = readFileBytes("good.pzl");
    // Offset of the group slots. With 26 cubies the turn metric is at groups + 104, the move count
    // at groups + 108, and the first move's anchor at groups + 112.
    const size_t groups = 43;
    struct Damaged {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* why;  // a line of its own before the refusal's, or null
    };
    std::vector<Damaged> damaged;
    auto variant = [&](const char* what, auto change, const char* why = nullptr) {
        auto b = good;
        change(b);
        damaged.push_back({what, b, why});
    };
    // Offsets as in the default layout: 10 slice count, 39 cubie count, 6 shape, 14 first slice
    // kind, 2 line width, 35 timer state, 27 time.
    variant("17 slices", [](auto& b) { set32(b, 10, 17); });
    variant("10001 cubies", [](auto& b) { set32(b, 39, 10001); });
    variant("negative cubies", [](auto& b) { set32(b, 39, -1); });
    // Cutting 5 bytes ends the file inside the move section, and cutting to 12 bytes ends it
    // inside the header.
    variant("cut short", [](auto& b) { b.resize(b.size() - 5); });
    variant("cut in the header", [](auto& b) { b.resize(12); });
    variant("anchor out of range", [&](auto& b) { set32(b, groups + 104 + 8, 26); });
    variant(
        "100001 moves", [&](auto& b) { set32(b, groups + 104 + 4, 100001); },
        "the move section counts 100001 moves, more than the history holds\n");
    variant("shape 5", [](auto& b) { set32(b, 6, 5); });
    variant("slice kind 3", [](auto& b) { set32(b, 14, 3); });
    variant("group id 2^30", [&](auto& b) { set32(b, groups, 1 << 30); });
    variant("line width 5", [](auto& b) { set32(b, 2, 5); });
    variant("timer state 3", [](auto& b) { set32(b, 35, 3); });
    variant("NaN time", [](auto& b) {
        double nan = std::numeric_limits<double>::quiet_NaN();
        std::memcpy(&b[27], &nan, 8);
    });
    variant("negative time", [](auto& b) {
        double negative = -1.0;
        std::memcpy(&b[27], &negative, 8);
    });
    // A count of 25 with one cubie's 4 bytes removed keeps the file self-consistent in length, so
    // only the mismatch with the puzzle the definition builds can refuse it.
    variant("cubie count of another puzzle", [](auto& b) {
        set32(b, 39, 25);
        b.erase(b.begin() + 43 + 100, b.begin() + 43 + 104);
    });

    // Values unlike the good file's, so any partial load would show.
    appState->setLineWidth(99);
    appState->setElapsedTime(3.0);
    // The object's address, to prove the load never replaced the puzzle.
    const Puzzle* before = puzzle.get();
    const int32_t moves = puzzle->getMoveCount();
    for (const auto& [what, bytes, why] : damaged) {
        writeFileBytes("bad.pzl", bytes);
        std::string log = directory + "/log.txt";
        // A fresh log file per variant, so the line count covers only this load.
        logFile = std::fopen(log.c_str(), "w");
        EXPECT_FALSE(loadPuzzleFile(app, "bad.pzl")) << what;
        std::fclose(logFile);
        logFile = nullptr;
        auto text = readFileBytes(log);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), why == nullptr ? 1 : 2) << what;
        if (why != nullptr) {
            // The variant's own line must come first, at offset 0.
            EXPECT_EQ(std::string(text.begin(), text.end()).find(why), 0u) << what;
        }
        EXPECT_EQ(puzzle.get(), before) << what;
        EXPECT_EQ(puzzle->getMoveCount(), moves) << what;
        EXPECT_EQ(appState->getLineWidth(), 99) << what;
        EXPECT_EQ(appState->getElapsedTime(), 3.0) << what;
        EXPECT_EQ(appState->getDefinition().shape, Cube) << what;
        EXPECT_EQ(appState->getDefinition().sliceCount, 1) << what;
        EXPECT_STREQ(appState->fileNameText(), "good.pzl") << what;
    }
}

// Names ending in .pzl in any case are listed, c.PZL included, but not the folder x.pzl or the
// FIFO y.pzl. Once a Puzzles folder exists only it is listed, and an empty one logs a message.
TEST_F(PuzzleFiles, ListingWithAndWithoutTheFolder) {
    writeFileBytes("b.pzl", {1});
    writeFileBytes("a.pzl", {1});
    writeFileBytes("notes.txt", {1});
    writeFileBytes("c.PZL", {1});
    std::filesystem::create_directory("x.pzl");
    // Only regular files are listed or read: a FIFO would block the open.
    ASSERT_EQ(mkfifo("y.pzl", 0644), 0);
    EXPECT_FALSE(loadPuzzleFile(app, "y.pzl"));
    EXPECT_EQ(listPuzzleFiles(), (std::vector<std::string>{"a.pzl", "b.pzl", "c.PZL"}));

    std::filesystem::create_directory("Puzzles");
    std::string log = directory + "/log.txt";
    logFile = std::fopen(log.c_str(), "w");
    EXPECT_TRUE(listPuzzleFiles().empty());
    std::fclose(logFile);
    logFile = nullptr;
    auto text = readFileBytes(log);
    EXPECT_EQ(std::string(text.begin(), text.end()), "No *.pzl files in current directory!\n");

    writeFileBytes("Puzzles/z.pzl", {1});
    writeFileBytes("Puzzles/" + std::string(146, 'n') + ".pzl", {1});  // 150 bytes: too long
    EXPECT_EQ(listPuzzleFiles(), (std::vector<std::string>{"z.pzl"}));
}

// Each refused name logs one reason, and the load of it fails too.
TEST_F(PuzzleFiles, UnsafeAndOverlongNamesAreRefused) {
    const std::pair<std::string, const char*> refused[] = {
        {"../x.pzl", "the name has a folder part"},
        {"a/b.pzl", "the name has a folder part"},
        {"", "no name"},
        {".", "the name has a folder part"},
        {"..", "the name has a folder part"},
        // ".pzl" is added where it is missing, and the whole name must fit.
        {std::string(146, 'n'), "the name is too long"}};
    for (const auto& [name, why] : refused) {
        CapturedLog log;
        EXPECT_FALSE(savePuzzleFile(app, name)) << name;
        EXPECT_EQ(log.text(), "File \"" + name + "\" not saved: " + why + "\n");
        EXPECT_FALSE(loadPuzzleFile(app, name)) << name;
    }
    // 145 characters plus ".pzl" are 149 bytes, which fit. 146 characters make 150, which do not.
    EXPECT_TRUE(savePuzzleFile(app, std::string(145, 'n')));
    EXPECT_FALSE(std::filesystem::exists("../x.pzl"));
    EXPECT_STREQ(appState->fileNameText(), (std::string(145, 'n') + ".pzl").c_str());
    // An upper-case .PZL suffix counts as present, so nothing is added to the name.
    EXPECT_TRUE(savePuzzleFile(app, "Upper.PZL"));
    EXPECT_TRUE(std::filesystem::exists("Upper.PZL"));
}

TEST_F(PuzzleFiles, FailedSaveKeepsTheOldFileAndSaysSo) {
    std::filesystem::create_directory("Puzzles");
    ASSERT_TRUE(savePuzzleFile(app, "keep.pzl"));
    auto original = readFileBytes("Puzzles/keep.pzl");
    CapturedLog log;
    // A write that fails half way replaces nothing and leaves nothing.
    EXPECT_FALSE(replaceStoredFile("Puzzles/keep.pzl", [](FileWriter& writer) {
        writeAll(writer, std::vector<unsigned char>(5000, 'x'));
        // The callback wrote 5000 bytes, and its false return marks the write as failed.
        return false;
    }));
    EXPECT_EQ(readFileBytes("Puzzles/keep.pzl"), original);
    // No temporary is left beside the file.
    EXPECT_EQ(namesIn("Puzzles"), (std::vector<std::string>{"keep.pzl"}));
    const std::string failedWrite = "File \"Puzzles/keep.pzl\" not saved: the write failed\n";
    EXPECT_EQ(log.text(), failedWrite);

    // A file the user may not write is not replaced.
    turn(0, 1, 1);
    // Owner-read only: the save is refused with EACCES, and the file keeps both its content and
    // its mode.
    std::filesystem::permissions("Puzzles/keep.pzl", std::filesystem::perms::owner_read);
    EXPECT_FALSE(savePuzzleFile(app, "keep.pzl"));
    EXPECT_EQ(readFileBytes("Puzzles/keep.pzl"), original);
    EXPECT_EQ(log.text(), failedWrite +
                              "File \"Puzzles/keep.pzl\" not saved: the file may not be written: " +
                              std::strerror(EACCES) + "\n");
    EXPECT_EQ(std::filesystem::status("Puzzles/keep.pzl").permissions(),
              std::filesystem::perms::owner_read);

    // Each refusal names the system's error, or else what the name is.
    std::filesystem::create_directory("Puzzles/folder.pzl");
    ASSERT_EQ(::mkfifo("Puzzles/fifo.pzl", 0644), 0);
    // The link reaches a character device, which is not a regular file.
    std::filesystem::create_symlink("/dev/null", "Puzzles/device.pzl");
    writeFileBytes("Puzzles/immutable.pzl", {1});
    // Set where the file system and rights allow; otherwise that row is skipped.
    const InodeFlags immutable("Puzzles/immutable.pzl", FS_IMMUTABLE_FL);
    const std::pair<const char*, std::string> refusals[] = {
        {"Puzzles/folder.pzl", "it is a folder"},
        {"Puzzles/fifo.pzl", "it is not a regular file"},
        {"Puzzles/device.pzl", "it is not a regular file"},
        {"Puzzles/immutable.pzl", std::strerror(EPERM)}};
    for (const auto& [name, why] : refusals) {
        if (!immutable.set && std::strcmp(name, "Puzzles/immutable.pzl") == 0) {
            std::cout << "Not run here: the save of " << name << "\n";
            continue;
        }
        const std::string before = log.text();
        EXPECT_FALSE(replaceStoredFile(name, [](FileWriter& w) { return writeAll(w, {2}); }));
        EXPECT_EQ(log.text(), before + "File \"" + name +
                                  "\" not saved: the file may not be written: " + why + "\n");
    }
    // The immutable file keeps its one byte.
    EXPECT_EQ(readFileBytes("Puzzles/immutable.pzl"), (std::vector<unsigned char>{1}));
}

TEST_F(PuzzleFiles, SavesNeedNoMorePermissionThanTheFolderGivesAndShowNoMoreThanTheFileDoes) {
    std::filesystem::create_directory("Puzzles");
    // A new file as any other; over an old one, the file keeps its mode, and no temporary is
    // made before the content is whole.
    const mode_t umask = ::umask(027);
    ASSERT_TRUE(savePuzzleFile(app, "readable.pzl"));
    EXPECT_EQ(modeOf("Puzzles/readable.pzl"), 0640u);
    ASSERT_EQ(::chmod("Puzzles/readable.pzl", 0644), 0);
    std::vector<std::string> whileWritten;
    // The listing is taken inside the writer callback, while the content is being written.
    const bool saved = replaceStoredFile("Puzzles/readable.pzl", [&](FileWriter& writer) {
        whileWritten = namesIn("Puzzles");
        return writeAll(writer, std::vector<unsigned char>(5000, 'p'));
    });
    ::umask(umask);
    EXPECT_TRUE(saved);
    EXPECT_EQ(whileWritten, (std::vector<std::string>{"readable.pzl"}));
    EXPECT_EQ(modeOf("Puzzles/readable.pzl"), 0644u);

    // A folder the user may write and search but not list. Root may list any folder, so the
    // save runs as nobody then, who owns the folder and may pass through the scratch folder.
    const bool asRoot = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kTheirs = 4242, kOthers = 4343;  // a group of nobody's, and one not
    const auto becomeNobody = [] {
        // Supplementary groups, then gid, then uid: once the uid is nobody's, the process can no
        // longer change its groups.
        const gid_t groups[] = {kTheirs};
        return ::setgroups(1, groups) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    };
    // A non-root run skips the drop and counts as dropped.
    const int dropped = asRoot ? runInChild(becomeNobody) : 1;
    ASSERT_NE(dropped, kNoChild);
    if (dropped != 1) {
        GTEST_SKIP() << "root cannot become an ordinary user here";
    }
    // Root keeps a user's file theirs, so their next save of it is not refused. Root's files
    // that nobody writes through the group, or through "other", nobody cannot give away: they
    // are written in place, and keep all they had, as a plain write of the name keeps it.
    const auto placed = [](const std::string& name, uid_t owner, gid_t group, mode_t mode) {
        writeFileBytes(name, {1});
        return ::chown(name.c_str(), owner, group) == 0 && ::chmod(name.c_str(), mode) == 0;
    };
    if (asRoot) {
        ASSERT_TRUE(placed("Puzzles/user.pzl", kNobody, kTheirs, 0644));
        EXPECT_TRUE(savePuzzleFile(app, "user.pzl"));
        EXPECT_EQ(ownerOf("Puzzles/user.pzl"), (Owner{kNobody, kTheirs, 0644}));
        ASSERT_TRUE(placed("Puzzles/group.pzl", 0, kTheirs, 0660));
        ASSERT_TRUE(placed("Puzzles/other.pzl", 0, kOthers, 0606));
    }
    // As root, nobody must own Puzzles and be able to pass through the scratch folder, hence 0711
    // on it.
    ASSERT_TRUE(!asRoot || (::chown("Puzzles", kNobody, kNobody) == 0 && ::chmod(".", 0711) == 0));
    // 0300 gives write and search but no read, so the saves must work without listing the folder.
    ASSERT_EQ(::chmod("Puzzles", 0300), 0);
    // As nobody, group.pzl is writable through group kTheirs and other.pzl through the other bits
    // 06, though nobody owns neither; unlisted.pzl is new.
    EXPECT_EQ(runInChild([&] {
                  return (!asRoot || (becomeNobody() && savePuzzleFile(app, "group.pzl") &&
                                      savePuzzleFile(app, "other.pzl"))) &&
                         savePuzzleFile(app, "unlisted.pzl");
              }),
              1);
    ASSERT_EQ(::chmod("Puzzles", 0700), 0);
    // 155 bytes is a whole default save.
    EXPECT_EQ(readFileBytes("Puzzles/unlisted.pzl").size(), 155u);
    if (!asRoot) {
        GTEST_SKIP() << "saves of other users' files need root to set them up";
    }
    // The owner, group and mode root gave these files stay, though nobody wrote them.
    EXPECT_EQ(ownerOf("Puzzles/group.pzl"), (Owner{0, kTheirs, 0660}));
    EXPECT_EQ(ownerOf("Puzzles/other.pzl"), (Owner{0, kOthers, 0606}));
    EXPECT_EQ(readFileBytes("Puzzles/other.pzl").size(), 155u);
    EXPECT_EQ(namesIn("Puzzles"),
              (std::vector<std::string>{"group.pzl", "other.pzl", "readable.pzl", "unlisted.pzl",
                                        "user.pzl"}));

    // Saves by nobody, each keeping the file's owner, group, mode, ACL and attributes: in place
    // where the new file could not keep them, or its other names, or the folder takes no
    // temporary or rename; atomically, but leaving nothing behind, where it can.
    namespace fs = std::filesystem;
    // A 240-byte name leaves too little room under the 255-byte name limit for a longer temporary
    // name beside it.
    const std::string longName(240, 'l');
    for (const char* folder : {"rows", "closed", "sticky", "inherits", "appending"}) {
        fs::create_directory(folder);
    }
    // nobody owns rows, inherits and appending and may add names there. closed stays root's, so
    // nobody can add no name to it. sticky is world-writable with the sticky bit.
    ASSERT_TRUE(::chown("rows", kNobody, kNobody) == 0 &&
                ::chown("inherits", kNobody, kNobody) == 0 &&
                ::chown("appending", kNobody, kNobody) == 0 && ::chmod("sticky", 01777) == 0);
    // Files owned by nobody with group kTheirs; inherits/plain.pzl is 0660, the rest 0644.
    for (const char* name : {"rows/linked.pzl", "rows/bound.pzl", "rows/source.pzl", "rows/acl.pzl",
                             "rows/labelled.pzl", "inherits/plain.pzl"}) {
        ASSERT_TRUE(placed(name, kNobody, kTheirs,
                           std::strcmp(name, "inherits/plain.pzl") == 0 ? 0660 : 0644));
    }
    ASSERT_TRUE(placed("rows/" + longName, kNobody, kTheirs, 0644) &&
                placed("closed/options.inf", kNobody, kTheirs, 0666) &&
                placed("sticky/shared.pzl", 0, 0, 0666) &&
                placed("sticky/own.pzl", kNobody, kTheirs, 0644) &&
                placed("sticky/planted.pzl", 4444, 4444, 0666) &&
                placed("appending/kept.pzl", kNobody, kTheirs, 0644) &&
                placed("rows/group-only.pzl", 0, kTheirs, 0464));
    // A second name for linked.pzl: a new file renamed over one name would part the two, so that
    // save must write in place.
    fs::create_hard_link("rows/linked.pzl", "rows/linked-too.pzl");
    // long.pzl points at the 240-byte name, so the content lands there.
    fs::create_symlink(longName, "rows/long.pzl");
    // Where the test's folder holds no ACLs or attributes, or mounts cannot be made, those
    // rows are not run.
    const std::string acl = aclGranting(4444);  // and another user
    // Every set must succeed for the attribute rows to run. The default ACL on inherits is what
    // files created there receive.
    const bool attributes =
        ::setxattr("rows/acl.pzl", "system.posix_acl_access", acl.data(), acl.size(), 0) == 0 &&
        ::setxattr("rows/acl.pzl", "user.note", "n", 1, 0) == 0 &&
        ::setxattr("rows/labelled.pzl", "security.note", "n", 1, 0) == 0 &&
        ::setxattr("inherits", "system.posix_acl_default", acl.data(), acl.size(), 0) == 0;
    // Binds source.pzl over bound.pzl in a private mount namespace. The bind lives only in the
    // child that made it, so the bound row makes it again inside its own child.
    const auto mounted = [] {
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("rows/source.pzl", "rows/bound.pzl", nullptr, MS_BIND, nullptr) == 0;
    };
    const bool mounts = runInChild(mounted) == 1;
    // A folder that keeps every name made in it would keep a temporary too.
    const InodeFlags appendOnly("appending", FS_APPEND_FL);
    // saved is passed to replaceStoredFile, and file must receive the content. run says whether
    // this system supports the row. atomic says whether the file must end up as a new inode.
    struct Row {
        std::string saved, file;  // the name saved, and the file that takes the content
        bool run, atomic;
    };
    const Row rows[] = {
        {"rows/linked.pzl", "rows/linked-too.pzl", true, false},              // one of two names
        {"closed/options.inf", "closed/options.inf", true, false},            // a closed folder
        {"sticky/shared.pzl", "sticky/shared.pzl", true, false},              // root's, shared
        {"sticky/own.pzl", "sticky/own.pzl", true, true},                     // the saver's, shared
        {"appending/kept.pzl", "appending/kept.pzl", appendOnly.set, false},  // append-only
        {"rows/long.pzl", "rows/" + longName, true, false},               // no room for a temporary
        {"rows/group-only.pzl", "rows/group-only.pzl", true, false},      // 0464
        {"rows/bound.pzl", "rows/source.pzl", mounts, false},             // mounted on the name
        {"rows/labelled.pzl", "rows/labelled.pzl", attributes, false},    // root's to set
        {"rows/acl.pzl", "rows/acl.pzl", attributes, true},               // an ACL, an attribute
        {"inherits/plain.pzl", "inherits/plain.pzl", attributes, true}};  // no ACL to inherit
    const std::vector<unsigned char> fresh(300, 'f');
    const auto writeFresh = [&](FileWriter& writer) { return writeAll(writer, fresh); };
    // Listings of all five folders, compared before and after, so no save may leave a temporary or
    // any other new name.
    const auto listings = [] {
        return std::vector{namesIn("rows"), namesIn("closed"), namesIn("sticky"),
                           namesIn("inherits"), namesIn("appending")};
    };
    const auto before = listings();
    for (const Row& row : rows) {
        if (!row.run) {
            std::cout << "Not run here: the save of " << row.saved << "\n";
            continue;
        }
        // Owner, attributes and inode before the save, compared after it.
        const Owner owner = ownerOf(row.file);
        const auto kept = attributesOf(row.file);
        const ino_t inode = inodeOf(row.file);
        // Each save runs in a child that makes the bind where needed and then becomes nobody.
        EXPECT_EQ(runInChild([&] {
                      return (row.saved != "rows/bound.pzl" || mounted()) && becomeNobody() &&
                             replaceStoredFile(row.saved, writeFresh);
                  }),
                  1)
            << row.saved;
        EXPECT_EQ(readFileBytes(row.file), fresh) << row.saved;
        EXPECT_EQ(ownerOf(row.file), owner) << row.saved;
        EXPECT_EQ(attributesOf(row.file), kept) << row.saved;
        // A new inode means a temporary was renamed over the name; the same inode means the
        // content was written in place.
        EXPECT_EQ(inodeOf(row.file) != inode, row.atomic) << row.saved;
    }
    EXPECT_EQ(listings(), before);

    // A file another user planted in a shared sticky folder is written by no one else, as the
    // kernel opens it for no one else to create.
    const Owner planted = ownerOf("sticky/planted.pzl");
    // As nobody the save fails, so the child returns 0.
    EXPECT_EQ(runInChild([&] {
                  return becomeNobody() && replaceStoredFile("sticky/planted.pzl", writeFresh);
              }),
              0);
    CapturedLog log;
    // Root is refused too, with EACCES in the log, and the file keeps its byte and its owner.
    EXPECT_FALSE(replaceStoredFile("sticky/planted.pzl", writeFresh));
    EXPECT_EQ(log.text(), "File \"sticky/planted.pzl\" not saved: the file may not be written: " +
                              std::string(std::strerror(EACCES)) + "\n");
    EXPECT_EQ(readFileBytes("sticky/planted.pzl"), (std::vector<unsigned char>{1}));
    EXPECT_EQ(ownerOf("sticky/planted.pzl"), planted);
    // In an append-only folder names can be added but not removed, so a second save of new.pzl
    // must leave only kept.pzl and new.pzl.
    if (appendOnly.set) {
        EXPECT_TRUE(replaceStoredFile("appending/new.pzl", writeFresh));
        EXPECT_TRUE(replaceStoredFile("appending/new.pzl", writeFresh));
        EXPECT_EQ(namesIn("appending"), (std::vector<std::string>{"kept.pzl", "new.pzl"}));
    }
    if (attributes) {
        // A new file gets what a plain create gives it: the folder's ACL, not the umask.
        EXPECT_EQ(runInChild([&] {
                      ::umask(022);
                      // inherits/created, made by a plain creat as nobody under umask 022, is the
                      // reference for owner, mode, ACL and attributes.
                      return becomeNobody() && ::close(::creat("inherits/created", 0666)) == 0 &&
                             replaceStoredFile("inherits/new.pzl", writeFresh);
                  }),
                  1);
        EXPECT_EQ(ownerOf("inherits/new.pzl"), ownerOf("inherits/created"));
        EXPECT_EQ(attributesOf("inherits/new.pzl"), attributesOf("inherits/created"));
    }
}

TEST_F(PuzzleFiles, ASaveWritesThroughSymbolicLinks) {
    namespace fs = std::filesystem;
    fs::create_directory("Puzzles");
    fs::create_directory("dotfiles");
    writeFileBytes("dotfiles/absolute.pzl", {1});
    writeFileBytes("dotfiles/relative.pzl", {1});
    // The links cover an absolute target, a relative one, a link to a link, and a dangling link
    // whose target the save must create.
    fs::create_symlink(directory + "/dotfiles/absolute.pzl", "Puzzles/absolute.pzl");
    fs::create_symlink("../dotfiles/relative.pzl", "Puzzles/relative.pzl");
    fs::create_symlink("relative.pzl", "Puzzles/chain.pzl");
    fs::create_symlink("../dotfiles/new.pzl", "Puzzles/dangling.pzl");
    // Six links whose joined text is longer than a path may be.
    writeFileBytes("dotfiles/far.pzl", {1});
    // Each link holds 800 slashes, so the joined text of six passes 4800 bytes. The links must
    // therefore be followed one at a time, not joined into one path.
    const std::string detour(800, '/');
    for (int i = 0; i < 6; ++i) {
        // far0 to far4 each point at the next link; far5 goes up one folder to dotfiles/far.pzl.
        fs::create_symlink(i < 5 ? "." + detour + "far" + std::to_string(i + 1) + ".pzl"
                                 : ".." + detour + "dotfiles/far.pzl",
                           "Puzzles/far" + std::to_string(i) + ".pzl");
    }
    const std::pair<const char*, const char*> links[] = {{"absolute.pzl", "dotfiles/absolute.pzl"},
                                                         {"relative.pzl", "dotfiles/relative.pzl"},
                                                         {"chain.pzl", "dotfiles/relative.pzl"},
                                                         {"dangling.pzl", "dotfiles/new.pzl"},
                                                         {"far0.pzl", "dotfiles/far.pzl"}};
    for (const auto& [link, target] : links) {
        // Existing targets are reset to one byte, so the 155 bytes checked come from this save.
        if (fs::exists(target)) {
            writeFileBytes(target, {1});
        }
        EXPECT_TRUE(savePuzzleFile(app, link)) << link;
        // The link itself stays a link.
        EXPECT_TRUE(fs::is_symlink(std::string("Puzzles/") + link)) << link;
        EXPECT_EQ(readFileBytes(target).size(), 155u) << link;
    }
    // new.pzl now exists: the dangling link's target was created.
    EXPECT_EQ(namesIn("dotfiles"),
              (std::vector<std::string>{"absolute.pzl", "far.pzl", "new.pzl", "relative.pzl"}));

    // A chain the kernel would not follow is refused, and stays.
    fs::create_symlink("loop-b.pzl", "Puzzles/loop-a.pzl");
    fs::create_symlink("loop-a.pzl", "Puzzles/loop-b.pzl");
    CapturedLog log;
    // The two links point at each other, which ends in ELOOP; the save fails and the link is left
    // as it was.
    EXPECT_FALSE(savePuzzleFile(app, "loop-a.pzl"));
    EXPECT_EQ(fs::read_symlink("Puzzles/loop-a.pzl"), "loop-b.pzl");
    const std::string unfollowed =
        "File \"Puzzles/loop-a.pzl\" not saved: its symbolic links "
        "cannot be followed: " +
        std::string(std::strerror(ELOOP)) + "\n";
    EXPECT_EQ(log.text(), unfollowed);

    // In a sticky world-writable folder, a link of another user's, not the folder owner's, is
    // not followed, as the kernel would not follow it there.
    if (::geteuid() == 0) {
        // Puzzles becomes sticky and world-writable while root owns it, and lchown hands the link
        // to nobody.
        ASSERT_EQ(::chmod("Puzzles", 01777), 0);
        fs::create_symlink("../dotfiles/absolute.pzl", "Puzzles/theirs.pzl");
        ASSERT_EQ(::lchown("Puzzles/theirs.pzl", 65534, 65534), 0);
        writeFileBytes("dotfiles/absolute.pzl", {1});
        EXPECT_FALSE(savePuzzleFile(app, "theirs.pzl"));
        // The target keeps its one byte.
        EXPECT_EQ(readFileBytes("dotfiles/absolute.pzl"), (std::vector<unsigned char>{1}));
        EXPECT_EQ(log.text(), unfollowed +
                                  "File \"Puzzles/theirs.pzl\" not saved: its symbolic "
                                  "links cannot be followed: " +
                                  std::strerror(EACCES) + "\n");
    }
}

TEST_F(PuzzleFiles, RootsSavesThroughAFolderLinkNeverGiveAUserAFileInRootsFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root's saves give a file its old owner";
    }
    // A user's folder link flips between the user's folder, which holds the user's file, and
    // root's, while root saves through it.
    namespace fs = std::filesystem;
    fs::create_directory("users");
    fs::create_directory("roots");
    writeFileBytes("users/evil.pzl", {1});
    ASSERT_EQ(::chown("users/evil.pzl", 65534, 65534), 0);
    std::atomic<bool> saving{true};
    // Swaps Puzzles between a link to users and one to roots, as fast as it can, by renaming a
    // fresh link over it.
    std::thread flipping([&] {
        for (bool toRoots = false; saving; toRoots = !toRoots) {
            ::symlink(toRoots ? "roots" : "users", "flip");
            ::rename("flip", "Puzzles");
        }
    });
    CapturedLog log;
    int given = 0;
    // Two seconds of saves while the link flips.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        replaceStoredFile("Puzzles/evil.pzl", [](FileWriter& w) { return writeAll(w, {2}); });
        // Counts saves that leave roots/evil.pzl owned by someone other than root. A missing file
        // reads as uid 0 from the zeroed stat and is not counted.
        given += std::get<0>(ownerOf("roots/evil.pzl")) != 0;
        ::chown("users/evil.pzl", 65534, 65534);  // the user's own again, as the user would make it
    }
    saving = false;
    flipping.join();
    EXPECT_EQ(given, 0);
}

// Two threads each save the same name 60 times, one with 5000 bytes and one with 13000, while this
// thread reads. Every read must be one whole version, no save may fail and no temporary may
// remain.
TEST_F(PuzzleFiles, SavesOfOneNameAtOnceNeverMix) {
    const std::vector<unsigned char> shorter(5000, 'a'), longer(13000, 'b');
    ASSERT_TRUE(replaceStoredFile("both.pzl", [&](FileWriter& w) { return writeAll(w, shorter); }));
    std::atomic<int> failed{0}, running{2};
    const auto saves = [&](const std::vector<unsigned char>& bytes) {
        for (int i = 0; i < 60; ++i) {
            if (!replaceStoredFile("both.pzl", [&](FileWriter& w) { return writeAll(w, bytes); })) {
                ++failed;
            }
        }
        --running;
    };
    std::thread first(saves, shorter), second(saves, longer);
    int torn = 0;
    // Reads until both threads finish, counting any content that is neither version.
    while (running > 0) {
        const auto read = readFileBytes("both.pzl");
        torn += read != shorter && read != longer;
    }
    first.join();
    second.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(namesIn("."), (std::vector<std::string>{"both.pzl"}));
}

TEST_F(PuzzleFiles, NothingAtATemporaryNameBlocksOrRedirectsASave) {
    std::filesystem::create_directory("Puzzles");
    writeFileBytes("outside", {7});
    // FIFOs would block the open of a temporary or of one the next save clears away.
    ASSERT_EQ(mkfifo("Puzzles/x.pzl.tmp", 0644), 0);
    ASSERT_EQ(mkfifo("Puzzles/x.pzl.0123456789abcdef.tmp", 0644), 0);
    std::filesystem::create_symlink("../outside", "Puzzles/y.pzl.tmp");
    // Saves run in child processes, and each must succeed despite the FIFOs and the link at the
    // temporary names.
    EXPECT_EQ(runInChild([this] { return savePuzzleFile(app, "x.pzl"); }), 1);
    EXPECT_EQ(runInChild([this] { return savePuzzleFile(app, "y.pzl"); }), 1);
    // The link at y.pzl.tmp was not written through: outside keeps its 7.
    EXPECT_EQ(readFileBytes("outside"), (std::vector<unsigned char>{7}));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("Puzzles/x.pzl")));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("Puzzles/y.pzl")));
    EXPECT_EQ(readFileBytes("Puzzles/y.pzl").size(), 155u);
    // The FIFOs and the link are left at their names.
    EXPECT_EQ(namesIn("Puzzles"), (std::vector<std::string>{"x.pzl", "x.pzl.0123456789abcdef.tmp",
                                                            "x.pzl.tmp", "y.pzl", "y.pzl.tmp"}));
}

// A save killed by SIGKILL after writing makes runInChild return -1.
TEST_F(PuzzleFiles, KilledSavesLeaveNothingThatStays) {
    const auto killed = [](FileWriter& writer) {
        writeAll(writer, std::vector<unsigned char>(5000, 'k'));
        std::raise(SIGKILL);
        return true;
    };
    EXPECT_EQ(runInChild([&] { return replaceStoredFile("k.pzl", killed); }), -1);
    // A killed save's temporary goes with the next save of the name; a save still writing
    // keeps its own.
    writeFileBytes("k.pzl.00000000000000ab.tmp", {1});
    writeFileBytes("k.pzl.00000000000000cd.tmp", {2});
    // An exclusive flock marks the cd temporary as belonging to a save still writing.
    const int live = ::open("k.pzl.00000000000000cd.tmp", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    EXPECT_TRUE(savePuzzleFile(app, "k.pzl"));
    ::close(live);
    // The killed save's temporary and ab are gone, and cd, still locked, stays.
    EXPECT_EQ(namesIn("."), (std::vector<std::string>{"k.pzl", "k.pzl.00000000000000cd.tmp"}));
}

// A saved definition whose mesh exceeds kVertexLimit must be refused before its recorded move is
// replayed. The current puzzle object and definition stay, and vertexLimitReached is not set.
TEST_F(PuzzleFiles, AFileOverTheVertexLimitIsRefusedBeforeItsMovesReplay) {
    // Seven face slices of the cube: a mesh of more than 50,000 vertices, saved with one move.
    PuzzleDefinition& d = appState->getDefinition();
    d.sliceCount = 7;
    for (int32_t i = 0; i < 7; ++i) {
        d.sliceKinds[i] = FaceSlice;
        d.sliceThicknesses[i] = 15 + 25 * i;
    }
    puzzle = std::make_unique<Puzzle>(&d);
    ASSERT_GT(puzzle->countVertices(), kVertexLimit);
    // Cleared so that a load that set it would show below.
    vertexLimitReached = 0;
    turn(0, 1, 1);
    ASSERT_TRUE(savePuzzleFile(app, "big.pzl"));

    // Back to a one-slice definition, which the failed load must leave in place.
    appState->getDefinition() = PuzzleDefinition();
    appState->getDefinition().sliceCount = 1;
    appState->getDefinition().sliceThicknesses[0] = 120;
    puzzle = std::make_unique<Puzzle>(&appState->getDefinition());
    const Puzzle* before = puzzle.get();
    EXPECT_FALSE(loadPuzzleFile(app, "big.pzl"));
    EXPECT_EQ(puzzle.get(), before);
    EXPECT_EQ(appState->getDefinition().sliceCount, 1);
    EXPECT_EQ(vertexLimitReached, 0);
}
