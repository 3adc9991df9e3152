// What the panel's controls do, pressed through the dialog as the user does or raised with the
// panel's own event codes.
//
// [SECTION] play screen
// [SECTION] editor
// [SECTION] options

#include "control_events.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app_state.h"
#include "application.h"
#include "control_ids.h"
#include "device_resources.h"
#include "frame_render.h"
#include "puzzle.h"
#include "puzzle_file.h"
#include "running_app.h"
#include "screens.h"
#include "test_support.h"

namespace {

// One call of the event callback, entered or left, with what it saw at that moment.
struct Seen {
    // The control id the callback was given. Together with event, it tells which control raised
    // each recorded call.
    int id;
    UINT event;
    bool entering;
    // The vertex and slice counts at that moment let a test tell whether the definition changed or
    // the puzzle was rebuilt before or after a nested call.
    int32_t vertexCount;
    int32_t sliceCount;
    // Text of the thickness edit box at that moment, or empty when the panel has no such box.
    std::wstring thickness;
};
// Shared by all tests in the file and never emptied for them. A test that reads it clears it
// before installing spy.
std::vector<Seen> seen;

// Looks up the thickness box on the global panel at each call, so a box rebuilt during an event is
// seen as it is then.
void note(const Application& app, UINT event, int id, bool entering) {
    CDXUTEditBox* field = controlPanel.GetEditBox(kIdThickness);
    seen.push_back({id, event, entering, app.puzzleVertexCount,
                    app.appState->getDefinition().sliceCount,
                    field != nullptr ? field->GetText() : L""});
}

// Wraps the real handler onGuiEvent so each call leaves two records, entering and then leaving. A
// handler that raises another event from inside shows up as a nested pair between its own two
// records.
void CALLBACK spy(UINT event, int id, CDXUTControl* control, void* userContext) {
    note(applicationOf(userContext), event, id, true);
    onGuiEvent(event, id, control, userContext);
    note(applicationOf(userContext), event, id, false);
}

// A tetrahedron with edge slices of the given thicknesses: cheap to build even with many.
void useEdgeSlices(Application& app, const std::vector<int>& thicknesses) {
    // Writes straight into the definition instead of going through Add, which stops at ten, so a
    // test can set twelve slices. The definition must hold thicknesses.size() kinds and
    // thicknesses.
    PuzzleDefinition& d = app.appState->getDefinition();
    d.shape = TetraHedron;
    d.sliceCount = static_cast<int32_t>(thicknesses.size());
    for (size_t i = 0; i < thicknesses.size(); ++i) {
        d.sliceKinds[i] = EdgeSlice;
        d.sliceThicknesses[i] = thicknesses[i];
    }
    // Rebuilt with the stored bandage groups dropped and the vertex count recounted, so the puzzle
    // matches the slices just written.
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
}

// Cubies 0 and 1 stored as one bandage group, as a saved puzzle keeps them.
void storeAGroup(AppState& appState) {
    PuzzleDefinition& d = appState.getDefinition();
    // groupsValid marks the ids as in use, and giving cubies 0 and 1 the same id 0 joins them.
    // groupsDropped can then see whether a later build kept them.
    d.groupsValid = 1;
    d.groupIds[0] = 0;
    d.groupIds[1] = 0;
}

// The next build did not restore the stored groups.
bool groupsDropped(const AppState& appState) {
    // Checks cubie 0 alone: storeAGroup left 0 there, so -1 means the build reset the ids.
    return appState.getDefinition().groupIds[0] == -1;
}

int highlightedCubies(const Puzzle& puzzle) {
    // Adds each cubie's highlighted flag as an integer, so nine lit cubies under the mouse give 9.
    int lit = 0;
    for (const Cuby& c : puzzle.cubies)
        lit += c.highlighted;
    return lit;
}

int selectedCubies(const Puzzle& puzzle) {
    // Counts selected cubies the same way, by adding each selected flag.
    int count = 0;
    for (const Cuby& c : puzzle.cubies)
        count += c.selected;
    return count;
}

int32_t readInt32(const std::vector<unsigned char>& bytes, size_t at) {
    // Copies four bytes at offset at in host byte order. There is no bounds check, so the caller
    // must know that at + 4 fits in bytes.
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

double readDouble(const std::vector<unsigned char>& bytes, size_t at) {
    // Same as readInt32 for an eight-byte double. The caller keeps at + 8 within the data.
    double value = 0;
    std::memcpy(&value, bytes.data() + at, 8);
    return value;
}

}  // namespace

// click, clickRow and typeAndEnter act through window messages as a user would. enter and event
// call the panel's handler directly. All of them use the global controlPanel built for the current
// screen.
class ControlEvents : public RunningApp {
  protected:
    // A left click in the middle of a control, through the window's messages.
    void click(int id) {
        // Aims at the centre of the control, so a control at x 10 with width 80 is clicked at x
        // 50. clickAt takes y before x, the reverse of the usual order.
        CDXUTControl* control = controlPanel.GetControl(id);
        ASSERT_NE(control, nullptr) << id;
        clickAt(control->GetY() + control->GetHeight() / 2,
                control->GetX() + control->GetWidth() / 2);
    }
    // A left click at panel coordinates.
    void clickAt(int y, int x) {
        // Callers pass x relative to the panel, and the panel's own x offset is added here. y is
        // passed on unchanged.
        mouse(WM_LBUTTONDOWN, y, controlPanel.GetX() + x);
        mouse(WM_LBUTTONUP, y, controlPanel.GetX() + x);
    }
    // ItemRect gives the row's rectangle in panel coordinates. An empty rectangle means the row is
    // scrolled out of view and a click there would miss.
    void clickRow(int listId, int row) {
        CDXUTListBox* list = controlPanel.GetListBox(listId);
        ASSERT_NE(list, nullptr);
        const RECT r = list->ItemRect(row);
        ASSERT_GT(r.bottom, r.top) << "row " << row << " is out of view";
        clickAt((r.top + r.bottom) / 2, (r.left + r.right) / 2);
    }
    // Typed into the edit box with the keyboard, replacing its text, then Enter.
    void typeAndEnter(int id, const std::wstring& text) {
        // The first click gives the box focus, so the WM_CHAR messages that follow reach it.
        click(id);
        message(WM_CHAR, 1);  // Ctrl+A
        for (wchar_t c : text)
            message(WM_CHAR, c);
        // Only Enter makes the box raise its string event. The characters alone change just its
        // text.
        key(VK_RETURN);
    }
    // The edit box's text set from code, then the Enter event the panel raises.
    void enter(int id, const wchar_t* text) {
        CDXUTEditBox* field = controlPanel.GetEditBox(id);
        ASSERT_NE(field, nullptr) << id;
        // SetText raises no event of its own, so the Enter event is raised by hand on the next
        // line.
        field->SetText(text);
        event(id, EVENT_EDITBOX_STRING);
    }
    void showScreen(int32_t mode) {
        // buildGui must follow setMode, because it recreates the panel's controls for the new
        // screen.
        appState->setMode(mode);
        buildGui(app);
    }
    // One frame a step, as many as the turn takes.
    void finishTurn() {
        // Each frame comes 1.0 after the last frame time, so each one moves the turn a step. The
        // loop stops as soon as turnBusy clears and tries at most getTurnFrames frames.
        for (int32_t step = 0; step < appState->getTurnFrames() && app.turn.turnBusy; ++step)
            frame(app.turn.frameTime + 1.0);
        ASSERT_EQ(app.turn.turnBusy, 0);
    }
};

// [SECTION] play screen

TEST_F(ControlEvents, UndoWaitsForAMoveBeyondTheScramble) {
    // Turn time 0 gives a single turn frame (see TurnSecondsEnter), so finishTurn needs only one
    // frame.
    appState->setTurnSeconds(0.0);
    event(kIdUndo);
    EXPECT_EQ(app.turn.turnBusy, 0) << "nothing to undo";

    event(kIdScramble);
    // A scramble records 200 moves, yet the counter shows only the moves made after it, hence "0".
    ASSERT_EQ(puzzle->getMoveCount(), 200);
    ASSERT_EQ(appState->isScrambled(), 1);
    EXPECT_EQ(staticText(kIdMessage), L"0");
    event(kIdUndo);
    EXPECT_EQ(app.turn.turnBusy, 0) << "the scramble itself is never undone";

    // The 201st move: the last scramble move's layers once more, in the same direction.
    const int32_t anchor = puzzle->getLastMoveAnchor();
    const int32_t mask = puzzle->getLastMoveLayerMask();
    frame(1.0);
    startTurn(app, anchor, mask, puzzle->getLastMoveClockwise());
    finishTurn();
    ASSERT_EQ(puzzle->getMoveCount(), 201);
    EXPECT_EQ(staticText(kIdMessage), L"1");

    frame(2.0);
    event(kIdUndo);
    ASSERT_EQ(app.turn.turnBusy, 1);
    EXPECT_EQ(app.turn.turnAnchor, anchor);
    EXPECT_EQ(app.turn.turnLayerMask, mask);
    // The undo turns the same anchor and layers in the opposite direction.
    EXPECT_EQ(app.turn.turnClockwise, puzzle->getLastMoveClockwise() == 1 ? 0 : 1);
    EXPECT_EQ(app.turn.turnStep, 0);
    // The undo's turn starts from the last frame time, 2.0, set by the frame just before it.
    EXPECT_EQ(app.turn.lastStepTime, 2.0);
    finishTurn();
    EXPECT_EQ(puzzle->getMoveCount(), 200);
    EXPECT_EQ(staticText(kIdMessage), L"0");
    // Back at 200 moves, the scramble blocks undo again.
    event(kIdUndo);
    EXPECT_EQ(app.turn.turnBusy, 0);
}

TEST_F(ControlEvents, UndoOfAMergedMoveTurnsOneStepBack) {
    // In the multi metric, repeated turns of the same layers merge into one move whose turnnr
    // counts them. Three turns of anchor 0 with mask 1 give one move with turnnr 3.
    event(kIdMultiMetric);
    appState->setTurnSeconds(0.0);
    for (int i = 0; i < 3; ++i) {
        startTurn(app, 0, 1, 1);
        finishTurn();
    }
    ASSERT_EQ(puzzle->getMoveCount(), 1);
    ASSERT_EQ(puzzle->moves[0].turnnr, 3);
    // Undo turns one step back against the recorded direction 1 and lowers turnnr from 3 to 2,
    // instead of removing the move.
    event(kIdUndo);
    EXPECT_EQ(app.turn.turnClockwise, 0);
    finishTurn();
    EXPECT_EQ(puzzle->getMoveCount(), 1);
    EXPECT_EQ(puzzle->moves[0].turnnr, 2);
}

// A block across layers 5 and 6 of a nine-layer cube's anchor 1 widens each of them to both,
// so the block turns with each. In one step each layer turns and refits in turn; in twenty the
// move refits once, after both, and ends on the same places.
TEST_F(ControlEvents, SeveralBandagedLayersTurnAndUndoAlikeAtEveryTurnTime) {
    const int32_t thicknesses[] = {120, 90, 60, 30};
    // The four face slices give the nine-layer cube described above.
    appState->setSliceCount(4);
    for (int32_t i = 0; i < 4; ++i)
        appState->setSlice(i, FaceSlice, thicknesses[i]);
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    // The centre cubie of a face and the thin strip beside it.
    for (Vec3 centre : {Vec3{0, 0, -11.0 / 12}, Vec3{0, -5.0 / 12, -11.0 / 12}}) {
        const int32_t cuby = cubyAt(*puzzle, centre);
        ASSERT_GE(cuby, 0);
        puzzle->cubies[cuby].selected = 1;
    }
    // Joining the two selected cubies makes the bandaged block.
    puzzle->connectSelected(&appState->getDefinition());
    // Positions are copied as raw bytes so that two states compare exactly, with no tolerance.
    const auto bits = [&]() {
        std::vector<Vec3> positions;
        puzzle->savePositions(positions);
        std::string out(positions.size() * sizeof(Vec3), '\0');
        std::memcpy(out.data(), positions.data(), out.size());
        return out;
    };
    const std::string start = bits();
    std::string turned;
    // Made at turn time 0 and undone in twenty steps, then made in twenty and undone at 0.
    for (double seconds : {0.0, 0.25}) {
        SCOPED_TRACE(seconds);
        appState->setTurnSeconds(seconds);
        // Nine bits set, one for each of anchor 1's nine layers.
        startTurn(app, 1, 0x1ff, 1);
        ASSERT_EQ(app.turn.turnBusy, 1);
        finishTurn();
        ASSERT_EQ(puzzle->getMoveCount(), 1);
        EXPECT_EQ(staticText(kIdMessage), L"1");
        // The first pass stores the turned state, and the second must reach the very same bytes
        // with the other turn time.
        if (turned.empty())
            turned = bits();
        EXPECT_TRUE(bits() == turned);
        // The undo uses the other turn time: 0.25 after a move made at 0, and 0 after a move made
        // at 0.25.
        appState->setTurnSeconds(0.25 - seconds);
        event(kIdUndo);
        ASSERT_EQ(app.turn.turnBusy, 1);
        finishTurn();
        EXPECT_EQ(puzzle->getMoveCount(), 0);
        EXPECT_TRUE(bits() == start);
    }
}

// Moves recorded whatever their turn did (a replay, a scramble) may turn nothing; their undo
// turns nothing either, yet takes them off.
TEST_F(ControlEvents, UndoTakesOffAMoveThatTurnsNothing) {
    appState->setTurnSeconds(0.0);
    // A real turn of anchor 0, layer mask 1, recorded as a move. A second move with mask 0 is then
    // recorded by hand.
    puzzle->turnLayer(0, 1, 1, 1.0, 0);
    puzzle->recordMove(0, 1, 1);
    puzzle->recordMove(0, 0, 0);  // no layer
    // The save and load round trip shows that the move with no layer survives loading.
    ASSERT_TRUE(savePuzzleFile(app, "nothing.pzl"));
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    ASSERT_TRUE(loadPuzzleFile(app, "nothing.pzl"));
    ASSERT_EQ(puzzle->getMoveCount(), 2);
    // Each undo starts a turn even for the empty move and takes one move off: 2 becomes 1, then 1
    // becomes 0.
    for (int32_t left : {1, 0}) {
        event(kIdUndo);
        ASSERT_EQ(app.turn.turnBusy, 1);
        finishTurn();
        EXPECT_EQ(puzzle->getMoveCount(), left);
    }
    event(kIdUndo);
    EXPECT_EQ(app.turn.turnBusy, 0);

    // A column of three bandaged cubies spans every layer of anchor 0: its slab would be the
    // whole puzzle, so none of them turns.
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    constexpr double kThird = 2.0 / 3.0;
    for (double z : {-kThird, 0.0, kThird})
        puzzle->cubies[cubyAt(*puzzle, {kThird, kThird, z})].selected = 1;
    puzzle->connectSelected(&appState->getDefinition());
    // Unturned shows the slab would cover everything. The move is still recorded, so undo has
    // something to take off.
    ASSERT_EQ(puzzle->turnLayer(0, 2, 0, 1.0, 0), TurnResult::Unturned);
    puzzle->recordMove(0, 2, 0);
    event(kIdUndo);
    finishTurn();
    EXPECT_EQ(puzzle->getMoveCount(), 0);
}

TEST_F(ControlEvents, SolvedAndFullyScrambledStartAgain) {
    puzzle->scramble();
    appState->setScrambled(1);
    appState->setTimerState(Running);
    appState->setElapsedTime(12.0);
    controlPanel.AddStatic(kIdCongratulation, L"Congratulations", 0, 0, 10, 10);
    app.puzzleVertexCount = 12345;  // the slices did not change: the count is kept
    // Solved clears the moves, the scramble flag and the timer state, and removes the
    // congratulation. The elapsed time of 12.0 is left as it was.
    event(kIdSolved);
    EXPECT_EQ(puzzle->getMoveCount(), 0);
    EXPECT_EQ(staticText(kIdMessage), L"0");
    EXPECT_EQ(appState->isScrambled(), 0);
    EXPECT_EQ(appState->getTimerState(), Idle);
    EXPECT_EQ(appState->getElapsedTime(), 12.0);
    EXPECT_EQ(controlPanel.GetControl(kIdCongratulation), nullptr);
    EXPECT_EQ(app.puzzleVertexCount, 12345);

    // An uncut cube has nothing to scramble: it does not count as scrambled.
    appState->setSliceCount(0);
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    // The flag is set by hand so the test can show that Scramble clears it on an uncut cube.
    appState->setScrambled(1);
    event(kIdScramble);
    EXPECT_EQ(puzzle->getMoveCount(), 0);
    EXPECT_EQ(appState->isScrambled(), 0);
    EXPECT_EQ(staticText(kIdMessage), L"0");
}

TEST_F(ControlEvents, EachReadyMadePuzzle) {
    // Row i of the ready-made combo box is expected to give expected[i].
    struct Expected {
        int32_t shape;
        std::vector<std::pair<int32_t, int32_t>> slices;
        int32_t kind;
    };
    const Expected expected[] = {
        {TetraHedron, {{PointSlice, 120}, {PointSlice, 240}}, PointSlice},
        {TetraHedron, {{EdgeSlice, 120}}, EdgeSlice},
        {Cube, {{FaceSlice, 120}}, FaceSlice},
        {Cube, {{PointSlice, 120}}, PointSlice},
        {Cube, {{FaceSlice, 120}, {PointSlice, 120}}, FaceSlice},
        {Cube, {{EdgeSlice, 90}}, EdgeSlice},
        {OctaHedron, {{FaceSlice, 180}}, FaceSlice},
        {OctaHedron, {{PointSlice, 120}}, PointSlice},
        {DodecaHedron, {{FaceSlice, 65}}, FaceSlice},
    };
    PuzzleDefinition& d = appState->getDefinition();
    // Metric and erase threshold are set beforehand so the test can show that a ready-made choice
    // keeps both.
    d.turnMetric = Multi;
    d.eraseThreshold = 3;
    CDXUTComboBox* list = controlPanel.GetComboBox(kIdReadyMade);
    // Nine rows, one for each entry of expected.
    for (UINT i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        list->SetSelectedByIndex(i);
        // Each pass sets up the stale state again (a group, scrambled, solved, a layer choice,
        // counter "7", a congratulation), which the choice must all reset.
        storeAGroup(*appState);
        appState->setScrambled(1);
        appState->setTimerState(Solved);
        appState->setSingleLayer(2);
        controlPanel.GetStatic(kIdMessage)->SetText(L"7");
        controlPanel.AddStatic(kIdCongratulation, L"Congratulations", 0, 0, 10, 10);
        // The new choice is applied when this change event is raised.
        event(kIdReadyMade, EVENT_COMBOBOX_SELECTION_CHANGED);

        const Expected& e = expected[i];
        EXPECT_EQ(d.shape, e.shape);
        ASSERT_EQ(d.sliceCount, static_cast<int32_t>(e.slices.size()));
        for (size_t s = 0; s < e.slices.size(); ++s) {
            EXPECT_EQ(d.sliceKinds[s], e.slices[s].first);
            EXPECT_EQ(d.sliceThicknesses[s], e.slices[s].second);
        }
        EXPECT_EQ(appState->getAnchorKind(), e.kind);
        // The radio buttons kIdFace to kIdFace + 2 follow the kind numbers 0 to 2, so only the
        // puzzle's own kind is checked.
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(controlPanel.GetRadioButton(kIdFace + k)->GetChecked(), k == e.kind);
        }
        // The boxes show the new puzzle's layers of that kind, layer 1 alone.
        const int32_t layers = puzzle->getLayerCountOfKind(e.kind);
        EXPECT_GT(layers, 1);
        // The box for the last layer exists and the one after it does not: one box for each layer.
        EXPECT_NE(controlPanel.GetCheckBox(kIdFirstLayer + layers - 1), nullptr);
        EXPECT_EQ(controlPanel.GetCheckBox(kIdFirstLayer + layers), nullptr);
        // Mask 1 means layer 1 alone.
        EXPECT_EQ(appState->getLayerMask(), 1);
        EXPECT_TRUE(groupsDropped(*appState));
        EXPECT_EQ(d.turnMetric, Multi);
        EXPECT_EQ(d.eraseThreshold, 3);
        EXPECT_EQ(appState->isScrambled(), 0);
        EXPECT_EQ(appState->getTimerState(), Idle);
        EXPECT_EQ(staticText(kIdMessage), L"0");
        EXPECT_EQ(controlPanel.GetControl(kIdCongratulation), nullptr);
    }
}

TEST_F(ControlEvents, ReadyMadePuzzleChosenInTheOpenList) {
    // The first click opens the drop-down list, and the click below picks a row from it.
    click(kIdReadyMade);
    CDXUTComboBox* list = controlPanel.GetComboBox(kIdReadyMade);
    ASSERT_TRUE(list->IsOpened());
    const RECT row = list->ItemRect(3);  // "Dino Cube"
    ASSERT_GT(row.bottom, row.top);
    clickAt((row.top + row.bottom) / 2, (row.left + row.right) / 2);
    EXPECT_EQ(appState->getDefinition().shape, Cube);
    EXPECT_EQ(appState->getDefinition().sliceKinds[0], PointSlice);
    EXPECT_TRUE(controlPanel.GetRadioButton(kIdPoint)->GetChecked());
    EXPECT_FALSE(controlPanel.GetRadioButton(kIdFace)->GetChecked());
}

TEST_F(ControlEvents, TurningKindAndLayerBoxesLeaveTheHoverHighlight) {
    mouse(WM_MOUSEMOVE, 300, 400);  // over the middle of face 0
    ASSERT_EQ(highlightedCubies(*puzzle), 9);
    click(kIdPoint);  // the 3x3 has no point layers
    EXPECT_EQ(appState->getAnchorKind(), PointSlice);
    EXPECT_EQ(controlPanel.GetCheckBox(kIdFirstLayer), nullptr);
    // Without point layers no layer boxes are made and the mask is 0.
    EXPECT_EQ(appState->getLayerMask(), 0);
    EXPECT_EQ(highlightedCubies(*puzzle), 9);
    click(kIdFace);
    // Back on the face kind, the mask resets to layer 1.
    EXPECT_EQ(appState->getLayerMask(), 1);
    ASSERT_NE(controlPanel.GetCheckBox(kIdFirstLayer + 2), nullptr);
    click(kIdFirstLayer + 2);
    // Mask 5 is 1 + 4: layers 1 and 3 are checked.
    EXPECT_EQ(appState->getLayerMask(), 5);
    EXPECT_TRUE(controlPanel.GetCheckBox(kIdFirstLayer)->GetChecked());
    EXPECT_TRUE(controlPanel.GetCheckBox(kIdFirstLayer + 2)->GetChecked());
    EXPECT_EQ(highlightedCubies(*puzzle), 9) << "the highlight waits for the next mouse move";
}

namespace {

// Everything an event can change, as text so that a difference shows what changed.
std::string fingerprint(const Application& app, bool withBusy) {
    // Reads only through getters and the global panel. withBusy false leaves turnBusy out, so
    // states from busy and idle runs can be compared.
    std::ostringstream out;
    const PuzzleDefinition& d = app.appState->getDefinition();
    CDXUTStatic* counter = controlPanel.GetStatic(kIdMessage);
    // The wide counter text is narrowed with %ls. It stays empty when the panel has no counter.
    char counterText[64] = "";
    if (counter != nullptr)
        std::snprintf(counterText, sizeof counterText, "%ls", counter->GetText());
    out << "mode " << app.appState->getMode() << " fade " << int(app.appState->isColorFade())
        << " kind " << app.appState->getAnchorKind() << " mask " << app.appState->getLayerMask()
        << " scrambled " << int(app.appState->isScrambled()) << " timer "
        << app.appState->getTimerState() << " options "
        << int(app.appState->isLeftButtonClockwise()) << int(app.appState->isCubyHighlights())
        << int(app.appState->isPulldownVisible()) << " seconds " << app.appState->getTurnSeconds()
        << "/" << app.appState->getTurnFrames() << " width " << app.appState->getLineWidth()
        << " threshold " << d.eraseThreshold << " shape " << d.shape << " slices " << d.sliceCount
        << " metric " << d.turnMetric << " moves " << app.puzzle->getMoveCount() << " turn "
        << app.turn.turnStep << "," << app.turn.turnAnchor << "," << app.turn.turnLayerMask << ","
        << int(app.turn.turnClockwise) << "," << app.turn.lastStepTime << " congratulation "
        << (controlPanel.GetControl(kIdCongratulation) != nullptr) << " counter " << counterText
        << " buffer " << int(app.vertexBufferCurrent) << " file " << fileExists(kOptionsFile);
    if (withBusy)
        out << " busy " << int(app.turn.turnBusy);
    return out.str();
}

}  // namespace

TEST_F(ControlEvents, BusyGuardBlocksExactlyItsElevenIds) {
    // The ids a running turn must block. Every other id must act the same whether a turn runs or
    // not.
    const std::vector<int> guarded = {kIdUndo,       kIdSolved,    kIdScramble,   kIdReadyMade,
                                      kIdEditPuzzle, kIdColorFade, kIdLoadPuzzle, kIdSavePuzzle,
                                      kIdHelp,       kIdOptions,   kIdVersion};
    // The play screen with one move to undo, a congratulation and a running timer, and a turn
    // half done (or just ended).
    auto prepare = [&](bool busy) {
        // Each run starts with no options file and a fresh AppState, so anything saved while
        // handling one id cannot show up in the next id's fingerprint.
        std::remove(kOptionsFile);
        appState = std::make_unique<AppState>();
        appState->setWindowSize(600, 800);
        app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Recount);
        // One recorded move, so Undo has something to act on.
        puzzle->recordMove(0, 1, 1);
        buildGui(app);
        controlPanel.AddStatic(kIdCongratulation, L"Congratulations", 0, 0, 10, 10);
        appState->setTimerState(Running);
        // The turn fields get values no handler is likely to produce, so any reset or change shows
        // up in the fingerprint.
        app.turn.turnBusy = busy ? 1 : 0;
        app.turn.turnStep = 7;
        app.turn.turnAnchor = 5;
        app.turn.turnLayerMask = 2;
        app.turn.turnClockwise = 0;
        app.turn.lastStepTime = 1.0;
        app.turn.frameTime = 2.0;
        app.vertexBufferCurrent = 1;
    };
    auto run = [&](int id, bool busy) {
        prepare(busy);
        // Edit boxes and the slice list take their own event codes. Every other id gets a button
        // click.
        UINT code = EVENT_BUTTON_CLICKED;
        if (id == kIdThickness || id == kIdLineWidth || id == kIdEraseThreshold ||
            id == kIdTurnSeconds)
            code = EVENT_EDITBOX_STRING;
        if (id == kIdSliceList)
            code = EVENT_LISTBOX_SELECTION;
        event(id, code);
        // The first fingerprint leaves out the busy flag and the second includes it.
        return std::make_pair(fingerprint(app, false), fingerprint(app, true));
    };
    prepare(true);
    const std::string untouched = fingerprint(app, true);
    // Every id from -1 to 100 is raised, guarded or not, once during a turn and once after.
    for (int id = -1; id <= 100; ++id) {
        SCOPED_TRACE(id);
        const auto duringTurn = run(id, true);
        const auto afterTurn = run(id, false);
        if (std::find(guarded.begin(), guarded.end(), id) != guarded.end()) {
            // While a turn runs, a guarded id changes nothing at all, the busy flag included.
            EXPECT_EQ(duringTurn.second, untouched);
            // Once no turn runs the same event does change something, so the guard and not the
            // handler held it back.
            EXPECT_NE(afterTurn.first, duringTurn.first) << "acts once no turn runs";
        } else {
            // An unguarded id leaves the same state whether or not a turn runs.
            EXPECT_EQ(duringTurn.first, afterTurn.first) << "acts during a turn as well";
        }
    }
    // Two that must act during a turn, so the comparison above is not empty-handed.
    prepare(true);
    event(kIdPoint, EVENT_RADIOBUTTON_CHANGED);
    EXPECT_EQ(appState->getAnchorKind(), PointSlice);
    event(kIdFirstLayer + 1, EVENT_CHECKBOX_CHANGED);
    EXPECT_EQ(appState->getLayerMask(), 2);
    EXPECT_EQ(app.turn.turnBusy, 1);
}

TEST_F(ControlEvents, ScreenChanges) {
    puzzle->recordMove(0, 1, 1);
    appState->setScrambled(1);
    appState->setTimerState(Solved);
    // Entering the editor discards the recorded move, the scramble flag and the timer state.
    click(kIdEditPuzzle);
    EXPECT_EQ(appState->getMode(), Edit);
    EXPECT_EQ(puzzle->getMoveCount(), 0);
    EXPECT_EQ(appState->isScrambled(), 0);
    EXPECT_EQ(appState->getTimerState(), Idle);
    ASSERT_NE(controlPanel.GetListBox(kIdSliceList), nullptr);

    click(kIdEditHelp);
    EXPECT_EQ(appState->getMode(), EditorHelp);
    click(kIdEditPuzzle);
    EXPECT_EQ(appState->getMode(), Edit);

    // A selected cubie and a current buffer let the test show that Play clears the selection and
    // resets the buffer flag.
    puzzle->toggleCubySelection(0);
    app.vertexBufferCurrent = 1;
    click(kIdPlayPuzzle);
    EXPECT_EQ(appState->getMode(), Play);
    EXPECT_EQ(selectedCubies(*puzzle), 0);
    EXPECT_EQ(app.vertexBufferCurrent, 0);
    EXPECT_NE(controlPanel.GetButton(kIdUndo), nullptr);

    // Each of these buttons opens its screen, and Play puzzle leads back.
    const std::pair<int, int32_t> roads[] = {
        {kIdSavePuzzle, Save}, {kIdHelp, Help}, {kIdOptions, Options}, {kIdVersion, Version}};
    for (const auto& road : roads) {
        click(road.first);
        EXPECT_EQ(appState->getMode(), road.second) << road.first;
        click(kIdPlayPuzzle);
        EXPECT_EQ(appState->getMode(), Play);
    }

    // The files are written in reverse order, and the list shows them sorted by name.
    writeFileBytes("b.pzl", {0});
    writeFileBytes("a.pzl", {0});
    click(kIdLoadPuzzle);
    EXPECT_EQ(appState->getMode(), Load);
    CDXUTListBox* files = controlPanel.GetListBox(kIdFileList);
    ASSERT_EQ(files->GetSize(), 2);
    EXPECT_STREQ(files->GetItem(0)->strText, L"a.pzl");
    EXPECT_STREQ(files->GetItem(1)->strText, L"b.pzl");
    // Choosing a file loads nothing; only the Load button does.
    const size_t logBefore = logText().size();
    // The unchanged log length below stands as the sign that nothing was loaded.
    clickRow(kIdFileList, 0);
    EXPECT_EQ(files->GetSelectedIndex(), 0);
    EXPECT_EQ(appState->getMode(), Load);
    EXPECT_EQ(logText().size(), logBefore);
    EXPECT_NE(controlPanel.GetListBox(kIdFileList), nullptr);
}

// [SECTION] editor

TEST_F(ControlEvents, AddRaisesTheSliceListEventBeforeTheRebuild) {
    showScreen(Edit);
    // A stored group, which Add must drop.
    storeAGroup(*appState);
    // An error text set beforehand, which Add clears.
    controlPanel.GetStatic(kIdErrorLine)->SetText(L"Error: Maximum vertex limit reached.");
    clickRow(kIdSliceKind, 1);  // "Point"
    // The vertex count before Add, to tell when the rebuild happens.
    const int32_t before = app.puzzleVertexCount;
    seen.clear();
    // From here on spy sees every panel event, including those the handler raises itself.
    controlPanel.SetCallback(spy, &app);
    click(kIdAdd);

    // Four records: Add entering, the nested slice-list event entering and leaving, then Add
    // leaving.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, kIdAdd);
    EXPECT_TRUE(seen[0].entering);
    // Re-entered from inside Add: the new slice is listed, the puzzle not yet rebuilt.
    EXPECT_EQ(seen[1].id, kIdSliceList);
    EXPECT_EQ(seen[1].event, EVENT_LISTBOX_SELECTION);
    EXPECT_TRUE(seen[1].entering);
    EXPECT_EQ(seen[1].sliceCount, 2);
    EXPECT_EQ(seen[1].vertexCount, before);
    EXPECT_EQ(seen[2].id, kIdSliceList);
    // By the time the list handler returns, the thickness box shows the new slice's 90.
    EXPECT_EQ(seen[2].thickness, L"90");
    EXPECT_EQ(seen[2].vertexCount, before);
    EXPECT_EQ(seen[3].id, kIdAdd);
    EXPECT_NE(seen[3].vertexCount, before);

    const PuzzleDefinition& d = appState->getDefinition();
    EXPECT_EQ(d.sliceKinds[1], PointSlice);
    EXPECT_EQ(d.sliceThicknesses[1], 90);
    EXPECT_TRUE(groupsDropped(*appState));
    CDXUTListBox* list = controlPanel.GetListBox(kIdSliceList);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    // The row text reads row 2, kind Point, thickness 90, padded as the list lays it out.
    EXPECT_STREQ(list->GetItem(1)->strText, L"2: Point   90");
    EXPECT_TRUE(controlPanel.GetEditBox(kIdThickness)->GetEnabled());
    EXPECT_EQ(staticText(kIdErrorLine), L"");
}

TEST_F(ControlEvents, AddRefusedAtTenSlicesOrWithoutAKind) {
    // Nine slices set directly, so a single Add reaches ten.
    useEdgeSlices(app, {5, 6, 7, 8, 9, 10, 11, 12, 13});
    showScreen(Edit);
    controlPanel.GetListBox(kIdSliceKind)->SelectItem(2);  // "Edge"
    event(kIdAdd);
    ASSERT_EQ(appState->getDefinition().sliceCount, 10);
    EXPECT_EQ(appState->getDefinition().sliceKinds[9], EdgeSlice);
    // The added slice is given thickness 90.
    EXPECT_STREQ(controlPanel.GetEditBox(kIdThickness)->GetText(), L"90");

    // The puzzle pointer shows whether a rebuild replaced the puzzle.
    const Puzzle* built = puzzle.get();
    controlPanel.GetStatic(kIdErrorLine)->SetText(L"x");
    seen.clear();
    controlPanel.SetCallback(spy, &app);
    click(kIdAdd);
    EXPECT_EQ(appState->getDefinition().sliceCount, 10);
    // Only Add's own entering and leaving records, with no nested list event.
    EXPECT_EQ(seen.size(), 2u) << "no list event";
    EXPECT_EQ(puzzle.get(), built);
    EXPECT_EQ(staticText(kIdErrorLine), L"x");

    // No row of the kind list selected: nothing either.
    appState->setSliceCount(3);
    // Three slices leave room to add, but the kind list has no row to choose.
    controlPanel.GetListBox(kIdSliceKind)->RemoveAllItems();
    event(kIdAdd);
    EXPECT_EQ(appState->getDefinition().sliceCount, 3);
    EXPECT_EQ(puzzle.get(), built);
}

TEST_F(ControlEvents, RemoveMovesTheLastSliceIntoTheFreedRow) {
    useEdgeSlices(app, {10, 20, 30, 40, 50});
    showScreen(Edit);
    CDXUTListBox* list = controlPanel.GetListBox(kIdSliceList);
    CDXUTEditBox* field = controlPanel.GetEditBox(kIdThickness);
    const Puzzle* built = puzzle.get();
    event(kIdRemove);
    EXPECT_EQ(appState->getDefinition().sliceCount, 5) << "no row selected";

    controlPanel.GetStatic(kIdErrorLine)->SetText(L"x");
    storeAGroup(*appState);
    // Choosing row 2 fills the thickness box with that slice's 20.
    clickRow(kIdSliceList, 1);
    EXPECT_STREQ(field->GetText(), L"20");
    // Removing the second of five slices moves the last one (50) into the freed row, so the
    // thicknesses become 10, 50, 30, 40.
    click(kIdRemove);
    const PuzzleDefinition& d = appState->getDefinition();
    ASSERT_EQ(d.sliceCount, 4);
    EXPECT_EQ(d.sliceThicknesses[1], 50);
    EXPECT_STREQ(list->GetItem(1)->strText, L"2: Edge    50");
    // Freed rows stay in the list with only their number.
    EXPECT_STREQ(list->GetItem(4)->strText, L"5:");
    EXPECT_STREQ(field->GetText(), L"50");
    EXPECT_TRUE(field->GetEnabled());
    EXPECT_TRUE(groupsDropped(*appState));
    // Remove leaves the error line as it was, unlike Add.
    EXPECT_EQ(staticText(kIdErrorLine), L"x");

    // Row 7 is empty: nothing.
    built = puzzle.get();
    // Index 6 is row 7, which holds no slice.
    list->SelectItem(6);
    event(kIdRemove);
    EXPECT_EQ(d.sliceCount, 4);
    EXPECT_EQ(puzzle.get(), built);
}

TEST_F(ControlEvents, RemovingTheLastOfTwelveRowsEmptiesTheField) {
    // Only a loaded puzzle has more than ten slices: one row each, no empty rows.
    useEdgeSlices(app, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    showScreen(Edit);
    CDXUTListBox* list = controlPanel.GetListBox(kIdSliceList);
    ASSERT_EQ(list->GetSize(), 12);
    EXPECT_STREQ(list->GetItem(11)->strText, L"12: Edge    16");
    // Selecting the last row puts its 16 in the thickness box.
    list->SelectItem(11);
    CDXUTEditBox* field = controlPanel.GetEditBox(kIdThickness);
    ASSERT_STREQ(field->GetText(), L"16");
    // The removed row was the last one, so the box is emptied and disabled.
    event(kIdRemove);
    EXPECT_EQ(appState->getDefinition().sliceCount, 11);
    EXPECT_EQ(list->GetSize(), 11);
    EXPECT_STREQ(field->GetText(), L"");
    EXPECT_FALSE(field->GetEnabled());
}

TEST_F(ControlEvents, ThicknessIsStoredAsTyped) {
    showScreen(Edit);
    const Puzzle* built = puzzle.get();
    enter(kIdThickness, L"45");
    EXPECT_EQ(appState->getDefinition().sliceThicknesses[0], 120) << "no row selected";
    EXPECT_EQ(puzzle.get(), built);

    clickRow(kIdSliceList, 0);
    storeAGroup(*appState);
    // After the click, a lone character is typed with no Enter.
    click(kIdThickness);
    message(WM_CHAR, L'5');
    EXPECT_EQ(appState->getDefinition().sliceThicknesses[0], 120) << "typing alone stores nothing";
    // typeAndEnter selects all first, so the stray "5" is replaced.
    typeAndEnter(kIdThickness, L"500");
    const PuzzleDefinition& d = appState->getDefinition();
    EXPECT_EQ(d.sliceThicknesses[0], 500);
    EXPECT_STREQ(controlPanel.GetListBox(kIdSliceList)->GetItem(0)->strText, L"1: Face    500");
    EXPECT_TRUE(groupsDropped(*appState));
    EXPECT_EQ(puzzle->getCubyCount(), 1) << "a plane outside the cube cuts nothing";

    // A negative thickness is stored as typed.
    enter(kIdThickness, L"-20");
    EXPECT_EQ(d.sliceThicknesses[0], -20);
    // Text too large for int32 is stored as the largest int32, 2147483647.
    enter(kIdThickness, L"99999999999");
    EXPECT_EQ(d.sliceThicknesses[0], 2147483647);
}

TEST_F(ControlEvents, LineWidthEnter) {
    showScreen(Edit);
    // Typed text paired with the stored width. 0 gives 200, 40 gives 124 and 99 gives 11; 100 and
    // above give 10; a negative number or unreadable text gives 200.
    const std::pair<const wchar_t*, int32_t> cases[] = {
        {L"0", 200},  {L"1", 198},  {L"40", 124},         {L"99", 11},   {L"100", 10},
        {L"150", 10}, {L"-5", 200}, {L"99999999999", 10}, {L"abc", 200}, {L"50", 105}};
    for (const auto& c : cases) {
        // Reset to 77, which no case expects, so a case cannot pass on a leftover value.
        appState->setLineWidth(77);
        app.vertexBufferCurrent = 1;
        enter(kIdLineWidth, c.first);
        EXPECT_EQ(appState->getLineWidth(), c.second) << c.first;
        // Every Enter clears the buffer flag, even one that stores 200.
        EXPECT_EQ(app.vertexBufferCurrent, 0);
    }
    typeAndEnter(kIdLineWidth, L"0");
    EXPECT_EQ(appState->getLineWidth(), 200);
    message(WM_CHAR, L'9');  // "09" typed, no Enter
    EXPECT_EQ(appState->getLineWidth(), 200);
    // The line width is not written to the options file.
    EXPECT_FALSE(fileExists(kOptionsFile));
    showScreen(Edit);
    // The rebuilt box shows the typed "0", not the stored 200.
    EXPECT_STREQ(controlPanel.GetEditBox(kIdLineWidth)->GetText(), L"0");
}

TEST_F(ControlEvents, EraseThresholdAppliesEveryEnter) {
    showScreen(Edit);
    controlPanel.GetStatic(kIdErrorLine)->SetText(L"x");
    // Values are clamped to 0..100. The repeated 42 shows that an unchanged value still rebuilds.
    const std::pair<const wchar_t*, int32_t> cases[] = {
        {L"250", 100}, {L"-3", 0}, {L"99999999999", 100}, {L"42", 42}, {L"42", 42}, {L"0", 0}};
    PuzzleDefinition& d = appState->getDefinition();
    for (const auto& c : cases) {
        // A group and a move are restored on each pass, so each Enter must drop and clear them
        // again.
        storeAGroup(*appState);
        puzzle->recordMove(0, 1, 1);
        enter(kIdEraseThreshold, c.first);
        EXPECT_EQ(d.eraseThreshold, c.second) << c.first;
        EXPECT_TRUE(groupsDropped(*appState)) << c.first;
        EXPECT_EQ(puzzle->getMoveCount(), 0) << "rebuilt: " << c.first;
    }
    typeAndEnter(kIdEraseThreshold, L"17");
    EXPECT_EQ(d.eraseThreshold, 17);
    // The threshold Enter leaves the error line alone.
    EXPECT_EQ(staticText(kIdErrorLine), L"x");
    showScreen(Edit);
    EXPECT_STREQ(controlPanel.GetEditBox(kIdEraseThreshold)->GetText(), L"17");
}

TEST_F(ControlEvents, SolidChoiceGivesTheUncutSolid) {
    showScreen(Edit);
    storeAGroup(*appState);
    appState->setScrambled(1);
    // The first click opens the solid list, and the row click below picks OctaHedron.
    click(kIdSolid);
    CDXUTComboBox* solids = controlPanel.GetComboBox(kIdSolid);
    ASSERT_TRUE(solids->IsOpened());
    const RECT row = solids->ItemRect(2);  // "OctaHedron"
    clickAt((row.top + row.bottom) / 2, (row.left + row.right) / 2);
    const PuzzleDefinition& d = appState->getDefinition();
    EXPECT_EQ(d.shape, OctaHedron);
    // Choosing a solid removes every slice, leaving one uncut cubie.
    EXPECT_EQ(d.sliceCount, 0);
    EXPECT_TRUE(groupsDropped(*appState));
    EXPECT_EQ(appState->isScrambled(), 0);
    EXPECT_EQ(puzzle->getCubyCount(), 1);
    EXPECT_STREQ(controlPanel.GetListBox(kIdSliceList)->GetItem(0)->strText, L"1:");
}

TEST_F(ControlEvents, ConnectAndDisconnectWithoutARebuild) {
    showScreen(Edit);
    const Puzzle* built = puzzle.get();
    // Cubies 0 and 1 are selected to be joined.
    puzzle->toggleCubySelection(0);
    puzzle->toggleCubySelection(1);
    controlPanel.GetStatic(kIdErrorLine)->SetText(L"x");
    app.vertexBufferCurrent = 1;
    // Connect joins the selected cubies in both the built puzzle and the definition without a
    // rebuild. It also clears the selection, the buffer flag and the error line.
    click(kIdConnect);
    EXPECT_EQ(puzzle.get(), built);
    // -1 means no group.
    EXPECT_NE(puzzle->cubies[0].group, -1);
    EXPECT_EQ(puzzle->cubies[0].group, puzzle->cubies[1].group);
    EXPECT_EQ(appState->getDefinition().groupIds[0], appState->getDefinition().groupIds[1]);
    EXPECT_EQ(selectedCubies(*puzzle), 0);
    EXPECT_EQ(app.vertexBufferCurrent, 0);
    EXPECT_EQ(staticText(kIdErrorLine), L"");

    // With only cubie 1 selected, Disconnect still ungroups cubie 0, its partner.
    puzzle->toggleCubySelection(1);
    controlPanel.GetStatic(kIdErrorLine)->SetText(L"x");
    click(kIdDisconnect);
    EXPECT_EQ(puzzle->cubies[0].group, -1);
    EXPECT_EQ(puzzle->cubies[1].group, -1);
    EXPECT_EQ(selectedCubies(*puzzle), 0);
    EXPECT_EQ(staticText(kIdErrorLine), L"");
}

// [SECTION] options

TEST_F(ControlEvents, TurnSecondsEnter) {
    showScreen(Options);
    // 12.5 is clamped to the top, 10.0, giving 800 frames. With 0.3 giving 24 and 3 giving 240,
    // that is 80 frames a second, and 0 still gives at least 1 frame.
    typeAndEnter(kIdTurnSeconds, L"12.5");
    EXPECT_EQ(appState->getTurnSeconds(), 10.0);
    EXPECT_EQ(appState->getTurnFrames(), 800);
    const std::vector<unsigned char> bytes = readFileBytes(kOptionsFile);
    // The options file has 15 bytes: three one-byte flags (see the radio test), the frame count as
    // int32 at offset 3, and the seconds as a double at offset 7.
    ASSERT_EQ(bytes.size(), 15u);
    EXPECT_EQ(readInt32(bytes, 3), 800);
    EXPECT_EQ(readDouble(bytes, 7), 10.0);

    enter(kIdTurnSeconds, L"-1");
    EXPECT_EQ(appState->getTurnSeconds(), 0.0);
    EXPECT_EQ(appState->getTurnFrames(), 1);
    // A leading space is accepted, and 0.3 gives 24 frames.
    enter(kIdTurnSeconds, L" 0.3");
    EXPECT_EQ(appState->getTurnFrames(), 24);
    // 1e999 overflows and is clamped to 10.0.
    enter(kIdTurnSeconds, L"1e999");
    EXPECT_EQ(appState->getTurnSeconds(), 10.0);
    // Text after the number is ignored.
    enter(kIdTurnSeconds, L"2 seconds");
    EXPECT_EQ(appState->getTurnSeconds(), 2.0);
    enter(kIdTurnSeconds, L"3x");
    EXPECT_EQ(appState->getTurnSeconds(), 3.0) << "a trailing x does not make it hexadecimal";

    // Not decimal numbers: nothing changes, options.inf is not rewritten.
    std::remove(kOptionsFile);
    for (const wchar_t* text :
         {L"nan", L"-nan", L"inf", L"infinity", L"0x10", L"-0X1p3", L"", L"abc", L"."}) {
        enter(kIdTurnSeconds, text);
        EXPECT_EQ(appState->getTurnSeconds(), 3.0) << text;
        EXPECT_EQ(appState->getTurnFrames(), 240) << text;
    }
    EXPECT_FALSE(fileExists(kOptionsFile));
    controlPanel.GetEditBox(kIdTurnSeconds)->SetText(L"1");
    // A change event without Enter applies nothing.
    event(kIdTurnSeconds, EVENT_EDITBOX_CHANGE);
    EXPECT_EQ(appState->getTurnSeconds(), 3.0) << "only Enter applies";
}

TEST_F(ControlEvents, OptionRadiosAreSavedTheMetricRebuilds) {
    showScreen(Options);
    click(kIdLeftClockwise);
    click(kIdHighlightsOff);
    click(kIdPulldownHidden);
    EXPECT_EQ(appState->isLeftButtonClockwise(), 1);
    EXPECT_EQ(appState->isCubyHighlights(), 0);
    EXPECT_EQ(appState->isPulldownVisible(), 0);
    // Bytes 0 to 2 hold the left-button, highlight and pulldown flags, in that order.
    std::vector<unsigned char> bytes = readFileBytes(kOptionsFile);
    ASSERT_EQ(bytes.size(), 15u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    click(kIdLeftAnticlockwise);
    click(kIdHighlightsOn);
    click(kIdPulldownVisible);
    bytes = readFileBytes(kOptionsFile);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 1);

    // The file is removed so the last check can show that metric changes do not write it.
    std::remove(kOptionsFile);
    puzzle->recordMove(0, 1, 1);
    appState->setScrambled(1);
    appState->setTimerState(Running);
    // Changing the metric rebuilds the puzzle, which clears the moves, the scramble flag and the
    // timer.
    click(kIdMultiMetric);
    EXPECT_EQ(appState->getDefinition().turnMetric, Multi);
    EXPECT_EQ(puzzle->getTurnMetric(), Multi);
    EXPECT_EQ(puzzle->getMoveCount(), 0);
    EXPECT_EQ(appState->isScrambled(), 0);
    EXPECT_EQ(appState->getTimerState(), Idle);
    click(kIdSingleMetric);
    EXPECT_EQ(puzzle->getTurnMetric(), Single);
    EXPECT_FALSE(fileExists(kOptionsFile)) << "the metric belongs to the puzzle";
}
