// The per-building-type picture tables (see picture_tables.h).
#include "drawing/picture_tables.h"

#include "rules/building_rules.h"

namespace kelm {

// Keeps seven parallel picture tables at one common length. update_picture_tables sets that length
// and then nulls references through clear_entry, which drops pointers without releasing what they
// point to; InitPictureTables starts this off through UpdateArrays.
std::vector<TDirPics> pg_budovy_new;
std::vector<TDirPics> pg_budovy_stin_new;
std::vector<TDirPals> pp_budovy_new;
std::vector<TDirAnimPics> pg_budovy_anim;
std::vector<TDirAnimPals> pp_budovy_anim;
std::vector<TPicSet*> pg_budovy_place;
std::vector<TPalette16Ref> pp_budovy_place;

namespace {

void clear_entry(size_t i) {
    pg_budovy_new[i] = {};
    pg_budovy_stin_new[i] = {};
    pp_budovy_new[i] = {};
    pg_budovy_anim[i] = {};
    pp_budovy_anim[i] = {};
    pg_budovy_place[i] = nullptr;
    pp_budovy_place[i] = nullptr;
}

} // namespace

// A size below 1 leaves the tables as they were. With size 5, FillAll clears entries 1 to 4,
// otherwise entry 4 alone, even if it was filled before.
void update_picture_tables(int32_t size, bool FillAll) {
    if (size < 1) return;
    const size_t n = static_cast<size_t>(size);
    pg_budovy_new.resize(n);
    pg_budovy_stin_new.resize(n);
    pp_budovy_new.resize(n);
    pg_budovy_anim.resize(n);
    pp_budovy_anim.resize(n);
    pg_budovy_place.resize(n);
    pp_budovy_place.resize(n);
    if (FillAll)
        for (size_t i = 1; i < n; ++i)
            clear_entry(i);
    else
        clear_entry(n - 1);
}

void InitPictureTables() {
    UpdateArrays(true);
}

} // namespace kelm
