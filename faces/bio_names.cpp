// The name generator over the BIOGRAPHIES tables and the short form of names.
#include "faces/bio_names.h"

#include "core/diag/assertion.h"
#include "core/startup/globals.h"
#include "core/text/wide_string.h"
#include "rules/bio_rules.h"
#include "rules/random_streams.h"

#include <chrono>
#include <functional>
#include <random>

namespace kelm {

namespace {

using TDraw = std::function<int32_t(int32_t)>;

// The columns hold running totals over the nationalities, so the row MaxNationality also gives the
// range of the draw. Groups outside 1..3 read RuProb, which is why make_name checks the group
// first.
uint16_t group_value(const tdefnationality& n, int32_t group) {
    switch (group) {
    case 1:
        return n.AmProb;
    case 2:
        return n.ArProb;
    case 3:
        return n.MeProb;
    default:
        return n.RuProb;
    }
}

// Bands lie one after another in the name index, band b from f[b] up to but not including f[b +
// 1], so f[5] > f[1] means that at least one of them has an entry.
bool has_names(int32_t nat, int32_t part) {
    const auto& f = defNatNamesFreq[static_cast<size_t>(nat)][static_cast<size_t>(part)];
    return f[5] > f[1];
}

// Whether a band draw can ever end: some band holding names has a probability of its own.
bool band_draw_ends(int32_t nat, int32_t part) {
    const auto& f = defNatNamesFreq[static_cast<size_t>(nat)][static_cast<size_t>(part)];
    for (int32_t b = 1; b <= NameFreqBands; ++b) {
        // The band probabilities are running totals too: totals 50, 80 give band 2 a width of 30.
        // A band of width 0 is never drawn, so names held only there would keep make_name's loop
        // running forever.
        const int32_t width = defNameFreqBandProb[static_cast<size_t>(b)] -
                              (b > 1 ? defNameFreqBandProb[static_cast<size_t>(b - 1)] : 0);
        if (width > 0 && f[static_cast<size_t>(b) + 1] > f[static_cast<size_t>(b)]) return true;
    }
    return false;
}

// Each choice draws 1..total and takes the first entry whose running total reaches the number:
// with totals 10, 30, 60 a draw of 11..30 takes the second entry. The order and number of draws
// decide what later users of the same stream get.
std::string make_name(int32_t group, int32_t sex, int32_t& nationality, bool monkey,
                      const TDraw& draw) {
    if (group < 1 || group > 4)
        AssertionFailure("Invalid side " + std::to_string(group), __FILE__, __LINE__);
    read_bio_on_demand();
    // Drawn even when the last nationality is forced below, so forcing it takes the same number
    // from the stream.
    const int32_t r = draw(group_value(defNationality[MaxNationality], group)) + 1;
    int32_t a = 1;
    for (int32_t n = 1; n <= MaxNationality; ++n)
        if (group_value(defNationality[static_cast<size_t>(n)], group) >= r) {
            a = n;
            break;
        }
    // A forced choice leaves the caller's nationality as it was; only a drawn one is stored.
    if (monkey || nationality == MaxNationality)
        a = MaxNationality;
    else
        nationality = a;
    if (sex < 1 || sex > 2)
        AssertionFailure("Invalid sex " + std::to_string(sex), __FILE__, __LINE__);
    std::string result;
    // Counting down puts the part for the sex (2 for sex 1, 3 for sex 2) in front of part 1, which
    // both sexes share.
    for (int32_t p = 3; p >= 1; --p) {
        if (p != 1 && p != sex + 1) continue;
        // A nationality without names for this part borrows those of nationality 1.
        const int32_t e = has_names(a, p) ? a : 1;
        // Tables in which no draw could end give no name of this part.
        if (!has_names(e, p) || !band_draw_ends(e, p)) continue;
        const auto& f = defNatNamesFreq[static_cast<size_t>(e)][static_cast<size_t>(p)];
        int32_t start = 0, stop = 0;
        // An empty band is drawn again, at the cost of one more number from the stream.
        do {
            const int32_t r2 = draw(defNameFreqBandProb[NameFreqBands]) + 1;
            int32_t b = NameFreqBands;
            for (int32_t i = 1; i <= NameFreqBands; ++i)
                if (defNameFreqBandProb[static_cast<size_t>(i)] >= r2) {
                    b = i;
                    break;
                }
            start = f[static_cast<size_t>(b)];
            stop = f[static_cast<size_t>(b) + 1];
        } while (start >= stop);
        const int32_t k = draw(stop - start);
        const int32_t index = start + k;
        if (index >= 0 && index <= MaxNamesIndex) {
            const uint16_t name = defNamesIndex[static_cast<size_t>(index)];
            if (name <= MaxNames) result += defNames[name];
        }
        result += " ";
    }
    // The single name is what follows the first blank, so the part for the sex is drawn and then
    // dropped.
    if (a == MaxNationality) {
        const size_t blank = result.find(' ');
        result = blank == std::string::npos ? std::string() : result.substr(blank + 1);
    }
    // A part that found no text still added its blank, so the ends are trimmed here.
    const size_t first = result.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return result.substr(first, result.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string BioGetName(int32_t group, int32_t sex, int32_t& nationality) {
    return make_name(group, sex, nationality, false,
                     [](int32_t limit) { return rand_create(limit); });
}

std::string BioGetName_SAFE(int32_t group, int32_t sex, bool IsMonkey) {
    // Seeded once, at the first call, and shared by all later calls.
    static std::minstd_rand generator(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    int32_t nationality = 0;
    return make_name(group, sex, nationality, IsMonkey, [](int32_t limit) {
        // An empty range gives 0, since the remainder by 0 is undefined.
        if (limit <= 0) return 0;
        return static_cast<int32_t>(generator() % static_cast<uint32_t>(limit));
    });
}

std::u16string BioShortName(const std::u16string& InName) {
    if (JapMode) {
        // The search starts one before the last character, so a dot at the very end never gives an
        // empty name.
        for (size_t i = InName.size() - (InName.empty() ? 0 : 1); i-- > 0;)
            if (InName[i] == u'\u30FB' || InName[i] == u'\uFF65') return InName.substr(i + 1);
        return InName;
    }
    const std::u16string name = WideTrim(InName);
    if (name.empty()) return {};
    auto initial = [](char16_t c) {
        return AnsiToWide(WideToAnsi(std::u16string(1, c)).substr(0, 1)) + u". ";
    };
    std::u16string collected;
    int32_t del = 0;
    // Read from the right: "Smith" is collected whole, then each blank turns the word after it
    // into an initial, and the first word is handled after the loop. A word ending in a full stop
    // or quote before the surname is left out instead: John "Bob" Smith gives "John Smith".
    for (size_t i = name.size(); i-- > 0;) {
        const char16_t c = name[i];
        if (c != u' ') {
            if (del == 0) collected.insert(collected.begin(), c);
            continue;
        }
        if (del == 1) {
            // The name was trimmed, so a blank always has a character after it.
            collected = initial(name[i + 1]) + collected;
        } else if (del == 2) {
            return name.substr(0, i + 1) + collected;
        } else {
            const char16_t before = i > 0 ? name[i - 1] : u' ';
            del = before == u'.' || before == u'"' ? 2 : 1;
        }
    }
    if (del == 1) collected = initial(name[0]) + collected;
    return collected;
}

} // namespace kelm
