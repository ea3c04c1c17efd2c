// Language texts: the table in memory, the override lists, LangGetString with its markers and
// parameters, and the ostrite mode. Loading from the archive stacks is in lang_load.cpp.
#include "core/text/lang_texts.h"

#include "core/text/little_endian.h"
#include "core/text/wide_string.h"

#include <algorithm>

namespace kelm {

std::string LangData;
int32_t LangNumItems = 0;
TLang Lang, LangOrig, LangENG, LangENGOrig;
bool ForceKelm2Ostr = false;
GetMissCampProc GetMissCamp = nullptr;
std::u16string MultiLangSibCap, MultiLangSibLow;
std::unique_ptr<TUnicodeStringList> KelmOstrWri;
std::unique_ptr<TUnicodeStringList> BNames, CharNames;
std::unique_ptr<TUnicodeStringList> CharSurNames, CharMaleNames, CharFemaleNames;

namespace {

// Where the offset table starts (2 + L + 4), kept with the table.
size_t LangOffsetsPos = 0;

// The caller has checked that Pos + 4 lies inside D.
uint32_t ReadU32(std::string_view D, size_t Pos) {
    return Get32(reinterpret_cast<const uint8_t*>(D.data() + Pos));
}

void PutU16(std::string& D, uint16_t V) {
    D.push_back(static_cast<char>(V & 0xFF));
    D.push_back(static_cast<char>(V >> 8));
}

void PutU32(std::string& D, uint32_t V) {
    for (int i = 0; i < 4; ++i)
        D.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}

size_t TableVersionLength(std::string_view D) {
    // The caller must have checked for two bytes. The casts stop a byte above 127 from spreading
    // its sign.
    const size_t L = static_cast<uint8_t>(D[0]) | static_cast<uint8_t>(D[1]) << 8;
    return L == 0 ? 1 : L;
}

// Markers of the texts: "*" is a vertical bar, "~" a line break.
std::u16string TurnMarkers(std::u16string S) {
    for (auto& C : S) {
        if (C == u'*')
            C = u'|';
        else if (C == u'~')
            C = u'\r';
    }
    return S;
}

// Swaps code units one for one, so the length holds and a position found in the result is valid in
// the source, which Kelm2Ostr relies on. Letters outside a to z stay.
std::u16string UpperAsciiLetters(std::u16string S) {
    for (auto& C : S)
        if (C >= u'a' && C <= u'z') C = static_cast<char16_t>(C - 32);
    return S;
}

void ReplaceAll(std::u16string& S, std::u16string_view Old, std::u16string_view New) {
    if (Old.empty()) return;
    std::u16string Out;
    size_t From = 0;
    // Searches S while writing to Out, so the inserted text is never searched: "a" to "aa" in
    // "aba" gives "aabaa".
    for (size_t P; (P = S.find(Old, From)) != std::u16string::npos; From = P + Old.size()) {
        Out.append(S, From, P - From);
        Out.append(New);
    }
    Out.append(S, From, std::u16string::npos);
    S = std::move(Out);
}

} // namespace

// ---- The table ----

bool LangSetTable(std::string Data) {
    // The old table goes first, so a false return leaves LangNumItems at 0 and every table lookup
    // empty.
    LangData.clear();
    LangNumItems = 0;
    LangOffsetsPos = 0;
    const uint64_t Size = Data.size();
    if (Size < 2) return false;
    const uint64_t L = TableVersionLength(Data);
    if (Size < L + 6) return false;
    const uint64_t N = ReadU32(Data, 2 + L);
    const uint64_t DataStart = 10 + L + 4 * N; // 64-bit: a huge N must not wrap the test
    if (Size < DataStart || N > INT32_MAX) return false;
    // The table may come from a mod: every text must lie inside the file, after the offsets.
    uint64_t Prev = DataStart;
    // Runs to N inclusive, as the extra last offset closes the last text. Offsets that never fall
    // and stay within Size let LangTableText subtract and read without checks of its own.
    for (uint64_t i = 0; i <= N; ++i) {
        const uint64_t Off = ReadU32(Data, 6 + L + 4 * i);
        if (Off < Prev || Off > Size) return false;
        Prev = Off;
    }
    LangData = std::move(Data);
    LangNumItems = static_cast<int32_t>(N);
    LangOffsetsPos = 6 + L;
    return true;
}

std::string LangTableVersion() {
    if (LangData.size() < 2) return {};
    return LangData.substr(2, TableVersionLength(LangData));
}

std::u16string LangTableText(int32_t ID) {
    if (ID < 1 || ID > LangNumItems) return {};
    const size_t From = ReadU32(LangData, LangOffsetsPos + 4 * static_cast<size_t>(ID - 1));
    const size_t To = ReadU32(LangData, LangOffsetsPos + 4 * static_cast<size_t>(ID));
    std::u16string S((To - From) / 2, u'\0');
    for (size_t i = 0; i < S.size(); ++i)
        S[i] = static_cast<char16_t>(static_cast<uint8_t>(LangData[From + 2 * i]) |
                                     static_cast<uint8_t>(LangData[From + 2 * i + 1]) << 8);
    return S;
}

std::string LangBuildTable(std::string_view Version, const std::vector<std::u16string>& Texts) {
    std::string V(Version.substr(0, 0xFFFF));
    if (V.empty()) V.push_back('\0'); // a length of 0 would still take one byte
    std::string D;
    PutU16(D, static_cast<uint16_t>(Version.empty() ? 0 : V.size()));
    D += V;
    PutU32(D, static_cast<uint32_t>(Texts.size()));
    // The first text starts behind the offsets still to be written. With version "1.0" D holds 9
    // bytes here; the texts "Hi" and "" need three offsets, 12 bytes, so these are 21, 25 and 25,
    // the first equal to DataStart in LangSetTable.
    uint64_t Off = D.size() + 4 * (Texts.size() + 1);
    PutU32(D, static_cast<uint32_t>(Off));
    for (const auto& T : Texts) {
        Off += 2 * T.size();
        PutU32(D, static_cast<uint32_t>(Off));
    }
    for (const auto& T : Texts)
        for (char16_t C : T)
            PutU16(D, C);
    return D;
}

// ---- Override lists ----

void TSUnicodeStringList::LoadFromStream(std::string_view Data) {
    FLines.clear();
    std::u16string Piece;
    auto EndPiece = [&] {
        if (!Piece.empty()) FLines.push_back(Piece);
        Piece.clear();
    };
    // Starts behind the byte-order mark without looking at it, and a single odd byte at the end is
    // ignored. Only CR ends a line; LF is among the codes up to 13 that are dropped, so CR LF
    // works as one break.
    for (size_t i = 2; i + 1 < Data.size(); i += 2) {
        const auto C = static_cast<char16_t>(static_cast<uint8_t>(Data[i]) |
                                             static_cast<uint8_t>(Data[i + 1]) << 8);
        if (C == u'\r')
            EndPiece();
        else if (C > 13)
            Piece.push_back(C);
    }
    EndPiece();
}

std::u16string TSUnicodeStringList::GetLine(int32_t Index) const {
    if (Index < 0 || Index >= Count()) return {};
    return FLines[static_cast<size_t>(Index)];
}

void LangParseOverrides(TLang& List, const TSUnicodeStringList& Lines) {
    List.LangData.clear();
    for (int32_t i = 0; i < Lines.Count(); ++i) {
        const std::u16string Line = Lines.GetLine(i);
        // The line " +12 = Stone " gives number 12 and text "Stone"; a line that does not fit is
        // skipped without a message.
        const size_t Eq = Line.find(u'=');
        if (Eq == std::u16string::npos) continue;
        // The key: leading blanks allowed, trailing ones removed, then digits only.
        std::u16string Key = Line.substr(0, Eq);
        while (!Key.empty() && Key.back() == u' ')
            Key.pop_back();
        size_t K = 0;
        while (K < Key.size() && Key[K] == u' ')
            ++K;
        if (K < Key.size() && Key[K] == u'+') ++K;
        if (K == Key.size()) continue;
        uint64_t Number = 0;
        bool Ok = true;
        for (; K < Key.size() && Ok; ++K) {
            if (Key[K] < u'0' || Key[K] > u'9')
                Ok = false;
            else
                Number = Number * 10 + (Key[K] - u'0');
            // Tested after each digit, so Number is at most INT32_MAX before the next
            // multiplication and cannot overflow its 64 bits: 2147483648 is refused at its last
            // digit.
            if (Number > INT32_MAX) Ok = false;
        }
        if (!Ok) continue;
        std::u16string Text = Line.substr(Eq + 1);
        size_t B = 0, E = Text.size();
        while (B < E && Text[B] == u' ')
            ++B;
        while (E > B && Text[E - 1] == u' ')
            --E;
        // A number given twice is stored twice; GetLangStr takes the first entry it meets, so the
        // earlier line wins. An empty text is stored as well.
        List.LangData.push_back(TLangData{static_cast<uint32_t>(Number), Text.substr(B, E - B)});
    }
}

std::u16string GetLangStr(uint32_t ID, bool& Found) {
    for (const TLang* L : {&Lang, &LangOrig, &LangENG, &LangENGOrig}) {
        for (const auto& Entry : L->LangData) {
            if (Entry.ID == ID) {
                Found = true;
                return Entry.Data.empty() ? std::u16string(u" ") : Entry.Data;
            }
        }
    }
    Found = false;
    return {};
}

// ---- Getting texts ----

std::u16string LangGetString(int32_t ID) {
    return LangGetTextWithWri(ID, true);
}

std::u16string LangGetTextWithWri(int32_t ID, bool UseWri) {
    // Negative numbers would turn into large unsigned ones, so they skip the lists. Number 0 can
    // come from an override though the table starts at 1.
    if (UseWri && ID >= 0) {
        bool Found = false;
        std::u16string S = GetLangStr(static_cast<uint32_t>(ID), Found);
        // An override leaves without Kelm2Ostr, so its wording of the mineral stays as written;
        // the form with parameters does pass it through afterwards.
        if (Found) return TurnMarkers(std::move(S));
    }
    if (ID < 1 || ID > LangNumItems) return {};
    std::u16string S = TurnMarkers(LangTableText(ID));
    // These two names are what Kelm2Ostr searches for, by way of LangReadMineralNames; changed
    // here, they would no longer match the texts.
    if (ID != TID_KelmitCap && ID != TID_KelmitLow && !S.empty()) S = Kelm2Ostr(S);
    return S;
}

std::u16string LangFormat(const std::u16string& Text, std::initializer_list<LangArg> Params) {
    std::u16string Out;
    auto Next = Params.begin();
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'%') {
            Out.push_back(Text[i]);
            continue;
        }
        // A "%" at the very end is dropped; before a letter other than d or s both characters go
        // and no parameter is used.
        if (++i >= Text.size()) break;
        const char16_t Letter = Text[i];
        const bool IsD = Letter == u'd' || Letter == u'D';
        const bool IsS = Letter == u's' || Letter == u'S';
        if (!IsD && !IsS) continue;
        if (Next == Params.end())
            throw ELangFormatException("Unexpected %" + Utf16ToUtf8(std::u16string(1, Letter)) +
                                       " in \"" + Utf16ToUtf8(Text) + "\"");
        // Parameters are used up in order, and spare ones are ignored: "%d of %s" with 3 and "ten"
        // gives "3 of ten". Inserted text goes straight to Out and is not searched for "%" again.
        const LangArg& A = *Next++;
        if (IsD) {
            if (A.kind != LangArg::Kind::Integer)
                throw ELangFormatException("Invalid format parameters");
            const std::string Digits = std::to_string(A.integer);
            Out.append(Digits.begin(), Digits.end());
        } else if (A.kind == LangArg::Kind::ShortText || A.kind == LangArg::Kind::Text) {
            Out += AnsiToWide(A.text);
        } else if (A.kind == LangArg::Kind::WideText) {
            Out += A.wide;
        } else {
            throw ELangFormatException("Invalid format parameters");
        }
    }
    return Out;
}

std::u16string LangGetString(int32_t ID, std::initializer_list<LangArg> Params) {
    std::u16string S = LangFormat(LangGetString(ID, true), Params);
    // Runs on the finished text, so the mineral's name is changed in overrides and in parameters
    // too.
    if (!S.empty()) S = Kelm2Ostr(S);
    return S;
}

// ---- The ostrite mode ----

void LangReadMineralNames() {
    MultiLangSibCap = LangGetString(TID_KelmitCap, true);
    MultiLangSibLow = LangGetString(TID_KelmitLow, true);
}

std::u16string Kelm2Ostr(const std::u16string& Text) {
    if (!ForceKelm2Ostr && !(GetMissCamp && GetMissCamp() == 3)) return Text;
    std::u16string S = Text;
    // Both sides are compared in capitals, so names differing only in the case of a to z give
    // equal Cap and Low; the search for Low matters when other letters differ.
    const std::u16string Cap = UpperAsciiLetters(MultiLangSibCap);
    const std::u16string Low = UpperAsciiLetters(MultiLangSibLow);
    // The pairs are applied once, before the names: a pair whose result holds its own search
    // text ("Ostrite" -> "Ostrite (Kelmite)") would otherwise grow the text for ever. Each name
    // is changed once too: the search goes on behind the last change, so that a name the change
    // leaves in place (a mod whose mineral is already ostrite) cannot repeat for ever.
    if (KelmOstrWri) {
        // Each pair works on the result of the pairs before it; an odd last line has no partner
        // and is left out.
        for (int32_t i = 0; i + 1 < KelmOstrWri->Count(); i += 2) {
            const std::u16string Find = WideTrim(KelmOstrWri->GetString(i));
            const std::u16string Put = WideTrim(KelmOstrWri->GetString(i + 1));
            if (!Find.empty() && !Put.empty()) ReplaceAll(S, Find, Put);
        }
    }
    size_t From = 0;
    for (;;) {
        if (From >= S.size()) return S;
        const std::u16string Upper = UpperAsciiLetters(S);
        // An empty name replaces nothing.
        size_t P = Cap.empty() ? std::u16string::npos : Upper.find(Cap, From);
        if (P == std::u16string::npos && !Low.empty()) P = Upper.find(Low, From);
        // A name right behind "/" ends the whole search, so names after it stay too.
        if (P == std::u16string::npos || (P > 0 && S[P - 1] == u'/')) return S;
        // Only the first four characters change and the rest of the name stays: "kelmite" becomes
        // "ostrite" and "Kelmite" becomes "Ostrite". Any first letter but a small k gives a
        // capital O.
        const std::u16string Put = std::u16string(1, S[P] == u'k' ? u'o' : u'O') + u"str";
        S.replace(P, std::min<size_t>(4, S.size() - P), Put);
        From = P + Put.size();
    }
}

// ---- The translators' dump ----

std::u16string CleanWideString(const std::u16string& Text) {
    std::u16string S = Text;
    for (auto& C : S) {
        if (C == u'|')
            C = u'*';
        else if (C == u'\r')
            C = u'~';
    }
    return S;
}

std::string LangBinTxtData() {
    std::u16string Text;
    for (int32_t ID = 1; ID <= 1016; ++ID) {
        if (ID > 1) Text.push_back(u'\r');
        const std::string Number = std::to_string(ID);
        Text.append(Number.begin(), Number.end());
        Text.push_back(u'=');
        // Takes the stored text, without overrides or the ostrite mode. CR separates the lines of
        // the dump, so a CR inside a text has to become "~" first. A number beyond the table
        // leaves nothing behind its "=".
        Text += CleanWideString(LangTableText(ID));
    }
    // TSUnicodeStringList::LoadFromStream steps over these two bytes, so the dump has the form of
    // an override file.
    std::string D = "\xFF\xFE";
    for (char16_t C : Text)
        PutU16(D, C);
    return D;
}

} // namespace kelm
