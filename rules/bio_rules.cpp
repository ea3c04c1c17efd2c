// The BIOGRAPHIES section and its name index.
#include "rules/bio_rules.h"

#include "core/diag/assertion.h"
#include "core/text/number_words.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"

namespace kelm {

// Parses the biography rules into nationality weights, names and a name index grouped by
// nationality, category and frequency band. Weights and band probabilities are stored as running
// totals, so an entry's own share is its total minus the one before. Name tags are resolved
// through the nationality table, so nationalities must be read before names. Each tag adds one
// index entry, and the bucket ends are kept in step with every insertion.
std::array<tdefnationality, MaxNationality + 1> defNationality;
std::array<std::string, MaxNames + 1> defNames;
// Slot b + 1 holds the exclusive end of band b's bucket in defNamesIndex. Band 0 starts where the
// preceding category's slot 5 ends, because slot 0 stays zero.
std::array<std::array<std::array<int32_t, 6>, 4>, MaxNationality + 1> defNatNamesFreq;
std::array<uint16_t, MaxNamesIndex + 1> defNamesIndex;
std::array<uint8_t, NameFreqBands + 1> defNameFreqBandProb;

namespace {

[[noreturn]] void bio_error(const std::string& what) {
    read_error(what + " in BIO in " + GameInit_FileName, rules_text_file.line);
}

uint16_t running_sum(uint16_t previous) {
    const std::string word = read_word();
    // Summed in 64 bits so the range check sees the true total before it is narrowed to 16.
    const int64_t sum = int64_t{previous} + StrToInt(word);
    check_range(word, sum, 0, 65535);
    return static_cast<uint16_t>(sum);
}

void read_nationality() {
    int32_t i = 0;
    for (;;) {
        const std::string word = read_word();
        if (word == "END_OF_NATIONALITY") break;
        if (word == ENDOFFILE_WORD) unexpected_identifier(word, "BIO");
        if (++i > MaxNationality)
            bio_error("More than " + std::to_string(MaxNationality) + " nationalities");
        tdefnationality& e = defNationality[i];
        // Entry 0 is never filled from the file and serves as the zero base: weights 100 and 50
        // are stored as 100 and 150.
        const tdefnationality& prev = defNationality[i - 1];
        e.Nat = word.substr(0, 2);
        e.AmProb = running_sum(prev.AmProb);
        e.ArProb = running_sum(prev.ArProb);
        e.MeProb = running_sum(prev.MeProb);
        e.RuProb = running_sum(prev.RuProb);
    }
    // The totals are always found in the last entry.
    for (int32_t j = i + 1; j <= MaxNationality; ++j) {
        defNationality[j] = defNationality[i];
        // An empty code cannot match the two-character codes taken from name tags.
        defNationality[j].Nat.clear();
    }
}

int32_t find_nationality(const std::string& code) {
    for (int32_t n = 1; n <= MaxNationality; ++n)
        if (defNationality[n].Nat == code) return n;
    AssertionFailure("Not found nationality " + code + " in Names", __FILE__, __LINE__);
}

// The end of every bucket from (n, t, b) on moves one up; name k goes to the end of its bucket.
void insert_name(int32_t k, int32_t n, int32_t t, int32_t b) {
    auto& fr = defNatNamesFreq;
    // The count before insertion is also the index of the one new slot, so it may equal
    // MaxNamesIndex but not exceed it.
    const int32_t total = fr[MaxNationality][3][5];
    if (total > MaxNamesIndex)
        bio_error("More than " + std::to_string(MaxNamesIndex + 1) + " name entries");
    for (int32_t n2 = n; n2 <= MaxNationality; ++n2)
        for (int32_t t2 = (n2 == n ? t : 1); t2 <= 3; ++t2)
            for (int32_t b2 = (n2 == n && t2 == t ? b + 1 : 1); b2 <= 5; ++b2)
                ++fr[n2][t2][b2];
    const int32_t pos = fr[n][t][b + 1] - 1;
    // Shifts from the top down so no entry is overwritten before it is moved. With names 1 (band
    // 0) and 2 (band 2) in one category, adding name 3 to band 0 gives pos 1 and the order 1, 3,
    // 2.
    for (int32_t i = total; i > pos; --i)
        defNamesIndex[i] = defNamesIndex[i - 1];
    defNamesIndex[pos] = static_cast<uint16_t>(k);
}

void read_names() {
    for (auto& n : defNatNamesFreq)
        for (auto& t : n)
            t.fill(0);
    int32_t k = 1;
    int32_t category = 0;
    for (;;) {
        const std::string word = read_word();
        if (word == "END_OF_NAMES") return;
        if (word == "MALE_SURNAME") {
            category = name_male_surname;
            continue;
        }
        if (word == "MALE_FIRST") {
            category = name_male_first;
            continue;
        }
        if (word == "FEMALE_FIRST") {
            category = name_female_first;
            continue;
        }
        if (word == ENDOFFILE_WORD) unexpected_identifier(word, "BIO");
        if (category == 0)
            bio_error("Name " + word + " before MALE_SURNAME, MALE_FIRST or FEMALE_FIRST");
        if (k > MaxNames) bio_error("More than " + std::to_string(MaxNames) + " names");
        defNames[k] = word;
        const std::string tags = read_word();
        if (tags.size() % 3 != 0) AssertionFailure("Invalid Name String", __FILE__, __LINE__);
        // Tags are packed triples of a two-character code and a band digit: "AB2CD0" files the
        // name under AB in band 2 and CD in band 0.
        for (size_t i = 0; i < tags.size(); i += 3) {
            const int32_t n = find_nationality(tags.substr(i, 2));
            const char band = tags[i + 2];
            if (band < '0' || band > '4')
                bio_error("Frequency band " + std::string(1, band) + " of name " + word +
                          " (0..4)");
            insert_name(k, n, category, band - '0');
        }
        ++k;
    }
}

void read_names_prob() {
    for (;;) {
        const std::string word = read_word();
        if (word == "END_OF_NAMES_PROB") break;
        if (word == ENDOFFILE_WORD) unexpected_identifier(word, "BIO");
        if (word != "Freq_band") continue;
        const int32_t b = read_int_in(1, NameFreqBands);
        defNameFreqBandProb[b] = read_byte();
    }
    // Summing waits until the whole list is read, since bands may come in any order. Going upwards
    // turns 50, 30, 20 into 50, 80, 100; the total must fit a byte.
    for (int32_t b = 2; b <= NameFreqBands; ++b) {
        const int32_t sum = defNameFreqBandProb[b] + defNameFreqBandProb[b - 1];
        check_range("Freq_band " + std::to_string(b), sum, 0, 255);
        defNameFreqBandProb[b] = static_cast<uint8_t>(sum);
    }
}

constexpr TRuleKeyword kBio[] = {
    {"NATIONALITY", read_nationality},
    {"NAMES", read_names},
    {"NAMES_PROB", read_names_prob},
};

} // namespace

void read_bio() {
    // Set before parsing, so an on-demand request made meanwhile does not start a second load.
    BioLoaded = true;
    read_section(kBio, "END_OF_BIOGRAPHIES", "BIO");
}

void read_bio_on_demand() {
    if (!BioLoaded) read_specific_gameinit("bio");
}

// BioLoaded is left as it is; while it stays true, read_bio_on_demand will not refill these
// tables.
void reset_bio_rules() {
    defNationality = {};
    for (std::string& s : defNames)
        s.clear();
    for (auto& n : defNatNamesFreq)
        for (auto& t : n)
            t.fill(0);
    defNamesIndex.fill(0);
    defNameFreqBandProb.fill(0);
}

} // namespace kelm
