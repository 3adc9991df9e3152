// What the controls do.
//
// [SECTION] shared steps: busy guard, screens, texts of the controls
// [SECTION] play screen
// [SECTION] editor
// [SECTION] options, files
// [SECTION] dispatch

#include "control_events.h"

#include <cwchar>
#include <cwctype>
#include <string>

#include "application.h"
#include "control_ids.h"
#include "puzzle_file.h"
#include "ready_made.h"
#include "screens.h"

namespace {

// Upper bound on slices the editor's Add button accepts. addSlice returns early once the
// definition holds this many, while setThickness checks the separate bound kMaxSlices.
constexpr int kMaxEditorSlices = 10;

// [SECTION] shared steps: busy guard, screens, texts of the controls

// Ids that do nothing while a turn animates.
bool isBusyGuarded(int id) {
    // The listed ids start turns, rebuild the puzzle, save files or change screens, and onGuiEvent
    // drops them while app.turn.turnBusy is 1. Layer boxes, anchor radios and editor controls fall
    // to false and stay live during a turn.
    switch (id) {
        case kIdUndo:
        case kIdSolved:
        case kIdScramble:
        case kIdReadyMade:
        case kIdEditPuzzle:
        case kIdColorFade:
        case kIdLoadPuzzle:
        case kIdSavePuzzle:
        case kIdHelp:
        case kIdOptions:
        case kIdVersion:
            return true;
        default:
            return false;
    }
}

// The mode is stored before buildGui runs, so the controls built are those of the new screen.
void showScreen(Application& app, int32_t mode) {
    app.appState->setMode(mode);
    buildGui(app);
}

// The text of an edit box, bounded as the handlers read it.
std::wstring editText(CDXUTControl* control) {
    // The buffer starts empty, so a null control or one that is not an edit box yields an empty
    // string. A longer text is cut to kTextChars - 1 characters by the bounded copy.
    WCHAR text[kTextChars] = L"";
    if (control != nullptr && control->GetType() == DXUT_CONTROL_EDITBOX) {
        StringCchPrintfW(text, kTextChars, L"%s", static_cast<CDXUTEditBox*>(control)->GetText());
    }
    return text;
}

// Expects low <= high. For example, clampInt(250, 0, 100) gives 100 and clampInt(-5, 0, 100) gives
// 0.
int clampInt(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// Combo items carry their tag in pData as a pointer-sized integer, truncated here to 32 bits. The
// result is 0 for a null control, a control of another type or no selected item.
uint32_t selectedTag(CDXUTControl* control) {
    if (control == nullptr || control->GetType() != DXUT_CONTROL_COMBOBOX) {
        return 0;
    }
    const DXUTComboBoxItem* item = static_cast<CDXUTComboBox*>(control)->GetSelectedItem();
    return item != nullptr ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(item->pData)) : 0;
}

// The row's pData holds its integer, cast back. The item must not be null, so every caller checks
// the selection first.
int32_t rowData(const DXUTListBoxItem* item) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(item->pData));
}

// [SECTION] play screen

void undo(Application& app) {
    // Example: after a full scramble, n starts at kScrambleMoves and undo stops there; without a
    // scramble it stops at 0.
    const int32_t n = app.puzzle->getMoveCount();
    // The moves of a full scramble are never undone.
    if (n <= (app.appState->isScrambled() ? kScrambleMoves : 0)) {
        return;
    }
    // Replays the last move on the same anchor and layers in the other direction: a stored
    // clockwise value of 1 becomes 0, and anything else becomes 1.
    startTurn(app, app.puzzle->getLastMoveAnchor(), app.puzzle->getLastMoveLayerMask(),
              app.puzzle->getLastMoveClockwise() != 1 ? 1 : 0, TurnKind::Undo);
}

// Resets to a fresh puzzle of the same definition, keeping bandage groups and vertex count, then
// clears the timer and the scrambled flag.
void solved(Application& app) {
    app.appState->setTimerState(Idle);
    app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Keep);
    app.appState->setScrambled(0);
    showMoveCount(app);  // the new puzzle's count: 0
    hideCongratulation();
}

void fullyScramble(Application& app) {
    app.appState->setTimerState(Idle);
    app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Keep);
    // Scrambling starts from the freshly rebuilt puzzle, the same state solved leaves.
    app.puzzle->scramble();
    setStaticText(kIdMessage, L"0");
    hideCongratulation();
    // The flag is set only when scramble left exactly kScrambleMoves moves, which is the count
    // undo refuses to go below.
    app.appState->setScrambled(app.puzzle->getMoveCount() == kScrambleMoves ? 1 : 0);
}

void chooseReadyMade(Application& app, CDXUTControl* control) {
    hideCongratulation();
    app.appState->setTimerState(Idle);
    const uint32_t tag = selectedTag(control);
    // A linear search by tag. When no entry matches, only the congratulation and the timer have
    // been touched.
    for (const ReadyMadePuzzle& p : kReadyMadePuzzles) {
        if (p.tag != tag) {
            continue;
        }
        app.appState->setScrambled(0);
        // Shape, slice count and every slice are stored before rebuildPuzzle, which drops bandage
        // groups and recounts vertices for the new definition.
        app.appState->setShape(p.shape);
        app.appState->setSliceCount(p.sliceCount);
        for (int32_t i = 0; i < p.sliceCount; ++i) {
            app.appState->setSlice(i, p.slices[i].kind, p.slices[i].thickness);
        }
        app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
        showMoveCount(app);  // the new puzzle's count: 0
        // The radio for the puzzle's turning kind has the id kIdFace plus that kind. Passing true
        // as the second argument clears the rest of its group.
        if (CDXUTRadioButton* radio = controlPanel.GetRadioButton(kIdFace + p.turningKind)) {
            radio->SetChecked(true, true);
        }
        // The anchor kind is stored and the layer boxes are rebuilt directly, just as the
        // kIdFace..kIdEdge case of onGuiEvent does.
        app.appState->setAnchorKind(p.turningKind);
        buildLayerCheckBoxes(app);
        return;
    }
}

// Performs the same reset as solved, then shows the Edit screen in place of the play controls.
void editPuzzle(Application& app) {
    app.appState->setTimerState(Idle);
    app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Keep);
    app.appState->setScrambled(0);
    showScreen(app, Edit);
}

// The 8-bit form of a name typed or listed as wide text; empty when it does not fit.
std::string narrowName(const WCHAR* wide) {
    // Copying through a kTextChars buffer bounds the length first. WideCharToMultiByte returns 0
    // when the result plus its terminator exceeds kPuzzleNameBytes or the conversion fails, and
    // the function then gives "".
    WCHAR text[kTextChars];
    StringCchPrintfW(text, kTextChars, L"%s", wide);
    char name[kPuzzleNameBytes];
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, name,
                            static_cast<int>(kPuzzleNameBytes), nullptr, nullptr) == 0) {
        return std::string();
    }
    // The length -1 made the conversion include the terminator, so name is a terminated string.
    return name;
}

void listPuzzles(Application& app) {
    // The Load screen is built first, so the file list box exists to be filled; without that box
    // the screen stays empty.
    showScreen(app, Load);
    CDXUTListBox* list = controlPanel.GetListBox(kIdFileList);
    if (list == nullptr) {
        return;
    }
    // Row data counts rows added, so skipped names take no index. With files a, b and c where b is
    // skipped, c gets 1.
    intptr_t index = 0;
    for (const std::string& name : listPuzzleFiles()) {
        // Only names whose row text converts back to the same bytes can be loaded again (a
        // name that is no valid UTF-8 would not).
        WCHAR wide[kPuzzleNameBytes];
        // A name whose wide form exceeds kPuzzleNameBytes characters makes the conversion return
        // 0, and that name is left out.
        if (MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide,
                                static_cast<int>(kPuzzleNameBytes)) != 0 &&
            narrowName(wide) == name) {
            list->AddItem(wide, reinterpret_cast<void*>(index++));
        }
    }
}

// [SECTION] editor

void chooseSolid(Application& app, CDXUTControl* control) {
    // The index into kSolidItems is the shape number. A match starts a definition of that shape
    // with no slices, which is rebuilt and listed; no match changes nothing.
    const uint32_t tag = selectedTag(control);
    for (int32_t shape = 0; shape < kShapeCount; ++shape) {
        if (kSolidItems[shape].tag != tag) {
            continue;
        }
        app.appState->setScrambled(0);
        app.appState->setShape(shape);
        app.appState->setSliceCount(0);
        app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
        fillSliceList(*app.appState);
        return;
    }
}

void addSlice(Application& app) {
    // Once the definition holds kMaxEditorSlices slices, the add is refused without a message.
    if (app.appState->getDefinition().sliceCount >= kMaxEditorSlices) {
        return;
    }
    // The selected kind row's data is the slice kind passed to addSlice. Without a selection
    // nothing is added.
    const DXUTListBoxItem* kind = getSelectedListItem(controlPanel.GetListBox(kIdSliceKind));
    if (kind == nullptr) {
        return;
    }
    // Each new slice starts with a thickness of 90.
    app.appState->addSlice(rowData(kind), 90);
    fillSliceList(*app.appState);
    // Raises list 30's selection event at once: the new slice's thickness shows.
    if (CDXUTListBox* slices = controlPanel.GetListBox(kIdSliceList)) {
        // After the add, sliceCount - 1 is the new slice's index.
        slices->SelectItem(app.appState->getDefinition().sliceCount - 1);
    }
    // The puzzle is rebuilt only after the list is refilled and selected; the error line is then
    // cleared.
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
    setStaticText(kIdErrorLine, L"");
}

void removeSlice(Application& app) {
    CDXUTListBox* slices = controlPanel.GetListBox(kIdSliceList);
    const DXUTListBoxItem* row = getSelectedListItem(slices);
    if (row == nullptr) {
        return;
    }
    // Rows start with a one- or two-digit number counted from 1. The second character is read only
    // when the first is not the terminator, so a one-character text is not read past. Example:
    // with 2 slices, a row "3" gives 3 - 1 = 2, which is not below 2, so nothing is removed.
    const WCHAR number[3] = {row->strText[0], row->strText[0] != L'\0' ? row->strText[1] : L'\0',
                             L'\0'};
    if (_wtoi(number) - 1 >= app.appState->getDefinition().sliceCount) {
        return;  // an empty row
    }
    // The row's data names the slot to remove.
    app.appState->removeSlice(rowData(row));
    fillSliceList(*app.appState);
    // After the refill, whichever row is now selected, or none (nullptr), decides what
    // onSliceSelected shows.
    const DXUTListBoxItem* now = getSelectedListItem(slices);
    onSliceSelected(*app.appState, now != nullptr ? now->strText : nullptr);
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
}

void setThickness(Application& app, CDXUTControl* control) {
    // _wtoi takes the leading digits and gives 0 for text without them: "45x" is 45 and "abc" is
    // 0.
    const int value = _wtoi(editText(control).c_str());
    const DXUTListBoxItem* row = getSelectedListItem(controlPanel.GetListBox(kIdSliceList));
    if (row == nullptr) {
        return;
    }
    PuzzleDefinition& d = app.appState->getDefinition();
    // A row without a slice takes no thickness (the field can be left enabled by a rebuild).
    const int32_t slot = rowData(row);
    // Keeps the write below inside both the definition's slice count and the array bound
    // kMaxSlices.
    if (slot < 0 || slot >= d.sliceCount || slot >= kMaxSlices) {
        return;
    }
    // Stored as typed: any whole number, drawn outside the solid when beyond 0..360.
    d.sliceThicknesses[slot] = value;
    // The list is refilled so the row shows the new thickness, then the puzzle is rebuilt with its
    // groups dropped.
    fillSliceList(*app.appState);
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
}

enum class Bandage { Connect, Disconnect };

// The selected cubies leave their groups; connecting then joins them into one.
void changeBandage(Application& app, Bandage change) {
    app.puzzle->disconnectSelected(&app.appState->getDefinition());
    if (change == Bandage::Connect) {
        app.puzzle->connectSelected(&app.appState->getDefinition());
    }
    // The selection is cleared after either change. vertexBufferCurrent is zeroed, as in the other
    // handlers that change only what is drawn and make no rebuildPuzzle call.
    app.puzzle->clearSelection();
    app.vertexBufferCurrent = 0;
    setStaticText(kIdErrorLine, L"");
}

void setLineWidth(Application& app, CDXUTControl* control) {
    // Values typed beyond 0..100 are clamped: "250" gives 100, and text without digits gives 0.
    // lineWidthFromShown then maps the shown value to the stored width.
    const int v = clampInt(_wtoi(editText(control).c_str()), 0, 100);
    app.appState->setLineWidth(lineWidthFromShown(v));
    app.vertexBufferCurrent = 0;
}

void setEraseThreshold(Application& app, CDXUTControl* control) {
    // Uses the same clamp as the line width, but the threshold needs a full rebuild with groups
    // dropped and vertices recounted.
    app.appState->setEraseThreshold(clampInt(_wtoi(editText(control).c_str()), 0, 100));
    app.rebuildPuzzle(BandageGroups::Drop, VertexCount::Recount);
}

// [SECTION] options, files

void setOption(AppState& appState, void (AppState::*setter)(uint8_t), uint8_t value) {
    (appState.*setter)(value);
    // Every option radio goes through here, so each choice is stored with saveOptions at once.
    saveOptions(appState);
}

void setTurnMetric(Application& app, int32_t metric) {
    // The metric is written straight into the definition. The puzzle is then rebuilt unscrambled
    // with the timer idle, as solved does.
    app.appState->getDefinition().turnMetric = metric;
    app.appState->setTimerState(Idle);
    app.rebuildPuzzle(BandageGroups::Keep, VertexCount::Keep);
    app.appState->setScrambled(0);
}

void setTurnSeconds(Application& app, CDXUTControl* control) {
    double seconds = 0.0;
    // When readDecimal rejects the text, the stored seconds stay unchanged.
    if (!readDecimal(editText(control).c_str(), seconds)) {
        return;
    }
    // Clamped to 0..kMaxTurnSeconds, so "-2" stores 0.
    app.appState->setTurnSeconds(
        seconds < 0.0 ? 0.0 : (seconds > kMaxTurnSeconds ? kMaxTurnSeconds : seconds));
    saveOptions(*app.appState);
}

void savePuzzle(Application& app) {
    CDXUTEditBox* field = controlPanel.GetEditBox(kIdFileName);
    // Without the name field, an empty name is handed on for savePuzzleFile to judge.
    const std::string name = field != nullptr ? narrowName(field->GetText()) : std::string();
    // The outcome is shown in the message static.
    setStaticText(kIdMessage, savePuzzleFile(app, name) ? L"Puzzle saved" : L"Puzzle not saved");
}

void loadPuzzle(Application& app) {
    const DXUTListBoxItem* row = getSelectedListItem(controlPanel.GetListBox(kIdFileList));
    if (row == nullptr) {
        return;
    }
    // The row text is narrowed again. listPuzzles kept only rows whose text narrows back to the
    // file's own name.
    const bool loaded = loadPuzzleFile(app, narrowName(row->strText));
    // The message is removed in both cases. Only a failed load adds it back, as a word-wrapped,
    // top-left label in the label font.
    controlPanel.RemoveControl(kIdMessage);
    if (!loaded) {
        CDXUTStatic* message = nullptr;
        controlPanel.AddStatic(kIdMessage, L"This puzzle file cannot be loaded", 0, 58, 150, 40,
                               false, &message);
        if (message != nullptr) {
            message->GetElement(0)->iFont = kFontLabel;
            message->GetElement(0)->dwTextFormat = DT_LEFT | DT_TOP | DT_WORDBREAK;
        }
    }
}

}  // namespace

// Checks the form of the text: optional leading whitespace, a sign, digits, then '.' and digits,
// with at least one digit in all. So "5.", ".5" and "-3" pass, while "." and "+" fail. Text after
// the digits is not checked, and _wtof reads what it can, so "2.5s" gives 2.5. value changes only
// when the result is true.
bool readDecimal(const WCHAR* text, double& value) {
    const WCHAR* p = text;
    while (*p != L'\0' && std::iswspace(static_cast<wint_t>(*p))) {
        ++p;
    }
    const WCHAR* start = p;
    if (*p == L'+' || *p == L'-') {
        ++p;
    }
    // Only "0x" right after the sign makes a number hexadecimal; "3x" is still 3.
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) {
        return false;
    }
    bool digits = false;
    while (*p >= L'0' && *p <= L'9') {
        ++p;
        digits = true;
    }
    if (*p == L'.') {
        ++p;
        while (*p >= L'0' && *p <= L'9') {
            ++p;
            digits = true;
        }
    }
    if (!digits) {
        return false;
    }
    // Parsing starts at the sign, after the whitespace already skipped.
    value = _wtof(start);
    return true;
}

// [SECTION] dispatch

void CALLBACK onGuiEvent(UINT event, int id, CDXUTControl* control, void* userContext) {
    // userContext is turned into the Application that these handlers act on.
    Application& app = applicationOf(userContext);
    if (app.turn.turnBusy == 1 && isBusyGuarded(id)) {
        return;
    }
    switch (id) {
        case kIdUndo:
            undo(app);
            break;
        case kIdSolved:
            solved(app);
            break;
        case kIdScramble:
            fullyScramble(app);
            break;
        case kIdReadyMade:
            chooseReadyMade(app, control);
            break;
        case kIdEditPuzzle:
            editPuzzle(app);
            break;
        case kIdFace:
        case kIdPoint:
        case kIdEdge:
            // The anchor kind is the id's offset from kIdFace, the same mapping chooseReadyMade
            // uses to check a radio.
            app.appState->setAnchorKind(id - kIdFace);
            buildLayerCheckBoxes(app);
            break;
        case kIdColorFade:
            app.appState->toggleColorFade();
            app.vertexBufferCurrent = 0;
            break;
        case kIdLoadPuzzle:
            listPuzzles(app);
            break;
        case kIdSavePuzzle:
            showScreen(app, Save);
            break;
        case kIdHelp:
            showScreen(app, Help);
            break;
        case kIdOptions:
            // On the play screen a button; elsewhere a static that raises nothing.
            showScreen(app, Options);
            break;
        case kIdVersion:
            showScreen(app, Version);
            break;
        case kIdSolid:
            chooseSolid(app, control);
            break;
        case kIdPlayPuzzle:
            // Unlike showScreen, this case clears the selection and zeroes vertexBufferCurrent
            // between setting the mode and building the controls.
            app.appState->setMode(Play);
            app.puzzle->clearSelection();
            app.vertexBufferCurrent = 0;
            buildGui(app);
            break;
        case kIdSliceList:
            // Only a selection event updates the shown thickness; other list events are ignored.
            if (event == EVENT_LISTBOX_SELECTION) {
                const DXUTListBoxItem* row =
                    getSelectedListItem(controlPanel.GetListBox(kIdSliceList));
                onSliceSelected(*app.appState, row != nullptr ? row->strText : nullptr);
            }
            break;
        case kIdAdd:
            addSlice(app);
            break;
        case kIdRemove:
            removeSlice(app);
            break;
        case kIdThickness:
            // Only EVENT_EDITBOX_STRING, raised when Enter is pressed in the box, applies the
            // value; changes made while typing do not.
            if (event == EVENT_EDITBOX_STRING)
                setThickness(app, control);
            break;
        case kIdConnect:
            changeBandage(app, Bandage::Connect);
            break;
        case kIdDisconnect:
            changeBandage(app, Bandage::Disconnect);
            break;
        case kIdEditHelp:
            showScreen(app, EditorHelp);
            break;
        case kIdLineWidth:
            if (event == EVENT_EDITBOX_STRING)
                setLineWidth(app, control);
            break;
        case kIdEraseThreshold:
            if (event == EVENT_EDITBOX_STRING)
                setEraseThreshold(app, control);
            break;
        case kIdLeftAnticlockwise:
            setOption(*app.appState, &AppState::setLeftButtonClockwise, 0);
            break;
        case kIdLeftClockwise:
            setOption(*app.appState, &AppState::setLeftButtonClockwise, 1);
            break;
        case kIdHighlightsOn:
            setOption(*app.appState, &AppState::setCubyHighlights, 1);
            break;
        case kIdHighlightsOff:
            setOption(*app.appState, &AppState::setCubyHighlights, 0);
            break;
        case kIdPulldownVisible:
            setOption(*app.appState, &AppState::setPulldownVisible, 1);
            break;
        case kIdPulldownHidden:
            setOption(*app.appState, &AppState::setPulldownVisible, 0);
            break;
        case kIdSingleMetric:
            setTurnMetric(app, Single);
            break;
        case kIdMultiMetric:
            setTurnMetric(app, Multi);
            break;
        case kIdTurnSeconds:
            if (event == EVENT_EDITBOX_STRING)
                setTurnSeconds(app, control);
            break;
        case kIdSave:
            savePuzzle(app);
            break;
        case kIdLoad:
            loadPuzzle(app);
            break;
        default:
            // Layer checkbox ids map to layer numbers from 1: kIdFirstLayer toggles layer 1, and
            // kIdFirstLayer + 2 toggles layer 3. These ids are outside the busy guard.
            if (id >= kIdFirstLayer && id <= kIdLastLayer) {
                app.appState->toggleLayer(id - kIdFirstLayer + 1);
            }
            break;
    }
}
