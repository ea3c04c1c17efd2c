// Encoder and decoder of the wire protocol; see wire_codec.h. The payload layouts themselves
// are in wire_fields.h.
#include "net/wire_codec.h"

#include "core/diag/assertion.h"
#include "core/text/little_endian.h"
#include "net/wire_fields.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kelm {

namespace {

using wire::Fields;

// Writes fields into a packet body from offset 0.
class TFieldWriter {
public:
    // The body is borrowed, not owned, and must have room for MaxPacketBody bytes, the limit that
    // Put and Pad assert.
    explicit TFieldWriter(uint8_t* body) : body_(body) {}

    template <class T> void Num(T v) {
        static_assert(std::is_arithmetic_v<T>);
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T)); // the program runs on little-endian machines only
        Put(bytes, sizeof(T));
    }
    void Bool(bool v) { Num(uint8_t(v ? 1 : 0)); }
    // The limit is unused here, as are the bounds of Count. They are taken so that the writer has
    // the same calls as TFieldReader and one layout template serves both directions.
    template <class E> void Enum(E v, uint8_t) { Num(uint8_t(v)); }
    template <class T> void Count(T v, int, int) { Num(v); }
    // The field takes 1 + capacity bytes whatever the text: "abc" with capacity 20 writes the
    // length 3, three characters and 17 zeros. The fields after it therefore keep fixed offsets.
    void Str(const std::string& s, uint8_t capacity) {
        const size_t n = std::min<size_t>(s.size(), capacity);
        Num(uint8_t(n));
        Put(reinterpret_cast<const uint8_t*>(s.data()), n);
        Pad(capacity - n);
    }
    // Unlike Str, this writes no padding, so the payload's length varies with the text.
    void TailStr(const std::string& s) {
        const size_t n = std::min<size_t>(s.size(), wire::ShortStringFull);
        Num(uint8_t(n));
        Put(reinterpret_cast<const uint8_t*>(s.data()), n);
    }
    void Addr(const TNetAddr& a) {
        Num(a.family);
        Put(a.port, 2);
        Put(a.address, 4);
        Put(a.zero, 8);
    }
    void Bytes(const uint8_t* p, size_t n) { Put(p, n); }
    void Pad(size_t n) {
        KELM_ASSERT(pos_ + n <= MaxPacketBody);
        std::memset(body_ + pos_, 0, n);
        pos_ += n;
    }
    void Gate(bool) {}
    void Put(const uint8_t* p, size_t n) {
        KELM_ASSERT(pos_ + n <= MaxPacketBody);
        // An empty vector may hand over a null pointer, which memcpy must not receive even for
        // zero bytes.
        if (n) std::memcpy(body_ + pos_, p, n);
        pos_ += n;
    }
    size_t Pos() const { return pos_; }

private:
    uint8_t* body_;
    size_t pos_ = 0;
};

// Reads fields of a payload. Bytes beyond the payload read as 0; a value out of its range sets
// the error. Inside a closed gate (fields a peer of that version did not send) the bytes are
// passed over and the fields keep their defaults.
class TFieldReader {
public:
    TFieldReader(const uint8_t* payload, size_t size) : p_(payload), size_(size) {}

    // Get runs even when the gate is closed, because the position has to move past the field; only
    // the store into v is skipped.
    template <class T> void Num(T& v) {
        static_assert(std::is_arithmetic_v<T>);
        uint8_t bytes[sizeof(T)];
        Get(bytes, sizeof(T));
        if (open_) std::memcpy(&v, bytes, sizeof(T));
    }
    void Bool(bool& v) {
        const uint8_t b = Byte();
        if (!open_) return;
        // Fail only records the error and reading goes on. The value stored next does no harm, as
        // DecodeAs drops the whole record once an error is set.
        if (b > 1) Fail(TDecodeError::BadValue);
        v = b == 1;
    }
    template <class E> void Enum(E& v, uint8_t last) {
        const uint8_t b = Byte();
        if (!open_) return;
        if (b > last) Fail(TDecodeError::BadValue);
        v = E(b);
    }
    // Both bounds are inclusive. The number goes through raw so that a closed gate leaves v at its
    // default instead of testing it against the range.
    template <class T> void Count(T& v, int lo, int hi) {
        T raw{};
        Num(raw);
        if (!open_) return;
        if (raw < lo || raw > hi) Fail(TDecodeError::BadValue);
        v = raw;
    }
    void Str(std::string& s, uint8_t capacity) {
        const size_t at = pos_;
        const uint8_t n = Byte();
        // The position jumps to the field's end whatever length was sent, so a wrong length cannot
        // shift the fields that follow.
        pos_ = at + 1 + capacity;
        if (!open_) return;
        if (n > capacity) return Fail(TDecodeError::BadValue);
        s.assign(n, '\0');
        // Characters beyond the payload come from At as zeros, so a cut-off text keeps its
        // announced length.
        for (size_t i = 0; i < n; ++i)
            s[i] = char(At(at + 1 + i));
    }
    void TailStr(std::string& s) {
        const uint8_t n = Byte();
        // The text ends the datagram: its length is bounded by what arrived.
        if (pos_ > size_ || size_ - pos_ < n) return Fail(TDecodeError::BadLength);
        s.assign(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
    }
    void Addr(TNetAddr& a) {
        // Read into a local first, so that a closed gate leaves the caller's address untouched
        // while all 16 bytes are still passed.
        TNetAddr r;
        Num(r.family);
        Get(r.port, 2);
        Get(r.address, 4);
        Get(r.zero, 8);
        if (!open_) return;
        if (r.family != 0 && r.family != AF_INET_FAMILY) Fail(TDecodeError::BadValue);
        a = r;
    }
    void Bytes(uint8_t* out, size_t n) {
        uint8_t tmp[64];
        // Limits a field to the temporary buffer; a layout with a longer byte field needs a larger
        // tmp.
        KELM_ASSERT(n <= sizeof tmp);
        Get(tmp, n);
        if (open_) std::memcpy(out, tmp, n);
    }
    // Padding is skipped without a look at its contents.
    void Pad(size_t n) { pos_ += n; }
    // A gate stays in force until the next call, so a layout has to reopen it before any field
    // that every version sends.
    void Gate(bool open) { open_ = open; }

    TDecodeError Error() const { return error_; }
    void Fail(TDecodeError e) {
        // The first error is kept, since later ones may only follow from it.
        if (error_ == TDecodeError::None) error_ = e;
    }
    size_t Pos() const { return pos_; }

private:
    // The single place where payload bytes are fetched for Byte and Get, and so where their bounds
    // are kept.
    uint8_t At(size_t i) const { return i < size_ ? p_[i] : 0; }
    uint8_t Byte() { return At(pos_++); }
    void Get(uint8_t* out, size_t n) {
        for (size_t i = 0; i < n; ++i)
            out[i] = At(pos_ + i);
        pos_ += n;
    }

    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
    bool open_ = true;
    TDecodeError error_ = TDecodeError::None;
};

// The version gates of the status replies: older hosts sent shorter ones.
constexpr int32_t StatusMapNameVersion = 104;
constexpr int32_t StatusVerVersion = 118;
constexpr int32_t StatusClanbaseVersion = 174;

// Each Gate call replaces the one before rather than adding to it. A host of version 120 passes
// the gates at 104 and 118, so its map name, user name and version text are read, while
// rIsClanbase keeps its default.
template <class IO> void StatusFields(IO& io, TReplyGenericStatus& m) {
    wire::StatusHead(io, m);
    io.Num(m.rPort);
    io.Gate(m.rGameVer >= StatusMapNameVersion);
    io.Str(m.rMapName, 40);
    io.Str(m.rUsername, PlayerNameCapacity);
    io.Gate(m.rGameVer >= StatusVerVersion);
    io.Str(m.rVer, 20);
    io.Gate(m.rGameVer >= StatusClanbaseVersion);
    io.Bool(m.rIsClanbase);
    io.Gate(true);
}

template <class IO> void StatusFields(IO& io, TReplyGenericStatusMS& m) {
    wire::StatusHead(io, m);
    io.Gate(m.rGameVer >= StatusMapNameVersion);
    io.Str(m.rMapName, 40);
    io.Str(m.rUsername, PlayerNameCapacity);
    // rSendTime is read for every version. The two names before it advance the position even
    // behind a closed gate, so its offset does not depend on the version.
    io.Gate(true);
    io.Num(m.rSendTime);
    io.Gate(m.rGameVer >= StatusVerVersion);
    io.Str(m.rVer, 20);
    io.Gate(m.rGameVer >= StatusClanbaseVersion);
    io.Bool(m.rIsClanbase);
    io.Gate(true);
}

template <class IO, class M> void Layout(IO& io, M& m) {
    if constexpr (std::is_same_v<M, TReplyGenericStatus> ||
                  std::is_same_v<M, TReplyGenericStatusMS>) {
        // The sender writes every field; the reader looks at the sender's version.
        if constexpr (std::is_same_v<IO, TFieldReader>)
            StatusFields(io, m);
        else
            Fields(io, m);
    } else {
        Fields(io, m);
    }
}

// Kind 13: count, first tick, resend flag, the tick records, one zero byte.
bool EncodeTicks(const TReplyTicks& m, TFieldWriter& w) {
    // The records are built aside first: their total size is checked before anything reaches the
    // packet body, and a refused record leaves the writer untouched.
    std::vector<uint8_t> data;
    for (const auto& tick : m.rTicks)
        if (!AppendTickRecord(tick, data)) return false;
    // The count travels as a signed 16-bit number, so more than 0x7FFF ticks would arrive negative
    // and be refused by DecodeTicks.
    if (data.size() > size_t(packet_maxcmd) || m.rTicks.size() > 0x7FFF) return false;
    w.Num(int16_t(m.rTicks.size()));
    w.Num(m.rFirstTick);
    w.Bool(m.rIsResend);
    w.Put(data.data(), data.size());
    w.Pad(1);
    return true;
}

TDecodeError DecodeTicks(const uint8_t* payload, size_t size, TReplyTicks& m) {
    // Two bytes of count, four of first tick and one of resend flag, in the order EncodeTicks
    // writes them.
    constexpr size_t head = 7;
    // The extra 1 is the closing zero byte. This test has to come before the subtraction below,
    // which would wrap for a shorter payload; a size of 20 leaves 12 bytes of records.
    if (size < head + 1) return TDecodeError::BadLength;
    const size_t dataSize = size - head - 1;
    if (dataSize > size_t(packet_maxcmd)) return TDecodeError::BadLength;
    // The sign matters: 0xFFFF becomes -1 and is refused below before it can serve as a count.
    const auto count = int16_t(Get16(payload));
    m.rFirstTick = int32_t(Get32(payload + 2));
    if (payload[6] > 1) return TDecodeError::BadValue;
    m.rIsResend = payload[6] == 1;
    if (count < 0) return TDecodeError::BadValue;
    if (!ParseTickRecords(payload + head, dataSize, count, m.rTicks))
        return TDecodeError::BadLength;
    return TDecodeError::None;
}

// Kind 25: the records' length, the records, one zero byte.
constexpr size_t MaxOrderRecordBytes = 600;

bool EncodeCmd(const TMyNewCmd& m, TFieldWriter& w) {
    std::vector<uint8_t> data;
    // At most 599 bytes of records pass, the same limit DecodeCmd applies, so whatever is encoded
    // here also fits the receiver's check.
    if (!AppendOrderRecords(m.orders, data) || data.size() >= MaxOrderRecordBytes) return false;
    w.Num(int32_t(data.size()));
    w.Put(data.data(), data.size());
    w.Pad(1);
    return true;
}

TDecodeError DecodeCmd(const uint8_t* payload, size_t size, TMyNewCmd& m) {
    if (size < 4) return TDecodeError::BadLength;
    const auto len = int32_t(Get32(payload));
    // The negative case is tested before the casts to size_t, which would turn it into a huge
    // length. With a payload of 20 bytes, len may be at most 16; bytes after the records are not
    // examined.
    if (len < 0 || size_t(len) >= MaxOrderRecordBytes || size_t(len) > size - 4)
        return TDecodeError::BadLength;
    if (!ParseOrderRecords(payload + 4, size_t(len), m.orders)) return TDecodeError::BadValue;
    return TDecodeError::None;
}

// Decodes into a fresh record and hands it over only without an error, so on failure the caller's
// message stays as it was.
template <class M> TDecodeError DecodeAs(const uint8_t* payload, size_t size, TMessage& out) {
    M m{};
    TDecodeError e = TDecodeError::None;
    if constexpr (std::is_same_v<M, TReplyTicks>) {
        e = DecodeTicks(payload, size, m);
    } else if constexpr (std::is_same_v<M, TMyNewCmd>) {
        e = DecodeCmd(payload, size, m);
    } else {
        TFieldReader r(payload, size);
        Layout(r, m);
        e = r.Error();
    }
    if (e == TDecodeError::None) out = TMessage(std::move(m));
    return e;
}

using TDecodeFn = TDecodeError (*)(const uint8_t*, size_t, TMessage&);

// The record of each kind; null for the kinds without a payload record.
constexpr TDecodeFn Decoders[MsgKindCount] = {
    nullptr,                          // kind 0: AskGenericStatus
    DecodeAs<TReplyGenericStatus>,    // kind 1
    DecodeAs<TAskConnStatus>,         // kind 2
    DecodeAs<TReplyConnStatus>,       // kind 3
    DecodeAs<TAskJoin>,               // kind 4
    DecodeAs<TReplyJoin>,             // kind 5
    nullptr,                          // kind 6: AskServerInfo
    DecodeAs<TReplyServerInfo>,       // kind 7
    nullptr,                          // kind 8: AskPlayerList
    DecodeAs<TReplyPlayerList>,       // kind 9
    nullptr,                          // kind 10: AskMapParams
    DecodeAs<TReplyMapParams>,        // kind 11
    DecodeAs<TAskTicks>,              // kind 12
    DecodeAs<TReplyTicks>,            // kind 13
    DecodeAs<TAskChatMsg>,            // kind 14
    DecodeAs<TReplyChatMsg>,          // kind 15
    DecodeAs<TReplyWaitingFor>,       // kind 16
    nullptr,                          // kind 17: ReplyServerQuit
    nullptr,                          // kind 18: AskLeave
    DecodeAs<TAskStartGame>,          // kind 19
    DecodeAs<TAskDropReq>,            // kind 20
    DecodeAs<TMyNewParams>,           // kind 21
    DecodeAs<TMyNewParam>,            // kind 22
    nullptr,                          // kind 23: MyNewMapProp: no layout
    DecodeAs<TMyNewChatMsg>,          // kind 24
    DecodeAs<TMyNewCmd>,              // kind 25
    DecodeAs<TMySpeedChange>,         // kind 26
    DecodeAs<TMyMigrateStatus>,       // kind 27
    DecodeAs<TServerMigrateParam>,    // kind 28
    DecodeAs<TMyMigrateVote>,         // kind 29
    nullptr,                          // kind 30: AskMigrateFinish: no layout
    nullptr,                          // kind 31: ReplyMigrateFinish: no layout
    nullptr,                          // kind 32: ReplyServerLost: no layout
    DecodeAs<TReplyPaused>,           // kind 33
    DecodeAs<TReplyPlayerListUID>,    // kind 34
    nullptr,                          // kind 35: AskPlayerListUID
    DecodeAs<TReplyPlayerListAvatar>, // kind 36
    nullptr,                          // kind 37: AskPlayerListAvatar
    DecodeAs<TAskGenericStatusMS>,    // kind 38
    DecodeAs<TReplyGenericStatusMS>,  // kind 39
    DecodeAs<TSendPing>,              // kind 40
    nullptr,                          // kind 41: DTP: no layout
};

} // namespace

const char* DecodeErrorText(TDecodeError error) {
    switch (error) {
    case TDecodeError::None:
        return "ok";
    case TDecodeError::BadFrame:
        return "bad frame";
    case TDecodeError::UnknownKind:
        return "unknown kind";
    case TDecodeError::NotForThisSide:
        return "kind not taken from this peer";
    case TDecodeError::BadLength:
        return "payload length does not match its contents";
    case TDecodeError::BadValue:
        return "field value out of range";
    }
    // Reached only by a value outside the enumeration; the switch has no default case, which lets
    // a compiler warn about an enumerator left out.
    return "?";
}

bool EncodeMessage(const TMessage& msg, TPacket& packet) {
    // Zeroing comes first, since the kind and the payload are then written into the same packet.
    ZeroPacket(packet);
    packet.SetMode(msg.Kind);
    TFieldWriter w(packet.Body());
    const bool ok = std::visit(
        [&](const auto& record) -> bool {
            using M = std::decay_t<decltype(record)>;
            if constexpr (std::is_same_v<M, std::monostate>) {
                // A message without a record passes only for kinds whose table entry is null: kind
                // 6 is accepted, kind 2 is refused because its record is missing. The kind indexes
                // the table, so it has to be below MsgKindCount.
                return Decoders[size_t(msg.Kind)] == nullptr;
            } else {
                if (M::Kind != msg.Kind) return false;
                if constexpr (std::is_same_v<M, TReplyTicks>) {
                    return EncodeTicks(record, w);
                } else if constexpr (std::is_same_v<M, TMyNewCmd>) {
                    return EncodeCmd(record, w);
                } else {
                    // Layout takes its record by non-const reference because the reader fills it
                    // through the same template; the writer gets a copy so that the caller's
                    // message stays const.
                    M copy = record;
                    Layout(w, copy);
                    return true;
                }
            }
        },
        msg.Body);
    if (!ok) return false;
    const TMsgKindInfo* info = MsgKindInfo(uint8_t(msg.Kind));
    // A payloadLength of 0 or more is an exact size, so a changed layout must be matched in the
    // kind table. A negative one skips the comparison.
    KELM_ASSERT(info && (info->payloadLength < 0 || size_t(info->payloadLength) == w.Pos()));
    packet.AutoTerm = packet.Body() + w.Pos();
    return true;
}

std::vector<uint8_t> FrameMessage(const TMessage& msg) {
    TPacket p;
    if (!EncodeMessage(msg, p)) return {};
    // Has to follow EncodeMessage, which sets the AutoTerm that marks the payload's end, and
    // precede WireSize, which gives the number of bytes to copy.
    SetPacketSize(p);
    return {p.Raw.begin(), p.Raw.begin() + ptrdiff_t(p.WireSize())};
}

TDecodeError DecodeDatagram(const uint8_t* data, size_t size, TPeerRole receiver, TMessage& out) {
    // Comes before any other access: the kind at offset 7 and the payload size, a subtraction of
    // the header size, both rely on an accepted frame.
    if (!ValidPacket(data, size)) return TDecodeError::BadFrame;
    const uint8_t kind = data[7];
    if (!MsgKindInfo(kind)) return TDecodeError::UnknownKind;
    if (!KindAcceptedBy(kind, receiver)) return TDecodeError::NotForThisSide;
    const uint8_t* payload = data + PacketHeaderSize;
    const size_t payloadSize = size - PacketHeaderSize;
    // The kind was looked up above before it indexes the table. Kinds with a null entry yield a
    // message with the kind alone, whatever payload bytes came along.
    if (TDecodeFn decode = Decoders[kind]) return decode(payload, payloadSize, out);
    out = TMessage(TMsgKind(kind));
    return TDecodeError::None;
}

TDecodeError DecodePacket(const TPacket& packet, size_t size, TPeerRole receiver, TMessage& out) {
    // Keeps a received size larger than the packet's own storage from making the decoder read past
    // the array.
    if (size > packet.Raw.size()) return TDecodeError::BadFrame;
    return DecodeDatagram(packet.Raw.data(), size, receiver, out);
}

} // namespace kelm
