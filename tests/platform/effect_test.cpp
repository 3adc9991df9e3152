// Effect files: parsing, and the effect's calls on a recording device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "d3d9/recording/recording_backend.h"
#include "d3dx9/d3dx9.h"
#include "win32/utf8.h"

namespace {

const std::wstring kVelmonde = wideFromUtf8(ORVANTA_SOURCE_MEDIA "/Velmonde.fx");

TEST(EffectFile, VelmondeDrawsWithDepthLessEqualNoCullingNoBlending) {
    std::ifstream file(ORVANTA_SOURCE_MEDIA "/Velmonde.fx");
    // The extra parentheses around the first iterator keep this a string built from the whole file
    // rather than a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(parseEffect(text, effect, error)) << error;
    EXPECT_EQ(effect.matrixParameters, std::vector<std::string>{"g_mWorldViewProjection"});
    ASSERT_EQ(effect.techniques.size(), 1u);
    ASSERT_EQ(effect.techniques[0].passes.size(), 1u);
    const PassStates& states = effect.techniques[0].passes[0].states;
    EXPECT_TRUE(states.depthTest);
    EXPECT_EQ(states.depthFunction, CompareFunction::lessEqual);
    EXPECT_TRUE(states.depthWrite);
    EXPECT_EQ(states.cull, CullMode::none);
    EXPECT_FALSE(states.blend);
    // Velmonde.fx sets no fill mode, so wireframe stays empty and the pass takes no position on
    // wireframe drawing.
    EXPECT_FALSE(states.wireframe.has_value()) << "the wireframe hotkey must reach it";
}

TEST(EffectFile, UnsetStatesTakeDirect3DDefaultsAndBlendTakesTwoFactors) {
    // Pass a sets no states and so shows the defaults, while pass b's indented lines show that
    // leading spaces are accepted before state keywords.
    const char* text =
        "shader vertex v\nvoid main() {}\nend shader\n"
        "shader fragment f\nvoid main() {}\nend shader\n"
        "technique t\npass a\nvertex v\nfragment f\n"
        "pass b\n  vertex v\n  fragment f\n  blend source_alpha inverse_source_alpha\n"
        "  fill wireframe\n";
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(parseEffect(text, effect, error)) << error;
    const PassStates& a = effect.techniques[0].passes[0].states;
    EXPECT_EQ(a.cull, CullMode::counterClockwise);
    EXPECT_EQ(a.depthFunction, CompareFunction::lessEqual);
    const PassStates& b = effect.techniques[0].passes[1].states;
    EXPECT_TRUE(b.blend);
    EXPECT_EQ(b.sourceBlend, BlendFactor::sourceAlpha);
    EXPECT_EQ(b.destinationBlend, BlendFactor::inverseSourceAlpha);
    EXPECT_EQ(b.wireframe, std::optional<bool>(true));
    // A shader's source is the text between its header line and "end shader", with the final
    // newline kept.
    EXPECT_EQ(effect.techniques[0].passes[1].vertexSource, "void main() {}\n");
}

TEST(EffectFile, RefusalsNameTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 0: no technique"},
        {"technique t\n", "line 1: technique t has no pass"},
        {"technique t\npass p\ncull sideways\n", "line 3: unknown pass state \"cull sideways\""},
        {"depth_test on\n", "line 1: \"depth_test\" outside a pass"},
        {"shader vertex v\nvoid main() {}\n", "line 1: shader v has no \"end shader\""},
        {"technique t\n\npass p\nvertex v\n",
         "line 3: pass p needs a defined vertex and fragment shader"},
        {"parameter float3 x\n", "line 1: expected \"parameter float4x4 NAME\""},
    };
    for (const auto& c : cases) {
        EffectDescription effect;
        std::string error;
        // Streaming the input text names the failing case in the test output.
        EXPECT_FALSE(parseEffect(c.text, effect, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

class EffectOnRecordingDevice : public ::testing::Test {
  protected:
    // The recording is cleared after the effect is created, so each test sees only the calls it
    // makes itself. A failed assertion here stops the test before its body runs.
    void SetUp() override {
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
        device = IDirect3DDevice9::create(std::make_unique<RecordingBackend>(), parameters, 0);
        ASSERT_EQ(D3DXCreateEffectFromFileW(device, kVelmonde.c_str(), nullptr, nullptr, 0, nullptr,
                                            &effect, nullptr),
                  S_OK);
        device->recording()->clear();
    }
    void TearDown() override {
        // The effect stays null if creation in SetUp failed.
        if (effect != nullptr) {
            effect->Release();
        }
        // A count of zero shows that releasing the effect left no other reference to the device.
        EXPECT_EQ(device->Release(), 0u);
    }
    IDirect3DDevice9* device = nullptr;
    ID3DXEffect* effect = nullptr;
};

TEST_F(EffectOnRecordingDevice, PassesFramePrimitiveDrawsAndRecordsTheMatrix) {
    // Elements 1 to 16 make each position recognisable in the recorded numbers.
    D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    ASSERT_EQ(effect->SetMatrix("g_mWorldViewProjection", &m), S_OK);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), S_OK);
    ASSERT_EQ(passes, 1u);
    // A second Begin while one is open is refused, and BeginPass(1) is refused because the effect
    // has only pass 0.
    EXPECT_EQ(effect->Begin(&passes, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->BeginPass(1), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->BeginPass(0), S_OK);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL) << "a pass is still open";
    ASSERT_EQ(effect->EndPass(), S_OK);
    ASSERT_EQ(effect->End(), S_OK);

    // last returns the newest recorded call with that name, or null if there is none.
    const RecordedCall* set = device->recording()->last("ID3DXEffect::SetMatrix");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->text, L"g_mWorldViewProjection");
    EXPECT_EQ(set->numbers.size(), 16u);
    // Index 4 holds 5, the first element of the second row, so the matrix is recorded unchanged. A
    // transposed copy would hold 2 there.
    EXPECT_EQ(set->numbers[4], 5.0) << "row-major, as the application wrote it";
}

TEST_F(EffectOnRecordingDevice, UnknownParameterIsRefused) {
    D3DXMATRIX m;
    EXPECT_EQ(effect->SetMatrix("g_mWorld", &m), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetMatrix(nullptr, &m), D3DERR_INVALIDCALL);
}

TEST_F(EffectOnRecordingDevice, LostEffectRefusesBeginUntilReset) {
    // After OnLostDevice, Begin is refused until OnResetDevice has been called.
    ASSERT_EQ(effect->OnLostDevice(), S_OK);
    UINT passes = 0;
    EXPECT_EQ(effect->Begin(&passes, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->OnResetDevice(), S_OK);
    EXPECT_EQ(effect->Begin(&passes, 0), S_OK);
    EXPECT_EQ(effect->End(), S_OK);
}

TEST(EffectCreation, MissingOrBrokenFileFailsAndSaysWhichFile) {
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 64;
    IDirect3DDevice9* device =
        IDirect3DDevice9::create(std::make_unique<RecordingBackend>(), parameters, 0);
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(D3DXCreateEffectFromFileW(device, L"/nonexistent/Velmonde.fx", nullptr, nullptr, 0,
                                        nullptr, &effect, &errors),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("/nonexistent/Velmonde.fx"),
              std::string::npos);
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);
    // The error buffer is read as a nul-terminated C string.
    EXPECT_NE(
        std::string(static_cast<const char*>(errors->GetBufferPointer())).find("cannot be opened"),
        std::string::npos);
    errors->Release();

    // A name of this process's own: suites, and whole test runs, go on side by side.
    const std::string broken =
        ::testing::TempDir() + "orvanta-" + std::to_string(::getpid()) + "-broken.fx";
    std::ofstream(broken) << "technique t\n";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(D3DXCreateEffectFromFileW(device, wideFromUtf8(broken).c_str(), nullptr, nullptr, 0,
                                        nullptr, &effect, nullptr),
              D3DXERR_INVALIDDATA);
    // The file is removed straight after loading, before the message is checked.
    std::remove(broken.c_str());
    // The printed message puts the file name before the parser's line number.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("broken.fx: line 1"),
              std::string::npos);
    // A count of zero shows that the failed creations kept no reference to the device.
    EXPECT_EQ(device->Release(), 0u);
}

}  // namespace
