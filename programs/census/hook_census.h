// The hook census: what a program connects, checked against the hook tables themselves.
//
// Every hook table declares beside itself an X(table, field) list of its fields, and every
// header of single hooks an X(namespace, hook) list. A program's census test registers the
// tables its libraries hold, clears every field, runs the program's wiring function and then
// requires each field to be either set or named in the program's table of deliberate absences,
// with the reason. An absence that names no field, or a field both set and listed absent, is a
// fault too, so the absences stay true as the wiring grows.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace kelm::census {

// One field a program deliberately leaves unset, and why.
struct TAbsence {
    const char* field;  // "TUnitSimHooks.zkus_jet10", or a single hook's name
    const char* reason; // what sets it instead, or why the program does without it
};

class THookCensus {
public:
    // The object of a table type: a global table, or a program's own instance.
    template <class T> void table(T& object) { objects_[std::type_index(typeid(T))] = &object; }

    // The registered object of a table type, or null (a fault named for `name`) when the table
    // is not registered.
    template <class T> T* object(const char* name) {
        auto it = objects_.find(std::type_index(typeid(T)));
        if (it != objects_.end()) return static_cast<T*>(it->second);
        faults_.push_back(std::string(name) + ": its table is not registered with the census");
        return nullptr;
    }

    // One hook, by its address. Entries are erased by the hook's type only, so a census of
    // several hundred fields instantiates a pair of functions per hook signature rather than a
    // pair of closures per field.
    template <class H> void add(const char* name, H* hook) {
        entries_.push_back(
            {name, hook, [](const void* h) { return static_cast<bool>(*static_cast<const H*>(h)); },
             [](void* h) { *static_cast<H*>(h) = {}; }});
    }

    template <class H> void single(const char* name, H& hook) { add(name, &hook); }

    // Clears every field, runs the wiring and returns the faults, one text each (none: the
    // program accounts for every hook).
    std::vector<std::string> run(const std::function<void()>& wire,
                                 const std::vector<TAbsence>& absences) {
        for (TEntry& e : entries_)
            e.clear(e.hook);
        wire();
        std::vector<std::string> faults = faults_;
        std::map<std::string, const char*> absent;
        for (const TAbsence& a : absences) {
            if (!absent.emplace(a.field, a.reason).second)
                faults.push_back(std::string(a.field) + ": listed absent twice");
            if (!a.reason || !*a.reason)
                faults.push_back(std::string(a.field) + ": listed absent without a reason");
        }
        std::set<std::string> known;
        set_ = 0;
        for (const TEntry& e : entries_) {
            known.insert(e.name);
            const bool set = e.is_set(e.hook);
            set_ += set ? 1 : 0;
            const bool listed = absent.count(e.name) > 0;
            if (set && listed)
                faults.push_back(e.name + ": set by the wiring but listed absent");
            else if (!set && !listed)
                faults.push_back(e.name + ": neither set by the wiring nor listed absent");
        }
        for (const auto& [name, reason] : absent)
            if (!known.count(name)) faults.push_back(name + ": listed absent but no such hook");
        return faults;
    }

    size_t size() const { return entries_.size(); }
    // How many hooks the last run's wiring set.
    size_t set_count() const { return set_; }
    // "N hooks, S set by the wiring, A left unset": the census's tally for the log (the unset ones
    // keep the default beside their declaration or are listed absent).
    std::string summary() const {
        return std::to_string(entries_.size()) + " hooks, " + std::to_string(set_) +
               " set by the wiring, " + std::to_string(entries_.size() - set_) + " left unset";
    }

private:
    struct TEntry {
        std::string name;
        void* hook;
        bool (*is_set)(const void* hook);
        void (*clear)(void* hook);
    };

    std::map<std::type_index, void*> objects_;
    std::vector<TEntry> entries_;
    std::vector<std::string> faults_;
    size_t set_ = 0;
};

} // namespace kelm::census

// Expansions of the X lists for a census named `census` in scope.
#define KELM_CENSUS_FIELD(T, f)                                                                    \
    if (auto* census_table = census.object<::kelm::T>(#T "." #f))                                  \
        census.add(#T "." #f, &(census_table->f));
#define KELM_CENSUS_SINGLE(ns, f) census.single(#f, ::ns::f);
