// The logic tests' GUI: a fresh desktop (id 0) and cursor (id 1) on a null renderer that
// records every quad and text instead of drawing, a fixed-width font (10 pixels a character,
// lines 20 pixels apart) and a Lua runner that records the chunks and can act on a chunk by its
// text (standing in for a script that deletes elements from a callback).
#pragma once

#include "kgui/kgui_desktop.h"
#include "kgui/kgui_registry.h"
#include "render/ogl_font.h"
#include "render/renderer.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelm::test {

// One QuadRender call. Colour and type are copies taken at that moment, so later state changes
// leave earlier entries alone. To compare y with an element's top, convert it: on a 480 pixel high
// screen, a bar 18 high whose top is at 20 is recorded at 480 - 20 - 18 = 442.
struct RecordedQuad {
    float x, y, w, h;            // as the renderer gets them (y from the bottom)
    std::array<float, 4> colour; // the quad colour at the time
    uint8_t type;                // the quad type at the time
};

// The y here counts from the top, unlike a quad's, so the two can't be compared directly.
struct RecordedText {
    std::u16string text;
    float x, y; // top-left origin, as the element asked
    std::array<float, 4> colour;
};

class NullRenderer : public TOGL_Renderer {
public:
    NullRenderer(int32_t w, int32_t h) {
        FWidth = w;
        FHeight = h;
    }
    void Resize(int32_t w, int32_t h) override {
        FWidth = w;
        FHeight = h;
    }
    void BeginFrame(uint32_t, bool) override {}
    void EndFrame() override {}
    void Begin2D(int32_t, int32_t) override {}
    void End2D() override {}
    void MMIdentity() override {}
    void MMTranslate(float, float, float) override {}
    void MMRotate(float, float, float, float) override {}
    void MMSet(const TMatrix4f&) override {}
    void MMScale(float, float, float) override {}
    void MMMultiply(const TMatrix4f&) override {}
    void MMPush() override {}
    void MMPull() override {}
    void VMIdentity() override {}
    void VMTranslate(float, float, float) override {}
    void VMRotate(float, float, float, float) override {}
    void VMMultiply(const TMatrix4f&) override {}
    void QuadBegin2D(int32_t, int32_t) override {}
    void QuadEnd2D() override {}
    void QuadBind() override {}
    void QuadBindVBO() override {}
    void QuadBindShader() override {}
    void QuadSetMatrixs() override {}
    // Type and colour persist until the next call that sets them, as each recorded quad takes
    // whatever is current.
    void QuadType(uint8_t typ) override { type = typ; }
    void QuadColour4f(float r, float g, float b, float a) override { colour = {r, g, b, a}; }
    void QuadColour2_4f(float, float, float, float) override {}
    void QuadUserData(float, float) override {}
    void QuadUserDataI(int32_t, int32_t) override {}
    void QuadGrayscale(bool) override {}
    // Texture coordinates and both flags are dropped. Nothing here empties the list, so a test
    // that counts quads over several draws clears it before each one.
    void QuadRender(float x, float y, float w, float h, float, float, float, float, bool,
                    bool) override {
        quads.push_back({x, y, w, h, colour, type});
    }
    std::vector<uint8_t> FlipTexture(int32_t, int32_t, const void*, uint32_t) override {
        return {};
    }
    std::vector<uint8_t> FlipTexture16(int32_t, int32_t, const void*, uint32_t) override {
        return {};
    }
    uint32_t CreateTexture(int32_t, int32_t, uint32_t, uint32_t, const void*, bool, bool,
                           bool) override {
        return 0;
    }
    uint32_t CreateTexture16(int32_t, int32_t, uint32_t, uint32_t, const void*, bool, bool,
                             bool) override {
        return 0;
    }
    uint32_t CreateTextureLinear(int32_t, int32_t, uint32_t, uint32_t, const void*, bool, bool,
                                 bool) override {
        return 0;
    }
    uint32_t CreateTexture16Linear(int32_t, int32_t, uint32_t, uint32_t, const void*, bool, bool,
                                   bool) override {
        return 0;
    }
    uint32_t CreateTexture_Compressed(int32_t, int32_t, uint32_t, const void*, int32_t, bool,
                                      bool) override {
        return 0;
    }
    uint32_t CreateTextureLinear_Compressed(int32_t, int32_t, uint32_t, const void*, int32_t, bool,
                                            bool) override {
        return 0;
    }
    // Only the angle is kept, in call order.
    void SetRotation(float, float, float, float angle, bool) override {
        rotations.push_back(angle);
    }
    // This overload gets a matrix and no angle, so a fixed -2 holds its place in the sequence.
    void SetRotation(const TMatrix4f&, bool) override { rotations.push_back(-2); }
    void DrawDebug() override {}

    std::vector<RecordedQuad> quads;
    std::vector<RecordedText> texts;
    std::vector<float> rotations;
    // Shared by quads and text: QuadColour4f and the font's SetFontShader both write it, and the
    // last write counts for whatever is recorded next.
    std::array<float, 4> colour{1, 1, 1, 1};
    uint8_t type = 0;
};

// Every character 10 pixels wide (plus the gap), lines 20 pixels apart; drawing records the
// text on the null renderer.
class FixedFont : public TOGL_Font_Base {
public:
    // The renderer is borrowed and must outlive the font.
    explicit FixedFont(NullRenderer* r) : renderer_(r) {}
    int32_t GetStepH() override { return 20; }
    int32_t CharW(char16_t) override { return 10 + FCharGap; }
    int32_t CharH(char16_t) override { return 20; }
    // The gap is counted after the last character too: three characters with a gap of 2 measure
    // 36, not 34.
    int32_t TextWidth(const std::u16string& s, int32_t gap) override {
        return static_cast<int32_t>(s.size()) * (10 + gap);
    }
    // Counts only whole characters: 94 pixels at gap 0 give 9. The result never exceeds the text's
    // length.
    int32_t TextIndex(const std::u16string& s, int32_t width, int32_t gap) override {
        if (width <= 0) return 0;
        return std::min<int32_t>(static_cast<int32_t>(s.size()), width / (10 + gap));
    }
    // A single character is recorded as a text of length one.
    int32_t DrawChar(char16_t ch, float x, float y) override {
        return DrawText(std::u16string(1, ch), x, y);
    }
    int32_t DrawText(const std::u16string& text, float x, float y) override {
        renderer_->texts.push_back({text, x, y, renderer_->colour});
        return TextWidth(text, FCharGap);
    }
    void SetFontShader(float r, float g, float b, float a) override {
        renderer_->colour = {r, g, b, a};
    }

private:
    NullRenderer* renderer_;
};

class KguiTest : public ::testing::Test {
protected:
    static constexpr int32_t kW = 640;
    static constexpr int32_t kH = 480;

    // The renderer and the Lua runner are in place before the desktop is made, so code run while
    // building it already finds them.
    void SetUp() override {
        renderer = std::make_unique<NullRenderer>(kW, kH);
        Renderer = renderer.get();
        font = std::make_unique<FixedFont>(renderer.get());
        KGUI_LuaRun = [this](const std::string& chunk) {
            // Recorded before its action runs, so the chunk is listed even if the action destroys
            // the element that sent it.
            chunks.push_back(chunk);
            auto it = actions.find(chunk);
            if (it != actions.end()) it->second();
        };
        KGUI_MakeDesktop(kW, kH);
    }

    // The tree goes first, while the renderer and font its elements point to still exist; those
    // are freed later with the fixture.
    void TearDown() override {
        KGUI_FreeTree();
        // The runner captures this fixture, so it must not stay set once the test object is gone.
        KGUI_LuaRun = nullptr;
        KGUI_ClickTest = false;
        ActiveHint = nullptr;
        LastHint = nullptr;
        ActiveHintTime = 0;
        Renderer = nullptr;
    }

    // A registered element of the kind under the parent id.
    template <class T = TKGUI_Element>
    T* Make(int32_t type, int32_t parentId, double x, double y, double w, double h) {
        // Parent id 0 puts the element on the desktop. Position and size are written straight to
        // the fields, not through setters such as SetWidth.
        TKGUI_Element* e = KGUI_Registry.CreateElement(type, parentId);
        EXPECT_NE(e, nullptr);
        e->FX = x;
        e->FY = y;
        e->FW = w;
        e->FH = h;
        e->FFont.Font = font.get();
        // Null if the element created for the type is not a T.
        return dynamic_cast<T*>(e);
    }

    TKGUI_Desktop& D() { return *KGUIDesktop; }

    // Returns the chunks and empties the list, so each check sees only what ran since the last
    // one.
    std::vector<std::string> Take() { return std::exchange(chunks, {}); }

    std::unique_ptr<NullRenderer> renderer;
    std::unique_ptr<FixedFont> font;
    std::vector<std::string> chunks;
    // Keyed by the exact chunk text with its placeholders already filled in. An entry stays after
    // it runs and fires again on the same chunk.
    std::map<std::string, std::function<void()>> actions;
};

} // namespace kelm::test
