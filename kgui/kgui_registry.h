// The element registry: scripts hold integer ids, never elements. The registry maps ids to live
// elements (the index in its list is the id, an empty entry a free id), hands out the lowest free
// id first, makes elements by kind number, and keeps the list of deleted ids that Lua is told
// about (FROMKGUI_DELETEDIDS) so that scripts drop their references before an id is reused.
// The registry does not own the elements: the tree does.
#pragma once

#include "kgui/kgui_element.h"

#include <cstdint>
#include <vector>

namespace kelm {

class TKGUI_Registry {
public:
    // Empties the list (no id names an element any more; the elements are not freed).
    void Clear();
    // -1 gives the desktop; an id outside the list or a free entry gives null.
    TKGUI_Element* GetElement(int32_t id) const;
    int32_t AddElement(TKGUI_Element* e);
    // Makes an element of the kind under the element parentId names (-1: a special child of the
    // desktop; an id naming nothing: an element without a parent) and registers it. Null for a
    // kind the library does not make and under a parent that lies KGUI_MAX_NESTING levels deep.
    TKGUI_Element* CreateElement(int32_t type, int32_t parentId);
    // Whether an element made under the element parentId names would nest deeper than
    // KGUI_MAX_NESTING.
    bool NestsTooDeep(int32_t parentId) const;
    void RemoveElement(int32_t id);
    void AddDesktop(TKGUI_Element* desktop);
    // Constructs and links the class of the kind (not registered); null outside 0..14.
    static TKGUI_Element* CreateAElement(int32_t type, TKGUI_Element* parent, bool special);
    void RegisterElementDeleted(int32_t id);
    // Clears every reference a registered element keeps to e (attached scroll bars, a bar's
    // scrolled element, a custom list box's rows), so none outlives it.
    void ForgetReferences(TKGUI_Element* e);
    void SendDeletedIDsToLUA();
    // The GUI's close drops pending ids without reporting them.
    void DropDeletedIDs() { FDeleted.clear(); }
    const std::vector<int32_t>& DeletedIDs() const { return FDeleted; }
    int32_t Count() const { return static_cast<int32_t>(FList.size()); }

private:
    std::vector<TKGUI_Element*> FList;
    std::vector<int32_t> FDeleted;
};

extern TKGUI_Registry KGUI_Registry;

// A kind's constructor; the kinds' files fill the table (a null entry makes nothing).
using TKGUI_KindMaker = std::unique_ptr<TKGUI_Element> (*)(TKGUI_Element* parent, bool special);
void KGUI_RegisterKind(int32_t type, TKGUI_KindMaker maker);

// Registered elements for native code (null parent: a special child of the desktop).
TKGUI_Element* KGUI_Create_Element(int32_t type, TKGUI_Element* parent);
TKGUI_Element* KGUI_Create_Element(TKGUI_Element* parent);
class TKGUI_Label;
class TKGUI_Scrollbar;
TKGUI_Label* KGUI_Create_Label(TKGUI_Element* parent);
TKGUI_Scrollbar* KGUI_Create_Scrollbar(TKGUI_Element* parent);

} // namespace kelm
