// The KGUI Lua API's functions, constants and registration; the property table is in
// kgui_lua_props.cpp.
#include "kgui/kgui_lua.h"

#include "core/diag/debug_log.h"
#include "core/text/wide_string.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_lua_args.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_scroll.h"
#include "kgui/kgui_unitlist.h"
#include "lua/lua_instance.h"
#include "platform/utf.h"
#include "render/frame_digest.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelm {

using namespace kgui_lua;

namespace {

// --- error handling around every API function ---

int32_t apiDepth = 0;
// The first error recorded during the running API function, empty while there is none.
// KGUI_SErr_CB fills it and Api raises it. A recorded text holds at least the " - " between name
// and message, so being empty is a reliable sign of no error.
std::string pendingError;

// Runs the function's body with the GUI busy (elements deleted meanwhile are freed at the end)
// and raises the error SError recorded, once nothing of C++ is left on this frame. A function
// that may change what the GUI shows has the next frame drawn.
template <int (*Body)(lua_State*), bool Changes = true> int Api(lua_State* L) {
    // With Changes false the wrapper wakes nothing. That suits functions that only read, and
    // kgui_set, which decides for itself after comparing the property before and after.
    if constexpr (Changes) FrameDigest.Wake();
    // Both results outlive the inner block on purpose: the string and the busy guard must have run
    // their destructors before lua_error leaves the function, because a jump out of it may skip
    // them.
    int results = 0;
    bool raise = false;
    {
        // Calls can nest: a body may run a script callback that calls another API function. The
        // outer call's error is put aside so that the inner call starts with none, and line by
        // line both stay apart: if the outer body recorded A and the inner one records B, B is
        // raised inside the callback and A returns to pendingError afterwards.
        std::string outer;
        outer.swap(pendingError);
        {
            // Element pointers the body holds stay usable to its end, even when a callback
            // destroys the element, because the guard delays the freeing until this block closes.
            KGUI_Busy busy;
            // A count rather than a flag, since an inner call that ends must leave the outer one
            // still marked as running. It falls again after Body returns, so a body should record
            // its errors and return normally.
            ++apiDepth;
            results = Body(L);
            --apiDepth;
        }
        if (!pendingError.empty()) {
            // The message goes onto the Lua stack while the string still exists. lua_error takes
            // the topmost value as the error, so whatever results Body pushed below it are lost to
            // the script.
            PushText(L, pendingError);
            raise = true;
        }
        // Puts back the enclosing call's error, or the empty text at the outermost level, so that
        // an error already raised cannot be raised a second time.
        pendingError.swap(outer);
    }
    // lua_error does not return; the return statement just satisfies the function's type.
    if (raise) return lua_error(L);
    return results;
}

// A null result means the failure has been reported already, so callers return without a report of
// their own. The argument's type is not tested here; OneArg, NArgs and TwoNumbers do that for the
// first argument.
TKGUI_Element* Find(lua_State* L, int i, const char* name) {
    const int32_t id = Int(L, i);
    TKGUI_Element* e = KGUI_Registry.GetElement(id);
    if (!e) Report(name, "Unable to find Element with ID <" + std::to_string(id) + ">");
    return e;
}

// The checks of the one-argument functions: an argument, a number, a live element.
TKGUI_Element* OneArg(lua_State* L, const char* name) {
    // The count is tested before the type, so a call without arguments is reported as too few
    // parameters and not as a wrong type.
    if (lua_gettop(L) < 1) {
        Report(name, "Less than 1 params");
        return nullptr;
    }
    if (!IsNumber(L, 1)) {
        Report(name, "param 1 is not a number");
        return nullptr;
    }
    return Find(L, 1, name);
}

// At least n arguments, the first a number, naming a live element.
TKGUI_Element* NArgs(lua_State* L, int n, const char* name) {
    // The other arguments are counted but their types are not tested; the caller reads them as it
    // needs.
    if (lua_gettop(L) < n) {
        Report(name, "Less than " + std::to_string(n) + " params");
        return nullptr;
    }
    if (!IsNumber(L, 1)) {
        Report(name, "param 1 is not a number");
        return nullptr;
    }
    return Find(L, 1, name);
}

// The checks of kgui_set, kgui_get and the callback functions.
TKGUI_Element* TwoNumbers(lua_State* L, int least, const char* name) {
    if (lua_gettop(L) < least) {
        Report(name, "Less than " + std::to_string(least) + " params");
        return nullptr;
    }
    // Just the element id and the property or callback number are tested. The third argument of
    // kgui_set may be of various types, so its check is left to the property's own setter.
    if (!IsNumber(L, 1) || !IsNumber(L, 2)) {
        Report(name, "param 1 and/or 2 is not a number");
        return nullptr;
    }
    return Find(L, 1, name);
}

// The callbacks accepted for elements of every kind. Those left out, such as CHECKED, PROGRESS,
// INDEXSET and the ITEM callbacks, depend on the element's HasKindCallback, so a new callback
// number must be added either here or in the kinds that run it.
bool IsBaseCallback(int32_t n) {
    switch (n) {
    case CALLBACK_MOUSEOVER:
    case CALLBACK_MOUSELEAVE:
    case CALLBACK_MOUSEDOWN:
    case CALLBACK_MOUSEMOVE:
    case CALLBACK_MOUSEUP:
    case CALLBACK_MOUSEMOVEANY:
    case CALLBACK_RESIZED:
    case CALLBACK_MOUSEUPANY:
    case CALLBACK_MOUSECLICK:
    case CALLBACK_KEYDOWN:
    case CALLBACK_KEYUP:
    case CALLBACK_ANIMEND:
    case CALLBACK_DISABLED:
    case CALLBACK_HIDDEN:
    case CALLBACK_MOUSEDBLCLICK:
    case CALLBACK_KEYPRESS:
    case CALLBACK_MOUSEWHEEL:
    case CALLBACK_VISIBILITY:
        return true;
    default:
        return false;
    }
}

// --- element functions ---

int kgui_create(lua_State* L) {
    if (lua_gettop(L) < 1 || !IsNumber(L, 1)) {
        Report("KGUI_Create", "Less than one param or param is not a number");
        return 0;
    }
    const int32_t type = Int(L, 1);
    // Without a numeric second argument the parent is 0, the value scripts also know as the
    // constant desktop. A true third argument overrides whatever parent was given: kgui_create(1,
    // 5, true) asks for parent -1, not 5.
    int32_t parent = lua_gettop(L) >= 2 && IsNumber(L, 2) ? Int(L, 2) : 0;
    if (lua_gettop(L) >= 3 && Bool(L, 3)) parent = -1;
    // Tested before the element is made, so a refusal leaves nothing behind to be removed.
    if (KGUI_Registry.NestsTooDeep(parent)) {
        Report("KGUI_Create", "Element with ID <" + std::to_string(parent) + "> lies " +
                                  std::to_string(KGUI_MAX_NESTING) +
                                  " levels deep: no element is made inside it");
        return 0;
    }
    TKGUI_Element* e = KGUI_Registry.CreateElement(type, parent);
    if (!e) {
        Report("KGUI_Create", "<" + std::to_string(type) + "> is not a valid TYPE");
        return 0;
    }
    // The id is the script's handle on the element: the other element functions take it as their
    // first argument and look it up again on each call.
    lua_pushinteger(L, e->FID);
    return 1;
}

int kgui_delete(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_Element_Delete");
    if (!e) return 0;
    // The desktop is refused because the rest of the API relies on it, for instance for the mouse
    // position and the key states.
    if (e == KGUIDesktop.get()) {
        Report("KGUI_Element_Delete", "Unable to delete Desktop.....");
        return 0;
    }
    e->Destroy();
    // The ids are sent after the destruction, so that the scripts hear of elements that are
    // already gone. The same order holds in the other functions that may destroy elements.
    KGUI_Registry.SendDeletedIDsToLUA();
    return 0;
}

// Unlike kgui_delete this does not refuse the desktop: the named element stays and loses just its
// children.
int kgui_deletechildren(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_Element_DeleteChildren");
    if (!e) return 0;
    e->DeleteChildren();
    KGUI_Registry.SendDeletedIDsToLUA();
    return 0;
}

int kgui_exists(lua_State* L) {
    // Reports nothing, so a script can test an id it is unsure of without raising an error. A
    // missing argument, a value that is no number and the id of a deleted element all give false.
    lua_pushboolean(L, IsNumber(L, 1) && KGUI_Registry.GetElement(Int(L, 1)) != nullptr);
    return 1;
}

// Whether the values at the two stack indexes read alike: equal plain values, or tables (a
// colour, a rectangle) whose fields are equal plain values.
bool SameReading(lua_State* L, int a, int b) {
    // Settles plain values, and two references to one table. Two separate tables are unequal here
    // even with the same contents, so they go on to the comparison by field. The indexes must be
    // counted from the bottom of the stack, since the pushes below would shift negative ones.
    if (lua_rawequal(L, a, b)) return true;
    if (!lua_istable(L, a) || !lua_istable(L, b)) return false;
    // A quick way out for lists of different length; fields with names do not count towards this
    // length.
    if (lua_rawlen(L, a) != lua_rawlen(L, b)) return false;
    // Both directions are needed. For {r=1} and {r=1, g=2} the first pass finds every field of the
    // first table in the second; the second pass finds that g has no partner and gives false.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        lua_pushnil(L);
        while (lua_next(L, from) != 0) {
            // lua_rawget replaces the key it looks up, so it gets a copy; the original must stay
            // on the stack for the next lua_next.
            lua_pushvalue(L, -2);
            lua_rawget(L, to);
            // Fields that are themselves tables are compared by identity, so two separately built
            // inner tables count as different. In kgui_set that errs on the side of drawing a
            // frame.
            const bool same = lua_rawequal(L, -1, -2) != 0;
            // Removes the two values and leaves the key on top, as lua_next expects.
            lua_pop(L, 2);
            if (!same) {
                // Leaving in the middle of the loop, the key must go too, or each difference found
                // would leave one value more on the stack.
                lua_pop(L, 1);
                return false;
            }
        }
    }
    return true;
}

// Registered without the automatic wake: the next frame is drawn when the property may have
// changed, which is judged by reading it before and after the set.
int kgui_set(lua_State* L) {
    TKGUI_Element* e = TwoNumbers(L, 3, "KGUI_Set");
    if (!e) return 0;
    const int32_t prop = Int(L, 2);
    const PropEntry* p = FindProp(prop);
    // A property can be in the table without a setter; setting it is reported in the same way as
    // an unknown number.
    if (!p || !p->set) {
        Report("KGUI_Set", "<" + std::to_string(prop) + "> is not a valid PROP");
        return 0;
    }
    // A property read back as a constant (the attached bars, the shader) cannot tell whether the
    // set changed anything.
    const bool readsItsValue =
        prop != PROP_SCROLLBAR && prop != PROP_SCROLLBAR2 && prop != PROP_SHADER;
    // Nothing useful can be compared here, so the set counts as a change whatever it did.
    if (!p->get || !readsItsValue) {
        FrameDigest.Wake();
        p->set(L, e);
        return 0;
    }
    // Scripts set the same texts and colours on every pass of their loops: a set that leaves the
    // property as it read before changes nothing on the screen, and lets a still picture rest. A
    // property that reads back no value (a rotation, a blend function) always counts as changed.
    const int top = lua_gettop(L);
    // The getter leaves its values on the stack and gives their number. They stay there during the
    // set, so the second reading lands directly above them.
    const int before = p->get(L, e);
    p->set(L, e);
    const int after = p->get(L, e);
    // With three arguments and a getter that gives two values, the first reading lies at 4 and 5
    // and the second at 6 and 7, so the loop compares 4 with 6 and 5 with 7. A different number of
    // values is a change already.
    bool same = before > 0 && before == after;
    for (int i = 1; same && i <= before; ++i)
        same = SameReading(L, top + i, top + before + i);
    // Drops both readings, leaving the stack as the script's arguments made it.
    lua_settop(L, top);
    if (!same) FrameDigest.Wake();
    return 0;
}

int kgui_get(lua_State* L) {
    TKGUI_Element* e = TwoNumbers(L, 2, "KGUI_Get");
    if (!e) return 0;
    const int32_t prop = Int(L, 2);
    const PropEntry* p = FindProp(prop);
    if (!p || !p->get) {
        Report("KGUI_Get", "<" + std::to_string(prop) + "> is not a valid PROP");
        return 0;
    }
    // The getter's count of pushed values becomes the number of Lua results, so a property may
    // give the script more than one.
    return p->get(L, e);
}

int kgui_setcallback(lua_State* L) {
    TKGUI_Element* e = TwoNumbers(L, 3, "KGUI_SetCallback");
    if (!e) return 0;
    const int32_t n = Int(L, 2);
    // Guards the indexing of FCallbacks below, which has no range check of its own.
    if (n < 0 || n >= KGUI_CALLBACK_COUNT) {
        Report("KGUI_SetCallback", "<" + std::to_string(n) + "> is not a valid CALLBACK");
        return 0;
    }
    // A valid callback that the element's kind does not run is ignored without a report: ITEMADDED
    // set on a TKGUI_Listbox is not stored, while the same call on a TKGUI_CustomListBox is.
    if (IsBaseCallback(n) || e->HasKindCallback(n))
        e->FCallbacks[static_cast<size_t>(n)] = Text(L, 3);
    return 0;
}

int kgui_getcallback(lua_State* L) {
    TKGUI_Element* e = TwoNumbers(L, 2, "kgui_getcallback");
    if (!e) {
        // Every path pushes one text. It reaches the script as long as no error was recorded;
        // otherwise Api raises the error in its place.
        lua_pushliteral(L, "");
        return 1;
    }
    const int32_t n = Int(L, 2);
    if (n < 0 || n >= KGUI_CALLBACK_COUNT) {
        Report("KGUI_GetCallback", "<" + std::to_string(n) + "> is not a valid CALLBACK");
        lua_pushliteral(L, "");
        return 1;
    }
    // A callback the kind does not run reads as an empty text, the same as one that was not set.
    if (IsBaseCallback(n) || e->HasKindCallback(n))
        PushText(L, e->FCallbacks[static_cast<size_t>(n)]);
    else
        lua_pushliteral(L, "");
    return 1;
}

int kgui_setkeyboardfocus(lua_State* L) {
    if (lua_gettop(L) < 1) {
        Report("KGUI_SetKeyboardFocus", "Less than 1 params");
        return 0;
    }
    if (!IsNumber(L, 1)) {
        Report("KGUI_SetKeyboardFocus", "param 1 is not a number");
        return 0;
    }
    const int32_t id = Int(L, 1);
    // A negative id takes the focus away from all elements. An id that names no live element does
    // the same, without a report, because the lookup then gives null.
    KGUI_KeyboardEle = id < 0 ? nullptr : KGUI_Registry.GetElement(id);
    if (KGUIDesktop) KGUIDesktop->ResetKeys2();
    return 0;
}

// One body serves both directions; Front picks the call and the name used in reports.
template <bool Front> int kgui_tofront(lua_State* L) {
    const char* name = Front ? "KGUI_BringToFront" : "KGUI_SendToBack";
    if (lua_gettop(L) < 1 || !IsNumber(L, 1)) {
        Report(name, "Less than one param or param is not a number");
        return 0;
    }
    TKGUI_Element* e = Find(L, 1, name);
    if (!e) return 0;
    if (Front)
        e->BringToFront();
    else
        e->SendToBack();
    return 0;
}

int kgui_scrollbox_xyreset(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_Scrollbox_XYReset");
    // A negative id is passed over even when it names a live element, and so is an element that is
    // not a scroll box; neither is reported.
    if (e && Int(L, 1) >= 0)
        if (auto* box = dynamic_cast<TKGUI_ScrollBox*>(e)) box->ResetPosXY();
    return 0;
}

int kgui_forcetextures(lua_State* L) {
    if (TKGUI_Element* e = OneArg(L, "KGUI_forcetextures")) e->ForceTextures();
    return 0;
}

int kgui_reloadtextures(lua_State*) {
    // Takes no arguments and works from the desktop downward. The order matters: freeing after
    // forcing would throw away what was just loaded.
    if (KGUIDesktop) {
        KGUIDesktop->FreeTextures();
        KGUIDesktop->ForceTextures();
    }
    return 0;
}

// dynamic_cast of a null pointer gives null, so the one test covers both a failed argument check,
// already reported, and an element that is no label, which is ignored. The list functions below
// use the same form.
int kgui_autosizecheck(lua_State* L) {
    if (auto* l = dynamic_cast<TKGUI_Label*>(OneArg(L, "KGUI_autosizecheck")))
        l->DoAutoSizeCheck(true);
    return 0;
}

int KGUI_settextureid(lua_State* L) {
    TKGUI_Element* e = NArgs(L, 6, "KGUI_settextureid");
    if (e)
        e->SetTextureID(static_cast<uint32_t>(Int(L, 2)), Int(L, 3), Int(L, 4), Int(L, 5),
                        Int(L, 6));
    return 0;
}

// The position in desktop coordinates, 0 while there is no desktop. Callers subtract the element's
// absolute position to get coordinates inside it.
double MouseX() {
    return KGUIDesktop ? KGUIDesktop->FMouseX : 0;
}

double MouseY() {
    return KGUIDesktop ? KGUIDesktop->FMouseY : 0;
}

int KGUI_mouseoverelement(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_mouseoverelement");
    // InArea expects coordinates relative to the element: with the mouse at 130 and the element's
    // left edge at 100 it is asked about 30. The test of e comes first, so a failed lookup gives
    // false without touching the element.
    lua_pushboolean(L, e && e->InArea(KGUI_Trunc(MouseX() - e->GetAbsX()),
                                      KGUI_Trunc(MouseY() - e->GetAbsY())));
    return 1;
}

int KGUI_mouseoverelementx(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_mouseoverelementX");
    // The result is a whole number, or false when the element was not found, so a script can tell
    // "no element" from an offset of 0.
    if (e)
        lua_pushinteger(L, KGUI_Trunc(MouseX() - e->GetAbsX()));
    else
        lua_pushboolean(L, false);
    return 1;
}

int KGUI_mouseoverelementy(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_mouseoverelementY");
    // The offset keeps its fraction here: a distance of 30.5 is given as 30.5, where the x
    // function gives 30.
    if (e)
        lua_pushnumber(L, MouseY() - e->GetAbsY());
    else
        lua_pushboolean(L, false);
    return 1;
}

int KGUI_scrollbar_scroll(lua_State* L) {
    TKGUI_Element* e = NArgs(L, 2, "KGUI_scrollbar_scroll");
    if (!e) return 0;
    auto* bar = dynamic_cast<TKGUI_Scrollbar*>(e);
    if (!bar) {
        Report("KGUI_scrollbar_scroll", "Element is not a scrollbar!!!!!");
        return 0;
    }
    // The amount is narrowed to 16 bits, so it has to lie between -32768 and 32767 to arrive
    // unchanged.
    bar->MouseWheelScroll(static_cast<int16_t>(Int(L, 2)));
    return 0;
}

int KGUI_getabsx(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_absX");
    if (!e) return 0;
    lua_pushnumber(L, e->GetAbsX());
    return 1;
}

int KGUI_getabsy(lua_State* L) {
    TKGUI_Element* e = OneArg(L, "KGUI_GetAbsY");
    if (!e) return 0;
    lua_pushnumber(L, e->GetAbsY());
    return 1;
}

int KGUI_inarea(lua_State* L) {
    TKGUI_Element* e = NArgs(L, 3, "KGUI_inarea");
    if (!e) return 0;
    // The two numbers are coordinates inside the element, not on the desktop, as in
    // KGUI_mouseoverelement.
    lua_pushboolean(L, e->InArea(Int(L, 2), Int(L, 3)));
    return 1;
}

int KGUI_inareaofelement(lua_State* L) {
    TKGUI_Element* e = NArgs(L, 4, "KGUI_inareaofelement");
    if (!e) return 0;
    // The second element gets its own lookup and report, so the message names whichever id was not
    // found.
    TKGUI_Element* other = Find(L, 2, "KGUI_inareaofelement");
    if (!other) return 0;
    lua_pushboolean(L, e->InAreaOfElement(Int(L, 3), Int(L, 4), other));
    return 1;
}

int KGUI_getkeystate(lua_State* L) {
    // Without a desktop, or with an argument that is no number, the key counts as up and nothing
    // is reported.
    lua_pushboolean(L, KGUIDesktop && IsNumber(L, 1) && KGUIDesktop->GetKey(Int(L, 1)));
    return 1;
}

int KGUI_setparent(lua_State* L) {
    TKGUI_Element* e = NArgs(L, 2, "KGUI_setparent");
    if (!e) return 0;
    TKGUI_Element* parent = KGUI_Registry.GetElement(Int(L, 2));
    // The move is tried first and the reason for a refusal worked out afterwards, just for the
    // report. Special elements are left where they are in silence.
    if (e->ChangeParent(parent) || e->FSpecial) return 0;
    // An id that names no element leaves parent null; the depth test then measures from the
    // desktop.
    const TKGUI_Element* inside = parent ? parent : KGUIDesktop.get();
    // Two refusals are told apart. If the new parent lies within e, the move would close a loop,
    // and that message wins even where the depth would be too great as well; otherwise the nesting
    // limit is named.
    if (inside && !KGUI_IsWithin(inside, e) && KGUI_NestsTooDeepUnder(inside, e))
        Report("KGUI_setparent", "Element <" + std::to_string(e->FID) +
                                     "> would nest deeper than " +
                                     std::to_string(KGUI_MAX_NESTING) + " levels under element <" +
                                     std::to_string(Int(L, 2)) + ">");
    else
        Report("KGUI_setparent", "Element with ID <" + std::to_string(Int(L, 2)) +
                                     "> lies inside element <" + std::to_string(e->FID) + ">");
    return 0;
}

// The functions of the custom list box and the unit list act on their own kind only: an element
// of another kind does not change (the argument checks still report). Rows destroyed meanwhile
// are reported to the scripts.
int KGUI_customlistbox_additem(lua_State* L) {
    // The new item's index is not handed to the script, which gets no result from this call.
    if (auto* list = dynamic_cast<TKGUI_CustomListBox*>(NArgs(L, 2, "KGUI_CustomListBox_AddItem")))
        list->AddItem(Text(L, 2));
    KGUI_Registry.SendDeletedIDsToLUA();
    return 0;
}

int KGUI_customlistbox_deleteitem(lua_State* L) {
    if (auto* list =
            dynamic_cast<TKGUI_CustomListBox*>(NArgs(L, 2, "KGUI_CustomListBox_DeleteItem")))
        list->DeleteItem(Int(L, 2));
    KGUI_Registry.SendDeletedIDsToLUA();
    return 0;
}

// The index in the loop falls by at least one per step. With 5 items, if the callback for item 4
// removes two more, 2 are left and the next index is min(3, 1) = 1 instead of one past the end.
// Items that a callback adds cannot keep the loop running for ever, but some may remain
// afterwards.
int KGUI_customlistbox_clearitems(lua_State* L) {
    if (auto* list =
            dynamic_cast<TKGUI_CustomListBox*>(NArgs(L, 1, "KGUI_CustomListBox_ClearItems"))) {
        // Callbacks may change the items: each step deletes the last one left.
        for (int32_t i = list->GetItemCount() - 1; i >= 0 && !list->Destroyed();
             i = std::min(i - 1, list->GetItemCount() - 1))
            list->DeleteItem(i);
        // A callback may have destroyed the list on the way; its memory is still held by the busy
        // guard in Api, so asking Destroyed is valid here.
        if (!list->Destroyed()) list->SetItemIndex(-1);
    }
    KGUI_Registry.SendDeletedIDsToLUA();
    return 0;
}

int KGUI_unitlist_sort(lua_State* L) {
    if (auto* list = dynamic_cast<TKGUI_UnitList*>(NArgs(L, 2, "KGUI_unitlist_sort")))
        list->DoSort(Text(L, 2));
    return 0;
}

int KGUI_unitlist_sortresult(lua_State* L) {
    // Just stores a number in the list, which is why this function is registered as changing
    // nothing on the screen.
    if (auto* list = dynamic_cast<TKGUI_UnitList*>(NArgs(L, 2, "KGUI_unitlist_sortresult")))
        list->FSortResult = Int(L, 2);
    return 0;
}

// --- wide-string helpers (UTF-8 in and out) ---

int KGUI_widesub(lua_State* L) {
    // Positions count UTF-16 units from 1 and include both ends: for "abcdef", 2 and 4 give
    // substr(1, 3), "bcd". A character outside the basic plane takes two positions, so a cut can
    // fall between its halves.
    const std::u16string s = WideText(L, 1);
    const auto len = static_cast<int64_t>(s.size());
    // A start below 1 becomes 1. Negative positions do not count from the end as they do in Lua's
    // string.sub; a negative end gives an empty text.
    const int64_t first = std::max<int64_t>(1, Int(L, 2));
    const int64_t last =
        lua_gettop(L) >= 3 && !lua_isnil(L, 3) ? std::min<int64_t>(len, Int(L, 3)) : len;
    // Catches an empty text, a start past the end and a reversed range. After it 1 <= first <=
    // last <= len holds, so substr cannot throw and the length is at least 1.
    if (first > last) {
        lua_pushliteral(L, "");
        return 1;
    }
    PushWide(L, s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
    return 1;
}

int KGUI_widelen(lua_State* L) {
    // Counts UTF-16 units where Lua's # counts bytes: "é" in UTF-8 has 2 bytes and gives 1, while
    // a character outside the basic plane gives 2.
    lua_pushinteger(L, static_cast<lua_Integer>(WideText(L, 1).size()));
    return 1;
}

int KGUI_utf8(lua_State* L) {
    // Makes a text of a single UTF-16 unit from the low 16 bits of the number: 0x20AC gives the
    // euro sign, and 65601, which is 65536 + 65, gives "A".
    PushWide(L, std::u16string(1, static_cast<char16_t>(Int(L, 1) & 0xFFFF)));
    return 1;
}

template <bool Upper> int KGUI_widecase(lua_State* L) {
    const std::u16string s = WideText(L, 1);
    PushWide(L, Upper ? Tnt_WideUpperCase(s) : WideLowerCase(s));
    return 1;
}

int KGUI_widetrim(lua_State* L) {
    PushWide(L, WideTrim(WideText(L, 1)));
    return 1;
}

int KGUI_widetrimleft(lua_State* L) {
    PushWide(L, WideTrimLeft(WideText(L, 1)));
    return 1;
}

int KGUI_widetrimright(lua_State* L) {
    PushWide(L, WideTrimRight(WideText(L, 1)));
    return 1;
}

struct Function {
    const char* name;
    lua_CFunction fn;
};

// The one list behind both the registration and KGUI_LuaFunctionNames. Each body goes in through
// Api; without it a reported error would be logged or left to an enclosing call instead of being
// raised. When adding an entry, pass false just for a function that leaves the picture alone or
// wakes the digest itself: a wrong true costs a frame, a wrong false can leave an old picture
// standing. Lua names are case-sensitive, so the mixed spelling matters to scripts.
const Function kFunctions[] = {
    {"kgui_create", Api<kgui_create>},
    {"kgui_delete", Api<kgui_delete>},
    {"kgui_deletechildren", Api<kgui_deletechildren>},
    {"kgui_exists", Api<kgui_exists, false>},
    {"kgui_set", Api<kgui_set, false>},
    {"kgui_get", Api<kgui_get, false>},
    {"kgui_setcallback", Api<kgui_setcallback>},
    {"kgui_getcallback", Api<kgui_getcallback, false>},
    {"kgui_setkeyboardfocus", Api<kgui_setkeyboardfocus>},
    {"kgui_bringtofront", Api<kgui_tofront<true>>},
    {"kgui_sendtoback", Api<kgui_tofront<false>>},
    {"kgui_scrollbox_xyreset", Api<kgui_scrollbox_xyreset>},
    {"kgui_forcetextures", Api<kgui_forcetextures>},
    {"kgui_reloadtextures", Api<kgui_reloadtextures>},
    {"kgui_autosizecheck", Api<kgui_autosizecheck>},
    {"KGUI_settextureid", Api<KGUI_settextureid>},
    {"KGUI_mouseoverelement", Api<KGUI_mouseoverelement, false>},
    {"KGUI_mouseoverelementx", Api<KGUI_mouseoverelementx, false>},
    {"KGUI_mouseoverelementy", Api<KGUI_mouseoverelementy, false>},
    {"KGUI_scrollbar_scroll", Api<KGUI_scrollbar_scroll>},
    {"KGUI_getabsx", Api<KGUI_getabsx, false>},
    {"KGUI_getabsy", Api<KGUI_getabsy, false>},
    {"KGUI_customlistbox_additem", Api<KGUI_customlistbox_additem>},
    {"KGUI_customlistbox_deleteitem", Api<KGUI_customlistbox_deleteitem>},
    {"KGUI_customlistbox_clearitems", Api<KGUI_customlistbox_clearitems>},
    {"KGUI_inarea", Api<KGUI_inarea, false>},
    {"KGUI_inareaofelement", Api<KGUI_inareaofelement, false>},
    {"KGUI_unitlist_sort", Api<KGUI_unitlist_sort>},
    {"KGUI_unitlist_sortresult", Api<KGUI_unitlist_sortresult, false>},
    {"KGUI_getkeystate", Api<KGUI_getkeystate, false>},
    {"KGUI_setparent", Api<KGUI_setparent>},
    {"KGUI_widesub", Api<KGUI_widesub, false>},
    {"KGUI_widelen", Api<KGUI_widelen, false>},
    {"KGUI_utf8", Api<KGUI_utf8, false>},
    {"KGUI_wideuppercase", Api<KGUI_widecase<true>, false>},
    {"KGUI_widelowercase", Api<KGUI_widecase<false>, false>},
    {"KGUI_widetrim", Api<KGUI_widetrim, false>},
    {"KGUI_widetrimleft", Api<KGUI_widetrimleft, false>},
    {"KGUI_widetrimright", Api<KGUI_widetrimright, false>},
};

// The position is the number scripts get: X is PROP_X = 0 and TEXTURE is PROP_TEXTURE = 9. The
// order must therefore match the PROP_ constants of the C++ side. A surplus name fails to compile,
// but a missing one leaves a null pointer at the end, which KGUI_LuaConstants would then read.
const char* const kPropNames[KGUI_PROP_COUNT] = {"X",
                                                 "Y",
                                                 "W",
                                                 "H",
                                                 "COL1",
                                                 "COL2",
                                                 "FONT_COL",
                                                 "FONT_NAME",
                                                 "GRADIENT",
                                                 "TEXTURE",
                                                 "TEXT",
                                                 "VISIBLE",
                                                 "ANCHOR",
                                                 "HALIGN",
                                                 "NOMOUSEEVT",
                                                 "TEXTURE2",
                                                 "CHECKED",
                                                 "MINMAX",
                                                 "PROGRESS",
                                                 "ALPHA",
                                                 "SCROLLBAR",
                                                 "INDEX",
                                                 "HIGHLIGHTCOL",
                                                 "DISABLED",
                                                 "FONT_COL_DISABLED",
                                                 "FONT_COL_OVER",
                                                 "AUTOSIZE",
                                                 "BEVEL",
                                                 "BEVEL_COL1",
                                                 "BEVEL_COL2",
                                                 "GLYPH",
                                                 "GLYPH_ALIGN",
                                                 "LINE",
                                                 "WORDWRAP",
                                                 "TEXTCASE",
                                                 "TEXTURE_BLEND",
                                                 "SHADER",
                                                 "TILE",
                                                 "SCROLLBAR2",
                                                 "VALIGN",
                                                 "VERTICAL",
                                                 "FALLBTEXTURE",
                                                 "GRADIENT_COL1",
                                                 "GRADIENT_COL2",
                                                 "ITEMHEIGHT",
                                                 "AUTOHIDESCROLL",
                                                 "EDGES",
                                                 "SHADOWTEXT",
                                                 "NOMOUSEEVTTHIS",
                                                 "STRIKETHROUGH",
                                                 "UNDERLINE",
                                                 "TEXTURE3",
                                                 "FONT_COL_BACK",
                                                 "BORDER_SIZE",
                                                 "BORDER_TYPE",
                                                 "BORDER_COLOUR",
                                                 "ANIM_LOOP",
                                                 "ANIM_PLAY",
                                                 "OVERDRAW",
                                                 "SUBTEXTURE",
                                                 "SUBCOORDS",
                                                 "HINT",
                                                 "AUTOMAXWIDTH",
                                                 "INVALIDCHARS",
                                                 "NOHIGHLIGHT",
                                                 "EDGES_TEXTURE",
                                                 "ABS_X",
                                                 "ABS_Y",
                                                 "SCISSOR",
                                                 "TAG",
                                                 "OUTLINE",
                                                 "TOPDOWN",
                                                 "TEXTURE_LINEAR",
                                                 "DOWN_PIXELS",
                                                 "MOUSEOVERCOL",
                                                 "SCISSOR_BORDER",
                                                 "ISPASSWORD",
                                                 "FONT_SCALE",
                                                 "SHADER_TIME",
                                                 "OUTLINE2",
                                                 "FONT_CHARGAP",
                                                 "SCROLL_TEXT",
                                                 "BLENDFUNC",
                                                 "MASK",
                                                 "ROTATE",
                                                 "CURSORPOS",
                                                 "XF",
                                                 "YF",
                                                 "WF",
                                                 "HF",
                                                 "SMOOTHSCROLL",
                                                 "TILESCALEX",
                                                 "TILESCALEY",
                                                 "NODRAWOUTSIDEPARENT",
                                                 "CHILDIDS",
                                                 "SCROLLSIZEADJUST",
                                                 "FONT_FLIP",
                                                 "ROTATE_MATRIX",
                                                 "SHADER_CUSTOM",
                                                 "NOMOUSEEVTR",
                                                 "OUTLINE2SETTING"};

// Ordered by the type number that kgui_create takes: LISTBOX is 4 and CUSTOMLISTBOX is 9.
const char* const kTypeNames[KGUI_KIND_COUNT] = {"ELEMENT",     "LABEL",
                                                 "CHECKBOX",    "PROGRESSBAR",
                                                 "LISTBOX",     "SCROLLBAR",
                                                 "EDIT",        "TEXTBOX",
                                                 "SCROLLBOX",   "CUSTOMLISTBOX",
                                                 "IMAGEBUTTON", "SPRITEMAPBUTTON",
                                                 "UNITLIST",    "SPRITEMAPBUTTONS",
                                                 "LABELCELLS"};

// Ordered by callback number, which also indexes FCallbacks. ITEMADDED to ITEMUNSELECTED take 14
// to 18 without a gap, and TKGUI_CustomListBox tests them as one range, so nothing foreign may be
// put between them.
const char* const kCallbackNames[KGUI_CALLBACK_COUNT] = {
    "MOUSEOVER",      "MOUSELEAVE", "MOUSEDOWN", "MOUSEMOVE",   "MOUSEUP",       "CHECKED",
    "MOUSEMOVEANY",   "RESIZED",    "INDEXSET",  "MOUSEUPANY",  "MOUSECLICK",    "KEYDOWN",
    "KEYUP",          "PROGRESS",   "ITEMADDED", "ITEMDELETED", "ITEMUPDATED",   "ITEMSELECTED",
    "ITEMUNSELECTED", "ANIMEND",    "DISABLED",  "HIDDEN",      "MOUSEDBLCLICK", "ITEMCLICKED",
    "KEYPRESS",       "MOUSEWHEEL", "VISIBILITY"};

} // namespace

// Builds a piece of Lua source made of assignments, such as "TYPE_ELEMENT=0;TYPE_LABEL=1;". Each
// name must be a valid Lua identifier, since one bad name would keep the whole text from loading.
std::string KGUI_LuaConstants() {
    std::string s;
    auto add = [&s](const std::string& name, int32_t value) {
        s += name + "=" + std::to_string(value) + ";";
    };
    for (int32_t i = 0; i < KGUI_KIND_COUNT; ++i)
        add(std::string("TYPE_") + kTypeNames[i], i);
    add("desktop", 0);
    for (int32_t i = 0; i < KGUI_PROP_COUNT; ++i)
        add(std::string("PROP_") + kPropNames[i], i);
    for (int32_t i = 0; i < KGUI_CALLBACK_COUNT; ++i)
        add(std::string("CALLBACK_") + kCallbackNames[i], i);
    add("ALIGN_LEFT", 0);
    add("ALIGN_MIDDLE", 1);
    add("ALIGN_RIGHT", 2);
    // The vertical names share their numbers with the horizontal ones: TOP equals LEFT and BOTTOM
    // equals RIGHT, and ALIGN_MIDDLE serves both directions.
    add("ALIGN_TOP", 0);
    add("ALIGN_BOTTOM", 2);
    add("CASE_NORMAL", 0);
    add("CASE_LOWER", 1);
    add("CASE_UPPER", 2);
    add("CASE_TITLE", 3);
    add("BORDER_TYPE_NONE", 0);
    add("BORDER_TYPE_INNER", 1);
    add("BORDER_TYPE_OUTER", 2);
    // These are OpenGL's own values, 770 being 0x0302, so they must not be renumbered like the
    // library's other constants.
    const std::pair<const char*, int32_t> blend[] = {{"GL_ZERO", 0},
                                                     {"GL_ONE", 1},
                                                     {"GL_SRC_COLOR", 768},
                                                     {"GL_ONE_MINUS_SRC_COLOR", 769},
                                                     {"GL_SRC_ALPHA", 770},
                                                     {"GL_ONE_MINUS_SRC_ALPHA", 771},
                                                     {"GL_DST_ALPHA", 772},
                                                     {"GL_ONE_MINUS_DST_ALPHA", 773},
                                                     {"GL_DST_COLOR", 774},
                                                     {"GL_ONE_MINUS_DST_COLOR", 775},
                                                     {"GL_SRC_ALPHA_SATURATE", 776}};
    for (const auto& [name, value] : blend)
        add(name, value);
    return s;
}

std::vector<std::string> KGUI_LuaFunctionNames() {
    std::vector<std::string> names;
    for (const Function& f : kFunctions)
        names.emplace_back(f.name);
    return names;
}

void KGUI_RegisterLuaApi(lua_State* L) {
    for (const Function& f : kFunctions)
        RegisterNativeFunction(L, f.name, f.fn);
    // Running the text sets globals in this Lua state, so every state that uses the API needs its
    // own registration, and globals of the same names are overwritten.
    const std::string constants = KGUI_LuaConstants();
    // The text is the library's own, so it cannot fail short of memory; the error, if any, is
    // dropped from the stack.
    if (luaL_loadbuffer(L, constants.data(), constants.size(), "KGUI constants") != LUA_OK ||
        lua_pcall(L, 0, 0, 0) != LUA_OK)
        lua_pop(L, 1);
}

// Errors take one of two ways. During an API function the text is kept for Api to raise, since
// raising it here would jump over the C++ frames in between; outside one, with no script call to
// fail, it goes to the log.
void KGUI_SErr_CB(const std::string& name, const std::string& message, void*) {
    const std::string text = name + " - " + message;
    if (apiDepth > 0) {
        // The first error of a call is the one raised; later ones in the same call are dropped,
        // not logged. A script would see, for example, "KGUI_Set - Less than 3 params".
        if (pendingError.empty()) pendingError = text;
        return;
    }
    DebugLog(LOG_GRERROR, text);
}

} // namespace kelm
