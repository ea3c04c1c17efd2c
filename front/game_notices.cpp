// The game's notices to the local player; see game_notices.h.
#include "front/game_notices.h"

#include "core/text/lang_texts.h"
#include "drawing/frame_prepare.h"
#include "front/face_boxes.h"
#include "front/hint_bar.h"
#include "map/fog_of_war.h"
#include "platform/clock.h"
#include "platform/utf.h"
#include "rules/game_data.h"
#include "session/multi_def.h"

namespace kelm {

namespace {

constexpr int32_t kCannotPayText = 455;
// The hint bar's kind of a hint about one of the player's units.
constexpr int32_t kUnitHintType = 2;

} // namespace

void ConstructRefused(TQVUnit& factory) {
    const std::u16string text = LangGetString(kCannotPayText);
    AddHint(text, 10000, kUnitHintType, factory.xs, factory.ys);
    SetInterfaceHint(factory.strana, text, 3000, false);
    factory.FlashState[1] = platform::GetTickCount() + 1000;
}

void HintAtHex(int32_t text, int32_t ms, int32_t x, int32_t y) {
    AddHint(LangGetString(text), static_cast<uint32_t>(ms > 0 ? ms : 0), 0, x, y);
}

void BecomeSpectator() {
    SpectatorViewSide = 0;
    zmena_zobr_fogu();
    draw_repaint();
}

std::u16string MultiplayerPlayerName(int32_t position) {
    if (position < 0 || position >= MultiDef.PlayerCount ||
        position >= static_cast<int32_t>(MultiDef.Players.size()))
        return {};
    return platform::Utf8ToUtf16(MultiDef.Players[static_cast<size_t>(position)].Name);
}

} // namespace kelm
