// The face boxes; see face_boxes.h.
#include "front/face_boxes.h"

#include "core/diag/exception.h"
#include "faces/interface/unit_faces.h"
#include "map/unit_info.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <string>

namespace kelm {

std::array<std::unique_ptr<TFaceBox>, 3> FaceBoxes;
std::vector<TMyFace> MyFaces;
int32_t SpectatorViewSide = 0;

namespace {

// The largest face of each type and the gaps between faces.
constexpr int32_t kFaceW[3] = {80, 80, 64}, kFaceH[3] = {100, 64, 64};
constexpr int32_t kGapX = 6, kGapY = 12;

// The larger key is listed first: a living unit is keyed by cislo, one with DeadUnit set by
// trvaninapadu.
int32_t sort_key(const TQVUnit& u) {
    return u.DeadUnit ? u.trvaninapadu : u.cislo;
}

// Sorts MyFaces indexes in place with FaceSortProc, so MyFaces must already hold each index in the
// list.
void order_list(std::vector<int32_t>& list, bool ask_scripts) {
    // The list sort is not stable; a strict order keeps it well defined.
    std::sort(list.begin(), list.end(),
              [](int32_t a, int32_t b) { return FaceSortProc(a, b) < 0; });
    if (ask_scripts && FaceHooks.SortFaceList) {
        const std::vector<int32_t> order = FaceHooks.SortFaceList(list);
        std::vector<int32_t> sorted;
        // The hook returns positions in the sorted list, not MyFaces indexes: for list {4, 7, 9},
        // the order {2, 0} gives {9, 4}. A position left out drops its face, and one out of range
        // is ignored.
        for (int32_t p : order)
            if (p >= 0 && size_t(p) < list.size()) sorted.push_back(list[size_t(p)]);
        list = std::move(sorted);
    }
}

} // namespace

void TFaceBox::GetSizesEtc(int32_t Width, int32_t Height, int32_t& Col, int32_t& Row, int32_t& H,
                           int32_t& W) const {
    // The outputs are zeroed first so that an empty box leaves no stale sizes with the caller.
    Col = Row = H = W = 0;
    if (FaceCount == 0) return;
    const size_t t = size_t(std::clamp(FaceType, 0, 2));
    // FacesFitInRect takes W before H, the reverse of this method's own parameters.
    FacesFitInRect(FaceCount, Width, Height, kFaceW[t], kFaceH[t], kGapX, kGapY, W, H, Col, Row);
}

void CreateFaceBoxes() {
    for (int32_t t = 0; t < 3; ++t)
        FaceBoxes[size_t(t)] = std::make_unique<TFaceBox>(t);
}

// Empties the boxes but keeps them allocated. Indexes and faces go together, since FaceIndexes are
// positions in MyFaces.
void ClearFaceBoxes() {
    for (auto& box : FaceBoxes)
        if (box) {
            box->FaceCount = 0;
            box->FaceIndexes.clear();
        }
    MyFaces.clear();
}

int32_t FaceSortProc(int32_t a, int32_t b) {
    const TQVUnit* A = jednotky[MyFaces[size_t(a)].Index];
    const TQVUnit* B = jednotky[MyFaces[size_t(b)].Index];
    if (!A || !B) return 0;
    const TQVHuman* ha = as_human(A);
    const TQVHuman* hb = as_human(B);
    if (ha && hb) {
        // The threshold of 100 only splits humans into two groups; two on the same side of it, say
        // 100 and 250, fall through to SortNumber.
        if (ha->dulezitost >= 100 && hb->dulezitost < 100) return -1;
        if (hb->dulezitost >= 100 && ha->dulezitost < 100) return 1;
    }
    if (A->SortNumber != B->SortNumber) return A->SortNumber < B->SortNumber ? -1 : 1;
    const int32_t ka = sort_key(*A), kb = sort_key(*B);
    return ka == kb ? 0 : (ka > kb ? -1 : 1);
}

void RefreshFaces(uint32_t now) {
    // CreateFaceBoxes fills all three slots, so testing the first is enough.
    if (!FaceBoxes[0]) CreateFaceBoxes();
    if (jednotky_zmeneny) {
        ClearFaceBoxes();
        jednotky_zmeneny = false;
        // Unit numbers start at 1. Portraits are requested here, before any list is built or
        // handed to the scripts.
        for (int32_t u = 1; u <= njednotek; ++u) {
            const TQVUnit* unit = jednotky[u];
            const TFaceList& face = UnitFaces[size_t(u)];
            if (unit && face.BigFace.empty() && FaceHooks.GenUnitFace) FaceHooks.GenUnitFace(u);
            if (!unit && (!face.BigFace.empty() || !face.BigFace32.empty()))
                throw Exception("Fatal inconsistency detected: Jednotky[" + std::to_string(u) +
                                "] is NIL, but UnitFaces[" + std::to_string(u) + "] IS NOT NIL");
        }
        std::array<std::vector<int32_t>, 3> lists;
        for (int32_t u = 1; u <= njednotek; ++u) {
            const TQVUnit* unit = jednotky[u];
            if (!unit || !(unit->placed || unit->DeadUnit)) continue;
            if (!unit_can_be_controled(unit) &&
                !(ktery_hrac == 9 && unit->strana == SpectatorViewSide))
                continue;
            if (FaceHooks.listed_by_tech_type && !FaceHooks.listed_by_tech_type(*unit)) continue;
            // Any type other than jednclovek and jednvozidlo lands in the third list.
            const int32_t k = unit->FTyp == jednclovek ? 1 : unit->FTyp == jednvozidlo ? 2 : 3;
            MyFaces.push_back({u, k, std::make_unique<TDXFace>()});
            lists[size_t(k - 1)].push_back(int32_t(MyFaces.size()) - 1);
        }
        for (size_t k = 0; k < 3; ++k) {
            // The human list goes to the scripts even when empty; the others only with faces.
            if (k > 0 && lists[k].empty()) continue;
            order_list(lists[k], true);
            // A list skipped above needs no reset, because ClearFaceBoxes has already emptied its
            // box.
            FaceBoxes[k]->FaceIndexes = lists[k];
            FaceBoxes[k]->FaceCount = int32_t(lists[k].size());
        }
    }
    for (TMyFace& my_face : MyFaces) {
        // Runs on every call, also without a rebuild, so a listed number that no longer resolves
        // to a unit throws.
        TQVUnit* unit = unit_by_number(my_face.Index);
        if (!unit) throw Exception("Assertion failure");
        GetUnitIcon(*unit, my_face.Face->LIcon, my_face.Face->RIcon);
        for (size_t k = 1; k <= 4; ++k) {
            uint32_t& state = unit->FlashState[k];
            // The sum is 64-bit so that it cannot wrap near the top of the tick range. An event at
            // 5000 still counts at 6000 and is cleared at 6001.
            if (state != 0 && int64_t(state) + 1000 < int64_t(now)) state = 0;
            const bool lit = state != 0 && (now - my_face.Face->LastFlash[k]) % 400 < 200;
            if (lit != my_face.Face->DoFlash[k]) {
                // Restarting the phase at each switch-on keeps the rhythm: lit at 10000, dark from
                // 10200, lit again at 10400.
                if (lit) my_face.Face->LastFlash[k] = now;
                my_face.Face->DoFlash[k] = lit;
            }
        }
    }
}

} // namespace kelm
