// Undo and redo of the sprite editor: per edit target of the current frame (each colour layer,
// the side-colour mask, the depth buffer) a history of rectangles of pixels as they were before a
// burst of edits. `UndoSystem` only keeps and hands out entries; `TUndo` is the editor's side: the
// snapshot of the current target, the dirty rectangle, turning it into entries and applying them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelm::content {

class TSMD;

// Targets 1 .. 255 are the frame's colour layers (the layer count is a byte).
constexpr uint16_t UndoLastLayer = 255;
constexpr uint16_t UndoTargetSideCol = 256;
constexpr uint16_t UndoTargetZBuffer = 257;
constexpr int UndoList = 0;
constexpr int RedoList = 1;

struct TUndoRedoData {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
    uint16_t Layer = 0;
    // Row by row: for a layer W x H 16-bit colours (little-endian) then W x H opacities; for the
    // mask or the depth buffer W x H bytes.
    std::vector<uint8_t> Data;
};

// Applies an entry; the list number is the list that the reversed step goes to.
using TUndoRedoProc = std::function<void(const TUndoRedoData& entry, int list)>;

class UndoSystem {
public:
    // A new edit on the undo list drops every redo entry of its target.
    void AddUndo(std::unique_ptr<TUndoRedoData> entry, int list, bool isNew);
    // Takes the target's newest entry off `from`, applies it through UndoRedoProc (which files
    // the reverse step on `to`) and frees it; nothing happens when the target has none.
    void UndoRedo(int from, int to, uint16_t target);
    void Undo(uint16_t target) { UndoRedo(UndoList, RedoList, target); }
    void Redo(uint16_t target) { UndoRedo(RedoList, UndoList, target); }
    int32_t GetUndoRedoCount(int list, uint16_t target) const;
    int32_t FindLayer(int list, uint16_t target) const;
    // A layer deleted: its entries go, those of higher layers move one lower.
    void RemoveUndoRedos(uint16_t layer);
    // A layer inserted at `layer`: entries of it and above move one higher. An entry that would
    // move past the last layer number has no layer left to belong to and is dropped.
    void IncreaseUndoLayers(uint16_t layer);
    void ClearUndoRedo();
    void ClearUR(int list);
    const std::vector<std::unique_ptr<TUndoRedoData>>& List(int list) const {
        return URSystem.at(size_t(list));
    }

    TUndoRedoProc UndoRedoProc;

private:
    std::array<std::vector<std::unique_ptr<TUndoRedoData>>, 2> URSystem;
};

enum class TUndoMode { Layer, SideCol, ZBuffer };

// A rectangle in canvas pixels, inclusive; Left -1 when there is none.
struct TUndoRect {
    int32_t Left = -1;
    int32_t Top = -1;
    int32_t Right = -1;
    int32_t Bottom = -1;
    bool Empty() const { return Left < 0; }
};

// The editor's half of undo on one document: the target is chosen by the mode and the frame's
// selected layer. The window runs the undo timer; it is told to restart through RestartTimer and
// reports the timer's state through TimerRunning.
class TUndo {
public:
    TUndo(UndoSystem& store, TSMD& doc);

    void SetFrame(int32_t frame) { frame_ = frame; }
    int32_t FrameIndex() const { return frame_; }
    void SetMode(TUndoMode mode) { mode_ = mode; }

    void UndoAddPixel(int32_t x, int32_t y);
    void UndoAddRect(const TUndoRect& r);
    // The flush: the pending burst becomes an entry and the snapshot is taken again.
    void UpdateUndoData();
    void DoUpdateUndo(int list, bool isNew);
    void TheUndoRedoProc(const TUndoRedoData& entry, int list);
    // The commands: flush when the timer runs, then step the snapshot's target.
    void UndoCommand();
    void RedoCommand();

    bool CanUndo() const { return store_.GetUndoRedoCount(UndoList, Layer) > 0; }
    bool CanRedo() const { return store_.GetUndoRedoCount(RedoList, Layer) > 0; }

    std::vector<uint8_t> Data;
    uint16_t Layer = 0;
    TUndoRect R;

    bool TimerRunning = false;
    std::function<void()> RestartTimer;
    // After a flush: the state of the "Undo" and "Redo" commands.
    std::function<void(bool canUndo, bool canRedo)> EnableCommands;
    // After an entry was applied: the target's view and the preview are shown again.
    std::function<void()> TargetChanged;

private:
    void StartTimer();
    void TakeSnapshot();

    UndoSystem& store_;
    TSMD& doc_;
    int32_t frame_ = 0;
    TUndoMode mode_ = TUndoMode::Layer;
};

} // namespace kelm::content
