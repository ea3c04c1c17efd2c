// Deferred disposal; see garbage.h.
#include "render/garbage.h"

#include <algorithm>

namespace kelm {

TKRAM3_Garbage Garbage;

TKRAM3_Garbage::~TKRAM3_Garbage() {
    // At program end the objects' owners (and the GL context) are gone; forget them.
    FGarbageList.clear();
}

void TKRAM3_Garbage::Add(TGarbageItem* item) {
    if (item && !Contains(item)) FGarbageList.push_back(item);
}

void TKRAM3_Garbage::Delete(TGarbageItem* item) {
    auto it = std::find(FGarbageList.begin(), FGarbageList.end(), item);
    if (it != FGarbageList.end()) FGarbageList.erase(it);
}

bool TKRAM3_Garbage::Contains(const TGarbageItem* item) const {
    return std::find(FGarbageList.begin(), FGarbageList.end(), item) != FGarbageList.end();
}

void TKRAM3_Garbage::Clear() {
    while (!FGarbageList.empty()) {
        TGarbageItem* item = FGarbageList.back();
        FGarbageList.pop_back();
        delete item; // the list owns what scripts left behind
    }
}

} // namespace kelm
