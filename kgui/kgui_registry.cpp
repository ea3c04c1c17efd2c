// The element registry; see kgui_registry.h.
#include "kgui/kgui_registry.h"

#include "kgui/kgui_buttons.h"
#include "kgui/kgui_checkbox.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_edit.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_scroll.h"
#include "kgui/kgui_unitlist.h"
#include "lua/lua_strings.h"

#include <array>

namespace kelm {

// Hands out integer ids for GUI elements and builds elements from a table of maker functions
// indexed by kind. CreateElement checks the nesting depth, calls the kind's maker, links the
// result into the tree, takes a slot in FList and only then calls Registered, so the element has
// its id by then. RemoveElement empties a slot, which a later AddElement can fill again. Deleted
// ids wait in a second list until SendDeletedIDsToLUA passes them on in one call.
TKGUI_Registry KGUI_Registry;

namespace {

template <class T> std::unique_ptr<TKGUI_Element> Make(TKGUI_Element* parent, bool special) {
    return std::make_unique<T>(parent, special);
}

// The table is a local static built on the first call, so KGUI_RegisterKind works even from
// another file's static initialiser, whatever the order. Kinds without a maker stay null through
// k{}.
std::array<TKGUI_KindMaker, KGUI_KIND_COUNT>& Kinds() {
    static std::array<TKGUI_KindMaker, KGUI_KIND_COUNT> kinds = [] {
        std::array<TKGUI_KindMaker, KGUI_KIND_COUNT> k{};
        k[TYPE_ELEMENT] = Make<TKGUI_Element>;
        k[TYPE_LABEL] = Make<TKGUI_Label>;
        k[TYPE_CHECKBOX] = Make<TKGUI_CheckBox>;
        k[TYPE_PROGRESSBAR] = Make<TKGUI_ProgressBar>;
        k[TYPE_LISTBOX] = Make<TKGUI_Listbox>;
        k[TYPE_CUSTOMLISTBOX] = Make<TKGUI_CustomListBox>;
        k[TYPE_UNITLIST] = Make<TKGUI_UnitList>;
        k[TYPE_SCROLLBAR] = Make<TKGUI_Scrollbar>;
        k[TYPE_EDIT] = Make<TKGUI_Edit>;
        k[TYPE_TEXTBOX] = Make<TKGUI_TextBox>;
        k[TYPE_SCROLLBOX] = Make<TKGUI_ScrollBox>;
        k[TYPE_LABELCELLS] = Make<TKGUI_LabelCells>;
        k[TYPE_IMAGEBUTTON] = Make<TKGUI_ImageButton>;
        k[TYPE_SPRITEMAPBUTTON] = Make<TKGUI_SpriteMapButton>;
        k[TYPE_SPRITEMAPBUTTONS] = Make<TKGUI_SpriteMapButtons>;
        return k;
    }();
    return kinds;
}

} // namespace

void KGUI_RegisterKind(int32_t type, TKGUI_KindMaker maker) {
    if (type >= 0 && type < KGUI_KIND_COUNT) Kinds()[static_cast<size_t>(type)] = maker;
}

void TKGUI_Registry::Clear() {
    FList.clear();
}

TKGUI_Element* TKGUI_Registry::GetElement(int32_t id) const {
    if (id == -1) return KGUIDesktop.get();
    if (id < 0 || id >= Count()) return nullptr;
    return FList[static_cast<size_t>(id)];
}

int32_t TKGUI_Registry::AddElement(TKGUI_Element* e) {
    // With entries {a, null, c} the new element gets id 1; with three entries in use it gets id 3.
    for (size_t i = 0; i < FList.size(); ++i)
        if (!FList[i]) {
            FList[i] = e;
            return static_cast<int32_t>(i);
        }
    FList.push_back(e);
    return Count() - 1;
}

void TKGUI_Registry::AddDesktop(TKGUI_Element* desktop) {
    FList.push_back(desktop);
}

void TKGUI_Registry::RemoveElement(int32_t id) {
    // The slot is emptied, not erased: erasing would shift the later entries and change the ids
    // that scripts hold.
    if (id >= 0 && id < Count()) FList[static_cast<size_t>(id)] = nullptr;
}

TKGUI_Element* TKGUI_Registry::CreateAElement(int32_t type, TKGUI_Element* parent, bool special) {
    if (type < 0 || type >= KGUI_KIND_COUNT) return nullptr;
    TKGUI_KindMaker maker = Kinds()[static_cast<size_t>(type)];
    if (!maker) return nullptr;
    return KGUI_Link(maker(parent, special));
}

bool TKGUI_Registry::NestsTooDeep(int32_t parentId) const {
    // Parent -1 skips the depth test, and an id that names nothing also gives false.
    const TKGUI_Element* parent = parentId == -1 ? nullptr : GetElement(parentId);
    return parent && KGUI_NestingDepth(parent) + 1 > KGUI_MAX_NESTING;
}

TKGUI_Element* TKGUI_Registry::CreateElement(int32_t type, int32_t parentId) {
    if (NestsTooDeep(parentId)) return nullptr;
    TKGUI_Element* parent = GetElement(parentId);
    const bool special = parentId == -1;
    TKGUI_Element* e = CreateAElement(type, parent, special);
    if (!e) return nullptr;
    e->FID = AddElement(e);
    e->Registered();
    return e;
}

void TKGUI_Registry::RegisterElementDeleted(int32_t id) {
    FDeleted.push_back(id);
}

void TKGUI_Registry::ForgetReferences(TKGUI_Element* e) {
    for (TKGUI_Element* other : FList) {
        if (!other) continue;
        for (TKGUI_Element*& s : other->FScrollbar)
            if (s == e) s = nullptr;
        if (auto* bar = dynamic_cast<TKGUI_Scrollbar*>(other))
            if (bar->FScrollParent == e) bar->FScrollParent = nullptr;
        if (auto* list = dynamic_cast<TKGUI_CustomListBox*>(other)) list->ForgetRow(e);
    }
}

void TKGUI_Registry::SendDeletedIDsToLUA() {
    if (FDeleted.empty()) return;
    std::string list;
    int32_t n = 0;
    for (int32_t id : FDeleted) {
        // Reporting such an id would make scripts drop the new element that now has it. With 3 and
        // 5 pending and 3 reused, Lua gets only 5.
        if (GetElement(id)) continue; // reused before the report
        LUASTR_ARRAY_ADD(list, n++, std::to_string(id));
    }
    // Emptied before the Lua call, so ids deleted while it runs are kept for the next report.
    FDeleted.clear();
    if (n == 0) return;
    KGUI_CallbackScope scope;
    KGUI_RunLua("FROMKGUI_DELETEDIDS({" + list + "});");
}

TKGUI_Element* KGUI_Create_Element(int32_t type, TKGUI_Element* parent) {
    const int32_t parentId = parent ? parent->FID : -1;
    // The parent's FID counts only if the registry maps it back to the same pointer; otherwise the
    // child could end up under a different element.
    if (parent && KGUI_Registry.GetElement(parentId) != parent) {
        // An unregistered parent: made directly under it.
        TKGUI_Element* e = TKGUI_Registry::CreateAElement(type, parent, false);
        if (e) {
            e->FID = KGUI_Registry.AddElement(e);
            e->Registered();
        }
        return e;
    }
    return KGUI_Registry.CreateElement(type, parentId);
}

TKGUI_Element* KGUI_Create_Element(TKGUI_Element* parent) {
    return KGUI_Create_Element(TYPE_ELEMENT, parent);
}

TKGUI_Label* KGUI_Create_Label(TKGUI_Element* parent) {
    // The cast relies on the table holding a TKGUI_Label maker for TYPE_LABEL. A null result stays
    // null.
    return static_cast<TKGUI_Label*>(KGUI_Create_Element(TYPE_LABEL, parent));
}

TKGUI_Scrollbar* KGUI_Create_Scrollbar(TKGUI_Element* parent) {
    return static_cast<TKGUI_Scrollbar*>(KGUI_Create_Element(TYPE_SCROLLBAR, parent));
}

} // namespace kelm
