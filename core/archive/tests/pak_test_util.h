// Composes ".QVP" archives byte by byte for the archive tests: bodies back to back, the
// compressed directory, the footer and a chosen trailer, with hooks to forge any field.
#pragma once

#include "core/archive/pak_format.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelm::test {

struct ComposedEntry {
    std::string Name;
    std::vector<uint8_t> Data; // the source bytes
    TCompType Kind = CT_ZLIB;
    uint32_t Time = 0x5A2B6C3D;
};

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A file read from the archives as text; "<nil>" when the read found nothing.
inline std::string Text(const std::optional<std::vector<uint8_t>>& data) {
    return data ? std::string(data->begin(), data->end()) : std::string("<nil>");
}

// The stored form of a body of the given kind.
inline std::vector<uint8_t> StoreBody(const std::vector<uint8_t>& data, TCompType kind) {
    std::vector<uint8_t> stored = data;
    if (kind == CT_ZLIB) {
        stored = DeflateZlib(data.data(), data.size());
        EncryptZLIB(stored.data(), stored.size());
    } else if (kind == CT_XOR) {
        DoXorBuf(stored.data(), stored.data(), stored.size());
    }
    return stored;
}

enum class Trailer { None, QVP2, QVP3 };

struct ArchiveComposer {
    std::vector<ComposedEntry> Entries;
    Trailer Kind = Trailer::None;
    std::vector<uint8_t> QVP2Password = Bytes("abc"); // up to 9 bytes, zero-padded
    TExtraInfo Extra;                                 // for the QVP3 trailer
    std::vector<uint8_t> RawTrailer;                  // used as is when not empty

    ArchiveComposer& Add(const std::string& name, const std::vector<uint8_t>& data,
                         TCompType kind = CT_ZLIB) {
        Entries.push_back({name, data, kind});
        return *this;
    }
    ArchiveComposer& Add(const std::string& name, const std::string& text,
                         TCompType kind = CT_ZLIB) {
        return Add(name, Bytes(text), kind);
    }

    // Bodies and records; the records can be changed before Finish.
    std::vector<uint8_t> Bodies;
    std::vector<TPakItem> Records;
    void Layout() {
        Bodies.clear();
        Records.clear();
        for (const ComposedEntry& e : Entries) {
            std::vector<uint8_t> stored = StoreBody(e.Data, e.Kind);
            TPakItem item;
            item.Sign = PI_SIGN;
            item.CompType = e.Kind;
            item.Time = e.Time;
            item.Size = int32_t(stored.size());
            item.OrigSize = int32_t(e.Data.size());
            item.Pos = int32_t(Bodies.size());
            item.FileName = e.Name;
            Records.push_back(item);
            Bodies.insert(Bodies.end(), stored.begin(), stored.end());
        }
    }

    std::vector<uint8_t> TrailerBytes() const {
        if (!RawTrailer.empty()) return RawTrailer;
        if (Kind == Trailer::QVP2) {
            std::vector<uint8_t> t = Bytes("QVP2");
            std::vector<uint8_t> pw = QVP2Password;
            pw.resize(9, 0);
            t.insert(t.end(), pw.begin(), pw.end());
            return t;
        }
        if (Kind == Trailer::QVP3) return BuildQVP3Trailer(Extra);
        return {};
    }

    std::vector<uint8_t> Finish() const {
        std::vector<uint8_t> out = Bodies;
        std::vector<uint8_t> dir = BuildPakDirectory(Records);
        out.insert(out.end(), dir.begin(), dir.end());
        std::vector<uint8_t> trailer = TrailerBytes();
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }

    std::vector<uint8_t> Build() {
        Layout();
        return Finish();
    }
};

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> Hex(std::initializer_list<int> values) {
    std::vector<uint8_t> v;
    for (int x : values)
        v.push_back(uint8_t(x));
    return v;
}

} // namespace kelm::test
