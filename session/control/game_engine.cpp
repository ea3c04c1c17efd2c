// The game engine's start and close; see game_engine.h.
#include "session/control/game_engine.h"

#include "core/archive/pak_stacks.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/unicode_string_list.h"
#include "pictures/screenshot.h"
#include "rules/gameinit.h"
#include "sail/compiler/driver.h"
#include "session/control/game_session.h"
#include "session/mission/headless.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"

#include <memory>
#include <string>

namespace kelm {

// Brings the engine up and down around the rules database and the name lists. InitGameEngine
// closes a running engine, reads the rules and then starts the services through EngineHooks, with
// the session's own steps in between. WasGameInit ties the two ends together: it is raised before
// the rules are read and lowered as closing begins, so a second close does nothing.
bool WasGameInit = false;

namespace {

// Calling an empty std::function throws, so a hook left unset is passed over.
void call(const std::function<void()>& f) {
    if (f) f();
}

std::unique_ptr<TUnicodeStringList> load_list(const char* name) {
    auto list = std::make_unique<TUnicodeStringList>();
    list->LoadFromFile(GamePakLocalize(name));
    return list;
}

} // namespace

void LoadNameLists() {
    const std::unique_ptr<TUnicodeStringList> counters = load_list("Texts\\Counters.wri");
    // The counter texts are copied out by position and their list is dropped on return; the other
    // lists stay loaded until FreeNameLists.
    CounterTexts.clear();
    for (int32_t i = 0; i < counters->Count(); ++i)
        CounterTexts.push_back(counters->GetString(i));
    BNames = load_list("Texts\\BNames.wri");
    CharNames = load_list("Texts\\CharName.wri");
    KelmOstrWri = load_list("Texts\\KelmOstr.wri");
    // Outside this mode the three lists are not touched.
    if (JapMode) {
        CharSurNames = load_list("Texts\\AllSurName.wri");
        CharMaleNames = load_list("Texts\\AllMaleName.wri");
        CharFemaleNames = load_list("Texts\\AllFemaleName.wri");
    }
}

void FreeNameLists() {
    CounterTexts.clear();
    for (auto* list :
         {&BNames, &CharNames, &KelmOstrWri, &CharSurNames, &CharMaleNames, &CharFemaleNames})
        list->reset();
}

void InitGameEngine() {
    CloseGameEngine();
    GameInit_LastMode = GameInit_CurrentMode();
    LoadGameOptions();
    if (SetLoadingPhase) SetLoadingPhase(TID_Msg_Loading_GameInit);
    // The rules are loaded from here on, so a failure half-way is undone by CloseGameEngine.
    WasGameInit = true;
    // The tables are emptied first, so that reading starts from nothing.
    free_gameinit();
    read_gameinit();
    LoadNameLists();
    call(EngineHooks.minimap.init);
    call(EngineHooks.sound.init);
    if (SetLoadingPhase) SetLoadingPhase(TID_Msg_Loading_Graphics);
    call(EngineHooks.graphics.init);
    call(EngineHooks.movement.init);
    msg_init();
    call(EngineHooks.mouse.init);
    InitSessionView();
    OpenPlaceholderWindow();
    InitSAIL();
    call(EngineHooks.drawing.init);
    call(EngineHooks.explosions.init);
    InitSideModes();
}

void StartMultiplayerEngine() {
    // Set before the start, so that the choice of rules and each service see the multiplayer form.
    Multiplayer = true;
    InitGameEngine();
}

void CloseGameEngine() {
    if (!WasGameInit) return;
    // Lowered first, so that a call made again while closing returns at once.
    WasGameInit = false;
    call(EngineHooks.sound.close);
    call(EngineHooks.drawing.close);
    call(EngineHooks.mouse.close);
    call(EngineHooks.graphics.close);
    call(EngineHooks.movement.close);
    call(EngineHooks.minimap.close);
    // The units of a game still loaded refer to the rules' tables: they go before the rules do.
    close_session();
    free_gameinit();
    FreeNameLists();
    call(EngineHooks.free_multi_descriptions);
    call(EngineHooks.explosions.close);
    ClosePlaceholderWindow();
}

void RestartGameEngine() {
    // InitGameEngine closes too, but finds the flag down and skips it.
    CloseGameEngine();
    InitGameEngine();
}

} // namespace kelm
