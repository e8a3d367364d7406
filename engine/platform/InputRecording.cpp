/*
 * Turns an InputRecording into a compact little-endian byte format and back, in memory or through
 * a file. Writing checks the fields and the total size first, then emits the header, scene name,
 * optional save file, events and a CRC-32 of everything before it. Reading settles the magic,
 * version and flags, then the length, then the checksum, and only then decodes the fields and runs
 * the writer's own field check on them. The layout is spelled out in the writer, the reader,
 * ExpectedLength and FileBytes, so a format change has to touch all four, and the version with
 * them.
 */
#include "engine/platform/InputRecording.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <memory>

namespace Engine::Platform {
namespace {

// The \r\n pair doesn't survive a copy that rewrites line endings, so such a file already fails at
// the first check.
constexpr std::array<std::uint8_t, 8> Magic{'S', 'H', 'R', 'E', 'C', '\r', '\n', 0x1a};
// Magic, version, flags, seed, delta, frames, four sizes.
constexpr std::size_t FixedHeaderBytes = 8 + 2 + 2 + 4 + 4 + 4 + 4 * 2;
// Frame 4, kind 1, pointer 1, padding 2, x 4 and y 4.
constexpr std::size_t EventBytes = 16;
constexpr std::size_t ChecksumBytes = 4;

// Each entry is what eight shift steps, lowest bit first, make of one byte value, so Crc32 can
// take a whole byte per step. The table is built at compile time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();

// The standard reflected CRC-32. Starting from all ones makes leading zero bytes count, and the
// final inversion gives 0 for empty input.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        c = CrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// Appends values lowest byte first by shifting, so the file is the same whatever the host's byte
// order: U16(0x1234) adds 0x34, then 0x12.
class Writer {
public:
    std::vector<std::uint8_t> Bytes;
    void U8(std::uint8_t v) { Bytes.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void F32(float v) {
        std::uint32_t bits = 0;
        // Copies the bit pattern instead of converting the number, so a frame delta or position
        // reads back as exactly the same float and a replay doesn't drift by rounding.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Raw(std::span<const std::uint8_t> data) { Bytes.insert(Bytes.end(), data.begin(), data.end()); }
};

// Reads within bounds; a read past the end returns 0 and marks the reader short.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}
    bool Short() const { return _short; }
    std::size_t At() const { return _at; }
    // _at moves only after this check passes, so it never exceeds the size and the subtraction
    // can't wrap; testing _at + count instead could overflow for a huge count. Once short, the
    // reader stays short.
    bool Has(std::size_t count) const { return !_short && _bytes.size() - _at >= count; }
    std::uint8_t U8() {
        if (!Has(1)) {
            _short = true;
            return 0;
        }
        return _bytes[_at++];
    }
    std::uint16_t U16() {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order; two reads in one expression could swap the bytes. U32 does the same with its
        // halves.
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    float F32() {
        const std::uint32_t bits = U32();
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // All or nothing: when fewer bytes are left it returns an empty span and doesn't move. The
    // span views the caller's bytes, so it lasts only as long as they do.
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (!Has(count)) {
            _short = true;
            return {};
        }
        const auto out = _bytes.subspan(_at, count);
        _at += count;
        return out;
    }
    void Skip(std::size_t count) { (void)Take(count); }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    bool _short = false;
};

Result<InputRecording> Fail(std::string what) {
    return Result<InputRecording>::Failure(std::move(what));
}

// How long the file must be by its own sizes, read without trusting anything past them. When it
// ends before the sizes do, the length up to the next size it lacks, as a lower bound.
struct Length {
    std::uint64_t Bytes = 0;
    bool Exact = false;
};

// Walks just the size fields, in file order. A 4-byte scene name, no save file and 2 events give
// 32 + 2 + 4 + 5 + 4 + 32 + 4 = 83 bytes, exact. Cut that file to 33 bytes and even the name's
// length is missing, so the answer is a lower bound of 32 + 2 + 5 + 4 + 4 = 47.
Length ExpectedLength(std::span<const std::uint8_t> bytes) {
    const auto at = [&](std::uint64_t offset, int width) -> std::optional<std::uint32_t> {
        // Nothing is read unless the whole field is inside the file; a field cut in half counts as
        // missing.
        if (offset + static_cast<std::uint64_t>(width) > bytes.size()) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i) {
            v |= static_cast<std::uint32_t>(
                     bytes[static_cast<std::size_t>(offset) + static_cast<std::size_t>(i)])
                 << (8 * i);
        }
        return v;
    };
    std::uint64_t offset = FixedHeaderBytes;
    const std::optional<std::uint32_t> scene = at(offset, 2);
    if (!scene) {
        return {offset + 2 + 5 + 4 + ChecksumBytes, false};
    }
    offset += 2 + *scene;
    const std::optional<std::uint32_t> hasSave = at(offset, 1);
    const std::optional<std::uint32_t> saveBytes = at(offset + 1, 4);
    // The marker and the size are both needed, as the size counts only when the marker is set.
    if (!hasSave || !saveBytes) {
        return {offset + 5 + 4 + ChecksumBytes, false};
    }
    offset += 5 + (*hasSave != 0 ? *saveBytes : 0);
    const std::optional<std::uint32_t> events = at(offset, 4);
    if (!events) {
        return {offset + 4 + ChecksumBytes, false};
    }
    // Widened before multiplying: 2^28 events of 16 bytes would already wrap to 0 in 32 bits.
    return {offset + 4 + std::uint64_t{*events} * EventBytes + ChecksumBytes, true};
}

std::string SizeText(std::uint64_t bytes) {
    return fmt::format("{} byte{}", bytes, bytes == 1 ? "" : "s");
}

// The messages are the tail of a sentence; CheckFields puts "event N" in front. Frames count from
// 1, so a run of 0 frames can hold no events. Several events may share a frame, but the frame
// number can't go back.
Result<void> CheckEvent(const RecordedInput& r, std::uint32_t previousFrame, std::uint32_t frames) {
    const InputEvent& e = r.Event;
    // The reader casts any byte to InputKind, so this has to come before the kind is relied on: 8
    // (Resumed) passes, 9 doesn't.
    if (static_cast<int>(e.Kind) >= InputKindCount) {
        return Result<void>::Failure(fmt::format("is of unknown kind {}", static_cast<int>(e.Kind)));
    }
    if (r.Frame < 1 || r.Frame > frames) {
        return Result<void>::Failure(
            fmt::format("is in frame {}, outside the run's {} frames", r.Frame, frames));
    }
    if (r.Frame < previousFrame) {
        return Result<void>::Failure(
            fmt::format("is in frame {}, after one in frame {}", r.Frame, previousFrame));
    }
    if (IsPointerKind(e.Kind)) {
        if (e.Pointer < -1 || e.Pointer >= PointerTracker::MaxFingers) {
            return Result<void>::Failure(
                fmt::format("names pointer {}, not the mouse (-1) or a finger (0 to {})",
                            static_cast<int>(e.Pointer), PointerTracker::MaxFingers - 1));
        }
        // Both edges count as inside, so a touch at exactly 0 or 1 is kept.
        const auto inside = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; };
        if (!inside(e.Position.x) || !inside(e.Position.y)) {
            return Result<void>::Failure(
                fmt::format("is at ({}, {}), off the screen's 0 to 1", e.Position.x, e.Position.y));
        }
    } else if (e.Pointer != 0 || e.Position != glm::vec2(0.0f)) {
        return Result<void>::Failure("has a pointer or position, which its kind doesn't take");
    }
    return Result<void>::Success();
}

// What the file's fields may hold, for the reader and the writer alike: whatever one refuses, the
// other does too, so a recording that was written can always be read back.
Result<void> CheckFields(const InputRecording& r) {
    // 0 is refused and 1 is allowed.
    if (!std::isfinite(r.FrameDelta) || !(r.FrameDelta > 0.0f) || r.FrameDelta > 1.0f) {
        return Result<void>::Failure(fmt::format("a frame delta of {} s, not between 0 and 1", r.FrameDelta));
    }
    constexpr int MaxSide = 0xFFFF; // a u16 in the file
    // Sides from 1 to 65535 pass, so the writer's casts to 16 bits lose nothing.
    const auto side = [](int v) { return v >= 1 && v <= MaxSide; };
    if (!side(r.WindowSize.x) || !side(r.WindowSize.y) || !side(r.DrawableSize.x) ||
        !side(r.DrawableSize.y)) {
        return Result<void>::Failure(fmt::format("a screen of {}x{} points and {}x{} pixels", r.WindowSize.x,
                                                 r.WindowSize.y, r.DrawableSize.x, r.DrawableSize.y));
    }
    // The length is stored in 16 bits, so MaxSceneName can't go above 65535 without a wider field.
    if (r.Scene.empty() || r.Scene.size() > InputRecording::MaxSceneName) {
        return Result<void>::Failure(fmt::format("a scene name of {}", SizeText(r.Scene.size())));
    }
    for (const char c : r.Scene) {
        // Where char is signed, bytes from 0x80 up are negative and would look like control
        // characters; the cast lets UTF-8 names through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return Result<void>::Failure("the scene name holds a control character");
        }
    }
    if (r.SaveFile && r.SaveFile->size() > InputRecording::MaxSaveFile) {
        return Result<void>::Failure(fmt::format("a save file of {}, more than {}",
                                                 SizeText(r.SaveFile->size()),
                                                 SizeText(InputRecording::MaxSaveFile)));
    }
    // Below the first valid frame, so the first event always passes the order check.
    std::uint32_t previousFrame = 0;
    for (std::size_t i = 0; i < r.Inputs.size(); ++i) {
        if (const Result<void> checked = CheckEvent(r.Inputs[i], previousFrame, r.Frames); !checked) {
            return Result<void>::Failure(fmt::format("event {} {}", i + 1, checked.Error()));
        }
        previousFrame = r.Inputs[i].Frame;
    }
    return Result<void>::Success();
}

// Has to add up exactly what WriteInputRecording emits; the save file's size field is there even
// without a save file.
std::uint64_t FileBytes(const InputRecording& r) {
    return std::uint64_t{FixedHeaderBytes} + 2 + r.Scene.size() + 1 + 4 +
           (r.SaveFile ? r.SaveFile->size() : 0) + 4 + std::uint64_t{r.Inputs.size()} * EventBytes +
           ChecksumBytes;
}

} // namespace

Result<std::vector<std::uint8_t>> WriteInputRecording(const InputRecording& recording) {
    using Written = Result<std::vector<std::uint8_t>>;
    if (const Result<void> checked = CheckFields(recording); !checked) {
        return Written::Failure(checked.Error());
    }
    // Worked out before anything is encoded, so a recording that is too large fails without
    // allocating its bytes.
    const std::uint64_t size = FileBytes(recording);
    if (size > InputRecording::MaxFileBytes) {
        return Written::Failure(fmt::format("a file of {}, more than the {} a recording may be",
                                            SizeText(size), SizeText(InputRecording::MaxFileBytes)));
    }
    Writer w;
    w.Bytes.reserve(static_cast<std::size_t>(size));
    w.Raw(Magic);
    w.U16(InputRecording::Version);
    // The flags: the reader refuses any value but 0.
    w.U16(0);
    w.U32(recording.Seed);
    w.F32(recording.FrameDelta);
    w.U32(recording.Frames);
    w.U16(static_cast<std::uint16_t>(recording.WindowSize.x));
    w.U16(static_cast<std::uint16_t>(recording.WindowSize.y));
    w.U16(static_cast<std::uint16_t>(recording.DrawableSize.x));
    w.U16(static_cast<std::uint16_t>(recording.DrawableSize.y));
    w.U16(static_cast<std::uint16_t>(recording.Scene.size()));
    w.Raw(std::span(reinterpret_cast<const std::uint8_t*>(recording.Scene.data()), recording.Scene.size()));
    // The marker keeps an empty save file (1, size 0) apart from none at all (0, size 0).
    w.U8(recording.SaveFile ? 1 : 0);
    w.U32(recording.SaveFile ? static_cast<std::uint32_t>(recording.SaveFile->size()) : 0u);
    if (recording.SaveFile) {
        w.Raw(*recording.SaveFile);
    }
    w.U32(static_cast<std::uint32_t>(recording.Inputs.size()));
    for (const RecordedInput& r : recording.Inputs) {
        w.U32(r.Frame);
        w.U8(static_cast<std::uint8_t>(r.Event.Kind));
        // The mouse's -1 is stored as 0xFF, and the reader's cast to int8 turns it back.
        w.U8(static_cast<std::uint8_t>(r.Event.Pointer));
        w.U16(0);
        w.F32(r.Event.Position.x);
        w.F32(r.Event.Position.y);
    }
    // The checksum is computed before U32 appends it, so it covers every byte but its own four.
    w.U32(Crc32(w.Bytes));
    return Written::Success(std::move(w.Bytes));
}

// The order of the checks decides what the player is told. The version comes before length and
// checksum because another version may lay out its bytes differently and would otherwise be called
// damaged.
Result<InputRecording> ReadInputRecording(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so the comparison can't run past a shorter file.
    if (bytes.size() < Magic.size() || !std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
        return Fail("not a recording: it doesn't start with the SHREC header");
    }
    Reader r(bytes);
    r.Skip(Magic.size());
    const std::uint16_t version = r.U16();
    const std::uint16_t flags = r.U16();
    if (r.Short()) {
        return Fail(fmt::format("truncated: {} long, it ends inside the header", SizeText(bytes.size())));
    }
    if (version != InputRecording::Version) {
        return Fail(fmt::format("a recording of version {}; this game reads version {}", version,
                                InputRecording::Version));
    }
    if (flags != 0) {
        return Fail(fmt::format("damaged: unknown flags {:#06x} in the header", flags));
    }
    // Whole or not: the checksum of a whole file matches; a short one is truncated, not damaged.
    const bool whole = bytes.size() >= Magic.size() + ChecksumBytes && [&] {
        // The stored checksum is the last four bytes; the size test before this keeps the
        // subtraction from wrapping.
        Reader tail(bytes.subspan(bytes.size() - ChecksumBytes));
        return tail.U32() == Crc32(bytes.first(bytes.size() - ChecksumBytes));
    }();
    const Length expected = ExpectedLength(bytes);
    // Tested before the checksum result is used, since a cut file fails that too. The 83-byte
    // example cut to 60 reports "60 bytes long, its sizes need 83 bytes".
    if (bytes.size() < expected.Bytes) {
        return Fail(fmt::format("truncated: {} long, its sizes need {}{}", SizeText(bytes.size()),
                                expected.Exact ? "" : "at least ", SizeText(expected.Bytes)));
    }
    if (!whole) {
        // Reads again just the length the sizes declare, to tell extra bytes at the end from
        // altered contents. This goes one level deep: the inner call gets exactly its declared
        // length, so it can't come back here.
        if (bytes.size() > expected.Bytes && expected.Exact &&
            ReadInputRecording(bytes.first(expected.Bytes)).Ok()) { // a whole recording with more after it
            return Fail(fmt::format("damaged: {} after the recording's end",
                                    SizeText(bytes.size() - expected.Bytes)));
        }
        return Fail("damaged: the checksum doesn't match the contents");
    }
    // Reached with a matching checksum, so these are files whose own sizes disagree with what was
    // summed.
    if (!expected.Exact || expected.Bytes != bytes.size()) {
        return Fail(fmt::format("damaged: {} long, but its sizes need {}", SizeText(bytes.size()),
                                SizeText(expected.Bytes)));
    }

    InputRecording out;
    out.Seed = r.U32();
    out.FrameDelta = r.F32();
    out.Frames = r.U32();
    out.WindowSize.x = r.U16();
    out.WindowSize.y = r.U16();
    out.DrawableSize.x = r.U16();
    out.DrawableSize.y = r.U16();
    const std::span<const std::uint8_t> scene = r.Take(r.U16());
    out.Scene.assign(scene.begin(), scene.end());
    const std::uint8_t hasSave = r.U8();
    const std::uint32_t saveBytes = r.U32();
    // ExpectedLength treats any nonzero marker as yes and ignores the size after a 0, so the
    // stricter rule is kept here.
    if (hasSave > 1 || (hasSave == 0 && saveBytes != 0)) {
        return Fail("damaged: the save file's marker is neither yes nor no");
    }
    if (hasSave != 0) {
        const std::span<const std::uint8_t> save = r.Take(saveBytes);
        out.SaveFile.emplace(save.begin(), save.end());
    }
    const std::uint32_t count = r.U32();
    // The length check has tied the count to the bytes present, so a wild count can't ask for a
    // huge reservation.
    out.Inputs.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        RecordedInput in;
        in.Frame = r.U32();
        // Kind, pointer and position are taken raw here; CheckFields below judges them once the
        // whole list is read.
        in.Event.Kind = static_cast<InputKind>(r.U8());
        in.Event.Pointer = static_cast<std::int8_t>(r.U8());
        const std::uint16_t padding = r.U16();
        in.Event.Position.x = r.F32();
        in.Event.Position.y = r.F32();
        // The padding isn't kept in RecordedInput, so CheckFields couldn't see it.
        if (padding != 0) {
            return Fail(fmt::format("damaged: event {} has stray bytes in its padding", i + 1));
        }
        out.Inputs.push_back(in);
    }
    // A matching checksum shows only that the bytes are unchanged, not that their values make
    // sense.
    if (const Result<void> checked = CheckFields(out); !checked) {
        return Fail("damaged: " + checked.Error());
    }
    return Result<InputRecording>::Success(std::move(out));
}

Result<void> SaveInputRecording(const std::string& path, const InputRecording& recording) {
    const Result<std::vector<std::uint8_t>> written = WriteInputRecording(recording);
    if (!written) {
        return Result<void>::Failure("can't be written: " + written.Error()); // and no file is made
    }
    const std::vector<std::uint8_t>& bytes = written.Value();
    // Binary mode keeps bytes equal to \n from being translated. The deleter closes the file on
    // every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        return Result<void>::Failure(fmt::format("can't be written: {}", std::strerror(errno)));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0) {
        return Result<void>::Failure(fmt::format("can't be written: {}", std::strerror(errno)));
    }
    return Result<void>::Success();
}

// Reads in 64 KiB chunks until fread returns 0, so the file's size needn't be known beforehand.
Result<InputRecording> LoadInputRecording(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return Fail(fmt::format("can't be opened: {}", std::strerror(errno)));
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 1 << 16> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        // Tested before the chunk is added, so no more than MaxFileBytes is ever gathered, however
        // long the file is.
        if (bytes.size() + got > InputRecording::MaxFileBytes) {
            return Fail(
                fmt::format("not a recording: larger than {}", SizeText(InputRecording::MaxFileBytes)));
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    // fread returns 0 both at the end and on an error; without this a failed read would be
    // reported as a truncated recording.
    if (std::ferror(file.get()) != 0) {
        return Fail(fmt::format("can't be read: {}", std::strerror(errno)));
    }
    return ReadInputRecording(bytes);
}

} // namespace Engine::Platform
