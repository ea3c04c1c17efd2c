/*
 * Edits widen the rectangle R, and a flush cuts that rectangle out of Data, the snapshot taken
 * before the burst, files it as an entry and takes a new snapshot. An undo or redo removes an
 * entry from the store and hands it to UndoRedoProc; TheUndoRedoProc has the matching signature,
 * files the reverse step and then writes the old pixels. Data and Layer belong together and change
 * only in TakeSnapshot, so a new frame or mode takes effect at the next flush. UpdateUndoData must
 * therefore run before the first edit, or there is no snapshot to cut from.
 */
#include "tools/content/undo_system.h"

#include "tools/content/smd.h"

#include <algorithm>

namespace kelm::content {

void UndoSystem::AddUndo(std::unique_ptr<TUndoRedoData> entry, int list, bool isNew) {
    // A new edit makes the target's redo steps meaningless, while other targets keep theirs. Steps
    // filed by an undo or redo come with isNew false, so redoing one step does not erase the
    // remaining ones.
    if (list == UndoList && isNew) {
        auto& redo = URSystem[RedoList];
        const uint16_t target = entry->Layer;
        std::erase_if(redo, [target](const auto& e) { return e->Layer == target; });
    }
    URSystem.at(size_t(list)).push_back(std::move(entry));
}

int32_t UndoSystem::FindLayer(int list, uint16_t target) const {
    const auto& l = URSystem.at(size_t(list));
    // The newest entry is at the back, so the search runs backwards: with entries for layers 1, 2,
    // 1, layer 1 gives index 2. Testing before the decrement keeps the unsigned index from
    // wrapping at 0.
    for (size_t i = l.size(); i-- > 0;)
        if (l[i]->Layer == target) return int32_t(i);
    return -1;
}

void UndoSystem::UndoRedo(int from, int to, uint16_t target) {
    const int32_t i = FindLayer(from, target);
    if (i < 0) return;
    auto& l = URSystem.at(size_t(from));
    // The entry leaves its list before the callback, which may append to the lists; the local
    // pointer keeps it alive until the callback returns.
    std::unique_ptr<TUndoRedoData> entry = std::move(l[size_t(i)]);
    l.erase(l.begin() + i);
    if (UndoRedoProc) UndoRedoProc(*entry, to);
}

int32_t UndoSystem::GetUndoRedoCount(int list, uint16_t target) const {
    const auto& l = URSystem.at(size_t(list));
    return int32_t(
        std::count_if(l.begin(), l.end(), [target](const auto& e) { return e->Layer == target; }));
}

void UndoSystem::RemoveUndoRedos(uint16_t layer) {
    for (auto& l : URSystem) {
        // Erasing comes before renumbering, or the entries moved down into the freed number would
        // be erased too. Removing layer 2 turns 3 into 2 and leaves 1 and the mask's 256 alone.
        std::erase_if(l, [layer](const auto& e) { return e->Layer == layer; });
        for (auto& e : l)
            if (e->Layer > layer && e->Layer <= UndoLastLayer) --e->Layer;
    }
}

void UndoSystem::IncreaseUndoLayers(uint16_t layer) {
    for (auto& l : URSystem) {
        // Entries of layer 255 go first, so that those moved from 254 to 255 by the loop below
        // survive.
        std::erase_if(l, [](const auto& e) { return e->Layer == UndoLastLayer; });
        for (auto& e : l)
            if (e->Layer >= layer && e->Layer < UndoLastLayer) ++e->Layer;
    }
}

void UndoSystem::ClearUR(int list) {
    URSystem.at(size_t(list)).clear();
}

void UndoSystem::ClearUndoRedo() {
    ClearUR(UndoList);
    ClearUR(RedoList);
}

TUndo::TUndo(UndoSystem& store, TSMD& doc) : store_(store), doc_(doc) {}

void TUndo::StartTimer() {
    TimerRunning = true;
    if (RestartTimer) RestartTimer();
}

void TUndo::UndoAddPixel(int32_t x, int32_t y) {
    if (R.Empty()) {
        R = {x, y, x, y};
    } else {
        // The rectangle only grows until a flush: pixels (2, 5) and (7, 3) give left 2, top 3,
        // right 7, bottom 5.
        R.Left = std::min(R.Left, x);
        R.Top = std::min(R.Top, y);
        R.Right = std::max(R.Right, x);
        R.Bottom = std::max(R.Bottom, y);
    }
    StartTimer();
}

void TUndo::UndoAddRect(const TUndoRect& r) {
    if (R.Empty()) {
        R = r;
        StartTimer();
        return;
    }
    // Both corners are inclusive, so adding them as two pixels yields the rectangle that encloses
    // R and r.
    UndoAddPixel(r.Left, r.Top);
    UndoAddPixel(r.Right, r.Bottom);
}

void TUndo::TakeSnapshot() {
    TSMDFrame& f = *doc_.Frame(frame_);
    const size_t plane = doc_.PlaneSize();
    if (mode_ == TUndoMode::SideCol || mode_ == TUndoMode::ZBuffer) {
        auto& buffer = mode_ == TUndoMode::SideCol ? f.SideCol : f.ZBuff;
        // A frame without this buffer gets one filled with zeros, so the snapshot has the one byte
        // per pixel that DoUpdateUndo checks for.
        if (!buffer) buffer = std::vector<uint8_t>(plane, 0);
        Data = *buffer;
        Layer = mode_ == TUndoMode::SideCol ? UndoTargetSideCol : UndoTargetZBuffer;
        return;
    }
    Layer = f.Selected;
    TSMDLayer& layer = f.Layers.at(f.Selected);
    doc_.SetupLayer(layer);
    // All colours come first, low byte first, then all opacities: for 10 pixels, bytes 0 to 19 and
    // 20 to 29. DoUpdateUndo cuts its rows by this layout.
    Data.resize(plane * 3);
    for (size_t p = 0; p < plane; ++p) {
        const uint16_t c = (*layer.RGB16)[p];
        Data[p * 2] = uint8_t(c);
        Data[p * 2 + 1] = uint8_t(c >> 8);
    }
    std::copy(layer.Trans->begin(), layer.Trans->end(), Data.begin() + std::ptrdiff_t(plane * 2));
}

void TUndo::UpdateUndoData() {
    TimerRunning = false;
    // The entry must be cut before TakeSnapshot overwrites the old pixels. The command states come
    // last because CanUndo and CanRedo count by the Layer that TakeSnapshot sets.
    DoUpdateUndo(UndoList, true);
    TakeSnapshot();
    if (EnableCommands) EnableCommands(CanUndo(), CanRedo());
}

void TUndo::DoUpdateUndo(int list, bool isNew) {
    if (R.Empty()) return;
    const int32_t cw = doc_.Width();
    const int32_t ch = doc_.Height();
    // Edits reported outside the canvas touch nothing there; keep only what lies on it.
    const int32_t left = std::max(R.Left, 0);
    const int32_t top = std::max(R.Top, 0);
    const int32_t right = std::min(R.Right, cw - 1);
    const int32_t bottom = std::min(R.Bottom, ch - 1);
    // Cleared before the checks below, so a burst that files nothing does not leak into the next
    // one.
    R = {};
    const size_t plane = size_t(cw) * size_t(ch);
    const bool isLayer = Layer <= UndoLastLayer;
    // The size test also rejects a snapshot that was never taken or that was taken at another
    // canvas size, where the offsets below would be wrong.
    if (left > right || top > bottom || Data.size() != plane * (isLayer ? 3 : 1)) return;
    auto e = std::make_unique<TUndoRedoData>();
    e->X = left;
    e->Y = top;
    e->W = right - left + 1;
    e->H = bottom - top + 1;
    e->Layer = Layer;
    const size_t w = size_t(e->W);
    e->Data.reserve(w * size_t(e->H) * (isLayer ? 3 : 1));
    auto rows = [&](size_t planeStart, size_t bytesPerPixel) {
        for (int32_t y = top; y <= bottom; ++y) {
            // On a canvas 10 wide with top 2 and left 3, the first pixel is 2 * 10 + 3 = 23: its
            // colour starts at byte 46, its opacity at plane * 2 + 23.
            const size_t at = planeStart + (size_t(y) * size_t(cw) + size_t(left)) * bytesPerPixel;
            e->Data.insert(e->Data.end(), Data.begin() + std::ptrdiff_t(at),
                           Data.begin() + std::ptrdiff_t(at + w * bytesPerPixel));
        }
    };
    if (isLayer) {
        rows(0, 2);
        rows(plane * 2, 1);
    } else {
        rows(0, 1);
    }
    store_.AddUndo(std::move(e), list, isNew);
}

void TUndo::TheUndoRedoProc(const TUndoRedoData& entry, int list) {
    const int32_t cw = doc_.Width();
    const int32_t ch = doc_.Height();
    const bool isLayer = entry.Layer <= UndoLastLayer;
    const size_t count = size_t(entry.W) * size_t(entry.H);
    TSMDFrame& f = *doc_.Frame(frame_);
    // The canvas or the layers may have changed since the entry was filed. One that no longer fits
    // changes no pixel and files no reverse step.
    if (entry.X < 0 || entry.Y < 0 || entry.W <= 0 || entry.H <= 0 || entry.X + entry.W > cw ||
        entry.Y + entry.H > ch || entry.Data.size() != count * (isLayer ? 3 : 1) ||
        (isLayer && entry.Layer >= f.Layers.size()))
        return;
    // The reverse step is cut from the snapshot, so the snapshot must match the document and
    // belong to the entry's target. UndoCommand and RedoCommand see to this by flushing first and
    // passing the snapshot's Layer.
    R = {entry.X, entry.Y, entry.X + entry.W - 1, entry.Y + entry.H - 1};
    DoUpdateUndo(list, false);
    const size_t w = size_t(entry.W);
    for (int32_t row = 0; row < entry.H; ++row) {
        const size_t dst = size_t(entry.Y + row) * size_t(cw) + size_t(entry.X);
        const size_t src = size_t(row) * w;
        if (isLayer) {
            TSMDLayer& layer = f.Layers[entry.Layer];
            doc_.SetupLayer(layer);
            for (size_t i = 0; i < w; ++i) {
                (*layer.RGB16)[dst + i] =
                    uint16_t(entry.Data[(src + i) * 2] | (entry.Data[(src + i) * 2 + 1] << 8));
                (*layer.Trans)[dst + i] = entry.Data[count * 2 + src + i];
            }
        } else {
            auto& buffer = entry.Layer == UndoTargetSideCol ? f.SideCol : f.ZBuff;
            if (!buffer) buffer = std::vector<uint8_t>(doc_.PlaneSize(), 0);
            std::copy_n(entry.Data.begin() + std::ptrdiff_t(src), w,
                        buffer->begin() + std::ptrdiff_t(dst));
        }
    }
    f.Edited = true;
    if (TargetChanged) TargetChanged();
    // Takes the restored pixels as the new snapshot. DoUpdateUndo has already emptied R, so this
    // flush files no further entry.
    UpdateUndoData();
}

void TUndo::UndoCommand() {
    // The pending burst becomes an entry first and is then the step undone; otherwise
    // TheUndoRedoProc would overwrite its rectangle.
    if (TimerRunning) UpdateUndoData();
    store_.Undo(Layer);
}

void TUndo::RedoCommand() {
    // If the flush files a new edit, that edit clears the target's redo entries and the redo below
    // finds nothing.
    if (TimerRunning) UpdateUndoData();
    store_.Redo(Layer);
}

} // namespace kelm::content
