// A table of hooks and a single hook, with the lists the census walks.
#pragma once

namespace kelm {

using TProc = void (*)();

struct TLibHooks {
    TProc run = nullptr;
};
extern TLibHooks LibHooks;
#define KELM_LIB_HOOKS_FIELDS(X) X(TLibHooks, run)

extern TProc LibSingle;
#define KELM_LIB_HOOKS_SINGLE_HOOKS(X) X(kelm, LibSingle)

void Work();

} // namespace kelm
