// Undo and redo: the store's lists and renumbering, and the editor's bursts of edits applied to
// a document and reversed.
#include "tools/content/smd.h"
#include "tools/content/undo_system.h"

#include <gtest/gtest.h>

using namespace kelm::content;

namespace {

// X is no real position in the store tests, only a tag that tells entries of the same layer apart.
std::unique_ptr<TUndoRedoData> Entry(uint16_t layer, int32_t x = 0) {
    auto e = std::make_unique<TUndoRedoData>();
    e->Layer = layer;
    e->X = x;
    return e;
}

std::vector<uint16_t> Layers(const UndoSystem& s, int list) {
    std::vector<uint16_t> out;
    for (const auto& e : s.List(list))
        out.push_back(e->Layer);
    return out;
}

// A document of 5 x 4 with one frame of three colour layers, wired to a store.
struct Editor {
    // Members are built in the order declared, so the document and store must stand before the
    // undo object that is given them.
    TSMD doc{5, 4};
    UndoSystem store;
    TUndo undo{store, doc};
    int restarts = 0;

    Editor() {
        doc.AddFrame(1);
        doc.AddLayer(0, 2);
        for (int i = 1; i <= 3; ++i)
            doc.SetupLayer(doc.Frame(0)->Layers[size_t(i)]);
        // Choosing the mask or depth target makes a missing one; have both from the start.
        doc.Frame(0)->SideCol = std::vector<uint8_t>(20, 0);
        doc.Frame(0)->ZBuff = std::vector<uint8_t>(20, 0);
        // The store only picks the entry; applying it to the document is left to the editor
        // object. The lambda holds this, so an Editor must not be copied or moved.
        store.UndoRedoProc = [this](const TUndoRedoData& e, int list) {
            undo.TheUndoRedoProc(e, list);
        };
        undo.RestartTimer = [this] { ++restarts; };
        // UndoAddPixel is called after a pixel has changed, so the old values must come from a
        // state taken earlier. This call takes it, and the setup above stays out of the undo list.
        undo.UpdateUndoData();
    }
    TSMDLayer& L(int i) { return doc.Frame(0)->Layers[size_t(i)]; }
    void Pencil(int x, int y, uint16_t c) {
        TSMDLayer& l = L(doc.Frame(0)->Selected);
        (*l.RGB16)[size_t(y) * 5 + size_t(x)] = c;
        (*l.Trans)[size_t(y) * 5 + size_t(x)] = 255;
        // Without the mark, the saved composite would miss the new pixel and the byte comparisons
        // would be wrong.
        doc.Frame(0)->Edited = true;
        undo.UndoAddPixel(x, y);
    }
    // The document's bytes apart from which layer is selected (choosing a target is no edit).
    std::vector<uint8_t> Bytes() {
        const uint8_t selected = doc.Frame(0)->Selected;
        doc.Frame(0)->Selected = 1;
        std::vector<uint8_t> bytes = doc.SaveToBytes();
        doc.Frame(0)->Selected = selected;
        return bytes;
    }
};

} // namespace

TEST(UndoSystem, UndoTakesTheTargetsNewestEntryAndNewEditsDropOnlyThatTargetsRedo) {
    UndoSystem s;
    std::vector<std::pair<int32_t, int>> applied;
    s.UndoRedoProc = [&](const TUndoRedoData& e, int list) { applied.push_back({e.X, list}); };
    s.AddUndo(Entry(1, 10), UndoList, true);
    s.AddUndo(Entry(2, 20), UndoList, true);
    s.AddUndo(Entry(1, 11), UndoList, true);
    s.Undo(3); // no entry: nothing happens
    EXPECT_TRUE(applied.empty());
    // Of the two entries for target 1 the newer, tagged 11, is handed over, with the list its
    // reverse belongs in. This callback adds no reverse, so the redo list stays empty.
    s.Undo(1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], std::make_pair(11, RedoList));
    // The result is an index into the list, here that of the entry tagged 10, or -1 when the
    // target has none.
    EXPECT_EQ(s.FindLayer(UndoList, 1), 0);
    EXPECT_EQ(s.FindLayer(UndoList, 3), -1);

    s.AddUndo(Entry(1), RedoList, false);
    s.AddUndo(Entry(2), RedoList, false);
    s.AddUndo(Entry(2), UndoList, false); // the reverse of a redo keeps the other redo entries
    EXPECT_EQ(s.GetUndoRedoCount(RedoList, 2), 1);
    // The last argument marks a fresh edit: it drops the redo entries of target 1 and keeps that
    // of target 2.
    s.AddUndo(Entry(1), UndoList, true);
    EXPECT_EQ(Layers(s, RedoList), std::vector<uint16_t>({2}));
}

TEST(UndoSystem, DeletingAndInsertingLayersRenumbersOnlyLayerEntries) {
    UndoSystem s;
    for (uint16_t t : {1, 2, 3, 4, 256, 257, 2})
        s.AddUndo(Entry(t), UndoList, false);
    for (uint16_t t : {4, 2, 256})
        s.AddUndo(Entry(t), RedoList, false);
    // Both entries of layer 2 go, and 3 and 4 move down to 2 and 3. 256 and 257 lie above the
    // layer numbers and must keep their values.
    s.RemoveUndoRedos(2);
    EXPECT_EQ(Layers(s, UndoList), std::vector<uint16_t>({1, 2, 3, 256, 257}));
    EXPECT_EQ(Layers(s, RedoList), std::vector<uint16_t>({3, 256}));
    // Makes room for a new layer 2: entries from 2 upwards move up by one.
    s.IncreaseUndoLayers(2);
    EXPECT_EQ(Layers(s, UndoList), std::vector<uint16_t>({1, 3, 4, 256, 257}));

    // The last layer number cannot move up into the mask's number.
    UndoSystem top;
    for (uint16_t t : {254, 255, 256})
        top.AddUndo(Entry(t), UndoList, false);
    // 254 becomes 255, while the old 255 is dropped because 256 would turn it into a mask entry.
    top.IncreaseUndoLayers(254);
    EXPECT_EQ(Layers(top, UndoList), std::vector<uint16_t>({255, 256}));
    top.ClearUndoRedo();
    EXPECT_TRUE(top.List(UndoList).empty());
}

TEST(Undo, OnePencilClickBecomesOneEntryOfOnePixelAtTheFlush) {
    Editor ed;
    const auto before = ed.Bytes();
    ed.Pencil(4, 3, 0xF800); // the canvas's bottom right corner
    EXPECT_EQ(ed.restarts, 1);
    EXPECT_TRUE(ed.undo.TimerRunning);
    // The click is still pending: it asked for the timer, but no entry exists until the burst is
    // flushed.
    EXPECT_EQ(ed.store.GetUndoRedoCount(UndoList, 1), 0);
    ed.undo.UndoCommand(); // flushes first, then undoes
    EXPECT_FALSE(ed.undo.TimerRunning);
    EXPECT_EQ(ed.Bytes(), before);
    ASSERT_EQ(ed.store.List(RedoList).size(), 1u);
    const TUndoRedoData& r = *ed.store.List(RedoList)[0];
    EXPECT_EQ(std::vector<int32_t>({r.X, r.Y, r.W, r.H}), std::vector<int32_t>({4, 3, 1, 1}));
    // Per pixel the colour, low byte first, then the opacity. As a redo entry it holds the values
    // the click had painted.
    EXPECT_EQ(r.Data, std::vector<uint8_t>({0x00, 0xF8, 255}));
    ed.undo.RedoCommand();
    // Pixel (4, 3) is 3 * 5 + 4 = 19, the last of the 20.
    EXPECT_EQ((*ed.L(1).RGB16)[19], 0xF800);
    EXPECT_EQ(ed.store.GetUndoRedoCount(UndoList, 1), 1);
}

TEST(Undo, EditingAfterUndoClearsTheRedoOfThatLayerOnly) {
    Editor ed;
    ed.Pencil(0, 0, 1);
    // Flush before the selection changes, so that the pending pixel is recorded against layer 1.
    ed.undo.UpdateUndoData();
    ed.doc.Frame(0)->Selected = 2;
    ed.undo.UpdateUndoData();
    ed.Pencil(1, 1, 2);
    ed.undo.UndoCommand();
    ed.doc.Frame(0)->Selected = 1;
    ed.undo.UpdateUndoData();
    ed.undo.UndoCommand();
    EXPECT_EQ(ed.store.GetUndoRedoCount(RedoList, 1), 1);
    EXPECT_EQ(ed.store.GetUndoRedoCount(RedoList, 2), 1);
    ed.Pencil(3, 2, 3);
    // The redo entries of layer 1 go when the burst becomes an entry.
    ed.undo.UpdateUndoData();
    EXPECT_EQ(ed.store.GetUndoRedoCount(RedoList, 1), 0);
    EXPECT_EQ(ed.store.GetUndoRedoCount(RedoList, 2), 1);
}

TEST(Undo, ThreeHundredBurstsOnLayersMaskAndDepthUndoAndRedoToTheExactBytes) {
    Editor ed;
    struct Step {
        TUndoMode mode;
        uint8_t layer;
    };
    std::vector<Step> steps;
    // states[i] is the document before step i and states[i + 1] after it, so there is one more
    // state than steps.
    std::vector<std::vector<uint8_t>> states{ed.Bytes()};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // A fixed seed repeats the same run each time. The upper bits are used because the low
        // ones of such a generator repeat after short cycles.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    auto select = [&](const Step& s) {
        // Changing the target before the flush is fine only because each burst below is flushed as
        // soon as it ends.
        ed.doc.Frame(0)->Selected = s.layer;
        ed.undo.SetMode(s.mode);
        ed.undo.UpdateUndoData();
    };
    for (int i = 0; i < 300; ++i) {
        // Braces evaluate from left to right, so the mode is drawn before the layer on every
        // compiler.
        const Step s{TUndoMode(next(3)), uint8_t(1 + next(3))};
        select(s);
        TSMDFrame& f = *ed.doc.Frame(0);
        // One to four pixels per burst; the same pixel may come up twice and must still be
        // restored to its value before the burst.
        for (uint32_t k = 0, n = 1 + next(4); k < n; ++k) {
            const int x = int(next(5));
            const int y = int(next(4));
            const size_t p = size_t(y) * 5 + size_t(x);
            if (s.mode == TUndoMode::Layer) {
                (*ed.L(s.layer).RGB16)[p] = uint16_t(next(65536));
                (*ed.L(s.layer).Trans)[p] = uint8_t(next(256));
            } else {
                (s.mode == TUndoMode::SideCol ? *f.SideCol : *f.ZBuff)[p] = uint8_t(1 + next(255));
            }
            f.Edited = true;
            ed.undo.UndoAddPixel(x, y);
        }
        ed.undo.UpdateUndoData();
        steps.push_back(s);
        states.push_back(ed.Bytes());
    }
    for (size_t i = steps.size(); i-- > 0;) {
        // Undo takes the newest entry of the chosen target only, so the step's own target has to
        // be selected again first.
        select(steps[i]);
        ed.undo.UndoCommand();
        ASSERT_EQ(ed.Bytes(), states[i]) << "undo of step " << i;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        select(steps[i]);
        ed.undo.RedoCommand();
        ASSERT_EQ(ed.Bytes(), states[i + 1]) << "redo of step " << i;
    }
}
