/*
 * Checks Puzzle turning: which way a layer turns, turns split into several steps that snap onto
 * home positions only on their last step, full revolutions that return exactly to the start, turns
 * refused for bad anchors, bad layers or bandaged groups, highlighting, and refused turns that
 * leave the puzzle unchanged and log why. Most tests use a 3x3 cube built from one FaceSlice,
 * whose anchor 0 has three layers along z. The Bandaged fixture joins cubies chosen by their
 * centres before turning, which widens some layers so they carry their neighbours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "diagnostic_log.h"
#include "test_support.h"

namespace {

// Cubies of the 3x3 cube are 2/3 wide, so their centres lie at -kThird, 0 or kThird on each axis.
constexpr double kThird = 2.0 / 3.0;

// -1 in both fields means no vertex was found.
struct Corner {
    int32_t cuby = -1;
    int32_t vertex = -1;
};

// Exact comparison; returns the first cuby and vertex slot holding v.
Corner findVertex(const Puzzle& p, Vec3 v) {
    for (int32_t i = 0; i < p.cubyCount; ++i)
        for (int32_t k = 0; k < p.cubies[i].vertexcount; ++k) {
            const Vec3& w = p.cubies[i].vertex[k];
            if (w.x == v.x && w.y == v.y && w.z == v.z)
                return {i, k};
        }
    return {};
}

bool exactly(const Vec3& a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Builds the 3x3 cube, finds the vertex slot holding from, turns the layer one whole step
// (fraction 1.0, step 0) and checks that the same slot now holds to and that the refit left every
// vertex on a home vertex.
void expectCornerGoes(int32_t layer, uint8_t clockwise, Vec3 from, Vec3 to) {
    auto definition = makeDefinition(Cube, {{FaceSlice, 120}});
    Puzzle p(definition.get());
    Corner c = findVertex(p, from);
    ASSERT_GE(c.cuby, 0);
    ASSERT_EQ(p.turnLayer(0, layer, clockwise, 1.0, 0), TurnResult::Turned);
    EXPECT_TRUE(exactly(p.cubies[c.cuby].vertex[c.vertex], to))
        << "layer " << layer << " clockwise " << int(clockwise);
    EXPECT_TRUE(onHomePositions(p));
}

}  // namespace

// Layer 1 holds the z = -1 corners and layer 3 the z = +1 corners; clockwise 1 takes (1, 1) to
// (-1, 1) and clockwise 0 takes it to (1, -1), opposite quarter turns about z.
TEST(TurnSense, FaceAnchorZeroOfTheThreeByThree) {
    expectCornerGoes(1, 1, {1, 1, -1}, {-1, 1, -1});
    expectCornerGoes(3, 1, {1, 1, 1}, {-1, 1, 1});
    expectCornerGoes(1, 0, {1, 1, -1}, {1, -1, -1});
    expectCornerGoes(3, 0, {1, 1, 1}, {1, -1, 1});
}

// Each step turns 1/frames of the turn; until the last step the layer is part way round and off
// the home vertices, and the last step snaps it onto them, although the puzzle is no longer
// solved.
TEST(TurnSteps, RefitHappensOnTheLastStepOnly) {
    for (int32_t frames : {1, 2, 3, 20, 93}) {
        auto definition = makeDefinition(DodecaHedron, {{FaceSlice, 65}});
        Puzzle p(definition.get());
        for (int32_t step = 0; step < frames; ++step) {
            ASSERT_EQ(p.turnLayer(0, 1, 1, 1.0 / frames, step), TurnResult::Turned);
            if (step + 1 < frames) {
                EXPECT_FALSE(onHomePositions(p)) << frames << " frames, step " << step;
            }
        }
        EXPECT_TRUE(onHomePositions(p)) << frames << " frames";
        EXPECT_FALSE(p.isSolved());
    }
}

TEST(TurnSteps, FullRevolutionOfEveryAnchorReturnsToSolvedBitForBit) {
    for (const ReadyMadePuzzle& r : kReadyMadePuzzles) {
        auto definition = makeDefinition(r);
        Puzzle p(definition.get());
        std::vector<Cuby> start = p.cubies;
        for (int32_t a = 0; a < p.anchorCount; ++a) {
            const Anchor& anchor = p.anchors[a];
            if (anchor.planeCount == 0)
                continue;
            // Steps in one revolution: 2π / stepAngle rounded, so a stepAngle of π/2 gives 4.
            // planeCount planes cut planeCount + 1 layers.
            int32_t turns =
                static_cast<int32_t>(std::lround(2 * 3.141592653589793 / anchor.stepAngle));
            for (int32_t layer = 1; layer <= anchor.planeCount + 1; ++layer)
                for (int32_t t = 0; t < turns; ++t)
                    ASSERT_EQ(p.turnLayer(a, layer, 1, 1.0, 0), TurnResult::Turned);
        }
        // Exact equality after many turns only holds if each whole-step refit snaps coordinates
        // back onto the home values.
        for (int32_t i = 0; i < p.cubyCount; ++i)
            for (int32_t k = 0; k < p.cubies[i].vertexcount; ++k)
                ASSERT_TRUE(exactly(p.cubies[i].vertex[k], start[i].vertex[k])) << r.name;
        EXPECT_TRUE(p.isSolvedOriented());
    }
}

// With no slices, anchor 0 still reports one layer but will not turn. With three layers, layers 0
// and 4 are out of range, anchors -1 and 26 are refused, and an unknown kind such as 7 counts no
// layers.
TEST(TurnRefusals, NoPlanesOrLayerOutOfRange) {
    auto bare = makeDefinition(Cube, {});
    Puzzle p(bare.get());
    EXPECT_EQ(p.turnLayer(0, 1, 1, 1.0, 0), TurnResult::Unturned);
    EXPECT_EQ(p.getLayerCount(0), 1);
    EXPECT_EQ(p.getLayerCountOfKind(FaceSlice), 0);

    auto definition = makeDefinition(Cube, {{FaceSlice, 120}});
    Puzzle q(definition.get());
    EXPECT_EQ(q.getLayerCount(0), 3);
    EXPECT_EQ(q.getLayerCountOfKind(FaceSlice), 3);
    EXPECT_EQ(q.getLayerCountOfKind(PointSlice), 0);
    EXPECT_EQ(q.getLayerCountOfKind(7), 0);
    std::vector<Cuby> before = q.cubies;
    EXPECT_EQ(q.turnLayer(0, 4, 1, 1.0, 0), TurnResult::Unturned);
    EXPECT_EQ(q.turnLayer(0, 0, 1, 1.0, 0), TurnResult::Unturned);
    EXPECT_EQ(q.turnLayer(-1, 1, 1, 1.0, 0), TurnResult::Unturned);
    EXPECT_EQ(q.turnLayer(26, 1, 1, 1.0, 0), TurnResult::Unturned);
    for (int32_t i = 0; i < q.cubyCount; ++i)
        EXPECT_TRUE(exactly(q.cubies[i].vertex[0], before[i].vertex[0]));
}

namespace {

// connect selects the cubies at the given centres, joins them into one group and clears the
// selection, so each call forms a new group.
struct Bandaged : ::testing::Test {
    std::unique_ptr<PuzzleDefinition> definition = makeDefinition(Cube, {{FaceSlice, 120}});
    Puzzle p{definition.get()};
    void connect(std::initializer_list<Vec3> centres) {
        for (Vec3 c : centres) {
            int32_t i = cubyAt(p, c);
            ASSERT_GE(i, 0);
            p.cubies[i].selected = 1;
        }
        p.connectSelected(definition.get());
        p.clearSelection();
    }
};

}  // namespace

// The group crosses the plane between layers 1 and 2, so turning layer 1 must carry the whole
// middle layer.
TEST_F(Bandaged, GroupAcrossTheFirstPlaneTurnsLayersOneAndTwo) {
    // A face-0 corner (z < -1/3) joined to the middle-layer edge below it.
    connect({{kThird, kThird, -kThird}, {kThird, kThird, 0}});
    int32_t middleEdge = cubyAt(p, {-kThird, kThird, 0});
    ASSERT_EQ(p.turnLayer(0, 1, 1, 1.0, 0), TurnResult::Turned);
    // The whole middle layer turned too: its (-, +) edge is now at (-, -).
    Vec3 mean;
    for (const Vec3& v : p.cubies[middleEdge].vertex)
        mean = mean + v;
    // Dividing by 8 assumes each cuby has eight vertices, as every 3x3 cube cubie does.
    mean = mean * (1.0 / 8);
    EXPECT_NEAR(mean.x, -kThird, 1e-12);
    EXPECT_NEAR(mean.y, -kThird, 1e-12);
    EXPECT_TRUE(onHomePositions(p));
}

// Both puzzles come from identical definitions, so their cubies share indices and the same index
// at the same centre means the same piece moved the same way.
TEST_F(Bandaged, LayerTwoWidenedTowardsTheAnchorKeepsItsSense) {
    // Reference: an unbandaged layer 2 turn.
    auto plain = makeDefinition(Cube, {{FaceSlice, 120}});
    Puzzle reference(plain.get());
    ASSERT_EQ(reference.turnLayer(0, 2, 1, 1.0, 0), TurnResult::Turned);
    connect({{kThird, kThird, -kThird}, {kThird, kThird, 0}});
    ASSERT_EQ(p.turnLayer(0, 2, 1, 1.0, 0), TurnResult::Turned);
    int32_t edge = cubyAt(reference, {kThird, -kThird, 0});  // where (+,+,0) went
    EXPECT_GE(edge, 0);
    // In the bandaged puzzle the same middle-layer piece moved the same way.
    int32_t moved = cubyAt(p, {kThird, -kThird, 0});
    EXPECT_GE(moved, 0);
    EXPECT_EQ(moved, edge);
}

// The first group lies wholly in layer 2 (both at z = 0), so layer 2 turns alone and is then
// turned back. The second group spans z = 0 and z = kThird, crossing the last plane, so layer 2
// now carries layer 3 but not layer 1.
TEST_F(Bandaged, GroupAcrossTheLastPlaneTakesTheFarLayer) {
    int32_t farCorner = cubyAt(p, {-kThird, kThird, kThird});
    int32_t nearCorner = cubyAt(p, {-kThird, kThird, -kThird});
    // A group inside the middle layer widens nothing; one connected later, across its last
    // plane, does.
    connect({{kThird, -kThird, 0}, {-kThird, -kThird, 0}});
    ASSERT_EQ(p.turnLayer(0, 2, 1, 1.0, 0), TurnResult::Turned);
    EXPECT_EQ(cubyAt(p, {-kThird, kThird, kThird}), farCorner);
    ASSERT_EQ(p.turnLayer(0, 2, 0, 1.0, 0), TurnResult::Turned);
    connect({{kThird, kThird, kThird}, {kThird, kThird, 0}});
    ASSERT_EQ(p.turnLayer(0, 2, 1, 1.0, 0), TurnResult::Turned);
    EXPECT_NE(cubyAt(p, {-kThird, kThird, kThird}), farCorner);    // the far layer moved
    EXPECT_EQ(cubyAt(p, {-kThird, kThird, -kThird}), nearCorner);  // layer 1 did not
}

// The mask 1 | 2 names layers 1 and 2.
TEST_F(Bandaged, SeveralWidenedLayersEndWhereTheMoveTurnedInOneStepEnds) {
    // Layers 1 and 2 each widen to both, so the block turns with each: in one step each layer
    // turns it a quarter and refits; in several the move refits once, after both layers.
    connect({{kThird, kThird, -kThird}, {kThird, kThird, 0}});
    std::vector<Vec3> start, whole, now;
    p.savePositions(start);
    EXPECT_TRUE(p.canTurn(0, 1 | 2, 1));
    ASSERT_EQ(p.turnLayers(0, 1 | 2, 1, 1.0, 0), TurnResult::Turned);
    p.savePositions(whole);
    // memcmp demands bitwise equality, stricter than comparing doubles with ==.
    const auto same = [](const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0;
    };
    for (int32_t frames : {2, 20}) {
        // The senses alternate: clockwise 0 undoes the previous turn back to start, and clockwise
        // 1 goes forward to whole again, so each run is checked against a known end.
        for (uint8_t clockwise : {0, 1}) {
            for (int32_t step = 0; step < frames; ++step)
                ASSERT_EQ(p.turnLayers(0, 1 | 2, clockwise, 1.0 / frames, step),
                          TurnResult::Turned);
            p.savePositions(now);
            EXPECT_TRUE(same(now, clockwise ? whole : start)) << frames;
        }
    }
}

// Edge slices give anchor 14 a single plane and two layers; the first cubies wholly on each side
// of it are joined, so neither layer can turn without the other and both are refused.
TEST(BandagedOnePlane, GroupAcrossTheOnlyPlaneRefusesTheTurn) {
    auto definition = makeDefinition(Cube, {{EdgeSlice, 180}});
    Puzzle p(definition.get());
    // Two cubies on either side of edge anchor 14's plane.
    const Plane& plane = p.anchors[14].planes[0];
    int32_t front = -1, back = -1;
    for (int32_t i = 0; i < p.cubyCount; ++i) {
        double d = planeDistance(plane, p.cubies[i].vertex[0]);
        bool allFront = true, allBack = true;
        for (const Vec3& v : p.cubies[i].vertex) {
            allFront = allFront && planeDistance(plane, v) >= 0;
            allBack = allBack && planeDistance(plane, v) <= 0;
        }
        (void)d;
        if (allFront && front < 0)
            front = i;
        if (allBack && back < 0)
            back = i;
    }
    p.cubies[front].selected = 1;
    p.cubies[back].selected = 1;
    p.connectSelected(definition.get());
    std::vector<Cuby> before = p.cubies;
    EXPECT_EQ(p.turnLayer(14, 1, 1, 1.0, 0), TurnResult::Unturned);
    EXPECT_EQ(p.turnLayer(14, 2, 1, 1.0, 0), TurnResult::Unturned);
    for (int32_t i = 0; i < p.cubyCount; ++i)
        EXPECT_TRUE(exactly(p.cubies[i].vertex[0], before[i].vertex[0]));
}

TEST(Highlight, UnionOfLayersAndTheStricterThreshold) {
    auto definition = makeDefinition(Cube, {{FaceSlice, 120}});
    Puzzle p(definition.get());
    p.highlightLayer(0, 1);
    p.highlightLayer(0, 3);
    int count = 0;
    for (const Cuby& c : p.cubies)
        count += c.highlighted;
    // Highlighting adds layers: layers 1 and 3 together mark 18 of the 27 pieces.
    EXPECT_EQ(count, 18);  // nine pieces in each outer layer
    p.clearHighlights();
    for (const Cuby& c : p.cubies)
        EXPECT_EQ(c.highlighted, 0);

    // Push one middle-layer corner vertex 0.00005 into layer 1.
    int32_t edge = cubyAt(p, {kThird, kThird, 0});
    for (Vec3& v : p.cubies[edge].vertex)
        if (v.z < -0.3)
            v.z -= 0.00005;
    // Highlighting uses the stricter threshold and leaves the nudged piece out, yet turning layer
    // 2 still moves it; a half step makes no refit, so the change in its vertex shows.
    p.highlightLayer(0, 2);
    EXPECT_EQ(p.cubies[edge].highlighted, 0);
    Vec3 before = p.cubies[edge].vertex[0];
    ASSERT_EQ(p.turnLayer(0, 2, 1, 0.5, 0), TurnResult::Turned);  // first of two steps: no refit
    EXPECT_FALSE(exactly(p.cubies[edge].vertex[0], before));
}

// An extra vertex at (5, 5, 5) in every home shape means no cuby matches one, so the refit keeps
// the turned floating-point coordinates, which are not exactly on home vertices.
TEST(Refit, UnmatchedShapeKeepsItsTurnedCoordinates) {
    auto definition = makeDefinition(Cube, {{FaceSlice, 120}});
    Puzzle p(definition.get());
    for (Cuby& h : p.homeCubies) {
        h.vertex.push_back(Vec3{5, 5, 5});
        h.vertexcount += 1;
    }
    ASSERT_EQ(p.turnLayer(0, 1, 1, 1.0, 0), TurnResult::Turned);
    EXPECT_FALSE(onHomePositions(p));
}

TEST(RefusedTurn, AOneStepTurnThatCannotRefitChangesNothingAndSaysWhich) {
    auto definition = refusingTetrahedron();
    Puzzle p(definition.get());
    auto e = refusingTetrahedron();
    Puzzle untouched(e.get());
    // The capture starts before canTurn so both log lines below are caught: one from canTurn's
    // trial and one from turnLayer.
    CapturedLog log;
    EXPECT_FALSE(p.canTurn(0, 1, 1));
    EXPECT_EQ(p.turnLayer(0, 1, 1, 1.0, 0), TurnResult::Refused);
    EXPECT_TRUE(samePositions(p, untouched));
    EXPECT_EQ(log.text(),
              "turn refused: anchor 0, layer 1, clockwise 1: cuby 2 could not be refitted\n"
              "turn refused: anchor 0, layer 1, clockwise 1: cuby 2 could not be refitted\n");
    // The far layer of the same anchor turns, and canTurn leaves no trace of its trial.
    EXPECT_TRUE(p.canTurn(0, 2, 1));
    EXPECT_TRUE(samePositions(p, untouched));
    EXPECT_EQ(p.turnLayer(0, 2, 1, 1.0, 0), TurnResult::Turned);
    EXPECT_TRUE(onHomePositions(p));
}

// Shifting every home shape 0.01 in x means no final refit can match; the first three quarter
// steps make no refit and turn, and the fourth is refused, leaving positions bit for bit as they
// were after step three.
TEST(RefusedTurn, TheLastOfSeveralStepsLeavesTheLayerWhereTheStepBeforeDid) {
    auto definition = makeDefinition(Cube, {{FaceSlice, 120}});
    Puzzle p(definition.get());
    for (Cuby& h : p.homeCubies)
        for (Vec3& v : h.vertex)
            v.x += 0.01;
    EXPECT_FALSE(p.canTurn(0, 1 | 4, 1));
    for (int32_t step = 0; step < 3; ++step)
        ASSERT_EQ(p.turnLayer(0, 1, 1, 0.25, step), TurnResult::Turned);
    std::vector<Vec3> beforeLast;
    p.savePositions(beforeLast);
    EXPECT_EQ(p.turnLayer(0, 1, 1, 0.25, 3), TurnResult::Refused);
    std::vector<Vec3> after;
    p.savePositions(after);
    ASSERT_EQ(after.size(), beforeLast.size());
    EXPECT_EQ(std::memcmp(after.data(), beforeLast.data(), after.size() * sizeof(Vec3)), 0);
}

TEST(RefusedTurn, SeveralStepsCanRefitAMoveThatCanTurnRefuses) {
    // Erasing keeps the corner slivers at vertices 1 and 3 and drops those at 0 and 2. Cubies
    // 0 and 16 join across the first plane of edge anchor 8 (vertices 0 and 1), so layers 1
    // and 2 each turn the block half a revolution: turned whole, layer 1 carries vertex 1's
    // sliver to vertex 0 and is refused; in several steps the block goes round once and
    // refits where it began.
    const auto build = [] {
        auto definition = makeDefinition(TetraHedron, {{PointSlice, 6}, {EdgeSlice, 120}});
        definition->eraseThreshold = 3;
        return definition;
    };
    auto definition = build();
    Puzzle p(definition.get());
    auto plain = build();
    Puzzle untouched(plain.get());
    p.cubies[0].selected = p.cubies[16].selected = 1;
    p.connectSelected(definition.get());
    // For each sense, the one-step check and turn are refused and change nothing; then runs of 2
    // and 20 steps must each turn on every step and end exactly where the untouched puzzle stands.
    for (uint8_t clockwise : {0, 1}) {
        EXPECT_FALSE(p.canTurn(8, 1 | 2, clockwise));
        EXPECT_TRUE(samePositions(p, untouched));
        EXPECT_EQ(p.turnLayers(8, 1 | 2, clockwise, 1.0, 0), TurnResult::Refused);
        for (int32_t frames : {2, 20}) {
            for (int32_t step = 0; step < frames; ++step)
                ASSERT_EQ(p.turnLayers(8, 1 | 2, clockwise, 1.0 / frames, step),
                          TurnResult::Turned);
            EXPECT_TRUE(samePositions(p, untouched)) << frames;
        }
    }
}
