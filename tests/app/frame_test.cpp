/*
 * Drives the running application frame by frame at chosen clock times and checks what each frame
 * does. It covers how a started layer turn advances and is recorded, and which turns are refused.
 * It also covers how the solve timer is shown and advanced, when the solved check runs, how an
 * over-limit vertex count sheds slices, and what reaches the device. The RunningApp fixture
 * supplies app, appState, puzzle, frame(), startTurn() and a recording of device calls. Each test
 * sets state directly, then calls frame(), whose first argument is the clock time and whose
 * optional second is the time a running timer gains.
 */
#include <cmath>
#include <cstring>

#include "app_state.h"
#include "application.h"
#include "control_ids.h"
#include "device_resources.h"
#include "frame_render.h"
#include "puzzle.h"
#include "running_app.h"
#include "screens.h"
#include "test_support.h"

using Frames = RunningApp;

// The turn is timed from the last frame, at 1.0. With the 0.25 s turn split into 20 steps, a step
// needs strictly more than 0.0125 s. A frame at 1.0125 is equal, not greater, so turnStep stays 0,
// and a frame at 1.0126 takes step 1. The gap to 5.0 still yields a single step, so a late frame
// never skips part of the animation.
TEST_F(Frames, StepTestIsStrictAndTakesOneStepPerFrame) {
    frame(1.0);
    startTurn(app, 0, 1, 1);
    frame(1.0125);  // exactly one interval (0.25 s / 20): no step
    EXPECT_EQ(app.turn.turnStep, 0);
    frame(1.0126);
    EXPECT_EQ(app.turn.turnStep, 1);
    frame(5.0);  // however long the wait, one step
    EXPECT_EQ(app.turn.turnStep, 2);
}

// With zero turn seconds the whole turn is one step, but the step test stays strict. A frame at
// the start time 2.0 leaves the turn busy, and any later frame, here 2.001, finishes it and
// records one move.
TEST_F(Frames, ZeroDurationTurnsInOneStep) {
    appState->setTurnSeconds(0.0);
    frame(2.0);
    startTurn(app, 0, 1, 1);
    frame(2.0);  // same time: no step
    EXPECT_EQ(app.turn.turnBusy, 1);
    frame(2.001);
    EXPECT_EQ(app.turn.turnBusy, 0);
    EXPECT_EQ(puzzle->getMoveCount(), 1);
}

// Frames 0.02 s apart are each past the 0.0125 s interval, so each takes exactly one step. After
// 19 frames the turn is still busy and nothing is recorded.
TEST_F(Frames, WholeTurnRecordsTheMoveAndShowsTheCounter) {
    frame(0.0);
    startTurn(app, 0, 1, 1);
    for (int i = 1; i <= 19; ++i)
        frame(0.02 * i);
    EXPECT_EQ(app.turn.turnBusy, 1);
    EXPECT_EQ(puzzle->getMoveCount(), 0);
    // The 20th step finishes the turn. It records anchor 0 clockwise, shows the move count "1" in
    // the message text and leaves vertexBufferCurrent at 0 so the moved pieces are uploaded again.
    frame(0.02 * 20);
    EXPECT_EQ(app.turn.turnBusy, 0);
    ASSERT_EQ(puzzle->getMoveCount(), 1);
    EXPECT_EQ(puzzle->moves[0].anchor, 0);
    EXPECT_EQ(puzzle->moves[0].clockwise, 1);
    EXPECT_EQ(staticText(kIdMessage), L"1");
    EXPECT_FALSE(puzzle->isSolved());
    EXPECT_EQ(app.vertexBufferCurrent, 0);
}

// Three refusals are checked: a layer that cannot be refitted onto home cubies, a move a full
// history could not record, and a move that fails at its last step and must leave positions byte
// for byte as they were.
TEST_F(Frames, AMoveThatCannotBeRefittedOrRecordedNeverStartsOrIsPutBackWhole) {
    // Layer 1 of this tetrahedron's face anchor 0 would carry a cubie where no home cubie is.
    PuzzleDefinition& d = appState->getDefinition();
    d.shape = TetraHedron;
    d.sliceKinds[0] = PointSlice;
    d.sliceThicknesses[0] = 6;
    d.eraseThreshold = 3;
    // Rebuilt so the changed definition takes effect before the turn is tried.
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    frame(1.0);
    startTurn(app, 0, 1, 1);
    // startTurn refuses at once: turnBusy stays 0 and the log names the anchor and layer.
    EXPECT_EQ(app.turn.turnBusy, 0);
    EXPECT_NE(logText().find("turn refused: anchor 0, layer 1"), std::string::npos);

    // A full history starts no move that it could not record, but one that cancels the last.
    d.shape = Cube;
    d.sliceKinds[0] = FaceSlice;
    d.sliceThicknesses[0] = 120;
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    // Fills the history to moveCapacity with moves that alternate anchors 0 and 1, so a further
    // new move cannot be recorded, while a counterclockwise turn of anchor 1 is expected to cancel
    // the last one.
    for (int32_t i = 0; i < puzzle->moveCapacity; ++i)
        puzzle->recordMove(i % 2, 1, 1);
    startTurn(app, 0, 1, 1);
    EXPECT_EQ(app.turn.turnBusy, 0);
    EXPECT_NE(logText().find("the move history cannot hold it"), std::string::npos);
    startTurn(app, 1, 1, 0);
    EXPECT_EQ(app.turn.turnBusy, 1);
    // Abandons the cancelling turn by hand so that no later frame steps it.
    app.turn.turnBusy = 0;

    // A move that fails only at its last step is undone whole and not recorded.
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    // Positions before the move, compared byte for byte with those after the failed move.
    std::vector<Vec3> start;
    puzzle->savePositions(start);
    // Mask 1 | 4 turns layers 1 and 3 of anchor 0 together in one move.
    startTurn(app, 0, 1 | 4, 1);
    ASSERT_EQ(app.turn.turnBusy, 1);
    for (int i = 1; i < 20; ++i)
        frame(1.0 + 0.02 * i);
    // After 19 steps every home cubie is shifted, so only the final step's refit can fail.
    for (Cuby& h : puzzle->homeCubies)
        for (Vec3& v : h.vertex)
            v.x += 0.01;
    // 1.5 is well past the 20th step's time, so this frame takes the last step, which must roll
    // back the whole move and record nothing.
    frame(1.5);
    EXPECT_EQ(app.turn.turnBusy, 0);
    EXPECT_EQ(puzzle->getMoveCount(), 0);
    std::vector<Vec3> end;
    puzzle->savePositions(end);
    ASSERT_EQ(end.size(), start.size());
    EXPECT_EQ(std::memcmp(end.data(), start.data(), sizeof(Vec3) * end.size()), 0);
}

// Bits 18 and 19 of the mask select layers 19 and 20. The whole mask is recorded as the move's
// layer, but only layer 19's pieces move.
TEST_F(Frames, LayersAboveNineteenAreRecordedButNotTurned) {
    // Ten face slices give every face anchor 21 layers.
    PuzzleDefinition& d = appState->getDefinition();
    d.sliceCount = 10;
    for (int i = 0; i < 10; ++i) {
        d.sliceKinds[i] = FaceSlice;
        d.sliceThicknesses[i] = 10 + 10 * i;
    }
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    vertexLimitReached = 0;  // drawing is not what this test is about
    ASSERT_EQ(puzzle->getLayerCount(0), 21);
    appState->setTurnSeconds(0.0);
    // Zero turn seconds let the single frame at 2.0 finish the turn.
    const int32_t mask = (1 << 18) | (1 << 19);
    // A copy taken before the turn: a piece counts as moved when its first vertex's x or y
    // changed.
    const std::vector<Cuby> before = puzzle->cubies;
    frame(1.0);
    startTurn(app, 0, mask, 1);
    frame(2.0);
    ASSERT_EQ(puzzle->getMoveCount(), 1);
    EXPECT_EQ(puzzle->moves[0].layer, mask);
    // Layer 19 lies at z just below 1 - 2·10/360·... : find a piece of each by its z.
    int movedNineteen = 0, movedTwenty = 0;
    // p18 is planes[17], the plane between layers 18 and 19, and p19 is planes[18]. A piece whose
    // vertex mean is below p18 and above p19 is in layer 19, and one below p19 is in layer 20 or
    // beyond.
    const Plane& p18 = puzzle->anchors[0].planes[17];
    const Plane& p19 = puzzle->anchors[0].planes[18];
    for (int32_t i = 0; i < puzzle->cubyCount; ++i) {
        const Vec3& v = before[i].vertex[0];
        bool moved = puzzle->cubies[i].vertex[0].x != v.x || puzzle->cubies[i].vertex[0].y != v.y;
        // Each piece is placed in a layer by the mean of its vertices as they were before the
        // turn.
        Vec3 mean;
        for (const Vec3& w : before[i].vertex)
            mean = mean + w;
        mean = mean * (1.0 / before[i].vertexcount);
        if (planeDistance(p18, mean) < 0 && planeDistance(p19, mean) > 0)
            movedNineteen += moved;
        if (planeDistance(p19, mean) < 0)
            movedTwenty += moved;
    }
    // At least one layer-19 piece moved and no piece past p19 did.
    EXPECT_GT(movedNineteen, 0);
    EXPECT_EQ(movedTwenty, 0);
}

// 3725.5 s is 1 h 2 min 5.5 s, shown as "01:", "02:", "05" and "50". In the Solved state the
// frame's 1.0 s is not added.
TEST_F(Frames, SolveTimerDisplay) {
    appState->setElapsedTime(3725.5);
    appState->setTimerState(Solved);
    frame(1.0, 1.0f);
    EXPECT_EQ(staticText(kIdHours), L"01:");
    EXPECT_EQ(staticText(kIdMinutes), L"02:");
    EXPECT_EQ(staticText(kIdSeconds), L"05");
    EXPECT_EQ(staticText(kIdHundredths), L"50");
    EXPECT_EQ(appState->getElapsedTime(), 3725.5);
    // 36000 s is ten hours, so the hours field shows "10:".
    appState->setElapsedTime(36000.0);
    frame(2.0);
    EXPECT_EQ(staticText(kIdHours), L"10:");
    EXPECT_EQ(staticText(kIdSeconds), L"00");
    // Idle shows zeros whatever time is stored.
    appState->setTimerState(Idle);
    frame(3.0);
    EXPECT_EQ(staticText(kIdHours), L"00:");
    EXPECT_EQ(staticText(kIdMinutes), L"00:");
    appState->setTimerState(Running);
    // A NaN time while running still shows "00:" hours.
    appState->setElapsedTime(std::nan(""));
    frame(4.0, 0.5f);
    EXPECT_EQ(staticText(kIdHours), L"00:");
    // Running adds the frame's 0.5 s: 10.0 becomes 10.5, shown as 10 whole seconds.
    appState->setElapsedTime(10.0);
    frame(5.0, 0.5f);
    EXPECT_EQ(appState->getElapsedTime(), 10.5);
    EXPECT_EQ(staticText(kIdSeconds), L"10");
    // On the edit screen, built by buildGui, a running timer gains nothing.
    appState->setMode(Edit);
    buildGui(app);
    frame(6.0, 1.0f);
    EXPECT_EQ(appState->getElapsedTime(), 10.5) << "no time added on other screens";
}

// The test runs for both colour-fade settings. A scrambled puzzle is turned once directly, and the
// player's reverse turn makes it solved at the end of that turn. That sets the timer to Solved and
// adds the congratulation text with its position, width, font, colour and format.
TEST_F(Frames, SolvedCheckAtTheEndOfATurnAfterAScramble) {
    for (uint8_t fade : {0, 1}) {
        app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Recount);
        if (appState->isColorFade() != fade)
            appState->toggleColorFade();
        appState->setScrambled(1);
        appState->setTimerState(Idle);
        appState->setTurnSeconds(0.0);
        // Turns layer 1 of anchor 0 clockwise without recording a move, so the counterclockwise
        // turn below restores the start.
        puzzle->turnLayer(0, 1, 1, 1.0, 0);
        frame(10.0);
        startTurn(app, 0, 1, 0);
        // With zero turn seconds this frame finishes the turn, and the solved check runs at its
        // end.
        frame(11.0);
        EXPECT_EQ(appState->getTimerState(), Solved) << int(fade);
        CDXUTStatic* text = controlPanel.GetStatic(kIdCongratulation);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->GetText(), L"Congratulations\nYou solved the magic puzzle!");
        EXPECT_EQ(text->GetX(), 50 - 400);
        EXPECT_EQ(text->GetY(), 50);
        EXPECT_EQ(text->GetWidth(), 500);
        EXPECT_EQ(text->GetElement(0)->iFont, 2u);
        EXPECT_EQ(text->GetElement(0)->FontColor.States[DXUT_STATE_NORMAL], 0xFFFF0000u);
        EXPECT_EQ(text->GetElement(0)->dwTextFormat, 0x15u);
        // Removed so the next pass must add the control afresh.
        controlPanel.RemoveControl(kIdCongratulation);
    }
}

// A centre piece turned a quarter in place has the right colours but not the right orientation.
// With colour fade on, it keeps the puzzle unsolved and the timer Running. With fade off the
// puzzle counts as solved.
TEST_F(Frames, OrientedCheckWithColourFade) {
    for (uint8_t fade : {0, 1}) {
        app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Recount);
        if (appState->isColorFade() != fade)
            appState->toggleColorFade();
        appState->setScrambled(1);
        appState->setTimerState(Running);
        appState->setTurnSeconds(0.0);
        // A centre piece turned in place: right colours, wrong orientation.
        for (Cuby& c : puzzle->cubies) {
            Vec3 mean;
            for (const Vec3& v : c.vertex)
                mean = mean + v;
            // The piece whose vertex sum lies on the negative z axis is picked; x and y are
            // compared against 1e-9 to allow for rounding. The map (x, y, z) to (-y, x, z) turns
            // it a quarter about z, which keeps it in place.
            if (std::fabs(mean.x) < 1e-9 && std::fabs(mean.y) < 1e-9 && mean.z < 0)
                for (Vec3& v : c.vertex)
                    v = Vec3{-v.y, v.x, v.z};
        }
        frame(20.0);
        startTurn(app, 2, 1, 1);  // any turn
        frame(21.0);
        startTurn(app, 2, 1, 0);  // and back
        frame(22.0);
        EXPECT_EQ(appState->getTimerState(), fade ? Running : Solved) << int(fade);
        EXPECT_EQ(controlPanel.GetStatic(kIdCongratulation) != nullptr, fade == 0);
        controlPanel.RemoveControl(kIdCongratulation);
    }
}

// A three-slice dodecahedron is over the vertex limit. Each edit-screen frame that finds
// vertexLimitReached draws nothing, drops the last slice, shows the error line and rebuilds. The
// recovery repeats over frames until the count fits and drawing resumes.
TEST_F(Frames, VertexLimitRecoveryOnTheEditScreen) {
    appState->setMode(Edit);
    buildGui(app);
    PuzzleDefinition& d = appState->getDefinition();
    d.shape = DodecaHedron;
    d.sliceCount = 3;
    d.sliceKinds[0] = FaceSlice;
    d.sliceThicknesses[0] = 65;
    d.sliceKinds[1] = EdgeSlice;
    d.sliceThicknesses[1] = 150;
    d.sliceKinds[2] = PointSlice;
    d.sliceThicknesses[2] = 100;
    // Set beforehand so the test can tell that the recovery cleared it and the rebuild set it
    // again.
    d.groupsValid = 1;
    app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Recount);
    ASSERT_EQ(vertexLimitReached, 1);
    // Cleared so the counts below hold only this frame's device calls.
    recording().clear();
    frame(1.0);
    EXPECT_EQ(recording().count("DrawPrimitive"), 0u) << "nothing drawn in the frame that recovers";
    EXPECT_EQ(d.sliceCount, 2);
    EXPECT_EQ(d.groupsValid, 1) << "cleared, then set again by the rebuild";
    EXPECT_EQ(staticText(kIdErrorLine), L"Error: Maximum vertex limit reached.");
    frame(2.0);  // still over: one more slice goes
    EXPECT_EQ(d.sliceCount, 1);
    EXPECT_EQ(vertexLimitReached, 0);
    recording().clear();
    frame(3.0);
    EXPECT_EQ(recording().count("DrawPrimitive"), 1u);
    CDXUTListBox* slices = controlPanel.GetListBox(kIdSliceList);
    ASSERT_NE(slices, nullptr);
    // The list shows the one remaining slice with its kind and thickness, then an empty numbered
    // row.
    EXPECT_STREQ(slices->GetItem(0)->strText, L"1: Face    65");
    EXPECT_STREQ(slices->GetItem(1)->strText, L"2:");

    // A puzzle counted afresh is judged alone: over the limit and back under before the next
    // frame loses no slice.
    d.sliceCount = 3;
    app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Recount);
    ASSERT_EQ(vertexLimitReached, 1);
    // The second rebuild brings the puzzle back under the limit before any frame runs, so the
    // frame finds nothing to recover and draws.
    d.sliceCount = 1;
    app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Recount);
    recording().clear();
    frame(4.0);
    EXPECT_EQ(d.sliceCount, 1);
    EXPECT_EQ(recording().count("DrawPrimitive"), 1u);
}

// With no slices there is nothing to drop, so the recovery only clears the flag.
TEST_F(Frames, RecoveryNeverGoesBelowNoSlices) {
    appState->getDefinition().sliceCount = 0;
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    vertexLimitReached = 1;  // as if a damaged count had set it
    frame(1.0);
    EXPECT_EQ(appState->getDefinition().sliceCount, 0);
    EXPECT_EQ(vertexLimitReached, 0);
}

TEST_F(Frames, PanelAtTheRightEdgeAfterAReset) {
    framework_testing::resizeClient(1024, 768);
    // The 305-wide panel sits at 1024 - 305 = 719 and spans the full 768 height.
    EXPECT_EQ(controlPanel.GetX(), 719);
    EXPECT_EQ(controlPanel.GetY(), 0);
    EXPECT_EQ(controlPanel.GetWidth(), 305);
    EXPECT_EQ(controlPanel.GetHeight(), 768);
    EXPECT_NE(app.resources.textSprite.get(), nullptr);
}

// When Lock fails, vertexBufferCurrent stays 0, and the next frame, whose lock succeeds, fills the
// buffer.
TEST_F(Frames, FailedLockLeavesTheBufferStale) {
    app.vertexBufferCurrent = 0;
    recording().failNext("Lock", E_FAIL);
    frame(1.0);
    EXPECT_EQ(app.vertexBufferCurrent, 0);
    frame(2.0);
    EXPECT_EQ(app.vertexBufferCurrent, 1);
}

// Pixel shader 1.4 is refused and 3.0 on a HAL device is accepted. Hardware vertex processing,
// with pure device kept, is chosen only with the transform-and-lighting cap. Without it, software
// processing replaces every earlier flag, D3DCREATE_FPU_PRESERVE included.
TEST_F(Frames, DeviceChecksAndSettings) {
    D3DCAPS9 caps{};
    caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    EXPECT_FALSE(isDeviceAcceptable(&caps, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true, nullptr));
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.DeviceType = D3DDEVTYPE_HAL;
    EXPECT_TRUE(isDeviceAcceptable(&caps, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true, nullptr));
    DXUTDeviceSettings settings{};
    settings.BehaviorFlags = D3DCREATE_FPU_PRESERVE;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    modifyDeviceSettings(&settings, &caps, nullptr);
    EXPECT_EQ(settings.BehaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
    caps.DevCaps = D3DDEVCAPS_PUREDEVICE;
    modifyDeviceSettings(&settings, &caps, nullptr);
    EXPECT_EQ(settings.BehaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

// The effect receives view times projection, with a pi/4 field of view, 800/600 aspect, near 1 and
// far 100. The two are compared element by element as floats.
TEST_F(Frames, MatrixHandedToTheEffectAt800By600) {
    recording().clear();
    frame(1.0);
    const RecordedCall* set = recording().last("ID3DXEffect::SetMatrix");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->text, L"g_mWorldViewProjection");
    D3DXMATRIX view, projection, expected;
    appState->getViewMatrix(view);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 800.0f / 600.0f, 1.0f, 100.0f);
    D3DXMatrixMultiply(&expected, &view, &projection);
    ASSERT_EQ(set->numbers.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(set->numbers[i]), expected.m[i / 4][i % 4]) << i;
    const RecordedCall* draw = recording().last("DrawPrimitive");
    ASSERT_NE(draw, nullptr);
    // The draw call's third number, its primitive count, is the vertex count over three.
    EXPECT_EQ(draw->numbers[2], app.puzzleVertexCount / 3);
    const RecordedCall* clear = recording().last("Clear");
    ASSERT_NE(clear, nullptr);
}
