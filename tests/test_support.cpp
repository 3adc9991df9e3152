/*
 * Test helpers for puzzle tests: a scoped capture of the diagnostic log, builders for puzzle
 * definitions and a two-unit cube cuby, exact comparisons of positions and move histories,
 * distinct temporary paths, and a runner that does work in a forked child with a time limit.
 * CapturedLog swaps the global logFile in its constructor and puts the earlier target back in its
 * destructor, so captures nest only when destroyed in reverse order of creation.
 */
#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "diagnostic_log.h"

namespace {

// As std::tmpfile(), a file that no name reaches, but in the test's temporary folder: tmpfile()
// puts it in /tmp whatever TMPDIR says.
FILE* unnamedTemporaryFile() {
    // mkstemp rewrites the trailing XXXXXX in place, so the template must end with them;
    // temporaryPath appends the name last, which keeps them at the end.
    std::string path = temporaryPath("log-XXXXXX");
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return nullptr;
    ::unlink(path.c_str());
    // The name is already unlinked, so the file disappears once the returned stream is closed.
    return ::fdopen(fd, "w+");
}

}  // namespace

// Every log write from here on lands in the unnamed file until the destructor restores previous_.
CapturedLog::CapturedLog() : file_(unnamedTemporaryFile()), previous_(logFile) {
    logFile = file_;
}

CapturedLog::~CapturedLog() {
    logFile = previous_;
    std::fclose(file_);
}

// The write position doubles as the length because the log only appends; after reading, the stream
// seeks back to the end so later log lines follow what was already read rather than overwriting
// it. For example, 80 bytes logged gives ftell 80, one 80-byte read, then the position returns to
// 80.
std::string CapturedLog::text() {
    std::fflush(file_);
    long end = std::ftell(file_);
    std::string out(static_cast<size_t>(end), '\0');
    std::rewind(file_);
    size_t got = std::fread(out.data(), 1, out.size(), file_);
    out.resize(got);
    std::fseek(file_, 0, SEEK_END);
    return out;
}

// Eight corners at ±1 and six faces of four indices each; facestart holds facecount + 1 offsets,
// so face f uses vindex[facestart[f]] to vindex[facestart[f+1] - 1]. Face 1, for example, is
// indices 4..7, vertices 0, 4, 5, 1, all with y = 1.
Cuby makeCube() {
    Cuby cube;
    cube.vertex = {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1},
                   {1, 1, 1},  {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1}};
    cube.vertexcount = 8;
    cube.vindex = {0, 1, 2, 3, 0, 4, 5, 1, 3, 7, 4, 0, 3, 2, 6, 7, 4, 7, 6, 5, 1, 5, 6, 2};
    cube.indexcount = 24;
    cube.facecount = 6;
    cube.facestart = {0, 4, 8, 12, 16, 20, 24};
    cube.facecolor = {0, 1, 2, 3, 4, 5};
    cube.edgeflag.assign(24, 0);
    return cube;
}

// Slices are copied in order into the kind and thickness arrays; every other definition field
// keeps its default.
std::unique_ptr<PuzzleDefinition> makeDefinition(int32_t shape,
                                                 const std::vector<ReadyMadeSlice>& slices) {
    auto definition = std::make_unique<PuzzleDefinition>();
    definition->shape = shape;
    definition->sliceCount = static_cast<int32_t>(slices.size());
    for (size_t i = 0; i < slices.size(); ++i) {
        definition->sliceKinds[i] = slices[i].kind;
        definition->sliceThicknesses[i] = slices[i].thickness;
    }
    return definition;
}

std::unique_ptr<PuzzleDefinition> makeDefinition(const ReadyMadePuzzle& puzzle) {
    return makeDefinition(puzzle.shape, std::vector<ReadyMadeSlice>(
                                            puzzle.slices, puzzle.slices + puzzle.sliceCount));
}

// A tetrahedron with a single point slice and an erase threshold of 3; the turning tests expect
// layer 1 of anchor 0 to be refused.
std::unique_ptr<PuzzleDefinition> refusingTetrahedron() {
    auto definition = makeDefinition(TetraHedron, {{PointSlice, 6}});
    definition->eraseThreshold = 3;
    return definition;
}

// Cubies are matched by index, not by position, and a's vertex count is used for both, with exact
// floating-point equality.
bool samePositions(const Puzzle& a, const Puzzle& b) {
    if (a.cubyCount != b.cubyCount)
        return false;
    for (int32_t i = 0; i < a.cubyCount; ++i)
        for (int32_t k = 0; k < a.cubies[i].vertexcount; ++k) {
            const Vec3& p = a.cubies[i].vertex[k];
            const Vec3& q = b.cubies[i].vertex[k];
            if (p.x != q.x || p.y != q.y || p.z != q.z)
                return false;
        }
    return true;
}

bool sameMove(const Move& a, const Move& b) {
    return a.anchor == b.anchor && a.layer == b.layer && a.turnnr == b.turnnr &&
           a.clockwise == b.clockwise;
}

bool sameHistory(const Puzzle& a, const Puzzle& b) {
    if (a.getMoveCount() != b.getMoveCount())
        return false;
    for (int32_t i = 0; i < a.getMoveCount(); ++i)
        if (!sameMove(a.moves[i], b.moves[i]))
            return false;
    return true;
}

// Returns the first cuby whose vertex mean lies within 1e-9 of centre, or -1 when none does.
int32_t cubyAt(const Puzzle& puzzle, Vec3 centre) {
    for (int32_t i = 0; i < puzzle.cubyCount; ++i) {
        const Cuby& c = puzzle.cubies[i];
        Vec3 mean;
        for (int32_t k = 0; k < c.vertexcount; ++k)
            mean = mean + c.vertex[k];
        mean = mean * (1.0 / c.vertexcount);
        if (vecLength(mean - centre) < 1e-9)
            return i;
    }
    return -1;
}

// A membership test only: each vertex must equal exactly some vertex of any home cuby, not
// necessarily the one with the same index.
bool onHomePositions(const Puzzle& puzzle) {
    for (const Cuby& c : puzzle.cubies) {
        for (int32_t k = 0; k < c.vertexcount; ++k) {
            bool found = false;
            for (const Cuby& h : puzzle.homeCubies) {
                for (int32_t m = 0; m < h.vertexcount && !found; ++m) {
                    found = c.vertex[k].x == h.vertex[m].x && c.vertex[k].y == h.vertex[m].y &&
                            c.vertex[k].z == h.vertex[m].z;
                }
                if (found)
                    break;
            }
            if (!found)
                return false;
        }
    }
    return true;
}

// The process id keeps parallel test processes apart, and the static counter makes each call
// within one process return a new path.
std::string temporaryPath(const char* name) {
    static int counter = 0;
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir != nullptr ? dir : "/tmp";
    return base + "/orvanta-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           "-" + name;
}

// Returns 1 if run returned true, 0 if it returned false, and -1 if the child ended abnormally or
// was still running after about 1000 polls of 10 ms (ten seconds), in which case it is killed and
// reaped.
int runInChild(const std::function<bool()>& run) {
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        // Never waited for or killed: pid -1 is every child, or every process. This library
        // serves the fuzz targets too, so it cannot fail the test itself.
        std::fprintf(stderr, "runInChild: no child for the work: %s\n", std::strerror(errno));
        return kNoChild;
    }
    if (child == 0) {
        const bool result = run();
        std::fflush(nullptr);  // what the child reported
        ::_exit(result ? 0 : 1);
    }
    for (int wait = 0; wait < 1000; ++wait) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            // The comparison becomes 1 or 0; a signal or any other abnormal end gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) == 0 : -1;
        }
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}
