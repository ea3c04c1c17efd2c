// Deferred disposal: engine objects made on behalf of scripts (frame buffers, and the scripts'
// levels, models, memory chunks and physics worlds) register here and are freed together when
// the GUI closes, so objects a script forgot to free do not outlive a GUI reload. A registered
// object's destructor takes it off the list, so freeing it directly never frees it twice.
#pragma once

#include <cstddef>
#include <vector>

namespace kelm {

// The base of every object the list can free.
class TGarbageItem {
public:
    virtual ~TGarbageItem() = default;
};

class TKRAM3_Garbage {
public:
    ~TKRAM3_Garbage();
    void Add(TGarbageItem* item);
    void Delete(TGarbageItem* item);
    // Frees the objects, last first, until the list is empty. Each must have been made with new.
    void Clear();
    bool Contains(const TGarbageItem* item) const;
    size_t Count() const { return FGarbageList.size(); }

private:
    std::vector<TGarbageItem*> FGarbageList;
};

extern TKRAM3_Garbage Garbage;

} // namespace kelm
